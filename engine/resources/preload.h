// Preloading a resource folder behind the loading dialog.
#pragma once
#include <string>
#include <vector>

#include "resources/registry_state.h"

namespace kv {

// Appends the resources of a folder tree to the scan list, depth first in sorted
// listing order.
void ScanFolder(const std::wstring& folder);
// Scans the folder and loads everything found, largest share of the percentage first
// (the reverse of scan order), behind the loading dialog; then shows the engine window.
void PreloadResources(const std::wstring& folder);
const std::vector<ScanEntry>& ScanList();

// The line of the loading dialog.
inline constexpr wchar_t kLoadingLabel[] = L"Загрузка ресурсов";
// How long the finished dialog stays up, in milliseconds.
constexpr unsigned kLoadingDialogLinger = 250;

}  // namespace kv
