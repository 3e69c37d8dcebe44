// ALSA prints its configuration errors to standard error by itself: eight lines at
// every start on a machine without a sound card, though SDL reports the failure that
// matters and the engine logs it. While a QuietAlsa lives, what ALSA raises on this
// thread is dropped; the thread's own handler is put back after, and other threads
// never notice. libasound is reached through SDL's loader, as SDL's driver may be:
// no link dependency, and nothing happens where ALSA is not installed (or on Windows,
// which has none).
#pragma once

namespace kv::platform {

class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Function = void (*)();  // ALSA's types stay in the source file
  void* library_ = nullptr;
  Function setLocal_ = nullptr;  // snd_lib_error_set_local
  Function previous_ = nullptr;  // the handler the thread had
};

}  // namespace kv::platform
