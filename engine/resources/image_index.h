// The image name index. A small open-addressing table (linear probing, no
// tombstones) of hashes and positions stays cached between frames; each record has
// an entry of one cache line, in the records' order, with the name's length and
// first characters and what drawing needs of the texture, so that a lookup by a
// short name reads the table and one line, and a sprite is queued without touching
// the record's name or the texture. Pictures load on first use, so a frame tends to
// draw them in the records' order: the entry found last (a picture drawn many times
// over) and, while lookups follow that order, the next entry are tried before the
// table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/registry.h"

namespace kv {

class ImageIndex {
 public:
  // Characters kept in the entry; longer names compare the rest with the record's name.
  static constexpr size_t kInlineChars = 16;
  static constexpr uint32_t kEmpty = UINT32_MAX;

  struct alignas(64) Entry {
    platform::Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    uint32_t position = 0;  // in the record list
    uint32_t length = 0;
    // 0 for a name whose first characters leave UTF-16 or hold a NUL
    uint32_t inlineLength = 0;
    char16_t prefix[kInlineChars] = {};
  };

  // The entry of `name`, null when it is not indexed. `records` is the list the
  // entries follow; only names longer than the inline part read it.
  const Entry* Find(std::wstring_view name, const std::vector<ImageRecord>& records) const;
  // The same for a NUL-terminated name (not null), as a draw call passes it: the
  // guesses compare it as they read it, without measuring it first.
  const Entry* Find(const wchar_t* name, const std::vector<ImageRecord>& records) const;
  // Indexes records[position], the record after the last indexed one, under its name,
  // which must not be indexed yet.
  void Insert(const std::vector<ImageRecord>& records, size_t position);
  // Removes `name` as the registry deletes a record: the last record's entry moves
  // into the gap. Called before the records move. The position it had, or kEmpty
  // when it was not indexed.
  uint32_t Erase(std::wstring_view name, const std::vector<ImageRecord>& records);
  void Clear();
  size_t Size() const { return count_; }

  static uint32_t Hash(std::wstring_view name);

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = kEmpty;  // kEmpty: a free slot
  };
  // The entry found last or the next one, when it is `name`; null otherwise.
  template <typename Name>
  const Entry* Guess(Name name, const std::vector<ImageRecord>& records) const;
  const Entry* FindInTable(std::wstring_view name, const std::vector<ImageRecord>& records) const;
  size_t FindSlot(std::wstring_view name, uint32_t hash,
                  const std::vector<ImageRecord>& records) const;
  size_t SlotOf(uint32_t hash, uint32_t position) const;
  void Place(Slot slot);
  void Grow();
  void RemoveSlot(size_t hole);

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::vector<Entry> entries_;
  size_t count_ = 0;
  // The position after the last one found, and whether that one followed its
  // predecessor. Only a guess: the name is always compared.
  mutable size_t next_ = 0;
  mutable bool inOrder_ = false;
};

}  // namespace kv
