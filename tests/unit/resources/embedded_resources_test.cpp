// Embedded resources: the library's own pictures, and a program's table made by
// kivrel_add_resources() (this test program embeds the files of data/ that way).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/utf8.h"
#include "platform/embedded_resources.h"
#include "platform/image_decode.h"
#include "resource_files.h"

namespace {

namespace fs = std::filesystem;
using kv::platform::FindResource;
using kv::platform::Module;
using kv::platform::ResourceBytes;

restest::Bytes DataFile(const char* name) {
  return restest::ReadFile(fs::path(KIVREL_SOURCE_DIR) / "tests/unit/resources/data" / name);
}

restest::Bytes Held(const ResourceBytes& r) { return restest::Bytes(r.data, r.data + r.size); }

TEST(EmbeddedResources, LibraryPictures) {
  struct Case {
    int id, width, height;
    bool alpha;
  };
  for (const Case& c : {Case{102, 64, 64, true}, Case{106, 300, 111, false}}) {
    ResourceBytes bytes;
    ASSERT_TRUE(FindResource(Module::Library, L"BITMAP", c.id, bytes)) << c.id;
    const auto image = kv::platform::DecodeImage(bytes.data, bytes.size, L"");
    ASSERT_TRUE(image.decoded) << c.id;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    const bool anyTranslucent = std::any_of(image.pixels.begin(), image.pixels.end(),
                                            [](uint32_t p) { return (p >> 24) != 0xFF; });
    EXPECT_EQ(anyTranslucent, c.alpha) << c.id;
  }
  ResourceBytes none;
  EXPECT_FALSE(FindResource(Module::Library, L"BITMAP", 103, none));
  EXPECT_FALSE(FindResource(Module::Library, L"ICON", 102, none));
#if !defined(_WIN32)  // there a test program, linking the engine in, is the library's module
  // The program's table is its own: the library's ids are not in it.
  EXPECT_FALSE(FindResource(Module::Program, L"BITMAP", 102, none));
#endif
}

TEST(EmbeddedResources, ProgramTableByNameAndId) {
  struct Case {
    const wchar_t* type;
    const wchar_t* name;  // null: by id 7
    const char* file;     // null: not found
  };
  const Case cases[] = {
      {L"WAVE", L"embedded_tone.wav", "embedded_tone.wav"},
      {L"wave", L"EMBEDDED_TONE.WAV", "embedded_tone.wav"},  // Windows resources ignore case
      {L"WAV", L"embedded_tone.wav", nullptr},
      {L"WAVE", L"embedded_tone", nullptr},
      {L"RCDATA", nullptr, "embedded_blob.bin"},
      {L"RCDATA", L"#7", "embedded_blob.bin"},
      {L"RCDATA", L"7", nullptr},  // a name, not an id
      {L"RCDATA", L"#8", nullptr},
      {L"RCDATA", L"#99999999999999", nullptr},
      {L"RCDATA", L"empty", "embedded_empty.bin"},
      {L"RCDATA", L"", nullptr},
  };
  for (const Case& c : cases) {
    ResourceBytes found;
    const bool ok = c.name ? FindResource(Module::Program, c.type, c.name, found)
                           : FindResource(Module::Program, c.type, 7, found);
    const std::wstring label = std::wstring(c.type) + L"/" + (c.name ? c.name : L"7");
    ASSERT_EQ(ok, c.file != nullptr) << kv::ToUtf8(label);
    if (c.file) {
      EXPECT_EQ(Held(found), DataFile(c.file));
    }
  }
}

TEST(EmbeddedResources, TestResourcesComeBeforeTheTable) {
  kv::platform::seams::AddProgramResource(L"WAVE", -1, L"embedded_tone.wav", {1, 2, 3});
  kv::platform::seams::AddProgramResource(L"ICON", 102, L"", {9});
  ResourceBytes found;
  ASSERT_TRUE(FindResource(Module::Program, L"WAVE", L"embedded_tone.wav", found));
  EXPECT_EQ(Held(found), (restest::Bytes{1, 2, 3}));
  ASSERT_TRUE(FindResource(Module::Program, L"ICON", 102, found));
  EXPECT_EQ(Held(found), restest::Bytes{9});
  EXPECT_FALSE(FindResource(Module::Library, L"ICON", 102, found));
}

}  // namespace
