// Which member handles each MODEL tag, in the main pass and in the pre-pass.

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"

namespace Vexlo::AppEngine {

namespace {

using Start = bool (CSkinModelFactory::*)(const Containers::IConstNamedAttributes&);
using End = bool (CSkinModelFactory::*)();

struct CTagHandlers {
  const char* tag;
  Start start;
  End end;
  Start preStart;
  End preEnd;
};

}  // namespace

void CSkinModelFactory::RegisterParseHandlers() { RegisterHandlers(false); }

void CSkinModelFactory::RegisterPreParseHandlers() { RegisterHandlers(true); }

void CSkinModelFactory::RegisterHandlers(bool prePass) {
  using F = CSkinModelFactory;
  // In the order of registration; the pre-pass creates nothing.
  static const CTagHandlers kHandlers[] = {
      {"MODEL", &F::OnModelStart, &F::OnModelEnd, &F::OnModelPrePass, nullptr},
      {"PARAM", &F::OnParam, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_PARAM", &F::OnFormulaParam, nullptr, &F::OnFormulaParamPrePass, nullptr},
      {"CURVE", &F::OnCurve, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_CURVE", &F::OnFormulaCurve, nullptr, &F::OnFormulaCurvePrePass, nullptr},
      {"SURFACE", &F::OnSurface, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_SURFACE", &F::OnFormulaSurface, nullptr, &F::OnFormulaSurfacePrePass, nullptr},
      {"STRING", &F::OnString, nullptr, &F::OnValuePrePass, nullptr},
      {"PROPERTY", &F::OnProperty, nullptr, &F::OnValuePrePass, nullptr},
  };
  for (const CTagHandlers& handlers : kHandlers) {
    const Start start = prePass ? handlers.preStart : handlers.start;
    const End end = prePass ? handlers.preEnd : handlers.end;
    if (start)
      m_parser->AddStartElementHandler(
          handlers.tag, new Core::TArgReturnCommand<F, bool, const Containers::IConstNamedAttributes&>(this, start));
    if (end) m_parser->AddEndElementHandler(handlers.tag, new Core::TReturnCommand<F, bool>(this, end));
  }
}

}  // namespace Vexlo::AppEngine
