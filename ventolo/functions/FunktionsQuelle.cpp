#include "functions/FunktionsQuelle.h"

#include "documents/LoggerDokument.h"

#include <stdexcept>

namespace {

double holen(const std::vector<double>& v, std::int32_t j) {
    if (j < 1 || static_cast<std::size_t>(j) > v.size()) {
        throw std::out_of_range("record outside the source series");
    }
    return v[static_cast<std::size_t>(j - 1)];
}

} // namespace

ArrayQuelle::ArrayQuelle(std::vector<double> z, std::vector<double> w)
    : zeiten(std::move(z)), werte(std::move(w)) {}

double ArrayQuelle::zeit(std::int32_t j) const {
    return holen(zeiten, j);
}

double ArrayQuelle::wert(std::int32_t j) const {
    return holen(werte, j);
}

LoggerQuelle::LoggerQuelle(const LoggerDokument& dokument, std::int32_t serie, QString fensterTitel)
    : dok_(dokument), serie_(serie), titel_(std::move(fensterTitel)) {
    if (serie < 1 || serie > dokument.P_Daten_Serien()) {
        throw std::out_of_range("series outside the logger document");
    }
}

std::int32_t LoggerQuelle::anzahl() const {
    return dok_.P_Daten_Datensaetze();
}

double LoggerQuelle::zeit(std::int32_t j) const {
    return dok_.P_Daten_T(j);
}

double LoggerQuelle::wert(std::int32_t j) const {
    return dok_.P_Daten_Y(serie_, j);
}

std::int32_t LoggerQuelle::dezimalstellen() const {
    return dok_.Kanal(serie_).DP;
}

QString LoggerQuelle::einheit() const {
    return dok_.P_Daten_Einheit(serie_);
}

QString LoggerQuelle::name() const {
    return dok_.P_Daten_Messart(serie_);
}

std::int32_t LoggerQuelle::einheitCode() const {
    return dok_.Kanal(serie_).EinheitCode;
}

std::int32_t LoggerQuelle::messartCode() const {
    return dok_.Kanal(serie_).MessartCode;
}

std::int32_t LoggerQuelle::intervall() const {
    return dok_.Kopf().P_Daten_Zyklus;
}
