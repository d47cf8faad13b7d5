// The instrument edition's plug-in module, loaded by the hosting layer as a
// host loads it.
#include <gtest/gtest.h>

#include <memory>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"

namespace {

// Loads the built module through the host's own loader, checks its identity and parameter count,
// then feeds it blocks of a constant 0.125 on both channels and expects that level back at the
// output. Loading, Setup, Process and Stop run in the order a host uses. A failed load ends the
// test at the first assertion, before the pointer is dereferenced. The sample checked at the end
// is the last of four blocks, so 4 * 256 = 1024 frames have passed by then.
TEST(InstrumentModuleTest, HostLoadsTheEditionAndRunsBlocks)
{
    Vexlo::Core::CCharString error;
    std::unique_ptr<Vexlo::Audio::VSTHost::CVSTPluginAdapter> plugin(
        Vexlo::Audio::VSTHost::LoadPlugin(VEXLO_SYNTH_MODULE_PATH, 0, &error));
    ASSERT_NE(plugin, nullptr) << error.GetString();
    EXPECT_EQ(plugin->GetUniqueID(), 0x66633030);
    EXPECT_EQ(plugin->GetProductInfo().GetCategory(), 10);
    // "Bypass" and the grid's 87 parameters.
    EXPECT_EQ(plugin->GetProcessor().GetParameters().GetCount(), 88);
    auto& processor = plugin->GetProcessor();
    processor.Setup(VSTHostTesting::MakeSetup(256, 2, 2), 44100.0);
    VSTHostTesting::Block block(2, 2, 256);
    for (int i = 0; i < 256; ++i)
        block.in[0][i] = block.in[1][i] = 0.125f;
    for (int b = 0; b < 4; ++b)
        processor.Process(block.context);
    EXPECT_NEAR(block.out[0][255], 0.125f, 1e-6f);
    processor.Stop();
}

} // namespace
