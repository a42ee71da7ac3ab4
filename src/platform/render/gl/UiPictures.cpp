/*
 * Keeps pictures in a list searched by path, where a picture's place is its index and its GL
 * texture is the payload. Entries are appended and never removed, so an index handed out stays
 * valid until the destructor deletes the textures. Both loading and destruction need the GL
 * context current.
 */
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/render/gl/UiPictures.h"

#include "platform/ui/Picture.h"

namespace sw {

UiPictures::~UiPictures() {
  for (const Entry& e : entries_)
    if (e.texture) {
      const GLuint t = e.texture;
      glDeleteTextures(1, &t);
    }
}

int UiPictures::Find(std::string_view path, std::string& error, bool& fresh) {
  fresh = false;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].path == path) return entries_[i].texture ? static_cast<int>(i) : -1;
  fresh = true;
  Entry entry;
  entry.path = std::string(path);
  if (auto image = LoadPicture(entry.path, error)) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    // Shown smaller than drawn as a rule (a thumbnail on a button): mipmaps keep it smooth.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.texture = t;
  }
  // Failures are stored too, with texture 0, so the next search finds the path and answers -1
  // without reading the file.
  entries_.push_back(std::move(entry));
  return entries_.back().texture ? static_cast<int>(entries_.size() - 1) : -1;
}

}  // namespace sw
