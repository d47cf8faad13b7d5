#pragma once
// Element names whose widgets come from outside the skin engine: the owner
// of a skin UI factory registers a factory under an element name before the
// skin loads, and each such element asks it for a widget.

#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::AppEngine {

class ICustomWidget;

class ICustomWidgetFactory {
 public:
  // Not called by the engine.
  virtual void Reserved() {}
  // A new widget owned by the caller, or null.
  virtual ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) const = 0;
  virtual ~ICustomWidgetFactory() = default;
};

}  // namespace Vexlo::AppEngine
