/*
 * Looks up resources by type and by id or name. Both FindResource overloads convert their text to
 * UTF-8 and meet in Find, which tries the resources added through the seam before it asks
 * FindEmbedded.
 */
#include "platform/embedded_resources.h"

#include <deque>

#include "base/global_order.h"
#include "base/utf8.h"

namespace kv::platform {

namespace {

struct TestResource {
  std::string type, name;
  int id = -1;
  std::vector<uint8_t> bytes;
};

// deque: the bytes never move
KV_STATE std::deque<TestResource> g_testResources;

}  // namespace

// Folds the case of ASCII letters alone; other bytes must match exactly. A null `a` matches
// nothing.
bool SameAscii(const char* a, const std::string& b) {
  if (!a || std::string::traits_type::length(a) != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

namespace {

// id >= 0: by id; else by name.
bool Find(Module module, const std::string& type, int id, const std::string& name,
          ResourceBytes& out) {
  // The first match in order of adding wins, and `out` points into the stored bytes. An entry with
  // an id of 0 or more is not found by name.
  if (module == Module::Program)
    for (const TestResource& r : g_testResources)
      if (SameAscii(r.type.c_str(), type) &&
          (id >= 0 ? r.id == id : r.id < 0 && SameAscii(r.name.c_str(), name))) {
        out = ResourceBytes{r.bytes.data(), r.bytes.size()};
        return true;
      }
  return FindEmbedded(module, type, id, name, out);
}

}  // namespace

bool FindResource(Module module, const std::wstring& type, int id, ResourceBytes& out) {
  // Find would take a negative id as a search by name.
  if (id < 0) return false;
  return Find(module, ToUtf8(type), id, std::string(), out);
}

bool FindResource(Module module, const std::wstring& type, const std::wstring& name,
                  ResourceBytes& out) {
  // "#123" means id 123. At most nine digits are accepted, so std::stoi cannot overflow; a longer
  // number or a lone "#" is looked up as a name.
  if (name.size() > 1 && name[0] == L'#' && name.size() <= 10 &&
      name.find_first_not_of(L"0123456789", 1) == std::wstring::npos)
    return Find(module, ToUtf8(type), std::stoi(name.substr(1)), std::string(), out);
  if (name.empty()) return false;
  return Find(module, ToUtf8(type), -1, ToUtf8(name), out);
}

namespace seams {

void AddProgramResource(const std::wstring& type, int id, const std::wstring& name,
                        const std::vector<uint8_t>& bytes) {
  g_testResources.push_back(TestResource{ToUtf8(type), ToUtf8(name), id, bytes});
}

}  // namespace seams

}  // namespace kv::platform
