// A widget's text in fixed storage of its room plus the terminating zero, as the
// widget's fields have: longer texts are cut to the room. The storage is the text
// itself: a program may write through data() within the room, and the text is
// whatever stands there up to the first zero. Storage is never moved or freed while
// the text lives, so a pointer handed out stays valid whatever is stored later.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class BoundedText {
 public:
  BoundedText() { Allocate(0); }
  BoundedText(std::wstring_view text, size_t room) {
    Allocate(room);
    Set(text);
  }
  BoundedText(const BoundedText&) = delete;
  BoundedText& operator=(const BoundedText&) = delete;

  // Empty, with a new room; a larger room gets new storage, the old one is kept.
  void Reset(size_t room) {
    if (room > room_) Allocate(room);
    room_ = room;
    buffer_[0] = L'\0';
  }

  // Stores the text, cut to the room; a null text stores the empty text.
  void Set(const wchar_t* text) {
    size_t n = 0;
    if (text)
      while (n < room_ && text[n] != L'\0') ++n;
    Store(text, n);
  }
  void Set(std::wstring_view text) { Store(text.data(), std::min(text.size(), room_)); }

  // Stores the whole text, growing the room when it is longer. Outgrown storage is
  // kept until the text dies, so pointers handed out earlier never dangle.
  void Replace(std::wstring_view text) {
    if (text.size() > room_) Allocate(text.size());
    Store(text.data(), text.size());
  }

  // The text up to its zero, never past the room.
  std::wstring_view str() const {
    size_t n = 0;
    while (n < room_ && buffer_[n] != L'\0') ++n;
    return {buffer_, n};
  }
  size_t size() const { return str().size(); }
  bool empty() const { return buffer_[0] == L'\0'; }
  size_t room() const { return room_; }
  wchar_t* data() { return buffer_; }

  // Edits of the text in place, within the room: false when it is full.
  bool Append(wchar_t c) {
    const size_t n = size();
    if (n >= room_) return false;
    buffer_[n] = c;
    buffer_[n + 1] = L'\0';
    return true;
  }
  void PopBack() {
    const size_t n = size();
    if (n > 0) buffer_[n - 1] = L'\0';
  }

 private:
  void Allocate(size_t room) {
    storage_.push_back(std::make_unique<wchar_t[]>(room + 1));  // zero-filled
    buffer_ = storage_.back().get();
    room_ = room;
  }
  void Store(const wchar_t* text, size_t n) {
    if (n > 0) std::wmemmove(buffer_, text, n);  // the text may be this storage
    buffer_[n] = L'\0';
  }

  // The current storage is the last; earlier ones stay for pointers handed out.
  std::vector<std::unique_ptr<wchar_t[]>> storage_;
  wchar_t* buffer_ = nullptr;
  size_t room_ = 0;
};

}  // namespace kv
