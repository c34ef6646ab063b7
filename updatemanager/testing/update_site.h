// An update server for tests: a real HTTPS server (with its own certificate
// authority) over a folder holding "v4updates/", a publisher's signing key,
// and helpers to publish the list and signed archives. Test code only.
#pragma once

#include <string>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "common/net/testing/https_test_server.h"
#include "updatemanager/engine/signature.h"
#include "updatemanager/testing/zip_builder.h"

namespace zeb::testing {

class UpdateSite {
 public:
  UpdateSite() : server_(folder_.path()), keys_(GenerateSigningKeys()) {
    std::filesystem::create_directories(folder_.path() / "v4updates");
    server_.Start();
  }

  // The UpdateServer setting that names this site.
  std::string address() const { return server_.url(""); }
  std::string ca_file() const { return server_.ca_file(); }
  const SigningKeyPair& keys() const { return keys_; }

  // Replaces "v4updates/updatefiles.ini".
  void PublishList(const std::string& ini) { Put("updatefiles.ini", ini); }
  // An archive and, when signed, its signature beside it.
  void PublishArchive(const std::string& name, const std::string& bytes, bool signed_ = true) {
    Put(name, bytes);
    if (signed_) Put(name + ".sig", SignDetached(bytes, keys_.secret_key) + "\n");
  }
  // Any file of the update folder.
  void Put(const std::string& name, const std::string& bytes) {
    ReplaceFileAtomically(folder_.path() / "v4updates" / name, bytes);
  }

 private:
  TempFolder folder_;
  HttpsTestServer server_;
  SigningKeyPair keys_;
};

}  // namespace zeb::testing
