// The text-file reader on arbitrary bytes.
#include "fuzz_file.h"
#include "resources/registry.h"
#include "resources/registry_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t length = 0;
  const wchar_t* text = kv::ReadTextFile(fuzz::WriteInput(data, size, ".txt"), length);
  if (!text) __builtin_trap();  // the file is there
  // At most one character per byte, and only Unicode values.
  if (length > size) __builtin_trap();
  for (size_t i = 0; i < length; ++i)
    if (static_cast<uint32_t>(text[i]) > 0x10FFFF) __builtin_trap();
  kv::g_resources.textBuffers.clear();  // the registry keeps every buffer until unload
  return 0;
}
