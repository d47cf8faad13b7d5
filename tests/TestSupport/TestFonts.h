#pragma once
// Makes fontconfig see only the DejaVu fonts, so that text tests measure
// the same glyphs on every machine: writes a configuration listing that
// folder (with "sans-serif" meaning DejaVu Sans) and points FONTCONFIG_FILE
// at it. Call before the first font is made, e.g. from a static object:
//
//   static const bool kFonts = UseTestFonts();

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

inline bool UseTestFonts() {
  static const bool done = [] {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/vexlo-test-fonts-" +
        std::to_string(getuid());
    const std::string file = folder + "/fonts.conf";
    // Several test processes start at once: each writes its own copy and
    // moves it into place, so that none reads a half-written file.
    const std::string draft = file + "." + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    FILE* out = std::fopen(draft.c_str(), "w");
    if (out == nullptr)
      return false;
    std::fprintf(out,
                 "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                 "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                 "  <cachedir>%s/cache</cachedir>\n"
                 "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
                 "  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
                 "  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
                 "</fontconfig>\n",
                 folder.c_str());
    std::fclose(out);
    if (std::rename(draft.c_str(), file.c_str()) != 0)
      return false;
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    return true;
  }();
  return done;
}
