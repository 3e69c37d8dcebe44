#include "relay.h"

#include <kivrel.h>

#include <algorithm>
#include <cstring>
#include <memory>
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

// A connected peer. Relays send to it outside the peer lock, so one peer that stops
// reading holds up only the relays that reach it (the engine ends it after its send
// timeout), never the list. Shared, so a relay that took it from the list can still
// send while it leaves; once it has left, its socket number may be handed to a
// newcomer and nothing is sent on it any more.
struct Peer {
  explicit Peer(int s) : socket(s) {}
  const int socket;
  std::mutex sendLock;  // held for a send, and to mark the peer gone
  bool gone = false;    // guarded by sendLock
};
using Peers = std::vector<std::shared_ptr<Peer>>;

// Guarded by the peer lock, which is held only for short changes and reads of the
// list. Never destroyed: network threads may still call in while the process ends.
struct RelayState {
  std::mutex peerLock;
  Peers peers;
  std::vector<PendingText> pending;
  std::FILE* out = stdout;
};
RelayState& g_relay = *new RelayState;
std::mutex& g_peerLock = g_relay.peerLock;
Peers& g_peers = g_relay.peers;
std::vector<PendingText>& g_pending = g_relay.pending;
std::FILE*& g_out = g_relay.out;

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

void TakeText(std::string& pending, std::vector<std::string>& texts) {
  texts.push_back(std::move(pending));
  pending.clear();
}

Peers OthersThan(int socket) {
  Peers others;
  for (const auto& peer : g_peers)
    if (peer->socket != socket) others.push_back(peer);
  return others;
}

// Called without the peer lock.
void PassOn(const Peers& to, std::vector<std::string>& texts) {
  for (std::string& text : texts) {
    for (const auto& peer : to) {
      std::lock_guard<std::mutex> lock(peer->sendLock);
      if (!peer->gone) NetSend(peer->socket, text.data());
    }
  }
}

}  // namespace

void SetRelayOutput(std::FILE* out) {
  std::lock_guard<std::mutex> lock(g_peerLock);
  g_out = out;
}

// A chunk may hold several texts, or the start or the rest of one: texts are passed
// on whole, one by one, each as it completes.
void RelayData(int socket, char* bytes, int count) {
  std::vector<std::string> texts;
  Peers to;
  {
    std::lock_guard<std::mutex> lock(g_peerLock);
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
        if (pending.size() == kLongestText) TakeText(pending, texts);
      }
      if (zero) {
        TakeText(pending, texts);
        at = zero + 1;
      }
    }
    if (!texts.empty()) to = OthersThan(socket);
  }
  PassOn(to, texts);
}

void RelayConnected(int socket) {
  auto peer = std::make_shared<Peer>(socket);
  std::lock_guard<std::mutex> lock(g_peerLock);
  Report("Клиент подключился. ИД: ", socket);
  g_peers.push_back(std::move(peer));
}

void RelayDisconnected(int socket) {
  std::shared_ptr<Peer> leaving;
  std::vector<std::string> last;
  Peers to;
  {
    std::lock_guard<std::mutex> lock(g_peerLock);
    Report("Клиент отключился. ИД: ", socket);
    const auto peer = std::find_if(g_peers.begin(), g_peers.end(),
                                   [socket](const auto& p) { return p->socket == socket; });
    if (peer != g_peers.end()) {
      leaving = *peer;
      g_peers.erase(peer);
    }
    // What the peer sent last without a terminating zero still goes out.
    for (auto it = g_pending.begin(); it != g_pending.end(); ++it) {
      if (it->socket != socket) continue;
      if (!it->text.empty()) {
        last.push_back(std::move(it->text));
        to = OthersThan(socket);
      }
      g_pending.erase(it);
      break;
    }
  }
  // Waits for a relay that is sending to it; the engine closes the socket only after
  // this callback, so no send reaches the number once it is handed out again.
  if (leaving) {
    std::lock_guard<std::mutex> lock(leaving->sendLock);
    leaving->gone = true;
  }
  PassOn(to, last);
}

int RelayPeerCount() {
  std::lock_guard<std::mutex> lock(g_peerLock);
  return static_cast<int>(g_peers.size());
}
