// The TCP client on loopback, with raw listening sockets as its servers.
#include <atomic>
#include <string>
#include <thread>

#include "net_test_support.h"
#include "platform/test_seams.h"

namespace {

using namespace nettest;

void StartClient(uint16_t port) { kv::CreateClient(L"127.0.0.1", port); }

TEST(NetworkClient, ConnectsExchangesTextsAndReportsTheEnd) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  RawSocket listener = RawSocket::Listen();
  StartClient(listener.Port());
  RawSocket server = listener.Accept(3s);
  ASSERT_TRUE(server.Valid());
  ASSERT_EQ(rec.Count(Event::Connected), 1u);  // before CreateClient returned
  const int socket = rec.SocketOf(Event::Connected, 0);
  EXPECT_GT(socket, 0);

  char hello[] = "hello server";
  kv::NetSend(0, hello);
  EXPECT_EQ(server.Receive(13), std::string("hello server\0", 13));
  ASSERT_TRUE(server.Send(std::string("abc\0", 4)));
  ASSERT_TRUE(rec.WaitForCount(Event::Data, 1));
  const Event data = rec.Events().back();
  EXPECT_EQ(data.socket, socket);
  EXPECT_EQ(data.bytes, std::string("abc\0", 4));
  EXPECT_TRUE(data.zeroAfter);

  server.Close();
  ASSERT_TRUE(WaitForNetworkThreads(0));
  EXPECT_EQ(rec.Count(Event::Disconnected, socket), 1u);
  char late[] = "late";
  kv::NetSend(0, late);  // the client socket is gone: nothing to send on
  EXPECT_EQ(rec.Events().size(), 3u);
}

TEST(NetworkClient, LaterClientTakesOverTheClientSocket) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  RawSocket first = RawSocket::Listen();
  RawSocket second = RawSocket::Listen();
  StartClient(first.Port());
  StartClient(second.Port());
  RawSocket toFirst = first.Accept(3s);
  RawSocket toSecond = second.Accept(3s);
  ASSERT_TRUE(toFirst.Valid() && toSecond.Valid());
  ASSERT_EQ(rec.Count(Event::Connected), 2u);

  char text[] = "x";
  kv::NetSend(0, text);
  EXPECT_EQ(toSecond.Receive(2), std::string("x\0", 2));
  EXPECT_EQ(toFirst.ReceiveAny(200ms), "");

  // The first connection still ends on request, and only it.
  const int firstSocket = rec.SocketOf(Event::Connected, 0);
  kv::CloseConnect(firstSocket);
  EXPECT_TRUE(toFirst.EndedByPeer());
  ASSERT_TRUE(WaitForNetworkThreads(1));
  EXPECT_EQ(rec.Count(Event::Disconnected), 1u);
  EXPECT_EQ(rec.Count(Event::Disconnected, firstSocket), 1u);
  kv::NetSend(0, text);
  EXPECT_EQ(toSecond.Receive(2), std::string("x\0", 2));
}

// A server that never reads fills the buffers; a send to it then gives up after the
// send timeout instead of holding the caller, and the client ends that connection as a
// server that was lost.
TEST(NetworkClient, ServerThatStopsReadingIsLostWhenASendToItTimesOut) {
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  kv::SetConnectionSendTimeout(200);
  RawSocket listener = RawSocket::Listen();
  StartClient(listener.Port());
  RawSocket stuck = listener.Accept(3s);
  ASSERT_TRUE(stuck.Valid());
  const int socket = rec.SocketOf(Event::Connected, 0);

  const bool lost = SendUntilDisconnected(0, stuck);
  ASSERT_TRUE(lost) << "a send to a server that never reads did not end";
  EXPECT_EQ(rec.SocketOf(Event::Disconnected, 0), socket);
  EXPECT_TRUE(stuck.EndedByPeer(10s));
  ASSERT_TRUE(WaitForNetworkThreads(0));
  char late[] = "late";
  kv::NetSend(0, late);  // no client socket any more: nothing waits
  EXPECT_EQ(rec.Count(Event::Disconnected), 1u);
}

TEST(NetworkClient, ServerStartAfterClientDoesNothing) {
  testing::internal::CaptureStdout();
  RawSocket listener = RawSocket::Listen();
  StartClient(listener.Port());
  RawSocket server = listener.Accept(3s);
  ASSERT_TRUE(server.Valid());
  const uint16_t port = FreePort();
  kv::CreateServer(L"127.0.0.1", port);

  EXPECT_FALSE(RawSocket::Connect(port).Valid());
  EXPECT_EQ(kv::RunningNetworkThreads(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(NetworkClient, FailedConnectionsPrintConnectFailedAndCallNothing) {
  kv::platform::seams::CaptureMessageBoxes(true);
  testing::internal::CaptureStdout();
  Recorder& rec = Recorder::Get();
  Recorder::Register();
  const uint16_t closedPort = FreePort();
  const wchar_t* const addresses[] = {
      L"127.0.0.1",  // nothing listens on the port
      nullptr,       // no address
      L"",
      L"localhost",  // names are not looked up
      L"127.0.0.1                                 x",  // longer than the address buffer
  };
  for (const wchar_t* address : addresses) kv::CreateClient(address, closedPort);
  ASSERT_TRUE(WaitForNetworkThreads(0));

  std::string expected;
  for (size_t i = 0; i < std::size(addresses); ++i) expected += "connect failed";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  EXPECT_EQ(rec.Events().size(), 0u);
  EXPECT_EQ(kv::platform::seams::CapturedMessageBoxes().size(), 0u);
}

}  // namespace
