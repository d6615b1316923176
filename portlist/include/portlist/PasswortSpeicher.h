#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "portlist/portlist_speicher_export.h"
#include "sicher/GeheimerText.h"

namespace portlist {

// A password file that could not be used. The user has to hear of it: the
// passwords it held are no longer found.
struct PasswortDateiProblem {
    QString datei; // the password file
    QString kopie; // where the damaged file was kept; empty when it could not be moved and stays in place
};

// Where the saved modem passwords live. They never go into the settings file.
class PORTLIST_SPEICHER_EXPORT PasswortSpeicher {
public:
    virtual ~PasswortSpeicher() = default;
    // The stored text, or nothing when the key has no entry. Passwords stay in
    // buffers that are wiped when released (see GeheimerText).
    virtual std::optional<GeheimerText> lesen(const QString& schluessel) = 0;
    virtual bool schreiben(const QString& schluessel, const GeheimerText& wert) = 0;
    virtual bool loeschen(const QString& schluessel) = 0;
    // The problems met since the last call, each one once.
    virtual QList<PasswortDateiProblem> nimmProbleme() { return {}; }
};

// A JSON file readable only by the user (mode 0600), replaced atomically on every write.
// A damaged file is renamed to "<pfad>.damaged-<date>-<time>" and reported, never written over;
// a file that cannot be read at all stays as it is, and writes fail until it is repaired.
PORTLIST_SPEICHER_EXPORT std::shared_ptr<PasswortSpeicher> dateiPasswortSpeicher(const QString& pfad);

// The desktop keyring (Secret Service through QtKeychain); when no keyring
// answers, the file store at `ersatzPfad` takes over for the rest of the process.
PORTLIST_SPEICHER_EXPORT std::shared_ptr<PasswortSpeicher> keyringPasswortSpeicher(const QString& ersatzPfad);

} // namespace portlist
