#include "connection/LoggerSteuerung.h"

#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "documents/LoggerDokument.h"

#include <algorithm>

namespace {

std::int16_t ersteAdresse(LiveLoggerFenster& f) {
    return f.dokument().Kanal(1).Adresse;
}

void zeigeFehler(std::int16_t status, Meldungen::Symbol symbol, const QString& titel) {
    ZeigeMeldung(FehlerText(status), Meldungen::Ok, symbol, titel);
}

// A multi-recording logger's memory size changes with every stop and clear.
void leseSpeichergroesseMehrfach(LiveLoggerFenster& f) {
    LoggerDokument& d = f.dokument();
    if (!d.Info_LoggerMehrfach) {
        return;
    }
    std::int32_t groesse = 0;
    if (LeseSpeichergroesse(ersteAdresse(f), true, groesse) >= 0) {
        d.LoggerMaxDatensaetze = groesse;
    }
}

// The state as the clear dialog reads it: straight through the library, no
// retries, so a logger that went away is reported at once.
std::int16_t leseZustandDirekt(std::int16_t adresse, std::int32_t& zustand) {
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    const std::int16_t status = busZugang().transmit(adresse, Befehl::Zustand, &achtung, &wert, &zahl);
    if (status >= 0) {
        zustand = zahl;
    }
    return status;
}

std::int16_t schalterAdresse(LiveLoggerFenster& f, KonfigFlag flag) {
    return flag == KonfigFlag::Hoehenkorrektur ? f.live().schalter.HoehenAdresse : ersteAdresse(f);
}

bool& schalterZustand(GeraeteSchalter& s, KonfigFlag flag) {
    switch (flag) {
    case KonfigFlag::TastenStoppGesperrt:
        return s.TastenSperre;
    case KonfigFlag::Hoehenkorrektur:
        return s.HoehenKorrektur;
    default:
        return s.AlarmHalten;
    }
}

} // namespace

bool LoggerHatDaten(LiveLoggerFenster& f) {
    const LoggerDokument& d = f.dokument();
    return d.P_Datensaetze > 0 || (d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0);
}

bool LoggerZeichnetAuf(LiveLoggerFenster& f) {
    const LoggerDokument& d = f.dokument();
    return d.LoggerAktiv && !d.P_LoggerHalted;
}

bool LoggerStop(LiveLoggerFenster& f) {
    const std::int16_t status = StoppeAufzeichnung(ersteAdresse(f));
    if (status < 0) {
        zeigeFehler(status, Meldungen::Ausrufezeichen, f.titel());
        return false;
    }
    // The stop key and menu entry follow the state read below.
    leseSpeichergroesseMehrfach(f);
    f.live().titel = f.titel();
    f.live().LeseLoggerZustand();
    f.einstellungenLesen();
    f.menuesAktualisieren();
    return true;
}

namespace {

// `gestoppt`: the recording was stopped just before. The state read after a
// stop reports no stored values (state 0), yet the memory still holds them,
// so the clear is sent whatever the window believes.
bool loescheLogger(LiveLoggerFenster& f, bool gestoppt) {
    LoggerDokument& d = f.dokument();
    const std::int16_t adresse = ersteAdresse(f);
    if (d.Info_LoggerMehrfach) {
        WaehleAufzeichnung(adresse, -1);
    }
    d.DatenAusAufzeichnung = false;
    d.Info_LMA_AufzeichnungsIndex = 0;
    if (gestoppt || LoggerHatDaten(f)) {
        const std::int16_t status = LoescheSpeicher(adresse);
        if (status < 0) {
            zeigeFehler(status, Meldungen::Information, LadeText(14) + Doppelpunkt() + f.titel());
            return false;
        }
        leseSpeichergroesseMehrfach(f);
        d.Info_LMA_InfosGeladen = false;
    }
    f.live().titel = f.titel();
    f.live().LeseLoggerZustand();
    f.menuesAktualisieren();
    return true;
}

} // namespace

bool LoggerClear(LiveLoggerFenster& f) {
    return loescheLogger(f, false);
}

bool LoggerStore(LiveLoggerFenster& f) {
    const std::int16_t status = SetzeZustand(ersteAdresse(f), LoggerZustandCode::StartZeit, 0);
    if (status < 0) {
        zeigeFehler(status, Meldungen::Ausrufezeichen, f.titel());
        return false;
    }
    f.einstellungenLesen();
    return true;
}

bool EinstellungAendernVorbereiten(LiveLoggerFenster& f) {
    const bool daten = LoggerHatDaten(f);
    const bool aufzeichnung = LoggerZeichnetAuf(f);
    if (!daten && !aufzeichnung) {
        return true;
    }
    const QChar umbruch(QLatin1Char('\n'));
    if (daten && aufzeichnung) {
        // Data of a running recording are never thrown away from here: the
        // user stops the logger knowingly first.
        ZeigeMeldung(LadeText(772) + umbruch + LadeText(773), Meldungen::Ok, Meldungen::Ausrufezeichen,
                     f.titel());
        return false;
    }
    const QString frage =
        daten ? LadeText(770) + umbruch + LadeText(771) : LadeText(774) + umbruch + LadeText(775);
    if (ZeigeMeldung(frage, Meldungen::JaNein, Meldungen::Frage, f.titel()) != Meldungen::AntwortJa) {
        return false;
    }
    if (aufzeichnung && !LoggerStop(f)) {
        return false;
    }
    if (!loescheLogger(f, aufzeichnung)) {
        return false;
    }
    f.einstellungenLesen();
    f.menuesAktualisieren();
    return true;
}

void LeseGeraeteSchalter(LiveLoggerFenster& f) {
    GeraeteSchalter& s = f.live().schalter;
    const LoggerDokument& d = f.dokument();
    const std::int16_t erste = ersteAdresse(f);
    bool zustand = false;
    s.AlarmHaltenMoeglich = LeseKonfigFlag(erste, KonfigFlag::AlarmHalten, zustand) >= 0;
    s.AlarmHalten = s.AlarmHaltenMoeglich && zustand;
    zustand = false;
    s.TastenSperreMoeglich = LeseKonfigFlag(erste, KonfigFlag::TastenStoppGesperrt, zustand) >= 0;
    s.TastenSperre = s.TastenSperreMoeglich && zustand;
    s.HoehenKorrekturMoeglich = false;
    s.HoehenKorrektur = false;
    s.HoehenAdresse = 0;
    const std::int32_t kanaele = std::min(d.P_Serien, d.KanalAnzahl());
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        std::int32_t meter = 0;
        const std::int16_t adresse = d.Kanal(k).Adresse;
        if (LeseHoehe(adresse, meter) < 0) {
            continue;
        }
        s.HoehenAdresse = adresse;
        zustand = false;
        s.HoehenKorrekturMoeglich = LeseKonfigFlag(adresse, KonfigFlag::Hoehenkorrektur, zustand) >= 0;
        s.HoehenKorrektur = s.HoehenKorrekturMoeglich && zustand;
        break;
    }
    s.gelesen = true;
}

bool SchalterAendern(LiveLoggerFenster& f, KonfigFlag flag, bool neu) {
    GeraeteSchalter& s = f.live().schalter;
    if (!s.gelesen) {
        LeseGeraeteSchalter(f);
    }
    if (neu == schalterZustand(s, flag)) {
        return false;
    }
    const std::int16_t adresse = schalterAdresse(f, flag);
    bool gesetzt = neu;
    std::int16_t status = SchreibeKonfigFlag(adresse, flag, gesetzt);
    if (status == -38 && EinstellungAendernVorbereiten(f)) {
        gesetzt = neu;
        status = SchreibeKonfigFlag(adresse, flag, gesetzt);
    }
    if (status >= 0) {
        schalterZustand(s, flag) = gesetzt;
        return true;
    }
    if (status == -38) {
        return true;
    }
    zeigeFehler(status, Meldungen::Information, f.titel());
    return false;
}

bool AlarmZuruecksetzen(LiveLoggerFenster& f) {
    const LoggerDokument& d = f.dokument();
    const std::int32_t kanaele = std::min(d.P_Serien, d.KanalAnzahl());
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const std::int16_t status = QuittiereAlarm(d.Kanal(k).Adresse);
        if (status < 0) {
            zeigeFehler(status, Meldungen::Information, f.titel());
            return false;
        }
    }
    return true;
}

std::vector<LiveLoggerFenster*> LoeschbareLogger(const std::vector<LiveLoggerFenster*>& alle) {
    std::vector<LiveLoggerFenster*> liste;
    std::copy_if(alle.begin(), alle.end(), std::back_inserter(liste),
                 [](LiveLoggerFenster* f) { return LoggerHatDaten(*f); });
    return liste;
}

std::vector<LiveLoggerFenster*> StoppbareLogger(const std::vector<LiveLoggerFenster*>& alle) {
    std::vector<LiveLoggerFenster*> liste;
    std::copy_if(alle.begin(), alle.end(), std::back_inserter(liste),
                 [](LiveLoggerFenster* f) { return LoggerZeichnetAuf(*f); });
    return liste;
}

bool LoggerStoppenAblauf(const std::vector<LiveLoggerFenster*>& markiert, bool einzigerLogger) {
    const Meldungen::Knoepfe knoepfe = einzigerLogger ? Meldungen::JaNein : Meldungen::JaNeinAbbrechen;
    for (LiveLoggerFenster* f : markiert) {
        f->live().titel = f->titel();
        f->live().LeseLoggerZustand();
        if (!LoggerZeichnetAuf(*f)) {
            continue;
        }
        if (f->dokument().Geaendert) {
            const int antwort = ZeigeMeldung(LadeText(722), knoepfe, Meldungen::Frage, f->titel());
            if (antwort == Meldungen::AntwortAbbrechen) {
                return false;
            }
            if (antwort == Meldungen::AntwortJa) {
                f->speichernUnter();
            }
        }
        QString frage = LadeText(780);
        if (!f->dokument().P_IsEchtzeitLogger) {
            // Without a clock the logger cannot date what it kept.
            frage = LadeText(779) + QLatin1Char('\n') + frage;
        }
        const int antwort = ZeigeMeldung(frage, knoepfe, Meldungen::Frage, f->titel());
        if (antwort == Meldungen::AntwortAbbrechen) {
            return false;
        }
        if (antwort == Meldungen::AntwortJa) {
            LoggerStop(*f);
        }
    }
    return true;
}

bool LoggerLoeschenAblauf(const std::vector<LiveLoggerFenster*>& markiert, const QString& titel) {
    if (ZeigeMeldung(LadeText(603), Meldungen::OkAbbrechen, Meldungen::Frage, titel) !=
        Meldungen::AntwortOk) {
        return false;
    }
    // First every recording logger is stopped, then the stopped and halted
    // ones are cleared: a logger is never cleared while it records. A logger
    // whose state cannot be read drops out with its message; the others go on.
    std::vector<LiveLoggerFenster*> gestoppt;
    std::vector<LiveLoggerFenster*> erreicht;
    for (LiveLoggerFenster* f : markiert) {
        std::int32_t zustand = 0;
        const std::int16_t status = leseZustandDirekt(ersteAdresse(*f), zustand);
        if (status < 0) {
            zeigeFehler(status, Meldungen::Ausrufezeichen, f->titel());
            continue;
        }
        erreicht.push_back(f);
        if (zustand == LoggerZustandCode::Aufzeichnung && LoggerStop(*f)) {
            gestoppt.push_back(f);
        }
    }
    bool ok = erreicht.size() == markiert.size();
    for (LiveLoggerFenster* f : erreicht) {
        std::int32_t zustand = 0;
        const std::int16_t status = leseZustandDirekt(ersteAdresse(*f), zustand);
        if (status < 0) {
            zeigeFehler(status, Meldungen::Ausrufezeichen, f->titel());
            ok = false;
            continue;
        }
        const LoggerDokument& d = f->dokument();
        const bool vorherGestoppt = std::find(gestoppt.begin(), gestoppt.end(), f) != gestoppt.end();
        if ((d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0) || zustand == LoggerZustandCode::Angehalten ||
            vorherGestoppt) {
            loescheLogger(*f, vorherGestoppt);
        }
    }
    // A logger that answered once is read again, also when it was stopped
    // but not cleared: its window shows what it now holds.
    for (LiveLoggerFenster* f : erreicht) {
        f->einstellungenLesen();
    }
    return ok;
}
