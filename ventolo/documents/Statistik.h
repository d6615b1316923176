#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

class LoggerDokument;

// Summary statistics of one series: counts, extremes, mean, spread, mean
// kinetic temperature and the excursions beyond the alarm limits. Times are
// OLE dates in logger time (local standard time all year), so durations
// across a change to or from summer time are the real ones.

enum class TemperaturSkala { Keine, Celsius, Fahrenheit, Kelvin };
// The scale of a unit text ("°C", "°F", "K"); Keine for any other unit.
TemperaturSkala SkalaAusEinheit(const QString& einheit);

// Activation energy of the mean kinetic temperature when none is set, kJ/mol.
inline constexpr double VorgabeAktivierungsenergie = 83.144;

// A series as the statistics read it: records 1..anzahl.
struct StatistikReihe {
    QString name;
    QString einheit;
    std::int32_t dp = 1;
    std::int32_t zyklus = 0; // seconds between records; 0: no gaps are looked for
    std::optional<double> untereGrenze;
    std::optional<double> obereGrenze;
    std::int32_t anzahl = 0;
    std::function<double(std::int32_t)> zeit;
    std::function<double(std::int32_t)> wert; // error values are markers (LoggerDokument::IstFehlerwert)
};

// Series `serie` of a logger document, with its alarm limits when the
// channel has them. The document must outlive the result.
StatistikReihe LoggerStatistikReihe(const LoggerDokument& d, std::int32_t serie);

// How an excursion begins or ends: at a value back inside the limits, at a
// gap (an error value or missing records: it may have gone on unseen), or at
// the edge of the data or range looked at.
enum class Rand { Wert, Luecke, Datenrand };

// A run of consecutive values at or beyond one limit, as the data table
// colours them.
struct Ueberschreitung {
    bool oben = true;    // above the upper limit, else below the lower
    double beginn = 0.0; // time of its first value
    double ende = 0.0;   // time of its last value
    std::int32_t werte = 0;
    double extrem = 0.0; // the value farthest beyond the limit
    double extremZeit = 0.0;
    Rand beginnRand = Rand::Wert;
    Rand endeRand = Rand::Wert;
    // Each value stands for one interval of the series.
    double dauerSekunden(std::int32_t zyklus) const { return static_cast<double>(werte) * zyklus; }
};

struct StatistikBereich {
    double von = -std::numeric_limits<double>::infinity();
    double bis = std::numeric_limits<double>::infinity();
    double aktivierungsenergie = VorgabeAktivierungsenergie; // kJ/mol
};

struct ReihenStatistik {
    std::int32_t werte = 0;              // valid values in the range
    std::int32_t fehlerwerte = 0;        // error values in the range
    std::int32_t luecken = 0;            // places where records are missing between two records
    std::int32_t fehlendeWerte = 0;      // records missing at those places
    std::optional<double> erste, letzte; // times of the first and last record in the range
    std::optional<double> min, max;
    double minZeit = 0.0, maxZeit = 0.0; // first time each was reached
    std::optional<double> mittel;
    std::optional<double> standardabweichung; // of a sample: needs two values
    std::optional<double> mkt;                // temperature series only, in their unit
    double aktivierungsenergie = VorgabeAktivierungsenergie;
    double sekundenOben = 0.0, sekundenUnten = 0.0;
    std::int32_t anzahlOben = 0, anzahlUnten = 0;
    std::vector<Ueberschreitung> ueberschreitungen; // in time order
    // The longest excursion (the first of equal ones); nullptr when none.
    const Ueberschreitung* laengste() const;
};

ReihenStatistik BerechneStatistik(const StatistikReihe& reihe, const StatistikBereich& bereich = {});

// Mean kinetic temperature of absolute temperatures (kelvin) with the
// activation energy in kJ/mol; nothing for no values or one at 0 K or below.
std::optional<double> MittlereKinetischeTemperatur(const std::vector<double>& kelvin,
                                                   double aktivierungsenergie = VorgabeAktivierungsenergie);

// The activation energy the user last set (settings "Statistics"
// "ActivationEnergy", kJ/mol); the default when none or no positive number
// is stored.
double GespeicherteAktivierungsenergie();
// Stores it; false after the settings store's message when it cannot.
bool SpeichereAktivierungsenergie(double kjJeMol);
