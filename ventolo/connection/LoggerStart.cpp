#include "connection/LoggerStart.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerBefehle.h"
#include "documents/LoggerDokument.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString Produkt = QStringLiteral("Ventolo");
constexpr std::int32_t KurzesIntervall = 60;
constexpr int TypByteOhneExternenStart = 0x23;
// Older firmware of program 32 takes an external start only from its start
// time on, and one that lies in the past is moved this far ahead.
constexpr std::int32_t AlteFirmwareKennung = 32;
constexpr double AlteFirmwareVersion = 71;
constexpr double AlteFirmwareVorlaufTage = 2.0 / 1440.0;

std::int16_t adresse(LiveLoggerFenster& f) {
    return f.dokument().Kanal(1).Adresse;
}

bool alteFirmware(const LoggerDokument& d) {
    return d.ProgKennung == AlteFirmwareKennung && d.ProgVersion < AlteFirmwareVersion;
}

QString datumZeitText(double lokal) {
    return DatumText(lokal) + QLatin1Char(' ') + ZeitText(lokal);
}

void fehler(std::int16_t status, LiveLoggerFenster& f, const QString& schritt) {
    ZeigeMeldung(FehlerText(status), Meldungen::Ok, Meldungen::Ausrufezeichen, f.titel() + schritt);
}

// StartLaeuft on every listed window for the length of the start, so that
// the reads after it ask no clock question.
class StartLaeuftMarke {
public:
    explicit StartLaeuftMarke(std::vector<StartLogger>& logger) : logger_(logger) { setze(true); }
    ~StartLaeuftMarke() { setze(false); }
    StartLaeuftMarke(const StartLaeuftMarke&) = delete;
    StartLaeuftMarke& operator=(const StartLaeuftMarke&) = delete;

private:
    void setze(bool wert) {
        for (StartLogger& l : logger_) {
            l.fenster->live().stand.StartLaeuft = wert;
        }
    }
    std::vector<StartLogger>& logger_;
};

} // namespace

double JetztAufMinute() {
    return std::floor(JetztOle() * 1440.0 + 1e-6) / 1440.0;
}

std::int32_t StartMinuten(double start, double jetzt) {
    const double minute = std::floor(jetzt * 1440.0 + 1e-6) / 1440.0;
    if (start <= minute) {
        return 0;
    }
    if (start > jetzt + MaxStartMinuten / 1440.0) {
        return -1;
    }
    return static_cast<std::int32_t>(std::lround((start - jetzt) * 1440.0));
}

QString SpeicherbarerZeitraum(const std::vector<LiveLoggerFenster*>& logger, const QString& intervall) {
    if (logger.empty()) {
        return {};
    }
    const std::int32_t kapazitaet = logger.front()->dokument().LoggerMaxDatensaetze;
    const bool gleich = std::all_of(logger.begin(), logger.end(), [kapazitaet](LiveLoggerFenster* f) {
        return f->dokument().LoggerMaxDatensaetze == kapazitaet;
    });
    const std::int64_t sekunden = IntervallAusText(intervall);
    if (!gleich || kapazitaet <= 0 || sekunden <= 0) {
        return {};
    }
    return DauerTextTage(sekunden * kapazitaet).trimmed();
}

bool ExternerStartMoeglich(const std::vector<LiveLoggerFenster*>& logger) {
    return std::none_of(logger.begin(), logger.end(), [](LiveLoggerFenster* f) {
        const std::int32_t id = f->dokument().ID;
        return TypByte(id) == TypByteOhneExternenStart || IstSchnittstellenID(id);
    });
}

namespace {

// The steps of a start, in their order. A step that ends the start returns
// false (or nothing); a refusal of the logger it has shown by then.

// The start fields and the interval: the interval read, or nothing when a
// field was refused (`ausgang` then says which).
std::optional<std::int32_t> eingabePruefen(const StartEingabe& eingabe, StartAusgang& ausgang) {
    bool imDatum = false;
    const int feldFehler = PruefeDatumZeit(eingabe.zeit, eingabe.datum, &imDatum);
    if (feldFehler != 0) {
        if (feldFehler > 0) {
            ZeigeMeldung(LadeText(feldFehler), Meldungen::Ok, Meldungen::Ausrufezeichen, Produkt);
        }
        ausgang = imDatum ? StartAusgang::DatumFalsch : StartAusgang::ZeitFalsch;
        return std::nullopt;
    }

    const std::int64_t gelesen = IntervallAusText(eingabe.intervall);
    if (gelesen <= 0 || gelesen > INT32_MAX) {
        ZeigeMeldung(LadeText(737), Meldungen::Ok, Meldungen::Ausrufezeichen, Produkt);
        ausgang = StartAusgang::IntervallFalsch;
        return std::nullopt;
    }
    const std::int32_t intervall = static_cast<std::int32_t>(gelesen);
    if (intervall <= KurzesIntervall) {
        ZeigeMeldung(LadeText(738), Meldungen::Ok, Meldungen::Information, Produkt);
    }
    return intervall;
}

// The ticked loggers that take part: a logger whose recording the PC may not
// end keeps it and is unticked.
std::vector<LiveLoggerFenster*> startbareLogger(std::vector<StartLogger>& logger) {
    for (StartLogger& l : logger) {
        const LoggerDokument& d = l.fenster->dokument();
        if (l.markiert && d.LoggerAktiv && d.P_IsNotStopable) {
            ZeigeMeldung(LadeText(739), Meldungen::Ok, Meldungen::Ausrufezeichen, l.fenster->titel());
            l.markiert = false;
        }
    }
    std::vector<LiveLoggerFenster*> markiert;
    for (const StartLogger& l : logger) {
        if (l.markiert) {
            markiert.push_back(l.fenster);
        }
    }
    return markiert;
}

// The minutes until the start time. A start the loggers cannot take is
// refused before any recording is stopped or cleared.
std::optional<std::int32_t> startMinutenPruefen(const std::vector<LiveLoggerFenster*>& markiert,
                                                double start) {
    const double jetzt = JetztOle();
    const std::int32_t minuten = StartMinuten(start, jetzt);
    if (minuten >= 0 && start <= SpaetesterStartTag) {
        return minuten;
    }
    const double spaetester = jetzt + MaxStartMinuten / 1440.0;
    for (LiveLoggerFenster* f : markiert) {
        const bool ohneUhr = !f->dokument().P_IsEchtzeitLogger;
        if (start > SpaetesterStartTag || ohneUhr) {
            const QString grenze =
                start > SpaetesterStartTag ? DatumText(SpaetesterStartTag) : datumZeitText(spaetester);
            ZeigeMeldung(LadeText(743) + grenze, Meldungen::Ok, Meldungen::Ausrufezeichen, f->titel());
            return std::nullopt;
        }
    }
    // Loggers with a clock wait for the start time they are given.
    return 0;
}

// Unsaved data may be saved first.
void ungesicherteSpeichern(const std::vector<LiveLoggerFenster*>& markiert,
                           const StartDialogRueckruf& dialog) {
    for (LiveLoggerFenster* f : markiert) {
        if (!f->dokument().Geaendert) {
            continue;
        }
        if (ZeigeMeldung(LadeText(722), Meldungen::JaNein, Meldungen::Frage, f->titel()) ==
            Meldungen::AntwortJa) {
            if (dialog.zeigen) {
                dialog.zeigen(false);
            }
            f->speichernUnter();
            if (dialog.zeigen) {
                dialog.zeigen(true);
            }
        }
    }
}

// A running recording ends only when the user agrees: false when the user
// said No.
bool laufendeBeendenErlaubt(const std::vector<LiveLoggerFenster*>& markiert) {
    bool einfachAktiv = false;
    bool mehrfachAufzeichnend = false;
    for (LiveLoggerFenster* f : markiert) {
        const LoggerDokument& d = f->dokument();
        if (!d.LoggerAktiv) {
            continue;
        }
        if (!d.Info_LoggerMehrfach) {
            einfachAktiv = true;
        } else if (!d.P_LoggerHalted) {
            mehrfachAufzeichnend = true;
        }
    }
    if (!einfachAktiv && !mehrfachAufzeichnend) {
        return true;
    }
    const QString frage = LadeText(einfachAktiv ? 744 : 804);
    return ZeigeMeldung(frage, Meldungen::JaNein, Meldungen::Frage, Produkt) == Meldungen::AntwortJa;
}

// Stops the running recordings; a single-recording logger's memory is
// cleared as well.
bool laufendeBeenden(const std::vector<LiveLoggerFenster*>& markiert) {
    for (LiveLoggerFenster* f : markiert) {
        LoggerDokument& d = f->dokument();
        if (!d.LoggerAktiv) {
            continue;
        }
        std::int16_t status = StoppeAufzeichnung(adresse(*f));
        if (status >= 0 && !d.Info_LoggerMehrfach) {
            status = LoescheSpeicher(adresse(*f));
            if (status >= 0) {
                d.LoggerAktiv = false;
            }
        }
        if (status < 0) {
            fehler(status, *f, QStringLiteral(", LoggerStop"));
            return false;
        }
    }
    return true;
}

bool uhrenStellen(const std::vector<LiveLoggerFenster*>& markiert) {
    for (LiveLoggerFenster* f : markiert) {
        if (!f->dokument().P_IsEchtzeitLogger) {
            continue;
        }
        const std::int16_t status = StelleUhrJetzt(adresse(*f));
        // The window's next poll reads the clock it was given.
        f->live().stand.UhrAbgefragtUm = f->live().stand.UhrWert = 0;
        if (status < 0) {
            ZeigeMeldung(LadeText(740) + Doppelpunkt() + LadeText(901), Meldungen::Ok,
                         Meldungen::Ausrufezeichen, f->titel());
            return false;
        }
    }
    return true;
}

bool speichermodusSetzen(const std::vector<LiveLoggerFenster*>& markiert, bool ringspeicher) {
    for (LiveLoggerFenster* f : markiert) {
        LoggerDokument& d = f->dokument();
        if (ringspeicher == d.LoggerRingMemory) {
            continue;
        }
        if (!d.P_IsEchtzeitLogger) {
            // A logger without clock keeps the mode it has.
            if (ringspeicher) {
                ZeigeMeldung(LadeText(740), Meldungen::Ok, Meldungen::Information, f->titel());
            }
            continue;
        }
        bool ring = ringspeicher;
        if (SchreibeKonfigFlag(adresse(*f), KonfigFlag::Ringspeicher, ring) < 0) {
            ZeigeMeldung(LadeText(740), Meldungen::Ok, Meldungen::Ausrufezeichen, f->titel());
            return false;
        }
        d.LoggerRingMemory = ring;
    }
    return true;
}

// A logger that takes only a nearby interval sets it for the loggers after
// it too; `ergebnis` keeps the last one accepted.
bool intervallSetzen(const std::vector<LiveLoggerFenster*>& markiert, std::int32_t intervall,
                     StartErgebnis& ergebnis) {
    for (LiveLoggerFenster* f : markiert) {
        std::int32_t angenommen = intervall;
        const std::int16_t status = SchreibeIntervall(adresse(*f), angenommen);
        if (status == -44) {
            ZeigeMeldung(LadeText(741), Meldungen::Ok, Meldungen::Information, f->titel());
            intervall = angenommen;
        } else if (status < 0) {
            fehler(status, *f, QStringLiteral(", ") + LadeText(492));
            return false;
        }
        f->dokument().P_Zykluszeit = intervall;
        ergebnis.intervall = intervall;
    }
    return true;
}

// Starts one logger at `start` (local time) under the entered condition and
// reads its properties and state again.
bool loggerStarten(LiveLoggerFenster& f, const StartEingabe& eingabe, double start, std::int32_t minuten) {
    LoggerDokument& d = f.dokument();
    const std::int16_t a = adresse(f);
    const bool alt = alteFirmware(d) && eingabe.bedingung == StartBedingung::Extern;
    double loggerStart = start;
    if (alt && loggerStart < d.Loggerzeit) {
        loggerStart += AlteFirmwareVorlaufTage;
    }
    std::int32_t m = minuten;
    if (d.P_IsEchtzeitLogger) {
        double uhr = 0;
        std::int16_t status = LeseUhr(a, uhr);
        if (status >= 0) {
            // A start before the logger's own time would never come.
            loggerStart = std::max(loggerStart, LoggerzeitZuLokal(uhr));
            status = SetzeStartzeit(a, LokalZuLoggerzeit(loggerStart), m);
        }
        if (status < 0) {
            fehler(status, f, QStringLiteral(", LoggerStart"));
            return false;
        }
        m = 0;
    }
    const std::int16_t status = SetzeZustand(a, eingabe.bedingung, m);
    if (status == -38 && d.Info_LoggerMehrfach) {
        ZeigeMeldung(LadeText(769), Meldungen::Ok, Meldungen::Ausrufezeichen, f.titel());
        return false;
    }
    if (status < 0) {
        fehler(status, f, QStringLiteral(", LoggerStart"));
        return false;
    }
    f.live().titel = f.titel();
    f.live().LeseEigenschaften();
    f.live().LeseLoggerZustand();
    d.EinstellungenGeladen = false;
    f.live().schalter.gelesen = false;
    if (alt) {
        ZeigeMeldung(LadeText(742) + QStringLiteral(" (") + datumZeitText(loggerStart) + QLatin1Char(')'),
                     Meldungen::Ok, Meldungen::Information, f.titel());
    }
    return true;
}

} // namespace

StartErgebnis StarteLogger(std::vector<StartLogger>& logger, const StartEingabe& eingabe,
                           const StartDialogRueckruf& dialog) {
    StartErgebnis ergebnis;
    StartLaeuftMarke laeuft(logger);

    const std::optional<std::int32_t> intervall = eingabePruefen(eingabe, ergebnis.ausgang);
    if (!intervall) {
        return ergebnis;
    }
    const std::vector<LiveLoggerFenster*> markiert = startbareLogger(logger);
    const double start = DatumZeitAusFeldern(eingabe.zeit, eingabe.datum);
    const std::optional<std::int32_t> minuten = startMinutenPruefen(markiert, start);
    if (!minuten) {
        return ergebnis;
    }
    ungesicherteSpeichern(markiert, dialog);
    if (!laufendeBeendenErlaubt(markiert)) {
        ergebnis.ausgang = StartAusgang::Geschlossen;
        return ergebnis;
    }
    if (!laufendeBeenden(markiert) || !uhrenStellen(markiert) ||
        !speichermodusSetzen(markiert, eingabe.ringspeicher) ||
        !intervallSetzen(markiert, *intervall, ergebnis)) {
        return ergebnis;
    }
    for (LiveLoggerFenster* f : markiert) {
        if (!loggerStarten(*f, eingabe, start, *minuten)) {
            return ergebnis;
        }
    }

    // The windows follow their loggers.
    for (LiveLoggerFenster* f : markiert) {
        f->menuesAktualisieren();
    }
    ergebnis.ausgang = StartAusgang::Gestartet;
    return ergebnis;
}
