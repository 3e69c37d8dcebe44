// netserver's relay on the engine's server, with raw sockets as its clients.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net_test_support.h"
// The relay is a part of the netserver program, built into this test.
#include "../../../samples/netserver/relay.cpp"

namespace {

using namespace nettest;

const std::string kConnected = "Клиент подключился. ИД: ";
const std::string kDisconnected = "Клиент отключился. ИД: ";

// The relay's console lines, written to a file of the test's folder.
class Console {
 public:
  Console() : file_(std::fopen("relay.out", "w")) { SetRelayOutput(file_); }
  std::string Text() const {
    std::ifstream in("relay.out");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Has(const std::string& line) const {
    return Text().find(line + "\n") != std::string::npos;
  }

 private:
  std::FILE* file_;  // left open: the relay may still write while the process ends
};

uint16_t StartRelay() {
  NetIni(RelayData, RelayConnected, RelayDisconnected);
  const uint16_t port = FreePort();
  kv::CreateServer(L"127.0.0.1", port);
  return port;
}

// A client that keeps reading everything the relay sends it, on its own thread.
class Reader {
 public:
  explicit Reader(RawSocket socket) : socket_(std::move(socket)), thread_([this] { Run(); }) {}
  ~Reader() {
    stop_ = true;
    thread_.join();
  }
  std::string Got() {
    std::lock_guard<std::mutex> lock(lock_);
    return got_;
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(lock_);
    return got_.size();
  }
  bool Has(const std::string& text) {
    return WaitUntil([&] { return Got().find(text) != std::string::npos; }, 5s);
  }
  RawSocket& Socket() { return socket_; }

 private:
  void Run() {
    while (!stop_) {
      const std::string part = socket_.ReceiveAny(20ms);
      std::lock_guard<std::mutex> lock(lock_);
      got_ += part;
    }
  }
  RawSocket socket_;
  std::mutex lock_;
  std::string got_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Text i of a sender, long enough that a few thousand fill a peer's buffers.
std::string Numbered(char sender, int i) {
  std::string text = std::string(1, sender) + std::to_string(i) + ' ';
  text.resize(900, sender);
  return text + '\0';
}

// A text is relayed while it goes to a peer that stopped reading: the peer list stays
// free, so a newcomer is still reported and listed.
TEST(NetserverRelay, NewcomerIsListedWhileARelayWaitsForAPeerThatStopsReading) {
  kv::SetConnectionSendTimeout(0);  // the send waits until the stuck peer goes
  Console console;
  const uint16_t port = StartRelay();
  RawSocket stuck = RawSocket::Connect(port);
  RawSocket talker = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return RelayPeerCount() == 2; }));
  Reader reader(RawSocket::Connect(port));
  ASSERT_TRUE(WaitUntil([] { return RelayPeerCount() == 3; }));

  // The stuck peer comes first in the list: once its buffers are full the relay of the
  // talker's texts stops there, and the reader behind it gets nothing more.
  std::atomic<bool> talking{true};
  std::thread talk([&] {
    for (int i = 0; talking && i < 100000; ++i)
      if (!talker.Send(Numbered('t', i))) break;
  });
  size_t last = 0;
  const bool stalled = WaitUntil(
      [&] {
        const size_t now = reader.Size();
        const bool still = now > 0 && now == last;
        last = now;
        std::this_thread::sleep_for(300ms);
        return still;
      },
      20s);

  Reader newcomer(RawSocket::Connect(port));
  const bool listed = WaitUntil([] { return RelayPeerCount() == 4; });
  const std::string newcomerLine = kConnected + std::to_string(kv::ConnectedPeers().back());
  talking = false;
  stuck.Close();  // a reset ends the waiting send; the talker's last send then goes too
  talk.join();
  EXPECT_TRUE(stalled) << "the relay never waited for the peer that stops reading";
  EXPECT_TRUE(listed) << "a newcomer waited for the relay to the stuck peer";
  EXPECT_TRUE(WaitUntil([&] { return console.Has(newcomerLine); })) << console.Text();
}

// Under a steady chat, one peer that never reads is dropped after the send timeout and
// reported; the peers that read get every text in order, and a newcomer is served.
TEST(NetserverRelay, PeerThatStopsReadingIsDroppedAndTheReadersLoseNothing) {
  kv::SetConnectionSendTimeout(1000);  // long enough for a reader the scheduler keeps waiting
  Console console;
  const uint16_t port = StartRelay();
  RawSocket stuck = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return RelayPeerCount() == 1; }));
  const int stuckSocket = kv::ConnectedPeers()[0];
  Reader a(RawSocket::Connect(port));
  Reader b(RawSocket::Connect(port));
  ASSERT_TRUE(WaitUntil([] { return RelayPeerCount() == 3; }));

  constexpr int kTexts = 4000;  // several megabytes to the stuck peer: far past its buffers
  std::string fromA, fromB;
  for (int i = 0; i < kTexts; ++i) {
    fromA += Numbered('a', i);
    fromB += Numbered('b', i);
  }
  std::thread talkA([&] { a.Socket().Send(fromA); });
  std::thread talkB([&] { b.Socket().Send(fromB); });
  const bool gotAll = WaitUntil([&] { return a.Size() >= fromB.size() && b.Size() >= fromA.size(); }, 20s);
  if (!gotAll) stuck.Close();  // a reset ends a send that waits for ever
  talkA.join();
  talkB.join();
  ASSERT_TRUE(gotAll) << "a: " << a.Size() << " of " << fromB.size() << ", b: " << b.Size()
                      << " of " << fromA.size();
  EXPECT_TRUE(a.Got() == fromB) << "texts of b lost or out of order";
  EXPECT_TRUE(b.Got() == fromA) << "texts of a lost or out of order";

  EXPECT_TRUE(stuck.EndedByPeer(10s));
  EXPECT_TRUE(WaitUntil([&] { return console.Has(kDisconnected + std::to_string(stuckSocket)); }))
      << console.Text();
  EXPECT_EQ(RelayPeerCount(), 2);

  Reader newcomer(RawSocket::Connect(port));
  ASSERT_TRUE(WaitUntil([] { return RelayPeerCount() == 3; }));
  ASSERT_TRUE(a.Socket().Send(std::string("welcome\0", 8)));
  EXPECT_TRUE(newcomer.Has(std::string("welcome\0", 8)));
  EXPECT_TRUE(b.Has(std::string("welcome\0", 8)));
}

}  // namespace
