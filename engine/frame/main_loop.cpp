// The main loop for programs the engine owns, and single frames for hosts.
#include "frame/engine_window.h"
#include "frame/render_pass.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "input/input_lifecycle.h"
#include "input/input_state.h"
#include "kivrel.h"
#include "platform/message_box.h"
#include "platform/native_answers.h"
#include "resources/resource_lifecycle.h"
#include "sound/sound_lifecycle.h"

namespace kv {

namespace {

bool ShouldStop() {
  if (g_window.lastMessage.kind == platform::MessageKind::Quit) return true;
  // Without a window nothing could ever post the quit that ends the loop.
  return g_window.window == nullptr;
}

}  // namespace

void RunEngine(void (*frame)()) {
  platform::BeginMessageLoop();
  ShowEngineWindow();
  while (!ShouldStop()) {
    if (platform::PeekAppMessage(g_window.lastMessage)) {
      platform::DispatchAppMessage(g_window.lastMessage);
      continue;  // messages always come before frames, one per pass
    }
    platform::StartNativeFrame();
    ForgetFolderListing();
    if (InputInitialised() && MouseDeviceExists()) PollMouse();
    if (frame) frame();
    if (g_graphics.initialised && CheckDevice())
      RenderFrame(RenderScene);
    else
      DropQueuedRequests();
    // Pictures deleted during the frame are freed once no request can draw them.
    ReleaseDeletedTextures();
    if (SoundEngineExists()) UpdateSounds();
  }
  platform::EndMessageLoop();
}

// A host's loop is the one that asks for frames: message boxes of other threads wait
// for its next frame.
void Work() {
  // What a host's window said is kept until here: the host reads keys and the cursor
  // for its next frame after this.
  platform::StartNativeFrame();
  ForgetFolderListing();
  platform::BeginMessageLoop();
  platform::ShowWaitingMessageBoxes();
  if (g_graphics.initialised && CheckDevice()) {
    RenderFrame(RenderScene);
    ReleaseDeletedTextures();  // the queues that could draw them are empty now
  }
  if (SoundEngineExists()) UpdateSounds();
}

bool Resizing() {
  ResizeDevice();
  SetScreenSizeFromDevice();
  return true;
}

}  // namespace kv

void RunEngine(void (*frame)()) { kv::RunEngine(frame); }
void Work() { kv::Work(); }
bool Resizing() { return kv::Resizing(); }
