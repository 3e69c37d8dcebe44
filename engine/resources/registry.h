// The resource registry: images and sounds addressed by bare file name, loaded on
// first use and kept until deleted or unloaded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics_device.h"

namespace kv {

struct SoundRecord;  // resources/sound_record.h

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
// The same without building a string: what per-frame drawing calls use.
ImageRecord* GetImage(const wchar_t* name);
// What a sprite needs of a picture: its texture and the texture's own size.
struct DrawnImage {
  platform::Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};
// GetImage for the drawing path: the same loading and use count, but read from the
// name index alone for a registered name (no null texture unless no record exists).
DrawnImage GetDrawnImage(const wchar_t* name);
// Something outside the registry (an animation) draws with this registered texture
// for the rest of the run: deleting its picture then leaves the texture alive until
// unload. Textures the registry does not know are left alone.
void RetainTexture(platform::Texture* texture);
// The record of that sound, loaded on first use; null when it cannot be loaded.
SoundRecord* GetSound(const std::wstring& name);

// The size of the default picture, and of every record whose picture gave none.
constexpr int kDefaultImageSide = 64;
// The name of the default picture's record.
inline constexpr wchar_t kDefaultImageName[] = L"default.bmp";

// 1 ".png", 2 ".jpg", 3 ".bmp", 4 ".dds", 5 ".tga", 6 ".wav" (the last four
// characters, case-sensitive); 0 for anything else and for names of 4 characters or
// fewer.
int ResourceType(std::wstring_view name);
constexpr int kSoundType = 6;

struct FoundFile {
  std::wstring path;  // relative to the current folder, folders separated by '\'
  uint64_t size = 0;
};
// The first non-empty file of exactly that name in a depth-first walk of the current
// folder (listings sorted by name); paths longer than kMaxSearchPath are not searched.
// The tree is listed once a frame: a file added during a frame is found from the next.
std::optional<FoundFile> LocateFile(const std::wstring& name);
constexpr size_t kMaxSearchPath = 999;

// Adds the default record when the image list is empty.
void CreateDefaultImage();

// Called with every sound just before the registry frees it (the sound engine stops
// its voices there). Handed over by the engine at load.
using SoundReleaseHandler = void (*)(const SoundRecord* sound);
void SetSoundReleaseHandler(SoundReleaseHandler handler);
// Called once ResourceIni's preloading is over (the engine shows its window there).
// Handed over by the engine at load.
void SetPreloadDoneHandler(void (*handler)());

// The exported calls.
void LoadRes(const std::wstring& nameOrPath, bool search);
void DeleteRes(const std::wstring& name);

// A whole Unicode text file (UTF-8, or UTF-16 after a byte-order mark), from the
// first character after any byte-order mark, carriage returns before line feeds
// dropped. The registry keeps the buffer until unload. Null (length 0) when the file
// cannot be read.
const wchar_t* ReadTextFile(const std::wstring& path, size_t& length);

// For the developer overlay.
int ImageCount();
int64_t ImageBytes();
int SoundCount();
int64_t SoundBytes();

// Records in list order (tests, overlay); null past the end.
const ImageRecord* ImageAt(int index);
const SoundRecord* SoundAt(int index);

}  // namespace kv
