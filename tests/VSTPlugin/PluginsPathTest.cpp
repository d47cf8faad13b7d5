// The plug-ins folder setting of the plug-in model reaches the hosted VST 2
// values that a state creates, and never outlives the model.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestFilePaths.h"
#include "Vexlo/Audio/PluginHost/PluginHostFactories.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace PluginTesting;
using Vexlo::Audio::VSTHost::CVSTPluginPropertyValue;
using Vexlo::Serialization::CXmlDataObject;

// Print hands over an array that the caller must free with delete[]. The returned string is built
// from it before owned goes out of scope, so the text outlives the buffer.
std::string Save(CPluginHarness& harness) {
  CXmlDataObject document("Preset");
  EXPECT_TRUE(harness.Internals().SerializeState(document));
  char* text = nullptr;
  EXPECT_TRUE(document.Print(text));
  const std::unique_ptr<char[]> owned(text);
  return text;
}

// Text that does not parse gives false before the harness is touched.
bool Load(CPluginHarness& harness, const std::string& text) {
  CXmlDataObject document("Preset");
  if (!document.Parse(text.data(), text.size())) return false;
  return harness.Internals().DeSerializeState(document);
}

// The member is taken as the base type first and then narrowed, so that the compiler can adjust
// the address between the two. Nothing checks the type at run time: the caller must know that the
// value is a VST 2 one. A null member stays null.
const CVSTPluginPropertyValue* VSTValue(const Vexlo::DataModel::Objects::IDynamicPropertyValue& value) {
  return static_cast<const CVSTPluginPropertyValue*>(
      static_cast<const Vexlo::Audio::PluginHost::CAudioPluginPropertyValue*>(
          value.GetMember(CVSTPluginPropertyValue::kClassId)));
}

TEST(PluginsPathTest, TheModelsSettingReachesHostedVSTValues) {
  ASSERT_TRUE(Vexlo::Audio::PluginHost::ArePluginHostFactoriesRegistered());
  const std::string root = NewScratchFolder("plugins-path");
  const std::string plugins = root + "/plugins/vst";
  // The model must be on disk before the target harness is created, since that harness loads it
  // from the config's root.
  WriteTextFile(root + "/data/Model/model.model",
                "<MODEL><STRING id='vst_plugins_path' default='" + plugins + "' exposed='true'/></MODEL>");

  // A state holding a hosted VST 2 value, stored relative to its folder.
  std::string chunk;
  {
    // This harness gets no config with the model's folder. It ends with the block, so only the
    // text in chunk carries the value over to the target.
    CPluginHarness source;
    CVSTPluginPropertyValue stored;
    CXmlDataObject value("Value");
    const std::string xml = "<Value type=\"vst\" path=\"Sub/Echo\" pluginID=\"3\" savedState=\"0\"/>";
    ASSERT_TRUE(value.Parse(xml.c_str(), xml.size()));
    stored.DeSerialize(value);
    source.Internals().GetInputCustomProperties().GetFactory(0).SetValue(stored);
    chunk = Save(source);
  }

  CTestConfig config(root);
  CHarnessOptions options;
  options.config = &config;
  CPluginHarness target(options);
  ASSERT_NE(target.Internals().GetPluginModel().GetModel(), nullptr);
  auto& factory = target.Internals().GetInputCustomProperties().GetFactory(0);
  ASSERT_TRUE(Load(target, chunk));
  const CVSTPluginPropertyValue* loaded = VSTValue(factory.GetCurrentItem()->Get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(std::string(loaded->GetPluginsFolder().GetString()), plugins);
  // The stored Sub/Echo is joined to the model's folder and gets the .so ending.
  EXPECT_EQ(std::string(loaded->GetPath().GetString()), plugins + "/Sub/Echo.so");
  EXPECT_NE(Save(target).find("Sub/Echo"), std::string::npos);

  // A replaced value that someone still holds waits to be freed until after
  // the model has gone: it must have let go of the model's setting first.
  auto* held = factory.GetCurrentItem();
  // This reference keeps the old item alive past its replacement. It also makes the pointer
  // comparison below reliable, because the address cannot be reused while the item lives.
  held->AddRef();
  std::string other = chunk;
  other.replace(other.find("Sub/Echo"), 8, "Sub/Else");
  ASSERT_TRUE(Load(target, other));
  ASSERT_NE(factory.GetCurrentItem(), held);
  EXPECT_EQ(std::string(VSTValue(factory.GetCurrentItem()->Get())->GetPath().GetString()),
            plugins + "/Sub/Else.so");
  target.Shutdown();
  // With the model gone the value must answer with the default folder. A value still tied to the
  // model's setting would read freed memory or return the old folder.
  EXPECT_STREQ(VSTValue(held->Get())->GetPluginsFolder().GetString(), "/usr/lib/vst");
  held->Release();
}

}  // namespace
