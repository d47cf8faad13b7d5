#pragma once
// Opening a skin file in the benchmark's host window, up to its first paint.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchmarkX11.h"
#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ViewFunctions.h"

// Pre-parses and opens the skin, then lets the loop paint it.
inline bool OpenSkinInHost(Vexlo::AppEngine::CGUISkinWidget& widget, const CBenchmarkHostWindow& host,
                           const std::string& path) {
  widget.SetShowLoadReport(false);
  widget.PreParseSkin(path.c_str());
  const bool made = widget.SetSkinFilePath(Vexlo::GUI::GetViewOfXWindow(host.window), path.c_str(), true);
  SettleX11();
  // A skin that loads with messages measures something else: say so once.
  static bool told = false;
  const Vexlo::CoreUtilities::CMemMessageLog& log = widget.GetMessageLog();
  if (!told && log.GetCount() > 0) {
    told = true;
    for (uint32_t i = 0; i < log.GetCount() && i < 5; ++i)
      std::fprintf(stderr, "skin message: %s\n", log.GetMessageText(static_cast<int>(i)));
  }
  return made;
}

// Each round a new skin widget opens the skin to its first paint; closing it
// is not timed.
inline void OpenSkinToFirstPaint(benchmark::State& state, const CBenchmarkHostWindow& host, const std::string& path,
                                 int widgets) {
  if (!host.display || !Vexlo::GUI::CX11Display::Get().GetDisplay()) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) {
    auto widget = std::make_unique<Vexlo::AppEngine::CGUISkinWidget>();
    if (!OpenSkinInHost(*widget, host, path)) {
      state.SkipWithError("the skin did not open");
      widget->Destroy();
      break;
    }
    state.PauseTiming();
    widget->Destroy();
    widget.reset();
    SettleX11();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * widgets);
}
