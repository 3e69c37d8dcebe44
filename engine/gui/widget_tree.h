// Changes to the widget tree that programs ask for by name: create, delete, attach.
// Asked for during the GUI pass (from a handler), a change is checked at once and
// made when the pass ends; the result says whether it applies to the tree as it is
// at the call. A widget created then is made at once and found by name, and joins
// its list when the pass ends.
#pragma once
#include <optional>
#include <string>

namespace kv {

struct WidgetPlacement {
  int kind = 0;
  std::wstring name;
  std::optional<std::wstring> parent;  // none or "0…": top level
  int x = 0, y = 0;                   // screen position
  std::wstring text;
  std::optional<std::wstring> images[3];
};

// A widget as large as its first picture at that screen position, appended to the
// top-level list or to its parent's children. False when the parent is not found.
bool CreateWidget(const WidgetPlacement& placement);

// Destroys the widget with everything below it; with destroy false a child widget
// moves to the top level keeping its place on screen (a top-level one is destroyed).
// False when the name is not found or the widget is not among its parent's children.
bool DeleteWidget(const std::wstring& name, bool destroy);

// Moves the widget into the container (kind 6), keeping its place on screen; true
// with nothing changed when its parent name already names the container. False for
// a name not found, another kind, or a container that lies inside the widget.
bool AttachWidget(const std::wstring& container, const std::wstring& widget);

}  // namespace kv
