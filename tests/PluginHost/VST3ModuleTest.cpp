// Listing and creating VST 3 plug-ins: module entry, factory classes,
// product information, controllers and the host application.

#include <gtest/gtest.h>

#include <string>

#include "Platform/VST3/VST3Strings.h"
#include "VST3TestSupport.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

using namespace VST3HostTesting;
using namespace Vexlo::Audio::VST3Host;
namespace Plugin = Vexlo::Audio::Plugin;

namespace {

// These tests follow a plug-in from its module to a finished adapter and back. Listing enters the
// module and reads the factory's classes; creating also initializes the component, finds its
// controller, connects the two and hands over the component's state. The test module records each
// of these steps, and destroying the adapter must undo them in matching numbers. Failures along
// the way give a null adapter and an error text that names the cause.
TEST(VST3ModuleTest, ListsTheAudioClassesInFactoryOrder)
{
    Vexlo::Core::CCharString error;
    const auto entries = ListPluginsInModule(kTestModule, &error);
    // The split plug-in also has a controller class, which must not appear as an entry of its own.
    ASSERT_EQ(entries.size(), 2u) << error.GetString();
    EXPECT_EQ(entries[0].classID, VST3TestModule::kSingleClassID);
    EXPECT_STREQ(entries[0].name.GetString(), VST3TestModule::kSingleName);
    EXPECT_EQ(entries[1].classID, VST3TestModule::kSplitClassID);
    EXPECT_STREQ(entries[1].name.GetString(), VST3TestModule::kSplitName);
}

TEST(VST3ModuleTest, AModuleThatFailsToEnterGivesNothing)
{
    const TestModuleFunctions failing(kFailEntryModule);
    Vexlo::Core::CCharString error;
    EXPECT_TRUE(ListPluginsInModule(kFailEntryModule, &error).empty());
    EXPECT_NE(std::string(error.GetString()).find("ModuleEntry"), std::string::npos) << error.GetString();
    // The listing has already filled the text, so it is emptied to show that CreatePlugin reports
    // the failure itself.
    error.Clear();
    EXPECT_EQ(CreatePlugin(kFailEntryModule, VST3TestModule::kSingleClassID, &error), nullptr);
    EXPECT_FALSE(std::string(error.GetString()).empty());
    // Listing and creating each try the entry, so a failed one is not remembered as loaded. The
    // exit belongs to a successful entry only and is therefore not called.
    EXPECT_GE(failing.Entries(), 2);
    EXPECT_EQ(failing.Exits(), 0);
}

TEST(VST3ModuleTest, AModuleWithoutEntryIsUsedAndModulesAreEnteredOnce)
{
    // The entry function is optional: without one the factory is used directly.
    EXPECT_EQ(ListPluginsInModule(kNoEntryModule).size(), 2u);
    std::unique_ptr<CVST3PluginAdapter> adapter(CreatePlugin(kNoEntryModule, VST3TestModule::kSingleClassID));
    EXPECT_TRUE(adapter);

    ListPluginsInModule(kTestModule);
    auto plugin = CreateSingle();
    // Modules stay loaded: entered once, never left.
    EXPECT_EQ(TestModule().Entries(), 1);
    EXPECT_EQ(TestModule().Exits(), 0);
}

TEST(VST3ModuleTest, MissingModulesAndClassesAreClearErrors)
{
    // The reason is only a fragment searched for in the error, which leaves the rest of the
    // wording free.
    struct Case
    {
        const char* path;
        Platform::VST3::FUID classID;
        const char* reason;
    };
    const Case cases[] = {
        {"/nonexistent/Nothing.vst3", VST3TestModule::kSingleClassID, "Nothing.vst3"},
        {"", VST3TestModule::kSingleClassID, "no module path"},
        {kTestModule, Platform::VST3::FUID(1, 2, 3, 4), "cannot create that audio class"},
        // A controller class is no audio class.
        {kTestModule, VST3TestModule::kSplitControllerClassID, "cannot create that audio class"},
    };
    // The error argument may be left out; a missing module then simply gives an empty list.
    EXPECT_TRUE(ListPluginsInModule("/nonexistent/Nothing.vst3").empty());
    for (const Case& c : cases) {
        Vexlo::Core::CCharString error;
        EXPECT_EQ(CreatePlugin(c.path, c.classID, &error), nullptr) << c.path;
        EXPECT_NE(std::string(error.GetString()).find(c.reason), std::string::npos) << error.GetString();
    }
}

TEST(VST3ModuleTest, FailingComponentsAndControllersGiveNoAdapter)
{
    VST3TestConfig config;
    config.failComponentInitialize = true;
    TestModule().Configure(config);
    Vexlo::Core::CCharString error;
    EXPECT_EQ(CreatePlugin(kTestModule, VST3TestModule::kSplitClassID, &error), nullptr);
    EXPECT_NE(std::string(error.GetString()).find("initialize"), std::string::npos) << error.GetString();
    // A component whose initialize failed is still terminated, exactly once.
    EXPECT_EQ(Record().componentTerminates, 1);

    // Starts from a fresh configuration, so the component initializes again and creation gets as
    // far as the controller.
    config = {};
    config.failControllerCreation = true;
    TestModule().Configure(config);
    error.Clear();
    EXPECT_EQ(CreatePlugin(kTestModule, VST3TestModule::kSplitClassID, &error), nullptr);
    EXPECT_NE(std::string(error.GetString()).find("controller"), std::string::npos) << error.GetString();
    EXPECT_EQ(Record().componentTerminates, 1);
}

TEST(VST3ModuleTest, CategoriesFollowTheSubCategoryPrefix)
{
    // What follows a leading "Fx" decides, and the first match wins: "Fx|Delay|Reverb" is a delay.
    // "Fx" alone is a plain effect, while "Spatial|Fx" is other, because "Fx" counts only at the
    // front.
    struct Row
    {
        const char* subCategories;
        int32_t category;
    };
    const Row rows[] = {
        {"Fx|Dynamics|Mastering", Plugin::kPluginCategoryDynamics},
        {"Instrument|Synth", Plugin::kPluginCategoryInstrument},
        {"Fx|Generator", Plugin::kPluginCategoryGenerator},
        {"Fx|Delay|Reverb", Plugin::kPluginCategoryDelay},
        {"Fx|Analyzer", Plugin::kPluginCategoryAnalyzer},
        {"Fx", Plugin::kPluginCategoryEffect},
        {"Spatial|Fx", Plugin::kPluginCategoryOther},
        {"", Plugin::kPluginCategoryOther},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CategoryFromSubCategories(row.subCategories), row.category) << row.subCategories;

    VST3TestConfig config;
    // Index 1 is the split plug-in, as in the factory's order. The copy must fit the fixed array,
    // terminator included.
    std::strcpy(config.subCategories[1], "Instrument|Synth");
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& info = adapter->GetProductInfo();
    EXPECT_STREQ(info.GetName(), VST3TestModule::kSplitName);
    EXPECT_STREQ(info.GetMakerName(), "Vexlo Test Vendor");
    EXPECT_STREQ(info.GetCopyright(), "Vexlo Test Vendor");
    EXPECT_STREQ(info.GetVersion(), "1.2.3");
    EXPECT_EQ(info.GetCategory(), Plugin::kPluginCategoryInstrument);
}

TEST(VST3ModuleTest, ASingleObjectIsItsOwnController)
{
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    // Pointers to different interfaces of one object may differ, so identity is decided by
    // comparing what each returns for FUnknown.
    auto componentObject = QueryInterface<Platform::VST3::FUnknown>(adapter->GetComponent());
    auto controllerObject = QueryInterface<Platform::VST3::FUnknown>(adapter->GetController());
    ASSERT_TRUE(controllerObject);
    EXPECT_EQ(componentObject.Get(), controllerObject.Get());
    VST3TestRecord& record = Record();
    // One object in two roles is initialized once as component and once as controller, and so has
    // to be terminated twice below.
    EXPECT_EQ(record.componentInitializes, 2);
    // Connected to itself both ways, and given its own state.
    EXPECT_EQ(record.connects, 2);
    EXPECT_EQ(record.componentStatesGiven, 1);
    EXPECT_EQ(record.knobMode, Platform::VST3::kLinearMode);
    EXPECT_NE(adapter->GetComponentHandler(), nullptr);
    // Destroying the adapter does the disconnecting and terminating. The record belongs to the
    // test module, so it can still be read afterwards.
    adapter.reset();
    EXPECT_EQ(record.disconnects, 2);
    EXPECT_EQ(record.componentTerminates, 2);
}

TEST(VST3ModuleTest, ASplitPluginGetsItsControllerConnected)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    VST3TestRecord& record = Record();
    EXPECT_EQ(record.componentInitializes, 1);
    EXPECT_EQ(record.controllerInitializes, 1);
    // One connect call for each direction, component to controller and back.
    EXPECT_EQ(record.connects, 2);
    EXPECT_EQ(record.componentStatesGiven, 1);
    EXPECT_EQ(record.handler, adapter->GetComponentHandler());
    adapter.reset();
    EXPECT_EQ(record.controllerTerminates, 1);
    EXPECT_EQ(record.componentTerminates, 1);
    // The handler is taken away from the controller, which would otherwise keep a pointer to a
    // host object whose adapter is gone.
    EXPECT_EQ(record.handler, nullptr);
}

TEST(VST3ModuleTest, TheHostNameIsCutTo127Characters)
{
    // The name is shared by the whole process, so it is saved here and put back for the tests that
    // follow.
    const Vexlo::Core::CCharString saved = GetHostApplicationName();
    SetHostApplicationName(std::string(200, 'h').c_str());
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    // VST 3 passes the name in a String128: 128 UTF-16 units, one of them the terminator, so 127
    // of the 200 letters remain.
    EXPECT_EQ(Platform::VST3::ToUTF8(Record().hostName), std::string(127, 'h'));
    SetHostApplicationName(saved.GetString());
    // The new plug-in sees the restored name, so the name is taken when a plug-in is created and
    // not once for the module.
    adapter = CreateSingle();
    EXPECT_EQ(Platform::VST3::ToUTF8(Record().hostName), saved.GetString());
}

TEST(VST3ModuleTest, DefaultFolders)
{
    const auto folders = GetPluginsFolders();
    ASSERT_EQ(folders.size(), 3u);
    // Needs HOME in the environment, as a string cannot be built from a null pointer. The user's
    // folder comes before the system's.
    EXPECT_EQ(std::string(folders[0].GetString()), std::string(getenv("HOME")) + "/.vst3");
    EXPECT_STREQ(folders[1].GetString(), "/usr/lib/vst3");
    EXPECT_STREQ(folders[2].GetString(), "/usr/local/lib/vst3");
    // The extension is given without its dot.
    EXPECT_STREQ(GetPluginFileExtension(), "vst3");
}

} // namespace
