// GDI's font mapper: a logical font of the family and style, selected into a memory
// device context, becomes the face Windows itself would draw with; GetFontData hands
// over that face's file as bytes, since GDI never tells a path.
#include "platform/font_face_lookup.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "base/byte_readers.h"
#include "base/utf8.h"
#include "platform/failed_call.h"

namespace kv::platform {

namespace {

// A table tag as GetFontData takes it: the four letters in file order, read as a
// little-endian number.
constexpr DWORD Tag(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<unsigned char>(a)) |
         static_cast<DWORD>(static_cast<unsigned char>(b)) << 8 |
         static_cast<DWORD>(static_cast<unsigned char>(c)) << 16 |
         static_cast<DWORD>(static_cast<unsigned char>(d)) << 24;
}
constexpr DWORD kCollectionTag = Tag('t', 't', 'c', 'f');  // the whole collection file
constexpr DWORD kOs2Tag = Tag('O', 'S', '/', '2');
constexpr DWORD kWholeFace = 0;  // a single font's file, or a collection face's own part
constexpr uint16_t kSemiBoldWeight = 600;  // OS/2 weight classes from here on are bold
constexpr uint16_t kItalicBit = 1u << 0, kObliqueBit = 1u << 9;  // OS/2 fsSelection

// A call whose failure the lookup survives (a GDI object left behind, a name or a
// preference gone without): one line per call and run.
void LogFailedCall(const char* call) {
  LogOnce(std::string("Font lookup\n") + call, L"Font lookup: " + FromUtf8(call) + L" failed");
}

// A logical font selected into a memory device context of its own; every object is
// released on every way out.
class SelectedFont {
 public:
  SelectedFont() = default;
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  ~SelectedFont() {
    if (previous_ && !SelectObject(dc_, previous_)) LogFailedCall("SelectObject");
    if (font_ && !DeleteObject(font_)) LogFailedCall("DeleteObject");
    if (dc_ && !DeleteDC(dc_)) LogFailedCall("DeleteDC");
  }

  bool Select(const LOGFONTW& request, const std::string& wanted, std::string& error) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) {
      error = "GDI: CreateCompatibleDC failed for " + wanted;
      return false;
    }
    font_ = CreateFontIndirectW(&request);
    if (!font_) {
      error = "GDI: CreateFontIndirectW failed for " + wanted;
      return false;
    }
    const HGDIOBJ previous = SelectObject(dc_, font_);
    if (!previous || previous == HGDI_ERROR) {
      error = "GDI: SelectObject failed for " + wanted;
      return false;
    }
    previous_ = previous;
    return true;
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// Family names as the font mapper compares them, blanks left out as fontconfig does.
// A comparison that cannot be made counts as different: the face is then reported as
// a stand-in, never passed off as the family asked for.
bool SameFamily(std::wstring a, std::wstring b) {
  std::erase(a, L' ');
  std::erase(b, L' ');
  if (a.size() > INT_MAX || b.size() > INT_MAX) return false;
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The face name the mapper chose: the installed family, or the stand-in it substituted.
bool ChosenFace(HDC dc, const std::string& wanted, std::wstring& face, std::string& error) {
  wchar_t name[LF_FACESIZE] = {};
  if (GetTextFaceW(dc, LF_FACESIZE, name) <= 0) {
    error = "GDI: GetTextFaceW failed for " + wanted;
    return false;
  }
  face.assign(name, wcsnlen(name, LF_FACESIZE));
  return true;
}

// The face's full name ("DejaVu Sans Bold") from its outline metrics; `fallback` where
// the face has none to give.
std::wstring FullName(HDC dc, const std::wstring& fallback) {
  const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
  if (size < sizeof(OUTLINETEXTMETRICW)) {
    LogFailedCall("GetOutlineTextMetricsW");
    return fallback;
  }
  // 8-byte units keep the structure at the start aligned.
  std::vector<uint64_t> buffer((size + 7) / 8);
  auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  if (GetOutlineTextMetricsW(dc, size, metrics) == 0) {
    LogFailedCall("GetOutlineTextMetricsW");
    return fallback;
  }
  // The name's place is an offset from the structure's start, not a pointer.
  const size_t at = reinterpret_cast<uintptr_t>(metrics->otmpFullName);
  if (at < sizeof(OUTLINETEXTMETRICW) || at >= size || at % sizeof(wchar_t) != 0)
    return fallback;
  const auto* name = reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(metrics) + at);
  const std::wstring full(name, wcsnlen(name, (size - at) / sizeof(wchar_t)));
  return full.empty() ? fallback : full;
}

// Whether the face is bold or italic by its own OS/2 table, read as fontconfig reads
// it. A face without the table counts as plain, as fontconfig's defaults do.
void FaceStyles(HDC dc, bool& bold, bool& italic) {
  uint8_t os2[64] = {};
  bold = italic = false;
  if (GetFontData(dc, kOs2Tag, 0, os2, sizeof os2) != sizeof os2) return;
  bold = Be16(os2 + 4) >= kSemiBoldWeight;
  italic = (Be16(os2 + 62) & (kItalicBit | kObliqueBit)) != 0;
}

// The slot of the selected face in its collection file: the one whose table directory
// is the face's own (GetFontData with no table starts at the face's directory).
bool CollectionIndex(HDC dc, const std::vector<uint8_t>& file, const std::string& wanted,
                     int& index, std::string& error) {
  index = 0;
  if (file.size() < 12 || std::memcmp(file.data(), "ttcf", 4) != 0) return true;
  uint8_t head[12];
  if (GetFontData(dc, kWholeFace, 0, head, sizeof head) != sizeof head) {
    error = "GDI: GetFontData failed for the face of " + wanted;
    return false;
  }
  const DWORD directorySize = 12 + 16 * DWORD{Be16(head + 4)};
  std::vector<uint8_t> directory(directorySize);
  if (GetFontData(dc, kWholeFace, 0, directory.data(), directorySize) != directorySize) {
    error = "GDI: GetFontData failed for the face of " + wanted;
    return false;
  }
  const uint32_t faces = Be32(file.data() + 8);
  for (uint32_t face = 0; face < faces && face < INT_MAX; ++face) {
    const size_t entry = 12 + size_t{4} * face;
    if (entry + 4 > file.size()) break;
    const size_t offset = Be32(file.data() + entry);
    if (offset <= file.size() && directorySize <= file.size() - offset &&
        std::memcmp(file.data() + offset, directory.data(), directorySize) == 0) {
      index = static_cast<int>(face);
      return true;
    }
  }
  error = "the face GDI chose for " + wanted + " is not in its own collection file";
  return false;
}

// The selected face's file as bytes: the whole collection when the face is part of
// one, so that FreeType finds every table where the directory says it is.
bool FaceData(HDC dc, const std::string& wanted, FaceSource& source, std::string& error) {
  DWORD table = kCollectionTag;
  DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR) {
    table = kWholeFace;
    size = GetFontData(dc, table, 0, nullptr, 0);
  }
  if (size == GDI_ERROR || size == 0) {
    error = "GDI: GetFontData gives no font file for " + wanted;
    return false;
  }
  source.bytes.resize(size);
  if (GetFontData(dc, table, 0, source.bytes.data(), size) != size) {
    source.bytes.clear();
    error = "GDI: GetFontData failed for " + wanted;
    return false;
  }
  return CollectionIndex(dc, source.bytes, wanted, source.index, error);
}

// Maps `request` and reads back what the mapper chose. `family` is what was asked
// for, empty for the system's default face.
bool MapFace(const LOGFONTW& request, const std::wstring& family, const std::string& wanted,
             FoundFace& out, std::string& error) {
  SelectedFont font;
  std::wstring chosen;
  if (!font.Select(request, wanted, error) || !ChosenFace(font.dc(), wanted, chosen, error))
    return false;
  FaceSource source;
  if (!FaceData(font.dc(), wanted, source, error)) return false;
  out.name = ToUtf8(FullName(font.dc(), chosen));
  source.origin = out.name + " (GDI)";
  out.source = std::move(source);
  FaceStyles(font.dc(), out.bold, out.italic);
  out.substituted = !family.empty() && !SameFamily(family, chosen);
  return true;
}

// A request for outline faces only (GetFontData reads no other kind) of any script.
LOGFONTW OutlineRequest(bool bold, bool italic) {
  LOGFONTW request{};
  request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  request.lfItalic = italic ? TRUE : FALSE;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  request.lfQuality = DEFAULT_QUALITY;
  request.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  return request;
}

}  // namespace

bool FindFamilyFace(const std::string& family, bool bold, bool italic, FoundFace& out,
                    std::string& error) {
  const std::string wanted = "\"" + family + "\"";
  const std::wstring name = FromUtf8(family);
  LOGFONTW request = OutlineRequest(bold, italic);
  // A name longer than a logical font holds is no installed family: the mapper's
  // default face stands in, reported as substituted, as for any unknown name.
  if (name.size() < LF_FACESIZE) std::wmemcpy(request.lfFaceName, name.c_str(), name.size());
  return MapFace(request, name, wanted, out, error);
}

bool FindDialogFace(FoundFace& out, std::string& error) {
  // The face of message boxes; without it, any sans-serif face the mapper offers.
  LOGFONTW request = OutlineRequest(false, false);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    std::wmemcpy(request.lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
    request.lfFaceName[LF_FACESIZE - 1] = L'\0';
  } else {
    LogFailedCall("SystemParametersInfoW");
    request.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  }
  return MapFace(request, L"", "the dialog's sans-serif face", out, error);
}

}  // namespace kv::platform
