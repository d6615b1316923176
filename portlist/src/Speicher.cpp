/*
 * Keeps the connection list and the selected connection in an INI file through QSettings, under
 * the groups Selected and List with numbered keys such as List/Name3. Their passwords go to a
 * PasswortSpeicher under the keys Selected and List, where List holds a JSON object from name to
 * password. Reads convert the stored texts and fall back to the defaults of Verbindung; writes
 * replace a whole group and then sync. Each construction first moves cleartext PWC passwords out
 * of the INI file into the password store.
 */
#include "portlist/Speicher.h"

#include "GeheimeListe.h"

#include <QStandardPaths>

#include "sicher/VerwaisteSperre.h"

namespace portlist {

namespace {

// A hand-edited value with a comma comes back from QSettings as a list.
QString alsText(const QVariant& wert) {
    // Example: a hand-written Name=a, b is read back as two list items and joined again to "a, b".
    if (wert.metaType().id() == QMetaType::QStringList) {
        return wert.toStringList().join(QStringLiteral(", "));
    }
    return wert.toString();
}

int alsZahl(const QString& text, int vorgabe) {
    bool ok = false;
    // Example: " 42 " gives 42, while "" or "4x" gives vorgabe.
    const int zahl = text.trimmed().toInt(&ok);
    return ok ? zahl : vorgabe;
}

bool alsSchalter(const QString& text, bool vorgabe) {
    const QString t = text.trimmed();
    bool ok = false;
    const int zahl = t.toInt(&ok);
    // Any number is a switch: "-1" and "2" are true, "0" is false; the words true and false count
    // in any case, and every other text gives vorgabe.
    if (ok) {
        return zahl != 0;
    }
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return vorgabe;
}

QString schalterText(bool wert) {
    // True is written as -1; alsSchalter reads any non-zero number back as true.
    return wert ? QStringLiteral("-1") : QStringLiteral("0");
}

// More entries than this in a damaged file are not read.
constexpr int MaxEintraege = 10000;

} // namespace

VerbindungsSpeicher::VerbindungsSpeicher(const QString& pfad, std::shared_ptr<PasswortSpeicher> passwoerter)
    : einstellungen_(pfad, QSettings::IniFormat), passwoerter_(std::move(passwoerter)) {
    // Runs on every construction and its result is not checked; after a failed move the cleartext
    // keys stay in the file and are tried again next time.
    uebernehmeAltePasswoerter();
}

QString VerbindungsSpeicher::standardPfad() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ventolo/ConnectionsStore.ini");
}

QString VerbindungsSpeicher::standardPasswortPfad() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ventolo/ConnectionsStore.passwords");
}

Verbindung VerbindungsSpeicher::leseAktuelle() {
    // The Selected group uses keys without a number, such as Selected/Name.
    Verbindung v = leseVerbindung(QStringLiteral("Selected"), QString());
    v.pwc = passwortLesen(QStringLiteral("Selected"));
    return v;
}

QList<Verbindung> VerbindungsSpeicher::leseListe() {
    einstellungen_.sync();
    // Example: Count=-3 gives 0 entries, Count=50000 gives 10000, and a Count that is no number
    // gives 0.
    const int anzahl =
        qBound(0, alsZahl(alsText(einstellungen_.value(QStringLiteral("List/Count"))), 0), MaxEintraege);
    const GeheimeListe passwoerter =
        LeseGeheimeListe(passwortLesen(QStringLiteral("List")).ansicht()).value_or(GeheimeListe());
    QList<Verbindung> liste;
    for (int i = 1; i <= anzahl; ++i) {
        Verbindung v = leseVerbindung(QStringLiteral("List"), QString::number(i));
        // Matched by name, so two entries with the same name get the same password.
        if (const GeheimerText* pwc = FindeGeheimnis(passwoerter, v.name)) {
            v.pwc = *pwc;
        }
        liste.append(std::move(v));
    }
    return liste;
}

QString VerbindungsSpeicher::aktuellerText(const QString& schluessel, const QString& vorgabe) {
    // QSettings::sync first reloads the file, so a value written meanwhile by another process is
    // seen.
    einstellungen_.sync();
    const QVariant wert = einstellungen_.value(QStringLiteral("Selected/") + schluessel);
    return wert.isValid() ? alsText(wert) : vorgabe;
}

int VerbindungsSpeicher::aktuelleZahl(const QString& schluessel, int vorgabe) {
    // The empty default lets a missing key fall through to vorgabe in alsZahl.
    return alsZahl(aktuellerText(schluessel, QString()), vorgabe);
}

bool VerbindungsSpeicher::aktuellerSchalter(const QString& schluessel, bool vorgabe) {
    return alsSchalter(aktuellerText(schluessel, QString()), vorgabe);
}

GeheimerText VerbindungsSpeicher::aktuellesPasswort() {
    return passwortLesen(QStringLiteral("Selected"));
}

bool VerbindungsSpeicher::schreibe(const Verbindung* aktuelle, const QList<Verbindung>& liste) {
    // Both groups are cleared first, so the numbered keys of a longer earlier list do not survive.
    einstellungen_.remove(QStringLiteral("Selected"));
    einstellungen_.remove(QStringLiteral("List"));
    bool ok = true;
    if (aktuelle) {
        schreibeVerbindung(QStringLiteral("Selected"), QString(), *aktuelle);
        ok &= passwortSchreiben(QStringLiteral("Selected"), aktuelle->pwc);
    } else {
        // With no selected connection, the stored Selected password is deleted.
        ok &= passwortSchreiben(QStringLiteral("Selected"), GeheimerText());
    }
    einstellungen_.setValue(QStringLiteral("List/Count"), QString::number(liste.size()));
    GeheimeListe passwoerter;
    for (int i = 0; i < liste.size(); ++i) {
        schreibeVerbindung(QStringLiteral("List"), QString::number(i + 1), liste[i]);
        // Entries without a password are left out of the JSON; when none has one, the List entry
        // is deleted instead of written.
        if (!liste[i].pwc.isEmpty()) {
            SetzeGeheimnis(passwoerter, liste[i].name, liste[i].pwc);
        }
    }
    ok &= passwortSchreiben(QStringLiteral("List"),
                            passwoerter.empty() ? GeheimerText() : SchreibeGeheimeListe(passwoerter));
    speichern();
    // A settings error or any failed password write makes the result false, but every step still
    // runs.
    return ok && einstellungen_.status() == QSettings::NoError;
}

bool VerbindungsSpeicher::schreibeAktuelle(const Verbindung& aktuelle) {
    einstellungen_.remove(QStringLiteral("Selected"));
    schreibeVerbindung(QStringLiteral("Selected"), QString(), aktuelle);
    const bool ok = passwortSchreiben(QStringLiteral("Selected"), aktuelle.pwc);
    speichern();
    return ok && einstellungen_.status() == QSettings::NoError;
}

void VerbindungsSpeicher::speichern() {
    EntferneVerwaisteSperre(einstellungen_.fileName());
    einstellungen_.sync();
}

QList<PasswortDateiProblem> VerbindungsSpeicher::nimmPasswortProbleme() {
    // Without a password store there is nothing to report.
    return passwoerter_ ? passwoerter_->nimmProbleme() : QList<PasswortDateiProblem>();
}

Verbindung VerbindungsSpeicher::leseVerbindung(const QString& gruppe, const QString& nummer) {
    auto text = [&](const QString& schluessel) {
        return alsText(einstellungen_.value(gruppe + u'/' + schluessel + nummer));
    };
    const Verbindung vorgabe;
    Verbindung v;
    v.name = text(QStringLiteral("Name"));
    v.number = text(QStringLiteral("Number"));
    v.remote = alsSchalter(text(QStringLiteral("ConnectionIsRemote")), vorgabe.remote);
    v.port = alsZahl(text(QStringLiteral("Port")), vorgabe.port);
    v.converter = alsZahl(text(QStringLiteral("Converter")), vorgabe.converter);
    v.additionalDelay = alsZahl(text(QStringLiteral("AdditionalDelay")), vorgabe.additionalDelay);
    v.remoteInitString = text(QStringLiteral("RemoteInitString"));
    v.offHookEnabled = alsSchalter(text(QStringLiteral("OffHookEnabled")), vorgabe.offHookEnabled);
    v.offHookTime = alsZahl(text(QStringLiteral("OffHookTime")), vorgabe.offHookTime);
    return v;
}

void VerbindungsSpeicher::schreibeVerbindung(const QString& gruppe, const QString& nummer,
                                             const Verbindung& v) {
    auto setze = [&](const QString& schluessel, const QString& wert) {
        einstellungen_.setValue(gruppe + u'/' + schluessel + nummer, wert);
    };
    setze(QStringLiteral("Name"), v.name);
    setze(QStringLiteral("Number"), v.number);
    setze(QStringLiteral("ConnectionIsRemote"), schalterText(v.remote));
    setze(QStringLiteral("Port"), QString::number(v.port));
    setze(QStringLiteral("Converter"), QString::number(v.converter));
    setze(QStringLiteral("AdditionalDelay"), QString::number(v.additionalDelay));
    setze(QStringLiteral("RemoteInitString"), v.remoteInitString);
    setze(QStringLiteral("OffHookEnabled"), schalterText(v.offHookEnabled));
    setze(QStringLiteral("OffHookTime"), QString::number(v.offHookTime));
    // The tenth key, PWC, stays out of the file: the password store keeps it.
}

GeheimerText VerbindungsSpeicher::passwortLesen(const QString& schluessel) {
    // No store and no entry both read as an empty password.
    return passwoerter_ ? passwoerter_->lesen(schluessel).value_or(GeheimerText()) : GeheimerText();
}

bool VerbindungsSpeicher::passwortSchreiben(const QString& schluessel, const GeheimerText& wert) {
    if (!passwoerter_) {
        // Without a store, only an empty password counts as written.
        return wert.isEmpty();
    }
    if (passwoerter_->lesen(schluessel).value_or(GeheimerText()) == wert) {
        return true; // spares the keyring a write for every save
    }
    // An empty value deletes the entry instead of storing an empty password.
    return wert.isEmpty() ? passwoerter_->loeschen(schluessel) : passwoerter_->schreiben(schluessel, wert);
}

bool VerbindungsSpeicher::uebernehmeAltePasswoerter() {
    // A store written by an older version may hold passwords in the clear: move them
    // into the password store and take them out of the file.
    bool gefunden = false;
    // The old file's texts pass through QSettings' own strings; they are wiped here, its copies are not
    // reachable.
    GeheimerText aktuell =
        GeheimerText::ausText(alsText(einstellungen_.value(QStringLiteral("Selected/PWC"))));
    // An empty PWC is still removed from the file, only without being stored.
    if (einstellungen_.contains(QStringLiteral("Selected/PWC"))) {
        // The store is written before the key is removed, so a failed write leaves the cleartext
        // in the file and returns false.
        if (!aktuell.isEmpty() && !passwortSchreiben(QStringLiteral("Selected"), aktuell)) {
            return false;
        }
        einstellungen_.remove(QStringLiteral("Selected/PWC"));
        gefunden = true;
    }
    const int anzahl =
        qBound(0, alsZahl(alsText(einstellungen_.value(QStringLiteral("List/Count"))), 0), MaxEintraege);
    GeheimeListe liste =
        LeseGeheimeListe(passwortLesen(QStringLiteral("List")).ansicht()).value_or(GeheimeListe());
    bool listeGeaendert = false;
    QStringList zuLoeschen;
    for (int i = 1; i <= anzahl; ++i) {
        const QString schluessel = QStringLiteral("List/PWC%1").arg(i);
        if (!einstellungen_.contains(schluessel)) {
            continue;
        }
        GeheimerText pwc = GeheimerText::ausText(alsText(einstellungen_.value(schluessel)));
        if (!pwc.isEmpty()) {
            // The password is filed under the name at the same position, List/Name%1.
            SetzeGeheimnis(liste, alsText(einstellungen_.value(QStringLiteral("List/Name%1").arg(i))),
                           std::move(pwc));
            listeGeaendert = true;
        }
        zuLoeschen.append(schluessel);
    }
    // The cleartext keys below are removed only once the store has accepted the merged list.
    if (listeGeaendert && !passwortSchreiben(QStringLiteral("List"), SchreibeGeheimeListe(liste))) {
        return false;
    }
    for (const QString& schluessel : zuLoeschen) {
        einstellungen_.remove(schluessel);
        gefunden = true;
    }
    // Nothing is written back when the file held no PWC keys.
    if (gefunden) {
        speichern();
    }
    return true;
}

} // namespace portlist
