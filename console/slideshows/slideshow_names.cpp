/*
 * Decides whether a text can serve as a file name and, when it cannot, returns the sentence to
 * show the operator. Both public checks answer the empty name themselves, then hand over to one
 * shared chain of tests that stops at the first broken rule, so a name with several problems
 * reports just one. Nothing here touches the disk or keeps state.
 */
#include "console/slideshows/slideshow_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zeb {
namespace {

constexpr std::size_t kLongestName = 200;  // leaves room for the folder and ".ini"

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Windows keeps these names for devices, with any extension.
bool IsDeviceName(std::string_view name) {
  // Cuts at the first dot, so "lpt1.x" becomes "lpt1", then "LPT1" below, and matches. The whole
  // stem is compared, so "CONSOLE" passes.
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> kFixed = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kFixed.begin(), kFixed.end(), stem) != kFixed.end()) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

std::optional<std::string> FileNameProblem(std::string_view name, std::string_view what) {
  const std::string subject(what);
  if (name.size() > kLongestName) return subject + " is too long (at most 200 characters)";
  if (name.find_first_of("/\\") != std::string_view::npos) return subject + " can not hold \"/\" or \"\\\"";
  if (name.find("..") != std::string_view::npos) return subject + " can not hold \"..\"";
  // The cast matters where char is signed: UTF-8 bytes above 0x7F would be negative there, fall
  // below 0x20 and count as control characters.
  if (std::any_of(name.begin(), name.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
    return subject + " can not hold control characters";
  if (name.find_first_of("<>:\"|?*") != std::string_view::npos)
    return subject + " can not hold any of < > : \" | ? *";
  // front() and back() need a non-empty name; both callers return earlier on an empty one.
  if (name.front() == ' ' || name.back() == ' ' || name.back() == '.' || name.front() == '.')
    return subject + " can not start or end with a space or a dot";
  if (IsDeviceName(name)) return subject + " can not be a device name (CON, PRN, AUX, NUL, COM1, LPT1, ...)";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SlideShowNameProblem(std::string_view name) {
  if (name.empty()) return std::string(kNoPlaylistName);
  return FileNameProblem(name, "A slide show name");
}

std::optional<std::string> LibraryFileNameProblem(std::string_view name) {
  if (name.empty()) return std::string("A file name is needed");
  return FileNameProblem(name, "A file name");
}

}  // namespace zeb
