#include "functions/Rechenauftrag.h"

#include "base/Meldungen.h"
#include "base/Texte.h"
#include "functions/Funktionen.h"
#include "functions/FunktionsQuelle.h"

#include <cmath>
#include <stdexcept>

namespace {

// Ends a record with an error result; the sum carries it on from here.
double fehlerRecord(Rechenauftrag& auftrag, double quellwert, bool& ok) {
    const double ergebnis = FehlerErgebnis(quellwert);
    auftrag.vorherigesErgebnis = ergebnis;
    ok = false;
    return ergebnis;
}

void frageFehlerPolitik(Rechenauftrag& auftrag, const FunktionsQuelle& quelle) {
    if (auftrag.typ == FunktionMittelwert) {
        // A mean over substituted values would hide the gap; it never asks.
        auftrag.fehlerPolitik = PolitikNicht;
        return;
    }
    const QString text = LadeText(797) + quelle.fensterTitel() + QLatin1Char('\r') + LadeText(798);
    const int antwort = ZeigeMeldung(text, Meldungen::JaNein, Meldungen::Frage, QString());
    auftrag.fehlerPolitik = antwort == Meldungen::AntwortJa ? PolitikErsetzen : PolitikNicht;
}

// The first record after r at which every source holds a usable value, or 0.
// Every source is checked, so a substituted record never feeds an error
// marker of the other source into the formula.
std::int32_t naechsterGueltiger(const QuellenListe& quellen, std::int32_t r) {
    const std::int32_t n = quellen.front()->anzahl();
    for (std::int32_t i = r + 1; i <= n; ++i) {
        bool alle = true;
        for (const FunktionsQuelle* q : quellen) {
            if (!(q->wert(i) < QuellFehlerGrenze)) {
                alle = false;
                break;
            }
        }
        if (alle) {
            return i;
        }
    }
    return 0;
}

double summe(Rechenauftrag& auftrag, const FunktionsQuelle& q, std::int32_t r, std::int32_t a, bool& ok) {
    const double y = q.wert(a);
    if (r == 1) {
        double ergebnis = KeinWert;
        if (y < QuellFehlerGrenze) {
            ergebnis = auftrag.konstante(1) + auftrag.konstante(2) * y;
            if (!(ergebnis < KeinWert)) {
                ergebnis = KeinWert;
            }
        }
        if (ergebnis == KeinWert) {
            auftrag.vorherigesErgebnis = KeinWert;
            ok = false;
        }
        return ergebnis;
    }
    if (IstSonderwert(auftrag.vorherigesErgebnis)) {
        ok = false;
        return auftrag.vorherigesErgebnis;
    }
    return auftrag.vorherigesErgebnis + auftrag.konstante(1) + auftrag.konstante(2) * y;
}

// Neumaier's compensated addition: the window sum stays as exact as a fresh
// sum however many values have entered and left it.
void addiere(Rechenauftrag::MittelFenster& f, double x) {
    const double t = f.summe + x;
    if (std::fabs(f.summe) >= std::fabs(x)) {
        f.korrektur += (f.summe - t) + x;
    } else {
        f.korrektur += (x - t) + f.summe;
    }
    f.summe = t;
}

void nimmAuf(Rechenauftrag::MittelFenster& f, double y, int richtung) {
    if (!(y < QuellFehlerGrenze)) {
        f.fehler += richtung;
    } else {
        addiere(f, richtung * y);
    }
}

double mittelwert(Rechenauftrag& auftrag, const FunktionsQuelle& q, std::int32_t r, bool& ok) {
    const double n = auftrag.konstante(1);
    if (!(n > 1.0)) {
        ok = false;
        return KeinWert;
    }
    // Near the start the window holds only the records there are. A window
    // of a fractional size averages the rounded count of values it holds.
    const std::int32_t anzahl = static_cast<double>(r) >= n ? static_cast<std::int32_t>(std::lround(n)) : r;
    const std::int32_t von = r - anzahl + 1;
    Rechenauftrag::MittelFenster& f = auftrag.mittelFenster;
    if (von < f.von || r < f.bis || von > f.bis + 1) {
        // Records asked out of order or far ahead: start the window afresh.
        f = {von, von - 1, 0.0, 0.0, 0};
    }
    for (std::int32_t j = f.bis + 1; j <= r; ++j) {
        nimmAuf(f, q.wert(j), +1);
    }
    for (std::int32_t j = f.von; j < von; ++j) {
        nimmAuf(f, q.wert(j), -1);
    }
    f.von = von;
    f.bis = r;
    if (f.fehler > 0) {
        return KeinWert;
    }
    return (f.summe + f.korrektur) / anzahl;
}

} // namespace

double Rechenauftrag::konstante(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > konstanten.size()) {
        return 0.0;
    }
    return konstanten[static_cast<std::size_t>(i - 1)];
}

double FunktionsWert(Rechenauftrag& auftrag, const QuellenListe& quellen, std::int32_t r, bool& ok) {
    ok = true;
    if (quellen.empty() || static_cast<int>(quellen.size()) < QuellenAnzahl(auftrag.typ)) {
        throw std::invalid_argument("function without its sources");
    }

    std::int32_t versatz = 0;
    for (const FunktionsQuelle* q : quellen) {
        const double v = q->wert(r);
        if (!(v > QuellFehlerGrenze)) {
            continue;
        }
        if (r == q->anzahl()) {
            return fehlerRecord(auftrag, v, ok);
        }
        if (auftrag.fehlerPolitik == PolitikOffen) {
            frageFehlerPolitik(auftrag, *q);
        }
        if (auftrag.fehlerPolitik != PolitikErsetzen) {
            return fehlerRecord(auftrag, v, ok);
        }
        const std::int32_t i = naechsterGueltiger(quellen, r);
        if (i == 0) {
            return fehlerRecord(auftrag, v, ok);
        }
        // The joint search already made every source usable at i.
        versatz = i - r;
        break;
    }

    const std::int32_t a = r + versatz;
    const FunktionsQuelle& s1 = *quellen[0];
    double ergebnis = 0.0;
    switch (auftrag.typ) {
    case FunktionSkalierung:
        ergebnis = auftrag.konstante(1) + auftrag.konstante(2) * s1.wert(a);
        break;
    case FunktionSumme:
        ergebnis = summe(auftrag, s1, r, a, ok);
        if (!ok) {
            return ergebnis;
        }
        break;
    case FunktionTaupunkt:
        ergebnis = Taupunkt(s1.wert(a), quellen[1]->wert(a));
        break;
    case FunktionMittelwert:
        ergebnis = mittelwert(auftrag, s1, r, ok);
        if (!ok) {
            return ergebnis;
        }
        break;
    case FunktionAbsoluteFeuchte:
        ergebnis = AbsoluteFeuchte(s1.wert(a), quellen[1]->wert(a));
        break;
    default:
        throw std::invalid_argument("unknown function type");
    }
    // A humidity below zero or a temperature at absolute zero has no
    // physical answer: no value rather than a NaN or an infinity.
    if (!std::isfinite(ergebnis)) {
        ergebnis = KeinWert;
    }
    auftrag.vorherigesErgebnis = ergebnis;
    return RundeWert(ergebnis, auftrag.dp);
}

std::vector<double> BerechneSerie(Rechenauftrag& auftrag, const QuellenListe& quellen) {
    if (auftrag.typ < 0 || auftrag.typ >= FunktionsAnzahl()) {
        throw std::invalid_argument("unknown function type");
    }
    if (static_cast<int>(quellen.size()) != QuellenAnzahl(auftrag.typ)) {
        throw std::invalid_argument("wrong number of sources for the function");
    }
    for (const FunktionsQuelle* q : quellen) {
        if (q == nullptr) {
            throw std::invalid_argument("missing source");
        }
    }
    auftrag.fehlerPolitik = PolitikOffen;
    auftrag.vorherigesErgebnis = 0.0;
    auftrag.mittelFenster = {};
    const std::int32_t n = quellen.front()->anzahl();
    std::vector<double> werte;
    werte.reserve(static_cast<std::size_t>(std::max<std::int32_t>(n, 0)));
    bool ok = true;
    for (std::int32_t r = 1; r <= n; ++r) {
        werte.push_back(FunktionsWert(auftrag, quellen, r, ok));
    }
    return werte;
}
