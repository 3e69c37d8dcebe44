// Bytes embedded in the library or in the program by kivrel_add_resources().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {

enum class Module { Library, Program };

struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// By type ("BITMAP", "ICON", "WAVE", ...) and numeric id, or by type and name.
bool FindResource(Module module, const std::wstring& type, int id, ResourceBytes& out);
// A name "#123" is the id 123. Types and names match without regard to ASCII case.
bool FindResource(Module module, const std::wstring& type, const std::wstring& name,
                  ResourceBytes& out);

// The system's own part of the search (id >= 0: by id, else by name), after the
// resources that tests give: generated tables on Linux, the modules' resources on
// Windows.
bool FindEmbedded(Module module, const std::string& type, int id, const std::string& name,
                  ResourceBytes& out);
// ASCII letters compared without regard to case, as resource types and names are.
bool SameAscii(const char* a, const std::string& b);

namespace seams {
// Resources that tests give the program, searched before its embedded table (id < 0:
// by name). The bytes are copied and live until the process ends.
void AddProgramResource(const std::wstring& type, int id, const std::wstring& name,
                        const std::vector<uint8_t>& bytes);
}  // namespace seams

}  // namespace kv::platform
