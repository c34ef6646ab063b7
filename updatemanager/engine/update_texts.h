// The update manager's own texts, shown on its page and on the terminal.
#pragma once

#include <string_view>

namespace zeb::update_texts {

// Keeps the wording that the page's code, its routes and the tests share, so that a text is
// changed in one place. Some constants are whole captions; others are prefixes and suffixes joined
// around an update's name or message at run time, so their spaces and punctuation belong to the
// result. They are string views, so code that joins them with + first makes a std::string of one
// side.
inline constexpr std::string_view kApplicationTitle = "ZEB V4 Update Manager";
inline constexpr std::string_view kCaptionPrefix = "Update Manager V";
inline constexpr std::string_view kBanner = "ZEB Variro Update Manager";
inline constexpr std::string_view kCheckButton = "Check for Updates";
inline constexpr std::string_view kDisableProgress = "Disable progress bar";
inline constexpr std::string_view kUnpackingTitle = "Un-packing Update";
inline constexpr std::string_view kCancel = "Cancel";

inline constexpr std::string_view kListFailed =
    "Can not download update config files, please check your internet connection";
inline constexpr std::string_view kFilesFailed =
    "Can not download update files, please check your internet connection";
// The message of the update list goes between the two parts, with a line break added by the
// caller: "About Update1" becomes "Update:About Update1", a new line, then the suffix.
inline constexpr std::string_view kQuestionPrefix = "Update:";
inline constexpr std::string_view kQuestionSuffix = "Would you like to processed?";
// A memo line: the section and its archive follow, as in "Downloading Update: Update1
// (Update1.zip)".
inline constexpr std::string_view kDownloadingPrefix = "Downloading Update: ";
// Follows the section's name directly, hence the leading space: "Update1 installed".
inline constexpr std::string_view kInstalledSuffix = " installed";
inline constexpr std::string_view kNoUpdates = "No Updates Required";

// Texts of this build for what the desktop program had no words for.
inline constexpr std::string_view kNoServer = "No update server is set (System Setup, \"Update server\")";
inline constexpr std::string_view kNoPublicKey =
    "No valid update public key is set (System Setup, \"Update public key\"): updates cannot be verified";
inline constexpr std::string_view kBadSignature = "The update archive's signature does not match the update public key";
inline constexpr std::string_view kCancelledSuffix = " cancelled";
inline constexpr std::string_view kConsoleClosed = "ZebConsole has closed";
// Appended to the error text of a failed close, hence the leading semicolon.
inline constexpr std::string_view kCloseConsoleSuffix = "; close ZebConsole and try again";
inline constexpr std::string_view kUpdateListCaption = "Updates not yet installed";
inline constexpr std::string_view kListReading = "Reading the update list...";
inline constexpr std::string_view kListFailedShort = "The update list could not be read";
// section + kProgramFilesPrefix + the files + kProgramFilesSuffix
inline constexpr std::string_view kProgramFilesPrefix = " holds program files (";
inline constexpr std::string_view kProgramFilesSuffix =
    "): updates unpack into the data home only, where no program runs from. The programs of this PC "
    "belong to the package manager: a program update comes as a new zeb-variro package.";

}  // namespace zeb::update_texts
