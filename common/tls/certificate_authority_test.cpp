/*
 * Runs the authority against throwaway folders and judges the outcome as a client would.
 * EnsureLocalAuthority fills a folder, and DeviceTrusts then verifies the returned server
 * certificate with OpenSSL, trusting nothing but the returned authority certificate. Later calls
 * on the same folder show what is kept and what is renewed: the files carry the state between
 * calls, and the now argument plays the passing of time. The last test feeds pairs of such files
 * to LoadConfiguredIdentity.
 */
#include "common/tls/certificate_authority.h"

#include <sys/stat.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

const MachineNames kNames{{"localhost", "barpc", "barpc.local"}, {"127.0.0.1", "192.168.1.20", "::1"}};

// PEM reading stops after one certificate, so a chain yields its first entry, the server's. The
// caller frees the result, which is null when pem does not parse.
X509* FirstCert(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return cert;
}

// What a device that trusts only ca_pem makes of the server's chain for host.
bool DeviceTrusts(const LocalAuthority& authority, const std::string& host, bool is_address) {
  X509* ca = FirstCert(authority.ca_pem);
  X509* server = FirstCert(authority.server.certificate_chain_pem);
  X509_STORE* store = X509_STORE_new();
  X509_STORE_add_cert(store, ca);
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  // No intermediate certificates are given (the nullptr), so the server certificate has to lead
  // straight to ca in the store.
  X509_STORE_CTX_init(ctx, store, server, nullptr);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
  // OpenSSL compares an address with the certificate's IP entries and a host with its DNS names,
  // so the caller has to say which kind it passes.
  if (is_address)
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
  else
    X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
  // Validity is judged by the real clock, not by a now given to EnsureLocalAuthority. Anything but
  // 1 is a refusal or an error.
  const bool trusted = X509_verify_cert(ctx) == 1;
  // The context goes first because it points to the store and the server certificate. The store
  // holds its own reference to ca, so ca still needs its own free.
  X509_STORE_CTX_free(ctx);
  X509_STORE_free(store);
  X509_free(server);
  X509_free(ca);
  return trusted;
}

mode_t Mode(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(LocalAuthorityTest, FirstStartMakesAnAuthorityThatDevicesCanTrustForEveryName) {
  testing::TempFolder home;
  const auto folder = home / "TLS";
  LocalAuthority authority = EnsureLocalAuthority(folder, kNames);
  EXPECT_TRUE(authority.server_renewed);
  // 32 pairs of two digits with 31 colons between them: 95 characters.
  EXPECT_EQ(authority.ca_sha256.size(), 32u * 3 - 1);
  EXPECT_EQ(authority.ca_sha256, CertificateSha256(*ReadFileIfExists(folder / "ca.crt")));

  for (const auto& [host, is_address] : std::vector<std::pair<std::string, bool>>{
           {"barpc", false}, {"barpc.local", false}, {"192.168.1.20", true}, {"::1", true}})
    EXPECT_TRUE(DeviceTrusts(authority, host, is_address)) << host;
  EXPECT_FALSE(DeviceTrusts(authority, "10.0.0.9", true));
  EXPECT_FALSE(DeviceTrusts(authority, "example.com", false));

  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(folder / "ca.key"), 0600u);
  EXPECT_EQ(Mode(folder / "server.key"), 0600u);
}

TEST(LocalAuthorityTest, KeepsTheCertificateUntilNamesChangeOrItNearsItsEnd) {
  testing::TempFolder home;
  const auto folder = home / "TLS";
  const auto now = std::chrono::system_clock::now();
  LocalAuthority first = EnsureLocalAuthority(folder, kNames, now);

  LocalAuthority again = EnsureLocalAuthority(folder, kNames, now + 24h);
  EXPECT_FALSE(again.server_renewed);
  EXPECT_EQ(again.server.certificate_chain_pem, first.server.certificate_chain_pem);

  MachineNames moved = kNames;
  moved.addresses[1] = "192.168.1.77";
  LocalAuthority renamed = EnsureLocalAuthority(folder, moved, now);
  EXPECT_TRUE(renamed.server_renewed);
  EXPECT_EQ(renamed.ca_sha256, first.ca_sha256) << "devices keep trusting the same authority";
  EXPECT_TRUE(DeviceTrusts(renamed, "192.168.1.77", true));
  EXPECT_FALSE(DeviceTrusts(renamed, "192.168.1.20", true));

  // The authority is valid ten years and outlasts this jump, so only the server certificate is
  // made anew.
  LocalAuthority late = EnsureLocalAuthority(folder, moved, now + 24h * 380);
  EXPECT_TRUE(late.server_renewed);
  EXPECT_EQ(late.ca_sha256, first.ca_sha256);
}

TEST(LocalAuthorityTest, AServerCertificateOfAnotherAuthorityIsReplaced) {
  testing::TempFolder home;
  EnsureLocalAuthority(home / "a", kNames);
  LocalAuthority b = EnsureLocalAuthority(home / "b", kNames);
  // Certificate and key are copied together, so they still match each other and the names; the
  // signer alone is wrong.
  std::filesystem::copy_file(home / "a" / "server.crt", home / "b" / "server.crt",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(home / "a" / "server.key", home / "b" / "server.key",
                             std::filesystem::copy_options::overwrite_existing);
  LocalAuthority again = EnsureLocalAuthority(home / "b", kNames);
  EXPECT_TRUE(again.server_renewed);
  EXPECT_TRUE(DeviceTrusts(again, "barpc", false));
  EXPECT_EQ(again.ca_sha256, b.ca_sha256);
}

TEST(LocalAuthorityTest, AConfiguredCertificateMustMatchItsKey) {
  testing::TempFolder home;
  EnsureLocalAuthority(home / "a", kNames);
  EnsureLocalAuthority(home / "b", kNames);
  TlsIdentity own = LoadConfiguredIdentity(home / "a" / "server.crt", home / "a" / "server.key");
  EXPECT_NE(own.certificate_chain_pem.find("BEGIN CERTIFICATE"), std::string::npos);
  // Both files are good by themselves; they just come from different pairs.
  EXPECT_THROW(LoadConfiguredIdentity(home / "a" / "server.crt", home / "b" / "server.key"), std::runtime_error);
  EXPECT_THROW(LoadConfiguredIdentity(home / "a" / "missing.crt", home / "a" / "server.key"), FileError);
  ReplaceFileAtomically(home / "junk.pem", "not a certificate");
  EXPECT_THROW(LoadConfiguredIdentity(home / "junk.pem", home / "a" / "server.key"), std::runtime_error);
}

}  // namespace
}  // namespace zeb
