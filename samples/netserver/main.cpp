// netserver: a console chat relay on 127.0.0.1. Every text one peer sends goes to
// every other connected peer; connections and disconnections are reported.
//   netserver [port]   (port 81 unless given)
#include <kivrel.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "relay.h"

namespace {

bool ParsePort(const char* text, int& port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 81;
  if (argc > 2 || (argc == 2 && !ParsePort(argv[1], port))) {
    std::fprintf(stderr, "usage: netserver [port]   (port 1..65535, 81 unless given)\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");  // the user's locale; the console texts are UTF-8
  NetIni(RelayData, RelayConnected, RelayDisconnected);
  CreateServer(L"127.0.0.1", port);
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
