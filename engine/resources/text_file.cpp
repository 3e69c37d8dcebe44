// Whole Unicode text files for the GUI loader, kept by the registry until unload.
#include "base/utf8.h"
#include "platform/file_system.h"
#include "resources/registry_state.h"

namespace kv {

namespace {

// `start` is the length of the byte-order mark already matched, so it never exceeds the size and
// the unsigned subtraction below cannot wrap.
std::wstring DecodeUtf16(const std::vector<uint8_t>& bytes, size_t start, bool bigEndian) {
  std::wstring out;
  out.reserve((bytes.size() - start) / 2);
  auto unit = [&](size_t i) -> char32_t {
    return bigEndian ? static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1])
                     : static_cast<char32_t>(bytes[i + 1] << 8 | bytes[i]);
  };
  size_t i = start;
  while (i + 1 < bytes.size()) {
    char32_t c = unit(i);
    i += 2;
    // The second unit is consumed only if it completes the pair; otherwise it stays for the next
    // round and is decoded by itself. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < bytes.size()) {
      const char32_t low = unit(i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a surrogate without its partner
    AppendCodePoint(out, c);
  }
  if (i < bytes.size()) out += static_cast<wchar_t>(0xFFFD);  // a dangling odd byte
  return out;
}

std::wstring DecodeText(const std::vector<uint8_t>& bytes) {
  auto starts = [&](std::initializer_list<uint8_t> mark) {
    if (bytes.size() < mark.size()) return false;
    size_t i = 0;
    for (uint8_t b : mark)
      if (bytes[i++] != b) return false;
    return true;
  };
  if (starts({0xFF, 0xFE})) return DecodeUtf16(bytes, 2, false);
  if (starts({0xFE, 0xFF})) return DecodeUtf16(bytes, 2, true);
  const size_t start = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
  return FromUtf8(
      std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end()));
}

// Text mode: a carriage return right before a line feed is dropped.
void DropCarriageReturns(std::wstring& text) {
  // Compacts in place: `out` never passes `i`, so the look-ahead still reads original characters.
  // In "\r\r\n" only the second return goes.
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    text[out++] = text[i];
  }
  text.resize(out);
}

}  // namespace

// Null means the file could not be read; an empty file gives a valid pointer and length 0. The
// length counts wchar_t units without the terminator.
const wchar_t* ReadTextFile(const std::wstring& path, size_t& length) {
  length = 0;
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) return nullptr;
  // The string gets its own heap object so that the returned pointer stays valid while the buffer
  // list grows.
  auto text = std::make_unique<std::wstring>(DecodeText(bytes));
  DropCarriageReturns(*text);
  length = text->size();
  g_resources.textBuffers.push_back(std::move(text));
  return g_resources.textBuffers.back()->c_str();
}

}  // namespace kv
