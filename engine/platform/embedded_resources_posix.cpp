// Resources as tables of bytes that kivrel_add_resources() generates
// (cmake/kivrel_resources.cmake): the library's linked into the library, the
// program's found among the program's exported symbols.
#include <dlfcn.h>

#include "platform/embedded_resources.h"

// The layout must stay the same as in the generated source.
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
constexpr char kProgramTableSymbol[] = "kivrel_program_resources";

// Looked up once: the program's symbols do not change while it runs.
const kivrel_resource_table* ProgramTable() {
  static const auto* const table =
      static_cast<const kivrel_resource_table*>(dlsym(RTLD_DEFAULT, kProgramTableSymbol));
  return table;
}

const kivrel_resource_table* Table(Module module) {
  const kivrel_resource_table* table =
      module == Module::Library ? &kivrel_library_resources : ProgramTable();
  if (!table || table->version != kTableVersion) return nullptr;
  return table;
}

}  // namespace

bool FindEmbedded(Module module, const std::string& type, int id, const std::string& name,
                  ResourceBytes& out) {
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

}  // namespace kv::platform
