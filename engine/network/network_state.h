// The network state shared by the server, client and send code, and the helpers
// that keep its sockets and threads in order.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "network/network.h"

namespace kv {

enum class SocketRole { Listening, Connecting, ServerPeer, ClientConnection };

// One open socket of the engine. Only the thread that reads a socket closes it; a
// send or a shutdown holds one of the two locks, so neither ever reaches a socket
// number that was closed and handed out again. Shared, so a send lock outlives a
// send that holds it even when the peer leaves the list meanwhile.
struct Connection {
  Connection(int s, SocketRole r) : socket(s), role(r) {}
  const int socket;
  SocketRole role;        // guarded by the list lock
  bool listed = false;    // guarded by the list lock: in the server's client list
  std::mutex sendLock;    // one send at a time, so texts to a peer never interleave
  std::mutex stateLock;   // shutdown against close
  bool open = true;       // changed holding both locks, read holding either
};

struct NetworkState {
  std::atomic<DataCallback> onData{nullptr};
  std::atomic<PeerCallback> onConnected{nullptr};
  std::atomic<PeerCallback> onDisconnected{nullptr};

  std::mutex startLock;  // the two flags: a process runs one kind of endpoint
  bool serverFlag = false;
  bool clientFlag = false;

  // Every open socket of the engine in order of opening; the listed server peers
  // are the client list.
  std::mutex listLock;
  std::vector<std::shared_ptr<Connection>> sockets;

  std::mutex connectLock;     // held while a server connected callback runs
  std::mutex disconnectLock;  // held while a server disconnected callback runs

  std::mutex clientLock;  // the client socket that NetSend(0, ...) uses
  std::shared_ptr<Connection> client;

  // How long a send may wait for the other end to read.
  std::atomic<int> sendTimeoutMs{kSendTimeoutMs};
  std::atomic<bool> sendTimeoutWarned{false};
  std::atomic<int> acceptShortages{0};

  // Set at unload: no more callbacks, messages or threads.
  std::atomic<bool> stopping{false};
  std::mutex threadLock;
  std::condition_variable threadEnded;
  int threads = 0;
};

// The state, or null after unload.
NetworkState* Network();

std::shared_ptr<Connection> AddConnection(NetworkState& net, int socket, SocketRole role);
void RemoveConnection(NetworkState& net, const std::shared_ptr<Connection>& connection);
// A connected socket (server peer or client connection) by number; null if none.
std::shared_ptr<Connection> FindConnected(NetworkState& net, int socket);
// Bounds how long a send on a new connection may wait for the other end to read.
void BoundSends(NetworkState& net, int socket);
// A connection that cannot take the bytes whole (broken, or its peer stopped
// reading until the send timed out) is shut down: its reader then reports it.
bool SendOn(Connection& connection, const char* bytes, int count);
void ShutdownConnection(Connection& connection);
// Wakes any sender, waits for it, and closes the socket (once).
void CloseConnection(Connection& connection);

// Runs body on a detached thread that the unload waits for; false when it cannot start.
bool StartNetworkThread(NetworkState& net, std::function<void()> body);

// Receives until the connection ends, handing each chunk (with a zero after it) to
// the data callback.
void ReceiveChunks(NetworkState& net, int socket);

// "Error" message boxes and console texts, both dropped during unload.
void ShowNetworkError(NetworkState& net, const wchar_t* text);
void WriteConsole(NetworkState& net, const char* text);
// Warnings of the engine's own on standard error, also dropped during unload.
void WriteWarning(NetworkState& net, const char* text);

// Lets a start call return once its thread listens or has connected (or failed),
// at most after half a second.
class StartSignal {
 public:
  void Set();
  void WaitAtMostHalfASecond();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool set_ = false;
};

// The thread of the process's one endpoint: it signals `started` once it listens
// or has connected (or failed).
using EndpointThread = void (*)(NetworkState& net, const std::optional<std::string>& address,
                                uint16_t port, const std::shared_ptr<StartSignal>& started);

// Starts the server (or the client) on its own thread and waits briefly until it
// listens or has connected; nothing when the other kind of endpoint started first.
// The thread gets its own copy of the address and port: a later start cannot change
// them under it.
void StartEndpoint(bool server, const wchar_t* address, int port, EndpointThread body);

}  // namespace kv
