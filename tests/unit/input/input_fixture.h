// Input tests start the engine as a game does and count its window as the foreground
// window (a headless window never gets the focus by itself).
#pragma once
#include <gtest/gtest.h>

#include "frame/engine_window.h"
#include "input/input_lifecycle.h"
#include "input/input_state.h"
#include "kivrel.h"
#include "platform/input_seams.h"
#include "platform/window_system.h"

namespace kvtest {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"input test", 500, 500, false, 0xFF0000FF);
    ASSERT_NE(kv::g_window.window, nullptr);
    ASSERT_TRUE(kv::InputInitialised());
    kv::platform::seams::ForceForeground(true);
  }
  static kv::platform::Window* Window() { return kv::g_window.window; }
};

// Hands every waiting window message to its window, as a host's own loop would.
inline void PumpMessages() {
  kv::platform::Message message;
  while (kv::platform::PeekAppMessage(message)) kv::platform::DispatchAppMessage(message);
}

}  // namespace kvtest
