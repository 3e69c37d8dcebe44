// Images: lookup by name, loading on first use, the default picture that stands in
// for every picture that cannot be loaded, deletion.
#include <algorithm>
#include <climits>
#include <limits>

#include "base/log.h"
#include "platform/embedded_resources.h"
#include "platform/image_decode.h"
#include "resources/image_registry.h"
#include "resources/library_pictures.h"
#include "resources/registry_state.h"
#include "resources/resource_lifecycle.h"

namespace kv {

namespace {

int ClampToInt(uint64_t value) {
  return static_cast<int>(std::min<uint64_t>(value, static_cast<uint64_t>(INT_MAX)));
}

// Reads the picture at `path` into the record: its size when the header gives one,
// its texture when it decodes. True when the texture was made.
bool LoadImageFile(const std::wstring& path, ImageRecord& record) {
  const platform::DecodedImage image = platform::DecodeImageFile(path);
  if (image.hasSize) {
    record.width = image.width;
    record.height = image.height;
  }
  if (!image.decoded) return false;
  record.texture = platform::CreateTexture(image.width, image.height, image.pixels.data());
  return record.texture != nullptr;
}

// A failed picture draws with the first record's texture. False when there is no
// record to take it from: then nothing can stand in and nothing is registered.
bool BorrowFallback(ImageRecord& record, bool sizeKnown) {
  if (g_resources.images.empty()) return false;
  record.texture = g_resources.images.front().texture;
  if (!sizeKnown) {
    record.width = record.texture->width;
    record.height = record.texture->height;
  }
  return true;
}

ImageRecord& Append(ImageRecord&& record) {
  ++g_resources.textureUsers[record.texture];
  g_resources.images.push_back(std::move(record));
  g_resources.imageIndex.Insert(g_resources.images, g_resources.images.size() - 1);
  return g_resources.images.back();
}

// The count only grows; it saturates rather than overflow in a long run.
void CountUse(ImageRecord& record) {
  if (record.useCount < std::numeric_limits<int>::max()) ++record.useCount;
}

ImageRecord* LoadBySearch(std::wstring_view name) {
  ImageRecord record;
  record.name.assign(name);
  bool loaded = false;
  bool sizeKnown = false;
  if (const std::optional<FoundFile> found = LocateFile(record.name)) {
    record.bytes = ClampToInt(found->size);
    loaded = LoadImageFile(found->path, record);
    sizeKnown = record.width > 0;
  }
  if (loaded) {
    record.bytes = record.width * record.height * 4;
  } else {
    Log(L"Файл не найден: " + record.name);
    if (!BorrowFallback(record, sizeKnown)) return nullptr;
  }
  ImageRecord& added = Append(std::move(record));
  CountUse(added);
  return &added;
}

ImageRecord* Lookup(std::wstring_view name) {
  const ImageIndex::Entry* entry = g_resources.imageIndex.Find(name, g_resources.images);
  return entry ? &g_resources.images[entry->position] : nullptr;
}

ImageRecord* FindOrLoad(std::wstring_view name) {
  if (ImageRecord* record = Lookup(name)) {
    CountUse(*record);
    return record;
  }
  return LoadBySearch(name);
}

}  // namespace

void RetainTexture(platform::Texture* texture) {
  const auto users = g_resources.textureUsers.find(texture);
  if (users != g_resources.textureUsers.end()) ++users->second;
}

ImageRecord* GetImage(const wchar_t* name) {
  return FindOrLoad(name ? std::wstring_view(name) : std::wstring_view());
}

ImageRecord* GetImage(const std::wstring& name) { return FindOrLoad(name); }

DrawnImage GetDrawnImage(const wchar_t* name) {
  const ImageIndex::Entry* entry =
      name ? g_resources.imageIndex.Find(name, g_resources.images)
           : g_resources.imageIndex.Find(std::wstring_view(), g_resources.images);
  if (entry) {
    CountUse(g_resources.images[entry->position]);
    return {entry->texture, entry->textureWidth, entry->textureHeight};
  }
  const ImageRecord* record = LoadBySearch(name ? std::wstring_view(name) : std::wstring_view());
  if (!record || !record->texture) return {};
  return {record->texture, record->texture->width, record->texture->height};
}

void LoadImageFromPath(const std::wstring& path) {
  const std::wstring key = FileNamePart(path);
  if (Lookup(key)) return;
  ImageRecord record;
  record.name = key;
  if (LoadImageFile(path, record)) {
    record.bytes = record.width * record.height * 4;
  } else {
    Log(L"Файл не найден: " + path);
    if (!BorrowFallback(record, record.width > 0)) return;
    record.bytes = 0;
  }
  Append(std::move(record));
}

void DeleteImage(const std::wstring& name) {
  std::vector<ImageRecord>& list = g_resources.images;
  const uint32_t erased = g_resources.imageIndex.Erase(name, list);
  if (erased == ImageIndex::kEmpty) return;
  const size_t index = erased;
  platform::Texture* texture = list[index].texture;
  // The first record's texture is the fallback of every failed picture, and a
  // texture that other records still draw with stays too.
  const bool fallback = texture == list.front().texture;
  auto users = g_resources.textureUsers.find(texture);
  if (--users->second == 0) {
    g_resources.textureUsers.erase(users);
    if (fallback)
      g_resources.retainedTextures.push_back(texture);  // never released before unload
    else
      g_resources.deletedTextures.push_back(texture);  // sprites of this frame may use it
  }
  if (index + 1 != list.size()) list[index] = std::move(list.back());
  list.pop_back();
}

void ReleaseDeletedTextures() {
  for (platform::Texture* texture : g_resources.deletedTextures) platform::DestroyTexture(texture);
  g_resources.deletedTextures.clear();
}

void CreateDefaultImage() {
  if (!g_resources.images.empty()) return;
  platform::ResourceBytes bytes;
  if (!platform::FindResource(platform::Module::Library, kPictureResourceType,
                              kDefaultPictureId, bytes))
    return;
  const platform::DecodedImage image = platform::DecodeImage(bytes.data, bytes.size, L"");
  if (!image.decoded) return;
  platform::Texture* texture =
      platform::CreateTexture(image.width, image.height, image.pixels.data());
  if (!texture) return;
  ImageRecord record;
  record.name = kDefaultImageName;
  record.width = image.width;
  record.height = image.height;
  record.texture = texture;
  Append(std::move(record));
}

void ReleaseAllImages() {
  for (auto& [texture, users] : g_resources.textureUsers) platform::DestroyTexture(texture);
  g_resources.textureUsers.clear();
  for (platform::Texture* texture : g_resources.retainedTextures) platform::DestroyTexture(texture);
  g_resources.retainedTextures.clear();
  ReleaseDeletedTextures();
  g_resources.images.clear();
  g_resources.imageIndex.Clear();
}

int ImageCount() { return static_cast<int>(g_resources.images.size()); }

int64_t ImageBytes() {
  int64_t sum = 0;
  for (const ImageRecord& record : g_resources.images) sum += record.bytes;
  return sum;
}

const ImageRecord* ImageAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= g_resources.images.size()) return nullptr;
  return &g_resources.images[static_cast<size_t>(index)];
}

}  // namespace kv
