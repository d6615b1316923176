#include "autoread/AutoreadBericht.h"

#include "base/Globales.h"
#include "base/Laufzeitfehler.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <mutex>
#include <optional>

namespace {

struct Dateifehler {
    int nummer;
    QString beschreibung;
};

Dateifehler oeffnenFehler(const QString& pfad) {
    if (!QFileInfo(pfad).absoluteDir().exists()) {
        return {76, LaufzeitFehlerText(76)};
    }
    return {75, LaufzeitFehlerText(75)};
}

Dateifehler schreibFehler(const QFile& f) {
    if (f.error() == QFileDevice::ResourceError) {
        return {61, LaufzeitFehlerText(61)};
    }
    return {57, LaufzeitFehlerText(57)};
}

} // namespace

QString AllgemeinesDatum(double datum) {
    const QDateTime t = AusOleDatum(datum);
    if (!t.isValid()) {
        return {};
    }
    const bool ohneDatum = std::trunc(datum) == 0.0;
    const bool ohneZeit = t.time().msecsSinceStartOfDay() == 0;
    if (ohneDatum && !ohneZeit) {
        return ZeitText(datum);
    }
    if (ohneZeit) {
        return DatumText(datum);
    }
    return DatumText(datum) + QLatin1Char(' ') + ZeitText(datum);
}

int SchreibeBericht(const QString& zeile, bool fehlerZeigen) {
    const QString pfad = autoread().protokoll;
    if (pfad.isEmpty()) {
        return 0;
    }
    // Runners on several ports append at once; each line stays whole.
    static std::mutex sperre;
    std::unique_lock<std::mutex> gesperrt(sperre);
    QFile f(pfad);
    std::optional<Dateifehler> fehler;
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append)) {
        fehler = oeffnenFehler(pfad);
    } else {
        QByteArray daten;
        const qint64 groesse = f.size();
        if (groesse > 0 && f.seek(groesse - 1)) {
            char letztes = '\n';
            if (f.getChar(&letztes) && letztes != '\n') {
                daten += '\n';
            }
        }
        daten += zeile.toUtf8();
        daten += '\n';
        if (f.write(daten) != daten.size() || !f.flush()) {
            fehler = schreibFehler(f);
        }
        f.close();
    }
    gesperrt.unlock();
    if (!fehler) {
        return 0;
    }
    if (fehlerZeigen) {
        ZeigeMeldung(StandardFehlermeldung(fehler->nummer, fehler->beschreibung), Meldungen::Ok,
                     Meldungen::Stop, LadeText(6));
    }
    return fehler->nummer;
}

QString BerichtZeile(const QString& teile) {
    return AllgemeinesDatum(JetztOle()) + QLatin1Char(' ') + teile;
}

QString AuftragsPraefix(const AutoreadAuftrag& auftrag) {
    return LadeText(880) + QLatin1Char(' ') + auftrag.name + Doppelpunkt();
}

QString LoggerPraefix(const AutoreadAuftrag& auftrag, std::uint32_t id) {
    return AuftragsPraefix(auftrag) + auftrag.anschluss + QLatin1Char('\\') + LoggerKennungText(id) +
           Doppelpunkt();
}

void AutoreadBerichtProgrammEnde() {
    if (autoread().aktiv) {
        SchreibeBericht(AllgemeinesDatum(JetztOle()) + QStringLiteral(" - ") + LadeText(845));
    }
}

void AutoreadBerichtAktivierung(bool aktiviert) {
    SchreibeBericht(AllgemeinesDatum(JetztOle()) + QStringLiteral(" - ") + LadeText(aktiviert ? 846 : 847));
}

QString AutoreadCountdown::anzeige() const {
    return LadeText(818) + Doppelpunkt() + QString::number(rest_) + QLatin1Char(' ') + LadeText(870);
}

QString BerichtPfadMitEndung(const QString& pfad) {
    if (pfad.isEmpty() || pfad.contains(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        return pfad;
    }
    return pfad + QStringLiteral(".txt");
}

int LeseBerichtInhalt(const QString& pfad, QString& inhalt, QString* beschreibung) {
    inhalt.clear();
    if (pfad.isEmpty() || !QFileInfo::exists(pfad)) {
        return 0;
    }
    QFile f(pfad);
    // A folder under the report's name cannot be read (nor appended to).
    if (!QFileInfo(pfad).isFile() || !f.open(QIODevice::ReadOnly)) {
        const Dateifehler fehler = oeffnenFehler(pfad);
        if (beschreibung != nullptr) {
            *beschreibung = fehler.beschreibung;
        }
        return fehler.nummer;
    }
    const QString text = QString::fromUtf8(f.readAll());
    QStringList zeilen = text.split(QLatin1Char('\n'));
    // The file's own last line break ends the last line; it opens no new one.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty()) {
        zeilen.removeLast();
    }
    for (QString& z : zeilen) {
        if (z.endsWith(QLatin1Char('\r'))) {
            z.chop(1);
        }
        inhalt += z + QLatin1Char('\n');
    }
    return 0;
}
