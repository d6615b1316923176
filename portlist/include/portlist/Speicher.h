#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <memory>

#include "portlist/PasswortSpeicher.h"
#include "portlist/Verbindung.h"
#include "portlist/portlist_speicher_export.h"

namespace portlist {

// The settings file of the control: section "Selected" holds the current
// connection, section "List" the count and every entry with its keys numbered
// from 1. Booleans are 0 or -1. Passwords go to the password store instead:
// key "Selected" for the current one, key "List" for a JSON object name -> password.
class PORTLIST_SPEICHER_EXPORT VerbindungsSpeicher {
public:
    VerbindungsSpeicher(const QString& pfad, std::shared_ptr<PasswortSpeicher> passwoerter);

    // The user's file: ~/.config/Ventolo/ConnectionsStore.ini.
    static QString standardPfad();
    // The password file beside it, used when no keyring answers.
    static QString standardPasswortPfad();

    Verbindung leseAktuelle();
    QList<Verbindung> leseListe();

    // Single values of section "Selected", read from the file each time.
    QString aktuellerText(const QString& schluessel, const QString& vorgabe);
    int aktuelleZahl(const QString& schluessel, int vorgabe);
    bool aktuellerSchalter(const QString& schluessel, bool vorgabe);
    GeheimerText aktuellesPasswort();

    // Replaces both sections; without a current connection section "Selected" is removed.
    bool schreibe(const Verbindung* aktuelle, const QList<Verbindung>& liste);
    bool schreibeAktuelle(const Verbindung& aktuelle);

    // What the password store could not use since the last call (see PasswortSpeicher::nimmProbleme).
    QList<PasswortDateiProblem> nimmPasswortProbleme();

private:
    QSettings einstellungen_;
    std::shared_ptr<PasswortSpeicher> passwoerter_;

    Verbindung leseVerbindung(const QString& gruppe, const QString& nummer);
    void schreibeVerbindung(const QString& gruppe, const QString& nummer, const Verbindung& v);
    GeheimerText passwortLesen(const QString& schluessel);
    bool passwortSchreiben(const QString& schluessel, const GeheimerText& wert);
    bool uebernehmeAltePasswoerter();
    // Writes the changes to the file.
    void speichern();
};

} // namespace portlist
