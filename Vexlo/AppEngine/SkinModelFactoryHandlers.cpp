// Which member handles each MODEL tag, in the main pass and in the pre-pass.

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinParser.h"

namespace Vexlo::AppEngine {

namespace {

using Start = bool (CSkinModelFactory::*)(const Containers::IConstNamedAttributes&);
using End = bool (CSkinModelFactory::*)();

// One row of the table: a tag with its start and end handlers for the main pass, then those for
// the pre-pass. A null member means that nothing is registered for that moment. The two passes
// stand side by side, so a new tag needs a decision for both: an element that refers to other
// objects but has no pre-pass handler cannot ask for them in time.
struct CTagHandlers {
  const char* tag;
  Start start;
  End end;
  Start preStart;
  End preEnd;
};

}  // namespace

// The main pass creates the objects, and many of its handlers skip what is not among the required
// ones. It therefore depends on the pre-pass having seen the same section first.
void CSkinModelFactory::RegisterParseHandlers() { RegisterHandlers(false); }

// Registers the handlers that only gather names. COLLECTION and FOREACH also have end handlers
// here, because their content can be replayed only after it has been recorded in full.
void CSkinModelFactory::RegisterPreParseHandlers() { RegisterHandlers(true); }

// Walks the table once and registers one of its two pairs of columns. The table is static and
// holds member pointers, not objects, so every factory can share it; the binding to a particular
// factory happens in the loop.
void CSkinModelFactory::RegisterHandlers(bool prePass) {
  using F = CSkinModelFactory;
  // In the order of registration; the pre-pass creates nothing.
  static const CTagHandlers kHandlers[] = {
      {"MODEL", &F::OnModelStart, &F::OnModelEnd, &F::OnModelPrePass, nullptr},
      {"PARAM_LINK", &F::OnParamLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"PARAM_TO_STRING_LINK", &F::OnParamToStringLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"PARAM_MULTI_LINK", &F::OnParamMultiLink, nullptr, &F::OnMultiLinkPrePass, nullptr},
      {"PARAM_CONNECTION", &F::OnParamConnection, nullptr, &F::OnConnectionPrePass, nullptr},
      {"CURVE_LINK", &F::OnCurveLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"SURFACE_LINK", &F::OnSurfaceLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"CURVE_MULTI_LINK", &F::OnCurveMultiLink, nullptr, &F::OnMultiLinkPrePass, nullptr},
      {"STRING_LINK", &F::OnStringLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"STRING_MULTI_LINK", &F::OnStringMultiLink, nullptr, &F::OnMultiLinkPrePass, nullptr},
      {"PARAM_ANIMATED_LINK", &F::OnParamAnimatedLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"PROPERTY_LINK", &F::OnPropertyLink, nullptr, &F::OnSingleLinkPrePass, nullptr},
      {"PARAM", &F::OnParam, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_PARAM", &F::OnFormulaParam, nullptr, &F::OnFormulaParamPrePass, nullptr},
      {"PARAM_ANIMATOR", &F::OnParamAnimator, nullptr, &F::OnParamSourcePrePass, nullptr},
      {"CURVE", &F::OnCurve, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_CURVE", &F::OnFormulaCurve, nullptr, &F::OnFormulaCurvePrePass, nullptr},
      {"CURVE_FROM_PARAM_OVER_TIME", &F::OnCurveFromParamOverTime, nullptr, &F::OnParamSourcePrePass, nullptr},
      {"CURVE_VALUE_PARAM", &F::OnCurveValueParam, nullptr, &F::OnCurveValueParamPrePass, nullptr},
      {"SURFACE", &F::OnSurface, nullptr, &F::OnValuePrePass, nullptr},
      {"FORMULA_SURFACE", &F::OnFormulaSurface, nullptr, &F::OnFormulaSurfacePrePass, nullptr},
      {"SURFACE_FROM_CURVE_OVER_TIME", &F::OnSurfaceFromCurveOverTime, nullptr, &F::OnCurveSourcePrePass,
       nullptr},
      {"SURFACE_VALUE_PARAM", &F::OnSurfaceValueParam, nullptr, &F::OnSurfaceValueParamPrePass, nullptr},
      {"STRING", &F::OnString, nullptr, &F::OnValuePrePass, nullptr},
      {"FUNCTION_INVOKE_ACTION", &F::OnFunctionInvokeAction, nullptr, &F::OnFunctionInvokeActionPrePass, nullptr},
      {"ACTION", &F::OnAction, nullptr, &F::OnActionPrePass, nullptr},
      {"ACTION_TRIGGER", &F::OnActionTrigger, nullptr, &F::OnActionTriggerPrePass, nullptr},
      // A timer is always made: its elapsed event is what is required.
      {"TIMER", &F::OnTimer, nullptr, nullptr, nullptr},
      {"PROPERTY", &F::OnProperty, nullptr, &F::OnValuePrePass, nullptr},
      {"PERSISTENT_PARAMS", &F::OnPersistentObjects, nullptr, &F::OnPersistencePrePass, nullptr},
      {"PERSISTENT_OBJECTS", &F::OnPersistentObjects, nullptr, &F::OnPersistencePrePass, nullptr},
      {"EXPOSED_OBJECTS", &F::OnExposedObjects, nullptr, &F::OnPersistencePrePass, nullptr},
      {"GROUP", &F::OnGroup, nullptr, &F::OnGroupPrePass, nullptr},
      {"SCRIPT", &F::OnScript, nullptr, &F::OnScriptPrePass, nullptr},
      {"COLLECTION", &F::OnCollection, &F::OnCollectionEnd, &F::OnCollectionPrePass, &F::OnCollectionPrePassEnd},
      {"FOREACH", &F::OnForEach, &F::OnForEachEnd, &F::OnCollectionPrePass, &F::OnForEachPrePassEnd},
  };
  for (const CTagHandlers& handlers : kHandlers) {
    // Both handlers are taken from the same pass. Mixing them would break COLLECTION and FOREACH,
    // whose end handler collects what the matching start handler began to record.
    const Start start = prePass ? handlers.preStart : handlers.start;
    const End end = prePass ? handlers.preEnd : handlers.end;
    // Skips a null entry instead of binding it: in the pre-pass this applies to TIMER. The command
    // made here calls back into this factory, which must therefore live as long as the parser can
    // run its handlers.
    if (start)
      m_parser->AddStartElementHandler(
          handlers.tag, new Core::TArgReturnCommand<F, bool, const Containers::IConstNamedAttributes&>(this, start));
    // Few tags get this far: MODEL, COLLECTION and FOREACH in the main pass, and only the last two
    // in the pre-pass.
    if (end) m_parser->AddEndElementHandler(handlers.tag, new Core::TReturnCommand<F, bool>(this, end));
  }
}

}  // namespace Vexlo::AppEngine
