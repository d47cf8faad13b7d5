#pragma once

namespace Vexlo::DataModel::Objects {

// Turns a parameter's value into the text the user reads, and typed text back
// into a value. Every parameter description holds one; a description that is
// copied gets its own converter through Clone.
class IParamValueToText {
 public:
  // *out receives a new text (new[]) that the caller frees with delete[].
  virtual void ToText(char** out, double value) const = 0;
  // True when the text was read; only then does *value hold the result.
  virtual bool FromText(const char* text, double* value) const = 0;
  // A new converter of the same class and settings, owned by the caller. It
  // shares nothing with this one: either may be destroyed first.
  virtual IParamValueToText* Clone() const = 0;
  virtual ~IParamValueToText() = default;
};

}  // namespace Vexlo::DataModel::Objects
