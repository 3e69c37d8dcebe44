/*
 * Finds a picture's entry by name through an open-addressing hash table whose slots hold a hash
 * and a position. Entries sit at the same positions as the caller's records, which lookups read
 * for what an entry does not hold inline. A lookup first tries the entry found last and, while
 * names come in order, its successor; only then does it hash. Erase fills the gap with the last
 * entry, so the caller must move its records likewise, after the call.
 */
#include "resources/image_index.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kv {

namespace {

static_assert(sizeof(ImageIndex::Entry) == 64, "an entry is one cache line");

// Names are hashed by code units, as many as fill 64 bits: two UTF-32 units on Linux,
// four UTF-16 units on Windows.
using CodeUnit = std::make_unsigned_t<wchar_t>;
constexpr size_t kUnitsPerChunk = sizeof(uint64_t) / sizeof(wchar_t);
static_assert(kUnitsPerChunk * sizeof(wchar_t) == sizeof(uint64_t));

// A power of two, and doubling keeps it one: probes wrap with size - 1 as a mask.
constexpr size_t kFirstCapacity = 16;

// Whether a code unit may stand in an entry's inline part: it is no NUL, and it fits
// 16 bits, which a UTF-32 character may not and a UTF-16 unit always does.
template <typename Unit>
bool FitsInline(Unit unit) {
  if constexpr (sizeof(Unit) > sizeof(char16_t))
    return unit != 0 && static_cast<uint32_t>(unit) <= 0xFFFF;
  else
    return unit != 0;
}

// The multiplication carries differences only upwards; the shift brings them back to the low bits.
uint64_t Mix(uint64_t h, uint64_t chunk) {
  h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 32);
}

bool NameMatches(const ImageIndex::Entry& entry, std::wstring_view name,
                 const std::vector<ImageRecord>& records) {
  if (entry.length != name.size()) return false;
  const size_t inlined = entry.inlineLength;
  for (size_t i = 0; i < inlined; ++i)
    if (static_cast<uint32_t>(name[i]) != entry.prefix[i]) return false;
  if (name.size() == inlined) return true;
  // With nothing inline this compares the whole name.
  return name.substr(inlined) == std::wstring_view(records[entry.position].name).substr(inlined);
}

// The same for a NUL-terminated name, read no further than its terminator. The inline
// characters hold no NUL, so a name that matches them has not ended yet.
bool NameMatches(const ImageIndex::Entry& entry, const wchar_t* name,
                 const std::vector<ImageRecord>& records) {
  const size_t inlined = entry.inlineLength;
  for (size_t i = 0; i < inlined; ++i)
    if (static_cast<uint32_t>(name[i]) != entry.prefix[i]) return false;
  if (entry.length > inlined) {
    const wchar_t* rest = records[entry.position].name.data();
    for (size_t i = inlined; i < entry.length; ++i)
      if (name[i] != rest[i] || name[i] == 0) return false;
  }
  // The name must end here too: "abc" passes the characters of an entry "ab" but has 'c' at index
  // 2.
  return name[entry.length] == 0;
}

}  // namespace

uint32_t ImageIndex::Hash(std::wstring_view name) {
  // The length is mixed in because the zero-padded tail alone cannot tell a name from the same
  // name with a NUL appended.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
  const wchar_t* p = name.data();
  size_t n = name.size();
  for (; n >= kUnitsPerChunk; n -= kUnitsPerChunk, p += kUnitsPerChunk) {
    uint64_t chunk;
    // Copied, since the characters need not be aligned for a 64-bit read.
    std::memcpy(&chunk, p, sizeof chunk);
    h = Mix(h, chunk);
  }
  if (n) {
    uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i)
      tail |= static_cast<uint64_t>(static_cast<CodeUnit>(p[i])) << (i * 8 * sizeof(wchar_t));
    h = Mix(h, tail);
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t ImageIndex::FindSlot(std::wstring_view name, uint32_t hash,
                            const std::vector<ImageRecord>& records) const {
  // Without slots the mask would wrap round and the probe would read past the end.
  if (slots_.empty()) return SIZE_MAX;
  const size_t mask = slots_.size() - 1;
  // Ends because Insert keeps at least half the slots empty.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot.position == kEmpty) return SIZE_MAX;
    if (slot.hash == hash && NameMatches(entries_[slot.position], name, records)) return i;
  }
}

// Searches by position, so no names are compared. The table must have slots.
size_t ImageIndex::SlotOf(uint32_t hash, uint32_t position) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    if (slots_[i].position == position) return i;
    if (slots_[i].position == kEmpty) return SIZE_MAX;
  }
}

// next_ is one past the position found last. After finding 4 it is 5: the same name again matches
// entry 4 and leaves it, the following name matches entry 5 and makes it 6. Erase and Clear leave
// next_ alone, hence the bounds checks; a stale guess still has to match by name.
template <typename Name>
const ImageIndex::Entry* ImageIndex::Guess(Name name,
                                           const std::vector<ImageRecord>& records) const {
  // The picture found last, drawn again (particles, tiles, glyph-like sprites).
  if (next_ > 0 && next_ <= entries_.size() && NameMatches(entries_[next_ - 1], name, records))
    return &entries_[next_ - 1];
  if (inOrder_ && next_ < entries_.size() && NameMatches(entries_[next_], name, records))
    return &entries_[next_++];
  return nullptr;
}

const ImageIndex::Entry* ImageIndex::Find(std::wstring_view name,
                                          const std::vector<ImageRecord>& records) const {
  if (const Entry* entry = Guess(name, records)) return entry;
  return FindInTable(name, records);
}

const ImageIndex::Entry* ImageIndex::Find(const wchar_t* name,
                                          const std::vector<ImageRecord>& records) const {
  if (const Entry* entry = Guess(name, records)) return entry;
  return FindInTable(name, records);
}

const ImageIndex::Entry* ImageIndex::FindInTable(std::wstring_view name,
                                                 const std::vector<ImageRecord>& records) const {
  const size_t i = FindSlot(name, Hash(name), records);
  if (i == SIZE_MAX) return nullptr;
  const size_t position = slots_[i].position;
  // A jump stops the guess at the successor until two finds are adjacent again: with next_ at 5,
  // finding 9 clears inOrder_, then finding 10 sets it. A miss changes neither.
  inOrder_ = position == next_;
  next_ = position + 1;
  return &entries_[position];
}

void ImageIndex::Place(Slot slot) {
  const size_t mask = slots_.size() - 1;
  size_t i = slot.hash & mask;
  while (slots_[i].position != kEmpty) i = (i + 1) & mask;
  slots_[i] = slot;
}

// Slots keep their full hash, so they are placed again without reading names.
void ImageIndex::Grow() {
  std::vector<Slot> old(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old)
    if (slot.position != kEmpty) Place(slot);
}

// Does not look for an equal name, which would take a second slot. The ninth name doubles 16
// slots, as 18 exceeds 16.
void ImageIndex::Insert(const std::vector<ImageRecord>& records, size_t position) {
  // At most half full: short runs, and still small enough to stay cached.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const ImageRecord& record = records[position];
  const std::wstring_view name = record.name;
  if (entries_.size() <= position) entries_.resize(position + 1);
  Entry& entry = entries_[position];
  entry = Entry{};
  entry.texture = record.texture;
  if (record.texture) {
    entry.textureWidth = record.texture->width;
    entry.textureHeight = record.texture->height;
  }
  entry.position = static_cast<uint32_t>(position);
  entry.length = static_cast<uint32_t>(name.size());
  const size_t inlined = std::min(name.size(), kInlineChars);
  // One unfit character leaves inlineLength at 0, and matching then reads the whole name from the
  // record.
  bool fits = true;
  for (size_t i = 0; i < inlined && fits; ++i) fits = FitsInline(name[i]);
  if (fits) {
    entry.inlineLength = static_cast<uint32_t>(inlined);
    for (size_t i = 0; i < inlined; ++i) entry.prefix[i] = static_cast<char16_t>(name[i]);
  }
  Place(Slot{Hash(name), entry.position});
  ++count_;
}

void ImageIndex::RemoveSlot(size_t hole) {
  // Shift back every later slot of the run that may sit at the hole, so that no
  // probe ever stops early at it.
  const size_t mask = slots_.size() - 1;
  for (size_t j = (hole + 1) & mask; slots_[j].position != kEmpty; j = (j + 1) & mask) {
    const size_t home = slots_[j].hash & mask;
    // Moves a slot only if its home is not past the hole. With the hole at 3, a slot at 4 moves if
    // its home is 3 and stays if it is 4; the mask keeps this right across the table's end.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  --count_;
}

uint32_t ImageIndex::Erase(std::wstring_view name, const std::vector<ImageRecord>& records) {
  const size_t i = FindSlot(name, Hash(name), records);
  if (i == SIZE_MAX) return kEmpty;
  const uint32_t position = slots_[i].position;
  RemoveSlot(i);
  const uint32_t last = static_cast<uint32_t>(entries_.size() - 1);
  if (position != last) {
    // Looked up after RemoveSlot, which may have shifted this slot. The records must still be
    // unchanged here.
    const size_t moved = SlotOf(Hash(records[last].name), last);
    if (moved != SIZE_MAX) slots_[moved].position = position;
    entries_[position] = entries_[last];
    entries_[position].position = position;
  }
  entries_.pop_back();
  return position;
}

void ImageIndex::Clear() {
  slots_.clear();
  entries_.clear();
  count_ = 0;
}

}  // namespace kv
