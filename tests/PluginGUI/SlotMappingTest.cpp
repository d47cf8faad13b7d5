// A slot's hosted parameters mapped onto the product's controls: the
// mapping table's rows of the slot, learning, mirroring, and
// tables or plug-ins that do not fit.

#include <gtest/gtest.h>

#include "PluginGUI/SkinGUITestSupport.h"
#include "PluginGUI/SlotActionTestSupport.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace {

using namespace SlotTest;
using PluginHost::CLoadAudioPluginAction;
using PluginHost::CParamsMappingTable;
using Row = CParamsMappingTable::PluginParamIndex;

// Row r of the mapping table belongs to control r, so the table can hold at most this many rows.
constexpr int kControls = 40;
// The tests expect this slot number in the rows that the action assigns; rows with another number
// belong to other slots and have to survive.
constexpr int kSlot = 7;

class SlotMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    mapping = new DataModel::Objects::CCaptureCustomProperty();
    rig.model.AddObject("map", mapping, nullptr, 1);
    std::string controls, names, enabled;
    for (int r = 0; r < kControls; ++r) {
      const std::string n = std::to_string(r);
      auto* control = new CCaptureParam();
      // Names count from one and are padded to two digits: row 1 is "Control 02", row 9 is
      // "Control 10".
      control->GetInfo().SetName(("Control " + std::string(r < 9 ? "0" : "") + std::to_string(r + 1)).c_str());
      control->GetInfo().SetMaxValue(1.0);
      rig.model.AddObject(("c" + n).c_str(), control, nullptr, 1);
      auto* name = new DataModel::Objects::CCaptureString();
      name->GetInfo().SetDefaultValue("Unmapped");
      rig.model.AddObject(("n" + n).c_str(), static_cast<AppEngine::StringKind::W*>(name), nullptr, 1);
      auto* on = new CCaptureParam();
      on->GetInfo().SetMaxValue(1.0);
      rig.model.AddObject(("e" + n).c_str(), on, nullptr, 1);
      // The ids are joined by semicolons without a leading one, giving "c0;c1;c2"; the position in
      // the list is what ties an object to its table row.
      controls += (r ? ";c" : "c") + n;
      names += (r ? ";n" : "n") + n;
      enabled += (r ? ";e" : "e") + n;
    }
    // The action finds its objects by these ids, so they have to match those given to AddObject;
    // the three lists run in parallel, one entry for each row.
    action = rig.MakeAction({{"param_mapping_property_id", "map"},
                             {"message_string_id", "message"},
                             {"mapping_parameters_ids", controls},
                             {"mapping_parameters_names_strings_ids", names},
                             {"mapping_enabled_param_ids", enabled}});
    ASSERT_TRUE(action->Attach(rig.connect));
  }
  void TearDown() override {
    // The action goes first, so that calls still waiting in the queue run without it and have to
    // cope with that.
    action.reset();
    rig.invoker.RunPosted();
  }

  void SetTable(const std::vector<Row>& rows) {
    CParamsMappingTable table(static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) table[static_cast<int>(r)] = rows[r];
    mapping->SetValue(table);
  }
  // Returns the rows as pairs of slot and parameter. A property that holds no table gives an empty
  // list, the same as a table without rows.
  std::vector<std::pair<int, int>> Table() {
    std::vector<std::pair<int, int>> rows;
    const auto* table =
        static_cast<const CParamsMappingTable*>(mapping->GetValue().GetMember(CParamsMappingTable::kClassId));
    if (table != nullptr)
      for (int r = 0; r < table->GetCount(); ++r) rows.emplace_back((*table)[r].pluginPropIndex, (*table)[r].paramIndex);
    return rows;
  }
  // The downcast relies on SetUp having stored a CCaptureParam under this id, and the result is
  // dereferenced directly, so r has to be below kControls.
  CCaptureParam& Control(int r) { return *static_cast<CCaptureParam*>(Find<AppEngine::ParamKind::W>("c" + std::to_string(r))); }
  template <class I>
  I* Find(const std::string& id) {
    Runtime::IDynamicObject* object = rig.model.GetObjectsDictionary().GetObject(id.c_str());
    return object ? static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::kTypeId)) : nullptr;
  }
  const char* Name(int r) { return Find<AppEngine::StringKind::W>("n" + std::to_string(r))->GetValue(); }
  double Enabled(int r) { return Find<AppEngine::ParamKind::W>("e" + std::to_string(r))->GetValue(); }

  CSlotRig rig;
  DataModel::Objects::CCaptureCustomProperty* mapping = nullptr;
  std::unique_ptr<CLoadAudioPluginAction> action;
};

// The steps build on one another, so an expected table is the full state after all steps so far.
TEST_F(SlotMapping, AssignmentsToggleTakeTheLowestFreeRowAndResetKeepsTheLength) {
  CFakeHostedPlugin& plugin = rig.Load("Fake Synth", 8);
  plugin.Param(2).SetValue(0.25);
  const std::vector<Row> others = {{3, 0}, {-1, -1}, {3, 1}, {-1, 4}, {3, 2}};
  SetTable(others);
  struct Step {
    int param;
    std::vector<std::pair<int, int>> table;
  };
  const Step steps[] = {
      // Rows 1 and 3 are free (a row without a slot is free whatever its
      // parameter); the lowest is taken.
      {2, {{3, 0}, {kSlot, 2}, {3, 1}, {-1, 4}, {3, 2}}},
      {5, {{3, 0}, {kSlot, 2}, {3, 1}, {kSlot, 5}, {3, 2}}},
      {6, {{3, 0}, {kSlot, 2}, {3, 1}, {kSlot, 5}, {3, 2}, {kSlot, 6}}},
      // Again: unassigned.
      {2, {{3, 0}, {-1, -1}, {3, 1}, {kSlot, 5}, {3, 2}, {kSlot, 6}}},
      // Reset: the slot's rows are freed, the others and the length stay.
      {-1, {{3, 0}, {-1, -1}, {3, 1}, {-1, -1}, {3, 2}, {-1, -1}}},
  };
  bool first = true;
  for (const Step& step : steps) {
    EXPECT_TRUE(action->ChangeParameterAssignment(step.param));
    EXPECT_EQ(Table(), step.table) << "param " << step.param;
    if (first) {
      // The control starts at the hosted parameter's place, named after it.
      EXPECT_DOUBLE_EQ(Control(1).GetValue(), 0.25);
      EXPECT_STREQ(rig.strings["message"]->GetValue(), "Param 2 mapped to Control 02");
      EXPECT_STREQ(Name(1), "Param 2");
      EXPECT_EQ(Enabled(1), 1.0);
      first = false;
    }
  }
  // The fourth step freed row 1 and nothing took it since, so its name is back at the string's
  // default.
  EXPECT_STREQ(Name(1), "Unmapped");
  EXPECT_EQ(Enabled(1), 0.0);
}

TEST_F(SlotMapping, AFullTableFailsWithABoxAndAFreedRowIsTakenNext) {
  SkinGUITest::CScriptedUser user;
  GUI::CCustomWidget widget;
  auto* object = new Runtime::CDynamicObject(1);
  object->AddMember(new Core::TOwnership<GUI::IWidget>(&widget, 0), Runtime::InterfaceIds::kIWidget);
  rig.model.GetObjectsDictionary().AddObject("vexloUI.widget", object, 1);
  // SetUp attached the action before this widget was in the dictionary, so it is attached again to
  // find it for the message box.
  ASSERT_TRUE(action->Attach(rig.connect));
  rig.Load("Fake Synth", 4);
  std::vector<Row> full;
  // Slot 2 holds all 40 rows, so there is neither a free row nor room to append one.
  for (int r = 0; r < kControls; ++r) full.emplace_back(2, r);
  SetTable(full);
  action->ToggleParameterMapping(1);
  EXPECT_EQ(user.transcript, (std::vector<std::string>{
                                 "box: Could not map parameter: all controls are already assigned. | "
                                 "Parameter Mapping Failed"}));
  EXPECT_EQ(static_cast<int>(Table().size()), kControls);
  full[17] = Row(-1, -1);
  SetTable(full);
  action->ToggleParameterMapping(1);
  EXPECT_EQ(Table()[17], std::make_pair(kSlot, 1));
  EXPECT_EQ(user.transcript.size(), 1u);
  // The widget and the scripted user are locals and are gone before TearDown runs, so the action
  // has to let go of them here.
  action->Detach();
}

// Five of the 40 rows belong to slot 1, so 35 of the 50 parameters fit: parameter 0 in row 5 up to
// parameter 34 in row 39.
TEST_F(SlotMapping, MapAllStopsWhenTheRowsRunOut) {
  rig.Load("Big Synth", 50);
  std::vector<Row> rows;
  for (int r = 0; r < 5; ++r) rows.emplace_back(1, r);
  SetTable(rows);
  action->MapAllParameters();
  const auto table = Table();
  ASSERT_EQ(static_cast<int>(table.size()), kControls);
  for (int r = 5; r < kControls; ++r) EXPECT_EQ(table[static_cast<size_t>(r)], std::make_pair(kSlot, r - 5));
  EXPECT_STREQ(rig.strings["message"]->GetValue(), "Not enough controls for all parameters.");
}

TEST_F(SlotMapping, LearningMapsTheFirstUnassignedParameterMovedAndIgnoresAssignedOnes) {
  CFakeHostedPlugin& plugin = rig.Load("Fake Synth", 4);
  ASSERT_TRUE(action->ChangeParameterAssignment(0));
  action->ToggleLearnMode();
  ASSERT_TRUE(action->IsLearning());
  // Parameter 0 already has row 0, so moving it while learning adds no row.
  plugin.Param(0).SetValue(0.5);
  EXPECT_EQ(Table().size(), 1u);
  plugin.Param(3).BeginCapture();
  plugin.Param(3).SetValue(0.75);
  plugin.Param(3).EndCapture();
  EXPECT_EQ(Table(), (std::vector<std::pair<int, int>>{{kSlot, 0}, {kSlot, 3}}));
  EXPECT_STREQ(rig.strings["message"]->GetValue(), "Param 3 mapped to Control 02");
  // Once learned, moving it again changes nothing.
  plugin.Param(3).SetValue(0.1);
  EXPECT_EQ(Table().size(), 2u);

  // Stopping disarms: a change queued before from another thread maps nothing.
  std::thread([&] { plugin.Param(2).SetValue(0.4); }).join();
  // The join above makes sure the change is queued; learning stops before the queue runs, so the
  // late delivery finds it disarmed.
  action->ToggleLearnMode();
  rig.invoker.RunPosted();
  EXPECT_EQ(Table().size(), 2u);

  // A replaced plug-in ends learning: its learners never map the new one's
  // parameters.
  action->ToggleLearnMode();
  std::thread([&] { plugin.Param(1).SetValue(0.4); }).join();
  CFakeHostedPlugin& next = rig.Load("Next", 4);
  // This runs the old plug-in's queued change after the replacement, when it could otherwise map
  // parameter 1 of the new one.
  rig.invoker.RunPosted();
  EXPECT_FALSE(action->IsLearning());
  next.Param(1).SetValue(0.9);
  EXPECT_EQ(Table().size(), 2u);
}

TEST_F(SlotMapping, MirroringFollowsTheHostedParameterUnlessTheUserHoldsTheControl) {
  CFakeHostedPlugin& plugin = rig.Load("Fake Synth", 4);
  // The table is empty, so the assignment takes row 0 and Control(0) mirrors parameter 2.
  ASSERT_TRUE(action->ChangeParameterAssignment(2));
  plugin.Param(2).SetValue(0.6);
  EXPECT_DOUBLE_EQ(Control(0).GetValue(), 0.6);
  // A hosted gesture is a gesture of the control.
  plugin.Param(2).BeginCapture();
  EXPECT_TRUE(Control(0).IsCaptured());
  plugin.Param(2).SetValue(0.7);
  plugin.Param(2).EndCapture();
  EXPECT_FALSE(Control(0).IsCaptured());
  EXPECT_DOUBLE_EQ(Control(0).GetValue(), 0.7);
  // The user drags the control: the hosted parameter does not move it.
  Control(0).BeginCapture();
  Control(0).SetValue(0.2);
  plugin.Param(2).SetValue(0.9);
  EXPECT_DOUBLE_EQ(Control(0).GetValue(), 0.2);
  Control(0).EndCapture();
}

TEST_F(SlotMapping, RowsThatFitNoParameterOrSlotAreSkipped) {
  rig.Load("Fake Synth", 4);
  // For a plug-in of four parameters only the last row fits: the others have an index too high, no
  // slot, another slot, or a negative index.
  SetTable({{kSlot, 1000000}, {-1, 2}, {99, 1}, {kSlot, -5}, {kSlot, 3}});
  // Rows the plug-in cannot fill keep what they showed.
  EXPECT_STREQ(Name(0), "Unmapped");
  EXPECT_STREQ(Name(4), "Param 3");
  // A plug-in of 100000 parameters learns and maps without trouble.
  rig.Load("Huge", 100000);
  action->ToggleLearnMode();
  // 99999 is the last valid index. Row 0 still counts as taken although its parameter does not
  // exist, so the lowest free row is 1.
  ASSERT_TRUE(action->ChangeParameterAssignment(99999));
  EXPECT_STREQ(Name(1), "Param 99999");
  action->ToggleLearnMode();
}

}  // namespace
