// The interface's colour pictures as GL textures, one a file: decoded and uploaded the first time
// a picture is drawn, kept for as long as the pass lives (a scene load that shows the same
// pictures again reads no file). A file that cannot be read is remembered as such and not tried
// again. Only UiPass uses it, with its context current.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sw {

class UiPictures {
 public:
  UiPictures() = default;
  ~UiPictures();  // the context must be current
  UiPictures(const UiPictures&) = delete;
  UiPictures& operator=(const UiPictures&) = delete;

  // The picture's index, loading it now if it is new; -1 when it cannot be read. `error` is
  // set (and `fresh` true) only on the call that tried the file.
  int Find(std::string_view path, std::string& error, bool& fresh);
  // The texture of an index Find gave.
  unsigned Texture(int index) const { return entries_[static_cast<size_t>(index)].texture; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string path;
    unsigned texture = 0;  // 0: the file could not be read
  };
  std::vector<Entry> entries_;
};

}  // namespace sw
