/*
 * Checks static file serving against a real folder tree, and the content types by name alone. The
 * fixture builds a root with a page, a script and symlinks, plus a file next to the root that must
 * stay out of reach. One test asks for paths that resolve inside the root, another for paths that
 * must be refused or are missing, and the last needs no files at all.
 */
#include "console/server/static_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zeb {
namespace {
namespace fs = std::filesystem;

class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    base_ = fs::temp_directory_path() / ("zeb-static-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, since creating a symlink
    // that already exists throws.
    fs::remove_all(base_);
    root_ = base_ / "root";
    fs::create_directories(root_ / "assets");
    write(root_ / "index.html", "<html>console</html>");
    write(root_ / "assets" / "app.js", "console.log(1)");
    write(base_ / "secret.txt", "secret");
    // Two links lead out of the root, one to a file and one to a folder; alias.html is a link that
    // stays inside and must still be served.
    fs::create_symlink(base_ / "secret.txt", root_ / "escape.txt");
    fs::create_directory_symlink(base_, root_ / "outside");
    fs::create_symlink(root_ / "index.html", root_ / "alias.html");
  }
  // remove_all deletes symlinks without following them, so the link back to base_ does no harm.
  void TearDown() override { fs::remove_all(base_); }

  // The temporary stream closes at the end of the statement, so the text is on disk when write
  // returns.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  fs::path base_;
  fs::path root_;
};

TEST_F(StaticFilesTest, ServesFilesInsideTheRoot) {
  for (const char* relative : {"index.html", "assets/app.js", "./assets/app.js", "alias.html"}) {
    Response response = ServeFileFrom(root_, relative);
    EXPECT_EQ(response.kind, Response::Kind::File) << relative;
    EXPECT_EQ(response.status, 200) << relative;
    // The root is made canonical for the comparison because the response holds a resolved path,
    // and the temporary folder may itself lie behind a symlink.
    EXPECT_TRUE(response.file.string().rfind(fs::canonical(root_).string(), 0) == 0) << relative;
  }
  EXPECT_EQ(ServeFileFrom(root_, "assets/app.js").content_type, "text/javascript; charset=utf-8");
}

TEST_F(StaticFilesTest, RefusesPathsThatLeaveTheRoot) {
  // The cases reach different checks. "../secret.txt", "/etc/passwd", the backslash path and ""
  // fail on their text; "escape.txt" and "outside/secret.txt" look harmless and fail only once
  // links are resolved. "missing.html" does not exist, and "assets" is a folder, so both give 404.
  struct Case {
    const char* relative;
    int status;
  } cases[] = {
      {"../secret.txt", 403},       {"assets/../../secret.txt", 403},
      {"/etc/passwd", 403},         {"escape.txt", 403},
      {"outside/secret.txt", 403},  {"assets\\..\\..\\secret.txt", 403},
      {"", 403},                    {"missing.html", 404},
      {"assets", 404},              {"assets/", 404},
  };
  for (const auto& c : cases) {
    Response response = ServeFileFrom(root_, c.relative);
    EXPECT_EQ(response.status, c.status) << c.relative;
    // A refusal must be a plain body, never a file response with an error status.
    EXPECT_EQ(response.kind, Response::Kind::Body) << c.relative;
    EXPECT_NE(response.body.find("\"error\""), std::string::npos) << c.relative;
  }
}

TEST(ContentTypeTest, NamesTheTypesThePagesUse) {
  // "a.JS" covers the lowering of the extension; "a.exe" and "noextension" cover the fallback.
  struct Case {
    const char* file;
    const char* type;
  } cases[] = {
      {"a.html", "text/html; charset=utf-8"}, {"a.JS", "text/javascript; charset=utf-8"},
      {"a.css", "text/css; charset=utf-8"},   {"a.png", "image/png"},
      {"a.jpg", "image/jpeg"},                {"a.gif", "image/gif"},
      {"a.svg", "image/svg+xml"},             {"a.swf", "application/x-shockwave-flash"},
      {"a.wasm", "application/wasm"},         {"a.json", "application/json"},
      {"a.txt", "text/plain; charset=utf-8"}, {"a.mp4", "video/mp4"},
      {"a.webm", "video/webm"},               {"a.exe", "application/octet-stream"},
      {"noextension", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.file), c.type) << c.file;
}

}  // namespace
}  // namespace zeb
