// The exported GuiIni: a GUI file's widgets in place of the tree there was.
#include <optional>
#include <string>

#include "gui/gui_file.h"
#include "gui/gui_state.h"
#include "kivrel.h"

KIVREL_API void GuiIni(wchar_t* file) {
  std::optional<std::wstring> path;
  if (file) path = file;
  // A handler may call this inside the GUI pass, which must not see its tree replaced.
  kv::RunOrDefer([path = std::move(path)] {
    if (kv::g_gui.active) {
      kv::g_gui.records.clear();
      kv::ClearWidgetTree();  // forgets the hovered widget with it
    }
    if (path) {
      kv::LoadGuiFile(*path);
      kv::BuildWidgetTree();
    }
    kv::g_gui.active = true;
  });
}
