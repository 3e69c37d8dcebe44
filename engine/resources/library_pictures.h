// The library's own pictures, embedded in it by kivrel_embed_library_resources().
#pragma once

namespace kv {

inline constexpr wchar_t kPictureResourceType[] = L"BITMAP";
// "Missing picture": 64 × 64 with alpha, the stand-in for pictures that fail to load.
constexpr int kDefaultPictureId = 102;
// The picture of the loading dialog, 300 × 111.
constexpr int kLoadingPictureId = 106;

}  // namespace kv
