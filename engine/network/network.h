// The network subsystem's operations, behind the exported NetIni, CreateServer,
// CreateClient, NetSend and CloseConnect. A process runs a TCP server or a TCP
// client (the first start decides), and the program is called back from the
// network's own threads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

using DataCallback = void (*)(int socket, char* bytes, int count);
using PeerCallback = void (*)(int socket);

// Bytes per receive and most bytes per send (a text and its terminating zero).
constexpr int kChunkBytes = 1024;
// A connection (a server peer, or the client's server) that takes no bytes for this
// long while a text waits for it is ended, so one that stops reading holds up its
// senders only this long.
constexpr int kSendTimeoutMs = 5000;

bool NetIni(DataCallback data, PeerCallback connected, PeerCallback disconnected);
void CreateServer(const wchar_t* address, int port);
void CreateClient(const wchar_t* address, int port);
// Socket 0 is the client socket. A text longer than 1023 characters is cut in place.
void NetSend(int socket, char* text);
void CloseConnect(int socket);

// The address as a start call keeps it: narrow text of at most 31 characters;
// nothing when no address was given.
std::optional<std::string> NarrowAddress(const wchar_t* address);
// Where a server binds: every local address when there is no address or it starts
// with '0', else the dotted address; false when the address does not parse.
bool ServerBindAddress(const std::optional<std::string>& address, uint32_t& where);

// For tests: the server's connected peers in order of connection, and how many
// network threads are running.
std::vector<int> ConnectedPeers();
int RunningNetworkThreads();
// For tests: the send timeout of connections made from now on.
void SetConnectionSendTimeout(int milliseconds);
// For tests: how often the accept thread has found no descriptor free.
int AcceptShortagesMet();

}  // namespace kv
