// The WAV reader on arbitrary bytes.
#include "fuzz_file.h"
#include "resources/sound_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::SoundRecord record;
  const bool loaded = kv::LoadSoundFile(fuzz::WriteInput(data, size, ".wav"), record);
  // Never more sample bytes than the file holds.
  if (record.data.size() != record.dataSize || record.data.size() > size) __builtin_trap();
  if (!loaded && (record.hasFormat || !record.data.empty())) __builtin_trap();
  return 0;
}
