// LoadRes and DeleteRes: registering and releasing images and sounds by name, and the
// exported entry points of the resource subsystem.
#include "kivrel.h"
#include "resources/image_registry.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "resources/sound_registry.h"

namespace kv {

void LoadRes(const std::wstring& nameOrPath, bool search) {
  const int type = ResourceType(nameOrPath);
  if (type == 0) return;
  if (type == kSoundType) {
    if (search)
      GetSound(nameOrPath);
    else
      LoadSoundFromPath(nameOrPath);
  } else {
    if (search)
      GetImage(nameOrPath);
    else
      LoadImageFromPath(nameOrPath);
  }
}

void DeleteRes(const std::wstring& name) {
  const int type = ResourceType(name);
  if (type == 0) return;
  if (type == kSoundType)
    DeleteSound(name);
  else
    DeleteImage(name);
}

}  // namespace kv

void ResourceIni(wchar_t* folder) { kv::ResourceIni(folder); }

void LoadRes(wchar_t* name, bool search) {
  if (name) kv::LoadRes(std::wstring(name), search);
}

void DeleteRes(wchar_t* name) {
  if (name) kv::DeleteRes(std::wstring(name));
}
