/*
 * Supplies what is particular to VST 3 in the property value of a file-based plug-in: how the
 * class identifier is written and read, which key its state is kept under, and how the adapter and
 * the state record are created. Relocate uses the same creation path to move the value to another
 * module.
 */
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"

#include <memory>

#include "Vexlo/Audio/VST3Host/VST3StateData.h"

namespace Vexlo::Audio::VST3Host {

CVST3PluginPropertyValue::CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), IAudioPluginPropertyValue(), TFilePluginPropertyValue(other) {
  // Called here and not in a base constructor, because virtual calls reach this class's overrides,
  // such as NewStateData, only from this point on.
  CopySavedState(other);
}

bool CVST3PluginPropertyValue::Relocate(const char* modulePath) {
  // The new adapter is created before anything is replaced, so a failure leaves the value
  // untouched.
  Plugin::IAudioPlugin* adapter = CreateAdapter(modulePath, GetIdentifier());
  if (adapter == nullptr) return false;
  InstallPlugin(adapter, modulePath, GetIdentifier());
  return true;
}

void CVST3PluginPropertyValue::WriteIdentifier(Serialization::IWriteDataStream& stream,
                                               const CVST3ClassID& identifier) const {
  stream.WriteString("pluginID", identifier.ToString().GetString());
}

// The result tells only whether the string was present. Text that is not 32 hexadecimal digits
// leaves the identifier as the caller passed it.
bool CVST3PluginPropertyValue::ReadIdentifier(const Serialization::IReadDataStream& stream,
                                              CVST3ClassID& identifier) const {
  char* text = nullptr;
  if (!stream.ReadString("pluginID", text)) return false;
  const std::unique_ptr<char[]> owned(text);
  identifier.FromString(text);
  return true;
}

// One key per class: "plugin" followed by the 32 digits of the identifier, 38 characters in all.
Core::CCharString CVST3PluginPropertyValue::StateKey(const CVST3ClassID& identifier) const {
  Core::CCharString key("plugin");
  key.AppendString(identifier.ToString());
  return key;
}

Plugin::IAudioPlugin* CVST3PluginPropertyValue::CreateAdapter(const char* path,
                                                              const CVST3ClassID& identifier) const {
  return CreatePlugin(path, identifier);
}

Serialization::ISerializable* CVST3PluginPropertyValue::NewStateData(
    const Serialization::ISerializable* copyOf) const {
  // The cast is unchecked, so copyOf must be a CVST3StateData.
  if (copyOf != nullptr) return new CVST3StateData(static_cast<const CVST3StateData&>(*copyOf));
  return new CVST3StateData();
}

}  // namespace Vexlo::Audio::VST3Host
