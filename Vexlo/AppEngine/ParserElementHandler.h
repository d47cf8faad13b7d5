#pragma once
// What the skin parser hands every element to: the parser itself while it
// plays templates and repeats, or any reader of recorded content (skin
// collections).

#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::AppEngine {

class IParserElementHandler {
 public:
  // The attributes live only for the call; a handler copies what it keeps
  // and may change them in place. The answer is the element's success.
  virtual bool StartElement(const char* name, Containers::INamedAttributes& attributes) = 0;
  virtual bool EndElement(const char* name) = 0;
  virtual ~IParserElementHandler() = default;
};

}  // namespace Vexlo::AppEngine
