// Code page 1251 both ways, checked against the C library's own converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

#include "base/code_page_1251.h"

namespace {

// iconv between one byte of code page 1251 and one UTF-32 value; false when it has no
// counterpart.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Convert(const void* in, size_t inSize, void* out, size_t outSize) {
    // Null arguments return the descriptor to its initial state, so a failed conversion cannot
    // affect the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = static_cast<char*>(const_cast<void*>(in));
    char* outPtr = static_cast<char*>(out);
    // iconv counts inSize down as it reads, so zero left means the whole input was consumed.
    return iconv(cd_, &inPtr, &inSize, &outPtr, &outSize) != static_cast<size_t>(-1) &&
           inSize == 0;
  }

 private:
  iconv_t cd_;
};

TEST(CodePage1251, BytesToCharacters) {
  // Naming the byte order keeps iconv from writing a byte order mark, which would take up the four
  // bytes of out.
  Converter convert("UTF-32LE", "CP1251");
  ASSERT_TRUE(convert.ok());
  for (int byte = 0; byte < 256; ++byte) {
    const unsigned char in = static_cast<unsigned char>(byte);
    uint32_t out = 0;
    const bool mapped = convert.Convert(&in, 1, &out, sizeof out);
    // Zero means no counterpart, and is also the correct result for byte 0.
    EXPECT_EQ(kv::Cp1251ToUnicode(in), mapped ? out : 0u) << "byte " << byte;
  }
}

TEST(CodePage1251, CharactersToBytes) {
  Converter convert("CP1251", "UTF-32LE");
  ASSERT_TRUE(convert.ok());
  for (uint32_t c = 0; c <= 0x10000; ++c) {
    unsigned char out = 0;
    const bool mapped = convert.Convert(&c, sizeof c, &out, 1);
    // ASSERT ends the test at the first mismatch instead of reporting up to 65537 of them.
    ASSERT_EQ(kv::UnicodeToCp1251(c), mapped ? int{out} : -1) << "U+" << std::hex << c;
  }
  // The last two values lie beyond U+10FFFF, where Unicode ends.
  for (char32_t c : {U'\U0001F600', U'\U0010FFFF', char32_t{0x110000}, char32_t{0xFFFFFFFF}})
    EXPECT_EQ(kv::UnicodeToCp1251(c), -1) << std::hex << uint32_t{c};
}

}  // namespace
