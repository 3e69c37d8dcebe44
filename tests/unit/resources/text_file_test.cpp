// Whole text files for the GUI loader: encodings, byte-order marks, line ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resource_files.h"
#include "base/utf8.h"
#include "resources/registry.h"

namespace {

// Characters as the engine's wide text holds them (pairs where wchar_t is 16 bits).
std::wstring Wide(std::u32string_view text) {
  std::wstring out;
  for (const char32_t c : text) kv::AppendCodePoint(out, c);
  return out;
}

using restest::Bytes;

// A carriage return goes only when a line feed follows it, so the lone one before 'b' must
// survive.
TEST(TextFile, DecodesUnicodeAndDropsCarriageReturnsBeforeLineFeeds) {
  // "Aя\r\n€\rb\n" and a character beyond the first plane, in every encoding.
  const std::wstring expected = L"A\u044F\n\u20AC\rb\n\U0001F600";
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The same bytes serve with and without a byte-order mark, so the mark itself must not appear in
  // the text.
  const Bytes utf8 = {'A', 0xD1, 0x8F, '\r', '\n', 0xE2, 0x82, 0xAC, '\r', 'b', '\n',
                      0xF0, 0x9F, 0x98, 0x80};
  const Case cases[] = {
      {"plain.txt", utf8},
      {"bom8.txt", restest::Concat({0xEF, 0xBB, 0xBF}, utf8)},
      {"le.txt", {0xFF, 0xFE, 'A', 0, 0x4F, 0x04, '\r', 0, '\n', 0, 0xAC, 0x20, '\r', 0, 'b', 0,
                  '\n', 0, 0x3D, 0xD8, 0x00, 0xDE}},
      {"be.txt", {0xFE, 0xFF, 0, 'A', 0x04, 0x4F, 0, '\r', 0, '\n', 0x20, 0xAC, 0, '\r', 0, 'b',
                  0, '\n', 0xD8, 0x3D, 0xDE, 0x00}},
  };
  for (const Case& c : cases) {
    restest::WriteFile(c.name, c.bytes);
    // A stale value, so that a call which fails to set the length is noticed.
    size_t length = 99;
    // The names are plain ASCII, so widening them byte by byte is enough.
    const wchar_t* text = kv::ReadTextFile(std::wstring(c.name, c.name + std::strlen(c.name)), length);
    ASSERT_NE(text, nullptr) << c.name;
    EXPECT_EQ(std::wstring(text, length), expected) << c.name;
  }
}

TEST(TextFile, BrokenAndMissingFiles) {
  restest::WriteFile("empty.txt", {});
  restest::WriteFile("odd.txt", {0xFF, 0xFE, 'A', 0, 0x00, 0xD8, 'B'});  // lone surrogate, odd byte
  restest::WriteFile("bad8.txt", {'a', 0xC3, 'b'});
  size_t length = 99;
  // A missing file and an empty one both report length 0; only the pointer, null or not, tells
  // them apart.
  EXPECT_EQ(kv::ReadTextFile(L"missing.txt", length), nullptr);
  EXPECT_EQ(length, 0u);
  ASSERT_NE(kv::ReadTextFile(L"empty.txt", length), nullptr);
  EXPECT_EQ(length, 0u);
  const wchar_t* odd = kv::ReadTextFile(L"odd.txt", length);
  // The unpaired 0xD800 becomes one U+FFFD and the left-over byte 'B' another.
  EXPECT_EQ(std::wstring(odd, length), L"A\uFFFD\uFFFD");
  const wchar_t* bad = kv::ReadTextFile(L"bad8.txt", length);
  // 0xC3 needs a continuation byte. 'b' is not one, so only 0xC3 is replaced and 'b' is decoded
  // afresh.
  EXPECT_EQ(std::wstring(bad, length), L"a\uFFFDb");
  // Buffers stay valid while later files are read.
  EXPECT_EQ(std::wstring(odd, 3), L"A\uFFFD\uFFFD");
}

TEST(TextFile, Utf8IsDecodedStrictly) {
  const wchar_t bad = 0xFFFD;
  // How many replacements appear depends on how far a sequence was valid. E2 82 before 'x' is a
  // good beginning cut short and gives one, whereas in E0 80 AF the second byte is already
  // impossible after E0, so each of the three bytes gives its own. Surrogates encoded in UTF-8
  // pass through unchanged, unlike the lone one in the UTF-16 file above.
  const struct {
    const char* what;
    Bytes bytes;  // after a leading 'a', so that no byte-order mark is seen
    std::wstring expected;
  } cases[] = {
      {"overlong two bytes", {0xC0, 0xAF, 0xC1, 0xBF}, {bad, bad, bad, bad}},
      {"overlong three bytes", {0xE0, 0x80, 0xAF}, {bad, bad, bad}},
      {"overlong four bytes", {0xF0, 0x8F, 0xBF, 0xBF}, {bad, bad, bad, bad}},
      {"beyond U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 0xF5, 0x80}, {bad, bad, bad, bad, bad, bad}},
      {"the last character and the smallest of each length",
       {0xF4, 0x8F, 0xBF, 0xBF, 0xC2, 0x80, 0xE0, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80},
       Wide(U"\U0010FFFF\u0080\u0800\U00010000")},
      {"encoded surrogates are kept", {0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF}, {0xD800, 0xDFFF}},
      {"a cut-off sequence is one replacement", {0xE2, 0x82, 'x', 0xF0, 0x9F, 0x98}, {bad, 'x', bad}},
      {"stray continuation and bytes never used", {0x80, 0xBF, 0xFE, 0xFF, 'y'}, {bad, bad, bad, bad, 'y'}},
  };
  for (const auto& c : cases) {
    // The same name is rewritten for each case, so the test relies on every call reading the file
    // again and not reusing earlier text.
    restest::WriteFile("strict.txt", restest::Concat({'a'}, c.bytes));
    size_t length = 0;
    const wchar_t* text = kv::ReadTextFile(L"strict.txt", length);
    ASSERT_NE(text, nullptr) << c.what;
    EXPECT_EQ(std::wstring(text, length), L"a" + c.expected) << c.what;
  }
}

}  // namespace
