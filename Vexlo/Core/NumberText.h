#pragma once
// Numbers <-> text, always in the classic "C" locale.
//
// Hosts often call setlocale(LC_ALL, "") before loading us; under a
// comma-decimal locale the plain C library would then write "0,5" into saved
// documents and fail to read "0.5" back. Every conversion between numbers and
// text in the system goes through these functions instead.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace Vexlo::Core::NumberText {

// strtod in the "C" locale; end (may be null) receives the first unused char.
double ParseDouble(const char* text, char** end = nullptr);
float ParseFloat(const char* text, char** end = nullptr);
// strtol / strtoll / strtoul in the "C" locale.
long ParseLong(const char* text, char** end = nullptr, int base = 10);
long long ParseLongLong(const char* text, char** end = nullptr, int base = 10);
unsigned long ParseULong(const char* text, char** end = nullptr, int base = 10);

// Whole-text parses: true only when the text (after leading blanks) is one
// number and nothing but trailing blanks follows it. The target is left
// unchanged on failure.
bool TryParseDouble(const char* text, double& value);
bool TryParseInt(const char* text, int32_t& value);
bool TryParseInt64(const char* text, int64_t& value);

// snprintf / vsnprintf in the "C" locale. Same result contract as snprintf.
int Format(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int FormatV(char* buffer, size_t size, const char* format, va_list args);

// Shortest-form helpers used by stored documents: "%.<digits>g".
// buffer must hold at least 32 characters.
int FormatDouble(char* buffer, size_t size, double value, int significantDigits = 20);
int FormatFloat(char* buffer, size_t size, float value, int significantDigits = 11);
int FormatInt(char* buffer, size_t size, int64_t value);

}  // namespace Vexlo::Core::NumberText
