#pragma once

#include <QString>
#include <cstdint>

// The catalogue of derived-series types, their texts and constants, the
// humidity formulas and the special values a derived record can hold.

enum FunktionsTyp : int {
    FunktionSkalierung = 0,
    FunktionSumme = 1,
    FunktionTaupunkt = 2,
    FunktionMittelwert = 3,
    FunktionAbsoluteFeuchte = 4
};

// ---- Special values of a derived record ---------------------------------------------------------

// No value could be computed (shown as the error text of code 16362).
inline constexpr double KeinWert = 1e307;
// Base of "the source held error value c here": FehlerBasis + c * FehlerSchritt.
inline constexpr double FehlerBasis = 2e307;
inline constexpr double FehlerSchritt = 1e300;
// Error code whose text stands for "no value".
inline constexpr std::int32_t KeinWertCode = 16362;
// A source value above (first test) or from (sum, mean, substitution) this
// size is treated as an error value by the arithmetic.
inline constexpr double QuellFehlerGrenze = 13056.0;

// The error result for source value v. A value too large to be carried as a
// code gives KeinWert instead of an overflow to infinity.
double FehlerErgebnis(double quellwert);
// A value of KeinWert or more is special: no computed number.
inline bool IstSonderwert(double wert) {
    return !(wert < KeinWert);
}
// The code a special value stands for: c for an error result, KeinWertCode
// for every other special value; -1 for an ordinary value.
std::int32_t SonderwertCode(double wert);
// What a table shows for a special value: the error text of its code.
QString SonderwertText(double wert);

// Rounds half away from zero to dp places (0..8, clamped); special values
// and values too large to hold a fraction come back unchanged.
double RundeWert(double wert, int dp);

// ---- Catalogue ----------------------------------------------------------------------------------

int FunktionsAnzahl();
QString FunktionsName(int typ);
// The four description lines joined by carriage returns.
QString FunktionsBeschreibung(int typ);
// Proposed result unit and series name ("" where none is proposed).
QString FunktionsEinheit(int typ);
QString FunktionsMessart(int typ);
int KonstantenAnzahl(int typ);
int QuellenAnzahl(int typ);
// 255: the decimal places are chosen freely.
int FesteDezimalstellen(int typ);
// Constant index and source index are 0-based; "" outside the type's range.
QString KonstantenName(int typ, int index);
QString KonstantenVorgabe(int typ, int index);
QString QuellenName(int typ, int index);

// Unit and kind codes the humidity functions expect of their sources:
// source 1 relative humidity, source 2 temperature in degrees Celsius.
inline constexpr std::int32_t FeuchteCode = 10;
inline constexpr std::int32_t TemperaturCode = 1;
inline constexpr std::int32_t TaupunktMessartCode = 13;
inline constexpr std::int32_t AbsoluteFeuchteMessartCode = 17;

// ---- Formulas -----------------------------------------------------------------------------------

// Saturation vapour pressure in hPa over water at t degrees Celsius,
// interpolated in the table (extrapolated outside -40..120).
double Saettigungsdampfdruck(double t);
// Dew point in degrees Celsius from relative humidity (%) and temperature.
double Taupunkt(double rh, double t);
// Absolute humidity in g/m^3 from relative humidity (%) and temperature.
double AbsoluteFeuchte(double rh, double t);
