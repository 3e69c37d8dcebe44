// Loopback peers made of raw sockets, and a recorder for the network callbacks.
#pragma once
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "network/network.h"
#include "platform/net_socket.h"

namespace nettest {

using namespace std::chrono_literals;
namespace platform = kv::platform;

inline uint32_t Loopback() {
  uint32_t address = 0;
  platform::ParseIpv4("127.0.0.1", address);
  return address;
}

// A raw socket of the test, closed when it goes out of scope.
class RawSocket {
 public:
  explicit RawSocket(int socket = platform::kNoSocket) : socket_(socket) {}
  RawSocket(RawSocket&& other) noexcept : socket_(other.socket_) { other.socket_ = platform::kNoSocket; }
  RawSocket& operator=(RawSocket&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
  }
  ~RawSocket() { Close(); }

  static RawSocket Connect(uint16_t port) {
    RawSocket raw(platform::CreateTcpSocket());
    if (!platform::ConnectSocket(raw.socket_, Loopback(), port)) raw.Close();
    return raw;
  }
  // Listens on 127.0.0.1 on a port the system picks.
  static RawSocket Listen() {
    RawSocket raw(platform::CreateTcpSocket());
    if (!platform::BindSocket(raw.socket_, Loopback(), 0) || !platform::ListenSocket(raw.socket_, 10))
      raw.Close();
    return raw;
  }

  bool Valid() const { return socket_ != platform::kNoSocket; }
  int Handle() const { return socket_; }
  uint16_t Port() const { return platform::LocalPort(socket_); }
  void Close() {
    platform::CloseSocket(socket_);
    socket_ = platform::kNoSocket;
  }

  RawSocket Accept(std::chrono::milliseconds wait) {
    if (!platform::WaitReadable(socket_, static_cast<int>(wait.count()))) return RawSocket();
    platform::AcceptFailure failure;
    return RawSocket(platform::AcceptConnection(socket_, failure));
  }
  bool Send(std::string_view bytes) {
    return platform::SendBytes(socket_, bytes.data(), static_cast<int>(bytes.size()));
  }
  // Reads until `count` bytes have come, the connection ends or the wait is over.
  std::string Receive(size_t count, std::chrono::milliseconds wait = 3s) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char buffer[4096];
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !platform::WaitReadable(socket_, static_cast<int>(left.count())))
        break;
      const size_t want = std::min(sizeof buffer, count - got.size());
      const int n = platform::ReceiveBytes(socket_, buffer, static_cast<int>(want));
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  // Whatever arrives within the wait (for "nothing arrives").
  std::string ReceiveAny(std::chrono::milliseconds wait) { return Receive(1 << 20, wait); }
  // True once the other side has ended the connection (unread data is skipped).
  bool EndedByPeer(std::chrono::milliseconds wait = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char buffer[4096];
    for (int reads = 0; reads < 10000; ++reads) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !platform::WaitReadable(socket_, static_cast<int>(left.count())))
        return false;
      if (platform::ReceiveBytes(socket_, buffer, sizeof buffer) <= 0) return true;
    }
    return false;
  }

 private:
  int socket_;
};

#if !defined(_WIN32)
// Takes every free descriptor of the process (under a lowered limit) until End()
// gives them back and restores the limit.
class DescriptorShortage {
 public:
  DescriptorShortage() {
    if (getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
    rlimit low = saved_;
    low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    if (setrlimit(RLIMIT_NOFILE, &low) != 0) return;
    Refill();
    active_ = true;
  }
  // Takes the descriptors that were freed since.
  void Refill() {
    for (RawSocket taken(platform::CreateTcpSocket()); taken.Valid();
         taken = RawSocket(platform::CreateTcpSocket()))
      taken_.push_back(std::move(taken));
  }
  ~DescriptorShortage() { End(); }
  bool Active() const { return active_; }
  void End() {
    taken_.clear();
    if (active_) setrlimit(RLIMIT_NOFILE, &saved_);
    active_ = false;
  }

 private:
  rlimit saved_{};
  std::vector<RawSocket> taken_;
  bool active_ = false;
};
#endif

// A port on 127.0.0.1 that nothing listens on just now.
inline uint16_t FreePort() {
  RawSocket probe = RawSocket::Listen();
  return probe.Port();
}

// Waits until the condition holds, at most `wait`.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds wait = 3s) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

inline bool WaitForNetworkThreads(int count, std::chrono::milliseconds wait = 3s) {
  return WaitUntil([count] { return kv::RunningNetworkThreads() == count; }, wait);
}

struct Event {
  enum Kind { Connected, Data, Disconnected } kind;
  int socket;
  std::string bytes;        // data: the bytes handed over
  bool zeroAfter = false;   // data: a zero byte followed them
};

// Every callback the network makes, in order. The callbacks can be made slow, and
// they note how many of one kind ever ran at the same time.
class Recorder {
 public:
  // Never destroyed: a connection the test leaves open may still call back while the
  // process ends.
  static Recorder& Get() {
    static Recorder* recorder = new Recorder;
    return *recorder;
  }
  static void OnData(int socket, char* bytes, int count) {
    Get().Add({Event::Data, socket, std::string(bytes, static_cast<size_t>(count)), bytes[count] == '\0'});
  }
  static void OnConnected(int socket) { Get().Timed(Event::Connected, socket); }
  static void OnDisconnected(int socket) { Get().Timed(Event::Disconnected, socket); }
  static void Register() { kv::NetIni(OnData, OnConnected, OnDisconnected); }

  void SetDelay(Event::Kind kind, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(lock_);
    delay_[kind] = delay;
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> lock(lock_);
    return events_;
  }
  int MostAtOnce(Event::Kind kind) {
    std::lock_guard<std::mutex> lock(lock_);
    return mostAtOnce_[kind];
  }
  size_t Count(Event::Kind kind, int socket = -1) {
    size_t n = 0;
    for (const Event& e : Events())
      if (e.kind == kind && (socket == -1 || e.socket == socket)) ++n;
    return n;
  }
  bool WaitForCount(Event::Kind kind, size_t count, std::chrono::milliseconds wait = 3s) {
    return WaitUntil([&] { return Count(kind) >= count; }, wait);
  }
  // The socket of the n-th callback of a kind (0-based), -1 if there is none.
  int SocketOf(Event::Kind kind, size_t n) {
    for (const Event& e : Events())
      if (e.kind == kind && n-- == 0) return e.socket;
    return -1;
  }

 private:
  void Add(Event event) {
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back(std::move(event));
  }
  void Timed(Event::Kind kind, int socket) {
    std::chrono::milliseconds delay;
    {
      std::lock_guard<std::mutex> lock(lock_);
      delay = delay_[kind];
      mostAtOnce_[kind] = std::max(mostAtOnce_[kind], ++running_[kind]);
    }
    std::this_thread::sleep_for(delay);
    std::lock_guard<std::mutex> lock(lock_);
    --running_[kind];
    events_.push_back({kind, socket, std::string(), false});
  }

  std::mutex lock_;
  std::vector<Event> events_;
  std::chrono::milliseconds delay_[3] = {0ms, 0ms, 0ms};
  int running_[3] = {0, 0, 0};
  int mostAtOnce_[3] = {0, 0, 0};
};

// Sends full-size texts to `socket` (0: the client's server) from a thread of its own
// until the engine reports a disconnection; true when it did within 20 s. A peer that
// never reads makes the sends block; if nothing is reported, `stuck` is closed so that
// the blocked send ends and the test can fail instead of hanging.
inline bool SendUntilDisconnected(int socket, RawSocket& stuck) {
  Recorder& rec = Recorder::Get();
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    std::string text(1023, 's');
    for (int i = 0; i < 100000 && sending && rec.Count(Event::Disconnected) == 0; ++i)
      kv::NetSend(socket, text.data());
  });
  const bool disconnected = rec.WaitForCount(Event::Disconnected, 1, 20s);
  sending = false;
  if (!disconnected) stuck.Close();
  sender.join();
  return disconnected;
}

}  // namespace nettest
