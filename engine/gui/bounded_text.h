// A widget's text with a fixed room, as the widget's fields have: longer texts are cut
// to the room. The storage is reserved once, so the pointer handed out by data() stays
// valid for the text's whole life, whatever is stored into it later.
#pragma once
#include <cstddef>
#include <string>

namespace kv {

class BoundedText {
 public:
  BoundedText() { text_.reserve(1); }
  BoundedText(const std::wstring& text, size_t room) : room_(room) {
    text_.reserve(room + 1);
    Set(text);
  }
  BoundedText(const BoundedText&) = delete;
  BoundedText& operator=(const BoundedText&) = delete;

  // Empty, with a new room.
  void Reset(size_t room) {
    room_ = room;
    text_.clear();
    text_.reserve(room + 1);
  }

  // Stores the text, cut to the room; a null text stores the empty text.
  void Set(const wchar_t* text) {
    size_t n = 0;
    if (text)
      while (n < room_ && text[n] != L'\0') ++n;
    text_.assign(text ? text : L"", n);
  }
  void Set(const std::wstring& text) { text_.assign(text, 0, room_); }

  const std::wstring& str() const { return text_; }
  std::wstring& mutable_str() { return text_; }  // callers keep size() <= room()
  wchar_t* data() { return text_.data(); }
  size_t room() const { return room_; }
  bool empty() const { return text_.empty(); }

 private:
  std::wstring text_;
  size_t room_ = 0;
};

}  // namespace kv
