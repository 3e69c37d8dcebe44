// Sending a text to a peer, and ending a connection.
#include <cstring>

#include "network/network_state.h"

namespace kv {

// Only sockets the engine holds open are used: a number that was closed may belong
// to some other connection of the process by now.
void NetSend(int socket, char* text) {
  if (!text) return;
  size_t length = std::strlen(text) + 1;
  if (length > static_cast<size_t>(kChunkBytes)) {
    text[kChunkBytes - 1] = '\0';  // the caller's text is cut to what goes out
    length = kChunkBytes;
  }
  NetworkState* net = Network();
  if (!net) return;
  std::shared_ptr<Connection> target;
  if (socket == 0) {
    std::lock_guard<std::mutex> lock(net->clientLock);
    target = net->client;
  } else {
    target = FindConnected(*net, socket);
  }
  if (target) SendOn(*target, text, static_cast<int>(length));
}

// The thread that reads the socket sees the end, reports it and closes the socket.
void CloseConnect(int socket) {
  NetworkState* net = Network();
  if (!net) return;
  if (const std::shared_ptr<Connection> connection = FindConnected(*net, socket))
    ShutdownConnection(*connection);
}

}  // namespace kv
