/*
 * Listens on a port inside the test process itself, so the expected holder is known exactly: this
 * process's own command name and id.
 */
#include "common/net/port_holder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <fstream>

namespace zeb {
namespace {

std::string OwnCommandName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(PortHolderTest, NamesTheProcessListeningAndTheSuitesProgramOfThePort) {
  boost::asio::io_context io;
  // Port 0 lets the system pick a free one, which is read back below.
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const std::uint16_t port = acceptor.local_endpoint().port();
  EXPECT_EQ(ProgramListeningOn(port), OwnCommandName() + ", pid " + std::to_string(::getpid()));
  // The picked port is none of the suite's, so the note holds no second half.
  EXPECT_EQ(PortHolderNote(port), " (held by " + OwnCommandName() + ", pid " + std::to_string(::getpid()) + ")");

  EXPECT_EQ(SuiteProgramOfPort(8766), "ZebBulkSender");
  EXPECT_EQ(SuiteProgramOfPort(8443), "");
}

}  // namespace
}  // namespace zeb
