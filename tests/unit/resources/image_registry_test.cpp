// The image registry: loading on first use, the default picture, the path variant,
// deletion and the fallback texture.
#include <gtest/gtest.h>

#include <algorithm>

#include "kivrel.h"
#include "resource_files.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using restest::Bytes;
using restest::WriteFile;

const std::vector<uint32_t> kFourPixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF};

// A w × h PNG filled with one colour.
Bytes SolidPng(int w, int h, uint32_t argb = 0xFF102030) {
  return restest::MakePng(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), argb));
}

std::vector<std::wstring> NotFoundLines() {
  std::vector<std::wstring> lines;
  for (const std::wstring& m : kvtest::LogMessages())
    if (m.rfind(L"Файл не найден: ", 0) == 0) lines.push_back(m);
  return lines;
}

kv::platform::Texture* DefaultTexture() { return kv::ImageAt(0)->texture; }

std::vector<std::wstring> Names() {
  std::vector<std::wstring> names;
  for (int i = 0; i < kv::ImageCount(); ++i) names.push_back(kv::ImageAt(i)->name);
  return names;
}

TEST(ImageRegistry, DefaultPictureIsTheFirstRecord) {
  kv::ResourceIni(nullptr);
  ASSERT_EQ(kv::ImageCount(), 1);
  const kv::ImageRecord* record = kv::ImageAt(0);
  EXPECT_EQ(record->name, L"default.bmp");
  EXPECT_EQ(record->width, 64);
  EXPECT_EQ(record->height, 64);
  EXPECT_EQ(record->bytes, 0);
  ASSERT_NE(record->texture, nullptr);
  ASSERT_EQ(record->texture->pixels.size(), 64u * 64u);
  // Artwork with alpha: see-through corners, an opaque inside.
  EXPECT_EQ(record->texture->pixels.front() >> 24, 0u);
  EXPECT_EQ(record->texture->pixels[32 * 64 + 32] >> 24, 0xFFu);
  EXPECT_EQ(kv::ImageBytes(), 0);
}

TEST(ImageRegistry, LoadsOnceAndCountsEveryUse) {
  kv::ResourceIni(nullptr);
  WriteFile("star.png", restest::MakePng(2, 2, kFourPixels));
  kv::ImageRecord* first = kv::GetImage(L"star.png");
  ASSERT_NE(first, nullptr);
  kv::platform::Texture* texture = first->texture;
  kv::ImageRecord* second = kv::GetImage(std::wstring(L"star.png"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->useCount, 2);
  EXPECT_EQ(second->texture, texture);
  EXPECT_EQ(texture->pixels, kFourPixels);
  EXPECT_EQ(second->width, 2);
  EXPECT_EQ(second->bytes, 16);
  EXPECT_EQ(kv::ImageCount(), 2);
  EXPECT_EQ(kv::ImageBytes(), 16);
  EXPECT_TRUE(NotFoundLines().empty());
}

TEST(ImageRegistry, ReadsEveryPictureFormat) {
  kv::ResourceIni(nullptr);
  const std::vector<uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  Bytes dxt1 = restest::DdsHeader(4, 4, "DXT1");
  dxt1.insert(dxt1.end(), {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0});  // all red
  struct Case {
    const wchar_t* name;
    Bytes bytes;
    int w, h;
    std::vector<uint32_t> pixels;  // empty: not compared (lossy)
  };
  const Case cases[] = {
      {L"a.png", restest::MakePng(2, 2, kFourPixels), 2, 2, kFourPixels},
      {L"b.bmp", restest::MakeBmp(2, 2, opaque), 2, 2, opaque},
      {L"c.tga", restest::MakeTga(2, 2, kFourPixels), 2, 2, kFourPixels},
      {L"d.dds", dxt1, 4, 4, std::vector<uint32_t>(16, 0xFFFF0000)},
      {L"e.jpg", restest::ReadFile(fs::path(KIVREL_SOURCE_DIR) / "tests/unit/resources/data/solid.jpg"),
       8, 6, {}},
  };
  for (const Case& c : cases) WriteFile(fs::path("pics") / c.name, c.bytes);
  for (const Case& c : cases) {
    const kv::ImageRecord* record = kv::GetImage(c.name);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->texture, DefaultTexture()) << record->name;
    EXPECT_EQ(record->width, c.w) << record->name;
    EXPECT_EQ(record->height, c.h) << record->name;
    EXPECT_EQ(record->bytes, c.w * c.h * 4) << record->name;
    if (!c.pixels.empty()) {
      EXPECT_EQ(record->texture->pixels, c.pixels) << record->name;
    }
  }
  // The JPEG is near its colour #3366CC.
  const uint32_t p = kv::GetImage(L"e.jpg")->texture->pixels[0];
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 4);
  EXPECT_TRUE(NotFoundLines().empty());
}

TEST(ImageRegistry, MissingPictureIsReportedOnceAndDrawsAsTheDefault) {
  kv::ResourceIni(nullptr);
  const kv::ImageRecord* record = kv::GetImage(L"nothere.png");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->texture, DefaultTexture());
  EXPECT_EQ(record->width, 64);
  EXPECT_EQ(record->height, 64);
  EXPECT_EQ(record->bytes, 0);
  kv::GetImage(L"nothere.png");
  record = kv::GetImage(L"nothere.png");
  EXPECT_EQ(record->useCount, 3);
  EXPECT_EQ(NotFoundLines(), std::vector<std::wstring>{L"Файл не найден: nothere.png"});
  EXPECT_EQ(kv::ImageCount(), 2);
}

TEST(ImageRegistry, BrokenFilesDrawAsTheDefaultAndKeepTheirClaimedSize) {
  kv::ResourceIni(nullptr);
  const Bytes png = SolidPng(5, 3);
  Bytes hugePng = png;  // IHDR says 60000 × 60000
  hugePng[16] = 0; hugePng[17] = 0; hugePng[18] = 0xEA; hugePng[19] = 0x60;
  hugePng[20] = 0; hugePng[21] = 0; hugePng[22] = 0xEA; hugePng[23] = 0x60;
  Bytes dds = restest::DdsHeader(8, 8, "DXT5");
  dds.resize(dds.size() + 10);
  const Bytes bmp = restest::MakeBmp(2, 2, kFourPixels);
  struct Case {
    const wchar_t* name;
    Bytes bytes;
    int w, h;  // what the header says, else the default picture's size
  };
  const Case cases[] = {
      {L"cut.png", Bytes(png.begin(), png.begin() + 40), 5, 3},
      {L"huge.png", hugePng, 60000, 60000},
      {L"garbage.png", Bytes(300, 0x5A), 64, 64},
      {L"garbage.tga", Bytes(300, 0xFF), 64, 64},
      {L"cut.dds", dds, 8, 8},
      {L"cut.bmp", Bytes(bmp.begin(), bmp.begin() + 20), 64, 64},
  };
  for (const Case& c : cases) WriteFile(c.name, c.bytes);
  for (const Case& c : cases) {
    const kv::ImageRecord* record = kv::GetImage(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->texture, DefaultTexture()) << c.name;
    EXPECT_EQ(record->width, c.w) << c.name;
    EXPECT_EQ(record->height, c.h) << c.name;
    // A failed load through the search keeps the size of the file it found.
    EXPECT_EQ(record->bytes, static_cast<int>(c.bytes.size())) << c.name;
  }
  EXPECT_EQ(NotFoundLines().size(), std::size(cases));
}

TEST(ImageRegistry, NamesAreExactAndTypesCaseSensitive) {
  kv::ResourceIni(nullptr);
  // In two folders, so that a file system that ignores case keeps both; the search
  // meets the lower-case one first.
  WriteFile("a/star.png", SolidPng(1, 1));
  WriteFile("b/STAR.PNG", SolidPng(3, 1));

  ::LoadRes(const_cast<wchar_t*>(L"STAR.PNG"), true);  // type 0: nothing at all
  EXPECT_EQ(kv::ImageCount(), 1);
  EXPECT_EQ(kv::GetImage(L"STAR.PNG")->width, 3);  // drawing searches for exactly that name
  // A name with a folder part is never found by the search.
  EXPECT_EQ(kv::GetImage(L"img\\star.png")->texture, DefaultTexture());
  EXPECT_EQ(kv::GetImage(L"img/star.png")->texture, DefaultTexture());
  EXPECT_EQ(NotFoundLines(), (std::vector<std::wstring>{L"Файл не найден: img\\star.png",
                                                        L"Файл не найден: img/star.png"}));
  EXPECT_EQ(kv::ImageCount(), 4);

  const struct {
    const wchar_t* name;
    int type;
  } types[] = {{L"a.png", 1}, {L"a.jpg", 2}, {L"a.bmp", 3}, {L"a.dds", 4},  {L"a.tga", 5},
               {L"a.wav", 6}, {L".png", 0},  {L"a.PNG", 0}, {L"a.jpeg", 0}, {L"a.ogg", 0},
               {L"", 0},      {L"x.png.txt", 0}};
  for (const auto& t : types) EXPECT_EQ(kv::ResourceType(t.name), t.type) << t.name;
}

TEST(ImageRegistry, PathVariantRegistersTheFileNamePart) {
  kv::ResourceIni(nullptr);
  WriteFile("data/star.png", SolidPng(7, 2));
  WriteFile("a/star.png", SolidPng(1, 1));  // what the search would find first

  kv::LoadRes(L"data\\star.png", false);
  ASSERT_EQ(kv::ImageCount(), 2);
  EXPECT_EQ(kv::ImageAt(1)->name, L"star.png");
  EXPECT_EQ(kv::ImageAt(1)->bytes, 7 * 2 * 4);
  EXPECT_EQ(kv::GetImage(L"star.png")->width, 7);  // found without a search

  kv::DeleteRes(L"data\\star.png");  // not a registered name
  EXPECT_EQ(kv::ImageCount(), 2);
  kv::DeleteRes(L"star.png");
  EXPECT_EQ(kv::ImageCount(), 1);

  // Without a search only the exact path counts: the file is in a subfolder.
  kv::LoadRes(L"star.png", false);
  ASSERT_EQ(kv::ImageCount(), 2);
  EXPECT_EQ(kv::ImageAt(1)->texture, DefaultTexture());
  EXPECT_EQ(kv::ImageAt(1)->bytes, 0);
  EXPECT_EQ(NotFoundLines(), std::vector<std::wstring>{L"Файл не найден: star.png"});
}

TEST(ImageRegistry, RegisteredNamesAreNeverLoadedAgain) {
  kv::ResourceIni(nullptr);
  WriteFile("one.png", SolidPng(2, 2));
  WriteFile("sub/two.png", SolidPng(3, 3));
  const kv::platform::Texture* one = kv::GetImage(L"one.png")->texture;
  kv::LoadRes(L"sub/two.png", false);
  const kv::platform::Texture* two = kv::GetImage(L"two.png")->texture;
  WriteFile("one.png", SolidPng(9, 9));
  WriteFile("sub/two.png", SolidPng(9, 9));
  for (bool search : {true, false}) {
    kv::LoadRes(L"one.png", search);
    kv::LoadRes(search ? L"two.png" : L"sub/two.png", search);
  }
  EXPECT_EQ(kv::ImageCount(), 3);
  EXPECT_EQ(kv::GetImage(L"one.png")->texture, one);
  EXPECT_EQ(kv::GetImage(L"one.png")->width, 2);
  EXPECT_EQ(kv::GetImage(L"two.png")->texture, two);
}

TEST(ImageRegistry, DeletionMovesTheLastRecordAndKeepsLookupsRight) {
  kv::ResourceIni(nullptr);
  for (const char* name : {"a.png", "b.png", "c.png"}) WriteFile(name, SolidPng(1, 1));
  for (const wchar_t* name : {L"a.png", L"b.png", L"c.png"}) kv::GetImage(name);
  const kv::platform::Texture* c = kv::GetImage(L"c.png")->texture;
  const kv::platform::Texture* b = kv::GetImage(L"b.png")->texture;

  kv::DeleteRes(L"b.png");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"default.bmp", L"a.png", L"c.png"}));
  // A sprite queued earlier in this frame may still draw the texture (ASan watches);
  // it goes once the frame is over.
  EXPECT_EQ(b->pixels.size(), 1u);
  kv::ReleaseDeletedTextures();
  EXPECT_EQ(kv::GetImage(L"c.png")->texture, c);  // the moved record, not a reload
  EXPECT_EQ(kv::ImageCount(), 3);
  kv::DeleteRes(L"b.png");
  kv::DeleteRes(L"b.ogg");
  EXPECT_EQ(kv::ImageCount(), 3);
  // Deleted names load again on their next use.
  EXPECT_NE(kv::GetImage(L"b.png")->texture, DefaultTexture());
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"default.bmp", L"a.png", L"c.png", L"b.png"}));
  EXPECT_TRUE(NotFoundLines().empty());
}

TEST(ImageRegistry, DrawingCountsItsUsesAndFollowsMovedRecords) {
  kv::ResourceIni(nullptr);
  WriteFile("a.png", SolidPng(2, 3));
  WriteFile("b.png", SolidPng(4, 5));
  kv::GetDrawnImage(L"a.png");
  const kv::DrawnImage b = kv::GetDrawnImage(L"b.png");
  kv::DeleteRes(L"a.png");  // b moves into a's place
  const kv::DrawnImage moved = kv::GetDrawnImage(L"b.png");
  EXPECT_EQ(moved.texture, b.texture);
  EXPECT_EQ(moved.width, 4);
  EXPECT_EQ(moved.height, 5);
  EXPECT_EQ(kv::ImageAt(1)->useCount, 2);
  EXPECT_EQ(kv::ImageCount(), 2);
  // No name is the empty name: not found, drawn as the default.
  const kv::DrawnImage none = kv::GetDrawnImage(nullptr);
  EXPECT_EQ(none.texture, DefaultTexture());
  EXPECT_EQ(none.width, 64);
  EXPECT_EQ(kv::GetDrawnImage(L"").texture, DefaultTexture());
  EXPECT_EQ(kv::ImageCount(), 3);
}

TEST(ImageRegistry, DeletingAFailedPictureKeepsTheSharedDefault) {
  kv::ResourceIni(nullptr);
  kv::GetImage(L"lost1.png");
  kv::GetImage(L"lost2.png");
  kv::DeleteRes(L"lost1.png");
  // Everything that shares it still draws with a live texture (ASan would object).
  kv::platform::Texture* fallback = DefaultTexture();
  EXPECT_EQ(kv::GetImage(L"lost2.png")->texture, fallback);
  EXPECT_EQ(fallback->pixels.size(), 64u * 64u);
  EXPECT_EQ(fallback->pixels[32 * 64 + 32] >> 24, 0xFFu);
}

TEST(ImageRegistry, DeletingTheDefaultHandsTheFallbackToTheNextFirstRecord) {
  kv::ResourceIni(nullptr);
  WriteFile("keep.png", SolidPng(4, 4, 0xFF00FF00));
  kv::GetImage(L"lost.png");  // borrows the default picture
  kv::platform::Texture* keep = kv::GetImage(L"keep.png")->texture;

  kv::DeleteRes(L"default.bmp");
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"keep.png", L"lost.png"}));
  // The old default texture is still alive for the record that borrowed it.
  EXPECT_EQ(kv::GetImage(L"lost.png")->texture->pixels.size(), 64u * 64u);
  // Later failures take the new first record's texture and size.
  const kv::ImageRecord* later = kv::GetImage(L"later.png");
  EXPECT_EQ(later->texture, keep);
  EXPECT_EQ(later->width, 4);

  // The first record's texture is never released by a deletion.
  kv::DeleteRes(L"keep.png");
  EXPECT_EQ(kv::GetImage(L"later.png")->texture->pixels[0], 0xFF00FF00u);
}

TEST(ImageRegistry, WithoutAnyFallbackNothingIsRegistered) {
  kv::ResourceIni(nullptr);
  kv::DeleteRes(L"default.bmp");
  ASSERT_EQ(kv::ImageCount(), 0);
  EXPECT_EQ(kv::GetImage(L"lost.png"), nullptr);
  kv::LoadRes(L"dir\\lost.png", false);
  EXPECT_EQ(kv::ImageCount(), 0);
  EXPECT_EQ(NotFoundLines().size(), 2u);

  // A picture that loads is registered, and becomes the fallback.
  WriteFile("real.png", SolidPng(2, 3));
  Work();  // files written during a frame are found from the next one
  ASSERT_NE(kv::GetImage(L"real.png"), nullptr);
  kv::platform::Texture* real = kv::GetImage(L"real.png")->texture;
  EXPECT_EQ(kv::GetImage(L"lost.png")->texture, real);
}

TEST(ImageRegistry, PictureRegisteredBeforeStartUpServesAsFallback) {
  WriteFile("early.png", SolidPng(3, 3));
  kv::GetImage(L"early.png");
  kv::ResourceIni(nullptr);
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"early.png"});
  kv::platform::Texture* early = kv::GetImage(L"early.png")->texture;
  EXPECT_EQ(kv::GetImage(L"lost.png")->texture, early);
}

TEST(ImageRegistry, OverlongNamesAreOnlyNotFound) {
  kv::ResourceIni(nullptr);
  const std::wstring longName = std::wstring(2000, L'x') + L".png";
  const kv::ImageRecord* record = kv::GetImage(longName);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name, longName);
  EXPECT_EQ(record->texture, DefaultTexture());
  ::LoadRes(const_cast<wchar_t*>(longName.c_str()), false);  // registered already
  ::DeleteRes(const_cast<wchar_t*>(longName.c_str()));
  ::LoadRes(nullptr, true);
  ::DeleteRes(nullptr);
  EXPECT_EQ(kv::ImageCount(), 1);
}

}  // namespace
