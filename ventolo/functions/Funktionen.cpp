#include "functions/Funktionen.h"

#include "base/Texte.h"
#include "documents/DokumentTexte.h"
#include "documents/LoggerDokument.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Stuetzpunkt {
    double t;
    double e;
};

// Saturation vapour pressure over water, degrees Celsius -> hPa. The points
// are not evenly spaced above 70 degrees, and the last three are the values
// the instruments were calibrated against, not the standard boiling point.
constexpr std::array<Stuetzpunkt, 123> SaettigungsTabelle{{
    {-40, 0.124}, {-39, 0.14},   {-38, 0.159},  {-37, 0.179},  {-36, 0.2},   {-35, 0.223}, {-34, 0.247},
    {-33, 0.273}, {-32, 0.303},  {-31, 0.336},  {-30, 0.373},  {-29, 0.415}, {-28, 0.46},  {-27, 0.511},
    {-26, 0.567}, {-25, 0.628},  {-24, 0.695},  {-23, 0.768},  {-22, 0.848}, {-21, 0.935}, {-20, 1.029},
    {-19, 1.133}, {-18, 1.247},  {-17, 1.369},  {-16, 1.504},  {-15, 1.651}, {-14, 1.809}, {-13, 1.981},
    {-12, 2.169}, {-11, 2.373},  {-10, 2.594},  {-9, 2.833},   {-8, 3.094},  {-7, 3.376},  {-6, 3.681},
    {-5, 4.01},   {-4, 4.368},   {-3, 4.754},   {-2, 5.172},   {-1, 5.621},  {0, 6.107},   {1, 6.566},
    {2, 7.054},   {3, 7.575},    {4, 8.129},    {5, 8.719},    {6, 9.346},   {7, 10.012},  {8, 10.721},
    {9, 11.473},  {10, 12.271},  {11, 13.118},  {12, 14.015},  {13, 14.967}, {14, 15.974}, {15, 17.041},
    {16, 18.17},  {17, 19.36},   {18, 20.63},   {19, 21.96},   {20, 23.37},  {21, 24.86},  {22, 26.42},
    {23, 28.08},  {24, 29.82},   {25, 31.66},   {26, 33.6},    {27, 35.64},  {28, 37.79},  {29, 40.04},
    {30, 42.42},  {31, 44.91},   {32, 47.54},   {33, 50.29},   {34, 53.18},  {35, 56.22},  {36, 59.4},
    {37, 62.74},  {38, 66.24},   {39, 69.91},   {40, 73.75},   {41, 77.77},  {42, 81.98},  {43, 86.39},
    {44, 91},     {45, 95.82},   {46, 100.86},  {47, 106.12},  {48, 111.62}, {49, 117.36}, {50, 123.35},
    {51, 129.6},  {52, 136.12},  {53, 142.92},  {54, 150.01},  {55, 157.4},  {56, 165.1},  {57, 173.11},
    {58, 181.46}, {59, 190.15},  {60, 199.1},   {61, 208.6},   {62, 218.4},  {63, 228.5},  {64, 239.1},
    {65, 250.1},  {66, 261.5},   {67, 273.3},   {68, 285.6},   {69, 298.4},  {70, 311.6},  {72, 339.6},
    {74, 369.6},  {75, 385.3},   {76, 401.9},   {78, 436.5},   {80, 473.6},  {85, 578.6},  {90, 701.1},
    {95, 845.2},  {100, 1373.2}, {110, 1946.4}, {120, 2692.9},
}};

// Text numbers of the catalogue.
constexpr std::array<int, 5> NamensTexte{50, 55, 60, 65, 70};
constexpr int QuellText = 917;

bool gueltigerTyp(int typ) {
    return typ >= 0 && typ < 5;
}

QString einheitVonCode(std::int32_t code) {
    const auto& f = dokumentTexte().einheit;
    const auto textcode = BibliotheksTextcode(code);
    return !f ? QString() : textcode ? f(*textcode) : UnbekannterText;
}

QString messartVonCode(std::int32_t code) {
    const auto& f = dokumentTexte().messart;
    const auto textcode = BibliotheksTextcode(code);
    return !f ? QString() : textcode ? f(*textcode) : UnbekannterText;
}

} // namespace

double FehlerErgebnis(double quellwert) {
    // Codes are 14-bit markers; anything far beyond would overflow the
    // encoding and show as infinity.
    if (!(quellwert >= 0.0 && quellwert < 1e6)) {
        return KeinWert;
    }
    return FehlerBasis + quellwert * FehlerSchritt;
}

std::int32_t SonderwertCode(double wert) {
    if (!IstSonderwert(wert)) {
        return -1;
    }
    if (wert >= FehlerBasis && std::isfinite(wert)) {
        return static_cast<std::int32_t>((wert - FehlerBasis) / FehlerSchritt + 0.1);
    }
    return KeinWertCode;
}

QString SonderwertText(double wert) {
    const std::int32_t code = SonderwertCode(wert);
    return code < 0 ? QString() : LoggerDokument::FehlerText(code);
}

double RundeWert(double wert, int dp) {
    if (IstSonderwert(wert) || !std::isfinite(wert)) {
        return wert;
    }
    dp = std::clamp(dp, 0, 8);
    const double faktor = std::pow(10.0, dp);
    const double skaliert = wert * faktor;
    // Beyond 2^52 a double holds no fraction any more: nothing to round.
    if (std::fabs(skaliert) >= 4503599627370496.0) {
        return wert;
    }
    // Adding zero turns a rounded -0 into 0, so no table shows "-0.0".
    return std::round(skaliert) / faktor + 0.0;
}

int FunktionsAnzahl() {
    return 5;
}

QString FunktionsName(int typ) {
    return gueltigerTyp(typ) ? LadeText(NamensTexte[typ]) : QString();
}

QString FunktionsBeschreibung(int typ) {
    if (!gueltigerTyp(typ)) {
        return QString();
    }
    QStringList zeilen;
    for (int i = 1; i <= 4; ++i) {
        zeilen << LadeText(NamensTexte[typ] + i);
    }
    return zeilen.join(QLatin1Char('\r'));
}

QString FunktionsEinheit(int typ) {
    switch (typ) {
    case FunktionTaupunkt:
        return einheitVonCode(TemperaturCode);
    case FunktionAbsoluteFeuchte:
        return QStringLiteral("g/m^3");
    default:
        return QString();
    }
}

QString FunktionsMessart(int typ) {
    switch (typ) {
    case FunktionTaupunkt:
        return messartVonCode(TaupunktMessartCode);
    case FunktionAbsoluteFeuchte:
        return messartVonCode(AbsoluteFeuchteMessartCode);
    default:
        return QString();
    }
}

int KonstantenAnzahl(int typ) {
    switch (typ) {
    case FunktionSkalierung:
    case FunktionSumme:
        return 2;
    case FunktionMittelwert:
        return 1;
    default:
        return 0;
    }
}

int QuellenAnzahl(int typ) {
    switch (typ) {
    case FunktionTaupunkt:
    case FunktionAbsoluteFeuchte:
        return 2;
    case FunktionSkalierung:
    case FunktionSumme:
    case FunktionMittelwert:
        return 1;
    default:
        return 0;
    }
}

int FesteDezimalstellen(int /*typ*/) {
    return 255;
}

QString KonstantenName(int typ, int index) {
    if (index < 0 || index >= KonstantenAnzahl(typ)) {
        return QString();
    }
    if (typ == FunktionMittelwert) {
        return LadeText(868);
    }
    return LadeText(index == 0 ? 855 : 856);
}

QString KonstantenVorgabe(int typ, int index) {
    if (index < 0 || index >= KonstantenAnzahl(typ)) {
        return QString();
    }
    if (typ == FunktionMittelwert) {
        return QStringLiteral("5");
    }
    return index == 0 ? QStringLiteral("0") : QStringLiteral("1");
}

QString QuellenName(int typ, int index) {
    if (index < 0 || index >= QuellenAnzahl(typ)) {
        return QString();
    }
    if (typ == FunktionTaupunkt || typ == FunktionAbsoluteFeuchte) {
        return LadeText(QuellText) + QLatin1Char(' ') +
               messartVonCode(index == 0 ? FeuchteCode : TemperaturCode);
    }
    return LadeText(QuellText);
}

double Saettigungsdampfdruck(double t) {
    const auto& tab = SaettigungsTabelle;
    std::size_t n = 0;
    if (t >= tab.back().t) {
        n = tab.size() - 2;
    } else if (t >= tab.front().t) {
        while (n + 1 < tab.size() && tab[n + 1].t <= t) {
            ++n;
        }
    }
    const Stuetzpunkt& a = tab[n];
    const Stuetzpunkt& b = tab[n + 1];
    return a.e + (b.e - a.e) * (t - a.t) / (b.t - a.t);
}

double Taupunkt(double rh, double t) {
    const double e = Saettigungsdampfdruck(t);
    return 100.0 * std::pow(rh * e / 288.68, 1.0 / 8.02) - 109.8;
}

double AbsoluteFeuchte(double rh, double t) {
    const double e = Saettigungsdampfdruck(t);
    return 1e5 * 18.016 / 8314.3 * (rh / 100.0 * e) / (t + 273.15);
}
