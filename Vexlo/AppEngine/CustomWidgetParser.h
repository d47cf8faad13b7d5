#pragma once
// One registered custom widget element: its name and its factory. The
// element table's custom widget functions build the element from it.

#include "Vexlo/AppEngine/CustomWidgetFactory.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Ownership.h"

namespace Vexlo::AppEngine {

class CSkinUIElementsHandler;

class CCustomWidgetParser : public Core::TOwnership<const ICustomWidgetFactory> {
 public:
  // owned 1: the factory dies with the parser.
  CCustomWidgetParser(const char* name, const ICustomWidgetFactory* factory, int owned,
                      CSkinUIElementsHandler& handler)
      : TOwnership(factory, owned), m_handler(handler), m_name(name) {}

  const char* GetName() const { return m_name.GetString(); }
  const ICustomWidgetFactory* GetFactory() const { return Get(); }
  CSkinUIElementsHandler& GetHandler() const { return m_handler; }

 private:
  CSkinUIElementsHandler& m_handler;
  Core::CCharString m_name;
};

}  // namespace Vexlo::AppEngine
