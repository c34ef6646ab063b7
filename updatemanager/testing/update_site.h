// An update server for tests: a real HTTPS server (with its own certificate
// authority) over a folder holding "v4updates/", a publisher's signing key,
// and helpers to publish the list and signed archives. Test code only.
#pragma once

#include <map>
#include <sstream>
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

  // Replaces "v4updates/updatefiles.ini"; each archive it lists that was
  // published signed gets its signature for the section that lists it, as
  // the publisher signs it.
  void PublishList(const std::string& ini) {
    Put("updatefiles.ini", ini);
    std::string section;
    std::istringstream lines(ini);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 2 && line.front() == '[' && line.back() == ']') section = line.substr(1, line.size() - 2);
      if (line.rfind("filename=", 0) != 0) continue;
      const std::string name = line.substr(9);
      auto it = signed_archives_.find(name);
      if (it != signed_archives_.end()) Put(name + ".sig", SignUpdate(section, it->second, keys_.secret_key));
    }
  }
  // An archive, to be signed (by PublishList) unless signed_ is false.
  void PublishArchive(const std::string& name, const std::string& bytes, bool signed_ = true) {
    Put(name, bytes);
    if (signed_) signed_archives_[name] = bytes;
  }
  // Any file of the update folder.
  void Put(const std::string& name, const std::string& bytes) {
    ReplaceFileAtomically(folder_.path() / "v4updates" / name, bytes);
  }

 private:
  TempFolder folder_;
  HttpsTestServer server_;
  SigningKeyPair keys_;
  std::map<std::string, std::string> signed_archives_;  // name -> the bytes signed
};

}  // namespace zeb::testing
