#include "platform/font_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

#include "base/code_page_1251.h"
#include "platform/file_system.h"
#include "platform/font_face_lookup.h"

namespace kv::platform {

namespace {

constexpr int kMaxCellSize = 128;  // a 2048-pixel sheet, 16 MiB of ARGB

// FreeType's library and face, released on every way out. A face in a file is read
// through a stream over the engine's own open file, so that only a regular file is
// ever opened (FreeType's own open would wait for ever on a pipe); a face handed over
// as bytes is read from the source's memory, which outlives this.
class Face {
 public:
  ~Face() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool Open(const FaceSource& source, std::string& error) {
    FT_Open_Args args{};
    if (!source.bytes.empty()) {
      if (source.bytes.size() > static_cast<size_t>(std::numeric_limits<FT_Long>::max())) {
        error = "no font face in " + source.origin;
        return false;
      }
      args.flags = FT_OPEN_MEMORY;
      args.memory_base = source.bytes.data();
      args.memory_size = static_cast<FT_Long>(source.bytes.size());
    } else {
      file_.emplace(source.file);
      if (!file_->IsOpen()) {
        error = "cannot read " + source.origin + ": " + file_->Problem();
        return false;
      }
      if (file_->Size() > ULONG_MAX) {
        error = "no font face in " + source.origin;
        return false;
      }
      stream_.size = static_cast<unsigned long>(file_->Size());
      stream_.descriptor.pointer = &*file_;
      stream_.read = Read;
      args.flags = FT_OPEN_STREAM;
      args.stream = &stream_;
    }
    if (const FT_Error failed = FT_Init_FreeType(&library_)) {
      library_ = nullptr;
      error = "FreeType could not be started (error " + std::to_string(failed) + ")";
      return false;
    }
    if (const FT_Error failed = FT_Open_Face(library_, &args, source.index, &face_)) {
      face_ = nullptr;
      error = "no font face in " + source.origin + " (FreeType error " +
              std::to_string(failed) + ")";
      return false;
    }
    return true;
  }
  FT_Face get() const { return face_; }

 private:
  // FreeType's stream reader; a count of 0 only asks whether the offset can be reached
  // (0 when it can).
  static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                            unsigned long count) {
    const auto* file = static_cast<const RegularFile*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const long long got = file->ReadAt(offset, buffer, count);
    return got < 0 ? 0 : static_cast<unsigned long>(got);
  }

  std::optional<RegularFile> file_;
  FT_StreamRec stream_{};
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Sizes the face so that ascender plus descender fill the cell (a glyph anchored at
// the cell's top-left then stays inside it vertically); fixed-size faces take the
// nearest pixel size they offer.
bool SizeFace(FT_Face face, int cellSize, std::string& error) {
  if (FT_IS_SCALABLE(face)) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(cellSize) * 64;
    if (FT_Request_Size(face, &request) == 0) return true;
  } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cellSize)) == 0) {
    return true;
  }
  error = "the face cannot be set to " + std::to_string(cellSize) + " pixels";
  return false;
}

// Copies a rendered glyph into its cell, clipped to the cell, white with the coverage
// in alpha.
void PlaceGlyph(const FT_Bitmap& bitmap, int left, int top, int cellX, int cellY,
                RasterisedFont& out) {
  // A glyph may have a size and no pixels at all (a bitmap font's glyph without a
  // bitmap): it stays an empty cell.
  if (!bitmap.buffer) return;
  const int cell = out.cellSize;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= cell) continue;
    const unsigned char* line =
        bitmap.buffer + static_cast<ptrdiff_t>(row) * static_cast<ptrdiff_t>(bitmap.pitch);
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = left + static_cast<int>(column);
      if (x < 0 || x >= cell) continue;
      uint32_t coverage = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        coverage = (line[column / 8] & (0x80u >> (column % 8))) ? 255u : 0u;
      else
        coverage = line[column];
      const size_t at = static_cast<size_t>(cellY + y) * static_cast<size_t>(out.sheetSide) +
                        static_cast<size_t>(cellX + x);
      out.pixels[at] = (coverage << 24) | 0x00FFFFFFu;
    }
  }
}

bool Rasterise(const FaceSource& source, int cellSize, bool embolden, bool oblique,
               RasterisedFont& out, std::string& error) {
  if (cellSize < 1 || cellSize > kMaxCellSize) {
    error = "cell size " + std::to_string(cellSize) + " is outside 1…" +
            std::to_string(kMaxCellSize);
    return false;
  }
  Face face;
  if (!face.Open(source, error) || !SizeFace(face.get(), cellSize, error)) return false;
  FT_Face ft = face.get();
  const int baseline = static_cast<int>((ft->size->metrics.ascender + 32) >> 6);

  out = RasterisedFont{};
  out.cellSize = cellSize;
  out.sheetSide = 16 * cellSize;
  out.faceFile = source.origin;
  // Transparent white: edges blend towards the glyph colour, never towards black.
  out.pixels.assign(static_cast<size_t>(out.sheetSide) * static_cast<size_t>(out.sheetSide),
                    0x00FFFFFFu);
  int rendered = 0, failed = 0;
  for (int code = 32; code < 256; ++code) {
    const char32_t character = Cp1251ToUnicode(static_cast<unsigned char>(code));
    const FT_UInt glyph = character ? FT_Get_Char_Index(ft, character) : 0;
    if (glyph == 0) continue;  // not in the face: an empty cell of width 0
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0) {
      ++failed;
      continue;
    }
    FT_GlyphSlot slot = ft->glyph;
    if (oblique) FT_GlyphSlot_Oblique(slot);
    if (embolden) FT_GlyphSlot_Embolden(slot);
    out.widths[static_cast<size_t>(code)] =
        std::max(0, static_cast<int>((slot->advance.x + 32) >> 6));
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      ++failed;
      continue;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      ++failed;
      continue;
    }
    PlaceGlyph(bitmap, slot->bitmap_left, baseline - slot->bitmap_top, (code % 16) * cellSize,
               (code / 16) * cellSize, out);
    ++rendered;
  }
  if (rendered == 0) {
    error = "no character of the code page could be rendered from " + source.origin;
    return false;
  }
  if (failed > 0)
    error = std::to_string(failed) + " glyphs of " + source.origin + " could not be rendered";
  return true;
}

}  // namespace

bool RasteriseFamily(const std::string& family, int cellSize, bool bold, bool italic,
                     RasterisedFont& out, std::string& error) {
  FoundFace face;
  if (!FindFamilyFace(family, bold, italic, face, error)) return false;
  const bool rendered =
      Rasterise(face.source, cellSize, bold && !face.bold, italic && !face.italic, out, error);
  out.faceName = face.name;
  out.substituted = face.substituted;
  return rendered;
}

bool RasteriseFontFile(const std::string& path, int cellSize, bool bold, bool italic,
                       RasterisedFont& out, std::string& error) {
  FaceSource source;
  source.file = path;
  source.origin = path;
  bool faceBold = false, faceItalic = false;
  {
    Face probe;
    if (!probe.Open(source, error)) return false;
    faceBold = (probe.get()->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    faceItalic = (probe.get()->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  return Rasterise(source, cellSize, bold && !faceBold, italic && !faceItalic, out, error);
}

}  // namespace kv::platform
