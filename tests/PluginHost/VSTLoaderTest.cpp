// Loading VST 2 modules: what is refused and why, shell listings, names and
// categories.

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport/TempFolder.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

using namespace VSTHostTesting;
using namespace Vexlo::Audio::VSTHost;
using Vexlo::Core::CCharString;

namespace {

// The error for a path, and that no adapter came of it.
std::string LoadError(const char* path)
{
    // The raw pointer goes straight into a unique_ptr, so an adapter that comes back against
    // expectation is still destroyed. The check does not end the function, so the caller gets the
    // error text either way.
    CCharString error;
    std::unique_ptr<CVSTPluginAdapter> adapter(LoadPlugin(path, 0, &error));
    EXPECT_FALSE(adapter) << path;
    return error.GetString();
}

TEST(VSTLoaderTest, RefusesWhatIsNoPluginWithAReason)
{
    TempFolder folder;
    const std::string text = folder.Write("notes.so", "not a shared object");
    std::filesystem::create_directory(folder / "Folder.so");
    // The copy has the contents of a module that loads under its own name, so plugin.dll can only
    // be refused for what it is called.
    std::filesystem::copy_file(kTestPlugin, folder / "plugin.dll");
    struct Case
    {
        // An owned string, because the paths are built as temporaries in the table and c_str() is
        // taken from them later in the loop.
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "missing.so", "not a plug-in file"},
        {folder / "Folder.so", "not a plug-in file"},
        {folder / "plugin.dll", "not a plug-in file"},
        {"", "not a plug-in file"},
        {text, "notes.so"},
        {kNullEffectPlugin, "returned no effect"},
        {kNullProcessPlugin, "no processing function"},
    };
    // Both parts must be in the message: the common lead and the reason of the case. For notes.so,
    // which has an accepted name but no module inside, the reason looked for is just the file
    // name.
    for (const Case& c : cases) {
        const std::string error = LoadError(c.path.c_str());
        EXPECT_NE(error.find("Cannot load the VST 2 plug-in"), std::string::npos) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    // Listing has no error argument: a module that yields no effect gives an empty list. Loading
    // must also cope with a null path and with no place for the error.
    EXPECT_TRUE(ListPluginsInBundle(kNullEffectPlugin).empty());
    EXPECT_FALSE(LoadPlugin(nullptr, 0));
}

TEST(VSTLoaderTest, AnEffectWithoutProcessingIsClosedAgain)
{
    const TestPluginModule module(kNullProcessPlugin);
    // Only differences of the counters are compared, since other tests in the same process may
    // have loaded this module before.
    const int closed = module.Counters().closed;
    EXPECT_FALSE(LoadPlugin(kNullProcessPlugin, 0));
    EXPECT_EQ(module.Counters().closed, closed + 1);
}

TEST(VSTLoaderTest, ShellListsItsSubPluginsWithoutBeingOpened)
{
    const TestPluginModule shell(kShellPlugin);
    const int opened = shell.Counters().opened;
    const int closed = shell.Counters().closed;
    const std::vector<CVSTBundleEntry> entries = ListPluginsInBundle(kShellPlugin);
    // Fatal on a wrong size, because the loop below indexes three entries.
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].uniqueID, TestPlugin::kShellIDs[i]);
        EXPECT_STREQ(entries[i].name.GetString(), TestPlugin::kShellNames[i]);
    }
    // Listing creates one effect to ask for the names and closes it again, without sending it an
    // open first. Hence the open count stays and the close count grows by one.
    EXPECT_EQ(shell.Counters().opened, opened);
    EXPECT_EQ(shell.Counters().closed, closed + 1);

    // Loading picks the sub-plug-in through audioMasterCurrentId.
    std::unique_ptr<CVSTPluginAdapter> second(LoadPlugin(kShellPlugin, TestPlugin::kShellIDs[1]));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetUniqueID(), TestPlugin::kShellIDs[1]);
    EXPECT_STREQ(second->GetProductInfo().GetName(), "Sub Two");
}

TEST(VSTLoaderTest, OrdinaryModuleListsOneEntryNamedAfterItsFile)
{
    const std::vector<CVSTBundleEntry> entries = ListPluginsInBundle(kTestPlugin);
    ASSERT_EQ(entries.size(), 1u);
    // ID 0 stands for no particular sub-plug-in; it is also what the tests above pass to
    // LoadPlugin for a module that is no shell.
    EXPECT_EQ(entries[0].uniqueID, 0);
    EXPECT_STREQ(entries[0].name.GetString(), "VexloTestVST");
}

TEST(VSTLoaderTest, DescribesThePluginFromItsOwnTexts)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    const auto& info = adapter->GetProductInfo();
    EXPECT_STREQ(info.GetName(), "Test Plug-in");
    EXPECT_STREQ(info.GetMakerName(), "Test Vendor");
    EXPECT_STREQ(info.GetCopyright(), "Test Vendor");
    EXPECT_STREQ(info.GetDescription(), "Test Product");
    EXPECT_EQ(adapter->GetUniqueID(), TestPlugin::kDefaultUniqueID);

    // With an empty name from the plug-in, the adapter falls back to the module's file name, the
    // same text the listing gives.
    TestPluginConfig unnamed;
    unnamed.emptyName = true;
    auto fallback = LoadTestPlugin(unnamed);
    ASSERT_TRUE(fallback);
    EXPECT_STREQ(fallback->GetProductInfo().GetName(), "VexloTestVST");
}

TEST(VSTLoaderTest, CategoriesFollowTheTable)
{
    // The synth flag wins over the category: 3 alone gives 0, but 3 with the flag gives 10. Values
    // outside the table, such as -1 and 12, give 14 like several known ones. The results are plain
    // numbers, so renumbering the categories fails here too.
    const struct
    {
        int vst;
        bool synth;
        int expected;
    } cases[] = {{0, false, 13}, {1, false, 2},  {2, false, 10}, {3, false, 0},  {4, false, 1},
                 {5, false, 14}, {6, false, 7},  {7, false, 14}, {8, false, 14}, {9, false, 14},
                 {10, false, 14}, {11, false, 11}, {12, false, 14}, {-1, false, 14}, {3, true, 10},
                 {1, true, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(ToPluginCategory(c.vst, c.synth ? Platform::VST2::effFlagsIsSynth : 0), c.expected)
            << c.vst << (c.synth ? " synth" : "");
    }
    // The same through a loaded plug-in's description.
    TestPluginConfig config;
    // A category that contradicts the flag, so the instrument result can only come from the flag.
    config.category = Platform::VST2::kPlugCategAnalysis;
    config.synth = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->GetProductInfo().GetCategory(), Vexlo::Audio::Plugin::kPluginCategoryInstrument);
}

TEST(VSTLoaderTest, DestructionClosesTheEffectAndBuildsNoEditorWithoutOne)
{
    const int closed = TestModule().Counters().closed;
    {
        // The adapter lives in its own block so that its destructor has run before the close count
        // is compared.
        auto adapter = LoadTestPlugin();
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->GetEditor(), nullptr);
        EXPECT_EQ(ControlOf(*adapter).CountDispatch(Platform::VST2::effOpen), 1);
    }
    EXPECT_EQ(TestModule().Counters().closed, closed + 1);
}

} // namespace
