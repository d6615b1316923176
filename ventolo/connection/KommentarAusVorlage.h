#pragma once

#include <QString>
#include <optional>

// The comment a template file gives: each comma-separated field of its
// non-empty lines, trimmed and without enclosing quotes, followed by CR LF.
// Nothing when no file is named or it cannot be read, so that the comment
// shown stays as it is.
std::optional<QString> KommentarAusVorlage(const QString& pfad);
