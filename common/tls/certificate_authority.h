// The console's own small certificate authority, so the venue's tablets and
// screens reach it over HTTPS after trusting one certificate once.
//
// The folder holds "ca.key" and "ca.crt" (the authority, made once, valid ten
// years) and "server.key" and "server.crt" (the machine's certificate, signed
// by the authority for the machine's names and addresses). The server
// certificate is made again when the names change, when it is no longer
// signed by the authority in the folder, or when it nears its end. Private
// keys are created readable by the user alone (0600, folder 0700).
//
// REQUIRES: one caller at a time per folder (the console's start-up).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zeb {

// What a TLS listener presents: its certificate (then the chain above it) and
// its private key, both PEM.
struct TlsIdentity {
  std::string certificate_chain_pem;
  std::string private_key_pem;
};

// The names a certificate is made for: DNS names and IP addresses as text.
struct MachineNames {
  std::vector<std::string> dns_names;
  std::vector<std::string> addresses;
};

// This machine's host name (and host name + ".local"), "localhost", and the
// addresses of its network interfaces, loopback included.
MachineNames CurrentMachineNames();

struct LocalAuthority {
  TlsIdentity server;        // the machine's certificate, then the authority's
  std::string ca_pem;        // the authority's certificate, for download
  std::string ca_sha256;     // its fingerprint, "AB:CD:..." (32 pairs)
  bool server_renewed = false;  // the server certificate was made this time
};

// Makes what is missing or outdated in folder and answers the result.
// Throws std::runtime_error (a FileError for a file) naming what failed.
LocalAuthority EnsureLocalAuthority(const std::filesystem::path& folder, const MachineNames& names,
                                    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The SHA-256 fingerprint of the first certificate in pem, as above.
// Throws std::runtime_error when pem holds none.
std::string CertificateSha256(const std::string& pem);

// The identity in a certificate file and a key file the venue configured:
// checked to parse and to belong together. Throws std::runtime_error with
// the reason.
TlsIdentity LoadConfiguredIdentity(const std::filesystem::path& certificate_file,
                                   const std::filesystem::path& key_file);

}  // namespace zeb
