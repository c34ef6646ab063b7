/*
 * Binds a socket to loopback port 0, reads back the number the system chose and gives that number
 * to the caller.
 */
#include "common/net/testing/free_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zeb::testing {

int FreeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (s >= 0) ::close(s);
    throw std::runtime_error("no free port");
  }
  // Read before the socket closes; from then on nothing reserves the port, so the caller should
  // use it promptly.
  const int port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

}  // namespace zeb::testing
