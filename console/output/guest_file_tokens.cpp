#include "console/output/guest_file_tokens.h"

#include <filesystem>

#include "console/output/output_addresses.h"
#include "console/server/browser_session.h"

namespace zeb {

bool IsGuestFolder(std::string_view folder) {
  return folder == "Conf/Picture Messages" || folder == "Conf/Bluetooth Received";
}

std::string GuestFileTokens::AddressOf(const std::string& relative) {
  auto [it, added] = token_of_.try_emplace(relative);
  if (added) {
    it->second = random_session_id();
    file_of_.emplace(it->second, relative);
  }
  // The extension tells the page (and the screens' cache) what kind of file it is.
  return std::string(kGuestFilesPrefix) + it->second +
         PercentEncodePath(std::filesystem::path(relative).extension().string());
}

std::optional<std::string> GuestFileTokens::FileOf(std::string_view token_and_extension) const {
  const std::string_view token = token_and_extension.substr(0, token_and_extension.find('.'));
  auto it = file_of_.find(token);
  if (it == file_of_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zeb
