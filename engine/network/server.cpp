// The TCP server: one thread accepts connections, one thread per peer receives.
#include <chrono>
#include <string>
#include <thread>

#include "network/network_state.h"
#include "platform/net_socket.h"

namespace kv {

namespace {

constexpr int kBacklog = 10;
// Out of descriptors, the accept thread pauses this long before it tries again.
constexpr auto kAcceptBackOff = std::chrono::milliseconds(100);

void PeerThread(NetworkState& net, const std::shared_ptr<Connection>& peer) {
  ReceiveChunks(net, peer->socket);
  {
    std::lock_guard<std::mutex> lock(net.disconnectLock);
    const PeerCallback disconnected = net.onDisconnected.load();
    if (disconnected && !net.stopping) disconnected(peer->socket);
  }
  RemoveConnection(net, peer);
  CloseConnection(*peer);
}

// Connected callback first, then the client list, then the reading: no data of a
// peer reaches the program before its connected callback has returned.
void TakePeer(NetworkState& net, int socket) {
  BoundSends(net, socket);
  const std::shared_ptr<Connection> peer = AddConnection(net, socket, SocketRole::ServerPeer);
  {
    std::lock_guard<std::mutex> lock(net.connectLock);
    const PeerCallback connected = net.onConnected.load();
    if (connected && !net.stopping) connected(socket);
  }
  {
    std::lock_guard<std::mutex> lock(net.listLock);
    peer->listed = true;
  }
  if (StartNetworkThread(net, [&net, peer] { PeerThread(net, peer); })) return;
  ShowNetworkError(net, L"Cant create tread");
  if (net.stopping) {  // nobody will read it: close it now
    RemoveConnection(net, peer);
    CloseConnection(*peer);
  }
}

// A message box says only "Cant bind"; the console gets where and why.
void ExplainNoListening(NetworkState& net, const std::string& where, uint16_t port,
                        const std::string& why) {
  WriteWarning(net, ("Network: cannot listen on " + where + ":" + std::to_string(port) + ": " +
                     why + "\n").c_str());
}

void ServerThread(NetworkState& net, const std::optional<std::string>& address, uint16_t port,
                  const std::shared_ptr<StartSignal>& started) {
  std::string why;
  const int listening = platform::CreateTcpSocket(&why);
  if (listening == platform::kNoSocket) ShowNetworkError(net, L"Cant create socket");
  std::shared_ptr<Connection> listener;
  if (listening != platform::kNoSocket)
    listener = AddConnection(net, listening, SocketRole::Listening);

  uint32_t where = 0;
  const bool parsed = ServerBindAddress(address, where);
  const std::string shown = parsed ? platform::Ipv4Text(where) : *address;
  if (!parsed) why = "not an IPv4 address";
  const bool bound = parsed && listening != platform::kNoSocket &&
                     platform::BindSocket(listening, where, port, &why);
  if (!bound) {
    ExplainNoListening(net, shown, port, why);
    ShowNetworkError(net, L"Cant bind");
  }
  // A socket that is not bound would listen on a random port of every address; left
  // unlistening, its accept fails as the server's failure path expects.
  const bool listens = bound && platform::ListenSocket(listening, kBacklog, &why);
  if (bound && !listens) ExplainNoListening(net, shown, port, why);
  if (listens) WriteConsole(net, "Start server\n");
  started->Set();

  // Running out of descriptors passes once some connection ends: the waiting
  // connections stay in the backlog meanwhile. Said once per such episode.
  bool waitingForDescriptors = false;
  for (;;) {
    platform::AcceptFailure failure = platform::AcceptFailure::None;
    const int socket = platform::AcceptConnection(listening, failure);
    if (socket != platform::kNoSocket) {
      waitingForDescriptors = false;
      TakePeer(net, socket);
      continue;
    }
    if (failure != platform::AcceptFailure::OutOfResources || net.stopping) break;
    if (!waitingForDescriptors)
      WriteWarning(net, "Network: out of descriptors or memory, new connections wait until some are free\n");
    waitingForDescriptors = true;
    ++net.acceptShortages;
    std::this_thread::sleep_for(kAcceptBackOff);
  }
  ShowNetworkError(net, L"Invalid accept");
  if (listener) {
    RemoveConnection(net, listener);
    CloseConnection(*listener);
  }
}

}  // namespace

void CreateServer(const wchar_t* address, int port) {
  StartEndpoint(true, address, port, ServerThread);
}

}  // namespace kv
