// The drop folder watch (PictureMessageTimer, every 10 s from start-up to
// exit): every finished JPEG under "Conf/Bluetooth Received/" and its
// subfolders moves into the picture library under a time-stamped name
// ("ddd_dd_mmm_yyyy_hh_nn_ss" plus its own extension). A file still being
// received is left for a later tick: it counts as finished once its writer
// has closed it (close-after-write) or when its size and modification time
// are the same as at the previous tick. A file whose content is not a JPEG,
// whatever its name, is moved aside to "Conf/Rejected Pictures/" and logged.
//
// REQUIRES: loop thread; ctx and library outlive it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/loop/timer.h"
#include "console/core/console_context.h"
#include "console/pictures/close_write_notices.h"
#include "console/pictures/picture_library.h"

namespace zeb {

// Beside the library, never in it: no list or slideshow picks these up.
std::filesystem::path RejectedPicturesFolder(const DataHome& home);

class DropFolderWatch {
 public:
  static constexpr Millis kInterval{10000};

  // on_moved runs for each picture moved in, with its new library name.
  DropFolderWatch(ConsoleContext& ctx, PictureLibrary& library, std::function<void(const std::string&)> on_moved);
  DropFolderWatch(const DropFolderWatch&) = delete;
  DropFolderWatch& operator=(const DropFolderWatch&) = delete;

  Timer& timer() { return timer_; }

  // One tick: find, then move what has finished. Also run by the timer.
  void PictureMessageTimerTimer();

  // Every "*.jpg" under the drop folder, then every "*.jpeg" (case
  // ignored), each folder before its subfolders, names in order.
  std::vector<std::filesystem::path> FindFiles();

 private:
  struct Seen {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const Seen&) const = default;
  };

  void ProcessReceivedPictures(const std::vector<std::filesystem::path>& files);
  bool StillBeingWritten(const std::filesystem::path& file, const Seen& now) const;
  void MoveIn(const std::filesystem::path& file);
  void MoveAside(const std::filesystem::path& file);

  ConsoleContext& ctx_;
  PictureLibrary& library_;
  std::function<void(const std::string&)> on_moved_;
  CloseWriteNotices notices_;
  std::map<std::filesystem::path, Seen> seen_;  // at the previous tick
  std::map<std::filesystem::path, Seen> seen_now_;
  Timer timer_;
};

}  // namespace zeb
