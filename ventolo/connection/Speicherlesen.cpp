#include "connection/Speicherlesen.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"
#include "connection/Verbindung.h"
#include "documents/LoggerDokument.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The synchronisation gives up after this many changes of the count.
constexpr int MaxSynchronisationen = 30;
// The pointer window a block's 16-bit start index can reach.
constexpr std::int32_t ZeigerFenster = 65535;
// A logger without clock tells the seconds until its next value: asked at
// most this often for a fresh count, and trusted at once for short intervals.
constexpr int MaxZustandsAbfragen = 10;
constexpr std::int32_t KurzesIntervall = 2;
constexpr int BlockVersuche = 4;

// Round half to even, as the reading's times have always been rounded.
double gerundet(double x) {
    return std::nearbyint(x);
}

std::int32_t alsZahl(double x) {
    constexpr double max = std::numeric_limits<std::int32_t>::max();
    constexpr double min = std::numeric_limits<std::int32_t>::min();
    if (!(x == x)) {
        return 0;
    }
    return std::int32_t(std::clamp(x, min, max));
}

// A message about this logger, with the window caption as title; a window of
// the automatic reading shows none.
void meldung(const LiveLogger& live, const QString& text, Meldungen::Symbol symbol,
             const QString& titel = QString()) {
    if (!live.automatisch) {
        ZeigeMeldung(text, Meldungen::Ok, symbol, titel.isNull() ? live.titel : titel);
    }
}

bool liestLaufendeAufzeichnung(const LoggerDokument& d) {
    if (!d.LoggerAktiv) {
        return false;
    }
    if (!d.Info_LoggerMehrfach) {
        return true;
    }
    return d.Info_LMA_AufzeichnungsIndex == d.Info_LMA_Anzahl - 1 && !d.P_LoggerHalted;
}

std::int16_t ersteAdresse(const LoggerDokument& d) {
    return d.Kanal(1).Adresse;
}

// The reading after the pointer is set: fills the data part block by block.
class Blockleser {
public:
    Blockleser(LiveLogger& live, LeseBegleitung& begleitung)
        : live_(live), d_(live.dokument()), b_(begleitung) {}

    // Returns the records completely read (every channel).
    std::int32_t lese() {
        Lesezustand& z = lesezustand();
        const std::int32_t n = d_.LLS_NrOfValuesWanted;
        const std::int32_t s = d_.P_Serien;
        const std::int32_t intervall = d_.P_Zykluszeit;
        b_.beginnen(LadeText(260) + QStringLiteral(": ") + live_.titel);
        d_.DatenLesenBeginnen(s, intervall, d_.LLS_ReadStartTime, n);

        const std::int32_t bl = std::max<std::int32_t>(z.WerteProBlock, 1);
        const std::int32_t rest = n % bl;
        const std::int32_t bloecke = n / bl + (rest > 0 ? 1 : 0);
        const std::int32_t fenster = (ZeigerFenster / bl) * bl;
        std::int32_t verschiebungen = 0;
        std::int32_t gelesen = 0;
        // Values of this logger not yet taken off RestWerte.
        std::int64_t offen = std::int64_t(n) * s;
        std::vector<double> werte;

        const auto abbrechen = [&](std::int16_t status) {
            z.RestWerte -= offen;
            fehler(status);
            return gelesen;
        };

        for (std::int32_t k = 1; k <= bloecke; ++k) {
            const std::int32_t w = k - 1;
            if (bl * w - fenster * verschiebungen >= fenster) {
                // The start index would leave the 16-bit window: move the
                // pointer on by a whole number of blocks.
                const std::int16_t status = SetzeLesePosition(ersteAdresse(d_), -fenster);
                if (status != 0) {
                    return abbrechen(status);
                }
                ++verschiebungen;
            }
            const std::int32_t anzahl = n < k * bl ? rest : bl;
            for (std::int32_t l = 0; l < s; ++l) {
                verbindung().LetzteAktivitaet = JetztOle();
                const std::int16_t status =
                    BlockLesen(d_.Kanal(l + 1).Adresse, bl * w - fenster * verschiebungen, anzahl, werte);
                const double prozent = (double(l) + double(w) * s + 1.0) / (double(bloecke) * s) * 100.0;
                z.RestWerte -= anzahl;
                offen -= anzahl;
                b_.fortschritt(int(gerundet(prozent)),
                               LadeText(913) + QStringLiteral(": ") + LadezeitText(z.RestWerte));
                if (status != 0) {
                    return abbrechen(status);
                }
                for (std::int32_t m = 1; m <= anzahl; ++m) {
                    d_.setzeY(l + 1, m + w * bl,
                              LoggerDokument::AusBibliothekswert(werte[std::size_t(m - 1)]));
                }
            }
            gelesen = (rest > 0 && k == bloecke) ? (k - 1) * bl + rest : k * bl;
            if (b_.abbruchGewuenscht()) {
                z.RestWerte -= offen;
                z.LeseAbgebrochen = true;
                z.LeseFehlercode = 0;
                z.VomBenutzerAbgebrochen = true;
                break;
            }
        }
        return gelesen;
    }

private:
    void fehler(std::int16_t status) {
        Lesezustand& z = lesezustand();
        meldung(live_, BlockFehlerMeldung(status), Meldungen::Ausrufezeichen, LadeText(260));
        z.LeseAbgebrochen = true;
        z.LeseFehlercode = status;
    }

    LiveLogger& live_;
    LoggerDokument& d_;
    LeseBegleitung& b_;
};

} // namespace

Lesezustand& lesezustand() {
    // Per thread, like the connection it reads through.
    thread_local Lesezustand z;
    return z;
}

std::int32_t DatenIntervall(const LoggerDokument& d) {
    if (d.Info_LoggerMehrfach) {
        // Only a recording still running has the logger's own interval; a
        // finished one (also the last of a stopped logger) keeps its own.
        const int i = d.Info_LMA_AufzeichnungsIndex;
        const bool letzteLaeuft = i == d.Info_LMA_Anzahl - 1 && d.LoggerAktiv && !d.P_LoggerHalted;
        if (!letzteLaeuft && i >= 0 && std::size_t(i) < d.AufzeichnungZyklus.size()) {
            return d.AufzeichnungZyklus[std::size_t(i)];
        }
    }
    return d.P_Zykluszeit;
}

std::int32_t LLS_CalcNrOfValuesWanted(const LoggerDokument& d, double start, double stop) {
    const auto& v = verbindung();
    lesezustand().WerteProBlock = std::int16_t(WerteProBlockFuer(v.Pegelwandler, v.VerbindungRemote));
    const std::int32_t intervall = DatenIntervall(d);
    if (intervall <= 0) {
        return 0;
    }
    return alsZahl(gerundet((stop - start) * 86400.0 / intervall) + 1.0);
}

bool LLS_CalcReadStartTime(LiveLogger& live) {
    LoggerDokument& d = live.dokument();
    const std::int16_t adresse = ersteAdresse(d);
    if (d.P_Zykluszeit <= 0) {
        return false;
    }
    const double tag = d.P_Zykluszeit / 86400.0;
    if (!(d.ProgKennung == 32 && d.ProgVersion < 21)) {
        if (!d.P_IsEchtzeitLogger) {
            // The seconds until the next value count down; a fresh reading
            // (one that changed) places the newest value to the second.
            double v = 0;
            double vorher = 0;
            bool hatVorher = false;
            for (int i = 0; i < MaxZustandsAbfragen; ++i) {
                LoggerZustand z;
                if (LeseZustand(adresse, z) < 0) {
                    return false;
                }
                v = z.startInfo;
                if (d.P_Zykluszeit <= KurzesIntervall) {
                    break;
                }
                if (hatVorher && v != vorher && v >= 2) {
                    break;
                }
                vorher = v;
                hatVorher = true;
            }
            d.LoggerStopp = JetztOle() - (d.P_Zykluszeit - v) / 86400.0 + zeitzone().aktuellerVersatz;
            std::int32_t anzahl = 0;
            if (LeseDatensaetze(adresse, anzahl) < 0) {
                return false;
            }
            d.P_Datensaetze = anzahl;
        }
        d.LoggerStart = d.LoggerStopp - (d.P_Datensaetze - 1.0) * tag;
    }
    d.LLS_ReadStartTime = std::max(d.LLS_ReadStartTime, d.LoggerStart);
    const double b = gerundet((d.LLS_ReadStartTime - d.LoggerStart) / tag);
    d.LLS_ReadStartTime = d.LoggerStart + b * tag;
    return true;
}

std::int32_t LLS_CalcDataOffset(LoggerDokument& d) {
    if (d.LLS_NrOfValuesWanted == 0) {
        d.LLS_NrOfValuesWanted = 1;
    }
    if (d.P_Zykluszeit <= 0) {
        return 0;
    }
    std::int32_t offset = std::max<std::int32_t>(
        alsZahl(gerundet((d.LoggerStopp - d.LLS_ReadStartTime) * 86400.0 / d.P_Zykluszeit + 0.0000011574)),
        0);
    if (d.P_Datensaetze - offset < 0) {
        d.LLS_NrOfValuesWanted = 1;
        offset = 0;
    }
    if (offset < d.LLS_NrOfValuesWanted - 1) {
        d.LLS_NrOfValuesWanted = offset + 1;
    }
    return offset;
}

std::int16_t LLS_SetzeFileZeiger(LiveLogger& live) {
    const LoggerDokument& d = live.dokument();
    const std::int16_t status = WaehleAufzeichnung(ersteAdresse(d), d.Info_LMA_AufzeichnungsIndex);
    if (status < 0) {
        meldung(live, FehlerText(status), Meldungen::Stop);
    }
    return status;
}

bool LLS_AufzeichnungenLesen(LiveLogger& live) {
    LoggerDokument& d = live.dokument();
    const std::int16_t adresse = ersteAdresse(d);
    const std::int32_t anzahl = std::max(d.Info_LMA_Anzahl, 0);
    std::vector<double> start(std::size_t(anzahl), 0.0);
    std::vector<double> ende(std::size_t(anzahl), 0.0);
    std::vector<std::int32_t> werte(std::size_t(anzahl), 0);
    std::vector<std::int32_t> zyklus(std::size_t(anzahl), 0);
    for (std::int32_t i = 0; i < anzahl; ++i) {
        std::int16_t status = WaehleAufzeichnung(adresse, i);
        AufzeichnungsInfo info;
        if (status >= 0) {
            status = LeseAufzeichnungsInfo(adresse, info);
        }
        if (status < 0) {
            meldung(live, FehlerText(status), Meldungen::Stop);
            WaehleAufzeichnung(adresse, d.Info_LMA_AufzeichnungsIndex);
            return false;
        }
        const auto k = std::size_t(i);
        werte[k] = info.datensaetze >= 2147483648.0 ? -1 : std::int32_t(std::max(info.datensaetze, 0.0));
        zyklus[k] = info.intervall <= 0 || info.intervall >= 32768 ? -1 : std::int32_t(info.intervall);
        ende[k] = info.endzeit;
        start[k] = zyklus[k] > 0 && werte[k] > 0 ? info.endzeit - (werte[k] - 1.0) * zyklus[k] / 86400.0
                                                 : info.endzeit;
    }
    d.AufzeichnungStart = std::move(start);
    d.AufzeichnungEnde = std::move(ende);
    d.AufzeichnungWerte = std::move(werte);
    d.AufzeichnungZyklus = std::move(zyklus);
    d.Info_LMA_InfosGeladen = true;
    if (d.Info_LMA_AufzeichnungsIndex >= anzahl) {
        d.Info_LMA_AufzeichnungsIndex = std::int16_t(std::max(anzahl - 1, 0));
    }
    if (anzahl > 0) {
        const std::int16_t status = WaehleAufzeichnung(adresse, d.Info_LMA_AufzeichnungsIndex);
        if (status < 0) {
            meldung(live, FehlerText(status), Meldungen::Stop);
            return false;
        }
    }
    return true;
}

QString BlockFehlerMeldung(std::int16_t status) {
    QString text = FehlerText(status) + QLatin1Char('\n') + LadeText(781);
    if (verbindung().Pegelwandler == 6 && (IstKollision(status) || status == -23)) {
        text += QLatin1Char('\n') + LadeText(751) + QLatin1Char('\n') + LadeText(763);
    }
    return text;
}

std::int16_t BlockLesen(std::int16_t adresse, std::int32_t start, std::int32_t anzahl,
                        std::vector<double>& werte) {
    std::int16_t status = 0;
    for (int versuch = 1; versuch <= BlockVersuche; ++versuch) {
        if (versuch >= 3) {
            Warte(1.0f);
        }
        status = LeseBlock(adresse, start, anzahl, werte);
        if (status >= 0 && std::int32_t(werte.size()) == anzahl) {
            return 0;
        }
    }
    Warte(1.0f);
    // A block that stays short would leave its missing values as zeros that
    // look like measurements: it fails, with a status of its own.
    return status < 0 ? status : StatusBlockZuKurz;
}

void EinstellungenVorDemLesen(LiveLogger& live) {
    if (!live.dokument().EinstellungenGeladen) {
        live.Register_EinstellungenLesen();
    }
    if (!live.stand.ErweitertGelesen) {
        live.stand.ErweitertGelesen = live.Register_InfoErweitertLesen();
    }
}

namespace {

QString startzeitFehlerText() {
    return LadeText(448);
}

// One reading of a logger's memory: the count and times that fix what is
// read, the pointer on the first value, then the blocks, and the logger's
// read position put back. A telegram that fails ends the reading with its
// text.
class Speicherleser {
public:
    explicit Speicherleser(LiveLogger& live)
        : live_(live), d_(live.dokument()), z_(lesezustand()), adresse_(ersteAdresse(d_)),
          echtzeit_(d_.P_IsEchtzeitLogger) {}

    // Fixes the values from start to stop and sets the pointer on the first
    // of them; for a running recording again until no value came in
    // meanwhile. False when there is nothing to read.
    bool positionieren(double start, double stop) {
        int wiederholungen = 0;
        for (int durchgang = 1;; ++durchgang) {
            if (wiederholungen > MaxSynchronisationen) {
                z_.LeseAbgebrochen = true;
                meldung(live_, LadeText(447), Meldungen::Stop);
                return false;
            }
            const bool laufend = liestLaufendeAufzeichnung(d_);
            if (!datensaetzeBestimmen(laufend) || !zeigerAufStart(start, stop)) {
                return false;
            }
            if (!echtzeit_) {
                // A logger without clock takes the position a second time.
                return zeigerSetzen();
            }
            if (!laufend) {
                return true;
            }
            switch (abgleichen(durchgang)) {
            case Abgleich::Gleich:
                return true;
            case Abgleich::Fehler:
                return false;
            case Abgleich::AnzahlNeu:
                ++wiederholungen;
                break;
            case Abgleich::ZeitNeu:
                break;
            }
        }
    }

    // Reads the values fixed by positionieren into the data part; stop
    // becomes the last value's time.
    void lesen(LeseBegleitung& begleitung, double& stop) {
        datenBeruehrt_ = true;
        const std::int32_t intervall = d_.P_Zykluszeit;
        const std::int32_t gelesen = Blockleser(live_, begleitung).lese();
        d_.LLS_NrOfValuesWanted = gelesen;
        d_.DatenLesenAbschliessen(gelesen);
        stop = d_.Kopf().DatenStart + (gelesen - 1.0) * intervall / 86400.0;
        d_.DatenAusAufzeichnung = d_.Info_LoggerMehrfach;
        d_.DatenAufzeichnung = d_.Info_LoggerMehrfach ? d_.Info_LMA_AufzeichnungsIndex : std::int16_t(-1);
    }

    // Puts the logger's read position back, whatever happened before.
    void abschliessen() {
        const std::int16_t status = RuecksetzeLesePosition(adresse_);
        if (status < 0) {
            meldung(live_, FehlerText(status) + QLatin1Char('\n') + LadeText(781), Meldungen::Ausrufezeichen,
                    LadeText(260));
        }
        // A telephone line whose remote site hung up carries nothing more: the
        // port is closed at once, so that it is free for the next dial and no
        // connection is shown that is not there. The values read stay.
        if (verbindung().VerbindungRemote &&
            (IstTraegerVerloren(z_.LeseFehlercode) || IstTraegerVerloren(status))) {
            VerbindungSchliessen();
        }
    }

    // The data part was emptied or filled.
    bool datenBeruehrt() const { return datenBeruehrt_; }

private:
    // How a running recording looks after the pointer was set.
    enum class Abgleich { Gleich, Fehler, AnzahlNeu, ZeitNeu };

    bool fehlschlag(std::int16_t status, const QString& text) {
        z_.LeseAbgebrochen = true;
        z_.LeseFehlercode = status;
        meldung(live_, text, Meldungen::Ausrufezeichen);
        return false;
    }

    void datenLeeren() {
        d_.DatenLoeschen();
        datenBeruehrt_ = true;
    }

    // The count of a running recording; false (after saying why) when there
    // is nothing sensible to read.
    bool anzahlLesen(std::int32_t& anzahl) {
        const std::int16_t status = LeseDatensaetze(adresse_, anzahl);
        if (status < 0) {
            return fehlschlag(status, FehlerText(status));
        }
        if (anzahl == 0) {
            meldung(live_, LadeText(445), Meldungen::Ausrufezeichen);
            return false;
        }
        if (anzahl < 0) {
            meldung(live_, LadeText(446) + QString::number(anzahl), Meldungen::Ausrufezeichen);
            return false;
        }
        return true;
    }

    bool letzteZeitLesen(double& zeit) {
        const std::int16_t status = LeseLetzteZeit(adresse_, zeit);
        return status < 0 ? fehlschlag(status, FehlerText(status)) : true;
    }

    bool zeigerSetzen() {
        std::int32_t offset = d_.LLS_DataOffset;
        const std::int16_t status = PositioniereLesezeiger(adresse_, offset);
        if (status < 0) {
            datenLeeren();
            return fehlschlag(status, FehlerText(status) + QLatin1Char('\n') + startzeitFehlerText());
        }
        if (offset < 0) {
            datenLeeren();
            return false;
        }
        if (offset != d_.LLS_DataOffset) {
            // The logger placed the pointer elsewhere (it holds fewer values
            // than the times promised): the first value read is that one.
            d_.LLS_DataOffset = offset;
            d_.LLS_ReadStartTime = d_.LoggerStopp - double(offset) * d_.P_Zykluszeit / 86400.0;
            d_.LLS_NrOfValuesWanted = std::min(d_.LLS_NrOfValuesWanted, offset + 1);
        }
        return true;
    }

    // The records the logger (or the selected recording) holds, with the
    // times they span; false when there are none to read.
    bool datensaetzeBestimmen(bool laufend) {
        if (echtzeit_ && laufend) {
            std::int32_t anzahl = 0;
            if (!anzahlLesen(anzahl)) {
                return false;
            }
            d_.P_Datensaetze = anzahl;
            double zeit = 0;
            if (!letzteZeitLesen(zeit)) {
                return false;
            }
            d_.LoggerStopp = zeit;
            return true;
        }
        if (echtzeit_ && d_.Info_LoggerMehrfach) {
            const auto i = std::size_t(std::max<int>(d_.Info_LMA_AufzeichnungsIndex, 0));
            if (i >= d_.AufzeichnungWerte.size() || i >= d_.AufzeichnungZyklus.size() ||
                d_.AufzeichnungZyklus[i] <= 0) {
                // The recording list was not read, or names no usable interval.
                meldung(live_, LadeText(445), Meldungen::Ausrufezeichen);
                return false;
            }
            d_.P_Datensaetze = std::max(d_.AufzeichnungWerte[i], 0);
            d_.LoggerStart = d_.AufzeichnungStart[i];
            d_.LoggerStopp = d_.AufzeichnungEnde[i];
            d_.P_Zykluszeit = d_.AufzeichnungZyklus[i];
            return d_.P_Datensaetze > 0;
        }
        if (echtzeit_ || !d_.LoggerAktiv) {
            d_.P_Datensaetze = 0;
            return false;
        }
        std::int32_t anzahl = 0;
        const std::int16_t status = LeseDatensaetze(adresse_, anzahl);
        if (status < 0) {
            return fehlschlag(status, FehlerText(status));
        }
        d_.P_Datensaetze = anzahl;
        return anzahl > 0;
    }

    // The first value to read and how many, and the pointer set on it.
    bool zeigerAufStart(double start, double stop) {
        d_.LLS_ReadStartTime = start;
        if (!LLS_CalcReadStartTime(live_)) {
            z_.LeseAbgebrochen = true;
            meldung(live_, startzeitFehlerText(), Meldungen::Stop);
            datenLeeren();
            return false;
        }
        // Counted from the first value when the start lies before it, so
        // that the stop still bounds the values read.
        d_.LLS_NrOfValuesWanted =
            std::max<std::int32_t>(1, LLS_CalcNrOfValuesWanted(d_, std::max(start, d_.LoggerStart), stop));
        d_.LLS_DataOffset = LLS_CalcDataOffset(d_);
        return zeigerSetzen();
    }

    // A value recorded while the pointer was set moves everything by one:
    // then the reading starts again.
    Abgleich abgleichen(int durchgang) {
        std::int32_t anzahl = 0;
        if (!anzahlLesen(anzahl)) {
            return Abgleich::Fehler;
        }
        if (anzahl != d_.P_Datensaetze) {
            return Abgleich::AnzahlNeu;
        }
        double zeit = 0;
        if (!letzteZeitLesen(zeit)) {
            return Abgleich::Fehler;
        }
        if (zeit != d_.LoggerStopp && durchgang < 3) {
            d_.P_Datensaetze = anzahl;
            return Abgleich::ZeitNeu;
        }
        return Abgleich::Gleich;
    }

    LiveLogger& live_;
    LoggerDokument& d_;
    Lesezustand& z_;
    const std::int16_t adresse_;
    const bool echtzeit_;
    bool datenBeruehrt_ = false;
};

} // namespace

bool LLS_LeseLoggerspeicher(LiveLogger& live, LeseBegleitung& begleitung, double& start, double& stop) {
    Lesezustand& z = lesezustand();
    z.LeseAbgebrochen = false;
    z.LeseFehlercode = 0;
    z.VomBenutzerAbgebrochen = false;
    begleitung.einstellungenLesen(live);

    Speicherleser leser(live);
    if (leser.positionieren(start, stop)) {
        leser.lesen(begleitung, stop);
    }
    leser.abschliessen();
    begleitung.beenden();
    return leser.datenBeruehrt();
}
