#pragma once
// What the parameter widget elements share: the placeholder their widgets
// are built over until the link step, and the reset modifier attribute.

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/GUI/Events.h"

namespace Vexlo::AppEngine::ParamWidgetElements {

inline ParamKind::W& Placeholder(CSkinUIElementsHandler& handler) {
  return handler.GetModelFactory().GetReceivingModel().GetParamNotFound();
}

// "ctrl" is Control; any other text, or none, Option.
inline int ReadResetModifier(const Containers::IConstNamedAttributes& attributes) {
  return Containers::AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? GUI::kModifierControl
                                                                               : GUI::kModifierOption;
}

}  // namespace Vexlo::AppEngine::ParamWidgetElements
