#include "base/Globales.h"

#include <QDateTime>

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "base/Zeitzone.h"
#include "ventolo_version.h"

Beschaeftigt& beschaeftigt() {
    static Beschaeftigt b;
    return b;
}

Verbindungszustand& verbindung() {
    // Per thread, as the device library keeps its port: the program uses it
    // on its one thread, a runner that reads several ports at once has one
    // connection per thread.
    thread_local Verbindungszustand v;
    return v;
}

Shellzustand& shell() {
    static Shellzustand s;
    return s;
}

Versionstexte& versionstexte() {
    static Versionstexte v;
    return v;
}

void BasisZustandZuruecksetzen() {
    beschaeftigt() = Beschaeftigt{};
    verbindung() = Verbindungszustand{};
    shell() = Shellzustand{};
    versionstexte() = Versionstexte{};
    fensterregister().zuruecksetzen();
    programmeinstellungen() = Programmeinstellungen{};
    setzeEinstellungsOrdner(QString());
    setzeLetzteDateienAnzeige(nullptr);
    setzeMeldungen(nullptr);
    Uhr::setze(nullptr);
    ZeitzoneZuruecksetzen();
    setzeRegionalwerte(Regionalwerte{});
    SpracheZuruecksetzen();
}

Programmversion ProgrammVersion() {
    return {VENTOLO_VERSION_MAJOR, VENTOLO_VERSION_MINOR, VENTOLO_VERSION_PATCH};
}

QString VersionsText(const Programmversion& v) {
    return QStringLiteral("V%1.%2%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString ProduktVersion(const Programmversion& v) {
    QString text = QStringLiteral("Ventolo V%1.%2").arg(v.major).arg(v.minor);
    if (v.revision != 0) {
        text += QStringLiteral(".%1").arg(v.revision);
    }
    return text;
}

bool Entwicklungsversion(const Programmversion& v) {
    return v.revision != 0 || v.major < 1;
}

QString DllVersionText(int version) {
    const QString hoch = QString::number(version / 256, 16).toUpper();
    const QString tief = QString::number(version % 256, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("DLL-Version ") + hoch + QLatin1Char('.') + tief;
}

QString StandardFehlermeldung(int nummer, const QString& beschreibung) {
    return shell().FehlerPrefix + QString::number(nummer) + Doppelpunkt() + beschreibung;
}

double JetztOle() {
    return ZuOleDatum(Uhr::aktuell().jetzt());
}
