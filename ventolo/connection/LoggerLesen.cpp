/*
 * Decides what the read dialog shows and reads: it lists the live logger windows with something to
 * read, captions them, computes the common time range and the load estimate, checks the entered
 * range, asks about unsaved data and reads each ticked logger in turn. The shared lesezustand()
 * links these steps. LadeInfoBerechnen refills its RestWerte, and AngehakteLoggerLesen checks its
 * cancel flag after each logger. ZeitbereichVorbelegen and AngehakteLoggerLesen set the selected
 * recording of multi-recording loggers before they take P_LoggerStart and P_LoggerStopp.
 */
#include "connection/LoggerLesen.h"

#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "documents/LoggerDokument.h"

#include <algorithm>

namespace {

// Differences below this (days) are rounding, not an earlier start.
constexpr double Toleranz = 1e-5;

// A logger flagged as multi-recording but holding no recording yet is handled like one without
// recordings.
bool hatAufzeichnungen(const LoggerDokument& d) {
    return d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0;
}

// DatumZeitAusFeldern takes the time first, so this wrapper lets callers pass date then time.
double feldZeit(const QString& datum, const QString& zeit) {
    return DatumZeitAusFeldern(zeit, datum);
}

} // namespace

std::vector<LiveLoggerFenster*> LesbareLoggerFenster(const std::vector<LiveLoggerFenster*>& alle) {
    std::vector<LiveLoggerFenster*> liste;
    for (LiveLoggerFenster* f : alle) {
        LoggerDokument& d = f->dokument();
        if (d.P_Datensaetze <= 0 && !hatAufzeichnungen(d)) {
            continue;
        }
        // The list is reloaded when it was never loaded or when the last recording is selected.
        // The live state takes the window caption before the read.
        if (hatAufzeichnungen(d) &&
            (!d.Info_LMA_InfosGeladen || d.Info_LMA_AufzeichnungsIndex == d.Info_LMA_Anzahl - 1)) {
            f->live().titel = f->titel();
            LLS_AufzeichnungenLesen(f->live());
        }
        liste.push_back(f);
    }
    return liste;
}

QString LeseListenText(LiveLoggerFenster& f) {
    const LoggerDokument& d = f.dokument();
    QString text = f.titel();
    if (hatAufzeichnungen(d)) {
        // The recording number is 1-based and padded to two digits, so index 0 gives "#01" and
        // index 11 gives "#12".
        text += QLatin1Char(' ') + LadeText(600) + QStringLiteral(" #") +
                QStringLiteral("%1").arg(d.Info_LMA_AufzeichnungsIndex + 1, 2, 10, QLatin1Char('0'));
    }
    return text;
}

LeseBereich ZeitbereichVorbelegen(const std::vector<LiveLoggerFenster*>& angehakt, int aufzeichnung) {
    LeseBereich b;
    bool erster = true;
    for (LiveLoggerFenster* f : angehakt) {
        LoggerDokument& d = f->dokument();
        if (hatAufzeichnungen(d)) {
            // A requested recording beyond the last is clamped. With Anzahl 3, aufzeichnung 5
            // selects index 2, and -1 selects the last.
            d.Info_LMA_AufzeichnungsIndex = std::int16_t(
                aufzeichnung >= 0 ? std::min(aufzeichnung, d.Info_LMA_Anzahl - 1) : d.Info_LMA_Anzahl - 1);
        }
        const double anfang = LoggerzeitZuLokal(d.P_LoggerStart());
        const double ende = LoggerzeitZuLokal(d.P_LoggerStopp());
        // The range is the intersection of all ticked loggers. With starts 10 and 12 and stops 20
        // and 18 it becomes 12..18. An empty list or a start after the end leaves vorhanden false.
        b.anfang = erster ? anfang : std::max(b.anfang, anfang);
        b.ende = erster ? ende : std::min(b.ende, ende);
        erster = false;
    }
    b.vorhanden = !erster && b.anfang <= b.ende;
    return b;
}

LadeInfo LadeInfoBerechnen(const std::vector<LiveLoggerFenster*>& angehakt, bool alleDaten,
                           const LeseFelder& felder, double bereichAnfang, int gelistet) {
    LadeInfo info;
    Lesezustand& z = lesezustand();
    // RestWerte is reset so it holds only this call's sum.
    z.RestWerte = 0;
    bool imDatum = false;
    const int startFehler = PruefeDatumZeit(felder.startZeit, felder.startDatum, &imDatum);
    const int stoppFehler = PruefeDatumZeit(felder.stoppZeit, felder.stoppDatum, &imDatum);
    const bool felderGueltig = startFehler == 0 && stoppFehler == 0;
    if (!alleDaten) {
        // A start field error is reported before a stop field error. Only positive results count
        // as field errors.
        info.feldFehler = startFehler > 0 ? startFehler : (stoppFehler > 0 ? stoppFehler : 0);
    }
    const double start = LokalZuLoggerzeit(feldZeit(felder.startDatum, felder.startZeit));
    const double stopp = LokalZuLoggerzeit(feldZeit(felder.stoppDatum, felder.stoppZeit));
    for (LiveLoggerFenster* f : angehakt) {
        const LoggerDokument& d = f->dokument();
        std::int32_t n = 0;
        if (alleDaten) {
            n = LLS_CalcNrOfValuesWanted(d, d.P_LoggerStart(), d.P_LoggerStopp());
        } else if (felderGueltig) {
            // Only what the logger holds of the range counts.
            n = LLS_CalcNrOfValuesWanted(d, std::max(start, d.P_LoggerStart()),
                                         std::min(stopp, d.P_LoggerStopp()));
        }
        // Negative counts add nothing. Each value counts once per series, and the sum is kept in
        // 64 bits.
        z.RestWerte += std::int64_t(std::max(n, 0)) * d.P_Serien;
    }
    if (z.RestWerte > 0) {
        info.okAktiv = true;
        // When the entered start lies before the common range, the text stays empty while OK stays
        // active.
        const bool vorBereich = !alleDaten && StartVorBereich(felder, bereichAnfang);
        if (!vorBereich) {
            info.text = MitAnzahl(z.RestWerte, 900) + QStringLiteral(", ") + LadeText(967) +
                        QLatin1Char(' ') + LadezeitText(z.RestWerte);
        }
    } else {
        // 732 is used when a range was entered and several loggers are listed; otherwise 720.
        info.text = LadeText(gelistet > 1 && !alleDaten ? 732 : 720);
    }
    return info;
}

int BereichPruefen(const LeseFelder& felder) {
    for (const auto& [datum, zeit] :
         {std::pair{felder.startDatum, felder.startZeit}, std::pair{felder.stoppDatum, felder.stoppZeit}}) {
        const int fehler = PruefeDatumZeit(zeit, datum);
        if (fehler != 0) {
            // "---" stands where there is no common range: not a date either.
            return fehler > 0 ? fehler : 715;
        }
    }
    // Equal start and stop pass; only a start strictly after the stop is refused.
    if (feldZeit(felder.startDatum, felder.startZeit) > feldZeit(felder.stoppDatum, felder.stoppZeit)) {
        return 723;
    }
    return 0;
}

bool StartVorBereich(const LeseFelder& felder, double bereichAnfang) {
    if (PruefeDatumZeit(felder.startZeit, felder.startDatum) != 0) {
        return false;
    }
    // 1e-5 days is about 0.86 seconds, so a start rounded within that counts as inside the range.
    return feldZeit(felder.startDatum, felder.startZeit) < bereichAnfang - Toleranz;
}

UngesicherteDaten UngesicherteDatenFragen(const std::vector<LiveLoggerFenster*>& angehakt) {
    std::vector<LiveLoggerFenster*> ungesichert;
    for (LiveLoggerFenster* f : angehakt) {
        const LoggerDokument& d = f->dokument();
        // Only changed documents that hold data sets count as unsaved.
        if (d.Geaendert && d.P_Daten_Datensaetze() > 0) {
            ungesichert.push_back(f);
        }
    }
    if (ungesichert.empty()) {
        return UngesicherteDaten::Weiter;
    }
    const int antwort =
        ZeigeMeldung(LadeText(722), Meldungen::JaNeinAbbrechen, Meldungen::Frage, LadeText(17));
    if (antwort == Meldungen::AntwortAbbrechen) {
        return UngesicherteDaten::Abbrechen;
    }
    if (antwort == Meldungen::AntwortJa) {
        for (LiveLoggerFenster* f : ungesichert) {
            // The first cancelled save stops the loop and returns DialogZeigen. "No" reads on
            // without saving.
            if (!f->speichernUnter()) {
                return UngesicherteDaten::DialogZeigen;
            }
        }
    }
    return UngesicherteDaten::Weiter;
}

void AngehakteLoggerLesen(const std::vector<LiveLoggerFenster*>& angehakt, bool alleDaten, double startLokal,
                          double stoppLokal, int aufzeichnung) {
    for (LiveLoggerFenster* f : angehakt) {
        LoggerDokument& d = f->dokument();
        f->live().titel = f->titel();
        if (hatAufzeichnungen(d)) {
            if (aufzeichnung >= 0) {
                d.Info_LMA_AufzeichnungsIndex = std::int16_t(aufzeichnung);
            }
            // A logger whose recording cannot be selected is skipped; the others are still read.
            if (LLS_SetzeFileZeiger(f->live()) < 0) {
                continue;
            }
        }
        // With alleDaten the document's own logger-time bounds are used; otherwise the local times
        // are converted.
        double start = alleDaten ? d.P_LoggerStart() : LokalZuLoggerzeit(startLokal);
        double stopp = alleDaten ? d.P_LoggerStopp() : LokalZuLoggerzeit(stoppLokal);
        f->speicherLesen(start, stopp);
        if (lesezustand().VomBenutzerAbgebrochen) {
            break;
        }
    }
}
