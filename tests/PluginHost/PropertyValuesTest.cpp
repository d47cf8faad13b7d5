// Hosted plug-in values: their stored forms in every format, the missing
// plug-in whose state survives a save, set-up on audio and map changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/PluginHostFactories.h"
#include "Vexlo/Audio/PluginHost/StoredPluginPath.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace Vexlo::Audio;
using Vexlo::Audio::PluginHost::IAudioPluginPropertyValue;
using Vexlo::Audio::VSTHost::CVSTPluginPropertyValue;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;
using Vexlo::Serialization::CXmlDataObject;

// Print hands back a buffer that the caller must free with delete[]; a null buffer becomes an
// empty string, so a failed print shows up as a mismatch in the comparing test.
std::string XmlOf(const Vexlo::Serialization::ISerialize& value)
{
    CXmlDataObject document("Value");
    value.Serialize(document);
    char* text = nullptr;
    document.Print(text);
    const std::string xml = text != nullptr ? text : "";
    delete[] text;
    return xml;
}

// A parse error is recorded as a test failure but does not stop the read; the returned answer is
// that of DeSerialize alone, which some tests expect to be false.
bool ReadXml(Vexlo::Serialization::IDeSerialize& value, const std::string& xml)
{
    CXmlDataObject document("Value");
    EXPECT_TRUE(document.Parse(xml.c_str(), xml.size()));
    return value.DeSerialize(document);
}

// The positions of the texts in order, or a failure naming the first out of
// place.
void ExpectInOrder(const std::string& xml, std::initializer_list<const char*> texts)
{
    size_t from = 0;
    for (const char* text : texts) {
        const size_t at = xml.find(text, from);
        ASSERT_NE(at, std::string::npos) << text << " missing after " << from << " in " << xml;
        // The next search starts one character after the start of this match, so a text may
        // overlap the one before it but cannot match at the same place or earlier.
        from = at + 1;
    }
}

TEST(PropertyValuesTest, FactoriesMakeEveryValueAsEitherInterface)
{
    ASSERT_TRUE(PluginHost::ArePluginHostFactoriesRegistered());
    for (const char* classId : {VSTHost::CVSTPluginPropertyValue::kClassId, VST3Host::CVST3PluginPropertyValue::kClassId,
                                AUHost::CAUPluginPropertyValue::kClassId}) {
        // CreateObject returns a void pointer to the interface that was asked for, so the cast
        // must name the same interface as the id. Casting to the other one could give a wrong
        // address, which is why the object is made twice.
        std::unique_ptr<IDynamicPropertyValue> dynamic(static_cast<IDynamicPropertyValue*>(
            Vexlo::Runtime::CreateObject(classId, IDynamicPropertyValue::kInterfaceId)));
        ASSERT_NE(dynamic, nullptr) << classId;
        EXPECT_STREQ(dynamic->GetTypeId(), classId);
        std::unique_ptr<IAudioPluginPropertyValue> hosted(static_cast<IAudioPluginPropertyValue*>(
            Vexlo::Runtime::CreateObject(classId, IAudioPluginPropertyValue::kInterfaceId)));
        ASSERT_NE(hosted, nullptr) << classId;
        EXPECT_EQ(hosted->GetPluginItem(), nullptr);
        // An interface id the class does not know must give null instead of an object.
        EXPECT_EQ(Vexlo::Runtime::CreateObject(classId, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    }
}

TEST(PropertyValuesTest, StoredPathsAreRelativeInsideThePluginsFolder)
{
    struct Case
    {
        const char* path;
        const char* stored;
    };
    // The folder and the extension are dropped for files inside the plug-ins folder, and a
    // subfolder stays in the name. The lxvst file lies outside /usr/lib/vst, so it keeps its
    // absolute path and loses only the extension.
    for (const Case& c : {Case{"/usr/lib/vst/MaFreeverb-vst.so", "MaFreeverb-vst"},
                          Case{"/usr/lib/vst/lsp-plugins/limiter-stereo.so", "lsp-plugins/limiter-stereo"},
                          Case{"/usr/lib/lxvst/DragonflyRoomReverb-vst.so", "/usr/lib/lxvst/DragonflyRoomReverb-vst"}}) {
        EXPECT_EQ(std::string(PluginHost::ToStoredPluginPath(c.path, "/usr/lib/vst").GetString()), c.stored);
        EXPECT_EQ(std::string(PluginHost::FromStoredPluginPath(c.stored, "/usr/lib/vst", "so").GetString()), c.path);
    }
    // The folder already ends in a slash here, and joining must not double it.
    EXPECT_EQ(std::string(PluginHost::FromStoredPluginPath("Echo", "/usr/lib/vst3/", "vst3").GetString()),
              "/usr/lib/vst3/Echo.vst3");
}

TEST(PropertyValuesTest, LoadedVSTValueWritesItsFieldsInOrder)
{
    CVSTPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(VSTHostTesting::kTestPlugin, 0));
    EXPECT_EQ(value.GetUniqueID(), TestPlugin::kDefaultUniqueID);
    EXPECT_STREQ(value.GetPluginName().GetString(), "Test Plug-in");
    const std::string xml = XmlOf(value);
    const std::string stored = PluginHost::ToStoredPluginPath(VSTHostTesting::kTestPlugin, "/usr/lib/vst").GetString();
    // The path text is a temporary string that lives until the end of this call, so its c_str()
    // stays valid during the search. The state element comes last, and its name is "plugin"
    // followed by the same number as pluginID.
    ExpectInOrder(xml, {"type=\"vst\"", ("path=\"" + stored + "\"").c_str(), "pluginID=\"1366840432\"",
                        "savedState=\"1\"", "pluginName=\"Test Plug-in\"", "<ioMap", "<plugin1366840432"});

    // Read back into a new value: the same plug-in, loaded again.
    CVSTPluginPropertyValue copy;
    EXPECT_TRUE(ReadXml(copy, xml));
    ASSERT_NE(copy.GetPluginItem(), nullptr);
    // Comparing the whole text also covers the plug-in state, so the reloaded plug-in must report
    // the same values as the first one.
    EXPECT_EQ(XmlOf(copy), xml);
}

TEST(PropertyValuesTest, DebianPluginIsFoundFromItsStoredName)
{
    // The document holds a bare name and an identifier of 0. The name is completed with the
    // default folder and ".so", and once the plug-in is loaded its own identifier takes the place
    // of the 0. This needs the plug-in installed on the machine.
    CVSTPluginPropertyValue value;
    EXPECT_TRUE(ReadXml(value, "<Value type=\"vst\" path=\"MaFreeverb-vst\" pluginID=\"0\" savedState=\"0\"/>"));
    ASSERT_NE(value.GetPluginItem(), nullptr);
    EXPECT_STREQ(value.GetPath().GetString(), "/usr/lib/vst/MaFreeverb-vst.so");
    EXPECT_NE(value.GetUniqueID(), 0);
    EXPECT_NE(XmlOf(value).find("path=\"MaFreeverb-vst\""), std::string::npos);
}

// A missing plug-in of each format gives back exactly the document it read.
TEST(PropertyValuesTest, MissingValueOfEachFormatSavesWhatItRead)
{
    // The value is held through its interface, so one loop can run the same checks on the three
    // formats.
    struct Case
    {
        const char* name;
        std::unique_ptr<IDynamicPropertyValue> value;
        std::string xml;
    };
    const std::string map = "<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/>";
    // The state element is named after the identifier, with negative numbers written as unsigned
    // 32-bit ones: -1 becomes 4294967295. The Audio Unit key joins type, manufacturer and subtype
    // in that order, so 1635085670, 7 and -2 give plugin1635085670_7_4294967294, although the
    // attributes list the subtype before the manufacturer.
    Case cases[] = {
        {"vst", std::make_unique<CVSTPluginPropertyValue>(),
         "<Value type=\"vst\" path=\"NoSuchPlugin\" pluginID=\"-1\" savedState=\"1\" pluginName=\"Gone\">" + map +
             "<plugin4294967295 version=\"2\" bypassed=\"0\" uniqueID=\"-1\" chunk=\"AQID\" "
             "programNumber=\"0\" programName=\"Init\"/></Value>"},
        {"vst3", std::make_unique<VST3Host::CVST3PluginPropertyValue>(),
         "<Value type=\"vst3\" path=\"Sub/NoSuch\" pluginID=\"0123456789ABCDEF0123456789ABCDEF\" savedState=\"1\" "
         "pluginName=\"Gone 3\">" + map +
             "<plugin0123456789ABCDEF0123456789ABCDEF version=\"1\" bypassed=\"1\" chunk=\"AQID\" "
             "controllerChunk=\"BAU=\"/></Value>"},
        {"au", std::make_unique<AUHost::CAUPluginPropertyValue>(),
         "<Value type=\"au\" pluginName=\"Gone AU\" pluginID.type=\"1635085670\" pluginID.subType=\"-2\" "
         "pluginID.manufacturer=\"7\" savedState=\"1\">" + map +
             "<plugin1635085670_7_4294967294 version=\"1\" bypassed=\"0\" auId.type=\"1635085670\" "
             "auId.subType=\"-2\" auId.manufacturer=\"7\" chunk=\"AQID\"/></Value>"},
    };
    for (Case& c : cases) {
        EXPECT_TRUE(ReadXml(*c.value, c.xml)) << c.name;
        // No plug-in is there to ask for its state, so what is written below can only come from
        // the document that was read.
        EXPECT_EQ(c.value->GetMember(PluginHost::PropertyValueIds::kAudioPlugin), nullptr) << c.name;
        const std::string written = XmlOf(*c.value);
        // The printed text may have something before the root element, so the comparison starts at
        // "<Value".
        EXPECT_EQ(written.substr(written.find("<Value")), c.xml) << c.name;
        // A copy keeps the state too.
        std::unique_ptr<IDynamicPropertyValue> clone(c.value->Clone());
        EXPECT_EQ(XmlOf(*clone), written) << c.name;
        EXPECT_TRUE(clone->IsEqual(*c.value)) << c.name;
    }
}

TEST(PropertyValuesTest, StateUnderThePlainKeyIsReadAndIdentifierWrittenUnsigned)
{
    CVSTPluginPropertyValue value;
    // The state stands under "plugin" without an identifier, and the plug-in name is empty.
    // Writing it again puts the state under plugin4294967295, the unsigned form of -1, and fills
    // the name from the stored path.
    ReadXml(value, "<Value type=\"vst\" path=\"NoSuchPlugin\" pluginID=\"-1\" savedState=\"1\" pluginName=\"\">"
                   "<plugin version=\"2\" bypassed=\"1\" uniqueID=\"-1\" p0=\"0.5\" programNumber=\"1\" "
                   "programName=\"A\"/></Value>");
    ASSERT_TRUE(value.HasSavedState());
    const std::string xml = XmlOf(value);
    EXPECT_NE(xml.find("<plugin4294967295 version=\"2\" bypassed=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("pluginName=\"NoSuchPlugin\""), std::string::npos) << xml;
}

TEST(PropertyValuesTest, InitAndMapChangesSetThePluginUpOnlyWhenTheyDiffer)
{
    CVSTPluginPropertyValue value;
    const DSP::CAudioInitSettings settings{48000.0, 256, 2, 2, 0, 0};
    // Init comes before the load so that the sample rate is already known when the plug-in
    // arrives. The count of effSetBlockSize calls then serves as the count of set-ups.
    value.Init(settings);
    ASSERT_TRUE(value.LoadPlugin(VSTHostTesting::kTestPlugin, 0));
    auto& adapter = static_cast<VSTHost::CVSTPluginAdapter&>(*value.GetPlugin());
    auto& control = VSTHostTesting::ControlOf(adapter);
    // Loading with a known sample rate sets the plug-in up at once.
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effSetBlockSize), 1);
    EXPECT_EQ(value.GetPlugin()->GetProcessor().GetIOConfiguration().GetOutputs().GetCount(), 2);

    // Equal settings must not set the plug-in up again, so the count stays at 1; the larger block
    // size below raises it to 2.
    value.Init(settings);
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effSetBlockSize), 1);
    DSP::CAudioInitSettings larger = settings;
    larger.maxBlockSize = 512;
    value.Init(larger);
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effSetBlockSize), 2);

    EXPECT_EQ(value.GetMember(DSP::CProcessorIOMap::kClassId), nullptr);
    // A default map changes nothing compared with having no map, so there is no new set-up.
    value.SetIOMap(DSP::CProcessorIOMap());
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effSetBlockSize), 2);
    DSP::CProcessorIOMap mono;
    // This map differs from the default, so the plug-in is set up a third time, now with one
    // output instead of two.
    mono.SetOutputsCount(1);
    mono.SetOutputChannel(0, 1);
    value.SetIOMap(mono);
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effSetBlockSize), 3);
    EXPECT_EQ(value.GetPlugin()->GetProcessor().GetIOConfiguration().GetOutputs().GetCount(), 1);
    EXPECT_NE(value.GetMember(DSP::CProcessorIOMap::kClassId), nullptr);
}

TEST(PropertyValuesTest, CopiesShareOnePluginClosedWithTheLastOfThem)
{
    // The counter belongs to the module and may already include plug-ins closed by other tests, so
    // only the difference from this starting value is checked.
    const int closedBefore = VSTHostTesting::TestModule().Counters().closed.load();
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    ASSERT_TRUE(value->LoadPlugin(VSTHostTesting::kTestPlugin, 0));
    std::unique_ptr<IDynamicPropertyValue> copy(value->Clone());
    auto& hosted = static_cast<IAudioPluginPropertyValue&>(
        *static_cast<IAudioPluginPropertyValue*>(copy->GetMember(IAudioPluginPropertyValue::kInterfaceId)));
    EXPECT_EQ(hosted.GetPluginItem(), value->GetPluginItem());
    // One reference for each of the two values: Clone shares the loaded plug-in and does not load
    // it a second time.
    EXPECT_EQ(value->GetPluginItem()->GetRefCount(), 2);
    EXPECT_TRUE(copy->IsEqual(*value));
    // The first release leaves the copy as the last owner, so the plug-in must stay open until the
    // copy goes too.
    value.reset();
    EXPECT_EQ(VSTHostTesting::TestModule().Counters().closed.load(), closedBefore);
    copy.reset();
    EXPECT_EQ(VSTHostTesting::TestModule().Counters().closed.load(), closedBefore + 1);
}

TEST(PropertyValuesTest, EqualityNeedsTheSameFormatAndIdentity)
{
    AUHost::CAUPluginPropertyValue a;
    AUHost::CAUPluginPropertyValue b;
    // Only the three identifier numbers decide equality between Audio Units: the names "one" and
    // "two" differ and the values are still equal, while changing the last number from 3 to 4
    // makes them unequal.
    a.LoadPlugin({1, 2, 3}, "one");
    b.LoadPlugin({1, 2, 3}, "two");
    EXPECT_TRUE(a.IsEqual(b));
    b.LoadPlugin({1, 2, 4}, "two");
    EXPECT_FALSE(a.IsEqual(b));
    VST3Host::CVST3PluginPropertyValue v3;
    CVSTPluginPropertyValue v2;
    // Neither value has a plug-in, yet they differ because their formats do; two empty values of
    // the same format are equal.
    EXPECT_FALSE(v2.IsEqual(v3));
    EXPECT_FALSE(a.IsEqual(v2));
    EXPECT_TRUE(v2.IsEqual(CVSTPluginPropertyValue()));
}

TEST(PropertyValuesTest, IncrementalLackOfNameKeepsFileNamesButEmptiesUnitNames)
{
    CVSTPluginPropertyValue vst;
    ReadXml(vst, "<Value type=\"vst\" path=\"NoSuchPlugin\" pluginID=\"5\" savedState=\"0\" pluginName=\"Kept\"/>");
    AUHost::CAUPluginPropertyValue au;
    ReadXml(au, "<Value type=\"au\" pluginName=\"Unit\" pluginID.type=\"1\" pluginID.subType=\"2\" "
                "pluginID.manufacturer=\"3\" savedState=\"0\"/>");
    Vexlo::Serialization::CMemDataObject empty;
    // An incremental stream may leave fields out, so reading this empty one succeeds, while the
    // plain empty stream below is refused.
    struct Incremental : Vexlo::Serialization::CMemDataObject
    {
        bool IsIncremental() const override { return true; }
    } changes;
    EXPECT_TRUE(vst.DeSerialize(changes));
    EXPECT_STREQ(vst.GetStoredName().GetString(), "Kept");
    EXPECT_TRUE(au.DeSerialize(changes));
    // The two formats treat a missing name differently: the VST value keeps "Kept", the Audio Unit
    // value ends up with an empty name.
    EXPECT_STREQ(au.GetStoredName().GetString(), "");
    EXPECT_FALSE(vst.DeSerialize(empty));
}

} // namespace

#include "Vexlo/DataModel/Objects/CaptureString.h"

namespace {

// The application's named objects with a "vst_plugins_path" setting.
class PluginsPathSetting : public Vexlo::Runtime::INamedObjectsFactory
{
public:
    explicit PluginsPathSetting(const char* name) : name_(name) {}
    void* Create(const char* name, const char* interfaceId) const override
    {
        using Setting = Vexlo::DataModel::TICaptureObject<const char*, Vexlo::DataModel::Objects::IConstStringInfo>;
        // Both the setting's name and the interface must match. Null for anything else makes the
        // value behave as if the setting did not exist.
        if (std::string(name) != name_ || std::string(interfaceId) != Vexlo::Runtime::TTypeInfo<Setting>::kTypeId)
            return nullptr;
        auto* setting = new Vexlo::DataModel::Objects::CCaptureString();
        // The doubled slash is deliberate: the test expects it to be reduced to one, with the
        // slash at the end kept.
        setting->SetValue("/opt//plugins/vst/");
        // The pointer is converted to the interface before it becomes a void pointer, because the
        // receiver casts it back to that interface and the address of a base can differ from that
        // of the object.
        return static_cast<Setting*>(setting);
    }

private:
    std::string name_;
};

TEST(PropertyValuesTest, PluginsFolderComesFromThePreferences)
{
    // Either setting name must work alone, so each pass starts with a new value and a factory that
    // knows just one of them.
    for (const char* name : {"vst_plugins_path", "vst_plugins_path_x64"}) {
        CVSTPluginPropertyValue value;
        EXPECT_STREQ(value.GetPluginsFolder().GetString(), "/usr/lib/vst");
        auto* preferences = Vexlo::Audio::Plugin::FindService<Vexlo::Audio::Plugin::IPreferencesConnect>(value);
        ASSERT_NE(preferences, nullptr);
        // The factory is a temporary that is gone after this statement, so the value must take
        // what it needs from it during Connect.
        preferences->Connect(PluginsPathSetting(name));
        EXPECT_STREQ(value.GetPluginsFolder().GetString(), "/opt/plugins/vst/") << name;
        ReadXml(value, "<Value type=\"vst\" path=\"Sub/Echo\" pluginID=\"3\" savedState=\"0\"/>");
        // The path is the folder from the setting, the stored name and ".so". Writing it removes
        // the same folder again, which gives back "Sub/Echo".
        EXPECT_STREQ(value.GetPath().GetString(), "/opt/plugins/vst/Sub/Echo.so") << name;
        EXPECT_NE(XmlOf(value).find("path=\"Sub/Echo\""), std::string::npos) << name;
        // Copies share the setting; disconnecting goes back to the default.
        std::unique_ptr<IDynamicPropertyValue> copy(value.Clone());
        preferences->Disconnect();
        EXPECT_STREQ(value.GetPluginsFolder().GetString(), "/usr/lib/vst");
        // GetMember returns a void pointer to the CAudioPluginPropertyValue base, so the cast goes
        // through that base before it goes down to the VST class.
        const auto* copied = static_cast<CVSTPluginPropertyValue*>(
            static_cast<PluginHost::CAudioPluginPropertyValue*>(copy->GetMember(CVSTPluginPropertyValue::kClassId)));
        ASSERT_NE(copied, nullptr);
        EXPECT_STREQ(copied->GetPluginsFolder().GetString(), "/opt/plugins/vst/");
    }
    // A factory that lacks both names leaves the default folder in place, even though it is
    // connected.
    CVSTPluginPropertyValue unconnected;
    Vexlo::Audio::Plugin::FindService<Vexlo::Audio::Plugin::IPreferencesConnect>(unconnected)
        ->Connect(PluginsPathSetting("other"));
    EXPECT_STREQ(unconnected.GetPluginsFolder().GetString(), "/usr/lib/vst");
}

} // namespace
