// Sounds: lookup by name, loading on first use through the WAV reader, deletion.
#include "base/log.h"
#include "resources/registry_state.h"
#include "resources/sound_registry.h"

namespace kv {

namespace {

// Keeps sounds in a list of owned records, with an index from name to list position that changes
// along with it. GetSound and LoadSoundFromPath look the name up first and append a record only
// once its file has loaded, so a failed load leaves no entry and is tried again at the next
// request. Records leave through ReleaseSound, which tells the handler before the memory goes.
SoundRecord* Lookup(std::wstring_view name) {
  const auto it = g_resources.soundIndex.find(name);
  return it == g_resources.soundIndex.end() ? nullptr : g_resources.sounds[it->second].get();
}

SoundRecord* Append(std::unique_ptr<SoundRecord> sound) {
  // The size before the push is the new record's position. The record itself stays put when the
  // list grows, so pointers handed out earlier remain valid.
  g_resources.soundIndex[sound->name] = g_resources.sounds.size();
  g_resources.sounds.push_back(std::move(sound));
  return g_resources.sounds.back().get();
}

}  // namespace

void SetSoundReleaseHandler(SoundReleaseHandler handler) {
  g_resources.soundReleaseHandler = handler;
}

void ReleaseSound(std::unique_ptr<SoundRecord> sound) {
  // The handler still sees a whole record; `sound` owns it and frees it on return.
  if (sound && g_resources.soundReleaseHandler) g_resources.soundReleaseHandler(sound.get());
}

SoundRecord* GetSound(const std::wstring& name) {
  if (SoundRecord* sound = Lookup(name)) return sound;
  auto sound = std::make_unique<SoundRecord>();
  sound->name = name;
  // Without a file the load fails at once: the program's embedded sounds are
  // reached only through an explicit path.
  const std::optional<FoundFile> found = LocateFile(name);
  if (!found || !LoadSoundFile(found->path, *sound)) {
    ReleaseSound(std::move(sound));
    Log(L"Файл не найден: " + name);
    return nullptr;
  }
  return Append(std::move(sound));
}

void LoadSoundFromPath(const std::wstring& path) {
  const std::wstring key = FileNamePart(path);
  // The key is the file name alone, so a second path ending in the same name keeps the sound
  // already loaded.
  if (Lookup(key)) return;
  auto sound = std::make_unique<SoundRecord>();
  sound->name = key;
  if (!LoadSoundFile(path, *sound)) {
    Log(L"Файл не найден: " + path);
    ReleaseSound(std::move(sound));
    return;
  }
  Append(std::move(sound));
}

void DeleteSound(const std::wstring& name) {
  const auto it = g_resources.soundIndex.find(name);
  if (it == g_resources.soundIndex.end()) return;
  const size_t index = it->second;
  g_resources.soundIndex.erase(it);
  auto& list = g_resources.sounds;
  ReleaseSound(std::move(list[index]));
  // The last record fills the gap and its index entry follows: deleting A from A, B, C leaves C,
  // B, with C now at 0. When the deleted record is itself the last, its emptied slot is just
  // popped.
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    g_resources.soundIndex[list[index]->name] = index;
  }
  list.pop_back();
}

void ReleaseAllSounds() {
  for (auto& sound : g_resources.sounds) ReleaseSound(std::move(sound));
  g_resources.sounds.clear();
  g_resources.soundIndex.clear();
}

int SoundCount() { return static_cast<int>(g_resources.sounds.size()); }

int64_t SoundBytes() {
  int64_t sum = 0;
  for (const auto& sound : g_resources.sounds) sum += sound->dataSize;
  return sum;
}

const SoundRecord* SoundAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= g_resources.sounds.size()) return nullptr;
  return g_resources.sounds[static_cast<size_t>(index)].get();
}

}  // namespace kv
