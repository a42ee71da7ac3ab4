/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first bad
 * argument with a message and no options. An option with a value consumes the argument after it by
 * moving the loop index. A repeated option overwrites its earlier value. `--help` and `--version`
 * only set a flag and parsing goes on, so a bad argument after them is still an error.
 */
#include "app/CommandLine.h"

#include "app/Script.h"

namespace sw {

const char* UsageText() {
  return "usage: stuntway [options]\n"
         "\n"
         "  --headless            run without a window on a virtual clock (60 frames per second)\n"
         "  --offscreen           like --headless, but render every frame without a display\n"
         "                        (for screenshots: the console's screenshot PATH)\n"
         "  --size WxH            size of the window or the rendered image (default 1280x720)\n"
         "  --fullscreen, --windowed\n"
         "                        start in full screen or in a window (F11 switches; remembered)\n"
         "  --script FILE|-       run console commands from FILE or standard input (one run\n"
         "                        or frames line plays at most an hour: run 3600, frames 216000)\n"
         "  --scene NAME          start in scene NAME\n"
         "  --save PATH           keep progress in PATH (default: $XDG_DATA_HOME/stuntway/save.db)\n"
         "  --seed N              fix the random source\n"
         "  --clock YYYY-MM-DDTHH:MM:SS[+HH:MM]\n"
         "                        fix the local clock (it then advances with the frames)\n"
         "  --vehicle C:N         drive vehicle N of category C (1 hill cars, 2 sports cars, 3 sedans)\n"
         "                        in the drive-test scene\n"
         "  --touch               drive the drive-test scene with its on-screen controls\n"
         "  --autopilot           let the autopilot drive the vehicle along the course\n"
         "  --course-pictures DIR draw every course from above into DIR/ID.png (256x144, or\n"
         "                        --size) and exit\n"
         "  --help                show this text\n"
         "  --version             show the version\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: `--save --touch` gives the path "--touch"
    // and leaves touch off. Moving `i` keeps the main loop from reading the value as an option. At
    // the end of the list it sets `error` and returns null, and the caller must then give up.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--course-pictures") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.coursePictures = *v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offscreen") {
      // Offscreen implies headless, so a test of `headless` covers both modes. A later
      // `--headless` does not clear `offscreen`.
      o.headless = true;
      o.offscreen = true;
    } else if (a == "--size") {
      const std::string* v = value("WIDTHxHEIGHT");
      if (!v) return std::nullopt;
      size_t x = v->find('x');
      // Splits at the first 'x'; without one both halves stay empty and fail the range test below.
      // "1280x720" gives 1280 and 720. The limits are inclusive, so 64x64 and 8192x8192 pass.
      auto w = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(*v).substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(*v).substr(x + 1));
      if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) {
        error = "--size needs WIDTHxHEIGHT from 64x64 to 8192x8192, like 1280x720, not '" + *v + "'";
        return std::nullopt;
      }
      o.width = *w;
      o.height = *h;
      // Tells an explicit `--size 1280x720` from the same default, which matters where another
      // default applies, as for the course pictures.
      o.sizeGiven = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--fullscreen") {
      // Each of the two options clears the other, so the last one given wins. Both false means
      // that neither was given.
      o.fullscreen = true;
      o.windowed = false;
    } else if (a == "--windowed") {
      o.windowed = true;
      o.fullscreen = false;
    } else if (a == "--save") {
      const std::string* v = value("a path");
      if (!v) return std::nullopt;
      // An empty savePath stands for the default location, so an empty value is refused here
      // instead of silently selecting that default.
      if (v->empty()) {
        error = "--save needs a path";
        return std::nullopt;
      }
      o.savePath = *v;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      // The seed is read as a signed number and negatives are refused, so the cast below keeps the
      // value. The largest seed that can be given is 2^63 - 1, not the full unsigned range.
      auto n = ParseInt64(*v);
      if (!n || *n < 0) {
        error = "--seed needs a whole number >= 0, not '" + *v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<uint64_t>(*n);
    } else if (a == "--clock") {
      const std::string* v = value("a date and time");
      if (!v) return std::nullopt;
      auto t = LocalDateTime::Parse(*v);
      if (!t) {
        error = "--clock needs a date and time like 2024-05-17T14:03:09+02:00, not '" + *v + "'";
        return std::nullopt;
      }
      o.clock = *t;
    } else if (a == "--script") {
      const std::string* v = value("a file or -");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--vehicle") {
      const std::string* v = value("CATEGORY:NUMBER");
      if (!v) return std::nullopt;
      size_t colon = v->find(':');
      auto cat = colon == std::string::npos ? std::nullopt : ParseInt(std::string_view(*v).substr(0, colon));
      auto num = colon == std::string::npos ? std::nullopt : ParseInt(std::string_view(*v).substr(colon + 1));
      // Both parts start at 1, which keeps 0 free to mean the default. The number has no upper
      // limit here: one beyond the vehicles of its category still parses.
      if (!cat || !num || *cat < 1 || *cat > 3 || *num < 1) {
        error = "--vehicle needs CATEGORY:NUMBER with a category from 1 to 3, like 2:4, not '" + *v + "'";
        return std::nullopt;
      }
      o.vehicleCategory = *cat;
      o.vehicleNumber = *num;
    } else {
      // Bare words end up here too, since there are no positional arguments.
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace sw
