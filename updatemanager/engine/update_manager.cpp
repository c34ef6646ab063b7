/*
 * Fetches the published update list, offers the updates not yet installed, and downloads, verifies
 * and unpacks those the user accepts. Check drives this: FetchList refreshes installed_ and
 * returns the list, the view asks about a pending update, and Install carries it through to its
 * Outcome. Progress callbacks read cancel_ and return false to stop a transfer or an unpack;
 * FetchList and Check clear it so that a cancel does not reach later work. The archive stays in
 * memory until its signature has passed, and an update is recorded only after its files are in
 * place.
 */
#include "updatemanager/engine/update_manager.h"

#include <exception>
#include <system_error>

#include "common/settings/settings.h"
#include "common/settings/update_server.h"
#include "updatemanager/engine/safe_unpack.h"
#include "updatemanager/engine/signature.h"
#include "updatemanager/engine/update_texts.h"

namespace zeb {

namespace texts = update_texts;

namespace {

// The programs of this PC come from its package, never from an update.
void SayWhenProgramFiles(const PublishedUpdate& update, std::string_view archive, UpdaterView& view) {
  std::vector<std::string> programs;
  try {
    // Only tells the user; the unpack goes ahead whatever is listed here.
    programs = ProgramFiles(ListArchive(archive));
  } catch (const std::exception&) {
    return;  // not an archive: the unpack says so
  }
  if (programs.empty()) return;
  std::string files;
  for (const std::string& name : programs) files += (files.empty() ? "" : ", ") + name;
  view.AddMemoLine(update.section + std::string(texts::kProgramFilesPrefix) + files +
                   std::string(texts::kProgramFilesSuffix));
}

}  // namespace

UpdateManager::UpdateManager(DataHome home, UpdateManagerOptions options)
    : home_(std::move(home)), options_(std::move(options)) {
  if (!options_.now) options_.now = [] { return std::chrono::system_clock::now(); };
}

void UpdateManager::Start() {
  std::error_code ignored;
  // The error_code overload does not throw, and a missing list is no error.
  std::filesystem::remove(home_.update_files_ini(), ignored);
  ReadInstalled();
}

void UpdateManager::Close() {
  std::error_code ignored;
  std::filesystem::remove(home_.update_files_ini(), ignored);
}

void UpdateManager::ReadInstalled() {
  try {
    installed_ = ReadInstalledUpdates(IniFile(home_.installed_updates_ini()));
  } catch (const FileError&) {
    installed_.clear();  // shown when the check reads it
  }
}

HttpsOptions UpdateManager::Https(long long max_bytes) const {
  HttpsOptions o;
  o.ca_file = options_.ca_file;
  o.connect_timeout = options_.connect_timeout;
  o.stall_timeout = options_.stall_timeout;
  o.max_bytes = max_bytes;
  return o;
}

std::optional<std::vector<PublishedUpdate>> UpdateManager::FetchList(UpdaterView& view) {
  try {
    installed_ = ReadInstalledUpdates(IniFile(home_.installed_updates_ini()));
  } catch (const FileError& e) {
    // Without the installed list every update would be offered again.
    view.ShowStatus(e.what());
    view.ShowMessage(e.what());
    return std::nullopt;
  }
  const std::string list_url = UpdateListUrl(options_.update_server);
  // Starts out as a failure, so an empty URL falls through to the same error report as a failed
  // download.
  HttpsResult fetched{.error = std::string(texts::kNoServer)};
  if (!list_url.empty()) {
    HttpsOptions o = Https(options_.max_list_bytes);
    o.progress = [this](long long, long long) { return !cancel_.load(); };
    fetched = HttpsDownloadFile(list_url, home_.update_files_ini(), o);
  }
  std::vector<PublishedUpdate> updates;
  if (fetched.ok) {
    try {
      updates = ReadUpdateList(IniFile(home_.update_files_ini()));
    } catch (const FileError& e) {
      fetched = {.error = e.what()};
    }
  }
  cancel_.store(false);
  if (!fetched.ok) {
    view.ShowStatus(fetched.error);
    view.ShowMessage(std::string(texts::kListFailed));
    return std::nullopt;
  }
  return updates;
}

std::optional<std::vector<PublishedUpdate>> UpdateManager::FetchPending(UpdaterView& view) {
  auto updates = FetchList(view);
  // Relies on FetchList having just re-read installed_; with an older set, an installed update
  // could be offered again.
  if (updates) std::erase_if(*updates, [this](const auto& u) { return IsInstalled(installed_, u.section); });
  return updates;
}

UpdateManager::CheckSummary UpdateManager::Check(UpdaterView& view) {
  CheckSummary summary;
  view.ClearMemo();
  view.SetProgress(0, 0);
  const auto updates = FetchList(view);
  if (!updates) {
    summary.list_failed = true;
    return summary;
  }
  bool any_pending = false;
  for (const auto& update : *updates) {
    view.SetProgress(0, 0);
    // Skipped before any_pending is set, so a list with only installed updates ends in the
    // kNoUpdates line.
    if (IsInstalled(installed_, update.section)) continue;
    any_pending = true;
    if (!view.Confirm(std::string(texts::kQuestionPrefix) + update.message + "\n" +
                      std::string(texts::kQuestionSuffix))) {
      summary.declined = true;  // No ends the whole check
      return summary;
    }
    view.AddMemoLine(std::string(texts::kDownloadingPrefix) + update.section + " (" + update.filename + ")");
    // Drops a cancel left from before this download, which would otherwise stop it at a progress
    // call.
    cancel_.store(false);
    const Outcome outcome = Install(update, view);
    cancel_.store(false);  // a cancel ends that update only
    switch (outcome) {
      case Outcome::kInstalled:
        ++summary.installed;
        break;
      case Outcome::kFailed:
        // A failure or a cancel does not end the loop; the next pending update is still offered.
        ++summary.failed;
        view.ShowMessage(std::string(texts::kFilesFailed));
        break;
      case Outcome::kCancelled:
        ++summary.cancelled;
        view.AddMemoLine(update.section + std::string(texts::kCancelledSuffix));
        break;
    }
  }
  if (!any_pending) view.AddMemoLine(std::string(texts::kNoUpdates));
  view.SetProgress(0, 0);
  // Picks up the records Install has written to the file, since Install does not touch installed_
  // itself.
  ReadInstalled();
  return summary;
}

// Takes one update through in a fixed order: name, key, archive, signature, unpack, record. A step
// that fails returns before the next can run, so a refused signature leaves the program folder
// untouched and an update that failed to unpack is not recorded as installed.
UpdateManager::Outcome UpdateManager::Install(const PublishedUpdate& update, UpdaterView& view) {
  auto fail = [&](const std::string& why) {
    view.ShowStatus(why);
    return Outcome::kFailed;
  };
  if (!IsPlainFileName(update.filename))
    return fail("The update list names no plain archive file for " + update.section + ": \"" + update.filename + "\"");
  // Parsed ahead of the download, so a missing or malformed key costs no transfer.
  const auto key = ParsePublicKey(options_.public_key);
  if (!key) return fail(std::string(texts::kNoPublicKey));

  HttpsOptions archive_options = Https(options_.max_archive_bytes);
  archive_options.progress = [&](long long received, long long total) {
    // A total of zero or less is passed on as 0. The cancel test stands outside the condition and
    // works with the progress display off as well.
    if (options_.progress_enabled) view.SetProgress(received, total > 0 ? total : 0);
    return !cancel_.load();
  };
  std::string archive;
  HttpsResult got = HttpsGet(UpdateFileUrl(options_.update_server, update.filename), archive_options, archive);
  // Tested before ok, so that the user's own cancel is not shown as an error.
  if (got.cancelled) return Outcome::kCancelled;
  if (!got.ok) return fail(got.error);
  std::string signature;
  // 4096 bytes leave ample room for two short lines: a 64-byte signature is 88 characters of
  // base64.
  HttpsOptions signature_options = Https(4096);
  signature_options.progress = [&](long long, long long) { return !cancel_.load(); };
  got = HttpsGet(UpdateFileUrl(options_.update_server, update.filename + std::string(kSignatureSuffix)),
                 signature_options, signature);
  if (got.cancelled) return Outcome::kCancelled;
  if (!got.ok) return fail("No signature for " + update.filename + ": " + got.error);
  std::string signed_for;
  // Must stay ahead of the steps that read the archive's contents: neither the program file notice
  // nor the unpack gets bytes the key has not vouched for.
  switch (CheckUpdateSignature(signature, update.section, archive, *key, &signed_for)) {
    case UpdateSignatureCheck::kValid: break;
    case UpdateSignatureCheck::kOtherSection:
      // An old archive listed again under a new name: never installed twice.
      return fail(update.filename + " is signed for the update \"" + signed_for + "\", not for \"" +
                  update.section + "\"");
    case UpdateSignatureCheck::kInvalid: return fail(std::string(texts::kBadSignature));
  }

  UnpackOptions unpack;
  unpack.files = options_.files;
  unpack.max_total_bytes = options_.max_unpacked_bytes;
  unpack.progress = [&](int overall, const std::string& file, int file_percent) {
    view.SetUnpackProgress(overall, file, file_percent);
    return !cancel_.load();
  };
  SayWhenProgramFiles(update, archive, view);
  view.ShowUnpacking(true);
  try {
    UnpackArchive(archive, home_.root(), unpack);
  } catch (const UnpackCancelled&) {
    view.ShowUnpacking(false);
    return Outcome::kCancelled;
  } catch (const std::exception& e) {  // UnsafeArchive, UnpackError, no memory
    view.ShowUnpacking(false);
    return fail(e.what());
  }
  view.ShowUnpacking(false);

  try {
    RecordInstalled(IniFile(home_.installed_updates_ini()), update.section, options_.now());
  } catch (const std::exception& e) {
    return fail(e.what());  // installed but not recorded: offered again
  }
  view.AddMemoLine(update.section + std::string(texts::kInstalledSuffix));
  if (update.reset_terms) {
    try {
      // The update is installed and recorded by now, so a failure to write this setting is shown
      // but does not change the outcome.
      WriteSetting(IniFile(home_.zebconf_ini()), setting::ATT, false);
    } catch (const std::exception& e) {
      view.ShowStatus(e.what());
      view.ShowMessage(e.what());
    }
  }
  return Outcome::kInstalled;
}

}  // namespace zeb
