/*
 * Serves files from a root folder and registers the front end's routes on top of that.
 * ServeFileFrom checks a path twice: first its text, then, with symlinks resolved, where the file
 * really lies. Only a regular file that passes both becomes a file response, with its content type
 * taken from the extension. The routes differ in which file or subfolder they pass in and in
 * whether they are public.
 */
#include "console/server/static_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "console/server/router.h"

namespace zeb {
namespace fs = std::filesystem;

std::string content_type_for(const fs::path& file) {
  // Built once, at the first call. Keys must be lower case with the dot, since the extension is
  // lowered before the lookup: "a.JS" is found as ".js".
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".bmp", "image/bmp"},
      {".ico", "image/x-icon"},
      {".svg", "image/svg+xml"},
      {".swf", "application/x-shockwave-flash"},
      {".wasm", "application/wasm"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".woff2", "font/woff2"},
      {".map", "application/json"},
      {".pdf", "application/pdf"},
  };
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  auto it = kTypes.find(extension);
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

namespace {

// True when every part of relative stays below its root by its text alone.
bool plain_relative(std::string_view relative) {
  // A backslash separates folders on Windows, and a NUL would end the name early in the system's
  // file calls, so the name opened could differ from the one checked. An empty path is refused
  // here too, which is why "/assets/" alone gets 403.
  if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos)
    return false;
  fs::path path{std::string(relative)};
  if (path.is_absolute() || path.has_root_name()) return false;
  // Whole parts are compared, so a name that merely contains two dots, like "a..b", passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// Compares part by part, because a text prefix would take "/srv/dist-old/x" to be inside
// "/srv/dist". Both paths must be canonical. The root itself does not count as inside: a part must
// be left over after it.
bool inside(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r, ++c)
    if (c == candidate.end() || *r != *c) return false;
  return c != candidate.end();
}

}  // namespace

Response ServeFileFrom(const fs::path& root, std::string_view relative) {
  if (!plain_relative(relative)) return Response::error(403, "forbidden path");
  std::error_code error;
  // The root is resolved as well, or a root reached through a symlink would never match its own
  // files. canonical fails for a path that does not exist, hence the 404s.
  fs::path canonical_root = fs::canonical(root, error);
  if (error) return Response::error(404, "not found");
  fs::path canonical_file = fs::canonical(root / fs::path(std::string(relative)), error);
  if (error) return Response::error(404, "not found");
  // Catches what the text check cannot see: a symlink below root that points out of it.
  if (!inside(canonical_root, canonical_file)) return Response::error(403, "forbidden path");
  if (!fs::is_regular_file(canonical_file, error)) return Response::error(404, "not found");
  // The resolved path is sent, so a symlink gets the content type of its target's extension.
  return Response::file_at(canonical_file, content_type_for(canonical_file));
}

void add_static_routes(Router& router, const fs::path& dist_root) {
  auto page = [dist_root](const char* file) {
    // The lambda copies dist_root, since the handler outlives this call, but keeps only the
    // pointer to file: pass string literals.
    return [dist_root, file](const Request&) { return ServeFileFrom(dist_root, file); };
  };
  router.add(Method::Get, "/", page("index.html"));
  router.add(Method::Get, "/index.html", page("index.html"));
  router.add(Method::Get, "/output", page("output.html"), public_route());
  router.add(Method::Get, "/login", page("login.html"), public_route());
  // A pairing link's page: the login page's bundle, which redeems the link.
  router.add(Method::Get, "/pair", page("login.html"), public_route());
  // Every page asks for it, the login and output pages too.
  router.add(Method::Get, "/favicon.ico", page("favicon.ico"), public_route());
  router.add_prefix(
      Method::Get, "/assets/",
      [dist_root](const Request& request) { return ServeFileFrom(dist_root / "assets", request.path_rest); },
      public_route());
  // The catch-all for GET: an unregistered path such as "/api/nope" ends up here as well and gets
  // 404 when no such file exists. "/" itself goes to the exact route above.
  router.add_prefix(Method::Get, "/",
                    [dist_root](const Request& request) { return ServeFileFrom(dist_root, request.path_rest); });
}

}  // namespace zeb
