/*
 * Decides from the address text alone whether a peer is loopback; text that does not parse gives
 * false.
 */
#include "console/server/this_pc.h"

#include <string>

#include <boost/asio/ip/address.hpp>

namespace zeb {

bool IsLoopbackAddress(std::string_view address) {
  boost::system::error_code error;
  const auto parsed = boost::asio::ip::make_address(std::string(address), error);
  if (error) return false;
  if (parsed.is_v6() && parsed.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6()).is_loopback();
  return parsed.is_loopback();
}

}  // namespace zeb
