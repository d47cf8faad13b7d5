#pragma once
// Expansion of the text templates of value-to-text converters, such as
// "{value} {unit}". Only known placeholders are replaced; anything else in
// braces is kept as written, so a template can carry braces of its own.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::DataModel::Objects {

// Appends the expansion of templ to out, scanning left to right: "{{" gives
// one "{"; a "{" up to the first "}" after it is a placeholder, handed
// (braces included, compared case-sensitively by the caller) to replace,
// which appends its text to out and answers true, or answers false to have
// the placeholder copied unchanged; a "{" without a "}" after it is copied
// with the rest of the text. A null template appends nothing.
template <class Replace>
void ExpandTextTemplate(const char* templ, Replace&& replace, Core::CCharString& out) {
  if (!templ) return;
  const char* p = templ;
  while (*p != '\0') {
    const char* open = p;
    while (*open != '\0' && *open != '{') ++open;
    out.AppendChars(p, static_cast<int>(open - p));
    if (*open == '\0') return;
    if (open[1] == '{') {
      out.AppendText("{");
      p = open + 2;
      continue;
    }
    const char* close = open + 1;
    while (*close != '\0' && *close != '}') ++close;
    if (*close == '\0') {
      out.AppendText(open);
      return;
    }
    Core::CCharString placeholder;
    placeholder.AppendChars(open, static_cast<int>(close - open) + 1);
    if (!replace(placeholder, out)) out.AppendString(placeholder);
    p = close + 1;
  }
}

}  // namespace Vexlo::DataModel::Objects
