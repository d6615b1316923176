#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "portlist/PasswortSpeicher.h"
#include "portlist/portlist_speicher_export.h"

namespace portlist {

// Adds a local connection to the store unless an entry of that name exists, so
// that a host can offer a known bus (such as the simulated demo bus) before the
// user has configured anything. The entry becomes the current connection when
// there is none yet. An empty path and a null password store mean the user's
// own. Returns true when the entry was added.
PORTLIST_SPEICHER_EXPORT bool TrageVerbindungEin(const QString& name, int port, int converter,
                                                 const QString& speicherPfad = QString(),
                                                 std::shared_ptr<PasswortSpeicher> passwoerter = nullptr);

// An entry of the list as a program reads it without showing the control
// (automatic reading): its settings and its saved password.
struct GespeicherteVerbindung {
    QString name;
    QString number;
    bool remote = false;
    int port = 0;
    int converter = 0;
    int additionalDelay = 0;
    QString remoteInitString;
    bool offHookEnabled = false;
    int offHookTime = 0;
    GeheimerText password; // empty when none is saved
};

// The last entry with that name (as Liste_SucheName finds it); nothing when
// the list has none. An empty path and a null password store mean the user's own.
PORTLIST_SPEICHER_EXPORT std::optional<GespeicherteVerbindung>
LeseVerbindung(const QString& name, const QString& speicherPfad = QString(),
               std::shared_ptr<PasswortSpeicher> passwoerter = nullptr);

} // namespace portlist
