// The registry's state, shared by the files of the resource subsystem only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/file_name.h"
#include "resources/image_index.h"
#include "resources/registry.h"
#include "resources/sound_record.h"

namespace kv {

// Lets the name indexes be searched with a string_view (no string built per lookup).
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::wstring_view name) const {
    return std::hash<std::wstring_view>{}(name);
  }
};
using NameIndex = std::unordered_map<std::wstring, size_t, NameHash, std::equal_to<>>;

struct ScanEntry {
  std::wstring fileName;
  std::wstring folder;  // with a trailing backslash
  uint32_t size = 0;
  int type = 0;
};

struct ResourceState {
  bool started = false;
  // Records in registration order (deletion moves the last into the gap); the
  // indexes map each name to its position and are kept in step with every change.
  std::vector<ImageRecord> images;
  ImageIndex imageIndex;
  std::vector<std::unique_ptr<SoundRecord>> sounds;
  NameIndex soundIndex;
  // How many records draw with each texture: one owner plus any failed images
  // that borrow it. A texture is released only when nobody else uses it.
  std::unordered_map<platform::Texture*, int> textureUsers;
  // Fallback textures whose records were deleted: kept until unload.
  std::vector<platform::Texture*> retainedTextures;
  // Textures of deleted pictures, released once the frame that may still draw them
  // is over (ReleaseDeletedTextures).
  std::vector<platform::Texture*> deletedTextures;
  std::vector<std::unique_ptr<std::wstring>> textBuffers;
  std::vector<ScanEntry> scan;
  SoundReleaseHandler soundReleaseHandler = nullptr;
  void (*preloadDoneHandler)() = nullptr;
  // The first file of each name below the current folder, listed at the first search
  // of a frame and shared by every later search of that frame (ForgetFolderListing).
  bool listed = false;
  std::unordered_map<std::wstring, FoundFile, NameHash, std::equal_to<>> listing;
};

extern ResourceState g_resources;

// Releases a sound record: its voices are stopped first, so no voice reads freed data.
void ReleaseSound(std::unique_ptr<SoundRecord> sound);

}  // namespace kv
