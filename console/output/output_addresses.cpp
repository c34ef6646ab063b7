#include "console/output/output_addresses.h"

#include <array>

namespace zeb {
namespace {

// "/data/zeb//" becomes "/data/zeb", while a lone "/" is kept.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The separator must follow the folder name directly: "/data/zeb2/a" is not inside "/data/zeb",
// and neither is the folder itself. Letter case counts.
bool StartsWithFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

}  // namespace

std::string ForwardSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string PercentEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size() + 16);
  // Unsigned, so that bytes above 127 give a table index of 0 to 15 below and not a negative one.
  for (unsigned char c : path) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~' || c == '/';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // High half first: a space (0x20) becomes "%20".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool IsServedHomeFolder(std::string_view relative_path) {
  static constexpr std::array<std::string_view, 8> kServed = {
      "Conf/Emoticons",       "Conf/Templates",     "Conf/Quick Images",     "Conf/Picture Messages",
      "Conf/Bluetooth Received", "Conf/Slideshow Images", "Conf/Splash Background", "Conf/Slideshows",
  };
  for (std::string_view folder : kServed)
    if (StartsWithFolder(relative_path, folder)) return true;
  return false;
}

OutputAddresses::OutputAddresses(const DataHome& home)
    : root_(WithoutTrailingSlash(home.root().generic_string())),
      templates_(WithoutTrailingSlash(home.templates().generic_string())),
      emoticons_(WithoutTrailingSlash(home.emoticons().generic_string()) + "/") {}

std::string OutputAddresses::PageEmoticons() const { return std::string(kHomeFilesPrefix) + "Conf/Emoticons/"; }

std::string OutputAddresses::FileEmoticons() const { return emoticons_; }

std::string OutputAddresses::PageAddress(std::string_view path) const {
  std::string file = ForwardSlashes(path);
  if (!StartsWithFolder(file, root_)) return file;
  const std::string_view relative = std::string_view(file).substr(root_.size() + 1);
  if (!IsServedHomeFolder(relative) || relative.find("/../") != std::string_view::npos) return file;
  // The served folders are "Conf/<name>".
  if (IsGuestFolder(relative.substr(0, relative.find('/', relative.find('/') + 1))))
    return guest_files_->AddressOf(std::string(relative));
  return std::string(kHomeFilesPrefix) + PercentEncodePath(relative);
}

std::string OutputAddresses::RenderAddress(const std::filesystem::path& page_file, std::uint64_t version) const {
  std::string file = page_file.generic_string();
  // A page outside the templates folder keeps only its file name. Inside it, "sub/output.zeb" at
  // version 7 gives "/render/sub/output.zeb?v=7".
  std::string relative = StartsWithFolder(file, templates_) ? file.substr(templates_.size() + 1) : page_file.filename().string();
  return std::string(kRenderPrefix) + PercentEncodePath(relative) + "?v=" + std::to_string(version);
}

}  // namespace zeb
