// The network at library unload: threads still running must not outlive their state
// or call into a program that is ending.
#include <atomic>
#include <string>

#include "net_test_support.h"
#include "network/network_lifecycle.h"
#include "platform/test_seams.h"

namespace {

using namespace nettest;

TEST(NetworkUnload, EndsConnectionsWithoutCallingBackAndIgnoresLaterCalls) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  const uint16_t port = FreePort();
  kv::CreateServer(L"127.0.0.1", port);
  RawSocket a = RawSocket::Connect(port);
  RawSocket b = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return kv::ConnectedPeers().size() == 2; }));

  kv::TeardownNetwork();
  EXPECT_TRUE(a.EndedByPeer());
  EXPECT_TRUE(b.EndedByPeer());
  EXPECT_EQ(rec.Count(Event::Disconnected), 0u);
  EXPECT_FALSE(RawSocket::Connect(port).Valid());  // the listening socket is closed

  char text[] = "after unload";
  kv::NetSend(3, text);
  kv::CloseConnect(3);
  kv::CreateServer(L"127.0.0.1", port);
  kv::CreateClient(L"127.0.0.1", port);
  EXPECT_EQ(kv::NetIni(nullptr, nullptr, nullptr), true);
  EXPECT_TRUE(kv::ConnectedPeers().empty());
  EXPECT_FALSE(RawSocket::Connect(port).Valid());
}

// The accept thread that waits for descriptors ends at unload, though accept still
// fails for want of descriptors.
#if !defined(_WIN32)  // descriptor limits are POSIX
TEST(NetworkUnload, EndsAServerThatWaitsForDescriptors) {
  kv::platform::seams::CaptureMessageBoxes(true);
  const uint16_t port = FreePort();
  kv::CreateServer(L"127.0.0.1", port);
  // The accept thread ends below while no descriptor is free, and so while the
  // sanitizers' own checks of its std::thread record cannot open the pipe they probe
  // memory with. One network thread that ends first makes those checks known.
  {
    RawSocket probe = RawSocket::Connect(port);
    ASSERT_TRUE(WaitUntil([] { return kv::ConnectedPeers().size() == 1; }));
  }
  ASSERT_TRUE(WaitForNetworkThreads(1));
  std::this_thread::sleep_for(200ms);  // its std::thread record is freed after the count
  // Two connections into a process without a free descriptor: an accept already
  // waiting in the kernel may hold one in reserve for the first, never for both.
  RawSocket first(kv::platform::CreateTcpSocket());
  RawSocket second(kv::platform::CreateTcpSocket());
  DescriptorShortage shortage;
  ASSERT_TRUE(shortage.Active());
  ASSERT_TRUE(kv::platform::ConnectSocket(first.Handle(), Loopback(), port));
  ASSERT_TRUE(kv::platform::ConnectSocket(second.Handle(), Loopback(), port));
  ASSERT_TRUE(WaitUntil([] { return kv::AcceptShortagesMet() > 0; }));

  kv::TeardownNetwork();
  EXPECT_FALSE(kv::NetworkLeftToThreads());
  shortage.End();
  EXPECT_TRUE(kv::platform::seams::CapturedMessageBoxes().empty());
}
#endif

std::atomic<bool> g_callbackDone{false};
void SlowConnected(int) {
  std::this_thread::sleep_for(2500ms);
  g_callbackDone = true;
}

// A callback that outlasts the unload's wait keeps a working state under it.
TEST(NetworkUnload, CallbackStillRunningAfterTheWaitFindsItsStateIntact) {
  kv::NetIni(nullptr, SlowConnected, nullptr);
  const uint16_t port = FreePort();
  kv::CreateServer(L"127.0.0.1", port);
  RawSocket a = RawSocket::Connect(port);
  std::this_thread::sleep_for(100ms);  // the callback is running now

  const auto start = std::chrono::steady_clock::now();
  kv::TeardownNetwork();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(g_callbackDone);
  EXPECT_TRUE(a.EndedByPeer());
  // After the callback the accept thread lists the peer, starts no reader (the unload
  // has begun), closes the socket and ends: all on the state the unload left to it.
  EXPECT_TRUE(WaitUntil([] { return g_callbackDone.load(); }, 5s));
  std::this_thread::sleep_for(300ms);
}

}  // namespace
