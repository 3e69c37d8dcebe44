#include "relay.h"

#include <kivrel.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The longest text that goes out in one piece (a send holds 1024 bytes with the zero).
constexpr size_t kLongestText = 1023;

struct PendingText {
  int socket;
  std::string text;  // bytes of a text whose terminating zero has not arrived yet
};

// Takes turns in the order of asking. A plain mutex goes back to the thread that just
// released it: a peer with a long backlog of texts would keep the relay to itself, and
// a new peer could not even be listed (its connection waits in the backlog, and once
// that is full new ones are refused).
class TurnLock {
 public:
  void lock() {
    std::unique_lock<std::mutex> hold(lock_);
    const unsigned long mine = next_++;
    turn_.wait(hold, [&] { return serving_ == mine; });
  }
  void unlock() {
    std::lock_guard<std::mutex> hold(lock_);
    ++serving_;
    turn_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable turn_;
  unsigned long next_ = 0, serving_ = 0;
};

// Everything below is guarded by the peer lock. Relays send while holding it, so a
// peer cannot leave the list in the middle of one.
TurnLock g_peerLock;
std::vector<int> g_peers;
std::vector<PendingText> g_pending;
std::FILE* g_out = stdout;

void Report(const char* what, int socket) {
  if (!g_out) return;
  std::fprintf(g_out, "%s%d\n", what, socket);
  std::fflush(g_out);
}

std::string& PendingOf(int socket) {
  for (PendingText& pending : g_pending)
    if (pending.socket == socket) return pending.text;
  g_pending.push_back({socket, std::string()});
  return g_pending.back().text;
}

void PassOn(int from, std::string& text) {
  for (int peer : g_peers)
    if (peer != from) NetSend(peer, text.data());
}

}  // namespace

void SetRelayOutput(std::FILE* out) {
  std::lock_guard<TurnLock> lock(g_peerLock);
  g_out = out;
}

// A chunk may hold several texts, or the start or the rest of one: texts are passed
// on whole, one by one, each as it completes.
void RelayData(int socket, char* bytes, int count) {
  std::lock_guard<TurnLock> lock(g_peerLock);
  std::string& pending = PendingOf(socket);
  const char* at = bytes;
  const char* end = bytes + std::max(count, 0);
  while (at < end) {
    const char* zero = static_cast<const char*>(std::memchr(at, '\0', end - at));
    const char* stop = zero ? zero : end;
    while (at < stop) {  // a text too long for one send goes out in pieces
      const size_t room = kLongestText - pending.size();
      const size_t take = std::min(room, static_cast<size_t>(stop - at));
      pending.append(at, take);
      at += take;
      if (pending.size() == kLongestText) {
        PassOn(socket, pending);
        pending.clear();
      }
    }
    if (zero) {
      PassOn(socket, pending);
      pending.clear();
      at = zero + 1;
    }
  }
}

void RelayConnected(int socket) {
  std::lock_guard<TurnLock> lock(g_peerLock);
  Report("Клиент подключился. ИД: ", socket);
  g_peers.push_back(socket);
}

void RelayDisconnected(int socket) {
  std::lock_guard<TurnLock> lock(g_peerLock);
  Report("Клиент отключился. ИД: ", socket);
  const auto peer = std::find(g_peers.begin(), g_peers.end(), socket);
  if (peer != g_peers.end()) g_peers.erase(peer);
  // What the peer sent last without a terminating zero still goes out.
  for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
    if (it->socket != socket) continue;
    if (!it->text.empty()) PassOn(socket, it->text);
    g_pending.erase(it);
    break;
  }
}

int RelayPeerCount() {
  std::lock_guard<TurnLock> lock(g_peerLock);
  return static_cast<int>(g_peers.size());
}
