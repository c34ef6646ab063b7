/*
 * Runs both download functions against a real HTTPS server on this machine. The server and the
 * folder it serves are made once for the whole suite, while each test gets its own output folder.
 * Trusting supplies options that accept the server's certificate, and the tests change single
 * fields to provoke one failure at a time. Files then shows whether anything besides the wanted
 * file was left.
 */
#include "common/net/https_download.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "common/net/testing/https_test_server.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class HttpsDownloadTest : public ::testing::Test {
 protected:
  // Shared by all tests, because making the certificates and starting python3 takes time. The
  // "cut-" prefix of the third file makes the server break off its body half-way.
  static void SetUpTestSuite() {
    site_ = new testing::TempFolder;
    ReplaceFileAtomically(site_->path() / "list.ini", "[Update1]\r\nfilename=u1.zip\r\n");
    ReplaceFileAtomically(site_->path() / "big.bin", std::string(100000, 'x'));
    ReplaceFileAtomically(site_->path() / "cut-big.bin", std::string(100000, 'x'));
    server_ = new testing::HttpsTestServer(site_->path());
    server_->Start();
  }
  static void TearDownTestSuite() {
    // The server goes first, as it serves files from the site folder.
    delete server_;
    delete site_;
  }

  HttpsOptions Trusting() const {
    HttpsOptions o;
    o.ca_file = server_->ca_file();
    o.connect_timeout = std::chrono::seconds(5);
    o.stall_timeout = std::chrono::seconds(5);
    return o;
  }
  // Only the file that was asked for: no temporary left beside it.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // The iterator also returns names that begin with a dot, so a leftover temporary file would
    // show up here.
    for (const auto& entry : fs::directory_iterator(out_.path())) names.push_back(entry.path().filename().string());
    return names;
  }

  static testing::TempFolder* site_;
  static testing::HttpsTestServer* server_;
  testing::TempFolder out_;
};
testing::TempFolder* HttpsDownloadTest::site_ = nullptr;
testing::HttpsTestServer* HttpsDownloadTest::server_ = nullptr;

TEST_F(HttpsDownloadTest, FetchesFromAServerItsCaVouchesFor) {
  std::string body;
  ASSERT_TRUE(HttpsGet(server_->url("list.ini"), Trusting(), body).ok);
  EXPECT_EQ(body, "[Update1]\r\nfilename=u1.zip\r\n");

  HttpsOptions o = Trusting();
  o.max_bytes = 1 << 20;
  long long last = 0, total = 0;
  o.progress = [&](long long received, long long size) {
    last = received;
    total = size;
    return true;
  };
  const HttpsResult r = HttpsDownloadFile(server_->url("big.bin"), out_.path() / "big.bin", o);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(ReadFileIfExists(out_.path() / "big.bin")->size(), 100000u);
  // The last report must cover the whole body, and the total comes from the length the server
  // announces.
  EXPECT_EQ(last, 100000);
  EXPECT_EQ(total, 100000);
  EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"});
}

// Each case starts with "old" in place and expects it unchanged, so it proves both that dest was
// not replaced and that the temporary file went. The texts looked for are partly libcurl's own:
// half of the 100000 bytes leaves "50000 bytes remaining".
TEST_F(HttpsDownloadTest, EveryFailureLeavesTheOldFileAndNoTemporary) {
  const struct {
    const char* name;
    std::string path;
    bool trust;
    long long max_bytes;
    bool cancel;
    const char* said;  // part of the error text
  } cases[] = {
      {"a certificate nobody vouches for", "big.bin", false, 1 << 20, false, "certificate"},
      {"a body cut half-way", "cut-big.bin", true, 1 << 20, false, "bytes remaining"},
      {"a redirect to plain http", "to-http/big.bin", true, 1 << 20, false, "http"},
      {"a body over the size cap", "big.bin", true, 50000, false, "larger than 50000 bytes"},
      {"a missing file", "nothing.bin", true, 1 << 20, false, "404"},
      {"a cancel", "big.bin", true, 1 << 20, true, "cancelled"},
  };
  for (const auto& c : cases) {
    const fs::path dest = out_.path() / "big.bin";
    ReplaceFileAtomically(dest, "old");
    HttpsOptions o = Trusting();
    // With no CA file the system's trust store is used, which does not know the CA made for this
    // test.
    if (!c.trust) o.ca_file.clear();
    o.max_bytes = c.max_bytes;
    // Lets the reports before the first byte pass and stops at the first that shows data, so the
    // cancel falls in the middle of a transfer.
    if (c.cancel) o.progress = [](long long received, long long) { return received == 0; };
    const HttpsResult r = HttpsDownloadFile(server_->url(c.path), dest, o);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.said), std::string::npos) << c.name << ": " << r.error;
    EXPECT_EQ(r.cancelled, c.cancel) << c.name;
    EXPECT_EQ(ReadFileIfExists(dest), "old") << c.name;
    EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"}) << c.name;
  }
}

TEST_F(HttpsDownloadTest, OnlyHttpsAddressesAreFetched) {
  for (const char* url : {"http://127.0.0.1:1/x", "file:///etc/passwd", "ftp://x/y", ""}) {
    // The old content shows that the body is emptied even when the address is refused before any
    // connection.
    std::string body = "left over";
    const HttpsResult r = HttpsGet(url, Trusting(), body);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(body, "") << url;
  }
}

}  // namespace
}  // namespace zeb
