// Which address a start call keeps, and where a server binds.
#include <gtest/gtest.h>

#include <cstring>

#include "network/network.h"

namespace {

TEST(NetworkAddress, ServerBindsEverywhereOnlyForNoAddressOrALeadingZero) {
  const unsigned char any[4] = {0, 0, 0, 0};
  const unsigned char loopback[4] = {127, 0, 0, 1};
  struct Case {
    const wchar_t* address;
    bool parses;
    const unsigned char* where;
  } const cases[] = {
      {nullptr, true, any},         {L"0", true, any},
      {L"0.0.0.0", true, any},      {L"012.1.2.3", true, any},
      {L"127.0.0.1", true, loopback}, {L"", false, nullptr},
      {L"localhost", false, nullptr}, {L"256.1.1.1", false, nullptr},
  };
  for (const Case& c : cases) {
    // A nonzero start value proves that the call really wrote the all-zero address.
    uint32_t where = 0xDEADBEEF;
    const bool parses = kv::ServerBindAddress(kv::NarrowAddress(c.address), where);
    const std::wstring shown = c.address ? c.address : L"(null)";
    ASSERT_EQ(parses, c.parses) << std::string(shown.begin(), shown.end());
    if (c.where) {
      // Comparing bytes in memory checks network order, 127 first, whatever the host's byte order.
      EXPECT_EQ(std::memcmp(&where, c.where, 4), 0) << std::string(shown.begin(), shown.end());
    }
  }
}

// Longer text is cut, not refused: 100 digits leave the first 31. Null stays apart from text as an
// empty optional.
TEST(NetworkAddress, KeptAddressHoldsAtMost31Characters) {
  EXPECT_FALSE(kv::NarrowAddress(nullptr).has_value());
  EXPECT_EQ(kv::NarrowAddress(L"127.0.0.1"), "127.0.0.1");
  const std::wstring longText(100, L'1');
  EXPECT_EQ(kv::NarrowAddress(longText.c_str()), std::string(31, '1'));
}

}  // namespace
