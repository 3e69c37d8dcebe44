// Resources of the Windows modules: kivrel_add_resources() compiles them into the
// program (and the library's own into kivrel.dll) with the resource compiler. Each
// file's bytes stand as they were given, under the type's standard number where it
// has one (BITMAP 2, RCDATA 10, ...) and under its name otherwise; an ICON is a real
// icon group, so that Windows shows it for the program, and is put back together as
// an .ico file here. A BITMAP that a resource compiler stored the classic way (the
// file's header taken off) gets its header back.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef FindResource

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "base/global_order.h"
#include "base/utf8.h"
#include "platform/embedded_resources.h"

namespace kv::platform {

namespace {

struct StandardType {
  const char* name;
  WORD number;
};
constexpr StandardType kStandardTypes[] = {
    {"CURSOR", 1},        {"BITMAP", 2},   {"MENU", 4},      {"DIALOG", 5},
    {"STRING", 6},        {"FONTDIR", 7},  {"FONT", 8},      {"ACCELERATOR", 9},
    {"RCDATA", 10},       {"MESSAGETABLE", 11}, {"GROUP_CURSOR", 12},
    {"GROUP_ICON", 14},   {"VERSION", 16}, {"ANICURSOR", 21}, {"ANIICON", 22},
    {"HTML", 23},         {"MANIFEST", 24},
};

// The module whose resources are asked for: the program, or the module this code
// is linked into (kivrel.dll, or a program that links the engine statically).
HMODULE ModuleHandle(Module module) {
  if (module == Module::Program) return GetModuleHandleW(nullptr);
  static const HMODULE self = [] {
    HMODULE handle = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModuleHandle), &handle))
      return HMODULE{};
    return handle;
  }();
  return self;
}

// A resource's bytes, which stay put while the module is loaded.
bool Bytes(HMODULE module, LPCWSTR type, LPCWSTR name, ResourceBytes& out) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  out = ResourceBytes{static_cast<const uint8_t*>(data), SizeofResource(module, found)};
  return true;
}

// Files put together here (icons, bitmaps with their header back), made once per
// resource and kept while the process runs, as the modules' own bytes are.
struct Rebuilt {
  std::mutex lock;
  std::map<std::tuple<HMODULE, std::string, int, std::string>, std::vector<uint8_t>> files;
};
KV_STATE Rebuilt g_rebuilt;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// An icon group (6-byte header, 14-byte entries naming RT_ICON resources) back into
// the .ico file it was made from.
bool IconFile(HMODULE module, const ResourceBytes& group, std::vector<uint8_t>& file) {
  constexpr size_t kHeader = 6, kGroupEntry = 14, kFileEntry = 16;
  if (group.size < kHeader) return false;
  const size_t count = Get16(group.data + 4);
  if (Get16(group.data + 2) != 1 || count == 0 || group.size < kHeader + count * kGroupEntry)
    return false;
  std::vector<ResourceBytes> images(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = group.data + kHeader + i * kGroupEntry;
    if (!Bytes(module, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(Get16(entry + 12)), images[i]))
      return false;
  }
  file.assign(group.data, group.data + kHeader);
  uint32_t offset = static_cast<uint32_t>(kHeader + count * kFileEntry);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = group.data + kHeader + i * kGroupEntry;
    file.insert(file.end(), entry, entry + 8);  // size, colours, planes, bits
    Put32(file, static_cast<uint32_t>(images[i].size));
    Put32(file, offset);
    offset += static_cast<uint32_t>(images[i].size);
  }
  for (const ResourceBytes& image : images)
    file.insert(file.end(), image.data, image.data + image.size);
  return true;
}

// A device-independent bitmap without its file header (what the classic BITMAP
// statement stores) gets one; a whole file (PNG, BMP, ...) is left as it is.
bool BitmapFile(const ResourceBytes& dib, std::vector<uint8_t>& file) {
  if (dib.size < 40) return false;
  const uint32_t headerSize = Get32(dib.data);
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    return false;
  const uint32_t bits = Get16(dib.data + 14), compression = Get32(dib.data + 16);
  uint32_t colours = Get32(dib.data + 32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  const uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;  // BI_BITFIELDS
  const uint64_t bitsOffset = 14ull + headerSize + masks + 4ull * colours;
  if (bitsOffset > dib.size) return false;
  file.clear();
  file.push_back('B');
  file.push_back('M');
  Put32(file, static_cast<uint32_t>(14 + dib.size));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(bitsOffset));
  file.insert(file.end(), dib.data, dib.data + dib.size);
  return true;
}

}  // namespace

bool FindEmbedded(Module module, const std::string& type, int id, const std::string& name,
                  ResourceBytes& out) {
  HMODULE handle = ModuleHandle(module);
  if (!handle || id > 0xFFFF) return false;
  const std::wstring wideName = FromUtf8(name);
  const LPCWSTR key = id >= 0 ? MAKEINTRESOURCEW(id) : wideName.c_str();

  if (SameAscii("ICON", type)) {
    ResourceBytes group;
    if (!Bytes(handle, MAKEINTRESOURCEW(14), key, group)) return false;
    const std::lock_guard<std::mutex> hold(g_rebuilt.lock);
    auto [where, made] = g_rebuilt.files.try_emplace({handle, "ICON", id, name});
    if (made && !IconFile(handle, group, where->second)) {
      g_rebuilt.files.erase(where);
      return false;
    }
    out = ResourceBytes{where->second.data(), where->second.size()};
    return true;
  }

  for (const StandardType& standard : kStandardTypes) {
    if (!SameAscii(standard.name, type)) continue;
    if (!Bytes(handle, MAKEINTRESOURCEW(standard.number), key, out)) return false;
    if (standard.number != 2) return true;
    const std::lock_guard<std::mutex> hold(g_rebuilt.lock);
    auto [where, made] = g_rebuilt.files.try_emplace({handle, "BITMAP", id, name});
    if (made && !BitmapFile(out, where->second)) {
      g_rebuilt.files.erase(where);
      return true;  // a whole file already
    }
    out = ResourceBytes{where->second.data(), where->second.size()};
    return true;
  }
  return Bytes(handle, FromUtf8(type).c_str(), key, out);
}

}  // namespace kv::platform
