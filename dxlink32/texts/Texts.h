// Text tables of the device library: status bits, measured quantities, units,
// device types, status codes and error values, in five languages.
#pragma once

#include <cstdint>
#include <string_view>

namespace dx::texts {

// The order matches the language offsets the callers add: offset = value * 4096.
enum class Language : int { German = 0, English = 1, Czech = 2, Spanish = 3, French = 4 };

inline constexpr int kLanguageCount = 5;
inline constexpr int kLanguageOffsetStep = 4096;

constexpr int languageOffset(Language language) {
    return static_cast<int>(language) * kLanguageOffsetStep;
}

// A lookup code split into its language and the number looked up in that language.
struct LookupCode {
    Language language;
    int number;
};

// Status bits, measured quantities and units: code = language offset + number.
// The number is the low 12 bits; a high part that is no known offset means English.
LookupCode splitLookupCode(std::uint32_t code);

// Status codes (negative): the language is taken from bits 15..12 of (code + 4096)
// as a 16-bit number and the status code is its low 12 bits minus 4096.
LookupCode splitStatusCode(int code);

// Error values of measurements (100000000 and above) with a language offset added.
// `number` is the error number (error value - 100000000) or -1 when the value is
// no error value at all.
LookupCode splitErrorValue(double value);

// Lookups by number in one language. Each always returns a text.
std::string_view statusMessage(int bit, Language language);
std::string_view measurementName(int code, Language language);
std::string_view unitName(int code, Language language);
std::string_view errorMessage(int status, Language language);
std::string_view errorValueMessage(int number, Language language);

// Device type name of a 32-bit module ID; the same in every language.
std::string_view typeName(std::uint32_t moduleId);

// Lookups with the language offset folded into the code, as the exports take them.
std::string_view statusMessageForCode(std::uint32_t code);
std::string_view measurementNameForCode(std::uint32_t code);
std::string_view unitNameForCode(std::uint32_t code);
std::string_view errorMessageForCode(int code);
std::string_view errorValueMessageForValue(double value);

} // namespace dx::texts
