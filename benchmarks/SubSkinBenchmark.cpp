// A skin split into sub-skins against the same skin in one file: 20
// ORMEL_WIDGET strips, each a file of 25 parameter widgets (image knobs,
// image buttons, parameter texts) with a model of its own, against one
// file holding the same 500 widgets in 20 rows over 20 parameters. Both are
// opened until their first paint is on screen; the sub-skins' strip is one
// file, read once in the parent's first pass and once more for each strip
// when it loads. The images stay in the resources manager's cache between
// opens, as they do when a host reopens an editor.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkPNG.h"
#include "BenchmarkRatio.h"
#include "BenchmarkScratchFolder.h"
#include "BenchmarkSkinOpen.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Display.h"

using namespace Vexlo;

namespace {

constexpr int kStrips = 20;
constexpr int kKnobs = 10, kButtons = 8, kTexts = 7;
constexpr int kWidgets = kStrips * (kKnobs + kButtons + kTexts);
constexpr int kCell = 16, kTextWidth = 32, kKnobFrames = 11;
constexpr int kStripWidth = kKnobs * kCell + kButtons * kCell + kTexts * kTextWidth;
constexpr int kWidth = kStripWidth + 8, kHeight = kStrips * kCell + 8;

const std::string& Folder() { return BenchmarkScratchFolder(); }

std::string WriteFrames(const std::string& name, int frames) {
  return WriteBarFilmStrip(Folder() + "/" + name, kCell, frames);
}

// One strip's 25 widgets, all bound to the parameter.
std::string StripWidgets(const std::string& param) {
  static const std::string knob = WriteFrames("knob.png", kKnobFrames);
  static const std::string button = WriteFrames("button.png", 2);
  std::string widgets;
  for (int i = 0; i < kKnobs; ++i)
    widgets += "<IMAGE_PARAM_KNOB param_id=\"" + param + "\" image=\"" + knob + "\" images_count=\"" +
               std::to_string(kKnobFrames) + "\"/>";
  for (int i = 0; i < kButtons; ++i)
    widgets += "<IMAGE_PARAM_BUTTON param_id=\"" + param + "\" image=\"" + button +
               "\" images_count=\"2\" positions_count=\"2\"/>";
  for (int i = 0; i < kTexts; ++i)
    widgets += "<PARAM_TEXT_CONTROL param_id=\"" + param + "\" width=\"" + std::to_string(kTextWidth) +
               "\" height=\"" + std::to_string(kCell) + "\"/>";
  return widgets;
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = Folder() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string SkinStart(int width, int height) {
  return "<SKIN width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" font_size=\"9\">";
}

const std::string& SubSkinsPath() {
  static const std::string path = [] {
    Write("strip.xml", SkinStart(kStripWidth, kCell) +
                           "<MODEL><PARAM id=\"p\" min=\"0\" max=\"10\" default=\"5\"/></MODEL><ROW>" +
                           StripWidgets("p") + "</ROW></SKIN>");
    std::string skin = SkinStart(kWidth, kHeight) + "<COLUMN>";
    for (int strip = 0; strip < kStrips; ++strip)
      skin += "<ORMEL_WIDGET src=\"strip.xml\"/>";
    return Write("subskins.xml", skin + "</COLUMN></SKIN>");
  }();
  return path;
}

const std::string& OneFilePath() {
  static const std::string path = [] {
    std::string skin = SkinStart(kWidth, kHeight) + "<MODEL>";
    for (int strip = 0; strip < kStrips; ++strip)
      skin += "<PARAM id=\"p" + std::to_string(strip) + "\" min=\"0\" max=\"10\" default=\"5\"/>";
    skin += "</MODEL><COLUMN>";
    for (int strip = 0; strip < kStrips; ++strip)
      skin.append("<ROW>").append(StripWidgets(std::string("p").append(std::to_string(strip)))).append("</ROW>");
    return Write("onefile.xml", skin + "</COLUMN></SKIN>");
  }();
  return path;
}

CBenchmarkHostWindow& Host() { return BenchmarkHostWindow(kWidth, kHeight); }

void OpenToFirstPaint(benchmark::State& state, const std::string& path) {
  OpenSkinToFirstPaint(state, Host(), path, kWidgets);
}

void BM_TwentySubSkinsOpen(benchmark::State& state) { OpenToFirstPaint(state, SubSkinsPath()); }
BENCHMARK(BM_TwentySubSkinsOpen)->Unit(benchmark::kMillisecond);

void BM_SameWidgetsInOneFileOpen(benchmark::State& state) { OpenToFirstPaint(state, OneFilePath()); }
BENCHMARK(BM_SameWidgetsInOneFileOpen)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_TwentySubSkinsOpen", "BM_SameWidgetsInOneFileOpen"})
