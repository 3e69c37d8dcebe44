// Pictures artgen draws for linesdemo and icondemo, kept apart from main.cpp so each
// picture's drawing code stays in a file of its own.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kDragWidth = 180;
constexpr int kDragHeight = 140;
constexpr int kIconSide = 32;

// A green dragon breathing fire over hills under a sky, opaque, kDragWidth ×
// kDragHeight ARGB pixels row by row (linesdemo cuts it into 10 × 10 cells).
std::vector<uint32_t> DrawDragon();

// A white letter K on a blue rounded badge with a transparent surround, kIconSide ×
// kIconSide ARGB pixels row by row.
std::vector<uint32_t> DrawIcon();

// Writes an .ico file holding one square 32-bit image (with its AND mask); false
// when the file cannot be written (errno says why).
bool SaveIco(const std::vector<uint32_t>& argb, int side, const char* path);
