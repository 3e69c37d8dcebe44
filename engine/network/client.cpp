// The TCP client: one thread connects and then receives.
#include <string>

#include "network/network_state.h"
#include "platform/net_socket.h"

namespace kv {

namespace {

void ClientThread(NetworkState& net, const std::optional<std::string>& address, uint16_t port,
                  const std::shared_ptr<StartSignal>& started) {
  const int socket = platform::CreateTcpSocket();
  if (socket == platform::kNoSocket) ShowNetworkError(net, L"Cant create socket");
  std::shared_ptr<Connection> connection;
  if (socket != platform::kNoSocket)
    connection = AddConnection(net, socket, SocketRole::Connecting);

  // Dotted text only: no name lookup, and '0' means nothing special here.
  uint32_t where = 0;
  const bool connected = connection && address && platform::ParseIpv4(address->c_str(), where) &&
                         platform::ConnectSocket(socket, where, port);
  if (!connected) {
    WriteConsole(net, "connect failed");
    if (connection) {
      RemoveConnection(net, connection);
      CloseConnection(*connection);
    }
    started->Set();
    return;
  }
  // A server that stops reading would otherwise hold NetSend(0, ...), and the loop that
  // calls it, for ever. Set once connected: the same timeout would also bound connect.
  BoundSends(net, socket);
  {
    std::lock_guard<std::mutex> lock(net.listLock);
    connection->role = SocketRole::ClientConnection;
  }
  const PeerCallback onConnected = net.onConnected.load();
  if (onConnected && !net.stopping) onConnected(socket);
  {
    std::lock_guard<std::mutex> lock(net.clientLock);
    net.client = connection;
  }
  started->Set();

  ReceiveChunks(net, socket);
  const PeerCallback disconnected = net.onDisconnected.load();
  if (disconnected && !net.stopping) disconnected(socket);
  {
    // NetSend(0, ...) must not reach this socket's number once it is closed; a later
    // client's connection stays.
    std::lock_guard<std::mutex> lock(net.clientLock);
    if (net.client == connection) net.client.reset();
  }
  RemoveConnection(net, connection);
  CloseConnection(*connection);
}

}  // namespace

void CreateClient(const wchar_t* address, int port) {
  StartEndpoint(false, address, port, ClientThread);
}

}  // namespace kv
