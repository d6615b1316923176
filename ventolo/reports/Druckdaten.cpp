#include "reports/Druckdaten.h"

#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/LiveLogger.h"

#include <cmath>

namespace {

class LoggerDruckTabelle : public DruckTabelle {
public:
    explicit LoggerDruckTabelle(const LoggerDokument& d) : d_(d) {}
    std::int32_t serien() const override { return d_.P_Daten_Serien(); }
    std::int32_t datensaetze() const override { return d_.P_Daten_Datensaetze(); }
    double zeit(std::int32_t j) const override { return d_.P_Daten_T(j); }
    QStringList kopf(std::int32_t s) const override {
        const QString einheit = QStringLiteral("[") + d_.P_Daten_Einheit(s) + QStringLiteral("]");
        if (d_.LoggerBezeichner) {
            return {d_.P_Bezeichner(s), einheit};
        }
        return {einheit};
    }
    QString wert(std::int32_t s, std::int32_t j) const override {
        return LoggerDokument::WertText(d_.P_Daten_Y(s, j), d_.Kanal(s).DP);
    }

private:
    const LoggerDokument& d_;
};

class FunktionsDruckTabelle : public DruckTabelle {
public:
    explicit FunktionsDruckTabelle(const FunktionsDaten& d) : d_(d) {}
    std::int32_t serien() const override { return d_.P_Daten_Serien(); }
    std::int32_t datensaetze() const override { return d_.P_Daten_Datensaetze(); }
    double zeit(std::int32_t j) const override { return d_.P_Daten_T(j); }
    QStringList kopf(std::int32_t s) const override {
        return {d_.P_Daten_Messart(s), QStringLiteral("[") + d_.P_Daten_Einheit(s) + QStringLiteral("]")};
    }
    QString wert(std::int32_t s, std::int32_t j) const override { return d_.WertText(s, j); }

private:
    const FunktionsDaten& d_;
};

} // namespace

LoggerKopf LoggerKopfAus(const LoggerDokument& d, const QString& caption, DruckGitter einstellungen) {
    LoggerKopf k;
    k.caption = caption;
    k.seriennummer = d.IDAnzeigeText();
    k.typ = d.P_LoggerTyp;
    k.progVersion = d.ProgVersion;
    k.kommentar = d.P_DatenKommentar();
    k.einstellungen = std::move(einstellungen);
    const InfoGitter g = InfoErweitertTexte(d);
    for (int zeile = 0; zeile < InfoGitter::Zeilen; ++zeile) {
        if (!g.zeileSichtbar[static_cast<std::size_t>(zeile)]) {
            continue;
        }
        QStringList zellen;
        for (const auto& spalte : g.spalten) {
            zellen << spalte[static_cast<std::size_t>(zeile)];
        }
        k.info.push_back(zellen);
    }
    return k;
}

QString DruckVersionText(double v) {
    const double ganz = std::floor(v / 10.0);
    return QString::number(ganz, 'f', 0) + QLatin1Char('.') + QString::number(v - 10.0 * ganz);
}

std::unique_ptr<DruckTabelle> LoggerTabelle(const LoggerDokument& d) {
    return std::make_unique<LoggerDruckTabelle>(d);
}

std::unique_ptr<DruckTabelle> FunktionsTabelle(const FunktionsDaten& d) {
    return std::make_unique<FunktionsDruckTabelle>(d);
}

int RaenderPruefen(const QStringList& texte, double seitenBreite, double seitenHoehe, int raender[4],
                   int* feld) {
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        QString t = texte.value(i).trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        const double wert = t.toDouble(&ok);
        if (!ok || !std::isfinite(wert) || wert < 0) {
            if (feld) {
                *feld = i;
            }
            return 711;
        }
        raender[i] = static_cast<int>(std::floor(wert));
    }
    if (raender[2] + raender[3] >= seitenBreite - 10 || raender[0] + raender[1] >= seitenHoehe - 10) {
        if (feld) {
            *feld = 0;
        }
        return 712;
    }
    return 0;
}

QString BereichDatumText(double loggerzeit) {
    return DatumZuText(LoggerzeitZuLokal(loggerzeit)).left(10);
}

QString BereichZeitText(double loggerzeit) {
    return DatumZuText(LoggerzeitZuLokal(loggerzeit)).mid(11);
}

TabellenBereich TabellenBereichPruefen(const QString& startDatum, const QString& startZeit,
                                       const QString& stopDatum, const QString& stopZeit,
                                       const std::function<double(std::int32_t)>& zeit, std::int32_t n) {
    TabellenBereich b;
    const auto fehler = [&b](int text, int symbol, QString vorsatz = {}) {
        b.text = text;
        b.symbol = symbol;
        b.meldung = vorsatz + LadeText(text);
        return b;
    };
    for (const bool stop : {false, true}) {
        const QString& datum = stop ? stopDatum : startDatum;
        const QString& uhrzeit = stop ? stopZeit : startZeit;
        bool imDatum = false;
        const int text = PruefeDatumZeit(uhrzeit, datum, &imDatum);
        if (text != 0) {
            b.datumFeld = imDatum || text != 716;
            b.stopFeld = stop;
            if (text == 717) {
                return fehler(717, Meldungen::Ausrufezeichen, datum.trimmed() + QStringLiteral(": "));
            }
            // "---" is neither a time nor a date here.
            return fehler(text < 0 ? 716 : text, Meldungen::Ausrufezeichen);
        }
    }
    const double start = LokalZuLoggerzeit(DatumZeitAusFeldern(startZeit, startDatum));
    const double stop = LokalZuLoggerzeit(DatumZeitAusFeldern(stopZeit, stopDatum));
    // The boxes hold whole seconds; a record within half a second counts.
    const double halbeSekunde = 0.5 / 86400.0;
    if (stop < start) {
        return fehler(713, Meldungen::Information);
    }
    if (n <= 0 || start > zeit(n) + halbeSekunde) {
        return fehler(731, Meldungen::Ausrufezeichen);
    }
    // Times ascend: the first record not before start, the last not after stop.
    std::int32_t lo = 1, hi = n + 1;
    while (lo < hi) {
        const std::int32_t mitte = lo + (hi - lo) / 2;
        if (zeit(mitte) < start - halbeSekunde) {
            lo = mitte + 1;
        } else {
            hi = mitte;
        }
    }
    b.start = lo;
    lo = 0;
    hi = n;
    while (lo < hi) {
        const std::int32_t mitte = lo + (hi - lo + 1) / 2;
        if (zeit(mitte) <= stop + halbeSekunde) {
            lo = mitte;
        } else {
            hi = mitte - 1;
        }
    }
    b.stop = lo;
    if (b.stop < b.start) {
        const std::int32_t start0 = b.start, stop0 = b.stop;
        if (stop0 != 0) {
            fehler(713, Meldungen::Information);
        } else {
            fehler(731, Meldungen::Ausrufezeichen);
        }
        b.start = start0;
        b.stop = stop0;
    }
    return b;
}

QStringList TextUmbrechen(const QString& text, double maxBreite,
                          const std::function<double(const QString&)>& breite) {
    QStringList zeilen;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString rest : t.split(QLatin1Char('\n'))) {
        while (breite(rest) > maxBreite && rest.size() > 1) {
            // The longest start of the paragraph that fits.
            int passt = 1;
            while (passt < rest.size() && breite(rest.left(passt + 1)) <= maxBreite) {
                ++passt;
            }
            int bruch = -1;
            for (int i = passt - 1; i > 0; --i) {
                if (rest[i] == QLatin1Char(' ') || rest[i] == QLatin1Char('-')) {
                    bruch = i + 1;
                    break;
                }
            }
            if (bruch <= 0) {
                bruch = passt;
            }
            zeilen << rest.left(bruch).trimmed();
            rest = rest.mid(bruch);
            // A break after a blank leaves no blank at the next line's start.
            while (rest.startsWith(QLatin1Char(' '))) {
                rest.remove(0, 1);
            }
        }
        zeilen << rest;
    }
    return zeilen;
}
