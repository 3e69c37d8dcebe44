// The engine's own main window: creation with the placement rule, the window
// procedure, the custom cursor.
#pragma once
#include <optional>
#include <string>

#include "platform/window_system.h"

namespace kv {

struct EngineWindowState {
  platform::Window* window = nullptr;
  int requestedWidth = 0, requestedHeight = 0;
  bool autoResize = false;
  std::optional<std::wstring> cursorFile;
  platform::Message lastMessage;
};

extern EngineWindowState g_window;

// Outer rectangle for a requested size on a screen: centred when it fits, else at the
// edge and cut to the screen (and to 30 pixels less than the screen height).
Rect EngineWindowRect(int width, int height, int screenWidth, int screenHeight);

void CreateEngineWindow(const wchar_t* cursorFile, int iconId, const wchar_t* title, int width,
                        int height, bool autoResize);
void ShowEngineWindow();
void EngineWindowProcedure(platform::Window* window, const platform::Message& message);

void ConstructEngineWindow();
void TeardownEngineWindow();

}  // namespace kv
