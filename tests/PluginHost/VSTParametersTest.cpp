// Hosted VST 2 parameters, programs and the editor adapter (headless: the
// test plug-in draws nothing; embedding in a real X11 window is tested with
// the GUI toolkit).

#include <gtest/gtest.h>

#include <memory>

#include "VSTTestSupport.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"

using namespace VSTHostTesting;
using namespace Platform::VST2;

namespace {

// Takes over the array that ToText allocates and frees it with delete[]. The returned string
// copies the characters before that happens; a null text becomes an empty string.
std::string Text(const Vexlo::DataModel::Objects::IParamValueToText& converter, double value)
{
    char* text = nullptr;
    converter.ToText(&text, value);
    std::unique_ptr<char[]> owned(text);
    return text ? text : "";
}

TEST(VSTParametersTest, DescriptionsComeFromThePlugin)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    auto& params = adapter->GetProcessor().GetParameters();
    ASSERT_EQ(params.GetCount(), 4);
    const auto& info = params.GetItem(2).GetInfo();
    EXPECT_STREQ(info.GetName(), "Param 2");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_STREQ(info.GetDescription(), "");
    EXPECT_EQ(info.GetType(), 2u);
    EXPECT_EQ(info.GetMinValue(), 0.0);
    EXPECT_EQ(info.GetMaxValue(), 1.0);
    // The position is the value itself: with a range of 0 to 1, 0.25 maps to 0.25.
    EXPECT_EQ(info.GetPositionMapper().ValueToPosition(0.25), 0.25);
    // Compares addresses, not contents: both getters must hand out the same object. The cast is
    // needed because a base class part may lie at another address than the whole object.
    EXPECT_EQ(&params.GetItem(2).GetObjectInfo(), static_cast<const Vexlo::DataModel::IConstObjectInfo*>(&info));
}

TEST(VSTParametersTest, SettingAValueNotifiesOnceAndOnlyOnChange)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& param = adapter->GetProcessor().GetParameters().GetItem(1);
    Listener changed(param.GetValueChangedEvent());
    param.SetValue(0.25);
    EXPECT_EQ(changed.Count(), 1);
    // Drops the call recorded for the first 0.25, so that the count below covers the repeated
    // value alone.
    plugin.ClearCalls();
    param.SetValue(0.25);
    EXPECT_EQ(plugin.CountCalls(TestPlugin::CallKind::SetParameter), 0);
    EXPECT_EQ(changed.Count(), 1);
    param.SetValue(0.5);
    EXPECT_EQ(plugin.CountCalls(TestPlugin::CallKind::SetParameter), 1);
    EXPECT_EQ(changed.Count(), 2);
    // 0.25 and 0.5 are exact in a float, so exact comparison holds even though the plug-in stores
    // its parameters as floats.
    EXPECT_EQ(param.GetValue(), 0.5);
}

TEST(VSTParametersTest, GesturesGoThroughTheHostOnce)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    auto& param = adapter->GetProcessor().GetParameters().GetItem(0);
    Listener begun(param.GetCaptureBeginEvent());
    Listener ended(param.GetCaptureEndEvent());
    // An end without a begin must stay silent. Below, two begins and two ends in a row still give
    // one event of each kind.
    param.EndCapture();
    EXPECT_EQ(ended.Count(), 0);
    param.BeginCapture();
    param.BeginCapture();
    EXPECT_TRUE(param.IsCaptured());
    param.EndCapture();
    param.EndCapture();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(begun.Count(), 1);
    EXPECT_EQ(ended.Count(), 1);
}

TEST(VSTParametersTest, TextsShowThePluginsDisplayOfTheCurrentValueOnly)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    auto& param = adapter->GetProcessor().GetParameters().GetItem(0);
    param.SetValue(0.5);
    const auto& converter = param.GetInfo().GetValueToText();
    // The number of decimals tells who made the text: three come from the plug-in's display, two
    // from the converter's own formatting. The plug-in can only show its current value, 0.5, so
    // 0.3 has to be formatted by the host.
    EXPECT_EQ(Text(converter, 0.5), "0.500");
    EXPECT_EQ(Text(converter, 0.3), "0.30");
    double value = 0.0;
    EXPECT_TRUE(converter.FromText("0.75", &value));
    EXPECT_EQ(value, 0.75);
    EXPECT_FALSE(converter.FromText("loud", &value));
    // Clone hands over ownership. The copy must still know its parameter, or it could not give the
    // plug-in's three decimals for the current value.
    std::unique_ptr<Vexlo::DataModel::Objects::IParamValueToText> clone(converter.Clone());
    EXPECT_EQ(Text(*clone, 0.5), "0.500");
}

TEST(VSTParametersTest, ProgramsAreNamedAndLoadedByIndex)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& presets = adapter->GetPresets();
    ASSERT_EQ(presets.GetCount(), 3);
    EXPECT_STREQ(presets.GetItem(2).GetName(), "Program 2");
    presets.GetItem(2).Load();
    EXPECT_EQ(plugin.program, 2);
    // A program the plug-in no longer has is not asked for.
    adapter->GetEffect()->numPrograms = 2;
    plugin.ClearCalls();
    // The list was built with three programs and still holds item 2. Load has to check the index
    // against the effect's present count, 2, before it sends anything.
    presets.GetItem(2).Load();
    EXPECT_EQ(plugin.CountDispatch(effSetProgram), 0);

    TestPluginConfig none;
    none.programs = 0;
    auto empty = LoadTestPlugin(none);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetPresets().GetCount(), 0);
}

TEST(VSTParametersTest, EditorOpensInTheGivenWindowAndFollowsItsSize)
{
    TestPluginConfig config;
    config.editor = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    Vexlo::Audio::Plugin::IPluginEditor* editor = adapter->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Registered before the first Open, so that the size change caused by opening is counted as
    // well.
    Listener resized(editor->GetSizeChangedEvent());
    // Closing a closed editor only keeps the size at 0 x 0.
    editor->Close();
    EXPECT_EQ(resized.Count(), 0);
    EXPECT_EQ(plugin.CountDispatch(effEditClose), 0);

    // An X11 window id travels as the parent pointer.
    void* const window = reinterpret_cast<void*>(uintptr_t{0x3a00007});
    EXPECT_TRUE(editor->Open(window));
    EXPECT_EQ(plugin.LastDispatch(effEditOpen)->pointer, uintptr_t{0x3a00007});
    EXPECT_EQ(editor->GetSize().width, 400);
    EXPECT_EQ(editor->GetSize().height, 300);
    // Going from 0 x 0 to 400 x 300 is reported as one change, not one for each dimension.
    EXPECT_EQ(resized.Count(), 1);

    // The plug-in changes its size without telling the host; only the query made during Idle can
    // find the new width. The second Idle below finds nothing new and raises no event.
    plugin.editorWidth = 500;
    editor->Idle();
    EXPECT_EQ(editor->GetSize().width, 500);
    EXPECT_EQ(resized.Count(), 2);
    EXPECT_EQ(plugin.CountDispatch(effIdle), 1);
    EXPECT_EQ(plugin.CountDispatch(effEditIdle), 1);
    editor->Idle();
    EXPECT_EQ(resized.Count(), 2);

    // Once the plug-in reports its size itself, Idle stops asking.
    plugin.CallHost(audioMasterSizeWindow, 640, 480);
    EXPECT_EQ(editor->GetSize().width, 640);
    EXPECT_EQ(editor->GetSize().height, 480);
    const int rects = plugin.CountDispatch(effEditGetRect);
    // A width that Idle would pick up if it still asked. The unchanged query count shows that it
    // does not.
    plugin.editorWidth = 100;
    editor->Idle();
    EXPECT_EQ(plugin.CountDispatch(effEditGetRect), rects);

    // Reopening closes first; closing resets the size.
    EXPECT_TRUE(editor->Open(window));
    // The earlier Close on the closed editor sent nothing, so this first effEditClose belongs to
    // the reopening.
    EXPECT_EQ(plugin.CountDispatch(effEditClose), 1);
    editor->Close();
    EXPECT_EQ(plugin.CountDispatch(effEditClose), 2);
    EXPECT_EQ(editor->GetSize().width, 0);
    EXPECT_EQ(editor->GetSize().height, 0);
}

TEST(VSTParametersTest, EditorThatAsksForSizeWindowIsNotPolled)
{
    TestPluginConfig config;
    config.editor = true;
    config.editorAsksSizeWindow = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto* editor = adapter->GetEditor();
    ASSERT_TRUE(editor->Open(nullptr));
    // Counted after Open, so that size queries made while opening do not matter. No size has been
    // reported here yet: asking the host about the ability is enough to end the polling.
    const int rects = plugin.CountDispatch(effEditGetRect);
    editor->Idle();
    EXPECT_EQ(plugin.CountDispatch(effEditGetRect), rects);
}

} // namespace
