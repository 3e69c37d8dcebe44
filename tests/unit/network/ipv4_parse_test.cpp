// Dotted IPv4 text: the engine reads it itself so every system accepts the same forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/net_socket.h"

#if __has_include(<arpa/inet.h>)
#include <arpa/inet.h>
// Where the header is missing the macro stays undefined, so the comparison with inet_aton is not
// built and only the table test runs.
#define KIVREL_HAVE_INET_ATON 1
#endif

namespace {

// The address as its four bytes in memory (network order).
std::string Bytes(uint32_t address) {
  // Copying the raw bytes instead of shifting the integer gives the same text on little-endian and
  // big-endian machines.
  unsigned char b[4];
  std::memcpy(b, &address, 4);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
         std::to_string(b[3]);
}

// With fewer than four parts, the last one fills all remaining bytes: in 10.1.2 the 2 takes 16
// bits and gives 0.2, so 1.2.65535 is the largest such form and 1.2.65536 is refused. A leading 0
// means octal (012 is 10, 08 is refused), 0x means hex, and whitespace after the address ends it.
TEST(Ipv4Parse, ClassicFormsAndTheirLimits) {
  struct Case {
    const char* text;
    const char* bytes;  // null: refused
  } const cases[] = {
      {"127.0.0.1", "127.0.0.1"},      {"127.1", "127.0.0.1"},
      {"10.1.2", "10.1.0.2"},          {"3232235777", "192.168.1.1"},
      {"0x7f.1", "127.0.0.1"},         {"0X7F.0.0.01", "127.0.0.1"},
      {"012.0.0.1", "10.0.0.1"},       {"0", "0.0.0.0"},
      {"1.2.3.4 trailing", "1.2.3.4"}, {"1.2.3.4\tx", "1.2.3.4"},
      {"1.2.3.4\n", "1.2.3.4"},        {"255.255.255.255", "255.255.255.255"},
      {"4294967295", "255.255.255.255"}, {"1.16777215", "1.255.255.255"},
      {"1.2.65535", "1.2.255.255"},    {"00000000000000000001.2.3.4", "1.2.3.4"},
      {"", nullptr},                   {" 1.2.3.4", nullptr},
      {"1.2.3.4x", nullptr},           {"1.2.3.4.", nullptr},
      {"1.2.3.4.5", nullptr},          {"1..2", nullptr},
      {".1", nullptr},                 {"256.0.0.1", nullptr},
      {"1.2.3.256", nullptr},          {"4294967296", nullptr},
      {"1.16777216", nullptr},         {"1.2.65536", nullptr},
      {"08", nullptr},                 {"0x", nullptr},
      {"0xg", nullptr},                {"-1", nullptr},
      {"+1", nullptr},                 {"localhost", nullptr},
      {"99999999999999999999999", nullptr}, {"0x100000000", nullptr},
  };
  for (const Case& c : cases) {
    // A start value other than zero, so the "0" case fails if the parser reports success without
    // writing the address.
    uint32_t address = 0xDEADBEEF;
    const bool parsed = kv::platform::ParseIpv4(c.text, address);
    ASSERT_EQ(parsed, c.bytes != nullptr) << '"' << c.text << '"';
    if (c.bytes) {
      EXPECT_EQ(Bytes(address), c.bytes) << '"' << c.text << '"';
    }
  }
  uint32_t address = 0;
  EXPECT_FALSE(kv::platform::ParseIpv4(nullptr, address));
}

#ifdef KIVREL_HAVE_INET_ATON
// Texts built from the characters that matter to the grammar, compared with the C
// library's own reader: same verdict, same address.
TEST(Ipv4Parse, AgreesWithInetAton) {
  static const char kAlphabet[] = "0123789aAfFgxX. \t-";
  // The fixed seed repeats the same texts on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 random(28);
  std::uniform_int_distribution<int> length(0, 14);
  // The bounds are inclusive and sizeof counts the closing zero, so the last character's index is
  // sizeof minus 2.
  std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
  int accepted = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string text(static_cast<size_t>(length(random)), ' ');
    for (char& ch : text) ch = kAlphabet[pick(random)];
    in_addr expected{};
    const bool libcParsed = inet_aton(text.c_str(), &expected) != 0;
    uint32_t address = 0;
    const bool parsed = kv::platform::ParseIpv4(text.c_str(), address);
    ASSERT_EQ(parsed, libcParsed) << '"' << text << '"';
    if (parsed) {
      // s_addr is in network order too, so the integers compare directly without a byte swap.
      ASSERT_EQ(address, expected.s_addr) << '"' << text << '"';
      ++accepted;
    }
  }
  EXPECT_GT(accepted, 1000);  // the texts reach the accepting paths, not only refusals
}
#endif

}  // namespace
