/*
 * Keeps a unit's identity, name and state as a property value, whether or not the unit opens.
 * Loading either holds the opened plug-in or creates an empty state object in its place, and
 * reading and writing then use whichever of the two exists. Reading a record restores the identity
 * first, because that decides which object receives the state and under which key it is looked up.
 */
#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"

#include "Vexlo/Audio/AUHost/AUStateData.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::AUHost {

namespace {

// Writes the code's bits as an unsigned number, so a field of -1 appears as 4294967295 and no
// minus sign gets into a key.
void AppendUnsigned(Core::CCharString& text, int32_t value)
{
    char digits[24];
    Core::NumberText::FormatInt(digits, sizeof digits, static_cast<int64_t>(static_cast<uint32_t>(value)));
    text.AppendText(digits);
}

} // namespace

CAUPluginPropertyValue::CAUPluginPropertyValue(const CAUPluginPropertyValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), IAudioPluginPropertyValue(), CAudioPluginPropertyValue(other),
      identity_(other.identity_), name_(other.name_)
{
    // A deep copy, so the two values never share a state. The cast holds because savedState_ is
    // only ever given a CAUStateData.
    if (other.savedState_ != nullptr)
        savedState_ = std::make_unique<CAUStateData>(static_cast<const CAUStateData&>(*other.savedState_));
}

bool CAUPluginPropertyValue::IsEqual(const DataModel::Objects::IDynamicPropertyValue& other) const
{
    if (!CAudioPluginPropertyValue::IsEqual(other))
        return false;
    const auto* value = static_cast<const CAUPluginPropertyValue*>(
        static_cast<const CAudioPluginPropertyValue*>(other.GetMember(kClassId)));
    // Null when the other value is not of this class, which makes the two unequal.
    return value != nullptr && value->identity_ == identity_;
}

Core::CCharString CAUPluginPropertyValue::GetPluginName() const
{
    if (Plugin::IAudioPlugin* plugin = GetPlugin())
        return Core::CCharString(plugin->GetProductInfo().GetName());
    return name_;
}

// The manufacturer comes before the subtype here, unlike in the record's fields. Type 1, subtype 2
// and manufacturer 3 give "plugin1_3_2"; changing the order would make stored states miss their
// key.
Core::CCharString CAUPluginPropertyValue::StateKey() const
{
    Core::CCharString key("plugin");
    AppendUnsigned(key, identity_.type);
    key.AppendText("_");
    AppendUnsigned(key, identity_.manufacturer);
    key.AppendText("_");
    AppendUnsigned(key, identity_.subType);
    return key;
}

bool CAUPluginPropertyValue::LoadPlugin(AUPluginID identity, const char* name)
{
    // The previous plug-in is let go before the new one is opened.
    HoldPlugin(nullptr);
    savedState_.reset();
    name_ = name != nullptr ? name : "";
    identity_ = identity;
    Plugin::IAudioPlugin* adapter = OpenAudioUnit(identity);
    if (adapter == nullptr) {
        savedState_ = std::make_unique<CAUStateData>();
        return false;
    }
    HoldPlugin(adapter);
    // Without a sample rate there is nothing to set up with yet, so the unit stays open but not
    // set up.
    if (GetAudioInit().sampleRate > 0.0)
        SetupPlugin(true);
    return true;
}

bool CAUPluginPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteObject("ioMap", GetIOMap());
    // Each write stands left of the &&, so the later fields are still written after one has
    // failed.
    written = stream.WriteString("type", "au") && written;
    written = stream.WriteString("pluginName", name_.GetString()) && written;
    written = stream.WriteInt("pluginID.type", identity_.type) && written;
    written = stream.WriteInt("pluginID.subType", identity_.subType) && written;
    written = stream.WriteInt("pluginID.manufacturer", identity_.manufacturer) && written;
    const Plugin::IAudioPlugin* plugin = GetPlugin();
    const bool saved = plugin != nullptr || savedState_ != nullptr;
    stream.WriteBool("savedState", saved);
    if (plugin != nullptr)
        written = stream.WriteObject(StateKey().GetString(), *plugin) && written;
    else if (savedState_ != nullptr)
        written = stream.WriteObject(StateKey().GetString(), *savedState_) && written;
    return written;
}

bool CAUPluginPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    // The unit takes a changed map at its next set-up.
    ReadIOMap(stream);
    // Only the presence of the type counts; its text is dropped.
    char* text = nullptr;
    bool complete = stream.ReadString("type", text);
    delete[] text;
    text = nullptr;
    if (stream.ReadString("pluginName", text)) {
        name_.Adopt(text);
    } else {
        name_.Clear();
        complete = false;
    }
    AUPluginID identity = identity_;
    complete = stream.ReadInt("pluginID.type", identity.type) && complete;
    complete = stream.ReadInt("pluginID.subType", identity.subType) && complete;
    complete = stream.ReadInt("pluginID.manufacturer", identity.manufacturer) && complete;
    // An unchanged identity keeps the open unit, which then just takes the new state.
    if (!(identity == identity_)) {
        // A copy, because LoadPlugin assigns name_ while still using the text passed to it.
        const Core::CCharString name(name_);
        LoadPlugin(identity, name.GetString());
    }
    bool readState = incremental;
    if (!stream.ReadBool("savedState", readState))
        complete = false;
    if (readState) {
        // An open unit takes the state itself, otherwise the saved state does; with neither, the
        // state is passed over. The plain key "plugin" is tried when the identity's own key cannot
        // be read.
        Serialization::IDeSerialize* target = GetPlugin();
        if (target == nullptr)
            target = savedState_.get();
        if (target != nullptr && !stream.ReadObject(StateKey().GetString(), *target) &&
            !stream.ReadObject("plugin", *target))
            complete = false;
    }
    return complete || incremental;
}

} // namespace Vexlo::Audio::AUHost
