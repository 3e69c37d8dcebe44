// Modal message boxes. With no display they print "Caption: text" to standard error.
#pragma once
#include <string>

namespace kv::platform {

struct Window;

enum class MessageBoxIcon { Information, Warning, Error };

// Shown at once on the calling thread, unless another thread runs the message loop:
// then the box waits for that thread's next pump and the call returns at once.
void ShowMessageBox(Window* owner, const std::wstring& text, const std::wstring& caption,
                    MessageBoxIcon icon);

// SDL resets its keyboard and mouse state around every box it shows, and the thread
// that runs the message loop reads that state meanwhile, so boxes of other threads are
// handed to that thread while a loop runs.
// The calling thread runs a message loop from now on (while none runs yet).
void BeginMessageLoop();
// On the loop's thread, at each pump: shows the boxes other threads raised since.
void ShowWaitingMessageBoxes();
// On the loop's thread when its loop ends: shows what waits; later boxes show at once.
void EndMessageLoop();
// At unload: prints what still waits, as a box with no display would; later boxes
// show at once.
void PrintWaitingMessageBoxes();

}  // namespace kv::platform
