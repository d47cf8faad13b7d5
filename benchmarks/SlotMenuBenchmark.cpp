// A grid slot's menu as a click on a loaded slot pops it up: a hosted
// plug-in of 1000 parameters (40 of them on controls), 16 MIDI input and
// 16 output ports with some routed, built from the slot's objects and
// popped up until its first paint is on the server; against cairo drawing
// the texts of the menu's rows into an image put in a window of the same
// size. Both sides wait for the server (XSync).
//
// Starts its own Xvfb, like the GUI tests.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchmarkMenus.h"
#include "BenchmarkRatio.h"
#include "BenchmarkX11.h"
#include "PluginGUI/SlotActionTestSupport.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotMenuController.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

namespace {

using namespace SlotTest;
using Vexlo::GUI::CX11Display;
using Vexlo::GUI::CX11RunLoop;

constexpr int kParameters = 1000;
constexpr int kControls = 40;
constexpr int kPorts = 16;
// The menu's look, as its pop-up lays it out.
constexpr int kItemHeight = 20;
constexpr int kPadding = 3;
constexpr int kTextLeft = 22;
constexpr int kFontSize = 12;
constexpr int kWidth = 200;

bool ServerUp() {
  static const bool up = CXvfbServer::Shared() != nullptr && CX11Display::Get().GetDisplay() != nullptr;
  return up;
}

std::string List(const char* prefix, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += ';';
    list.append(prefix).append(std::to_string(i + 1));
  }
  return list;
}

// Slot 7 of the slot suites' model, with its plug-in loaded, the first 40
// parameters on the 40 controls, every input port routed to it on
// channel 1 and every other output port fed by it.
struct CLoadedSlot {
  CLoadedSlot() {
    for (int r = 0; r < kControls; ++r) {
      auto* control = new CCaptureParam();
      const std::string number = std::to_string(r + 1);
      control->GetInfo().SetName(std::string("Control ").append(number).c_str());
      rig.model.AddObject(std::string("c").append(number).c_str(), control, nullptr, 1);
    }
    const std::string ids = List("c", kControls);
    mapping = new DataModel::Objects::CCaptureCustomProperty();
    rig.model.AddObject("map", mapping, nullptr, 1);
    routing = new DataModel::Objects::CCaptureCustomProperty();
    rig.model.AddObject("routing", routing, nullptr, 1);
    action = rig.MakeAction({{"param_mapping_property_id", "map"},
                             {"midi_routing_property_id", "routing"},
                             {"mapping_parameters_ids", ids},
                             {"midi_input_ports", List("Input port ", kPorts)},
                             {"midi_output_ports", List("Output port ", kPorts)}});
    action->Attach(rig.connect);
    rig.Load("Bench", kParameters);
    PluginHost::CParamsMappingTable table(kControls);
    for (int r = 0; r < kControls; ++r) table[r] = PluginHost::CParamsMappingTable::PluginParamIndex(7, r);
    mapping->SetValue(table);
    PluginHost::CMIDIRoutingTable connections;
    for (int k = 0; k < kPorts; ++k) {
      using Connection = PluginHost::CMIDIRoutingTable::MIDIConnection;
      connections.AddConnection(Connection(0, k, 1, 7, 1));
      if (k % 2 == 0) connections.AddConnection(Connection(1, 7, 0, k, 0));
    }
    routing->SetValue(connections);
    rig.invoker.RunPosted();
  }
  ~CLoadedSlot() {
    action->Detach();
    rig.invoker.RunPosted();
  }

  CSlotRig rig;
  DataModel::Objects::CCaptureCustomProperty* mapping = nullptr;
  DataModel::Objects::CCaptureCustomProperty* routing = nullptr;
  std::unique_ptr<PluginHost::CLoadAudioPluginAction> action;
};

void BM_SlotMenuOf1000ParametersToFirstPaint(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  static auto* slot = new CLoadedSlot();
  auto loop = CX11RunLoop::GetCurrent();
  CEndAtFirstPaint end;
  for (auto _ : state) {
    // What a click builds: the slot's objects, the menu from them, popped up.
    PluginHost::CSlotMenuController controller(*slot->action);
    std::unique_ptr<GUI::CPopupMenu> menu = PluginHost::BuildSlotMenu(controller.GetObjects(), controller);
    loop->ScheduleTimer(&end, 0);
    GUI::TrackPopupMenu(*static_cast<GUI::CMenuModel*>(menu->GetNativeMenu()), Core::C2DPoint(100, 0));
  }
  loop->UnscheduleTimer(&end);
  if (end.ended != static_cast<int>(state.iterations())) state.SkipWithError("a menu ended before its first paint");
}
BENCHMARK(BM_SlotMenuOf1000ParametersToFirstPaint)->Unit(benchmark::kMillisecond);

// The rows of a loaded slot's menu, separators as empty rows.
const std::vector<std::string>& LoadedSlotRows() {
  static const std::vector<std::string> rows = {
      "Show Editor", "Bypass",   "Presets",     "Cut",         "Copy", "Center Editor", "",
      "Load VST...", "Load VST3...", "Load AU...", "Paste", "Paste with Map", "No Plug-in", "",
      "Params Map",  "MIDI Input", "MIDI Output", "Audio I/O...", "",   "Rename...",     "Track Undo"};
  return rows;
}

void BM_CairoOfTheMenuRows(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  const std::vector<std::string>& rows = LoadedSlotRows();
  const int height = static_cast<int>(rows.size()) * kItemHeight + 2 * kPadding;
  static auto* plain = new CPlainShmWindow(CX11Display::Get().GetDisplay(), kWidth, height);
  for (auto _ : state) {
    cairo_t* context = cairo_create(plain->Target());
    cairo_set_source_rgb(context, 0.93, 0.93, 0.93);
    cairo_paint(context);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, kFontSize);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    for (size_t i = 0; i < rows.size(); ++i) {
      cairo_move_to(context, kTextLeft, kPadding + static_cast<double>(i) * kItemHeight + kItemHeight - 6);
      cairo_show_text(context, rows[i].c_str());
    }
    cairo_destroy(context);
    plain->Put(0, 0, kWidth, height);
  }
}
BENCHMARK(BM_CairoOfTheMenuRows)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SlotMenuOf1000ParametersToFirstPaint", "BM_CairoOfTheMenuRows"})
