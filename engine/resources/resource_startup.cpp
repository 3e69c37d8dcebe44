// Starting the registry, scanning a resource folder and preloading it behind the
// loading dialog; the registry's lifetime.
#include <cmath>

#include "base/log.h"
#include "platform/clock.h"
#include "platform/embedded_resources.h"
#include "platform/file_system.h"
#include "platform/image_decode.h"
#include "platform/loading_dialog.h"
#include "resources/image_registry.h"
#include "resources/library_pictures.h"
#include "resources/preload.h"
#include "resources/resource_lifecycle.h"
#include "resources/sound_registry.h"

#include "base/global_order.h"

namespace kv {

// Holds the registry state and takes it from start to teardown. ResourceIni makes the default
// picture, then PreloadResources fills the scan list through ScanFolder and walks it backwards,
// loading each entry by its bare name while the dialog shows the share of bytes done.
// TeardownResources releases sounds and images, then puts back an empty state.
KV_STATE ResourceState g_resources;

namespace {

platform::LoadingDialog* OpenDialog() {
  platform::ResourceBytes bytes;
  platform::DecodedImage picture;
  if (platform::FindResource(platform::Module::Library, kPictureResourceType, kLoadingPictureId,
                             bytes))
    picture = platform::DecodeImage(bytes.data, bytes.size, L"");
  // A failed decode may still carry a size from the header; resetting it keeps that size from
  // going with null pixels.
  if (!picture.decoded) picture = platform::DecodedImage{};
  return platform::OpenLoadingDialog(picture.decoded ? picture.pixels.data() : nullptr,
                                     picture.width, picture.height, kLoadingLabel);
}

}  // namespace

void ScanFolder(const std::wstring& folder) {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(folder, entries)) return;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.isFolder) {
      ScanFolder(folder + L'\\' + entry.name);
      continue;
    }
    if (entry.size == 0) continue;  // an empty file is never a resource
    const int type = ResourceType(entry.name);
    if (type == 0) continue;
    // Sizes weigh the percentage; past 4 GiB a file simply counts as 4 GiB.
    const uint32_t size = entry.size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(entry.size);
    g_resources.scan.push_back(ScanEntry{entry.name, folder + L'\\', size, type});
  }
}

const std::vector<ScanEntry>& ScanList() { return g_resources.scan; }

void PreloadResources(const std::wstring& folder) {
  ScanFolder(folder);
  const std::vector<ScanEntry>& scan = g_resources.scan;
  if (!scan.empty()) {
    platform::LoadingDialog* dialog = OpenDialog();
    float total = 0;
    // Summed in the same reverse order as `done` below, so both round alike and `done` ends equal
    // to `total`. ScanFolder drops empty files, so `total` is above zero.
    for (size_t i = scan.size(); i-- > 0;) total += static_cast<float>(scan[i].size);

    unsigned shown = 0;
    float done = 0;
    for (size_t i = scan.size(); i-- > 0;) {
      if (scan[i].type == kSoundType)
        GetSound(scan[i].fileName);
      else
        GetImage(scan[i].fileName);
      done += static_cast<float>(scan[i].size);
      // Files of 300 and 100 bytes, loaded in that order, give 75 and then 100. A file that fails
      // to load still counts.
      const unsigned percent = static_cast<unsigned>(std::trunc(done * 100.0f / total));
      if (percent > shown) {
        shown = percent;
        if (percent <= 100) platform::SetLoadingDialogCounter(dialog, percent);
      }
    }

    platform::SleepMs(kLoadingDialogLinger);
    platform::CloseLoadingDialog(dialog);
  }
  // Runs for an empty scan list too, but not when ResourceIni gets a null folder.
  if (g_resources.preloadDoneHandler) g_resources.preloadDoneHandler();
}

void SetPreloadDoneHandler(void (*handler)()) { g_resources.preloadDoneHandler = handler; }

void ResourceIni(const wchar_t* folder) {
  if (g_resources.started) return;
  Log(L"Инициализация менеджера ресурсов...");
  // Must precede preloading: a picture that fails to load borrows the first record's texture, and
  // without any record it is not registered.
  CreateDefaultImage();
  if (folder) PreloadResources(folder);
  Log(L"Инициализация менеджера ресурсов выполнена.");
  g_resources.started = true;
}

void ConstructResources() {}

void TeardownResources() {
  // Both releases need the old state: the sound handler is still set there, and the texture
  // pointers are raw, so resetting first would leak them.
  ReleaseAllSounds();
  ReleaseAllImages();
  g_resources = ResourceState{};
}

}  // namespace kv
