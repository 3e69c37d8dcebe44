// The image name index on its own: probing, deletion, growth and names that share a
// hash or the inline part of their entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/image_index.h"

namespace {

using kv::ImageIndex;

struct Table {
  std::vector<kv::ImageRecord> records;
  ImageIndex index;

  void Add(const std::wstring& name) {
    kv::ImageRecord record;
    record.name = name;
    records.push_back(record);
    index.Insert(records, records.size() - 1);
  }
  // As the registry deletes: the last record moves into the gap. The position the
  // name had, -1 when it was not indexed.
  int Remove(std::wstring_view name) {
    const uint32_t position = index.Erase(name, records);
    if (position == ImageIndex::kEmpty) return -1;
    EXPECT_EQ(records[position].name, name);
    records[position] = records.back();
    records.pop_back();
    return static_cast<int>(position);
  }
  // The position `name` is found at, -1 when it is not. A name without a NUL is
  // looked up as a C string too, as draw calls pass it, into a buffer of exactly its
  // size, so that the sanitizers see any read past its terminator.
  int At(std::wstring_view name) const {
    const ImageIndex::Entry* entry = index.Find(name, records);
    if (name.find(L'\0') == std::wstring_view::npos) {
      const std::unique_ptr<wchar_t[]> terminated(new wchar_t[name.size() + 1]);
      std::copy(name.begin(), name.end(), terminated.get());
      terminated[name.size()] = 0;
      EXPECT_EQ(index.Find(terminated.get(), records), entry) << std::wstring(name);
    }
    if (!entry) return -1;
    EXPECT_EQ(records[entry->position].name, name);
    return static_cast<int>(entry->position);
  }
};

std::wstring Numbered(const std::wstring& prefix, int i) {
  std::wstring digits = std::to_wstring(i);
  return prefix + std::wstring(7 - digits.size(), L'0') + digits + L".png";
}

// `count` names whose hashes agree in their low 12 bits, all ones: every table of up
// to 4 096 slots puts them in its last slot, so their run wraps around to the first.
std::vector<std::wstring> HomedInTheLastSlot(size_t count) {
  std::vector<std::wstring> names;
  for (int i = 0; names.size() < count; ++i) {
    std::wstring name = Numbered(L"p", i);
    if ((ImageIndex::Hash(name) & 0xFFF) == 0xFFF) names.push_back(name);
  }
  return names;
}

// Two different names of one length with the same full hash.
std::pair<std::wstring, std::wstring> SameHash(const std::wstring& prefix) {
  std::unordered_map<uint32_t, std::wstring> seen;
  for (int i = 0;; ++i) {
    std::wstring name = Numbered(prefix, i);
    const auto [it, added] = seen.emplace(ImageIndex::Hash(name), name);
    if (!added) return {it->second, name};
  }
}

TEST(ImageIndex, ProbingAndDeletionKeepEveryRunReachable) {
  const std::vector<std::wstring> names = HomedInTheLastSlot(6);
  // Each order of deletion leaves holes in a different part of the wrapped run.
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5}, {2, 4, 0, 5, 1, 3},
                                                {5, 4, 3, 2, 1, 0}};
  for (const std::vector<int>& order : orders) {
    Table t;
    t.Add(L"other.png");
    for (const std::wstring& name : names) t.Add(name);
    std::vector<bool> gone(names.size());
    for (int victim : order) {
      EXPECT_GE(t.Remove(names[victim]), 1);
      EXPECT_EQ(t.Remove(names[victim]), -1);
      gone[victim] = true;
      for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(t.At(names[i]) == -1, gone[i]) << names[i];
      EXPECT_EQ(t.At(L"other.png"), 0);
    }
    EXPECT_EQ(t.index.Size(), 1u);
  }
}

TEST(ImageIndex, NamesWithTheSameHashStayApart) {
  // Short names compare in the slot; long ones share the slot's whole inline part
  // and differ only in the record's name; the last leaves UTF-16 at once.
  const std::wstring prefixes[] = {L"s", L"a_long_shared_prefix_", L"\U0001F600_"};
  for (const std::wstring& prefix : prefixes) {
    const auto [first, second] = SameHash(prefix);
    Table t;
    t.Add(first);
    EXPECT_EQ(t.At(second), -1) << second;
    t.Add(second);
    EXPECT_EQ(t.At(first), 0) << first;
    EXPECT_EQ(t.At(second), 1) << second;
    EXPECT_EQ(t.Remove(first), 0);
    EXPECT_EQ(t.At(first), -1) << first;
    EXPECT_EQ(t.At(second), 0) << second;
  }
}

TEST(ImageIndex, LookupsInTheRecordsOrderStillCompareTheWholeName) {
  // The next record is tried first; a name of its length and inline part is not it.
  for (const std::wstring prefix : {L"s", L"a_long_shared_prefix_"}) {
    Table t;
    for (int i = 0; i < 4; ++i) t.Add(Numbered(prefix, i));
    EXPECT_EQ(t.At(Numbered(prefix, 0)), 0);
    EXPECT_EQ(t.At(Numbered(prefix, 1)), 1);
    EXPECT_EQ(t.At(Numbered(prefix, 9)), -1) << prefix;
    EXPECT_EQ(t.At(Numbered(prefix, 3)), 3) << prefix;
    EXPECT_EQ(t.At(Numbered(prefix, 2)), 2) << prefix;
    // The last entry found is tried first too: the same name again, then neighbours.
    EXPECT_EQ(t.At(Numbered(prefix, 2)), 2) << prefix;
    EXPECT_EQ(t.At(Numbered(prefix, 8)), -1) << prefix;
    EXPECT_EQ(t.At(Numbered(prefix, 1)), 1) << prefix;
  }
  // A deleted last entry is not found again.
  Table t;
  for (int i = 0; i < 3; ++i) t.Add(Numbered(L"d", i));
  EXPECT_EQ(t.At(Numbered(L"d", 2)), 2);
  EXPECT_EQ(t.Remove(Numbered(L"d", 2)), 2);
  EXPECT_EQ(t.At(Numbered(L"d", 2)), -1);
  EXPECT_EQ(t.At(Numbered(L"d", 1)), 1);
}

TEST(ImageIndex, DeletionMovesTheLastRecordIntoTheGap) {
  Table t;
  const std::wstring longName = L"a_long_shared_prefix_second.png";
  for (const std::wstring& name : {std::wstring(L"a.png"), std::wstring(L"b.png"), longName})
    t.Add(name);
  EXPECT_EQ(t.Remove(L"a.png"), 0);
  EXPECT_EQ(t.At(longName), 0);
  EXPECT_EQ(t.At(L"b.png"), 1);
  EXPECT_EQ(t.At(L"a.png"), -1);
  t.Add(L"c.png");
  EXPECT_EQ(t.At(L"c.png"), 2);
  EXPECT_EQ(t.Remove(L"c.png"), 2);  // the last: nothing moves
  EXPECT_EQ(t.At(longName), 0);
}

TEST(ImageIndex, GrowsPastItsLoadFactor) {
  Table t;
  for (int i = 0; i < 1000; ++i) t.Add(Numbered(L"g", i));
  EXPECT_EQ(t.index.Size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(t.At(Numbered(L"g", i)), i);
  EXPECT_EQ(t.At(Numbered(L"g", 1000)), -1);
}

TEST(ImageIndex, ANameEndsAtItsNulOnlyAsACString) {
  // A registered name may hold a NUL, in its inline part or after it; a C string ends
  // there and names only what comes before. Each C string is looked up right after
  // the name holding it was found, so that the guess compares the two.
  using namespace std::string_literals;
  const std::wstring shortName = L"ab\0c.png"s;
  const std::wstring longName = L"a_long_shared_prefix_\0tail.png"s;
  Table t;
  t.Add(shortName);
  t.Add(longName);
  EXPECT_EQ(t.At(shortName), 0);
  EXPECT_EQ(t.At(L"ab"), -1);
  EXPECT_EQ(t.At(longName), 1);
  EXPECT_EQ(t.At(L"a_long_shared_prefix_"), -1);
  t.Add(L"ab");
  EXPECT_EQ(t.At(shortName), 0);
  EXPECT_EQ(t.At(L"ab"), 2);
  EXPECT_EQ(t.At(L"ab\0"s), -1);
}

TEST(ImageIndex, EmptyNamesAreNamesToo) {
  Table t;
  EXPECT_EQ(t.At(L""), -1);  // nothing allocated yet
  EXPECT_EQ(t.At(std::wstring_view()), -1);
  t.Add(L"x");
  EXPECT_EQ(t.At(L""), -1);
  t.Add(L"");
  EXPECT_EQ(t.At(std::wstring_view()), 1);
  EXPECT_EQ(t.At(L"x"), 0);
  t.index.Clear();
  EXPECT_EQ(t.At(L"x"), -1);
  EXPECT_EQ(t.index.Size(), 0u);
}

}  // namespace
