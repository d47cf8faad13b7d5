// The editor's idle call with nothing pending against the least a pump
// must do: one XPending on the plug-in's own X connection. The instrument
// edition is made in-process, as a host makes it, and its editor is open in
// a host window on a private Xvfb; the idle call also runs the internals'
// main-thread service, as every dispatcher call on the host's thread does.
// The allocations counter must read 0.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchmarkRatio.h"
#include "Platform/VST2/VSTEffect.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace VST2 = Platform::VST2;

namespace {

intptr_t HostCallback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == VST2::audioMasterVersion ? 2400 : 0;
}

intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, intptr_t value = 0, void* ptr = nullptr) {
  return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
}

// An instance with its editor open in a host window, for the process.
struct COpenEditor {
  COpenEditor() {
    if (CXvfbServer::Shared() == nullptr) return;
    host = XOpenDisplay(nullptr);
    if (host == nullptr) return;
    window = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow(host, window);
    XSync(host, False);
    effect = VexloExt::VSTPlugin::VSTPluginEntry(&HostCallback);
    if (effect == nullptr) return;
    Dispatch(effect, VST2::effOpen);
    Dispatch(effect, VST2::effMainsChanged, 1);
    VST2::ERect* rect = nullptr;
    Dispatch(effect, VST2::effEditGetRect, 0, &rect);
    Dispatch(effect, VST2::effEditOpen, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    // Painted and settled: nothing is pending any more.
    for (int i = 0; i < 200; ++i) Dispatch(effect, VST2::effEditIdle);
    display = Vexlo::GUI::CX11Display::Get().GetDisplay();
  }
  VST2::AEffect* effect = nullptr;
  Display* host = nullptr;
  Window window = 0;
  Display* display = nullptr;
};

COpenEditor& Editor() {
  static COpenEditor editor;
  return editor;
}

void BM_EditIdle(benchmark::State& state) {
  COpenEditor& editor = Editor();
  if (editor.effect == nullptr || editor.display == nullptr) {
    state.SkipWithError("no X server or no editor");
    return;
  }
  AllocationCounter counter;
  counter.Begin();
  for (auto _ : state) benchmark::DoNotOptimize(Dispatch(editor.effect, VST2::effEditIdle));
  counter.End();
  state.counters["allocations"] = static_cast<double>(counter.Allocations());
}
BENCHMARK(BM_EditIdle);

void BM_XPending(benchmark::State& state) {
  COpenEditor& editor = Editor();
  if (editor.display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(XPending(editor.display));
}
BENCHMARK(BM_XPending);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_EditIdle", "BM_XPending"})
