// Pairing a phone or tablet by QR code (docs/api.md, "Pairing"). A manager
// or system session asks for a one-time link; the console draws it as a QR
// code beside the fingerprint of the certificate the device must trust; the
// device opens /pair#TOKEN, whose page posts the token to /api/pairing/redeem
// and gets a session for the message panel only. Paired devices are listed
// and revocable. GET /ca.crt offers the venue authority's certificate, also
// over plain HTTP, since a device fetches it before it trusts it. Loop thread.
#pragma once

#include <functional>
#include <string>

#include "common/loop/event_loop.h"
#include "console/pairing/paired_devices.h"
#include "console/pairing/pairing_links.h"

namespace zeb {

class Router;

struct PairingSetup {
  // Where a device reaches the console ("https://192.168.1.20:8766"), asked
  // when a link is made; empty when no listener serves the venue network.
  std::function<std::string()> venue_origin;
  // The authority's certificate for download; empty when the venue has its own.
  std::string ca_pem;
  // The SHA-256 fingerprint of the certificate a device must trust.
  std::string fingerprint;
};

struct Pairing {
  Pairing(EventLoop& loop, PairingSetup setup) : loop(loop), setup(std::move(setup)) {}
  EventLoop& loop;
  PairingSetup setup;
  PairingLinks links;
  PairedDevices devices;
};

// The API paths a paired device may call beside its pages.
inline constexpr const char* kPairingRedeemPath = "/api/pairing/redeem";

void RegisterPairingRoutes(Router& router, Pairing& pairing);

}  // namespace zeb
