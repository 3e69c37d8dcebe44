/*
 * Gives tests the engine's log as bytes or as bare messages, and a run of the engine loop that
 * ends by itself. LogMessages parses what ReadLogBytes returns. RunFrames hands its counter, limit
 * and callback to a captureless frame function through file-level globals, so one run must end
 * before another starts.
 */
#include "support/test_env.h"

#include <fstream>
#include <iterator>

#include "base/utf8.h"
#include "frame/engine_window.h"
#include "kivrel.h"
#include "platform/test_seams.h"

namespace kvtest {

std::string ReadLogBytes() {
  std::ifstream in("kivrel.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::wstring> LogMessages() {
  std::string bytes = ReadLogBytes();
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::vector<std::wstring> messages;
  // Lines end in CR LF; a message may hold a bare LF of its own.
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    size_t tab = line.find('\t');
    // Cuts at the first tab only, so "1/7 9:5:3\thello" gives "hello" and later tabs stay in the
    // message.
    messages.push_back(kv::FromUtf8(tab == std::string::npos ? line : line.substr(tab + 1)));
    start = end + 2;
  }
  return messages;
}

namespace {
int g_frame = 0, g_limit = 0;
std::function<void(int)> g_each;
}  // namespace

void RunFrames(int frames, std::function<void(int)> each) {
  g_frame = 0;
  g_limit = frames;
  g_each = std::move(each);
  RunEngine([] {
    ++g_frame;
    if (g_each) g_each(g_frame);
    // Equality posts the close once; a limit below 1 never matches, as the count is already 1
    // here.
    if (g_frame == g_limit) {
      kv::platform::Message close;
      close.kind = kv::platform::MessageKind::Close;
      close.window = kv::g_window.window;
      kv::platform::seams::PostMessageForTest(close);
    }
  });
  g_each = {};
}

}  // namespace kvtest
