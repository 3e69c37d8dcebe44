#include "platform/embedded_resources.h"

#include <dlfcn.h>

#include <cstring>
#include <deque>

#include "base/utf8.h"

#include "base/global_order.h"

// The tables that kivrel_add_resources() generates (cmake/kivrel_resources.cmake);
// the layout must stay the same on both sides.
extern "C" {
struct kivrel_resource_entry {
  const char* type;
  const char* name;  // null: found by id
  int id;
  unsigned long long size;
  const unsigned char* data;
};
struct kivrel_resource_table {
  unsigned int version;
  unsigned int count;
  const kivrel_resource_entry* entries;
};
// The library's own table, linked into the library itself; weak, so that a build
// without it still links (and finds nothing).
extern const kivrel_resource_table kivrel_library_resources __attribute__((weak));
}

namespace kv::platform {

namespace {

constexpr unsigned kTableVersion = 1;
// The program's table is an exported symbol of the executable.
constexpr char kProgramTableSymbol[] = "kivrel_program_resources";

struct TestResource {
  std::string type, name;
  int id = -1;
  std::vector<uint8_t> bytes;
};

struct EmbeddedState {
  bool programLooked = false;
  const kivrel_resource_table* program = nullptr;
  std::deque<TestResource> testResources;  // deque: the bytes never move
};

KV_STATE EmbeddedState g_embedded;

bool SameAscii(const char* a, const std::string& b) {
  if (!a || std::strlen(a) != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

const kivrel_resource_table* Table(Module module) {
  const kivrel_resource_table* table = nullptr;
  if (module == Module::Library) {
    table = &kivrel_library_resources;
  } else {
    if (!g_embedded.programLooked) {
      g_embedded.programLooked = true;
      g_embedded.program =
          static_cast<const kivrel_resource_table*>(dlsym(RTLD_DEFAULT, kProgramTableSymbol));
    }
    table = g_embedded.program;
  }
  if (!table || table->version != kTableVersion) return nullptr;
  return table;
}

// id >= 0: by id; else by name.
bool Find(Module module, const std::string& type, int id, const std::string& name,
          ResourceBytes& out) {
  if (module == Module::Program)
    for (const TestResource& r : g_embedded.testResources)
      if (SameAscii(r.type.c_str(), type) &&
          (id >= 0 ? r.id == id : r.id < 0 && SameAscii(r.name.c_str(), name))) {
        out = ResourceBytes{r.bytes.data(), r.bytes.size()};
        return true;
      }
  const kivrel_resource_table* table = Table(module);
  if (!table) return false;
  for (unsigned i = 0; i < table->count; ++i) {
    const kivrel_resource_entry& e = table->entries[i];
    if (!e.type || !SameAscii(e.type, type)) continue;
    const bool match = id >= 0 ? !e.name && e.id == id : SameAscii(e.name, name);
    if (!match) continue;
    out = ResourceBytes{e.data, static_cast<size_t>(e.size)};
    return true;
  }
  return false;
}

}  // namespace

bool FindResource(Module module, const std::wstring& type, int id, ResourceBytes& out) {
  if (id < 0) return false;
  return Find(module, ToUtf8(type), id, std::string(), out);
}

bool FindResource(Module module, const std::wstring& type, const std::wstring& name,
                  ResourceBytes& out) {
  if (name.size() > 1 && name[0] == L'#' && name.size() <= 10 &&
      name.find_first_not_of(L"0123456789", 1) == std::wstring::npos)
    return Find(module, ToUtf8(type), std::stoi(name.substr(1)), std::string(), out);
  if (name.empty()) return false;
  return Find(module, ToUtf8(type), -1, ToUtf8(name), out);
}

namespace seams {

void AddProgramResource(const std::wstring& type, int id, const std::wstring& name,
                        const std::vector<uint8_t>& bytes) {
  g_embedded.testResources.push_back(TestResource{ToUtf8(type), ToUtf8(name), id, bytes});
}

}  // namespace seams

}  // namespace kv::platform
