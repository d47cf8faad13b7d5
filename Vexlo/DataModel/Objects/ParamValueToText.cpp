/*
 * Turns a number into text in two layers: FormatValue builds the number from the printf format and
 * the rounding, prefix and zero settings, and ToText puts it wherever the template says "{value}".
 * Formats are checked when they are set, so FormatValue parses the stored one again without
 * testing the answer. Setters compare before they store and notify afterwards, so listeners hear
 * only of real changes and already find the new setting.
 */
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/DataModel/Objects/ParamValueText.h"
#include "Vexlo/DataModel/Objects/TextTemplate.h"
#include "Vexlo/DataModel/Objects/ValueFormat.h"

#include <cmath>
#include <cstring>

namespace Vexlo::DataModel::Objects {
namespace {

// Longer number texts are cut.
constexpr int kMaxNumberTextLength = 511;

// The log affects only the report, not the answer; the constructor then falls back to the default
// format, while SetFormat keeps the one it has.
bool IsAcceptedFormat(const char* format, Core::IMessageLog* log) {
  if (ParseValueFormat(format)) return true;
  if (log) {
    Core::CCharString message("'");
    message.AppendText(format);
    message.AppendText("' : Invalid value format. Using default.");
    log->AddMessage(Core::IMessageLog::kWarning, message.GetString(), 0);
  }
  return false;
}

// k counts thousands; the micro sign is the ISO 8859-1 byte.
const char* UnitPrefix(int k) {
  // Null means no prefix, for k = 0 as well as for sizes beyond the table, and FormatValue then
  // leaves the number unscaled.
  switch (k) {
    case 4: return "T";
    case 3: return "G";
    case 2: return "M";
    case 1: return "k";
    case -1: return "m";
    case -2: return "\xB5";
    case -3: return "p";
    default: return nullptr;
  }
}

// Appends format[from, to) with "%%" read as "%".
void AppendLiteral(const char* format, int from, int to, Core::CCharString& out) {
  for (int i = from; i < to; ++i) {
    if (format[i] == '%') ++i;  // an accepted format has only "%%" here
    out.AppendChars(format + i, 1);
  }
}

// Only the mantissa loses zeros: "1.50e+10" must not become "1.50e+1".
void DropTrailingZeros(Core::CCharString& number, int minimumLength) {
  const char* text = number.GetString();
  // strcspn gives the full length when nothing matches, so without an exponent the mantissa runs
  // to the end of the text.
  const int exponent = static_cast<int>(std::strcspn(text, "eE"));
  const int decimal = static_cast<int>(std::strcspn(text, ".,"));
  // Without a decimal mark in the mantissa the zeros carry value: "100" must stay "100".
  if (decimal >= exponent) return;
  int end = exponent;
  while (end > minimumLength && text[end - 1] == '0') --end;
  // A mark left bare goes too: "2.00" shrinks to "2." and then to "2". The loop stops at the mark,
  // so zeros before it are kept.
  if (text[end - 1] == '.' || text[end - 1] == ',') --end;
  // The result is built apart because text still points into number.
  Core::CCharString result;
  result.AppendChars(text, end);
  result.AppendText(text + exponent);
  number = result;
}

}  // namespace

CParamValueToText::CParamValueToText(const char* format, bool useUnitPrefixes, const char* templ,
                                     Core::IMessageLog* log)
    : template_(templ),
      format_(IsAcceptedFormat(format, log) ? format : kDefaultValueFormat),
      useUnitPrefixes_(useUnitPrefixes) {}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(),
      template_(other.template_),
      format_(other.format_),
      useUnitPrefixes_(other.useUnitPrefixes_),
      significantDigits_(other.significantDigits_),
      dropTrailingZeros_(other.dropTrailingZeros_),
      addSpaceAfterValue_(other.addSpaceAfterValue_) {}

void CParamValueToText::ToText(char** out, double value) const {
  Core::CCharString text;
  ExpandTextTemplate(
      template_.GetString(),
      [&](const Core::CCharString& placeholder, Core::CCharString& target) {
        if (!placeholder.IsEqualToText("{value}")) return false;
        FormatValue(value, target);
        return true;
      },
      text);
  *out = text.Duplicate();
}

bool CParamValueToText::FromText(const char* text, double* value) const {
  // Type 2 is the real reading; this class knows no parameter type, and CParamDataToText adds a
  // reading by type.
  return ParseParamValue(text, value, 2);
}

IParamValueToText* CParamValueToText::Clone() const { return new CParamValueToText(*this); }

void CParamValueToText::SetTemplate(const char* templ) {
  if (template_.IsEqualToText(templ)) return;
  template_ = templ;
  NotifyChanged();
}

bool CParamValueToText::SetFormat(const char* format, Core::IMessageLog* log) {
  if (!IsAcceptedFormat(format, log)) return false;
  // An unchanged format still counts as accepted, so the answer is true although nobody is
  // notified.
  if (format_.IsEqualToText(format)) return true;
  format_ = format;
  NotifyChanged();
  return true;
}

void CParamValueToText::SetUseUnitPrefixes(bool use) {
  if (useUnitPrefixes_ == use) return;
  useUnitPrefixes_ = use;
  NotifyChanged();
}

void CParamValueToText::SetSignificantDigits(int digits) {
  // The raw numbers are compared, so going from -1 to 0 notifies although rounding is off for
  // both.
  if (significantDigits_ == digits) return;
  significantDigits_ = digits;
  NotifyChanged();
}

void CParamValueToText::SetDropTrailingZeros(bool drop) {
  if (dropTrailingZeros_ == drop) return;
  dropTrailingZeros_ = drop;
  NotifyChanged();
}

void CParamValueToText::SetAddSpaceAfterValue(bool add) {
  if (addSpaceAfterValue_ == add) return;
  addSpaceAfterValue_ = add;
  NotifyChanged();
}

void CParamValueToText::FormatValue(double value, Core::CCharString& out) const {
  double x = value;
  // Rounding comes before the prefix is chosen, so that 999.9 with 3 digits becomes 1000 and is
  // written with "k".
  if (significantDigits_ > 0) x = RoundToSignificantDigits(significantDigits_, x);

  const char* prefix = nullptr;
  // The logarithm needs a positive finite number; other values are printed without a prefix.
  if (useUnitPrefixes_ && x > 0 && std::isfinite(x)) {
    // Truncating the logarithm toward zero keeps 0.001 < x < 1 unprefixed.
    const int k = static_cast<int>(std::trunc(std::log10(x))) / 3;
    prefix = UnitPrefix(k);
    // For 1500 the logarithm 3.18 truncates to 3, k is 1 and x becomes 1.5; for 0.0005 it
    // truncates from -3.30 to -3, k is -1 and x becomes 0.5 with "m".
    if (prefix) x *= static_cast<double>(powf(10.0f, static_cast<float>(-3 * k)));
  }

  SValueFormatLayout layout;
  const char* format = format_.GetString();
  ParseValueFormat(format, &layout);
  Core::CCharString conversion;
  // The conversion is cut out of the format so that zero dropping sees the number alone and not
  // the literal text around it.
  conversion.AppendChars(format + layout.conversionStart, layout.conversionEnd - layout.conversionStart);
  char buffer[kMaxNumberTextLength + 1];
  // A failed conversion leaves an empty number, and the literal text is still written.
  if (Core::NumberText::Format(buffer, sizeof(buffer), conversion.GetString(), x) < 0) buffer[0] = '\0';
  Core::CCharString number(buffer);
  // The extra one allows for the decimal mark: with 3 significant digits "1.5000" keeps 4
  // characters and becomes "1.50".
  if (dropTrailingZeros_) DropTrailingZeros(number, significantDigits_ > 0 ? significantDigits_ + 1 : 1);

  Core::CCharString text;
  AppendLiteral(format, 0, layout.conversionStart, text);
  text.AppendString(number);
  AppendLiteral(format, layout.conversionEnd, format_.GetLength(), text);
  // Cutting before the space and prefix are added means that a long number cannot push them out.
  text.Truncate(kMaxNumberTextLength);

  out.AppendString(text);
  // The space goes between number and prefix, so "{value}Hz" gives "1.50 kHz" for 1500.
  if (addSpaceAfterValue_) out.AppendText(" ");
  if (prefix) out.AppendText(prefix);
}

}  // namespace Vexlo::DataModel::Objects
