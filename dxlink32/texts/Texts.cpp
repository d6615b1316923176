#include "Texts.h"

#include <cmath>

namespace dx::texts {

namespace {

// Bits 15..12 of a code name its language; anything beyond the five known ones is English.
Language languageFromNibble(std::uint32_t nibble) {
    return nibble < static_cast<std::uint32_t>(kLanguageCount) ? static_cast<Language>(nibble)
                                                               : Language::English;
}

constexpr std::int64_t kFirstErrorValue = 100000000;
// Error values are handled as 32-bit integers by every caller; anything larger is no error value.
constexpr std::int64_t kLastErrorValue = 0x7FFFFFFF;

} // namespace

LookupCode splitLookupCode(std::uint32_t code) {
    return {languageFromNibble(code >> 12), static_cast<int>(code & 0xFFFu)};
}

LookupCode splitStatusCode(int code) {
    const auto shifted = static_cast<std::uint16_t>(code + 4096);
    return {languageFromNibble(shifted >> 12), static_cast<int>(shifted & 0xFFFu) - 4096};
}

LookupCode splitErrorValue(double value) {
    // Values below the error range (ordinary measurements) and values a 32-bit integer
    // cannot hold are no error values; masking them would pick an arbitrary text.
    if (!std::isfinite(value) || value < static_cast<double>(kFirstErrorValue) ||
        value >= static_cast<double>(kLastErrorValue) + 1.0) {
        return {Language::English, -1};
    }
    const auto relative = static_cast<std::uint32_t>(static_cast<std::int64_t>(value) - kFirstErrorValue);
    return {languageFromNibble((relative & 0xF000u) >> 12), static_cast<int>(relative & 0xFFFu)};
}

std::string_view statusMessageForCode(std::uint32_t code) {
    const auto split = splitLookupCode(code);
    return statusMessage(split.number, split.language);
}

std::string_view measurementNameForCode(std::uint32_t code) {
    const auto split = splitLookupCode(code);
    return measurementName(split.number, split.language);
}

std::string_view unitNameForCode(std::uint32_t code) {
    const auto split = splitLookupCode(code);
    return unitName(split.number, split.language);
}

std::string_view errorMessageForCode(int code) {
    const auto split = splitStatusCode(code);
    return errorMessage(split.number, split.language);
}

std::string_view errorValueMessageForValue(double value) {
    const auto split = splitErrorValue(value);
    return errorValueMessage(split.number, split.language);
}

} // namespace dx::texts
