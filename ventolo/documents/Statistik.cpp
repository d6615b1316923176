#include "documents/Statistik.h"

#include "base/Einstellungen.h"
#include "documents/LoggerDokument.h"

#include <cmath>

namespace {

// The gas constant as the pharmacopoeias give it, J/(mol K): with the
// default activation energy the ratio is exactly 10 000 K.
constexpr double Gaskonstante = 8.3144;
constexpr double SekundenJeTag = 86400.0;

double zuKelvin(double wert, TemperaturSkala skala) {
    switch (skala) {
    case TemperaturSkala::Celsius:
        return wert + 273.15;
    case TemperaturSkala::Fahrenheit:
        return (wert - 32.0) * 5.0 / 9.0 + 273.15;
    default:
        return wert;
    }
}

double ausKelvin(double kelvin, TemperaturSkala skala) {
    switch (skala) {
    case TemperaturSkala::Celsius:
        return kelvin - 273.15;
    case TemperaturSkala::Fahrenheit:
        return (kelvin - 273.15) * 9.0 / 5.0 + 32.0;
    default:
        return kelvin;
    }
}

// The mean of exp(-E/(R T)) summed without underflow: the exponents are kept
// relative to the largest one seen.
class MktSumme {
public:
    explicit MktSumme(double aktivierungsenergie) : eDurchR_(aktivierungsenergie * 1000.0 / Gaskonstante) {}

    void dazu(double kelvin) {
        if (!(kelvin > 0.0)) {
            ungueltig_ = true;
            return;
        }
        const double x = -eDurchR_ / kelvin;
        if (n_ == 0 || x > groesster_) {
            summe_ = summe_ * std::exp(groesster_ - x) + 1.0;
            groesster_ = x;
        } else {
            summe_ += std::exp(x - groesster_);
        }
        ++n_;
    }

    std::optional<double> ergebnis() const {
        if (n_ == 0 || ungueltig_) {
            return std::nullopt;
        }
        const double lnMittel = groesster_ + std::log(summe_ / static_cast<double>(n_));
        return eDurchR_ / -lnMittel;
    }

private:
    double eDurchR_;
    double groesster_ = 0.0;
    double summe_ = 0.0;
    std::int64_t n_ = 0;
    bool ungueltig_ = false;
};

} // namespace

TemperaturSkala SkalaAusEinheit(const QString& einheit) {
    const QString e = einheit.trimmed();
    if (e == QStringLiteral("°C")) {
        return TemperaturSkala::Celsius;
    }
    if (e == QStringLiteral("°F")) {
        return TemperaturSkala::Fahrenheit;
    }
    if (e == QStringLiteral("K")) {
        return TemperaturSkala::Kelvin;
    }
    return TemperaturSkala::Keine;
}

StatistikReihe LoggerStatistikReihe(const LoggerDokument& d, std::int32_t serie) {
    StatistikReihe r;
    r.name = d.LoggerBezeichner ? d.P_Bezeichner(serie) : d.P_Daten_Messart(serie);
    r.einheit = d.P_Daten_Einheit(serie);
    r.dp = d.Kanal(serie).DP;
    r.zyklus = d.Kopf().P_Daten_Zyklus;
    const KanalAlarm& alarm = d.Alarm(serie);
    if (alarm.GrenzenVorhanden) {
        r.untereGrenze = alarm.UntereGrenze;
        r.obereGrenze = alarm.ObereGrenze;
    }
    r.anzahl = d.P_Daten_Datensaetze();
    r.zeit = [&d](std::int32_t j) { return d.P_Daten_T(j); };
    r.wert = [&d, serie](std::int32_t j) { return d.P_Daten_Y(serie, j); };
    return r;
}

const Ueberschreitung* ReihenStatistik::laengste() const {
    const Ueberschreitung* l = nullptr;
    for (const Ueberschreitung& u : ueberschreitungen) {
        if (l == nullptr || u.werte > l->werte) {
            l = &u;
        }
    }
    return l;
}

std::optional<double> MittlereKinetischeTemperatur(const std::vector<double>& kelvin,
                                                   double aktivierungsenergie) {
    MktSumme summe(aktivierungsenergie);
    for (double t : kelvin) {
        summe.dazu(t);
    }
    return summe.ergebnis();
}

ReihenStatistik BerechneStatistik(const StatistikReihe& reihe, const StatistikBereich& bereich) {
    ReihenStatistik s;
    s.aktivierungsenergie = bereich.aktivierungsenergie;
    const TemperaturSkala skala = SkalaAusEinheit(reihe.einheit);
    MktSumme mkt(bereich.aktivierungsenergie);
    // Welford's running mean and sum of squares stay exact for long series.
    double mittel = 0.0, quadrate = 0.0;
    std::optional<Ueberschreitung> laufend;
    // How the value before the next one ended: the next run begins there.
    Rand davor = Rand::Datenrand;
    std::optional<double> vorigeZeit;

    const auto schliesse = [&](Rand ende) {
        if (!laufend) {
            return;
        }
        laufend->endeRand = ende;
        const double sekunden = laufend->dauerSekunden(reihe.zyklus);
        if (laufend->oben) {
            s.sekundenOben += sekunden;
            ++s.anzahlOben;
        } else {
            s.sekundenUnten += sekunden;
            ++s.anzahlUnten;
        }
        s.ueberschreitungen.push_back(*laufend);
        laufend.reset();
    };

    for (std::int32_t j = 1; j <= reihe.anzahl; ++j) {
        const double t = reihe.zeit(j);
        if (t < bereich.von || t > bereich.bis) {
            continue;
        }
        if (!s.erste) {
            s.erste = t;
        }
        s.letzte = t;
        if (vorigeZeit && reihe.zyklus > 0) {
            const double schritte = (t - *vorigeZeit) * SekundenJeTag / reihe.zyklus;
            if (schritte > 1.5) {
                ++s.luecken;
                s.fehlendeWerte += static_cast<std::int32_t>(std::lround(schritte)) - 1;
                schliesse(Rand::Luecke);
                davor = Rand::Luecke;
            }
        }
        vorigeZeit = t;

        const double w = reihe.wert(j);
        if (LoggerDokument::IstFehlerwert(w)) {
            ++s.fehlerwerte;
            schliesse(Rand::Luecke);
            davor = Rand::Luecke;
            continue;
        }
        ++s.werte;
        const double abstand = w - mittel;
        mittel += abstand / s.werte;
        quadrate += abstand * (w - mittel);
        if (!s.min || w < *s.min) {
            s.min = w;
            s.minZeit = t;
        }
        if (!s.max || w > *s.max) {
            s.max = w;
            s.maxZeit = t;
        }
        if (skala != TemperaturSkala::Keine) {
            mkt.dazu(zuKelvin(w, skala));
        }

        const bool oben = reihe.obereGrenze && w >= *reihe.obereGrenze;
        const bool unten = !oben && reihe.untereGrenze && w <= *reihe.untereGrenze;
        if (laufend && (!(oben || unten) || laufend->oben != oben)) {
            schliesse(Rand::Wert);
            davor = Rand::Wert;
        }
        if (oben || unten) {
            if (!laufend) {
                laufend = Ueberschreitung{};
                laufend->oben = oben;
                laufend->beginn = t;
                laufend->extrem = w;
                laufend->extremZeit = t;
                laufend->beginnRand = davor;
            }
            laufend->ende = t;
            ++laufend->werte;
            if ((oben && w > laufend->extrem) || (unten && w < laufend->extrem)) {
                laufend->extrem = w;
                laufend->extremZeit = t;
            }
        }
        davor = Rand::Wert;
    }
    schliesse(Rand::Datenrand);

    if (s.werte > 0) {
        s.mittel = mittel;
    }
    if (s.werte > 1) {
        s.standardabweichung = std::sqrt(quadrate / (s.werte - 1));
    }
    if (skala != TemperaturSkala::Keine) {
        if (const auto k = mkt.ergebnis()) {
            s.mkt = ausKelvin(*k, skala);
        }
    }
    return s;
}

double GespeicherteAktivierungsenergie() {
    bool ok = false;
    const double wert =
        oeffneEinstellungen()->value(QStringLiteral("Statistics/ActivationEnergy")).toDouble(&ok);
    return ok && wert > 0.0 ? wert : VorgabeAktivierungsenergie;
}

bool SpeichereAktivierungsenergie(double kjJeMol) {
    return SchreibeEinstellungen(EinstellungsBereich(500), [kjJeMol](QSettings& s) {
        s.setValue(QStringLiteral("Statistics/ActivationEnergy"), QString::number(kjJeMol, 'g', 10));
    });
}
