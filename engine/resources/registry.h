// The resource registry: images and sounds addressed by bare file name, loaded on
// first use and kept until deleted or unloaded.
#pragma once
#include <string>

#include "platform/graphics_device.h"

namespace kv {

struct SoundRecord;  // sound/sound_record.h

struct ImageRecord {
  std::wstring name;
  int height = 0;
  int width = 0;
  platform::Texture* texture = nullptr;  // the default picture's for a failed load
  int useCount = 0;
  int bytes = 0;
};

// The record of that image, loaded on first use; null only while no default record
// exists. Valid until the next registration or deletion: copy what you need at once.
ImageRecord* GetImage(const std::wstring& name);
// The record of that sound, loaded on first use; null when it cannot be loaded.
SoundRecord* GetSound(const std::wstring& name);

}  // namespace kv
