// Formula texts come from skins, which users download and edit: every text
// must compile or fail cleanly, and whatever compiles must evaluate, copy and
// free cleanly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"
#include "Common/Vexlo/SkinEngine/FormulaCompiler.h"

namespace {

constexpr double kSamples[] = {0.0, -1.5, 0.5, 3.0, 1e300};

volatile double g_sink;

template <class Function>
void Exercise(const Function& function) {
  for (double x : kSamples) {
    if constexpr (requires { function.GetValue(); }) {
      g_sink = function.GetValue();
      (void)x;
    } else if constexpr (requires { function.GetValue(x); }) {
      g_sink = function.GetValue(x);
    } else {
      g_sink = function.GetValue(x, -x);
    }
  }
  std::unique_ptr<Function> copy(function.Clone());
  if constexpr (requires { function.GetValue(); }) g_sink = copy->GetValue();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the arity: each parse run allocates the runtime's
  // large pools, so one compilation per input keeps the fuzzer fast.
  const int arity = data[0] % 3;
  // Formulas cross the interface as NUL-terminated texts: an embedded NUL
  // ends the text, as it would for any caller.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* formula = text.c_str();

  if (arity == 0) {
    if (std::unique_ptr<Vexlo::Math::IConstant> constant{ParseConstantFormula(formula)}) Exercise(*constant);
  } else if (arity == 1) {
    if (std::unique_ptr<Vexlo::Math::IFunction> curve{ParseFunctionFormula(formula, "x")}) Exercise(*curve);
  } else {
    CBinaryFunctionFormulaBuilder builder("x", "y");
    if (std::unique_ptr<Vexlo::Math::IBinaryFunction> surface{builder.Compile(formula)}) Exercise(*surface);
  }
  return 0;
}
