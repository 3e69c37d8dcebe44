// What the engine frame asks of the resource subsystem.
#pragma once

namespace kv {

// Starts the registry and preloads `folder` (null: nothing to preload).
void ResourceIni(const wchar_t* folder);

// Releases the textures of pictures deleted during the frame. Call it once the
// frame's draw requests are drawn or dropped: until then a queued sprite may still
// hold such a texture.
void ReleaseDeletedTextures();

// A frame begins: the next search lists the folder tree afresh, so files added or
// removed since the last frame are seen.
void ForgetFolderListing();

void ConstructResources();
void TeardownResources();

}  // namespace kv
