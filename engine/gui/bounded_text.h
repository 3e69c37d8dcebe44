// A widget's text with a fixed room, as the widget's fields have: longer texts are cut
// to the room. The storage is reserved once, so the pointer handed out by data() stays
// valid for the text's whole life, whatever is stored into it later.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class BoundedText {
 public:
  BoundedText() { Reserve(0); }
  BoundedText(const std::wstring& text, size_t room) : room_(room) {
    Reserve(room);
    Set(text);
  }
  BoundedText(const BoundedText&) = delete;
  BoundedText& operator=(const BoundedText&) = delete;

  // Empty, with a new room.
  void Reset(size_t room) {
    room_ = room;
    text_.clear();
    Reserve(room);
  }

  // Stores the text, cut to the room; a null text stores the empty text.
  void Set(const wchar_t* text) {
    size_t n = 0;
    if (text)
      while (n < room_ && text[n] != L'\0') ++n;
    text_.assign(text ? text : L"", n);
  }
  void Set(const std::wstring& text) { text_.assign(text, 0, room_); }

  // Stores the whole text, growing the room when it is longer. Outgrown storage is
  // kept until the text dies, so pointers handed out earlier never dangle.
  void Replace(const std::wstring& text) {
    if (text.size() > text_.capacity()) {
      outgrown_.push_back(std::make_unique<std::wstring>(std::move(text_)));
      text_ = std::wstring();
      Reserve(text.size());
    }
    room_ = std::max(room_, text.size());
    text_.assign(text);
  }

  const std::wstring& str() const { return text_; }
  std::wstring& mutable_str() { return text_; }  // callers keep size() <= room()
  wchar_t* data() { return text_.data(); }
  size_t room() const { return room_; }
  bool empty() const { return text_.empty(); }

 private:
  // Always on the heap, never in the string's own small buffer: moving an outgrown
  // string away then leaves its characters where earlier pointers look.
  void Reserve(size_t room) { text_.reserve(std::max<size_t>(room + 1, 8)); }

  std::wstring text_;
  size_t room_ = 0;
  std::vector<std::unique_ptr<std::wstring>> outgrown_;
};

}  // namespace kv
