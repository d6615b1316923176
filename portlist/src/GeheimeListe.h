#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "portlist/portlist_speicher_export.h"
#include "sicher/GeheimerText.h"

namespace portlist {

// A JSON object of texts (name -> password), as the password file and its
// "List" entry hold them. Read and written by hand rather than through
// QJsonDocument, whose internal copies of the values would be freed without
// being wiped: every value here lives only in GeheimerText buffers.
using GeheimeListe = std::vector<std::pair<QString, GeheimerText>>;

// Nothing when the bytes are no JSON object. Values that are not texts
// (numbers, nested objects) are skipped; of a name given twice the last counts.
PORTLIST_SPEICHER_EXPORT std::optional<GeheimeListe> LeseGeheimeListe(QByteArrayView json);
// Compact JSON, names in the list's order.
PORTLIST_SPEICHER_EXPORT GeheimerText SchreibeGeheimeListe(const GeheimeListe& liste);

// The value of a name, or nothing.
PORTLIST_SPEICHER_EXPORT const GeheimerText* FindeGeheimnis(const GeheimeListe& liste, const QString& name);
// Sets (or adds) a name's value.
PORTLIST_SPEICHER_EXPORT void SetzeGeheimnis(GeheimeListe& liste, const QString& name, GeheimerText wert);

} // namespace portlist
