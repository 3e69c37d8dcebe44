// Bytes embedded in the library or in the program by kivrel_add_resources().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kv::platform {

enum class Module { Library, Program };

struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// By type ("BITMAP", "ICON", "WAVE", ...) and numeric id, or by type and name.
bool FindResource(Module module, const std::wstring& type, int id, ResourceBytes& out);
bool FindResource(Module module, const std::wstring& type, const std::wstring& name,
                  ResourceBytes& out);

}  // namespace kv::platform
