// What the engine frame asks of the resource subsystem.
#pragma once

namespace kv {

// Starts the registry and preloads `folder` (null: nothing to preload).
void ResourceIni(const wchar_t* folder);

// Releases the textures of pictures deleted during the frame. Call it once the
// frame's draw requests are drawn or dropped: until then a queued sprite may still
// hold such a texture.
void ReleaseDeletedTextures();

void ConstructResources();
void TeardownResources();

}  // namespace kv
