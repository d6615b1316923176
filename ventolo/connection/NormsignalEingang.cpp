#include "connection/NormsignalEingang.h"

#include "base/Meldungen.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerSteuerung.h"
#include "documents/LoggerDokument.h"

#include <algorithm>

namespace {

// -44: the logger kept the nearest value it can hold; that one is taken.
bool genommen(std::int16_t status, NormsignalEingang& e, const QString& titel) {
    if (status == -44) {
        ZeigeMeldung(LadeText(776), Meldungen::Ok, Meldungen::Information, titel);
    } else if (status < 0) {
        ZeigeMeldung(FehlerText(status), Meldungen::Ok, Meldungen::Ausrufezeichen, titel);
        return false;
    }
    e.cfg_Changed = true;
    return true;
}

} // namespace

bool NormsignalVorbereiten(LiveLoggerFenster& f, NormsignalEingang& e) {
    LoggerDokument& d = f.dokument();
    const std::int16_t adresse = d.Kanal(1).Adresse;
    double minimum = 0;
    if (const std::int16_t gelesen = LeseAnzeigeMin(adresse, minimum); gelesen < 0) {
        // A logger that does not answer is left to the window's poll, which
        // reports it; any other failure would leave the button doing nothing.
        if (gelesen != -23) {
            ZeigeMeldung(FehlerText(gelesen), Meldungen::Ok, Meldungen::Ausrufezeichen, f.titel());
        }
        return false;
    }
    // Writing the minimum back unchanged asks the logger whether it takes
    // changes of its input now.
    double zurueck = minimum;
    std::int16_t status = SchreibeAnzeigeMin(adresse, zurueck);
    if (status == -38) {
        if (!EinstellungAendernVorbereiten(f)) {
            return false;
        }
    } else if (status < 0 && status != -44) {
        return false;
    }
    if (!f.live().stand.ErweitertGelesen) {
        f.live().titel = f.titel();
        f.live().stand.ErweitertGelesen = f.live().Register_InfoErweitertLesen();
    }
    const KanalInfo& k = d.Kanal(1);
    const KanalErweitert& m = d.Erweitert(1);
    e = NormsignalEingang{};
    e.cfg_Adresse = k.Adresse;
    e.cfg_AnzMin = k.Min;
    e.cfg_AnzMax = k.Max;
    e.cfg_AnzDP = k.DP;
    e.cfg_AnzEinheit = k.EinheitCode;
    e.cfg_AnzMessart = k.MessartCode;
    e.cfg_MessMin = m.SensorMin;
    e.cfg_MessMax = m.SensorMax;
    e.cfg_MessDP = m.SensorDP;
    e.cfg_MessEinheit = m.SensorEinheit;
    return true;
}

bool NormsignalMessartAendern(NormsignalEingang& e, std::int32_t code, const QString& titel) {
    if (!genommen(SchreibeMessart(e.cfg_Adresse, code), e, titel + QStringLiteral(" pEdit_AnzMessart"))) {
        return false;
    }
    e.cfg_AnzMessart = code;
    return true;
}

bool NormsignalEinheitAendern(NormsignalEingang& e, std::int32_t code, const QString& titel) {
    if (!genommen(SchreibeEinheit(e.cfg_Adresse, code), e, titel + QStringLiteral(" pEdit_AnzEinheit"))) {
        return false;
    }
    e.cfg_AnzEinheit = code;
    return true;
}

bool NormsignalDezimalpunktAendern(NormsignalEingang& e, std::int32_t dp, const QString& titel) {
    if (!genommen(SchreibeDezimalpunkt(e.cfg_Adresse, dp), e, titel + QStringLiteral(" pEdit_AnzDP"))) {
        return false;
    }
    e.cfg_AnzDP = dp;
    // The logger keeps its range in digits: a new decimal point rescales it.
    LeseAnzeigeMin(e.cfg_Adresse, e.cfg_AnzMin);
    LeseAnzeigeMax(e.cfg_Adresse, e.cfg_AnzMax);
    return true;
}

bool NormsignalAnzeigeMinAendern(NormsignalEingang& e, double wert, const QString& titel) {
    double angenommen = wert;
    if (!genommen(SchreibeAnzeigeMin(e.cfg_Adresse, angenommen), e,
                  titel + QStringLiteral(" pEdit_AnzMin"))) {
        return false;
    }
    e.cfg_AnzMin = angenommen;
    return true;
}

bool NormsignalAnzeigeMaxAendern(NormsignalEingang& e, double wert, const QString& titel) {
    double angenommen = wert;
    if (!genommen(SchreibeAnzeigeMax(e.cfg_Adresse, angenommen), e,
                  titel + QStringLiteral(" pEdit_AnzMax"))) {
        return false;
    }
    e.cfg_AnzMax = angenommen;
    return true;
}

void NormsignalNachlesen(LiveLoggerFenster& f) {
    LoggerDokument& d = f.dokument();
    const std::int32_t kanaele = std::min(d.P_Serien, d.KanalAnzahl());
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const std::int16_t a = d.Kanal(k).Adresse;
        std::int32_t zahl = 0;
        double wert = 0;
        if (LeseDezimalpunkt(a, zahl) < 0) {
            break;
        }
        d.setzeDP(k, zahl);
        if (LeseAnzeigeMin(a, wert) < 0) {
            break;
        }
        d.setzeMin(k, wert);
        if (LeseAnzeigeMax(a, wert) < 0) {
            break;
        }
        d.setzeMax(k, wert);
        if (LeseEinheit(a, zahl) < 0) {
            break;
        }
        d.setzeEinheitCode(k, zahl);
        const std::int16_t status = LeseMessart(a, zahl);
        if (status < 0 && status != -38) {
            break;
        }
        d.setzeMessartCode(k, zahl);
        KanalAlarm alarm = d.Alarm(k);
        if (LeseAlarmUnten(a, alarm.UntereGrenze) < 0 || LeseAlarmOben(a, alarm.ObereGrenze) < 0) {
            break;
        }
        d.setzeAlarm(k, alarm);
    }
    f.live().ZeigeEigenschaften();
    f.live().stand.ErweitertGelesen = false;
    f.einstellungenLesen();
}
