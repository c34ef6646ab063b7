// The drop folder watch (PictureMessageTimer, every 10 s from start-up to
// exit): every finished JPEG under "Conf/Bluetooth Received/" and its
// subfolders moves into the picture library under a time-stamped name
// ("ddd_dd_mmm_yyyy_hh_nn_ss" plus its own extension). A file still being
// received is left for a later tick. A file some process still holds open
// for writing (as /proc shows) is never moved. Otherwise a file counts as
// finished once its writer has closed it (close-after-write); without that
// notice (a file there before the watch started, no inotify) only when it
// is a whole JPEG (it ends with the end-of-image marker) and its size and
// modification time have not changed for kSettleTime. A move never loses
// bytes: a file that grew while it was copied stays for the next tick. A
// file whose content is not a whole JPEG, whatever its name, or a picture
// above kMaxPicturePixels, is moved aside to "Conf/Rejected Pictures/" and
// logged.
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
  static constexpr Millis kSettleTime{30000};

  // on_moved runs for each picture moved in, with its new library name and
  // the path it was received under.
  using OnMoved = std::function<void(const std::string& name, const std::filesystem::path& received)>;
  DropFolderWatch(ConsoleContext& ctx, PictureLibrary& library, OnMoved on_moved);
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
  struct Settling {
    Seen seen;
    SteadyTime since{};  // unchanged from then on
  };

  void ProcessReceivedPictures(const std::vector<std::filesystem::path>& files);
  void MoveIn(const std::filesystem::path& file, const Seen& seen, const std::string& bytes);
  void MoveAside(const std::filesystem::path& file, const std::string& reason);

  ConsoleContext& ctx_;
  PictureLibrary& library_;
  OnMoved on_moved_;
  CloseWriteNotices notices_;
  std::map<std::filesystem::path, Settling> seen_;  // at the previous tick
  std::map<std::filesystem::path, Settling> seen_now_;
  Timer timer_;
};

}  // namespace zeb
