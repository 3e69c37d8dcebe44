// The TCP server on loopback, with raw sockets as its peers.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "kivrel.h"
#include "net_test_support.h"
#include "platform/test_seams.h"

namespace {

using namespace nettest;
using kv::ConnectedPeers;

void StartServer(uint16_t port) { kv::CreateServer(L"127.0.0.1", port); }

TEST(NetworkServer, EachPeerIsConnectedBeforeItsDataAndTextsGoToOnePeer) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  rec.SetDelay(Event::Connected, 150ms);  // data that came early must wait for it
  const uint16_t port = FreePort();
  StartServer(port);

  RawSocket a = RawSocket::Connect(port);
  ASSERT_TRUE(a.Valid());
  ASSERT_TRUE(a.Send(std::string("from A\0", 7)));
  RawSocket b = RawSocket::Connect(port);
  ASSERT_TRUE(b.Valid());
  ASSERT_TRUE(b.Send(std::string("from B\0", 7)));
  ASSERT_TRUE(rec.WaitForCount(Event::Data, 2));

  const std::vector<Event> events = rec.Events();
  int socketA = -1, socketB = -1;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    if (e.kind != Event::Data) continue;
    EXPECT_EQ(e.bytes.size(), 7u);
    EXPECT_EQ(e.bytes.back(), '\0');
    EXPECT_TRUE(e.zeroAfter);
    (e.bytes.rfind("from A", 0) == 0 ? socketA : socketB) = e.socket;
    bool connectedBefore = false;
    for (size_t j = 0; j < i; ++j)
      connectedBefore |= events[j].kind == Event::Connected && events[j].socket == e.socket;
    EXPECT_TRUE(connectedBefore) << "data of socket " << e.socket << " before its connected callback";
  }
  ASSERT_NE(socketA, socketB);
  EXPECT_EQ(ConnectedPeers(), (std::vector<int>{socketA, socketB}));

  char text[] = "hello B";
  kv::NetSend(socketB, text);
  EXPECT_EQ(b.Receive(8), std::string("hello B\0", 8));
  EXPECT_EQ(a.ReceiveAny(200ms), "");
}

TEST(NetworkServer, DisconnectedCallbacksNeverOverlapAndComeOncePerPeer) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  rec.SetDelay(Event::Disconnected, 40ms);
  const uint16_t port = FreePort();
  StartServer(port);

  std::vector<RawSocket> peers;
  for (int i = 0; i < 4; ++i) peers.push_back(RawSocket::Connect(port));
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 4; }));
  const std::vector<int> sockets = ConnectedPeers();
  for (RawSocket& peer : peers) peer.Close();

  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().empty(); }));
  EXPECT_TRUE(WaitForNetworkThreads(1));  // only the accept thread is left
  EXPECT_EQ(rec.MostAtOnce(Event::Disconnected), 1);
  for (int socket : sockets) EXPECT_EQ(rec.Count(Event::Disconnected, socket), 1u) << socket;
}

// What netserver does with a chunk, on the engine's own client list.
void RelayToOthers(int socket, char* bytes, int) {
  for (int peer : ConnectedPeers())
    if (peer != socket) kv::NetSend(peer, bytes);
}

TEST(NetworkServer, PeerLeavingDuringARelayIsReportedOnceAndLeavesTheList) {
  Recorder& rec = Recorder::Get();
  kv::NetIni(RelayToOthers, Recorder::OnConnected, Recorder::OnDisconnected);
  const uint16_t port = FreePort();
  StartServer(port);
  RawSocket a = RawSocket::Connect(port);
  RawSocket b = RawSocket::Connect(port);
  RawSocket c = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 3; }));
  const int socketB = ConnectedPeers()[1];

  // A talks without pause; B reads a little and leaves in the middle of it. Sends to
  // B after it has gone must neither fail the process (broken pipe) nor reach anyone.
  constexpr int kTexts = 400;
  std::thread talker([&a] {
    for (int i = 0; i < kTexts; ++i) {
      const std::string text = "tick " + std::to_string(i);
      a.Send(std::string_view(text.c_str(), text.size() + 1));
      if (i % 50 == 0) std::this_thread::sleep_for(2ms);
    }
  });
  EXPECT_FALSE(b.Receive(200).empty());
  b.Close();
  talker.join();

  // The relay goes on to the peers still listed.
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 2; }));
  std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(a.Send(std::string("last\0", 5)));
  std::string atC;
  for (int reads = 0; reads < 1000; ++reads) {
    const std::string got = c.ReceiveAny(300ms);
    if (got.empty()) break;
    atC += got;
  }
  EXPECT_EQ(atC.rfind("tick 0", 0), 0u);
  EXPECT_GE(atC.size(), 5u);
  EXPECT_EQ(atC.substr(atC.size() - 5), std::string("last\0", 5));

  const std::vector<int> peers = ConnectedPeers();
  EXPECT_EQ(std::count(peers.begin(), peers.end(), socketB), 0);
  EXPECT_EQ(rec.Count(Event::Disconnected), 1u);
  EXPECT_EQ(rec.Count(Event::Disconnected, socketB), 1u);
  EXPECT_EQ(a.ReceiveAny(100ms), "");
}

// A peer that never reads fills its buffers; a send to it then gives up after the
// send timeout, and the engine ends that peer like any other that left.
TEST(NetworkServer, PeerThatStopsReadingIsDisconnectedWhenASendToItTimesOut) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  kv::SetConnectionSendTimeout(200);
  const uint16_t port = FreePort();
  StartServer(port);
  RawSocket stuck = RawSocket::Connect(port);
  RawSocket reader = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 2; }));
  const int socketStuck = ConnectedPeers()[0];
  const int socketReader = ConnectedPeers()[1];

  const bool dropped = SendUntilDisconnected(socketStuck, stuck);
  ASSERT_TRUE(dropped) << "a send to a peer that never reads did not end";
  EXPECT_EQ(rec.SocketOf(Event::Disconnected, 0), socketStuck);
  EXPECT_TRUE(stuck.EndedByPeer(10s));
  EXPECT_EQ(ConnectedPeers(), std::vector<int>{socketReader});

  char text[] = "still served";
  kv::NetSend(socketReader, text);
  EXPECT_EQ(reader.Receive(13), std::string("still served\0", 13));
}

TEST(NetworkServer, SendAndCloseActOnlyOnSocketsTheEngineHoldsOpen) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  const uint16_t port = FreePort();
  StartServer(port);
  RawSocket a = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 1; }));
  const int socketA = ConnectedPeers()[0];

  // The test's own end of the connection is a socket of this process, but not one the
  // engine handed out: nothing may be sent on it or shut down.
  char stray[] = "stray";
  kv::NetSend(a.Handle(), stray);
  kv::CloseConnect(a.Handle());
  ASSERT_TRUE(a.Send(std::string("still here\0", 11)));
  ASSERT_TRUE(rec.WaitForCount(Event::Data, 1));
  EXPECT_EQ(rec.Events().back().bytes, std::string("still here\0", 11));

  kv::CloseConnect(socketA);
  EXPECT_TRUE(a.EndedByPeer());
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().empty(); }));
  kv::CloseConnect(socketA);  // closed once: a second close finds nothing
  char late[] = "late";
  kv::NetSend(socketA, late);
  EXPECT_TRUE(WaitForNetworkThreads(1));
  EXPECT_EQ(rec.Count(Event::Disconnected, socketA), 1u);
  EXPECT_EQ(rec.Count(Event::Data), 1u);
}

TEST(NetworkServer, NetSendSendsAtMost1024BytesAndCutsTheCallersText) {
  const uint16_t port = FreePort();
  StartServer(port);
  RawSocket a = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 1; }));
  const int socketA = ConnectedPeers()[0];

  struct Case {
    size_t length, sentChars;
  } const cases[] = {{0, 0}, {5, 5}, {1023, 1023}, {1024, 1023}, {2000, 1023}};
  for (const Case& c : cases) {
    std::vector<char> text(c.length + 1, 'x');
    text[c.length] = '\0';
    kv::NetSend(socketA, text.data());
    const std::string got = a.Receive(c.sentChars + 1);
    EXPECT_EQ(got, std::string(c.sentChars, 'x') + '\0') << c.length;
    EXPECT_EQ(std::strlen(text.data()), c.sentChars) << c.length;
  }
  EXPECT_EQ(a.ReceiveAny(200ms), "");
}

TEST(NetworkServer, AcceptsAndReadsWithoutCallbacks) {
  const uint16_t port = FreePort();
  StartServer(port);
  RawSocket a = RawSocket::Connect(port);
  ASSERT_TRUE(WaitUntil([] { return ConnectedPeers().size() == 1; }));
  char text[] = "hi";
  kv::NetSend(ConnectedPeers()[0], text);
  EXPECT_EQ(a.Receive(3), std::string("hi\0", 3));
  // The peer's data is read and its end is noticed with no callback to call.
  ASSERT_TRUE(a.Send(std::string(5000, 'y')));
  a.Close();
  EXPECT_TRUE(WaitUntil([] { return ConnectedPeers().empty(); }));
  EXPECT_TRUE(WaitForNetworkThreads(1));
}

TEST(NetworkServer, SecondServerOnABusyPortReportsBindThenAcceptFailure) {
  kv::platform::seams::CaptureMessageBoxes(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  const uint16_t port = FreePort();
  StartServer(port);
  StartServer(port);
  ASSERT_TRUE(WaitForNetworkThreads(1));  // the second server's thread has ended
  // Only the server that listens says so; the other names its port and the reason.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Start server\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Network: cannot listen on 127.0.0.1:" + std::to_string(port) +
                ": Address already in use\n");

  const auto& boxes = kv::platform::seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Cant bind");
  EXPECT_EQ(boxes[1].text, L"Invalid accept");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, L"Error");
    // No loop runs (a console program): shown at once by the server's thread.
    EXPECT_NE(box.thread, std::this_thread::get_id());
  }

  RawSocket a = RawSocket::Connect(port);  // the first server still serves
  EXPECT_TRUE(rec.WaitForCount(Event::Connected, 1));
}

TEST(NetworkServer, AnAddressThatIsNoIpv4IsNamedAndNothingListens) {
  kv::platform::seams::CaptureMessageBoxes(true);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const uint16_t port = FreePort();
  kv::CreateServer(L"localhost", port);
  ASSERT_TRUE(WaitForNetworkThreads(0));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Network: cannot listen on localhost:" + std::to_string(port) +
                ": not an IPv4 address\n");
  const auto& boxes = kv::platform::seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Cant bind");
  EXPECT_EQ(boxes[1].text, L"Invalid accept");
}

// While a host's loop runs (it asks for frames with Work), the server thread's boxes
// wait for the host's next frame and show on the host's thread; the server goes on.
TEST(NetworkServer, BoxesOfABusyPortWaitForTheHostsNextFrame) {
  kv::platform::seams::CaptureMessageBoxes(true);
  testing::internal::CaptureStdout();
  const uint16_t port = FreePort();
  StartServer(port);
  Work();
  StartServer(port);
  ASSERT_TRUE(WaitForNetworkThreads(1));  // the second server's thread has ended
  EXPECT_TRUE(kv::platform::seams::CapturedMessageBoxes().empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Start server\n");

  Work();
  const auto boxes = kv::platform::seams::CapturedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"Cant bind");
  EXPECT_EQ(boxes[1].text, L"Invalid accept");
  for (const auto& box : boxes) EXPECT_EQ(box.thread, std::this_thread::get_id());
}

#if !defined(_WIN32)  // descriptor limits are POSIX
// With no descriptor free, a waiting connection stays in the backlog and the server
// tries again; it takes the connection once descriptors are free, and says so once.
TEST(NetworkServer, AcceptWaitsOutADescriptorShortage) {
  kv::platform::seams::CaptureMessageBoxes(true);
  testing::internal::CaptureStderr();
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  const uint16_t port = FreePort();
  StartServer(port);
  // Made while descriptors are free. An accept already waiting in the kernel may hold
  // one in reserve for the first connection, never for both.
  RawSocket first(kv::platform::CreateTcpSocket());
  RawSocket second(kv::platform::CreateTcpSocket());
  DescriptorShortage shortage;
  ASSERT_TRUE(shortage.Active());
  ASSERT_TRUE(kv::platform::ConnectSocket(first.Handle(), Loopback(), port));
  ASSERT_TRUE(kv::platform::ConnectSocket(second.Handle(), Loopback(), port));
  // The server meets the shortage a few times and keeps going.
  ASSERT_TRUE(WaitUntil([] { return kv::AcceptShortagesMet() >= 3; }));
  EXPECT_LE(rec.Count(Event::Connected), 1u);
  shortage.End();

  ASSERT_TRUE(rec.WaitForCount(Event::Connected, 2));
  RawSocket later = RawSocket::Connect(port);
  ASSERT_TRUE(later.Valid());
  EXPECT_TRUE(rec.WaitForCount(Event::Connected, 3));
  EXPECT_TRUE(kv::platform::seams::CapturedMessageBoxes().empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Network: out of descriptors or memory, new connections wait until some are free\n");
}

#endif

TEST(NetworkServer, ClientStartAfterServerDoesNothing) {
  testing::internal::CaptureStdout();
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  RawSocket listener = RawSocket::Listen();
  StartServer(FreePort());
  kv::CreateClient(L"127.0.0.1", listener.Port());

  EXPECT_FALSE(listener.Accept(300ms).Valid());
  EXPECT_EQ(kv::RunningNetworkThreads(), 1);
  EXPECT_EQ(rec.Events().size(), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Start server\n");
}

}  // namespace
