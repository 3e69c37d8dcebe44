// The loading dialog: a small borderless window of its own, centred on the screen,
// with a picture above a line "label  NN %". It has its own renderer, so the engine's
// graphics device never notices it, and it is shown, updated and closed by direct
// calls (it needs no message processing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace kv::platform {

struct LoadingDialog;  // opaque

// Shows the dialog with the counter at 0. Null when no window can be made.
LoadingDialog* OpenLoadingDialog(const uint32_t* pictureArgb, int pictureWidth,
                                 int pictureHeight, const std::wstring& label);
void SetLoadingDialogCounter(LoadingDialog* dialog, unsigned value);
void CloseLoadingDialog(LoadingDialog* dialog);

namespace seams {

struct LoadingDialogEvent {
  enum class Kind { Open, Counter, Close } kind;
  unsigned counter = 0;  // what the counter shows after the event
  Rect rect{};           // the window's rectangle when it opened
};
const std::vector<LoadingDialogEvent>& LoadingDialogEvents();
void FailLoadingDialog(bool fail);
// While on, every update keeps a copy of the dialog's picture as ARGB pixels.
void KeepLoadingDialogFrames(bool on);
const std::vector<uint32_t>& LoadingDialogFrame(int& width, int& height);

}  // namespace seams

}  // namespace kv::platform
