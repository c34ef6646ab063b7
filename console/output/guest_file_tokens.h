// Addresses that cannot be guessed for the files guests sent ("Conf/Picture
// Messages", "Conf/Bluetooth Received"). Their stored names are the second
// they arrived, so from another device than the PC a guest file is reached
// only by a random token, issued when the file is rendered for a screen:
// "/home-files/guest/<token>.jpg". Tokens last until the console stops.
//
// REQUIRES: loop thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

inline constexpr std::string_view kGuestFilesPrefix = "/home-files/guest/";

// Whether a folder of the data home ("Conf/Picture Messages") holds guests' files.
bool IsGuestFolder(std::string_view folder);

class GuestFileTokens {
 public:
  GuestFileTokens() = default;
  GuestFileTokens(const GuestFileTokens&) = delete;
  GuestFileTokens& operator=(const GuestFileTokens&) = delete;

  // The page address of a guest file (relative to the data home, "/"
  // separators): its token, issued at the first ask, with its extension.
  std::string AddressOf(const std::string& relative);
  // The file behind the last part of such an address ("<token>.jpg"), or
  // nullopt for one never issued.
  std::optional<std::string> FileOf(std::string_view token_and_extension) const;

 private:
  std::map<std::string, std::string, std::less<>> file_of_;  // token -> relative
  std::map<std::string, std::string> token_of_;              // relative -> token
};

}  // namespace zeb
