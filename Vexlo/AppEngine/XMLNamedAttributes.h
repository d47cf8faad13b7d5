#pragma once
// The attribute set the skin parser builds for each element the XML reader
// reports, from the reader's 16-bit strings.

#include <xercesc/util/XercesDefs.hpp>

#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::AppEngine {

class CXMLNamedAttributes : public Containers::CNamedAttributes {
 public:
  // Sets the UTF-8 forms of name and value, replacing an earlier value of
  // the name; false (nothing set) when either cannot be transcoded.
  bool SetXMLValue(const XMLCh* name, const XMLCh* value);
};

}  // namespace Vexlo::AppEngine
