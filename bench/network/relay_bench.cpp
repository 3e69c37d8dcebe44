// Fifty clients, each sending 2 000 texts through netserver's relay (the same relay
// code, with the engine's server, in this process) on loopback. Forty clients stay
// from start to end; ten come and go, joining four times and sending 500 texts each
// time. Every text must reach every client that stays, whole, once and in order;
// the clients that come and go must see each sender's texts in order (they miss
// what was sent while they were away). Reports texts relayed per second and the counts.
#include <benchmark/benchmark.h>

#include <kivrel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net_socket.h"
#include "relay.h"

namespace {

namespace platform = kv::platform;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 50;
constexpr int kStaying = 40;
constexpr int kTextsPerClient = 2000;
constexpr int kSessions = 4;  // of a client that comes and goes
constexpr int kPerSession = kTextsPerClient / kSessions;
constexpr auto kTimeLimit = 600s;

uint32_t Loopback() {
  uint32_t address = 0;
  platform::ParseIpv4("127.0.0.1", address);
  return address;
}

// Each connection of a sender is a peer of its own, relayed by its own thread: texts
// keep their order within one connection only.
int ConnectionOf(int sender, int number) { return sender < kStaying ? 0 : number / kPerSession; }

// What one client received: per sender, how many texts, and the last number seen per
// connection of the sender.
struct Tally {
  std::vector<long> count = std::vector<long>(kClients, 0);
  std::vector<std::vector<int>> last =
      std::vector<std::vector<int>>(kClients, std::vector<int>(kSessions, -1));
  long malformed = 0, outOfOrder = 0, echoed = 0;
  int self = -1, selfConnection = -1;  // the client and its connection now
  std::string partial;
  std::atomic<long> total{0};

  void Text(const std::string& text) {
    int sender = -1, number = -1;
    char tail[32] = {};
    if (std::sscanf(text.c_str(), "c%d#%d %31s", &sender, &number, tail) != 3 || sender < 0 ||
        sender >= kClients || std::strcmp(tail, "hello") != 0) {
      ++malformed;
      return;
    }
    if (number < 0 || number >= kTextsPerClient) {
      ++malformed;
      return;
    }
    if (sender == self && ConnectionOf(sender, number) == selfConnection) ++echoed;
    int& lastHere = last[sender][ConnectionOf(sender, number)];
    if (number <= lastHere) ++outOfOrder;
    lastHere = number;
    ++count[sender];
    total.fetch_add(1, std::memory_order_relaxed);
  }
  void Feed(const char* bytes, int n) {
    const char* at = bytes;
    const char* end = bytes + n;
    while (at < end) {
      const char* zero = static_cast<const char*>(std::memchr(at, '\0', static_cast<size_t>(end - at)));
      if (!zero) {
        partial.append(at, end);
        return;
      }
      partial.append(at, zero);
      Text(partial);
      partial.clear();
      at = zero + 1;
    }
  }
};

// One connection of a client with the thread that reads it.
class Session {
 public:
  Session(uint16_t port, Tally& tally, int client, int connection)
      : socket_(platform::CreateTcpSocket()) {
    tally.partial.clear();  // a text cut off when the last session left
    tally.self = client;
    tally.selfConnection = connection;
    if (!platform::ConnectSocket(socket_, Loopback(), port)) {
      platform::CloseSocket(socket_);
      socket_ = platform::kNoSocket;
      return;
    }
    reader_ = std::thread([this, &tally] {
      char buffer[16384];
      for (;;) {
        const int n = platform::ReceiveBytes(socket_, buffer, sizeof buffer);
        if (n <= 0) return;
        tally.Feed(buffer, n);
      }
    });
  }
  ~Session() { Leave(); }
  bool Connected() const { return socket_ != platform::kNoSocket; }
  bool Send(int client, int number) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "c%d#%d hello", client, number);
    return platform::SendBytes(socket_, text, length + 1);
  }
  void Leave() {
    if (socket_ == platform::kNoSocket) return;
    platform::ShutdownSocket(socket_);  // ends the reader; closing under it could hit a reused number
    if (reader_.joinable()) reader_.join();
    platform::CloseSocket(socket_);
    socket_ = platform::kNoSocket;
  }

 private:
  int socket_;
  std::thread reader_;
};

uint16_t StartRelay() {
  static uint16_t port = 0;
  if (port) return port;
  const int probe = platform::CreateTcpSocket();
  platform::BindSocket(probe, Loopback(), 0);
  port = platform::LocalPort(probe);
  platform::CloseSocket(probe);
  SetRelayOutput(nullptr);
  NetIni(RelayData, RelayConnected, RelayDisconnected);
  wchar_t address[] = L"127.0.0.1";
  CreateServer(address, port);
  return port;
}

bool WaitFor(const std::function<bool()>& done, Clock::time_point deadline) {
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

void BM_FiftyClientsThroughTheRelay(benchmark::State& state) {
  for (auto _ : state) {
    const uint16_t port = StartRelay();
    const auto deadline = Clock::now() + kTimeLimit;
    std::vector<Tally> tallies(kClients);
    std::vector<std::unique_ptr<Session>> staying;
    for (int c = 0; c < kStaying; ++c) {
      staying.push_back(std::make_unique<Session>(port, tallies[c], c, 0));
      if (!staying.back()->Connected()) return state.SkipWithError("a client could not connect");
    }
    if (!WaitFor([] { return RelayPeerCount() == kStaying; }, deadline))
      return state.SkipWithError("the relay did not list every client");

    std::atomic<long> sent{0}, joins{0};
    std::atomic<bool> failed{false};
    const auto start = Clock::now();
    std::vector<std::thread> senders;
    for (int c = 0; c < kStaying; ++c) {
      senders.emplace_back([&, c] {
        for (int n = 0; n < kTextsPerClient && !failed; ++n) {
          if (!staying[c]->Send(c, n)) failed = true;
          else ++sent;
        }
      });
    }
    for (int c = kStaying; c < kClients; ++c) {
      senders.emplace_back([&, c] {
        for (int s = 0; s < kSessions && !failed; ++s) {
          Session session(port, tallies[c], c, s);
          if (!session.Connected()) {
            failed = true;
            return;
          }
          ++joins;
          // Like a person who joins, reads along, then talks. It also keeps the
          // coming and going from outrunning the accept queue (backlog 10): while
          // the relay is busy, connections that were not taken yet pile up there, and
          // a full queue drops new ones, which retry only after seconds.
          const long before = tallies[c].total.load();
          const auto readAlong = Clock::now() + 2s;
          while (tallies[c].total.load() == before && Clock::now() < readAlong)
            std::this_thread::sleep_for(1ms);
          for (int n = s * kPerSession; n < (s + 1) * kPerSession && !failed; ++n) {
            if (!session.Send(c, n)) failed = true;
            else ++sent;
          }
          // Reads along a little longer, leaves, and is away for a moment.
          std::this_thread::sleep_for(200ms);
          session.Leave();
          std::this_thread::sleep_for(std::chrono::milliseconds(5 + (10 * c) % 30));
        }
      });
    }
    for (std::thread& sender : senders) sender.join();
    if (failed) return state.SkipWithError("a send failed");

    const long expectedEach = static_cast<long>(kClients - 1) * kTextsPerClient;
    const bool complete = WaitFor(
        [&] {
          for (int c = 0; c < kStaying; ++c)
            if (tallies[c].total.load() < expectedEach) return false;
          return true;
        },
        deadline);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!complete) {
      for (int c = 0; c < 3; ++c) {
        if (tallies[c].total.load() >= expectedEach) continue;
        std::fprintf(stderr, "client %d received %ld of %ld:", c, tallies[c].total.load(), expectedEach);
        for (int from = 0; from < kClients; ++from)
          if (from != c && tallies[c].count[from] != kTextsPerClient)
            std::fprintf(stderr, " %ld from %d;", tallies[c].count[from], from);
        std::fprintf(stderr, "\n");
      }
    }
    std::this_thread::sleep_for(200ms);  // anything extra that is still on its way
    staying.clear();
    WaitFor([] { return RelayPeerCount() == 0; }, deadline);

    long delivered = 0, churnDelivered = 0, malformed = 0, outOfOrder = 0, missing = 0;
    for (int c = 0; c < kClients; ++c) {
      const Tally& t = tallies[c];
      const long got = t.total.load();
      malformed += t.malformed;
      outOfOrder += t.outOfOrder;
      if (c < kStaying) {
        delivered += got;
        for (int from = 0; from < kClients; ++from) {
          const long want = from == c ? 0 : kTextsPerClient;
          missing += std::max(0L, want - t.count[from]);
          if (t.count[from] > want) malformed += t.count[from] - want;  // echoed or doubled
        }
      } else {
        churnDelivered += got;
      }
      malformed += t.echoed;  // a text came back to the connection that sent it
    }
    const long textsIn = sent.load();
    state.counters["texts_sent"] = static_cast<double>(textsIn);
    state.counters["joins"] = static_cast<double>(joins.load() + kStaying);
    state.counters["relayed_texts_per_s"] = textsIn / seconds;
    state.counters["deliveries_per_s"] = (delivered + churnDelivered) / seconds;
    state.counters["staying_expected"] = static_cast<double>(expectedEach * kStaying);
    state.counters["staying_delivered"] = static_cast<double>(delivered);
    state.counters["coming_going_delivered"] = static_cast<double>(churnDelivered);
    state.counters["missing"] = static_cast<double>(missing);
    state.counters["malformed_or_extra"] = static_cast<double>(malformed);
    state.counters["out_of_order"] = static_cast<double>(outOfOrder);
    state.counters["seconds"] = seconds;
    std::printf(
        "%ld texts sent in %.1f s (%d clients, %ld joins): %.0f texts relayed/s, %.0f deliveries/s\n"
        "clients that stay: %ld of %ld deliveries, %ld missing; clients that come and go: %ld\n"
        "malformed or extra: %ld, out of order: %ld\n",
        textsIn, seconds, kClients, joins.load() + kStaying, textsIn / seconds,
        (delivered + churnDelivered) / seconds, delivered, expectedEach * kStaying, missing,
        churnDelivered, malformed, outOfOrder);
    if (!complete || missing || malformed || outOfOrder)
      state.SkipWithError("texts were lost, changed or reordered");
  }
}

BENCHMARK(BM_FiftyClientsThroughTheRelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
