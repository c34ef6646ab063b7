/*
 * Turns the server setting into addresses: UpdateFolderUrl brings its various forms to one, the
 * other two build on that, and an empty result passes through all three.
 */
#include "common/settings/update_server.h"

#include <cctype>

namespace zeb {
namespace {

// The casts matter because std::tolower is undefined for negative char values.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string UpdateFolderUrl(std::string_view update_server) {
  std::string_view url = Trim(update_server);
  if (url.empty()) return {};
  // Only the name is cut, its slash going in the loop below: ".../zeb/UpdateFiles.ini" becomes
  // ".../zeb". Matching with the slash spares names that merely end alike.
  if (EndsWithNoCase(url, "/" + std::string(kUpdateListName))) url.remove_suffix(kUpdateListName.size());
  while (url.ends_with('/')) url.remove_suffix(1);
  std::string folder(url);
  // Added before the test so that "v4updates" with or without a slash matches and is not appended
  // twice.
  folder += '/';
  if (!EndsWithNoCase(folder, "/" + std::string(kUpdateFolder))) folder += kUpdateFolder;
  return folder;
}

std::string UpdateListUrl(std::string_view update_server) {
  return UpdateFileUrl(update_server, kUpdateListName);
}

std::string UpdateFileUrl(std::string_view update_server, std::string_view file_name) {
  std::string url = UpdateFolderUrl(update_server);
  if (url.empty()) return url;
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Works byte by byte: a space, 0x20, gives "%20", and "/" becomes "%2F".
  for (unsigned char c : file_name) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace zeb
