// The network state's lifetime, its registry of open sockets and its threads.
#include "network/network.h"
#include "network/network_state.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "base/global_order.h"
#include "network/network_lifecycle.h"
#include "platform/message_box.h"
#include "platform/net_socket.h"

namespace kv {

namespace {

// On the heap, not a plain global: threads that are still inside a program callback
// when the process ends keep using it, so it is freed only once they have all ended.
KV_STATE std::atomic<NetworkState*> g_network{nullptr};
// A state left to threads that outlived the unload wait; kept reachable on purpose.
KV_STATE std::atomic<NetworkState*> g_leftToThreads{nullptr};

// How long unload waits for the network threads to end after waking them.
constexpr auto kUnloadWait = std::chrono::seconds(1);

}  // namespace

NetworkState* Network() { return g_network.load(); }

void ConstructNetwork() {
  if (!platform::StartSocketLibrary())
    platform::ShowMessageBox(nullptr, L"Cant load winsock", L"Error",
                             platform::MessageBoxIcon::Error);
  g_network.store(new NetworkState);
}

// The program's own state may already be gone at unload, so its callbacks are not
// called any more; every socket is shut down, which ends the threads that read them.
void TeardownNetwork() {
  NetworkState* net = g_network.exchange(nullptr);
  if (!net) return;
  {
    std::lock_guard<std::mutex> lock(net->threadLock);
    net->stopping = true;
  }
  std::vector<std::shared_ptr<Connection>> open;
  {
    std::lock_guard<std::mutex> lock(net->listLock);
    open = net->sockets;
  }
  for (const auto& connection : open) ShutdownConnection(*connection);
  open.clear();
  std::unique_lock<std::mutex> lock(net->threadLock);
  if (!net->threadEnded.wait_for(lock, kUnloadWait, [net] { return net->threads == 0; })) {
    g_leftToThreads.store(net);  // a callback still runs: the state stays for it
    return;
  }
  lock.unlock();
  delete net;
}

bool NetworkLeftToThreads() { return g_leftToThreads.load() != nullptr; }

std::shared_ptr<Connection> AddConnection(NetworkState& net, int socket, SocketRole role) {
  auto connection = std::make_shared<Connection>(socket, role);
  std::lock_guard<std::mutex> lock(net.listLock);
  net.sockets.push_back(connection);
  // Opened after the unload shut every socket down: its thread must end as well.
  if (net.stopping) ShutdownConnection(*connection);
  return connection;
}

void RemoveConnection(NetworkState& net, const std::shared_ptr<Connection>& connection) {
  std::lock_guard<std::mutex> lock(net.listLock);
  for (auto it = net.sockets.begin(); it != net.sockets.end(); ++it) {
    if (*it == connection) {
      net.sockets.erase(it);
      return;
    }
  }
}

std::shared_ptr<Connection> FindConnected(NetworkState& net, int socket) {
  std::lock_guard<std::mutex> lock(net.listLock);
  for (const auto& connection : net.sockets) {
    if (connection->socket == socket && (connection->role == SocketRole::ServerPeer ||
                                         connection->role == SocketRole::ClientConnection))
      return connection;
  }
  return nullptr;
}

void BoundSends(NetworkState& net, int socket) {
  if (!platform::SetSendTimeout(socket, net.sendTimeoutMs) &&
      !net.sendTimeoutWarned.exchange(true))
    WriteWarning(net, "Network: no send timeout, a peer that stops reading can hold up its senders\n");
}

bool SendOn(Connection& connection, const char* bytes, int count) {
  {
    std::lock_guard<std::mutex> lock(connection.sendLock);
    if (!connection.open) return false;
    if (platform::SendBytes(connection.socket, bytes, count)) return true;
  }
  // Part of a text may have gone out: the stream cannot go on. Later sends fail at once.
  ShutdownConnection(connection);
  return false;
}

void ShutdownConnection(Connection& connection) {
  std::lock_guard<std::mutex> lock(connection.stateLock);
  if (connection.open) platform::ShutdownSocket(connection.socket);
}

void CloseConnection(Connection& connection) {
  ShutdownConnection(connection);  // a send blocked on a peer that stopped reading ends
  std::scoped_lock lock(connection.sendLock, connection.stateLock);
  if (!connection.open) return;
  connection.open = false;
  platform::CloseSocket(connection.socket);
}

bool StartNetworkThread(NetworkState& net, std::function<void()> body) {
  {
    std::lock_guard<std::mutex> lock(net.threadLock);
    if (net.stopping) return false;
    ++net.threads;
  }
  try {
    std::thread([&net, body = std::move(body)]() mutable {
      try {
        body();
      } catch (...) {
        // out of memory inside a network thread: that thread ends
      }
      body = nullptr;  // its captures go before the state may be freed
      std::lock_guard<std::mutex> lock(net.threadLock);
      --net.threads;
      net.threadEnded.notify_all();
    }).detach();
    return true;
  } catch (...) {
    std::lock_guard<std::mutex> lock(net.threadLock);
    --net.threads;
    net.threadEnded.notify_all();
    return false;
  }
}

void ReceiveChunks(NetworkState& net, int socket) {
  char buffer[kChunkBytes + 1];  // one more for the zero after a full chunk
  for (;;) {
    const int count = platform::ReceiveBytes(socket, buffer, kChunkBytes);
    if (count <= 0) return;
    buffer[count] = '\0';
    const DataCallback data = net.onData.load();
    if (data && !net.stopping) data(socket, buffer, count);
  }
}

void ShowNetworkError(NetworkState& net, const wchar_t* text) {
  if (net.stopping) return;
  platform::ShowMessageBox(nullptr, text, L"Error", platform::MessageBoxIcon::Error);
}

void WriteConsole(NetworkState& net, const char* text) {
  if (net.stopping) return;
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void WriteWarning(NetworkState& net, const char* text) {
  if (net.stopping) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

void StartSignal::Set() {
  std::lock_guard<std::mutex> lock(lock_);
  set_ = true;
  changed_.notify_all();
}

void StartSignal::WaitAtMostHalfASecond() {
  std::unique_lock<std::mutex> lock(lock_);
  changed_.wait_for(lock, std::chrono::milliseconds(500), [this] { return set_; });
}

void StartEndpoint(bool server, const wchar_t* address, int port, EndpointThread body) {
  NetworkState* net = Network();
  if (!net) return;
  try {
    {
      std::lock_guard<std::mutex> lock(net->startLock);
      if (server ? net->clientFlag : net->serverFlag) return;
      (server ? net->serverFlag : net->clientFlag) = true;
    }
    auto started = std::make_shared<StartSignal>();
    const std::optional<std::string> narrow = NarrowAddress(address);
    const auto endpointPort = static_cast<uint16_t>(port);
    if (!StartNetworkThread(*net, [net, narrow, endpointPort, started, body] {
          body(*net, narrow, endpointPort, started);
        })) {
      ShowNetworkError(*net, L"Cant create tread");
      return;
    }
    started->WaitAtMostHalfASecond();
  } catch (...) {
    // out of memory: no endpoint
  }
}

bool NetIni(DataCallback data, PeerCallback connected, PeerCallback disconnected) {
  if (NetworkState* net = Network()) {
    net->onData = data;
    net->onConnected = connected;
    net->onDisconnected = disconnected;
  }
  return true;
}

std::vector<int> ConnectedPeers() {
  std::vector<int> peers;
  NetworkState* net = Network();
  if (!net) return peers;
  std::lock_guard<std::mutex> lock(net->listLock);
  for (const auto& connection : net->sockets)
    if (connection->role == SocketRole::ServerPeer && connection->listed)
      peers.push_back(connection->socket);
  return peers;
}

void SetConnectionSendTimeout(int milliseconds) {
  if (NetworkState* net = Network()) net->sendTimeoutMs = milliseconds;
}

int AcceptShortagesMet() {
  NetworkState* net = Network();
  return net ? net->acceptShortages.load() : 0;
}

int RunningNetworkThreads() {
  NetworkState* net = Network();
  if (!net) return 0;
  std::lock_guard<std::mutex> lock(net->threadLock);
  return net->threads;
}

}  // namespace kv
