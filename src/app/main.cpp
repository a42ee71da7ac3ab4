/*
 * Turns the command line into one action: usage, version, course pictures or the game, tested in
 * that order, so help wins over the rest.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CoursePictures.h"
#include "app/Game.h"

#ifndef STUNTWAY_VERSION
#define STUNTWAY_VERSION "dev"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = sw::ParseCommandLine(args, error);
  if (!options) {
    // A bad command line exits with 2.
    std::fprintf(stderr, "stuntway: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(sw::UsageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("stuntway %s\n", STUNTWAY_VERSION);
    return 0;
  }
  // Without a requested size the pictures are 256 by 144.
  if (!options->coursePictures.empty())
    return sw::WriteCoursePictures(options->coursePictures, options->sizeGiven ? options->width : 256,
                                   options->sizeGiven ? options->height : 144, stdout, stderr);
  return sw::RunGame(*options, stdout, stderr);
}
