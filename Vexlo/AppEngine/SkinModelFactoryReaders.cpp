// The attribute readers that the MODEL elements and the skin's UI elements
// share, and the control parameters through which an object's flag or
// period is itself bound and edited.

#include <cstring>

#include "Vexlo/AppEngine/ModelNameParsers.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelFactoryControls.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamEnumerationListString.h"
#include "Vexlo/DataModel/Objects/ValueFormat.h"

namespace Vexlo::AppEngine {

namespace {

using DataModel::Objects::CParamInfo;

// Type codes in the numbering that ParseParamTypeName returns and SetType takes.
constexpr unsigned kBooleanType = 0;
constexpr unsigned kIntegerType = 1;

// Lets one reader serve several groups of attributes in the same element: prefix x_ and name max
// give x_max. Callers pass null where the attributes carry no prefix.
Core::CCharString Prefixed(const char* prefix, const char* name) {
  Core::CCharString text(prefix);
  text.AppendText(name);
  return text;
}

// id + "." + name.
Core::CCharString SubPath(const char* id, const char* name) {
  Core::CCharString text(id);
  text.AppendText(".");
  text.AppendText(name);
  return text;
}

}  // namespace

// The wrapper reads and switches the model's own enabled state, so writing this parameter puts the
// whole model to sleep or wakes it.
bool CSkinModelFactory::MakeAliveParam() {
  // The name has to be free before the new parameter is added under it, so an earlier object
  // called alive is taken out first.
  m_defaultModel->RemoveObject("alive");
  Core::IEnable& model = *m_defaultModel;
  auto* param = new DataModel::CEnableWrapper(&model, &Core::IConstEnable::IsEnabled, &Core::IEnable::Enable, nullptr,
                                              nullptr, &model.GetEnabledChangedEvent());
  ControlParamDetail::DescribeSwitch(param->GetInfo(), "alive", "asleep;alive", true);
  return m_defaultModel->AddObject("alive", static_cast<ParamKind::WWrapper*>(param), m_required, 1);
}

bool CSkinModelFactory::ReadEnabledAttribute(Core::IEnable& object, const Attributes& attributes,
                                             const char* prefix) {
  const Core::CCharString name = Prefixed(prefix, "enabled");
  // Only the text false disables the object; without the attribute it is enabled.
  // ReadReverseAttribute works the other way round, where only true has an effect.
  object.Enable(!Containers::AttributeEquals(attributes, name.GetString(), "false"));
  const char* id = attributes.GetValue("id");
  // The control parameter's path includes the prefix. For id fade and no prefix it is
  // fade.enabled, which is the name a document uses to bind or edit the flag.
  const Core::CCharString path = SubPath(id, name.GetString());
  return MakeSwitchParam(id, path.GetString(), "disabled;enabled", object, &Core::IConstEnable::IsEnabled,
                         &Core::IEnable::Enable, &object.GetEnabledChangedEvent());
}

bool CSkinModelFactory::ReadReverseAttribute(DataModel::IReverse& object, const Attributes& attributes,
                                             const char* prefix) {
  const Core::CCharString name = Prefixed(prefix, "reverse");
  // This also clears a reverse flag that the object had before, since anything but true sets it to
  // false.
  object.SetReverse(Containers::AttributeEquals(attributes, name.GetString(), "true"));
  const char* id = attributes.GetValue("id");
  const Core::CCharString path = SubPath(id, name.GetString());
  return MakeSwitchParam(id, path.GetString(), "normal;reverse", object, &DataModel::IReverse::IsReverse,
                         &DataModel::IReverse::SetReverse, &object.GetReverseChangedEvent());
}

bool CSkinModelFactory::ReadRefreshTimeAttribute(Core::IRefreshTime& object, const Attributes& attributes,
                                                 const char* attributeName) {
  const char* name = attributeName ? attributeName : "refresh_time_ms";
  // Taken before the document's value is applied, because it serves twice: as the fallback for a
  // missing attribute and as the default of the control parameter. An object that starts at 100
  // and reads 50 runs at 50, but its parameter's default stays 100.
  const int previous = object.GetRefreshTime();
  object.SetRefreshTime(Containers::GetIntAttribute(attributes, name, previous));
  const char* id = attributes.GetValue("id");
  const Core::CCharString path = SubPath(id, name);
  // The lambda captures locals by reference, so MakeControlParam has to call it before this method
  // returns and must not store it.
  return MakeControlParam(id, path.GetString(), [&]() -> ParamKind::WWrapper* {
    auto* param = new DataModel::CRefreshTimeWrapper(&object, &Core::IRefreshTime::GetRefreshTime,
                                                     &Core::IRefreshTime::SetRefreshTime);
    CParamInfo& info = param->GetInfo();
    info.SetType(kIntegerType);
    info.SetName(path.GetString());
    info.SetUnit("ms");
    info.SetMinValue(0.0);
    // In milliseconds, so the longest period the parameter describes is 1000 seconds.
    info.SetMaxValue(1000000.0);
    info.SetDefaultValue(previous);
    return param;
  });
}

bool CSkinModelFactory::ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter,
                                                  const Attributes& attributes) {
  if (const char* valueFormat = attributes.GetValue("value_format")) {
    // Only flags, width and precision may come from the document: the
    // conversion is always the one the converter formats a double with.
    Core::CCharString format("%");
    format.AppendText(valueFormat);
    format.AppendText("f");
    // The character test comes first because the text is placed inside a printf-style format: .2
    // becomes %.2f, while a letter, a second % or a * would alter the conversion or its arguments.
    // Permitted characters can still stand in a wrong order, so ParseValueFormat must accept the
    // result too. A rejected format only logs a warning and leaves the converter's format as it
    // was.
    const bool plain = std::strspn(valueFormat, ".#+- 0123456789") == std::strlen(valueFormat);
    if (plain && DataModel::Objects::ParseValueFormat(format.GetString())) {
      converter.SetFormat(format.GetString());
    } else {
      Core::CCharString message(m_parser->GetCurrentFile());
      message.AppendText(", '");
      message.AppendText(valueFormat);
      message.AppendText("' : Invalid value format. Using default.");
      LogWarning(message.GetString());
    }
  }
  // Without content the converter keeps its template, but the settings below are written on every
  // call, so an absent flag turns its option off.
  if (const char* content = attributes.GetValue("content")) converter.SetTemplate(content);
  converter.SetUseUnitPrefixes(Containers::AttributeEquals(attributes, "value_suffix", "true"));
  converter.SetDropTrailingZeros(Containers::AttributeEquals(attributes, "drop_trailing_zeros", "true"));
  converter.SetSignificantDigits(Containers::GetIntAttribute(attributes, "significant_digits", -1));
  converter.SetAddSpaceAfterValue(Containers::AttributeEquals(attributes, "add_space_after_value", "true"));
  return true;
}

bool CSkinModelFactory::ReadObjectInfoAttributes(DataModel::IObjectInfo& info, const Attributes& attributes,
                                                 const char* prefix) {
  info.SetName(attributes.GetValue(Prefixed(prefix, "name").GetString()));
  info.SetDescription(attributes.GetValue(Prefixed(prefix, "comment").GetString()));
  return true;
}

// The order matters: the type supplies a range, the attributes may override it, and an enumeration
// list finally decides the maximum. Attributes that are absent leave the minimum, maximum and
// default already in info. The method returns false only when the enumeration text cannot be
// registered.
bool CSkinModelFactory::ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                                                const char* prefix) {
  const Core::CCharString typeName = Prefixed(prefix, "type");
  const unsigned type = ParseParamTypeName(attributes, typeName.GetString());
  info.SetType(type);
  if (type == kBooleanType) {
    info.SetMinValue(0.0);
    info.SetMaxValue(1.0);
  }
  const Core::CCharString maxName = Prefixed(prefix, "max");
  // Remembered now, because after the next line a maximum from the document looks the same as one
  // that info already had.
  const bool hasMax = attributes.GetValue(maxName.GetString()) != nullptr;
  info.SetMaxValue(Containers::GetDoubleAttribute(attributes, maxName.GetString(), info.GetMaxValue()));
  info.SetMinValue(Containers::GetDoubleAttribute(attributes, Prefixed(prefix, "min").GetString(), info.GetMinValue()));
  info.SetDefaultValue(
      Containers::GetDoubleAttribute(attributes, Prefixed(prefix, "default").GetString(), info.GetDefaultValue()));
  info.SetUnit(attributes.GetValue(Prefixed(prefix, "unit").GetString()));
  ReadObjectInfoAttributes(info, attributes, prefix);

  auto* converter = new DataModel::Objects::CParamValueToText("%.1f", false, "{value}");
  ReadValueFormatAttributes(*converter, attributes);
  auto* enumValues = new DataModel::Objects::CParamTextEnumValueBuilderString(&info, converter);
  enumValues->SetCaseSensitive(Containers::AttributeEquals(attributes, "case_sensitive", "true"));
  enumValues->GetInfo().SetName("Enum Values");

  const Core::CCharString listName = Prefixed(prefix, "enum_values");
  const char* list = attributes.GetValue(listName.GetString());
  if (Containers::AttributeEquals(attributes, typeName.GetString(), "enumeration") && list) {
    // Values are separated by semicolons, so the count is one less than their number and equals
    // the width of the range. For low;mid;high and a minimum of 0 it is 2, and the maximum becomes
    // 2. A max of 3 in the document gives the warning and is then replaced.
    const int separators = Core::CCharString(list).CountOccurrences(";");
    if (hasMax && info.GetMaxValue() - info.GetMinValue() != separators)
      LogWarning("the number of values in the enumeration list is different from specified min/max range");
    info.SetMaxValue(info.GetMinValue() + separators);
    enumValues->GetInfo().SetDefaultValue(list);
    enumValues->SetValue(list);
  }

  const char* id = attributes.GetValue("id");
  const Core::CCharString path = SubPath(id, listName.GetString());
  // The list becomes a named object, such as mode.enum_values, only if the pre-pass saw that path
  // referenced. Otherwise the builder is still handed to the model, since nothing here keeps a
  // pointer to it.
  if (id && *id && IsRequired(path.GetString()))
    return m_defaultModel->AddObject(path.GetString(), static_cast<StringKind::WWrapper*>(enumValues), m_required, 1);
  m_defaultModel->AddDisconnectObject(*enumValues, 1);
  return true;
}

}  // namespace Vexlo::AppEngine
