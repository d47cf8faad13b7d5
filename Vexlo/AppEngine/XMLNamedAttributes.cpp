/*
 * Transcodes a name and its value to UTF-8 and stores the pair only when both conversions succeed,
 * so a failure leaves the set unchanged.
 */
#include "Vexlo/AppEngine/XMLNamedAttributes.h"

#include "Vexlo/AppEngine/SkinXMLReader.h"

namespace Vexlo::AppEngine {

bool CXMLNamedAttributes::SetXMLValue(const XMLCh* name, const XMLCh* value) {
  Core::CCharString utf8Name;
  Core::CCharString utf8Value;
  if (!SkinXML::TranscodeToUTF8(name, utf8Name) || !SkinXML::TranscodeToUTF8(value, utf8Value)) return false;
  SetValue(utf8Name.GetString(), utf8Value.GetString());
  return true;
}

}  // namespace Vexlo::AppEngine
