// `stuntway --course-pictures DIR`: a small picture of every course seen from straight above,
// drawn offscreen, one PNG a course named by its id (DIR/level-01.png), for the level map and
// the documents.
#pragma once

#include <cstdio>
#include <string>

namespace sw {

// Writes the pictures (width x height pixels) and names each on `out`, one line a picture.
// Returns the program's exit status: 0, or 1 with the reason on `err`.
int WriteCoursePictures(const std::string& dir, int width, int height, std::FILE* out, std::FILE* err);

}  // namespace sw
