// Message boxes raised on other threads (the network's) reach the screen on the thread
// that runs the message loop, at its next pump, and never get lost when it ends.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kivrel.h"
#include "platform/message_box.h"
#include "platform/test_seams.h"
#include "support/test_env.h"

namespace {

namespace platform = kv::platform;
namespace seams = kv::platform::seams;

// Raises a box on a thread of its own, which has ended when this returns.
std::thread::id RaiseOnAnotherThread(const wchar_t* text) {
  std::thread::id raiser;
  std::thread thread([&raiser, text] {
    raiser = std::this_thread::get_id();
    platform::ShowMessageBox(nullptr, text, L"Error", platform::MessageBoxIcon::Error);
  });
  thread.join();
  return raiser;
}

// A console program runs no loop: nobody else could ever show the box.
TEST(MessageBoxes, WithNoLoopABoxIsShownAtOnceOnTheThreadThatRaisedIt) {
  seams::CaptureMessageBoxes(true);
  const std::thread::id raiser = RaiseOnAnotherThread(L"Cant bind");
  const auto boxes = seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Cant bind");
  EXPECT_EQ(boxes[0].caption, L"Error");
  EXPECT_EQ(boxes[0].thread, raiser);
}

TEST(MessageBoxes, WhileRunEngineRunsBoxesOfOtherThreadsWaitForTheNextPump) {
  IniEngine(nullptr, nullptr, 0, L"boxes", 200, 100, false, 0);
  seams::CaptureMessageBoxes(true);
  static const std::thread::id loop = std::this_thread::get_id();
  kvtest::RunFrames(3, [](int frame) {
    if (frame == 1) {
      RaiseOnAnotherThread(L"Cant bind");
      RaiseOnAnotherThread(L"Invalid accept");
      EXPECT_TRUE(seams::CapturedMessageBoxes().empty()) << "shown off the loop's thread";
      // The loop's own boxes do not wait.
      platform::ShowMessageBox(nullptr, L"own", L"Error", platform::MessageBoxIcon::Error);
      ASSERT_EQ(seams::CapturedMessageBoxes().size(), 1u);
    }
    if (frame == 2) {
      const auto boxes = seams::CapturedMessageBoxes();
      ASSERT_EQ(boxes.size(), 3u);
      EXPECT_EQ(boxes[1].text, L"Cant bind");
      EXPECT_EQ(boxes[2].text, L"Invalid accept");
      for (const auto& box : boxes) EXPECT_EQ(box.thread, loop);
    }
    if (frame == 3) RaiseOnAnotherThread(L"last");  // the closing pass still shows it
  });
  const auto boxes = seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].text, L"last");
  EXPECT_EQ(boxes[3].thread, loop);
  // The loop has ended: boxes show at once again, wherever they are raised.
  const std::thread::id raiser = RaiseOnAnotherThread(L"after");
  ASSERT_EQ(seams::CapturedMessageBoxes().size(), 5u);
  EXPECT_EQ(seams::CapturedMessageBoxes()[4].thread, raiser);
}

// A host owns its loop and asks for frames with Work.
TEST(MessageBoxes, AHostsBoxesOfOtherThreadsWaitForItsNextWork) {
  seams::CaptureMessageBoxes(true);
  Work();
  RaiseOnAnotherThread(L"Cant bind");
  EXPECT_TRUE(seams::CapturedMessageBoxes().empty());
  Work();
  const auto boxes = seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Cant bind");
  EXPECT_EQ(boxes[0].thread, std::this_thread::get_id());
}

// Boxes that came too late for the loop's last pump, or for a host's last frame.
TEST(MessageBoxes, BoxesStillWaitingAreShownWhenTheLoopEndsAndPrintedAtUnload) {
  seams::CaptureMessageBoxes(true);
  platform::BeginMessageLoop();
  RaiseOnAnotherThread(L"Cant bind");
  EXPECT_TRUE(seams::CapturedMessageBoxes().empty());
  platform::EndMessageLoop();
  auto boxes = seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].thread, std::this_thread::get_id());

  seams::ClearCapturedMessageBoxes();
  platform::BeginMessageLoop();
  RaiseOnAnotherThread(L"Invalid accept");
  testing::internal::CaptureStderr();
  platform::PrintWaitingMessageBoxes();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Invalid accept\n");
  EXPECT_TRUE(seams::CapturedMessageBoxes().empty());
  const std::thread::id raiser = RaiseOnAnotherThread(L"after");
  boxes = seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].thread, raiser);
}

}  // namespace
