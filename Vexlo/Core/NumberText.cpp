/*
 * Converts between numbers and text independently of the locale in force, by two routes. Parsing
 * passes one shared locale object straight to the strto*_l functions, while each formatting helper
 * ends in FormatV, which switches the thread's locale around vsnprintf. The TryParse functions
 * build on the plain parsers and add checks that the whole text was used and, for integers, that
 * the value fits.
 */
#include "Vexlo/Core/NumberText.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Vexlo::Core::NumberText {
namespace {

// One process-wide "C" locale object, created on first use and never freed
// (it must outlive every static object that formats numbers on exit).
locale_t ClassicLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// Switches the calling thread to the "C" locale for one scope; other threads
// and the host's global locale are untouched.
class ScopedClassicLocale {
 public:
  // uselocale returns the locale it replaces, which the destructor puts back.
  ScopedClassicLocale() : previous_(uselocale(ClassicLocale())) {}
  ~ScopedClassicLocale() { uselocale(previous_); }
  ScopedClassicLocale(const ScopedClassicLocale&) = delete;
  ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

 private:
  locale_t previous_;
};

bool OnlyBlanksFrom(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  return *p == '\0';
}

}  // namespace

double ParseDouble(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0;
  }
  return strtod_l(text, end, ClassicLocale());
}

float ParseFloat(const char* text, char** end) {
  if (!text) {
    if (end) *end = nullptr;
    return 0.0f;
  }
  return strtof_l(text, end, ClassicLocale());
}

long ParseLong(const char* text, char** end, int base) {
  if (!text) {
    if (end) *end = nullptr;
    return 0;
  }
  return strtol_l(text, end, base, ClassicLocale());
}

long long ParseLongLong(const char* text, char** end, int base) {
  if (!text) {
    if (end) *end = nullptr;
    return 0;
  }
  return strtoll_l(text, end, base, ClassicLocale());
}

unsigned long ParseULong(const char* text, char** end, int base) {
  if (!text) {
    if (end) *end = nullptr;
    return 0;
  }
  return strtoul_l(text, end, base, ClassicLocale());
}

bool TryParseDouble(const char* text, double& value) {
  if (!text) return false;
  char* end = nullptr;
  double parsed = ParseDouble(text, &end);
  // With no number to read, as in "" or "px", strtod leaves end at text; "12 px" stops at the p
  // instead.
  if (end == text || !OnlyBlanksFrom(end)) return false;
  value = parsed;
  return true;
}

bool TryParseInt64(const char* text, int64_t& value) {
  if (!text) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but never clears it, so a stale ERANGE would reject a
  // good number.
  errno = 0;
  long long parsed = ParseLongLong(text, &end, 10);
  if (end == text || errno == ERANGE || !OnlyBlanksFrom(end)) return false;
  value = parsed;
  return true;
}

bool TryParseInt(const char* text, int32_t& value) {
  int64_t wide = 0;
  // 2147483648 fits the wide parse but fails here, before value is touched.
  if (!TryParseInt64(text, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
  value = static_cast<int32_t>(wide);
  return true;
}

int FormatV(char* buffer, size_t size, const char* format, va_list args) {
  // vsnprintf takes no locale argument, so the thread's own locale has to change for the call.
  ScopedClassicLocale classic;
  return vsnprintf(buffer, size, format, args);
}

int Format(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = FormatV(buffer, size, format, args);
  va_end(args);
  return written;
}

int FormatDouble(char* buffer, size_t size, double value, int significantDigits) {
  // The * takes its precision from the argument before the value: 0.1 with 20 digits gives
  // "0.10000000000000000555".
  return Format(buffer, size, "%.*g", significantDigits, value);
}

int FormatFloat(char* buffer, size_t size, float value, int significantDigits) {
  return Format(buffer, size, "%.*g", significantDigits, static_cast<double>(value));
}

int FormatInt(char* buffer, size_t size, int64_t value) {
  // int64_t is plain long on some platforms, while %lld needs long long.
  return Format(buffer, size, "%lld", static_cast<long long>(value));
}

}  // namespace Vexlo::Core::NumberText
