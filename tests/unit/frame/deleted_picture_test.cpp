#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "resources/registry.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;

// A 2 x 2 red 24-bit BMP.
void WriteRedBmp(const char* path) {
  std::vector<uint8_t> b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0,
                            0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int row = 0; row < 2; ++row) b.insert(b.end(), {0, 0, 255, 0, 0, 255, 0, 0});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                              static_cast<std::streamsize>(b.size()));
}

// A picture deleted in the frame callback after a sprite of it was queued is still
// drawn in that frame: its texture lives until the frame is over (under the address
// sanitizer an early release would be a use after free).
TEST(DeletedPicture, QueuedSpriteOfADeletedPictureIsDrawnThatFrame) {
  WriteRedBmp("red.bmp");
  IniEngine(nullptr, nullptr, 0, L"delete", 200, 100, false, 0xFF000000);
  seams::KeepPresentedFrames(true);
  kvtest::RunFrames(1, [](int) {
    std::wstring name = L"red.bmp";
    DrawSprite(name.data(), 10, 10, 0, 0.0f, 4.0f, 0xFFFFFFFF);
    DeleteRes(name.data());
  });
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 200);
  EXPECT_EQ(frame[static_cast<size_t>(13 * w + 13)] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(frame[static_cast<size_t>(30 * w + 30)] & 0xFFFFFF, 0u);
}

// An animation keeps drawing from its sheet after the sheet's picture was deleted.
TEST(DeletedPicture, AnimationOutlivesItsDeletedSheet) {
  WriteRedBmp("sheet.bmp");
  IniEngine(nullptr, nullptr, 0, L"delete", 200, 100, false, 0xFF000000);
  std::wstring name = L"sheet.bmp";
  const int animation = CreateAnimation(name.data(), 1, 10, 1, 2, 2, 0);
  DeleteRes(name.data());
  EXPECT_EQ(kv::ImageCount(), 1);  // only the default picture is left
  seams::KeepPresentedFrames(true);
  kvtest::RunFrames(3, [animation](int) {
    DrawSpriteA(animation, 10, 10, 0, 0.0f, 4.0f, 0xFFFFFFFF);
  });
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 200);
  EXPECT_EQ(frame[static_cast<size_t>(13 * w + 13)] & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
