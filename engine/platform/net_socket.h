// TCP sockets over IPv4 for the network subsystem: blocking calls on plain int
// handles. A handle is never 0 (the engine reserves socket 0 for "the client
// socket") and is not inherited by child processes.
#pragma once
#include <cstdint>
#include <string>

namespace kv::platform {

constexpr int kNoSocket = -1;
constexpr uint32_t kAnyAddress = 0;  // every local address, network byte order

// Prepares the sockets library (Winsock on Windows; POSIX needs nothing).
bool StartSocketLibrary();

// Dotted IPv4 text (the classic inet_aton forms, read alike on every system) to an
// address in network byte order; false when the text is null or does not parse.
bool ParseIpv4(const char* text, uint32_t& address);

// The address (network byte order) as dotted text.
std::string Ipv4Text(uint32_t address);

// The calls below that take `why` put the system's reason for a failure there, when
// it is given.
// A TCP socket, or kNoSocket.
int CreateTcpSocket(std::string* why = nullptr);
// Binds to the address (network byte order) and port. Listening sockets may be bound
// again while connections of an earlier listener linger (a restarted server), but
// never while another socket listens on the same address and port.
bool BindSocket(int socket, uint32_t address, uint16_t port, std::string* why = nullptr);
bool ListenSocket(int socket, int backlog, std::string* why = nullptr);
// Why AcceptConnection returned no connection.
enum class AcceptFailure {
  None,
  OutOfResources,  // no descriptor or memory for it now; it waits in the backlog
  ListenerFailed,  // not listening, shut down or closed
};
// The next connection, or kNoSocket with the reason. Interruptions and connections
// that broke while they waited are skipped, not reported.
int AcceptConnection(int listening, AcceptFailure& failure);
bool ConnectSocket(int socket, uint32_t address, uint16_t port);
// Bytes received (1..size), 0 when the peer closed the connection, -1 on failure.
int ReceiveBytes(int socket, char* buffer, int size);
// Sends every byte unless the connection fails or a send timeout runs out; a peer
// that has gone never raises a signal.
bool SendBytes(int socket, const char* bytes, int count);
// Bounds how long one send call may wait for room in the socket's buffer (a peer
// that stops reading); 0 waits for ever.
bool SetSendTimeout(int socket, int milliseconds);
// Ends the connection in both directions; wakes any thread blocked on the socket.
void ShutdownSocket(int socket);
void CloseSocket(int socket);

// The port the socket is bound to (host order), 0 when unknown.
uint16_t LocalPort(int socket);
// Waits until the socket has data or a closed connection to report, at most
// timeoutMs milliseconds.
bool WaitReadable(int socket, int timeoutMs);

}  // namespace kv::platform
