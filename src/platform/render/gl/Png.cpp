#include "platform/render/gl/Png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sw {

namespace {

struct Sink {
  std::FILE* file;
  int writeErrno = 0;
};

void Append(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (sink->writeErrno) return;
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size))
    sink->writeErrno = errno ? errno : EIO;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || !rgba) {
    error = "cannot write " + path + ": the image is empty";
    return false;
  }
  std::string temp = path + ".part";
  Sink sink{std::fopen(temp.c_str(), "wb")};
  if (!sink.file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  int encoded = stbi_write_png_to_func(Append, &sink, width, height, 4, rgba, width * 4);
  if (std::fflush(sink.file) != 0 && !sink.writeErrno) sink.writeErrno = errno ? errno : EIO;
  if (std::fclose(sink.file) != 0 && !sink.writeErrno) sink.writeErrno = errno ? errno : EIO;
  if (!encoded || sink.writeErrno) {
    std::remove(temp.c_str());
    error = "cannot write " + path + ": " + (sink.writeErrno ? std::strerror(sink.writeErrno) : "the PNG encoder failed");
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace sw
