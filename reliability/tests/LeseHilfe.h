#pragma once

// What the memory-read harnesses share: counts from the environment, how a
// read ended, a read that nobody watches, and the check that every record a
// document kept is the value the simulated logger recorded at that time.

#include "connection/Speicherlesen.h"
#include "documents/LoggerDokument.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline double zahlAusUmgebung(const char* name, double vorgabe) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : vorgabe;
}

// How one read ended.
enum class Ausgang { Genau, FehlerMitTeil, FehlerOhneWerte, KurzOhneFehler, Falsch };

inline const char* name(Ausgang a) {
    switch (a) {
    case Ausgang::Genau:
        return "all values, exact";
    case Ausgang::FehlerMitTeil:
        return "error reported, values read so far kept and exact";
    case Ausgang::FehlerOhneWerte:
        return "error reported, no values kept";
    case Ausgang::KurzOhneFehler:
        return "fewer values without an error (failure reported as success)";
    case Ausgang::Falsch:
        return "WRONG VALUE";
    }
    return "?";
}

class StilleBegleitung : public LeseBegleitung {
public:
    void einstellungenLesen(LiveLogger&) override {}
    void beginnen(const QString&) override {}
    void fortschritt(int, const QString&) override {}
    bool abbruchGewuenscht() override { return false; }
    void beenden() override {}
};

// Every record the document keeps must be the recorded value of its time
// (`soll[k]`: channel k's values, oldest first, as dxsim::Simulator::recordedValues
// gives them; error values become the document's error markers). Returns the
// number of records kept, or -1 with the reason on the first wrong one.
inline std::int32_t gehaltenGenau(const LoggerDokument& dokument,
                                  const std::vector<std::vector<double>>& soll, int intervall,
                                  std::string& warum) {
    const std::int32_t n = dokument.P_Daten_Datensaetze();
    for (std::int32_t j = 1; j <= n; ++j) {
        const double index = (dokument.P_Daten_T(j) - dokument.LoggerStart) * 86400.0 / intervall;
        const long i = std::lround(index);
        if (std::fabs(index - double(i)) > 1e-3 || i < 0 || soll.empty() || i >= long(soll[0].size())) {
            warum = "record " + std::to_string(j) + " at a time off the recording";
            return -1;
        }
        for (std::int32_t serie = 1; serie <= dokument.P_Daten_Serien(); ++serie) {
            if (std::size_t(serie) > soll.size()) {
                warum = "series " + std::to_string(serie) + " the logger does not have";
                return -1;
            }
            const double r = soll[std::size_t(serie - 1)][std::size_t(i)];
            const double erwartet = r >= 1e8 ? r - 1e8 + 16352 : r;
            if (std::fabs(dokument.P_Daten_Y(serie, j) - erwartet) > 1e-9) {
                warum = "record " + std::to_string(j) + " series " + std::to_string(serie) + ": " +
                        std::to_string(dokument.P_Daten_Y(serie, j)) + " instead of " +
                        std::to_string(erwartet);
                return -1;
            }
        }
    }
    return n;
}

// How a read of `werte` records of every channel ended, from what the document
// kept and whether the read reported an error.
inline Ausgang LesungBewerten(const LoggerDokument& dokument, const std::vector<std::vector<double>>& soll,
                              int intervall, std::int32_t werte, bool abgebrochen, std::string& warum) {
    const std::int32_t gehalten = gehaltenGenau(dokument, soll, intervall, warum);
    if (gehalten < 0)
        return Ausgang::Falsch;
    if (abgebrochen)
        return gehalten > 0 ? Ausgang::FehlerMitTeil : Ausgang::FehlerOhneWerte;
    if (gehalten != werte || dokument.P_Daten_Serien() != std::int32_t(soll.size())) {
        warum = std::to_string(gehalten) + " records, no error";
        return Ausgang::KurzOhneFehler;
    }
    return Ausgang::Genau;
}
