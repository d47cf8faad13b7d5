/*
 * Exercises three parts of the DSP layer: a filter's descriptive strings and category, the sample
 * counter that says when output data is due again, and presets built from plain records. The
 * change tests hook a counting command to the info's changed event and compare its calls with the
 * fields that really differ. The refresh tests set the rates first, then acknowledge and add
 * samples to move the due state.
 */
#include "Vexlo/Audio/DSP/FilterProductInfo.h"

#include <gtest/gtest.h>

#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/DSP/OutputDataSync.h"
#include "Vexlo/Core/Command.h"

namespace {

using namespace Vexlo;
using namespace Vexlo::Audio::DSP;

// The event takes this listener by reference. It is a local declared after the info it listens to,
// so it dies first and has to be removed before the test ends.
struct CCountingListener : Core::ICommand
{
    void Execute() override { ++calls; }
    int calls = 0;
};

TEST(ProductInfoTest, ShortNameFallsBackToProductName)
{
    const CFilterProductInfo unnamed("Maker", "Long Product", "1.2", "(c)", "desc", 13);
    EXPECT_STREQ(unnamed.GetShortName(), "Long Product");
    const CFilterProductInfo named("Maker", "Long Product", "1.2", "(c)", "desc", 13, "LP");
    EXPECT_STREQ(named.GetShortName(), "LP");
    EXPECT_STREQ(named.GetMakerName(), "Maker");
    EXPECT_STREQ(named.GetName(), "Long Product");
    EXPECT_EQ(named.GetCategory(), 13);
}

TEST(ProductInfoTest, SettersNotifyOnlyRealChanges)
{
    CFilterProductInfo info("Maker", "Product", "1.0", "(c)", "", 13);
    CCountingListener listener;
    info.GetChangedEvent().AddListener(listener);

    info.SetVersion("1.0");
    info.SetCategory(13);
    EXPECT_EQ(listener.calls, 0);

    info.SetVersion("2.0");
    info.SetCategory(14);
    // Null is stored as an empty string. Going from "Maker" to "" is a real change, which makes
    // this the third call.
    info.SetMakerName(nullptr);
    EXPECT_EQ(listener.calls, 3);
    EXPECT_STREQ(info.GetVersion(), "2.0");
    EXPECT_STREQ(info.GetMakerName(), "");
    info.GetChangedEvent().RemoveListenerAll(&listener);
}

TEST(ProductInfoTest, CopyTakesEveryMemberAndNotifiesOnceMore)
{
    const CFilterProductInfo source("Maker", "Product", "3.1", "(c) Maker", "A filter", 10);
    // Maker and version equal the source's, so copying them raises no call; the other five fields
    // differ.
    CFilterProductInfo target("Maker", "Other", "3.1", "", "", 0);
    CCountingListener listener;
    target.GetChangedEvent().AddListener(listener);

    target.CopyFrom(source);
    // Copyright, description, product name, short name, category, then the
    // closing notification.
    EXPECT_EQ(listener.calls, 6);
    EXPECT_STREQ(target.GetName(), "Product");
    EXPECT_STREQ(target.GetShortName(), "Product");
    EXPECT_STREQ(target.GetCopyright(), "(c) Maker");
    EXPECT_STREQ(target.GetDescription(), "A filter");
    EXPECT_EQ(target.GetCategory(), 10);
    target.GetChangedEvent().RemoveListenerAll(&listener);

    const CFilterProductInfo copy(source);
    EXPECT_STREQ(copy.GetVersion(), "3.1");
    EXPECT_STREQ(copy.GetMakerName(), "Maker");
}

TEST(ProductInfoTest, OutputRefreshIsDueOncePerPeriod)
{
    COutputDataSync sync;
    sync.SetRefreshRate(30.0);
    sync.SetSampleRate(44100.0);
    // 44100 / 30 = 1470 samples, so the 1469 added below fall one short.
    EXPECT_EQ(sync.GetSamplesPerRefresh(), 1470);
    EXPECT_TRUE(sync.IsRefreshDue()); // at once after a new set-up

    sync.AcknowledgeRefresh();
    sync.AddSamples(1469);
    EXPECT_FALSE(sync.IsRefreshDue());
    sync.AddSamples(1);
    EXPECT_TRUE(sync.IsRefreshDue());

    // The counter saturates rather than wrapping round to "not due".
    for (int i = 0; i < 3; ++i)
        sync.AddSamples(0x7FFFFFFF);
    // A plain 32-bit sum would be at -2147482181 here, far below the 1470 needed.
    EXPECT_TRUE(sync.IsRefreshDue());
}

TEST(ProductInfoTest, WithoutRateEveryBlockIsDue)
{
    COutputDataSync sync;
    EXPECT_TRUE(sync.IsRefreshDue());
    sync.SetSampleRate(48000.0);
    // With no refresh rate there is no period to wait for, so acknowledging does not clear the due
    // state.
    sync.AcknowledgeRefresh();
    EXPECT_TRUE(sync.IsRefreshDue());
    // 48000 / 1e-300 is about 4.8e304, which fits a double but no integer type.
    sync.SetRefreshRate(1e-300); // far beyond any counter: never overflows the period
    EXPECT_GT(sync.GetSamplesPerRefresh(), 0);
}

TEST(ProductInfoTest, LegacyPresetsCopyTheirRecordsAndCountPlainOnes)
{
    char name[] = "Warm";
    const double values[] = {0.5, 1.0};
    // The first field is the type, and the two records of type 0 are the plain ones. Name, text
    // and values may each be null.
    const CLegacyPresetRecord records[] = {
        {0, name, "text", 2, values},
        {1, "Bank", nullptr, 0, nullptr},
        {0, nullptr, nullptr, 2, values},
    };
    const CLegacyPresets presets(3, records);
    // Changing the caller's buffer after construction shows that the preset holds its own copy of
    // the name.
    name[0] = 'X';
    EXPECT_EQ(presets.GetCount(), 3);
    EXPECT_EQ(presets.GetPlainCount(), 2);
    EXPECT_STREQ(presets.GetItem(0).GetName(), "Warm");
    EXPECT_STREQ(presets.GetItem(0).GetText(), "text");
    EXPECT_EQ(presets.GetItem(0).GetParamsValues().GetCount(), 2);
    EXPECT_EQ(presets.GetItem(0).GetParamsValues().GetValue(1), 1.0);
    EXPECT_EQ(presets.GetItem(1).GetType(), 1);
    EXPECT_EQ(presets.GetItem(1).GetText(), nullptr);
    EXPECT_EQ(presets.GetItem(2).GetName(), nullptr);

    // Null records win over the stated count of 2 and give an empty set.
    const CLegacyPresets none(2, nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetPlainCount(), 0);
}

} // namespace
