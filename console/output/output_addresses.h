// How file paths appear in rendered text. The output page loads everything
// from the console's server, so a file of the data home becomes an address
// under "/home-files/" (only the media folders listed here are served, read
// only); a guest's file there is named by its random token instead
// (GuestFileTokens). The files for outside players keep forward-slash file
// paths. Loop thread (the tokens are issued as pages are rendered).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/settings/paths.h"
#include "console/output/guest_file_tokens.h"

namespace zeb {

// Every "\" turned into "/".
std::string ForwardSlashes(std::string_view path);

// Percent-encodes a path for a URL, keeping "/" and the unreserved characters.
std::string PercentEncodePath(std::string_view path);

inline constexpr std::string_view kHomeFilesPrefix = "/home-files/";
inline constexpr std::string_view kRenderPrefix = "/render/";

// The folders of the data home that "/home-files/" serves (relative to the
// home, "/" separators): media and templates, never the database, settings
// or logs.
bool IsServedHomeFolder(std::string_view relative_path);

class OutputAddresses {
 public:
  explicit OutputAddresses(const DataHome& home);

  // The emoticons folder E, ending in "/", for the page and for files.
  std::string PageEmoticons() const;
  std::string FileEmoticons() const;

  // A file for the page: "/home-files/..." when it lies in a served folder of
  // the data home ("/home-files/guest/<token>.jpg" in a guests' folder), else
  // its forward-slash path unchanged. Empty stays empty.
  std::string PageAddress(std::string_view path) const;
  GuestFileTokens& guest_files() const { return *guest_files_; }
  // A file for outside players: its forward-slash path.
  std::string FilePath(std::string_view path) const { return ForwardSlashes(path); }

  // The address of a rendered page: the page file's path relative to the
  // templates folder under "/render/", with "?v=version".
  std::string RenderAddress(const std::filesystem::path& page_file, std::uint64_t version) const;

 private:
  std::string root_;       // forward slashes, no trailing "/"
  std::string templates_;  // the same for the templates folder
  std::string emoticons_;  // forward slashes, ending in "/"
  std::unique_ptr<GuestFileTokens> guest_files_ = std::make_unique<GuestFileTokens>();
};

}  // namespace zeb
