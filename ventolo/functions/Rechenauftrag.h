#pragma once

#include <cstdint>
#include <vector>

class FunktionsQuelle;

// A source as a function definition names it: the logger window (index in
// the logger-window table) and the series in it (from 1).
struct QuellenVerweis {
    std::int32_t fenster = -1;
    std::int32_t serie = 0;
    bool gewaehlt() const { return fenster >= 0 && serie >= 1; }
    friend bool operator==(const QuellenVerweis&, const QuellenVerweis&) = default;
};

enum FehlerPolitik : int { PolitikOffen = 0, PolitikErsetzen = 1, PolitikNicht = 2 };

// Everything one computation of one derived series needs. It lives for that
// computation only: the running sum must never be shared between series.
struct Rechenauftrag {
    int typ = 0;
    std::vector<double> konstanten; // constant 1 first
    std::vector<QuellenVerweis> quellen;
    int dp = 1;
    int fehlerPolitik = PolitikOffen;
    double vorherigesErgebnis = 0.0;

    // The moving mean's window, carried from record to record so that a long
    // window costs no more than a short one: records von..bis, the sum of
    // their usable values (with its rounding compensation) and how many of
    // them are error values.
    struct MittelFenster {
        std::int32_t von = 1;
        std::int32_t bis = 0;
        double summe = 0.0;
        double korrektur = 0.0;
        std::int32_t fehler = 0;
    } mittelFenster;

    // Constant i counted from 1; 0 when the definition has none there.
    double konstante(int i) const;
};

using QuellenListe = std::vector<const FunktionsQuelle*>;

// The derived value of record r (from 1) under the order, given its sources
// (one per source of the type, in order). Records must be asked in increasing
// order: the running sum and the error policy carry over. ok is false for a
// special value returned early. The first error value of a series under an
// undecided policy asks the user (except for the mean, which never
// substitutes). A record outside a source throws std::out_of_range.
double FunktionsWert(Rechenauftrag& auftrag, const QuellenListe& quellen, std::int32_t r, bool& ok);

// Records 1..N of source 1, with a fresh error policy and running sum.
// Throws std::invalid_argument when the sources do not fit the type.
std::vector<double> BerechneSerie(Rechenauftrag& auftrag, const QuellenListe& quellen);
