// The GUI file loader on arbitrary bytes: read as a scrambled text, parsed into
// records and built into the widget tree, which is then checked and emptied again.
#include <utility>
#include <vector>

#include "fuzz_file.h"
#include "gui/gui_file.h"
#include "gui/gui_state.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "resources/registry_state.h"

namespace {

// Every widget once, without recursion; traps on a widget the loader must never make.
size_t CheckedWidgetCount() {
  std::vector<std::pair<const kv::Widget*, int>> stack;
  for (const auto& w : kv::g_gui.topLevel) stack.emplace_back(w.get(), 1);
  size_t count = 0;
  while (!stack.empty()) {
    const auto [widget, depth] = stack.back();
    stack.pop_back();
    ++count;
    if (depth > kv::kMaxGuiDepth || widget->imageNames.empty() ||
        widget->currentImage >= widget->imageNames.size() ||
        widget->name.str().size() > kv::kGuiFieldRoom)
      __builtin_trap();
    for (const auto& child : widget->children) stack.emplace_back(child.get(), depth + 1);
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Hierarchy errors must not wait for a click.
  static const bool captured = (kv::platform::seams::CaptureMessageBoxes(true), true);
  (void)captured;
  std::wstring path = fuzz::WriteInput(data, size, ".gui");
  GuiIni(path.data());
  const size_t records = kv::g_gui.records.size();
  // At most one widget per record: a parent built ahead is never built again.
  if (records > kv::kMaxGuiRecords || CheckedWidgetCount() > records) __builtin_trap();
  GuiIni(nullptr);
  if (!kv::g_gui.topLevel.empty() || !kv::g_gui.records.empty()) __builtin_trap();
  kv::g_resources.textBuffers.clear();  // the registry keeps every buffer until unload
  // The seam keeps every captured box; a long run would pile them up.
  kv::platform::seams::ClearCapturedMessageBoxes();
  return 0;
}
