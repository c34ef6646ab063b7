// Requests that the console let go of a modem port it holds. The console
// keeps its modem connection open all night, so a tool that needs the port
// (ZebBulkSender, ZebGsmTester) leaves a request: one small file per port in
// the data home's "Data/port-requests" folder, naming the requesting
// process. The console looks for it every second, closes the port while a
// request stands and takes the port back when the request is withdrawn, its
// process has gone, or it was not renewed for kLease (a tool renews it at
// every connect and disconnect, so it lapses once the tool is done).
// Without the console nobody holds the port and no request is made.
//
// Safe from any thread for different ports; one port's file is written by
// one requester at a time.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zeb {

class PortReleaseRequests {
 public:
  static constexpr std::chrono::seconds kLease{10};

  explicit PortReleaseRequests(std::filesystem::path folder) : folder_(std::move(folder)) {}
  static std::filesystem::path default_root(const std::filesystem::path& data_home);

  // Asks for port (a serial port name or device path) on behalf of this
  // process, or renews the request. Throws std::filesystem::filesystem_error.
  void Ask(const std::string& port) const;
  // Withdraws the request for port, whoever made it; harmless when none stands.
  void Withdraw(const std::string& port) const;

  struct Request {
    long pid = 0;
    std::filesystem::file_time_type renewed;  // changes at every renewal
  };
  // The request for port when one stands from a process that still runs; a
  // request whose process has gone is removed.
  std::optional<Request> Find(const std::string& port) const;

 private:
  std::filesystem::path FileFor(const std::string& port) const;

  std::filesystem::path folder_;
};

}  // namespace zeb
