// One row per code with its text in each language, in the order of `Language`.
#pragma once

#include "Texts.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace dx::texts {

struct TextRow {
    int code;
    std::array<std::string_view, kLanguageCount> text; // German, English, Czech, Spanish, French
};

// The row of `code`, or nullptr when the table has none.
inline const TextRow* findRow(std::span<const TextRow> table, int code) {
    const auto it =
        std::find_if(table.begin(), table.end(), [code](const TextRow& row) { return row.code == code; });
    return it == table.end() ? nullptr : &*it;
}

inline std::string_view inLanguage(const TextRow& row, Language language) {
    return row.text[static_cast<std::size_t>(language)];
}

} // namespace dx::texts
