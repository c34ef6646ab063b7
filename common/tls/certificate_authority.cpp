/*
 * Keeps a private certificate authority and a server certificate signed by it in one folder,
 * making whatever is absent. EnsureLocalAuthority settles the authority first, because the server
 * certificate is checked against the authority's key and signed with it; the server pair is then
 * kept or made again depending on signature, remaining time and names. LoadConfiguredIdentity is
 * the separate path for a certificate and key supplied as files. OpenSSL failures leave through
 * Fail as runtime_error, file failures as FileError.
 */
#include "common/tls/certificate_authority.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

#include "common/files/file_io.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// About ten years: devices are told to trust the authority, so it should outlast many server
// certificates, which can change without anyone trusting anew.
constexpr long kAuthorityDays = 3650;
// Phones refuse a server certificate valid longer than 398 days.
constexpr long kServerDays = 397;
// A server certificate with less than this left is made again at start.
constexpr long kRenewDays = 30;

// One deleter for all the OpenSSL types owned here; the pointer type selects the matching free
// function.
struct Free {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(X509* p) const { X509_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
  void operator()(GENERAL_NAMES* p) const { GENERAL_NAMES_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;
using Bio = std::unique_ptr<BIO, Free>;

// Reports the oldest error in OpenSSL's per-thread queue and empties the rest, so leftovers do not
// turn up in a later message. For the same reason, code that carries on after an expected failure
// clears the queue itself.
[[noreturn]] void Fail(const std::string& what) {
  const unsigned long code = ERR_get_error();
  std::string text = what;
  if (code != 0) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    text += ": " + std::string(reason);
  }
  ERR_clear_error();
  throw std::runtime_error(text);
}

// The data belongs to the BIO, so it is copied out before the BIO is freed.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string KeyPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  // With no cipher given the key is written unencrypted; the file mode set in WritePrivateFile is
  // what keeps other users from reading it.
  if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr))
    Fail("cannot write a private key");
  return BioText(bio.get());
}

std::string CertPem(X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || !PEM_write_bio_X509(bio.get(), cert)) Fail("cannot write a certificate");
  return BioText(bio.get());
}

Key ParseKey(const std::string& pem, const std::string& what) {
  // The BIO reads straight from pem without copying it, so pem must outlive it, as it does here.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!key) Fail(what + " holds no private key");
  return key;
}

Cert ParseCert(const std::string& pem, const std::string& what) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  // Reads the first certificate in the text only; in a chain file that is the server's own when it
  // stands first, as TLS expects.
  Cert cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!cert) Fail(what + " holds no certificate");
  return cert;
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) Fail("cannot make a key");
  return key;
}

// Writes a file only the user may read, replacing what was there.
void WritePrivateFile(const fs::path& path, const std::string& content) {
  // The temporary file lies beside the target, so the rename stays within one file system and
  // swaps the content in one step.
  const fs::path temporary = path.string() + ".new";
  ::unlink(temporary.c_str());
  // The mode applies only when open creates the file. Removing a leftover and then insisting on
  // O_EXCL ensures that a new file with mode 0600 is the one written.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw FileError("cannot create " + temporary.string());
  std::size_t written = 0;
  while (written < content.size()) {
    // write may take only part of the data, so the loop goes on from what has been written so far.
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n <= 0) {
      ::close(fd);
      throw FileError("cannot write " + temporary.string());
    }
    written += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename; otherwise a power cut could leave the final
  // name on an empty or partial file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw FileError("cannot write " + temporary.string());
  if (::rename(temporary.c_str(), path.c_str()) != 0) throw FileError("cannot replace " + path.string());
}

// The context tells OpenSSL which certificates to take key identifiers from, so the subject's
// public key must be set before this is called. X509_add_ext stores its own copy, which is why the
// extension is still freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  std::unique_ptr<X509_EXTENSION, Free> extension(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
  if (!extension || !X509_add_ext(cert, extension.get(), -1)) Fail("cannot add a certificate extension");
}

// A certificate for key named common_name, valid from now for days; signed by
// issuer_key under issuer (itself when null).
Cert NewCert(EVP_PKEY* key, const std::string& common_name, long days, X509* issuer, EVP_PKEY* issuer_key,
             std::chrono::system_clock::time_point now) {
  Cert cert(X509_new());
  // Versions count from zero, so 2 means X.509 version 3, the first to allow extensions.
  if (!cert || !X509_set_version(cert.get(), 2)) Fail("cannot make a certificate");
  // An issuer must not use a serial number twice; 127 random bits make a repeat negligible without
  // storing a counter.
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) Fail("cannot draw a serial number");
  serial[0] &= 0x7f;  // a positive number
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  // The outcome is kept in a bool so that the number can be freed before Fail throws; BN_free
  // accepts null.
  const bool serial_set = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  if (!serial_set) Fail("cannot set a serial number");
  time_t start = std::chrono::system_clock::to_time_t(now) - 3600;  // a clock a little behind still trusts it
  // Both ends count from start, an hour ago, and the extra 3600 seconds put the end exactly days
  // after now. A server certificate thus spans 397 days and one hour, still under 398.
  if (!X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, 0, &start) ||
      !X509_time_adj_ex(X509_getm_notAfter(cert.get()), static_cast<int>(days), 3600, &start))
    Fail("cannot set a validity");
  // This points into the certificate, so the entries change it directly and name must not be
  // freed.
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("ZEB Variro"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(common_name.c_str()),
                             -1, -1, 0);
  // Without an issuer the certificate names itself, so its subject has to be filled in before it
  // is copied as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  if (!X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) || !X509_set_pubkey(cert.get(), key))
    Fail("cannot name a certificate");
  // The order matters for the authority: it is its own issuer, so the authority key identifier is
  // taken from the subject key identifier added just before.
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  if (!issuer) {
    // pathlen:0 lets the authority sign server certificates but no further authorities.
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    // An elliptic-curve key only signs in the TLS handshake, so digitalSignature is enough;
    // clients look for serverAuth in a server's certificate.
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // Returned unsigned, so the caller can still add extensions before calling Sign.
  return cert;
}

// Must come after the last change to the certificate, since the signature covers its content as it
// stands.
void Sign(X509* cert, EVP_PKEY* key) {
  if (!X509_sign(cert, key, EVP_sha256())) Fail("cannot sign a certificate");
}

// The certificate's subject alternative names as "DNS:x" and "IP:y".
std::set<std::string> AltNames(X509* cert) {
  std::set<std::string> names;
  // X509_get_ext_d2i builds a new structure that the caller must free, and gives null when the
  // extension is absent; the result is then an empty set.
  std::unique_ptr<GENERAL_NAMES, Free> list(
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr)));
  if (!list) return names;
  for (int i = 0; i < sk_GENERAL_NAME_num(list.get()); ++i) {
    const GENERAL_NAME* entry = sk_GENERAL_NAME_value(list.get(), i);
    if (entry->type == GEN_DNS) {
      const ASN1_STRING* text = entry->d.dNSName;
      names.insert("DNS:" + std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)),
                                        static_cast<std::size_t>(ASN1_STRING_length(text))));
    } else if (entry->type == GEN_IPADD) {
      const ASN1_OCTET_STRING* bytes = entry->d.iPAddress;
      char text[INET6_ADDRSTRLEN] = {};
      // Addresses are stored as raw bytes, four for IPv4 and sixteen for IPv6, so the length tells
      // the family.
      const int family = ASN1_STRING_length(bytes) == 4 ? AF_INET : AF_INET6;
      if (inet_ntop(family, ASN1_STRING_get0_data(bytes), text, sizeof text)) names.insert("IP:" + std::string(text));
    }
  }
  return names;
}

// Names as the certificate carries them; an address that does not parse is left out.
std::set<std::string> WantedNames(const MachineNames& names) {
  std::set<std::string> wanted;
  // Commas and colons have a meaning in the list text that Join builds for OpenSSL, so a name
  // holding one would be read as something else. Such names are left out, as are empty ones and
  // those with a space.
  for (const auto& dns : names.dns_names)
    if (!dns.empty() && dns.find_first_of(",: ") == std::string::npos) wanted.insert("DNS:" + dns);
  for (const auto& address : names.addresses) {
    unsigned char bytes[16];
    char text[INET6_ADDRSTRLEN] = {};
    // Parsing and printing again gives each address one spelling, the same that AltNames produces:
    // "0:0:0:0:0:0:0:1" becomes "::1". Without this, equal addresses could compare as different
    // and force a renewal at each start.
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1 && inet_ntop(AF_INET, bytes, text, sizeof text))
      wanted.insert("IP:" + std::string(text));
    else if (inet_pton(AF_INET6, address.c_str(), bytes) == 1 && inet_ntop(AF_INET6, bytes, text, sizeof text))
      wanted.insert("IP:" + std::string(text));
  }
  return wanted;
}

std::string Join(const std::set<std::string>& names) {
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

bool StillGood(X509* server, X509* authority, EVP_PKEY* authority_key, const std::set<std::string>& wanted,
               std::chrono::system_clock::time_point now) {
  // Fails for a certificate signed by an earlier authority, which is an ordinary reason to renew,
  // so the queued error is dropped.
  if (X509_verify(server, authority_key) != 1) {
    ERR_clear_error();
    return false;
  }
  if (X509_NAME_cmp(X509_get_issuer_name(server), X509_get_subject_name(authority)) != 0) return false;
  time_t renew_at = std::chrono::system_clock::to_time_t(now) + kRenewDays * 24 * 3600;
  // X509_cmp_time gives 0 for a date it cannot read and -1 for one not after renew_at; both lead
  // to renewal. With 397 days of validity and 30 kept in hand, that happens from day 367 on.
  if (X509_cmp_time(X509_get0_notAfter(server), &renew_at) <= 0) return false;
  // The sets must be equal: a name or address that has gone calls for a new certificate just as an
  // added one does.
  return AltNames(server) == wanted;
}

}  // namespace

MachineNames CurrentMachineNames() {
  MachineNames names;
  // Kept first, with the host name second: EnsureLocalAuthority takes entry 1 as the certificate's
  // common name.
  names.dns_names.push_back("localhost");
  char host[256] = {};
  // The last byte is held back so the name stays terminated even if it is cut short.
  if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
    std::string name(host);
    names.dns_names.push_back(name);
    // A bare name such as "desk" is also listed as "desk.local", the form used by multicast DNS on
    // a local network.
    if (name.find('.') == std::string::npos) names.dns_names.push_back(name + ".local");
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP)) continue;
      char text[INET6_ADDRSTRLEN] = {};
      if (entry->ifa_addr->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
      } else if (entry->ifa_addr->sa_family == AF_INET6) {
        const auto* address = reinterpret_cast<sockaddr_in6*>(entry->ifa_addr);
        if (IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr)) continue;  // needs a zone; no browser uses it
        inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
      } else {
        continue;
      }
      // The same address can be on more than one interface, and it is listed once.
      if (std::find(names.addresses.begin(), names.addresses.end(), text) == names.addresses.end())
        names.addresses.emplace_back(text);
    }
    freeifaddrs(list);
  }
  return names;
}

// Safe to call at each start: with a fitting pair on disk nothing is written and server_renewed is
// not set here. A new authority always brings a new server certificate, as the old one no longer
// verifies.
LocalAuthority EnsureLocalAuthority(const fs::path& folder, const MachineNames& names,
                                    std::chrono::system_clock::time_point now) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw FileError("cannot create " + folder.string() + ": " + error.message());
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

  const fs::path ca_key_file = folder / "ca.key", ca_file = folder / "ca.crt";
  const fs::path server_key_file = folder / "server.key", server_file = folder / "server.crt";
  auto ca_key_pem = ReadFileIfExists(ca_key_file);
  auto ca_pem = ReadFileIfExists(ca_file);
  Key ca_key;
  Cert ca;
  // Both files are needed; if either is absent a new pair is made. A pair that does not parse or
  // match throws instead, since replacing it would end the trust devices have placed in the old
  // authority.
  if (ca_key_pem && ca_pem) {
    ca_key = ParseKey(*ca_key_pem, ca_key_file.string());
    ca = ParseCert(*ca_pem, ca_file.string());
    if (X509_check_private_key(ca.get(), ca_key.get()) != 1)
      Fail(ca_file.string() + " does not belong to " + ca_key_file.string());
  } else {
    ca_key = NewKey();
    ca = NewCert(ca_key.get(), "ZEB Variro venue authority", kAuthorityDays, nullptr, nullptr, now);
    Sign(ca.get(), ca_key.get());
    // The key first: a certificate without its key would be made again anyway.
    WritePrivateFile(ca_key_file, KeyPem(ca_key.get()));
    ReplaceFileAtomically(ca_file, CertPem(ca.get()));
    ca_pem = CertPem(ca.get());
  }

  const std::set<std::string> wanted = WantedNames(names);
  LocalAuthority result;
  result.ca_pem = *ca_pem;
  result.ca_sha256 = CertificateSha256(*ca_pem);
  auto server_key_pem = ReadFileIfExists(server_key_file);
  auto server_pem = ReadFileIfExists(server_file);
  bool good = false;
  if (server_key_pem && server_pem) {
    Key key = ParseKey(*server_key_pem, server_key_file.string());
    Cert server = ParseCert(*server_pem, server_file.string());
    // A pair that parses but does not fit merely leaves good false, while text that does not parse
    // throws above.
    good = X509_check_private_key(server.get(), key.get()) == 1 &&
           StillGood(server.get(), ca.get(), ca_key.get(), wanted, now);
    // A key mismatch leaves an error queued, which would otherwise appear in the next Fail.
    ERR_clear_error();
  }
  if (!good) {
    Key key = NewKey();
    // Entry 1 is the host name when CurrentMachineNames filled the list.
    std::string common_name = names.dns_names.size() > 1 ? names.dns_names[1] : "localhost";
    Cert server = NewCert(key.get(), common_name, kServerDays, ca.get(), ca_key.get(), now);
    // Has to come before Sign. OpenSSL would refuse an empty list, so the extension is then left
    // out.
    if (!wanted.empty()) AddExtension(server.get(), ca.get(), NID_subject_alt_name, Join(wanted));
    Sign(server.get(), ca_key.get());
    server_key_pem = KeyPem(key.get());
    server_pem = CertPem(server.get());
    // If the program stops between these two writes, the new key sits beside the old certificate;
    // the next start finds the mismatch and makes both again.
    WritePrivateFile(server_key_file, *server_key_pem);
    ReplaceFileAtomically(server_file, *server_pem);
    result.server_renewed = true;
  }
  // The server's certificate must come first in the chain, followed by the one that signed it.
  result.server.certificate_chain_pem = *server_pem + *ca_pem;
  result.server.private_key_pem = *server_key_pem;
  return result;
}

// Gives pairs of capital hex digits joined by colons, the form browsers show, so people can
// compare the two. SHA-256 has 32 bytes, which makes 95 characters.
std::string CertificateSha256(const std::string& pem) {
  Cert cert = ParseCert(pem, "the text");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!X509_digest(cert.get(), EVP_sha256(), digest, &size)) Fail("cannot take a fingerprint");
  std::string text;
  for (unsigned int i = 0; i < size; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, i ? ":%02X" : "%02X", digest[i]);
    text += pair;
  }
  return text;
}

TlsIdentity LoadConfiguredIdentity(const fs::path& certificate_file, const fs::path& key_file) {
  auto certificate = ReadFileIfExists(certificate_file);
  if (!certificate) throw FileError(certificate_file.string() + " does not exist");
  auto key = ReadFileIfExists(key_file);
  if (!key) throw FileError(key_file.string() + " does not exist");
  Cert cert = ParseCert(*certificate, certificate_file.string());
  Key private_key = ParseKey(*key, key_file.string());
  // Checked here so that a mixed-up pair is reported with its file names and not at the first
  // connection.
  if (X509_check_private_key(cert.get(), private_key.get()) != 1)
    Fail(key_file.string() + " is not the key of " + certificate_file.string());
  // Returns the text as read, so further certificates in the file stay part of the chain; only the
  // first was checked against the key.
  return TlsIdentity{*certificate, *key};
}

}  // namespace zeb
