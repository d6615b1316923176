#include "connection/LiveLogger.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"

#include <algorithm>
#include <cmath>

namespace {

// A logger has at most ten channels, so a secondary channel is at most nine
// steps from its first one.
constexpr int MaxKanalSchritte = 9;
// The clock is read again when the last reading is older than this.
constexpr double UhrGueltigTage = 30.0 / 86400.0;
// A logger clock this far from the computer's is worth a question.
constexpr double UhrAbweichungTage = 0.006944;
constexpr int TypByteIntervallImPoll = 0x23;

QString fehlerPrefix() {
    return shell().FehlerPrefix.isEmpty() ? LadeText(702) + QLatin1Char(' ') : shell().FehlerPrefix;
}

QString prefixStatus(std::int16_t status) {
    return fehlerPrefix() + QString::number(status);
}

QString datumLangeZeit(double ole) {
    return DatumText(ole) + QStringLiteral(", ") + ZeitText(ole);
}

QString datumKurzeZeit(double ole) {
    const QDateTime t = AusOleDatum(std::round(ole * 86400.0) / 86400.0);
    if (!t.isValid()) {
        return {};
    }
    const auto zwei = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return DatumText(ole) + QStringLiteral(", ") + zwei(t.time().hour()) + regionalwerte().sTime +
           zwei(t.time().minute());
}

// A current value with the channel's decimal places and the regional sign.
QString wertText(double wert, std::int32_t dp) {
    QString text = QString::number(wert, 'f', dp >= 1 && dp <= 8 ? dp : 0);
    text.replace(QLatin1Char('.'), regionalwerte().sDecimal);
    return text;
}

bool istPulszaehler(std::int32_t id) {
    return TypByte(id) == TypBytePulszaehler;
}

} // namespace

QString LoggerZeilenText(int zeile) {
    static constexpr std::array<int, LoggerZeilenMax> texte{901, 956, 907, 904, 905, 957, 601};
    return zeile >= 0 && zeile < LoggerZeilenMax ? LadeText(texte[std::size_t(zeile)]) : QString();
}

QString MesswertZeilenText(int zeile) {
    static constexpr std::array<int, 4> texte{914, 343, 343, 906};
    return zeile >= 0 && zeile < 4 ? LadeText(texte[std::size_t(zeile)]) : QString();
}

bool IstSchnittstellenID(std::int32_t id) {
    const std::uint32_t oben = std::uint32_t(id) >> 20;
    return oben == 0x381 || oben == 0x981;
}

std::int32_t VorigeKanalID(std::int32_t id) {
    std::array<int, 8> ziffern{};
    const std::uint32_t roh = std::uint32_t(id);
    for (int i = 0; i < 8; ++i) {
        ziffern[std::size_t(i)] = int((roh >> (4 * (7 - i))) & 0xF);
    }
    // The trailing run of decimal digits counts in decimal (as KanalID does);
    // a borrow out of it goes on in hexadecimal through the leading digits.
    int erste = 8;
    while (erste > 0 && ziffern[std::size_t(erste - 1)] <= 9) {
        --erste;
    }
    const auto abziehen = [&](int von, int bis, int hoechste) {
        for (int i = bis - 1; i >= von; --i) {
            if (ziffern[std::size_t(i)] > 0) {
                --ziffern[std::size_t(i)];
                return true;
            }
            ziffern[std::size_t(i)] = hoechste;
        }
        return false;
    };
    if (!abziehen(erste, 8, 9)) {
        abziehen(0, erste, 15);
    }
    std::uint32_t ergebnis = 0;
    for (int i = 0; i < 8; ++i) {
        ergebnis = (ergebnis << 4) | std::uint32_t(ziffern[std::size_t(i)]);
    }
    return std::int32_t(ergebnis);
}

InfoGitter InfoErweitertTexte(const LoggerDokument& d) {
    InfoGitter g;
    const std::int32_t kanaele = std::min(d.P_Serien, d.KanalAnzahl());
    bool zaehler = false;
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        zaehler = zaehler || d.Erweitert(k).Zaehlereingang;
    }
    const bool schnittstelle = IstSchnittstellenID(d.ID);
    g.spalten.resize(std::size_t(2 + std::max(kanaele, 0)));
    auto& gruppe = g.spalten[0];
    auto& eintrag = g.spalten[1];
    gruppe[0] = gruppe[1] = LadeText(schnittstelle ? 932 : 859);
    eintrag[0] = LadeText(860);
    eintrag[1] = LadeText(861);
    gruppe[2] = gruppe[3] = LadeText(862);
    gruppe[4] = gruppe[5] = LadeText(863);
    eintrag[2] = eintrag[4] = LadeText(864);
    eintrag[3] = eintrag[5] = LadeText(865);
    gruppe[6] = gruppe[7] = LadeText(zaehler ? 850 : 854);
    eintrag[6] = LadeText(zaehler ? 851 : 855);
    eintrag[7] = LadeText(zaehler ? 853 : 856);

    bool messbereich = false;
    bool korrektur = false;
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const KanalInfo& info = d.Kanal(k);
        const KanalErweitert& e = d.Erweitert(k);
        auto& s = g.spalten[std::size_t(k + 1)];
        s[0] = QString::number(info.Adresse);
        s[1] = info.KanalID;
        s[2] = KurzDezimalText(info.Min, info.DP) + QStringLiteral("...") +
               KurzDezimalText(info.Max, info.DP) + QLatin1Char(' ') + info.Einheit;
        s[3] = info.Messart;
        if (!e.Gueltig) {
            continue;
        }
        if (e.SensorMin != info.Min || e.SensorMax != info.Max || e.SensorEinheitCode != info.EinheitCode ||
            e.SensorMessartCode != info.MessartCode) {
            messbereich = true;
            s[4] = KurzDezimalText(e.SensorMin, e.SensorDP) + QStringLiteral("..") +
                   KurzDezimalText(e.SensorMax, e.SensorDP) + QLatin1Char(' ') + e.SensorEinheit;
            s[5] = e.SensorMessart;
        }
        if (e.Zaehlereingang) {
            korrektur = true;
            s[6] = MitAnzahl(e.ZaehlerMaximum, 852);
            s[7] = QString::number(e.ZaehlerFenster) + QLatin1Char(' ') + LadeText(870);
        } else if (e.KorrekturVorhanden) {
            korrektur = true;
            s[6] = KurzDezimalText(e.Offset, info.DP) + info.Einheit;
            s[7] = KurzDezimalText(e.Skalierung, info.DP) + QLatin1Char('%');
        }
    }
    g.zeileSichtbar = {true, true, true, true, messbereich, messbereich, korrektur, korrektur};
    return g;
}

LiveLogger::LiveLogger(LoggerDokument& dokument) : d_(dokument) {}

std::int16_t LiveLogger::adresse() const {
    return d_.Kanal(1).Adresse;
}

// ---- messages ----------------------------------------------------------------

void LiveLogger::meldung(const QString& text, int symbol, const QString& titelText) {
    if (!automatisch) {
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Symbol(symbol), titelText);
    }
}

int LiveLogger::frage(const QString& text, int knoepfe, int symbol, const QString& titelText) {
    // Nobody answers for the automatic reading: the cautious answer holds.
    if (automatisch) {
        return Meldungen::vorsichtigsteAntwort(Meldungen::Knoepfe(knoepfe));
    }
    return ZeigeMeldung(text, Meldungen::Knoepfe(knoepfe), Meldungen::Symbol(symbol), titelText);
}

bool LiveLogger::schrittFehler(std::int16_t status, const QString& schritt) {
    meldung(FehlerText(status), Meldungen::Information, titel + Doppelpunkt() + schritt);
    return false;
}

bool LiveLogger::verloren() {
    meldung(LadeText(703), Meldungen::Ausrufezeichen, titel);
    return false;
}

void LiveLogger::fortschrittMelden(int prozent) {
    if (fortschritt) {
        fortschritt(prozent, oeffnenText_);
    }
}

QString LiveLogger::datensaetzeText(std::int32_t n) const {
    QString text = QString::number(n);
    if (d_.LoggerMaxDatensaetze > 0) {
        text += QStringLiteral(" (max.") + QString::number(d_.LoggerMaxDatensaetze) + QLatin1Char(')');
    }
    return text;
}

// ---- opening -------------------------------------------------------------------

bool LiveLogger::Oeffnen(std::int16_t quelladresse) {
    // One channel at the window's address until the logger tells more.
    d_.DatenRedimensionieren(DatenKopf{});
    d_.setzeAdresse(1, quelladresse);
    oeffnenText_ =
        LadeText(250) + Doppelpunkt() + LadeText(911) + QLatin1Char(' ') + QString::number(quelladresse);
    fortschrittMelden(0);
    fortschrittMelden(10);

    d_.P_IsEchtzeitLogger = true;
    if (!LoggerIdentifizieren()) {
        d_.FormSollEntladenWerden = true;
        return false;
    }
    fortschrittMelden(33);
    if (!LeseEigenschaften()) {
        d_.FormSollEntladenWerden = true;
        return false;
    }
    if (zeigen) {
        zeigen();
    }
    LeseLoggerZustand();
    ZeigeEigenschaften();
    ZeigeMesswerte();
    fortschrittMelden(66);
    d_.DatenGeladen = false;
    d_.DatenLoeschen();
    fortschrittMelden(100);
    return true;
}

bool LiveLogger::LoggerIdentifizieren() {
    std::int16_t erste = adresse();
    std::int32_t kanaele = 1;
    if (!ersterKanalSuchen(erste, kanaele)) {
        return false;
    }

    // The channel records, sized for the logger; no data part yet.
    DatenKopf kopf;
    kopf.P_Daten_Serien = kanaele;
    d_.DatenRedimensionieren(kopf);
    d_.DatenLoeschen();
    d_.setzeAdresse(1, erste);
    d_.P_Serien = kanaele;
    anzeige.kanaele.assign(std::size_t(kanaele), MesswertSpalte{});

    const std::int16_t status = RuecksetzeLesePosition(erste);
    if (status < 0) {
        return schrittFehler(status, LadeText(463));
    }
    int systemfehlerAntwort = 0;
    if (!systemfehlerPruefen(erste, systemfehlerAntwort, LadeText(464), LadeText(465)) ||
        !programmkennungLesen(erste)) {
        return false;
    }
    std::int32_t id = 0;
    if (!kennungUndSpeicherLesen(erste, id)) {
        return false;
    }

    QStringList ids;
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const std::int32_t kanalID = KanalID(id, k);
        ids << IDText(kanalID);
        if (!kanalLesen(k, kanalID)) {
            return false;
        }
    }
    anzeige.id = ids.join(QStringLiteral(" - "));

    // The second channel's system error is cleared with the first one's
    // answer, or asked about when that was not yes.
    return kanaele <= 1 ||
           systemfehlerPruefen(d_.Kanal(2).Adresse, systemfehlerAntwort, LadeText(466), LadeText(467));
}

bool LiveLogger::ersterKanalSuchen(std::int16_t& erste, std::int32_t& kanaele) {
    const QString kanalzahlLesen = LadeText(460);
    std::int16_t status = LeseKanalzahl(erste, kanaele);
    if (status < 0 && !IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, kanalzahlLesen);
    }
    // Opened on a secondary channel: each step goes to the channel with the
    // preceding ID until the first channel answers with its count.
    for (int schritt = 0; kanaele == SekundaerKanal; ++schritt) {
        if (schritt == MaxKanalSchritte) {
            return schrittFehler(-36, kanalzahlLesen);
        }
        std::int32_t id = 0;
        status = LeseID(erste, id);
        if (status < 0) {
            return schrittFehler(status, LadeText(461));
        }
        status = LeseAdresseZuID(VorigeKanalID(id), erste);
        if (status < 0) {
            return schrittFehler(status, LadeText(462));
        }
        status = LeseKanalzahl(erste, kanaele);
        if (status < 0 && !IstNichtUnterstuetzt(status)) {
            return schrittFehler(status, kanalzahlLesen);
        }
    }
    return true;
}

bool LiveLogger::systemfehlerPruefen(std::int16_t kanalAdresse, int& antwort, const QString& lesenSchritt,
                                     const QString& ruecksetzenSchritt) {
    std::int32_t statuswort = 0;
    std::int16_t status = LeseStatuswort(kanalAdresse, statuswort);
    if (status < 0) {
        return schrittFehler(status, lesenSchritt);
    }
    if (!HatSystemfehler(statuswort)) {
        return true;
    }
    if (antwort != Meldungen::AntwortJa) {
        antwort = frage(LadeText(727), Meldungen::JaNein, Meldungen::Frage, titel);
    }
    if (antwort == Meldungen::AntwortJa) {
        status = LoescheSystemfehler(kanalAdresse, statuswort);
        if (status < 0) {
            return schrittFehler(status, ruecksetzenSchritt);
        }
    }
    return true;
}

bool LiveLogger::programmkennungLesen(std::int16_t erste) {
    Programmkennung programm;
    const std::int16_t status = LeseProgrammkennung(erste, programm);
    if (status < 0) {
        return schrittFehler(status, LadeText(468));
    }
    d_.ProgVersion = programm.version;
    d_.ProgKennung = programm.kennung;
    if (programm.kennung == 32 && (programm.version == 52 || programm.version == 53)) {
        meldung(LadeText(704), Meldungen::Information, titel);
    }
    stand.NormsignalMoeglich = programm.kennung == 75;
    return true;
}

bool LiveLogger::kennungUndSpeicherLesen(std::int16_t erste, std::int32_t& id) {
    std::int16_t status = LeseID(erste, id);
    if (status < 0) {
        return schrittFehler(status, LadeText(461));
    }
    d_.ID = id;
    d_.P_LoggerTyp = TypText(id);
    d_.setzeKanalID(1, IDText(id));
    anzeige.typ = d_.P_LoggerTyp;
    anzeige.typBeschriftung = d_.P_LoggerTyp.trimmed().isEmpty() ? QString() : LadeText(918);
    anzeige.version = LadeText(935) + Doppelpunkt() + LoggerDokument::VersionText(d_.ProgVersion);

    std::int32_t aufzeichnungen = 0;
    d_.Info_LoggerMehrfach = LeseAufzeichnungsanzahl(erste, aufzeichnungen) >= 0;

    std::int32_t groesse = 0;
    status = LeseSpeichergroesse(erste, d_.Info_LoggerMehrfach, groesse);
    if (status < 0 && !IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(469));
    }
    d_.LoggerMaxDatensaetze = groesse;
    return true;
}

bool LiveLogger::kanalLesen(std::int32_t k, std::int32_t kanalID) {
    d_.setzeKanalID(k, IDText(kanalID));
    std::int16_t kanalAdresse = 0;
    std::int16_t status = LeseAdresseZuID(kanalID, kanalAdresse);
    if (status < 0) {
        return schrittFehler(status, LadeText(462));
    }
    d_.setzeAdresse(k, kanalAdresse);
    std::int32_t dp = 0;
    status = LeseDezimalpunkt(kanalAdresse, dp);
    if (status < 0) {
        return schrittFehler(status, LadeText(470));
    }
    d_.setzeDP(k, dp);
    double grenze = 0;
    status = LeseAnzeigeMin(kanalAdresse, grenze);
    if (status >= 0) {
        d_.setzeMin(k, grenze);
    } else if (!IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(471));
    }
    status = LeseAnzeigeMax(kanalAdresse, grenze);
    if (status >= 0) {
        d_.setzeMax(k, grenze);
    } else if (!IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(472));
    }
    // When the logger does not tell its measuring kind, the code just read
    // for the unit stands in for it.
    std::int32_t code = 0;
    status = LeseEinheit(kanalAdresse, code);
    if (status >= 0) {
        d_.setzeEinheitCode(k, code);
    } else if (!IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(473));
    }
    status = LeseMessart(kanalAdresse, code);
    if (status < 0 && !IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(474));
    }
    d_.setzeMessartCode(k, code);
    return true;
}

bool LiveLogger::LeseEigenschaften() {
    const std::int16_t erste = adresse();
    bool ergebnis = true;

    std::int32_t intervall = 0;
    std::int16_t status = LeseIntervall(erste, intervall);
    if (status < 0) {
        return schrittFehler(status, LadeText(475));
    }
    d_.P_Zykluszeit = intervall;
    anzeige.logger[ZeileIntervall] = DauerText(intervall);

    bool gesetzt = false;
    status = LeseKonfigFlag(erste, KonfigFlag::Ringspeicher, gesetzt);
    if (IstNichtUnterstuetzt(status)) {
        // A logger that cannot report the flag overwrites its oldest values.
        d_.LoggerRingMemory = true;
        anzeige.logger[ZeileSpeicher] = LadeText(958);
    } else if (status < 0) {
        schrittFehler(status, LadeText(476));
        ergebnis = false;
    } else {
        d_.LoggerRingMemory = gesetzt;
    }
    // Not reported (-38) means the PC may stop and restart the recording.
    gesetzt = false;
    status = LeseKonfigFlag(erste, KonfigFlag::NichtStoppbar, gesetzt);
    if (status < 0 && !IstNichtUnterstuetzt(status)) {
        return schrittFehler(status, LadeText(477));
    }
    d_.P_IsNotStopable = gesetzt;

    QStringList namen;
    for (std::int32_t k = 1; k <= d_.P_Serien; ++k) {
        QString name;
        status = LeseName(d_.Kanal(k).Adresse, name);
        if (IstNichtUnterstuetzt(status)) {
            d_.LoggerBezeichner = false;
            name.clear();
        } else if (status < 0) {
            return schrittFehler(status, LadeText(478));
        } else {
            d_.LoggerBezeichner = true;
        }
        d_.setzeBezeichner(k, name);
        namen << d_.Kanal(k).Bezeichner;
    }
    if (d_.LoggerBezeichner && d_.Filename.isEmpty() && d_.MyName().isEmpty() && !namen.isEmpty()) {
        if (namen.size() == 1) {
            d_.setzeMyName(namen.front());
        } else if (namen.size() == 2) {
            d_.setzeMyName(namen.join(QStringLiteral(" - ")));
        } else {
            d_.setzeMyName(namen.front() + QStringLiteral(" ... ") + namen.back());
        }
    }

    ZeigeEigenschaften();

    if (programmeinstellungen().autoZeitabgleich && StelleUhrJetzt(erste) >= 0) {
        // The logger needs a moment before its clock reads the new time.
        Warte(1.0f);
    }

    double lokal = 0;
    const std::int16_t uhrStatus = leseUhr(lokal);
    zeigeUhr(uhrStatus, lokal);
    if (d_.P_IsEchtzeitLogger && !stand.StartLaeuft && !automatisch &&
        std::fabs(d_.Loggerzeit - JetztOle()) >= UhrAbweichungTage) {
        const QString text =
            LadeText(734) + QStringLiteral("10") + LadeText(735) + QLatin1Char('\n') + LadeText(736);
        if (frage(text, Meldungen::JaNein, Meldungen::Frage,
                  d_.P_LoggerTyp + QLatin1Char(' ') + IDText(d_.ID)) == Meldungen::AntwortJa) {
            UhrStellen();
        }
    }
    return ergebnis;
}

void LiveLogger::ZeigeEigenschaften() {
    const std::int32_t kanaele = std::min(d_.P_Serien, d_.KanalAnzahl());
    anzeige.kanaele.resize(std::size_t(std::max(kanaele, 1)));
    anzeige.namenZeile = d_.LoggerBezeichner;
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        // The texts follow the program's language at the time of showing.
        d_.setzeEinheitCode(k, d_.Kanal(k).EinheitCode);
        d_.setzeMessartCode(k, d_.Kanal(k).MessartCode);
        auto& spalte = anzeige.kanaele[std::size_t(k - 1)];
        spalte.bezeichner = d_.Kanal(k).Bezeichner;
        spalte.messart = d_.Kanal(k).Messart;
    }
}

// ---- state -----------------------------------------------------------------------

QString LiveLogger::ZustandsText(std::int32_t s, double v) {
    if (!stand.StartInfoWert || *stand.StartInfoWert != v) {
        // A real-time logger gives its start as a time in standard time,
        // another logger the minutes until the start.
        const double jetzt = JetztOle();
        const double start = d_.P_IsEchtzeitLogger ? v - zeitzone().aktuellerVersatz : jetzt + v / 1440.0;
        const QString bei = QLatin1Char(' ') + LadeText(964) + QLatin1Char(' ');
        stand.StartZeitText = DatumText(start) + bei + ZeitText(start);
        stand.StartHeuteText = DatumText(jetzt) + bei + ZeitText(jetzt);
        stand.StartInfoWert = v;
    }
    d_.P_LoggerHalted = false;
    const QString zeilenende = QStringLiteral(", ") + QLatin1Char('\n');
    switch (s) {
    case LoggerZustandCode::Gestoppt:
        return LadeText(670);
    case LoggerZustandCode::Aufzeichnung:
        return LadeText(671);
    case LoggerZustandCode::StartNachAlarm:
        return v != 0 ? LadeText(675) + stand.StartZeitText + zeilenende + LadeText(676)
                      : LadeText(672) + zeilenende + LadeText(673);
    case LoggerZustandCode::StartExtern:
        return v != 0 ? LadeText(675) + stand.StartZeitText + zeilenende + LadeText(677)
                      : LadeText(672) + zeilenende + LadeText(674);
    case LoggerZustandCode::StartZeit:
        return LadeText(678) + QLatin1Char(' ') +
               (v == 0 && !d_.P_IsEchtzeitLogger ? stand.StartHeuteText : stand.StartZeitText);
    case LoggerZustandCode::Angehalten:
        d_.P_LoggerHalted = true;
        return LadeText(679);
    default:
        return {};
    }
}

void LiveLogger::zustandAbbrechen(std::int16_t status) {
    anzeige.loggerMeldung = prefixStatus(status);
    anzeige.logger[ZeileIntervall].clear();
    anzeige.logger[ZeileErster] = anzeige.logger[ZeileLetzter] = QStringLiteral("---");
}

void LiveLogger::LeseLoggerZustand() {
    if (d_.P_Serien <= 0) {
        return;
    }
    const std::int16_t erste = adresse();
    LoggerZustand zustand;
    std::int16_t status = LeseZustand(erste, zustand);
    if (status < 0) {
        zustandAbbrechen(status);
        return;
    }
    const std::int32_t s = zustand.zustand;
    double letzteZeit = 0;
    bool letzteZeitGefragt = false;
    if (d_.P_IsEchtzeitLogger && s != LoggerZustandCode::Gestoppt && s != LoggerZustandCode::Angehalten) {
        letzteZeitGefragt = true;
        status = LeseLetzteZeit(erste, letzteZeit);
        if (status < 0 && !IstNichtUnterstuetzt(status)) {
            zustandAbbrechen(status);
            return;
        }
        anzeige.loggerMeldung = ZustandsText(s, letzteZeit);
    } else {
        anzeige.loggerMeldung = ZustandsText(s, std::trunc(zustand.startInfo));
    }

    if (d_.Info_LoggerMehrfach) {
        std::int32_t anzahl = 0;
        if (LeseAufzeichnungsanzahl(erste, anzahl) < 0) {
            d_.Info_LMA_Anzahl = 0;
            anzeige.loggerZeilen = ZeileAufzeichnungen;
        } else {
            if (anzahl != d_.Info_LMA_Anzahl) {
                d_.Info_LMA_InfosGeladen = false;
            }
            d_.Info_LMA_Anzahl = anzahl;
            anzeige.loggerZeilen = LoggerZeilenMax;
            anzeige.logger[ZeileAufzeichnungen] = QString::number(anzahl);
            std::int32_t groesse = 0;
            std::int32_t frei = 0;
            if (LeseSpeichergroesse(erste, true, groesse) >= 0) {
                d_.LoggerMaxDatensaetze = groesse;
                if (LeseFreieAufzeichnungen(erste, frei) >= 0) {
                    anzeige.logger[ZeileAufzeichnungen] = QString::number(anzahl) + QStringLiteral(" (") +
                                                          MitAnzahl(frei, 869) + QLatin1Char(')');
                }
            }
        }
    } else {
        anzeige.loggerZeilen = ZeileAufzeichnungen;
    }

    d_.LoggerAktiv = s != LoggerZustandCode::Gestoppt;
    if (d_.LoggerAktiv) {
        const std::int32_t vorher = d_.P_Datensaetze;
        std::int32_t anzahl = 0;
        status = LeseDatensaetze(erste, anzahl);
        if (status < 0) {
            anzeige.logger[ZeileDatensaetze] = prefixStatus(status);
            return;
        }
        d_.P_Datensaetze = std::max(anzahl, 0);
        if (d_.P_Datensaetze > 0) {
            if (!(d_.ProgKennung == 32 && d_.ProgVersion < 21)) {
                if (d_.P_IsEchtzeitLogger) {
                    if (!letzteZeitGefragt) {
                        status = LeseLetzteZeit(erste, letzteZeit);
                        if (status < 0 && !IstNichtUnterstuetzt(status)) {
                            zustandAbbrechen(status);
                            return;
                        }
                    }
                    if (status >= 0) {
                        d_.LoggerStopp = letzteZeit;
                    }
                } else {
                    // The value says how long until the next value: the
                    // last one was taken an interval before that.
                    LoggerZustand frisch;
                    status = LeseZustand(erste, frisch);
                    if (status < 0) {
                        zustandAbbrechen(status);
                        return;
                    }
                    d_.LoggerStopp = JetztOle() - (d_.P_Zykluszeit - frisch.startInfo) / 86400.0 +
                                     zeitzone().aktuellerVersatz;
                }
            } else if (d_.P_Datensaetze != vorher) {
                // Old firmware cannot tell; a new value was taken just now.
                d_.LoggerStopp = JetztOle() + zeitzone().aktuellerVersatz;
            }
            d_.LoggerStart = d_.LoggerStopp - (d_.P_Datensaetze - 1.0) * d_.P_Zykluszeit / 86400.0;
        } else {
            d_.LoggerStart = 0;
        }
    } else {
        d_.P_Datensaetze = 0;
    }

    ZeigeLoggerinfo();
    if (zustandGelesen) {
        zustandGelesen();
    }

    ++stand.BatterieZaehler;
    if (anzeige.batterie < 100 || stand.BatterieZaehler > 9) {
        stand.BatterieZaehler = 0;
        std::int32_t prozent = 0;
        status = LeseBatterie(erste, prozent);
        if (status < 0) {
            zustandAbbrechen(status);
            return;
        }
        anzeige.batterie = std::clamp(prozent, 0, 100);
        anzeige.batterieText = QString::number(prozent) + QLatin1Char('%');
    }
    anzeige.aufzeichnungenTab = d_.Info_LoggerMehrfach;
}

void LiveLogger::ZeigeLoggerinfo() {
    anzeige.logger[ZeileDatensaetze] = datensaetzeText(d_.P_Datensaetze);
    anzeige.logger[ZeileIntervall] = DauerText(d_.P_Zykluszeit);
    if (d_.P_Datensaetze <= 0) {
        anzeige.logger[ZeileErster] = anzeige.logger[ZeileLetzter] = QStringLiteral("--");
    } else {
        anzeige.logger[ZeileErster] = datumKurzeZeit(LoggerzeitZuLokal(d_.LoggerStart));
        anzeige.logger[ZeileLetzter] = datumKurzeZeit(LoggerzeitZuLokal(d_.LoggerStopp));
    }
    anzeige.logger[ZeileSpeicher] = LadeText(d_.LoggerRingMemory ? 958 : 959);
}

// ---- extended information ----------------------------------------------------

bool LiveLogger::Register_InfoErweitertLesen() {
    const bool zaehler = istPulszaehler(d_.ID);
    const bool korrekturLesen = !zaehler && !IstSchnittstellenID(d_.ID);
    const std::int32_t kanaele = std::min(d_.P_Serien, d_.KanalAnzahl());
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const std::int16_t a = d_.Kanal(k).Adresse;
        KanalErweitert e = d_.Erweitert(k);
        std::int16_t status = LeseMessbereichEinheit(a, e.SensorEinheitCode);
        if (status < 0) {
            return schrittFehler(status, LadeText(479));
        }
        status = LeseMessbereichDP(a, e.SensorDP);
        if (status < 0) {
            return schrittFehler(status, LadeText(480));
        }
        status = LeseMessbereichMin(a, e.SensorMin);
        if (status < 0) {
            return schrittFehler(status, LadeText(481));
        }
        status = LeseMessbereichMax(a, e.SensorMax);
        if (status < 0) {
            return schrittFehler(status, LadeText(482));
        }
        status = LeseMessbereichMessart(a, e.SensorMessartCode);
        if (status < 0 && !IstNichtUnterstuetzt(status)) {
            return schrittFehler(status, LadeText(483));
        }
        if (zaehler) {
            e.Zaehlereingang = true;
            e.KorrekturVorhanden = true;
            double sekunden = 0;
            status = LeseZaehlzeitraum(a, sekunden);
            if (status >= 0) {
                e.ZaehlerFenster = std::int32_t(std::lround(sekunden));
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, LadeText(484));
            }
            status = LesePulse(a, e.ZaehlerMaximum);
            if (status < 0 && !IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, LadeText(485));
            }
        } else if (korrekturLesen) {
            status = LeseOffsetKorrektur(a, e.Offset);
            if (status >= 0) {
                e.KorrekturVorhanden = true;
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, LadeText(486));
            }
            status = LeseSteigungKorrektur(a, e.Skalierung);
            if (status >= 0) {
                e.KorrekturVorhanden = true;
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, LadeText(487));
            }
        }
        e.Gueltig = true;
        d_.setzeErweitert(k, e);
    }
    return true;
}

// ---- the poll -------------------------------------------------------------------

std::int16_t LiveLogger::leseUhr(double& lokal) {
    if (!d_.P_IsEchtzeitLogger) {
        return -38;
    }
    // Both the moment of the reading and the extrapolation use the same
    // converted "now", so the shown time runs on without a jump.
    const double jetzt = LoggerzeitZuLokal(JetztOle());
    if (std::fabs(jetzt - stand.UhrAbgefragtUm) > UhrGueltigTage) {
        double uhr = 0;
        const std::int16_t status = LeseUhr(adresse(), uhr);
        if (status < 0) {
            stand.UhrAbgefragtUm = stand.UhrWert = 0;
            return status;
        }
        stand.UhrAbgefragtUm = jetzt;
        stand.UhrWert = LoggerzeitZuLokal(uhr);
        lokal = stand.UhrWert;
        return 0;
    }
    lokal = jetzt + (stand.UhrWert - stand.UhrAbgefragtUm);
    return 0;
}

bool LiveLogger::zeigeUhr(std::int16_t status, double lokal) {
    d_.P_IsEchtzeitLogger = false;
    bool weiter = true;
    if (IstNichtUnterstuetzt(status)) {
        d_.Loggerzeit = JetztOle();
        anzeige.logger[ZeileLoggerzeit] = datumLangeZeit(d_.Loggerzeit);
    } else if (IstVerbindungVerloren(status)) {
        weiter = false;
    } else if (status != 0) {
        anzeige.logger[ZeileLoggerzeit] = prefixStatus(status);
    } else {
        d_.P_IsEchtzeitLogger = true;
        d_.Loggerzeit = lokal;
        anzeige.logger[ZeileLoggerzeit] = datumLangeZeit(lokal);
    }
    anzeige.uhrKnopf = d_.P_IsEchtzeitLogger;
    return weiter;
}

bool LiveLogger::LeseEchtzeit() {
    double lokal = 0;
    std::int16_t status = leseUhr(lokal);
    if (!zeigeUhr(status, lokal)) {
        return verloren();
    }
    if (status != 0 && !IstNichtUnterstuetzt(status)) {
        LeseLoggerZustand();
        return true;
    }

    const std::int16_t erste = adresse();
    bool zustandGelesenJetzt = false;
    ++stand.PollZaehler;
    if (stand.PollZaehler % 4 == 0) {
        std::int32_t anzahl = 0;
        status = LeseDatensaetze(erste, anzahl);
        if (IstVerbindungVerloren(status)) {
            return verloren();
        }
        if (status < 0) {
            anzeige.keineDaten = LadeText(778);
            anzeige.logger[ZeileDatensaetze] = QStringLiteral("---");
        } else {
            anzeige.keineDaten = anzahl <= 0 ? LadeText(778)
                                             : LadeText(778) + QLatin1Char('\n') + LadeText(782) +
                                                   QLatin1Char('\n') + LadeText(783);
            if (anzahl != d_.P_Datensaetze) {
                d_.P_Datensaetze = anzahl;
                LeseLoggerZustand();
                zustandGelesenJetzt = true;
                d_.Info_LMA_InfosGeladen = false;
            }
            if (d_.LoggerAktiv) {
                d_.Info_LMA_InfosGeladen = false;
            }
            anzeige.logger[ZeileDatensaetze] = datensaetzeText(anzahl);
        }
        if (TypByte(d_.ID) == TypByteIntervallImPoll) {
            std::int32_t intervall = 0;
            status = LeseIntervall(erste, intervall);
            if (IstVerbindungVerloren(status)) {
                return verloren();
            }
            if (status >= 0) {
                d_.P_Zykluszeit = intervall;
                anzeige.logger[ZeileIntervall] = DauerText(intervall);
            }
        }
    }
    if (stand.PollZaehler > 10 && !zustandGelesenJetzt) {
        stand.PollZaehler = 0;
        ZeitzoneLesen();
        LeseLoggerZustand();
        d_.Info_LMA_InfosGeladen = false;
    }
    return true;
}

bool LiveLogger::ZeigeMesswerte() {
    const std::int32_t kanaele = std::min(d_.P_Serien, d_.KanalAnzahl());
    anzeige.kanaele.resize(std::size_t(std::max(kanaele, 1)));
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const KanalInfo& kanal = d_.Kanal(k);
        auto& spalte = anzeige.kanaele[std::size_t(k - 1)];
        Messwert m;
        const std::int16_t status = LeseMesswert(kanal.Adresse, m);
        if (IstVerbindungVerloren(status)) {
            return false;
        }
        if (status < 0 && status != -36) {
            spalte.wert = prefixStatus(status);
        } else if (m.istFehlerwert()) {
            spalte.wert = FehlerTextMesswert(m.gespeicherterFehlerwert());
        } else {
            spalte.wert = wertText(m.wert, kanal.DP) + QLatin1Char(' ') + kanal.Einheit;
        }
        if (!m.achtung) {
            spalte.meldung = QStringLiteral("ok");
            spalte.meldungRot = false;
            anzeige.batterieWarnung = false;
            continue;
        }
        if (IstVerbindungVerloren(m.statuswortStatus)) {
            return false;
        }
        spalte.meldungRot = true;
        if (m.statuswortStatus < 0) {
            spalte.meldung = prefixStatus(m.statuswortStatus);
            continue;
        }
        bool hatFehler = false;
        bool batterieBit = false;
        spalte.meldung = StatusText(m.statuswort, hatFehler, batterieBit);
        if (hatFehler) {
            spalte.wert = LadeText(702);
        }
        anzeige.batterieWarnung = batterieBit;
        if (batterieBit && anzeige.batterie == 100) {
            // A full bar would otherwise wait for the tenth state read.
            stand.BatterieZaehler = 10;
        }
    }
    return true;
}

bool LiveLogger::UhrStellen() {
    if (beschaeftigt().LeseAktiv) {
        return false;
    }
    ZeitzoneLesen();
    const std::int16_t status = StelleUhrJetzt(adresse());
    // The next poll reads the clock again, whatever happened.
    stand.UhrAbgefragtUm = stand.UhrWert = 0;
    if (status < 0) {
        meldung(FehlerText(status), Meldungen::Ausrufezeichen, titel);
        return false;
    }
    // The key is only an icon and the clock cell changes at the next poll:
    // the user sees here that the key did its work.
    anzeige.uhrGestellt = LadeText(586).arg(ZeitText(JetztOle()));
    return true;
}
