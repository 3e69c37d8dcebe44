// The address a start call keeps, and where a server binds.
#include "base/utf8.h"
#include "network/network.h"
#include "platform/net_socket.h"

namespace kv {

namespace {
constexpr size_t kAddressChars = 31;  // the address buffer holds 31 characters and a zero
}

std::optional<std::string> NarrowAddress(const wchar_t* address) {
  if (!address) return std::nullopt;
  std::string narrow = ToUtf8(address);
  if (narrow.size() > kAddressChars) narrow.resize(kAddressChars);
  return narrow;
}

bool ServerBindAddress(const std::optional<std::string>& address, uint32_t& where) {
  if (!address || (*address)[0] == '0') {
    where = platform::kAnyAddress;
    return true;
  }
  return platform::ParseIpv4(address->c_str(), where);
}

}  // namespace kv
