#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include "choicectl/choicectl_export.h"

namespace choicectl {

// Language bases of the control's string table; a text is fetched as base + number.
inline constexpr int SpracheDeutsch = 1000;
inline constexpr int SpracheEnglisch = 2000;
inline constexpr int SpracheTschechisch = 3000;
inline constexpr int SpracheSpanisch = 4000;
inline constexpr int SpracheFranzoesisch = 5000;

// Reads one language file: "number<TAB>text" per line, "#" starts a comment line,
// "\n", "\t" and "\\" in the text are escapes. Lines that do not fit are skipped
// and listed in `fehler` (1-based line numbers) when it is given.
CHOICECTL_EXPORT QHash<int, QString> leseTextDatei(QStringView inhalt, QList<int>* fehler = nullptr);

// The language base for a code a host passes in; an unknown code falls back to English.
CHOICECTL_EXPORT int sprachBasis(int lanCode);

// Text `nummer` (base included) from the compiled-in tables; empty when there is none.
CHOICECTL_EXPORT QString ladeText(int nummer);

} // namespace choicectl
