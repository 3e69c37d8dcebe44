#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace kv::platform {

namespace {

// Descriptor 0 is free only when standard input was closed; a socket there could not
// be told apart from "the client socket", so it moves to a higher number.
int KeepOffZero(int socket) {
  if (socket != 0) return socket;
  const int moved = fcntl(0, F_DUPFD_CLOEXEC, 1);
  close(0);
  return moved < 0 ? kNoSocket : moved;
}

sockaddr_in Ipv4(uint32_t address, uint16_t port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = address;
  where.sin_port = htons(port);
  return where;
}

// Linux hands errors of a connection that broke while it waited in the backlog to
// accept(); they say nothing about the listening socket.
bool IsTransientAcceptError(int error) {
  switch (error) {
    case EINTR: case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT:
    case EHOSTDOWN: case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

// The system lacks descriptors or memory for a new connection just now; the
// connection stays in the backlog until some are free.
bool IsOutOfResources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// The GNU and the XSI strerror_r differ in their result: either points at the text
// or fills the buffer.
[[maybe_unused]] const char* ErrorText(const char* result, const char*) { return result; }
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
  return result == 0 ? buffer : "unknown error";
}

// Records errno's reason in `why` when the caller wants it; the call's result stays.
bool Explained(bool ok, std::string* why) {
  if (!ok && why) {
    const int error = errno;
    char buffer[256] = "";
    *why = ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
  }
  return ok;
}

}  // namespace

bool StartSocketLibrary() { return true; }

std::string Ipv4Text(uint32_t address) {
  char text[INET_ADDRSTRLEN] = "";
  const in_addr where{address};
  return inet_ntop(AF_INET, &where, text, sizeof text) ? text : "?";
}

int CreateTcpSocket(std::string* why) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (!Explained(socket >= 0, why)) return kNoSocket;
  const int kept = KeepOffZero(socket);
  Explained(kept != kNoSocket, why);
  return kept;
}

bool BindSocket(int socket, uint32_t address, uint16_t port, std::string* why) {
  const int on = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in where = Ipv4(address, port);
  return Explained(bind(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0,
                   why);
}

bool ListenSocket(int socket, int backlog, std::string* why) {
  return Explained(listen(socket, backlog) == 0, why);
}

int AcceptConnection(int listening, AcceptFailure& failure) {
  for (;;) {
    const int peer = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer >= 0) {
      const int kept = KeepOffZero(peer);
      if (kept != kNoSocket) {
        failure = AcceptFailure::None;
        return kept;
      }
      continue;  // out of descriptors for the move: that connection is dropped
    }
    if (IsTransientAcceptError(errno)) continue;
    failure = IsOutOfResources(errno) ? AcceptFailure::OutOfResources
                                      : AcceptFailure::ListenerFailed;
    return kNoSocket;
  }
}

bool ConnectSocket(int socket, uint32_t address, uint16_t port) {
  const sockaddr_in where = Ipv4(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) return true;
  if (errno != EINTR) return false;
  // Interrupted: the connection goes on in the background; wait for its outcome.
  pollfd waiting{socket, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&waiting, 1, -1);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

int ReceiveBytes(int socket, char* buffer, int size) {
  for (;;) {
    const ssize_t count = recv(socket, buffer, static_cast<size_t>(size), 0);
    if (count >= 0) return static_cast<int>(count);
    if (errno != EINTR) return -1;
  }
}

bool SendBytes(int socket, const char* bytes, int count) {
  int sent = 0;
  while (sent < count) {
    const ssize_t n = send(socket, bytes + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    sent += static_cast<int>(n);
  }
  return true;
}

bool SetSendTimeout(int socket, int milliseconds) {
  timeval timeout{};
  timeout.tv_sec = milliseconds / 1000;
  timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000;
  return setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0;
}

void ShutdownSocket(int socket) { shutdown(socket, SHUT_RDWR); }

void CloseSocket(int socket) {
  if (socket >= 0) close(socket);
}

uint16_t LocalPort(int socket) {
  sockaddr_in where{};
  socklen_t size = sizeof where;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&where), &size) != 0) return 0;
  return ntohs(where.sin_port);
}

bool WaitReadable(int socket, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd waiting{socket, POLLIN, 0};
    const int ready = poll(&waiting, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR || left <= 0) return false;
  }
}

}  // namespace kv::platform
