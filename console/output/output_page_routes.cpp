#include "console/output/output_routes.h"

#include <algorithm>
#include <cctype>

#include "common/files/file_io.h"
#include "console/output/output.h"
#include "console/output/guest_file_tokens.h"
#include "console/output/output_addresses.h"
#include "console/server/router.h"
#include "console/server/static_files.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The rendered pages change at every render: never cached.
Response Page(std::string text) {
  return Response::text(std::move(text), 200, "text/html; charset=utf-8").with_header("Cache-Control", "no-store");
}

Response RenderedFile(const fs::path& templates, const std::string& relative) {
  Response file = ServeFileFrom(templates, relative);
  if (file.kind != Response::Kind::File || Lower(fs::path(relative).extension().string()) != ".zeb") return file;
  // ".zeb" pages (the rendered page, the templates' own skeletons) are HTML.
  const auto text = ReadFileIfExists(file.file);
  if (!text) return Response::error(404, "not found");
  return Page(WithFlashPlayer(*text));
}


// A file of a guests' folder is served only as a picture (a guest's JPEG, or
// a PNG or GIF the operator put there for a vote) or a Flash movie (for the
// player), never as a page or a drawing that could run script as the console.
Response GuestFile(Response file, const std::string& relative) {
  if (file.kind != Response::Kind::File) return file;
  const std::string extension = Lower(fs::path(relative).extension().string());
  if (extension == ".jpg" || extension == ".jpeg") {
    file.content_type = "image/jpeg";
  } else if (extension == ".png") {
    file.content_type = "image/png";
  } else if (extension == ".gif") {
    file.content_type = "image/gif";
  } else if (extension == ".swf") {
    file.content_type = "application/x-shockwave-flash";
  } else {
    return Response::error(403, "only pictures and Flash movies are served from this folder");
  }
  file.with_header("Content-Security-Policy", "sandbox").with_header("X-Content-Type-Options", "nosniff");
  return file;
}

// Whether the stored name of a guest's file may be used (see HomeFile).
enum class GuestNames { kServed, kNotFound };

// "/home-files/<folder>/<file>": served from that folder only, so nothing
// outside the media folders can be reached, not even through a link. A
// guest's file by its stored name only when guest_names allows it.
Response HomeFile(const DataHome& home, const std::string& relative, GuestNames guest_names) {
  if (!IsServedHomeFolder(relative)) return Response::error(403, "forbidden path");
  // The served folders are "Conf/<name>": the file's part starts after the second "/".
  const std::size_t folder_end = relative.find('/', relative.find('/') + 1);
  const std::string folder = relative.substr(0, folder_end);
  if (IsGuestFolder(folder) && guest_names == GuestNames::kNotFound) return Response::error(404, "not found");
  Response file = ServeFileFrom(home.root() / folder, relative.substr(folder_end + 1));
  if (IsGuestFolder(folder)) return GuestFile(std::move(file), relative);
  if (file.kind == Response::Kind::File && Lower(fs::path(relative).extension().string()) == ".html")
    if (const auto text = ReadFileIfExists(file.file)) return Page(WithFlashPlayer(*text));
  return file;
}

}  // namespace

std::string WithFlashPlayer(std::string page) {
  const std::string lower = Lower(page);
  const bool flash = lower.find(".swf") != std::string::npos &&
                     (lower.find("<object") != std::string::npos || lower.find("<embed") != std::string::npos);
  if (!flash) return page;
  static constexpr std::string_view kPlayer =
      "<script>window.RufflePlayer=window.RufflePlayer||{};window.RufflePlayer.config={"
      "publicPath:\"/ruffle/\",autoplay:\"on\",unmuteOverlay:\"hidden\",splashScreen:false,"
      "contextMenu:\"off\",letterbox:\"on\",warnOnUnsupportedContent:false};</script>"
      "<script src=\"/ruffle/ruffle.js\"></script>";
  const std::size_t head = lower.find("<head");
  const std::size_t head_end = head == std::string::npos ? std::string::npos : lower.find('>', head);
  page.insert(head_end == std::string::npos ? 0 : head_end + 1, kPlayer);
  return page;
}

void RegisterOutputPageRoutes(Router& router, Output& output, const fs::path& web_root) {
  const RouteRules open = public_route();
  const DataHome& home = output.ctx.home;

  router.add(Method::Get, "/api/output/current",
             [&output](const Request&) { return Response::json(output.driver.page_state().ToJson()); }, open);
  router.add_prefix(
      Method::Get, std::string(kRenderPrefix),
      [&home](const Request& request) { return RenderedFile(home.templates(), request.path_rest); }, open);
  // Guests' files by their stored names (the second they arrived, easily
  // tried) only for the PC itself; other devices have the rendered pages'
  // tokens ("guest/<token>.jpg").
  const GuestFileTokens& tokens = output.driver.addresses().guest_files();
  const std::string_view guest = kGuestFilesPrefix.substr(kHomeFilesPrefix.size());
  router.add_prefix(
      Method::Get, std::string(kHomeFilesPrefix),
      [&home, &tokens, guest](const Request& request) {
        if (request.path_rest.starts_with(guest)) {
          const auto file = tokens.FileOf(std::string_view(request.path_rest).substr(guest.size()));
          return file ? HomeFile(home, *file, GuestNames::kServed) : Response::error(404, "not found");
        }
        return HomeFile(home, request.path_rest, request.from_this_pc ? GuestNames::kServed : GuestNames::kNotFound);
      },
      open);
  // The console's own panels (a login beyond this PC) show the files they list by name.
  router.add_prefix(Method::Get, "/api/home-files/", [&home](const Request& request) {
    return HomeFile(home, request.path_rest, GuestNames::kServed);
  });
  router.add(
      Method::Get, "/render-start",
      [&home](const Request&) {
        const auto text = ReadFileIfExists(home.conf() / "OPmsg.zeb");
        return text ? Page(*text) : Response::error(404, "not found");
      },
      open);
  // The output screen's service worker, served to screens that need no login.
  router.add(
      Method::Get, "/output-sw.js",
      [web_root](const Request&) {
        return ServeFileFrom(web_root, "output-sw.js").with_header("Cache-Control", "no-cache");
      },
      open);
  router.add_prefix(
      Method::Get, "/ruffle/",
      [web_root](const Request& request) { return ServeFileFrom(web_root / "ruffle", request.path_rest); }, open);
}

void RegisterAllOutputRoutes(Router& router, Output& output, const fs::path& web_root) {
  RegisterOutputPageRoutes(router, output, web_root);
  RegisterTemplateRoutes(router, output);
  RegisterQuickImageRoutes(router, output);
  RegisterScreenRoutes(router, output);
}

}  // namespace zeb
