/*
 * Turns the attribute texts of an element into the curve and type values the model works with, by
 * lookups that keep no state.
 */
#include "Vexlo/AppEngine/ModelNameParsers.h"

#include <cstring>

namespace Vexlo::AppEngine {

DataModel::Objects::EParamValueCurve ParseResponseCurveName(const Containers::IConstNamedAttributes& attributes,
                                                            const char* attributeName) {
  return DataModel::Objects::GetParamValueCurveFromSkinName(attributes.GetValue(attributeName));
}

uint32_t ParseParamTypeName(const Containers::IConstNamedAttributes& attributes, const char* attributeName) {
  const char* name = attributes.GetValue(attributeName);
  // strcmp must not be given null, so an absent attribute is answered first.
  if (!name) return 2;
  if (std::strcmp(name, "boolean") == 0) return 0;
  if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "enumeration") == 0) return 1;
  return 2;
}

}  // namespace Vexlo::AppEngine
