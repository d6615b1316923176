// The settings of a live logger: reading them, the texts and editability of
// the settings grid, and writing a value typed into one of its cells.

#include "connection/LiveLoggerEinstellungen.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// The logger took a write of this value, exactly or as the nearest value it
// can hold: the setting can be changed now.
bool schreibenMoeglich(std::int16_t status) {
    return status >= 0 || status == -44;
}

} // namespace

// ---- reading -------------------------------------------------------------------

bool LiveLogger::Register_EinstellungenLesen() {
    d_.EinstellungenGeladen = false;
    schalter.HoehenKorrekturMoeglich = false;
    schalter.HoehenAdresse = 0;
    const bool schnittstelle = IstSchnittstellenID(d_.ID);
    const std::int32_t kanaele = std::min(d_.P_Serien, d_.KanalAnzahl());
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        const std::int16_t a = d_.Kanal(k).Adresse;
        KanalErweitert e = d_.Erweitert(k);
        KanalAlarm alarm = d_.Alarm(k);

        // Altitude, and with it the sea-level correction of this channel.
        const QString hoeheSchritt = LadeText(488);
        std::int16_t status = LeseHoehe(a, e.Hoehe);
        e.HoeheVorhanden = status >= 0;
        e.HoeheEinstellbar = false;
        if (status >= 0) {
            schalter.HoehenAdresse = a;
            std::int32_t probe = e.Hoehe;
            status = SchreibeHoehe(a, probe);
            if (!schreibenMoeglich(status) && !IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, hoeheSchritt);
            }
            e.HoeheEinstellbar = schreibenMoeglich(status);
            bool korrektur = false;
            status = LeseKonfigFlag(a, KonfigFlag::Hoehenkorrektur, korrektur);
            schalter.HoehenKorrekturMoeglich = status >= 0;
            if (status >= 0) {
                schalter.HoehenKorrektur = korrektur;
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, hoeheSchritt);
            }
        } else if (!IstNichtUnterstuetzt(status)) {
            return schrittFehler(status, hoeheSchritt);
        }

        // Alarm limits: the lower limit's write tells whether limits can be
        // changed now.
        const QString minSchritt = LadeText(489);
        status = LeseAlarmUnten(a, alarm.UntereGrenze);
        alarm.GrenzenVorhanden = status >= 0;
        alarm.MinEinstellbar = false;
        if (status >= 0) {
            double probe = alarm.UntereGrenze;
            status = SchreibeAlarmUnten(a, probe);
            if (!schreibenMoeglich(status) && !IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, minSchritt);
            }
            alarm.MinEinstellbar = schreibenMoeglich(status);
            status = LeseAlarmOben(a, alarm.ObereGrenze);
            if (status < 0) {
                return schrittFehler(status, LadeText(490));
            }
        } else if (!IstNichtUnterstuetzt(status)) {
            return schrittFehler(status, minSchritt);
        }

        const QString verzoegerungSchritt = LadeText(491);
        status = LeseAlarmVerzoegerung(a, alarm.Verzoegerung);
        alarm.VerzoegerungVorhanden = status >= 0;
        alarm.VerzoegerungEinstellbar = false;
        if (status >= 0) {
            std::int32_t probe = alarm.Verzoegerung;
            status = SchreibeAlarmVerzoegerung(a, probe);
            if (!schreibenMoeglich(status) && !IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, verzoegerungSchritt);
            }
            alarm.VerzoegerungEinstellbar = schreibenMoeglich(status);
        } else if (!IstNichtUnterstuetzt(status)) {
            return schrittFehler(status, verzoegerungSchritt);
        }

        // Only interfaces offer their corrections here; other loggers show
        // them on the info tab.
        if (schnittstelle) {
            const QString offsetSchritt = LadeText(486);
            e.OffsetEinstellbar = false;
            status = LeseOffsetKorrektur(a, e.Offset);
            if (status >= 0) {
                e.KorrekturVorhanden = true;
                double probe = e.Offset;
                status = SchreibeOffsetKorrektur(a, probe);
                if (!schreibenMoeglich(status) && !IstNichtUnterstuetzt(status)) {
                    return schrittFehler(status, offsetSchritt);
                }
                e.OffsetEinstellbar = schreibenMoeglich(status);
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, offsetSchritt);
            }
            const QString steigungSchritt = LadeText(487);
            e.SkalierungEinstellbar = false;
            status = LeseSteigungKorrektur(a, e.Skalierung);
            if (status >= 0) {
                e.KorrekturVorhanden = true;
                double probe = e.Skalierung;
                status = SchreibeSteigungKorrektur(a, probe);
                if (!schreibenMoeglich(status) && !IstNichtUnterstuetzt(status)) {
                    return schrittFehler(status, steigungSchritt);
                }
                e.SkalierungEinstellbar = schreibenMoeglich(status);
            } else if (!IstNichtUnterstuetzt(status)) {
                return schrittFehler(status, steigungSchritt);
            }
        }
        d_.setzeErweitert(k, e);
        d_.setzeAlarm(k, alarm);
    }

    // The switches of the whole logger; a logger that cannot report one
    // simply does not offer it.
    const std::int16_t erste = adresse();
    bool gesetzt = false;
    schalter.AlarmHaltenMoeglich = LeseKonfigFlag(erste, KonfigFlag::AlarmHalten, gesetzt) >= 0;
    schalter.AlarmHalten = schalter.AlarmHaltenMoeglich && gesetzt;
    gesetzt = false;
    schalter.TastenSperreMoeglich = LeseKonfigFlag(erste, KonfigFlag::TastenStoppGesperrt, gesetzt) >= 0;
    schalter.TastenSperre = schalter.TastenSperreMoeglich && gesetzt;

    schalter.gelesen = true;
    d_.EinstellungenGeladen = true;
    return true;
}

// ---- the grid ------------------------------------------------------------------

QString EinstellungsZeilenText(int zeile) {
    const auto alarm = [](int text) { return LadeText(936) + QLatin1Char(' ') + LadeText(text); };
    switch (zeile) {
    case EZeileName:
        return LadeText(914);
    case EZeileAlarmUnten:
        return alarm(938);
    case EZeileAlarmOben:
        return alarm(937);
    case EZeileVerzoegerung:
        return alarm(939);
    case EZeileHoehe:
        return LadeText(858);
    case EZeileOffset:
        return LadeText(855);
    case EZeileSteigung:
        return LadeText(856);
    default:
        return {};
    }
}

QString EinstellungsZellenText(const LoggerDokument& d, std::int32_t kanal, int zeile) {
    const KanalInfo& info = d.Kanal(kanal);
    const KanalAlarm& alarm = d.Alarm(kanal);
    const KanalErweitert& e = d.Erweitert(kanal);
    switch (zeile) {
    case EZeileName:
        return info.Bezeichner.trimmed().isEmpty() ? QStringLiteral("---") : info.Bezeichner;
    case EZeileAlarmUnten:
        return KurzDezimalText(alarm.UntereGrenze, info.DP) + QLatin1Char(' ') + info.Einheit;
    case EZeileAlarmOben:
        return KurzDezimalText(alarm.ObereGrenze, info.DP) + QLatin1Char(' ') + info.Einheit;
    case EZeileVerzoegerung:
        return MinutenText(alarm.Verzoegerung);
    case EZeileHoehe:
        return QString::number(e.Hoehe) + QStringLiteral(" m");
    case EZeileOffset:
        return KurzDezimalText(e.Offset, info.DP) + QLatin1Char(' ') + info.Einheit;
    case EZeileSteigung:
        return KurzDezimalText(e.Skalierung, info.DP) + QStringLiteral(" %");
    default:
        return {};
    }
}

EinstellungsGitter EinstellungenTexte(const LoggerDokument& d, bool live) {
    EinstellungsGitter g;
    const std::int32_t kanaele = std::max(std::min(d.P_Serien, d.KanalAnzahl()), 0);
    g.spalten.resize(std::size_t(kanaele + 1));
    g.editierbar.resize(std::size_t(kanaele + 1));
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        g.spalten[0][std::size_t(zeile)] = EinstellungsZeilenText(zeile);
    }
    bool hoehe = false;
    for (std::int32_t k = 1; k <= kanaele; ++k) {
        auto& spalte = g.spalten[std::size_t(k)];
        for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
            spalte[std::size_t(zeile)] = EinstellungsZellenText(d, k, zeile);
        }
        const KanalAlarm& alarm = d.Alarm(k);
        const KanalErweitert& e = d.Erweitert(k);
        hoehe = hoehe || e.HoeheVorhanden;
        if (live) {
            auto& edit = g.editierbar[std::size_t(k)];
            edit[EZeileName] = d.LoggerBezeichner;
            edit[EZeileAlarmUnten] = edit[EZeileAlarmOben] = alarm.GrenzenVorhanden;
            edit[EZeileVerzoegerung] = alarm.VerzoegerungVorhanden;
            edit[EZeileHoehe] = e.HoeheVorhanden;
            edit[EZeileOffset] = edit[EZeileSteigung] = true;
        }
    }
    const bool korrektur = IstSchnittstellenID(d.ID);
    g.zeileSichtbar = {true, true, true, true, hoehe, korrektur, korrektur};
    return g;
}

// ---- writing -------------------------------------------------------------------

namespace {

// A number as typed: the regional decimal sign or a point, blanks around.
bool zahlAusEingabe(const QString& eingabe, double& zahl) {
    QString t = eingabe.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    const QString dezimal = regionalwerte().sDecimal;
    if (!dezimal.isEmpty() && dezimal != QStringLiteral(".")) {
        t.replace(dezimal, QStringLiteral("."));
    }
    bool ok = false;
    zahl = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(zahl);
}

// A number, or a number followed by the given unit text.
bool zahlMitEinheit(const QString& eingabe, const QString& einheit, double& zahl) {
    if (zahlAusEingabe(eingabe, zahl)) {
        return true;
    }
    const QString t = eingabe.trimmed();
    return !einheit.isEmpty() && t.size() > einheit.size() &&
           zahlAusEingabe(t.left(t.size() - einheit.size()), zahl);
}

bool gleich(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

} // namespace

EinstellungsEditor::EinstellungsEditor(LiveLogger& live, LoggerDokument& dokument)
    : live_(live), d_(dokument) {}

void EinstellungsEditor::meldung(const QString& text, int symbol, const QString& titel) {
    if (!live_.automatisch) {
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Symbol(symbol), titel);
    }
}

bool EinstellungsEditor::darfSchreiben(bool jetztEinstellbar) {
    return jetztEinstellbar || (aendernVorbereiten && aendernVorbereiten());
}

bool EinstellungsEditor::schreibStatus(std::int16_t status) {
    if (status == -44) {
        meldung(LadeText(776), Meldungen::Information, live_.titel);
        return true;
    }
    if (status < 0) {
        meldung(FehlerText(status), Meldungen::Ausrufezeichen,
                live_.titel + QStringLiteral(" pEdit_AlarmMin"));
        return false;
    }
    return true;
}

EinstellungsEditor::Ergebnis EinstellungsEditor::Schreiben(std::int32_t kanal, int zeile,
                                                           const QString& eingabe) {
    if (kanal < 1 || kanal > std::min(d_.P_Serien, d_.KanalAnzahl())) {
        return {};
    }
    if (!d_.EinstellungenGeladen && !live_.Register_EinstellungenLesen()) {
        return {EinstellungsZellenText(d_, kanal, zeile)};
    }
    switch (zeile) {
    case EZeileName:
        return schreibeName(kanal, eingabe);
    case EZeileAlarmUnten:
    case EZeileAlarmOben:
    case EZeileOffset:
    case EZeileSteigung:
        return schreibeWert(kanal, zeile, eingabe);
    case EZeileVerzoegerung:
        return schreibeVerzoegerung(kanal, eingabe);
    case EZeileHoehe:
        return schreibeHoehe(kanal, eingabe);
    default:
        return {};
    }
}

EinstellungsEditor::Ergebnis EinstellungsEditor::schreibeName(std::int32_t kanal, const QString& eingabe) {
    const QString alt = d_.Kanal(kanal).Bezeichner;
    QString name = eingabe.left(40);
    if (name == alt) {
        return {alt};
    }
    // A logger that records or holds data takes a new name only after it has
    // been made ready for the change.
    if (!darfSchreiben(!d_.LoggerAktiv && !d_.LoggerHasData())) {
        return {alt};
    }
    const std::int16_t status = SchreibeName(d_.Kanal(kanal).Adresse, name);
    if (status < 0) {
        meldung(FehlerText(status), Meldungen::Ausrufezeichen, live_.titel);
        return {alt};
    }
    d_.setzeBezeichner(kanal, name);
    BenenneLetztenLogger(verbindung().AnschlussName, d_.ID, kanal, d_.Kanal(kanal).Bezeichner);
    live_.ZeigeEigenschaften();
    return {d_.Kanal(kanal).Bezeichner, true, true};
}

EinstellungsEditor::Ergebnis EinstellungsEditor::schreibeWert(std::int32_t kanal, int zeile,
                                                              const QString& eingabe) {
    const bool steigung = zeile == EZeileSteigung;
    double wert = 0;
    if (!zahlMitEinheit(eingabe, steigung ? QStringLiteral("%") : d_.Kanal(kanal).Einheit, wert)) {
        meldung(LadeText(714), Meldungen::Ausrufezeichen, live_.titel);
        return {eingabe};
    }
    // The stored value and whether it can be changed now, as the document
    // holds them (preparing the logger reads the settings again).
    const auto gespeichert = [&]() -> std::pair<double, bool> {
        const KanalAlarm& a = d_.Alarm(kanal);
        const KanalErweitert& e = d_.Erweitert(kanal);
        switch (zeile) {
        case EZeileAlarmUnten:
            return {a.UntereGrenze, a.MinEinstellbar};
        case EZeileAlarmOben:
            // The write of the lower limit tells for both limits.
            return {a.ObereGrenze, a.MinEinstellbar};
        case EZeileOffset:
            return {e.Offset, e.OffsetEinstellbar};
        default:
            return {e.Skalierung, e.SkalierungEinstellbar};
        }
    };
    Ergebnis r;
    if (!gleich(wert, gespeichert().first) && darfSchreiben(gespeichert().second)) {
        const std::int16_t a = d_.Kanal(kanal).Adresse;
        const std::int16_t status = zeile == EZeileAlarmUnten  ? SchreibeAlarmUnten(a, wert)
                                    : zeile == EZeileAlarmOben ? SchreibeAlarmOben(a, wert)
                                    : zeile == EZeileOffset    ? SchreibeOffsetKorrektur(a, wert)
                                                               : SchreibeSteigungKorrektur(a, wert);
        if (schreibStatus(status)) {
            KanalAlarm alarm = d_.Alarm(kanal);
            KanalErweitert e = d_.Erweitert(kanal);
            (zeile == EZeileAlarmUnten  ? alarm.UntereGrenze
             : zeile == EZeileAlarmOben ? alarm.ObereGrenze
             : zeile == EZeileOffset    ? e.Offset
                                        : e.Skalierung) = wert;
            d_.setzeAlarm(kanal, alarm);
            d_.setzeErweitert(kanal, e);
            r.geschrieben = true;
        }
    }
    r.text = EinstellungsZellenText(d_, kanal, zeile);
    return r;
}

EinstellungsEditor::Ergebnis EinstellungsEditor::schreibeVerzoegerung(std::int32_t kanal,
                                                                      const QString& eingabe) {
    const std::int64_t sekunden = IntervallAusText(eingabe);
    if (sekunden < 0) {
        meldung(LadeText(714), Meldungen::Ausrufezeichen, live_.titel);
        return {eingabe};
    }
    std::int32_t minuten = std::int32_t(std::llround(double(sekunden) / 60.0));
    Ergebnis r;
    if (minuten != d_.Alarm(kanal).Verzoegerung && darfSchreiben(d_.Alarm(kanal).VerzoegerungEinstellbar)) {
        const std::int16_t status = SchreibeAlarmVerzoegerung(d_.Kanal(kanal).Adresse, minuten);
        if (schreibStatus(status)) {
            KanalAlarm alarm = d_.Alarm(kanal);
            alarm.Verzoegerung = minuten;
            d_.setzeAlarm(kanal, alarm);
            r.geschrieben = true;
        }
    }
    r.text = EinstellungsZellenText(d_, kanal, EZeileVerzoegerung);
    return r;
}

EinstellungsEditor::Ergebnis EinstellungsEditor::schreibeHoehe(std::int32_t kanal, const QString& eingabe) {
    double wert = 0;
    if (!zahlMitEinheit(eingabe, QStringLiteral("m"), wert) || wert != std::trunc(wert) || wert < -32768 ||
        wert > 32767) {
        meldung(LadeText(714), Meldungen::Ausrufezeichen, live_.titel);
        return {eingabe};
    }
    std::int32_t meter = std::int32_t(wert);
    Ergebnis r;
    if (meter != d_.Erweitert(kanal).Hoehe && darfSchreiben(d_.Erweitert(kanal).HoeheEinstellbar)) {
        const std::int16_t status = SchreibeHoehe(d_.Kanal(kanal).Adresse, meter);
        if (schreibStatus(status)) {
            KanalErweitert e = d_.Erweitert(kanal);
            e.Hoehe = meter;
            d_.setzeErweitert(kanal, e);
            r.geschrieben = true;
        }
    }
    r.text = EinstellungsZellenText(d_, kanal, EZeileHoehe);
    return r;
}
