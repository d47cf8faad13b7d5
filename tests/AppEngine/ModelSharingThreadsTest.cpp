// One model file read into two models, each on its own message loop, the
// consumer seeing the producer's exposed objects through proxies: values
// follow both ways, and the consumer may go with updates still queued.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SkinModelTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelLoading.h"
#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/MessageLoop.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace {

using namespace Vexlo::AppEngine;
using Vexlo::System::CMessageLoop;

class ModelSharingThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(producerLoop.Start());
    ASSERT_TRUE(consumerLoop.Start());
    path = folder.Write("dsp.xml",
                        "<MODEL id=\"dsp\"><PARAM id=\"gain\" max=\"4\" exposed=\"true\"/>"
                        "<STRING id=\"name\" default=\"first\" exposed=\"true\"/></MODEL>");
  }
  void TearDown() override {
    // Each model goes on its own thread.
    OnConsumer([&] { consumer.reset(); });
    OnProducer([&] { producer.reset(); });
    Drain(producerLoop);
    Drain(consumerLoop);
    consumerLoop.Stop();
    producerLoop.Stop();
  }

  static void RunOn(CMessageLoop& loop, std::function<void()> f) {
    TestSupport::CFunctionCommand command(std::move(f));
    loop.Invoke(&command, false);
  }
  void OnProducer(std::function<void()> f) { RunOn(producerLoop, std::move(f)); }
  void OnConsumer(std::function<void()> f) { RunOn(consumerLoop, std::move(f)); }
  static void Drain(CMessageLoop& loop) {
    Vexlo::System::CEvent done(false);
    loop.Post(new TestSupport::CFunctionCommand([&] { done.Set(); }), true);
    done.Wait(-1);
  }
  // Both ways, twice: an update may post the next one.
  void Settle() {
    for (int i = 0; i < 2; ++i) {
      Drain(producerLoop);
      Drain(consumerLoop);
    }
  }

  // Each model reads the file on its own loop; the consumer then sees the
  // producer's exposed objects through proxies.
  void LoadBoth() {
    OnProducer([&] {
      producer = std::make_unique<CSkinModel>(&producerLoop, &producerLoop, &producerLog);
      EXPECT_TRUE(LoadSkinModelFile(path.c_str(), *producer, &producerLog));
    });
    OnConsumer([&] {
      consumer = std::make_unique<CSkinModel>(&consumerLoop, &consumerLoop, &consumerLog);
      consumer->SetName("skin");
      EXPECT_TRUE(LoadSkinModelFile(path.c_str(), *consumer, &consumerLog));
    });
    // Reading the producer's dictionary while its loop is idle.
    OnConsumer([&] { EXPECT_TRUE(ExposeObjectsThroughProxies(*consumer, *producer, nullptr)); });
    Settle();
  }

  ParamKind::W* ConsumerGain() { return SkinModelTest::Find<ParamKind::W>(consumer->GetObjectsDictionary(), "dsp.gain"); }
  ParamKind::W* ProducerGain() { return SkinModelTest::Find<ParamKind::W>(producer->GetObjectsDictionary(), "gain"); }

  TempFolder folder;
  std::string path;
  CMessageLoop producerLoop;
  CMessageLoop consumerLoop;
  Vexlo::CoreUtilities::CMemMessageLog producerLog;
  Vexlo::CoreUtilities::CMemMessageLog consumerLog;
  std::unique_ptr<CSkinModel> producer;
  std::unique_ptr<CSkinModel> consumer;
};

TEST_F(ModelSharingThreadsTest, ValuesFollowBothWays) {
  LoadBoth();
  OnConsumer([&] {
    ASSERT_NE(ConsumerGain(), nullptr);
    ASSERT_NE(SkinModelTest::Find<StringKind::W>(consumer->GetObjectsDictionary(), "dsp.name"), nullptr);
    // The consumer's own copy of the file stays its own.
    ASSERT_NE(SkinModelTest::Find<ParamKind::W>(consumer->GetObjectsDictionary(), "gain"), nullptr);
  });
  for (int round = 1; round <= 20; ++round) {
    OnProducer([&] { ProducerGain()->SetValue(round % 4); });
    Settle();
    OnConsumer([&] { EXPECT_EQ(ConsumerGain()->GetValue(), round % 4); });
  }
  OnConsumer([&] {
    ConsumerGain()->SetValue(3.0);
    SkinModelTest::Find<StringKind::W>(consumer->GetObjectsDictionary(), "dsp.name")->SetValue("second");
  });
  Settle();
  OnProducer([&] {
    EXPECT_EQ(ProducerGain()->GetValue(), 3.0);
    EXPECT_STREQ(SkinModelTest::Find<StringKind::W>(producer->GetObjectsDictionary(), "name")->GetValue(), "second");
    EXPECT_EQ(SkinModelTest::Find<ParamKind::W>(producer->GetObjectsDictionary(), "gain")->GetValue(), 3.0);
  });
  OnConsumer([&] { EXPECT_EQ(SkinModelTest::Find<ParamKind::W>(consumer->GetObjectsDictionary(), "gain")->GetValue(), 0.0); });
}

TEST_F(ModelSharingThreadsTest, TheConsumerMayGoWithUpdatesQueued) {
  LoadBoth();
  OnConsumer([&] {
    // The producer's changes post updates behind this command; the model
    // and its proxies are gone before they run.
    for (int i = 0; i < 50; ++i) OnProducer([&] { ProducerGain()->SetValue(i % 5); });
    consumer.reset();
  });
  Settle();
  OnProducer([&] { ProducerGain()->SetValue(1.0); });
  Settle();
}

}  // namespace
