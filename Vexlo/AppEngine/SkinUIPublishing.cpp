// The exposure check and the publishing of the elements' sub-objects.

#include "Vexlo/AppEngine/SkinUIPublishing.h"

#include <cstring>

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace Vexlo::AppEngine {

// The full name is handed back through name, and it is also filled in when the answer is false
// because nobody requested it. Without an id, name is left untouched.
bool CSkinUIElementsHandler::IsPublishRequested(const Attributes& attributes, const char* prefix,
                                                const char* suffix, Core::CCharString& name) const {
  const char* id = attributes.GetValue("id");
  if (!id || !*id)
    return false;
  name = id;
  name.AppendText(".");
  if (prefix)
    name.AppendText(prefix);
  // A leading dot in the suffix is dropped, as one was already added: with id "b1" and no prefix,
  // "loop" and ".loop" both give "b1.loop". The suffix must not be null.
  name.AppendText(suffix[0] == '.' ? suffix + 1 : suffix);
  return m_modelFactory.IsRequired(name.GetString());
}

void CSkinUIElementsHandler::DescribePublished(DataModel::Objects::CParamInfo& info, const char* name,
                                               const CPublishedInfo& description, double value) {
  info.SetName(description.displayName ? description.displayName : name);
  // The number marker is tested first because it is not null either and would otherwise be taken
  // for a list of texts. Numbers show no decimals, so 3.7 reads 4; with no texts at all two are
  // shown, so 0.256 reads 0.26.
  if (description.valueTexts == CPublishedInfo::kNumberTexts)
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
  else if (description.valueTexts)
    info.SetValueToText(
        new DataModel::Objects::CEnumToText(description.valueTexts, static_cast<int32_t>(description.minimum)), true);
  else
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.2f", false, "{value}"), true);
  info.SetMinValue(description.minimum);
  info.SetMaxValue(description.maximum);
  // The default is the value at the time of publishing unless zeroDefault asks for 0, so
  // attributes must be applied to the owner before.
  info.SetDefaultValue(description.zeroDefault ? 0.0 : value);
  info.SetType(description.type);
}

bool CSkinUIElementsHandler::PublishAccess(const char* name, const CPublishedInfo& description,
                                           IPublishedAccess* access, bool writable, Core::IEventProvider* changed) {
  // Published objects are made in this handler's model; a collection
  // item's build then shows them in its owner's model too.
  ISkinModel& model = m_modelFactory.GetDefaultModel();
  ISkinModelExposure* filter = &m_modelFactory.GetRequiredObjects();
  const double value = access->Get();
  if (writable) {
    // From here the wrapper owns access through its unique_ptr, so access must come from new and
    // must not be deleted or wrapped again.
    auto* param = new CPublishedParam(access, changed);
    DescribePublished(param->GetInfo(), name, description, value);
    return model.AddObject(name, static_cast<ParamKind::WWrapper*>(param), filter, 1);
  }
  // The read-only wrapper gets no setter and is added under another interface, which is why the
  // two branches stay separate.
  auto* param = new CPublishedConstParam(access, changed);
  DescribePublished(param->GetInfo(), name, description, value);
  return model.AddObject(name, static_cast<ParamKind::RWrapper*>(param), filter, 1);
}

}  // namespace Vexlo::AppEngine
