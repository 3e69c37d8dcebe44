// Winsock 2. A SOCKET is a kernel handle: 64-bit Windows gives handles 32 significant
// bits so that 32- and 64-bit processes can share them, so a handle travels as an int
// (truncated) and comes back sign-extended, and INVALID_SOCKET becomes kNoSocket.
// A handle that does not survive the round trip is closed and reported as a failure.
#include "platform/net_socket.h"

#include <cstdint>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/system_error_win32.h"

namespace kv::platform {

namespace {

SOCKET ToSocket(int socket) { return static_cast<SOCKET>(static_cast<intptr_t>(socket)); }

sockaddr_in Ipv4(uint32_t address, uint16_t port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = address;
  where.sin_port = htons(port);
  return where;
}

// The reasons a program meets most, in the words the engine uses on every system;
// the system's own text for the rest.
struct KnownError {
  int error;
  const char* text;
};
constexpr KnownError kKnownErrors[] = {
    {WSAEADDRINUSE, "Address already in use"},
    {WSAEADDRNOTAVAIL, "Cannot assign requested address"},
    {WSAEACCES, "Permission denied"},
    {WSAECONNREFUSED, "Connection refused"},
    {WSAECONNRESET, "Connection reset by peer"},
    {WSAETIMEDOUT, "Connection timed out"},
    {WSAENETUNREACH, "Network is unreachable"},
    {WSAEHOSTUNREACH, "No route to host"},
    {WSAEMFILE, "Too many open files"},
    {WSAENOBUFS, "No buffer space available"},
    {WSAEINVAL, "Invalid argument"},
};

// The text for a Winsock error, without a closing line break.
std::string ErrorText(int error) {
  for (const KnownError& known : kKnownErrors)
    if (known.error == error) return known.text;
  return SystemErrorText(static_cast<unsigned long>(error));
}

// Records the last Winsock error's reason in `why` when the caller wants it.
bool Explained(bool ok, std::string* why) {
  if (!ok && why) *why = ErrorText(WSAGetLastError());
  return ok;
}

// The handle as the engine's int, or kNoSocket (the handle closed) when it does not fit.
int FromSocket(SOCKET socket, std::string* why) {
  if (socket == INVALID_SOCKET) return kNoSocket;
  const int handle = static_cast<int>(socket);
  if (ToSocket(handle) == socket && handle != 0 && handle != kNoSocket) return handle;
  closesocket(socket);
  if (why) *why = "socket handle does not fit an int";
  return kNoSocket;
}

// Connections that broke while they waited in the backlog say nothing about the
// listening socket.
bool IsTransientAcceptError(int error) {
  return error == WSAEINTR || error == WSAECONNRESET || error == WSAECONNABORTED ||
         error == WSAENETDOWN;
}

bool IsOutOfResources(int error) { return error == WSAEMFILE || error == WSAENOBUFS; }

}  // namespace

bool StartSocketLibrary() {
  // WSAStartup counts its callers; the library stays started for the process.
  static const bool started = [] {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    if (data.wVersion == MAKEWORD(2, 2)) return true;
    WSACleanup();
    return false;
  }();
  return started;
}

std::string Ipv4Text(uint32_t address) {
  char text[INET_ADDRSTRLEN] = "";
  in_addr where{};
  where.s_addr = address;
  return inet_ntop(AF_INET, &where, text, sizeof text) ? text : "?";
}

int CreateTcpSocket(std::string* why) {
  const SOCKET socket = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                   WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (!Explained(socket != INVALID_SOCKET, why)) return kNoSocket;
  return FromSocket(socket, why);
}

// No SO_REUSEADDR here: on Windows it lets a socket take a port another socket listens
// on. Without it a restarted server may already bind while old connections linger.
bool BindSocket(int socket, uint32_t address, uint16_t port, std::string* why) {
  const sockaddr_in where = Ipv4(address, port);
  return Explained(
      bind(ToSocket(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0, why);
}

bool ListenSocket(int socket, int backlog, std::string* why) {
  return Explained(listen(ToSocket(socket), backlog) == 0, why);
}

// An accepted socket takes the listener's attributes, not being inherited among them.
int AcceptConnection(int listening, AcceptFailure& failure) {
  for (;;) {
    const SOCKET peer = accept(ToSocket(listening), nullptr, nullptr);
    if (peer != INVALID_SOCKET) {
      const int kept = FromSocket(peer, nullptr);
      if (kept != kNoSocket) {
        failure = AcceptFailure::None;
        return kept;
      }
      continue;  // a handle the engine cannot carry: that connection is dropped
    }
    const int error = WSAGetLastError();
    if (IsTransientAcceptError(error)) continue;
    failure = IsOutOfResources(error) ? AcceptFailure::OutOfResources
                                      : AcceptFailure::ListenerFailed;
    return kNoSocket;
  }
}

bool ConnectSocket(int socket, uint32_t address, uint16_t port) {
  const sockaddr_in where = Ipv4(address, port);
  return connect(ToSocket(socket), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
}

int ReceiveBytes(int socket, char* buffer, int size) {
  for (;;) {
    const int count = recv(ToSocket(socket), buffer, size, 0);
    if (count != SOCKET_ERROR) return count;
    if (WSAGetLastError() != WSAEINTR) return -1;
  }
}

// Windows raises no signal for a peer that has gone.
bool SendBytes(int socket, const char* bytes, int count) {
  int sent = 0;
  while (sent < count) {
    const int n = send(ToSocket(socket), bytes + sent, count - sent, 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEINTR) continue;
      return false;
    }
    if (n == 0) return false;
    sent += n;
  }
  return true;
}

bool SetSendTimeout(int socket, int milliseconds) {
  const DWORD timeout = static_cast<DWORD>(milliseconds);
  return setsockopt(ToSocket(socket), SOL_SOCKET, SO_SNDTIMEO,
                    reinterpret_cast<const char*>(&timeout), sizeof timeout) == 0;
}

// shutdown alone leaves a thread blocked in recv waiting (seen under Wine); cancelling
// the socket's pending calls wakes it, and its retry finds the socket shut. Nothing
// pending (ERROR_NOT_FOUND) is the usual case, not a failure.
void ShutdownSocket(int socket) {
  const SOCKET handle = ToSocket(socket);
  shutdown(handle, SD_BOTH);
  CancelIoEx(reinterpret_cast<HANDLE>(handle), nullptr);
}

void CloseSocket(int socket) {
  if (socket != kNoSocket) closesocket(ToSocket(socket));
}

uint16_t LocalPort(int socket) {
  sockaddr_in where{};
  int size = sizeof where;
  if (getsockname(ToSocket(socket), reinterpret_cast<sockaddr*>(&where), &size) != 0) return 0;
  return ntohs(where.sin_port);
}

// Winsock's poll is not interrupted by signals, so one call waits the whole time.
bool WaitReadable(int socket, int timeoutMs) {
  WSAPOLLFD waiting{};
  waiting.fd = ToSocket(socket);
  waiting.events = POLLRDNORM;
  return WSAPoll(&waiting, 1, timeoutMs > 0 ? timeoutMs : 0) > 0;
}

}  // namespace kv::platform
