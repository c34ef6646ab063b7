// The update manager's check: download the update list, and for each update
// not yet installed (in the list's order) ask, download the archive and its
// signature, check the signature, unpack safely (safe_unpack.h), record it in
// "InstalledUpdates.ini" and, when its "rt" is set, reset "SETUP" ATT so the
// console asks for the terms again. What the operator sees and answers goes
// through UpdaterView, so the terminal and the page share this code.
//
// Nothing is downloaded into the program folder but the update list: an
// archive is checked and unpacked from memory, so there is no archive file
// to delete afterwards, and the bytes unpacked are the bytes checked.
//
// REQUIRES: Check() runs on one thread at a time (the terminal's, or the
// page's worker); RequestCancel() may be called from any thread, and from a
// signal handler.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>
#include <set>
#include <string>

#include "common/loop/event_loop.h"
#include "common/net/https_download.h"
#include "common/settings/paths.h"
#include "updatemanager/engine/safe_unpack.h"
#include "updatemanager/engine/update_lists.h"

namespace zeb {

// The window of the desktop program: memo, status bar, progress bar, the
// question box and the unpacking window.
class UpdaterView {
 public:
  virtual ~UpdaterView() = default;
  virtual void ClearMemo() = 0;
  virtual void AddMemoLine(const std::string& line) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // A message box the operator reads; the check goes on.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Confirm(const std::string& question) = 0;
  // The download's progress bar; maximum is 0 while the size is unknown.
  virtual void SetProgress(long long position, long long maximum) = 0;
  // The unpacking window: shown at the start of an unpack, hidden at its end.
  virtual void ShowUnpacking(bool shown) = 0;
  virtual void SetUnpackProgress(int overall_percent, const std::string& file, int file_percent) = 0;
};

struct UpdateManagerOptions {
  std::string update_server;  // "SETUP" UpdateServer
  std::string ca_file;        // "SETUP" UpdateCAFile
  std::string public_key;     // "SETUP" UpdatePublicKey
  bool progress_enabled = true;  // "Disable progress bar" unchecked
  std::chrono::milliseconds connect_timeout = std::chrono::seconds(15);
  std::chrono::milliseconds stall_timeout = std::chrono::seconds(60);
  long long max_list_bytes = 1 << 20;
  long long max_archive_bytes = 512LL << 20;
  std::uint64_t max_unpacked_bytes = std::uint64_t{4} << 30;
  UnpackFiles* files = nullptr;  // null: the real file system calls
  std::function<WallTime()> now;  // null: the system clock
};

class UpdateManager {
 public:
  UpdateManager(DataHome home, UpdateManagerOptions options);

  // Start: a stale "updatefiles.ini" is deleted and the installed list read.
  void Start();
  struct CheckSummary {
    bool list_failed = false;
    int installed = 0, failed = 0, cancelled = 0;
    bool declined = false;  // "No" ended the check
  };
  // "Check for Updates". Never throws: every failure is shown on the view.
  CheckSummary Check(UpdaterView& view);
  // The updates of the list not yet installed, in order, without asking or
  // installing; nullopt when the list could not be had (shown on the view).
  std::optional<std::vector<PublishedUpdate>> FetchPending(UpdaterView& view);
  // Close: "updatefiles.ini" is deleted.
  void Close();

  // Ends the update being downloaded or unpacked; the check goes on with
  // the next one. Async-signal-safe.
  void RequestCancel() { cancel_.store(true); }

  // "Disable progress bar" as the operator sets it between checks.
  // REQUIRES: no Check() running.
  void SetProgressEnabled(bool enabled) { options_.progress_enabled = enabled; }

  const std::set<std::string>& installed() const { return installed_; }
  const UpdateManagerOptions& options() const { return options_; }
  const DataHome& home() const { return home_; }

 private:
  enum class Outcome { kInstalled, kFailed, kCancelled };
  Outcome Install(const PublishedUpdate& update, UpdaterView& view);
  void ReadInstalled();
  std::optional<std::vector<PublishedUpdate>> FetchList(UpdaterView& view);
  HttpsOptions Https(long long max_bytes) const;

  DataHome home_;
  UpdateManagerOptions options_;
  std::set<std::string> installed_;
  std::atomic<bool> cancel_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace zeb
