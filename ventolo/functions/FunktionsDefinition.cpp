#include "functions/FunktionsDefinition.h"

#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "documents/Datendatei.h"
#include "functions/Funktionen.h"
#include "functions/FunktionsQuelle.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int MaxTextLaenge = 40;

QuellenListe quellenVon(const FunktionsDefinition& d, const QuellenSuche& suche) {
    QuellenListe liste;
    for (const QuellenVerweis& v : d.quellen) {
        const FunktionsQuelle* q = suche ? suche(v) : nullptr;
        if (q == nullptr) {
            throw std::out_of_range("source of the function not found");
        }
        liste.push_back(q);
    }
    return liste;
}

} // namespace

Rechenauftrag FunktionsDefinition::auftrag() const {
    Rechenauftrag a;
    a.typ = typ;
    a.konstanten = konstanten;
    a.quellen = quellen;
    a.dp = std::clamp(dp, 0, 8);
    return a;
}

bool ZahlAusEingabe(const QString& text, double& wert) {
    QString t = text.trimmed();
    const QString dezimal = regionalwerte().sDecimal;
    if (!dezimal.isEmpty() && dezimal != QStringLiteral(".")) {
        t.replace(dezimal, QStringLiteral("."));
    }
    // Grouping is refused: under a point as decimal sign "1,5" must not
    // become fifteen.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double w = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(w)) {
        return false;
    }
    wert = w;
    return true;
}

QString KonstantenText(double wert) {
    QString t = QString::number(wert, 'g', 15);
    const QString dezimal = regionalwerte().sDecimal;
    if (!dezimal.isEmpty()) {
        t.replace(QLatin1Char('.'), dezimal);
    }
    return t;
}

EingabePruefung PruefeFunktionsEingabe(const FunktionsEingabe& eingabe, const QuellenSuche& suche,
                                       FunktionsDefinition& definition) {
    const int typ = eingabe.typ;
    if (typ < 0 || typ >= FunktionsAnzahl()) {
        throw std::invalid_argument("unknown function type");
    }
    const int nQuellen = QuellenAnzahl(typ);
    std::vector<const FunktionsQuelle*> quellen;
    for (int i = 0; i < nQuellen; ++i) {
        const bool da = i < static_cast<int>(eingabe.quellen.size()) && eingabe.quellen[i].gewaehlt();
        const FunktionsQuelle* q = da && suche ? suche(eingabe.quellen[i]) : nullptr;
        if (q == nullptr) {
            return {413, -1};
        }
        quellen.push_back(q);
    }

    std::vector<double> konstanten;
    for (int i = 0; i < KonstantenAnzahl(typ); ++i) {
        double w = 0.0;
        if (i >= eingabe.konstantenTexte.size() || !ZahlAusEingabe(eingabe.konstantenTexte[i], w)) {
            return {714, i};
        }
        konstanten.push_back(w);
    }

    if (typ == FunktionTaupunkt) {
        const bool feuchte =
            quellen[0]->einheitCode() == FeuchteCode && quellen[0]->messartCode() == FeuchteCode;
        const bool temperatur =
            quellen[1]->einheitCode() == TemperaturCode && quellen[1]->messartCode() == TemperaturCode;
        if (!feuchte || !temperatur) {
            return {414, -1};
        }
    }

    for (int i = 1; i < nQuellen; ++i) {
        if (eingabe.quellen[i].fenster != eingabe.quellen[0].fenster) {
            return {412, -1};
        }
    }

    definition.typ = typ;
    definition.konstanten = std::move(konstanten);
    definition.quellen.assign(eingabe.quellen.begin(), eingabe.quellen.begin() + nQuellen);
    definition.dp = std::clamp(eingabe.dp, 0, 8);
    definition.name = eingabe.name.left(MaxTextLaenge);
    definition.einheit = eingabe.einheit.left(MaxTextLaenge);
    definition.quellTitel = quellen[0]->fensterTitel();
    return {};
}

EingabePruefung FunktionsEingabeBestaetigen(const FunktionsEingabe& eingabe, const QuellenSuche& suche,
                                            FunktionsDefinition& definition) {
    const EingabePruefung p = PruefeFunktionsEingabe(eingabe, suche, definition);
    if (!p.ok()) {
        ZeigeMeldung(LadeText(p.text), Meldungen::Ok, Meldungen::Ausrufezeichen, QString());
    }
    return p;
}

std::vector<double> BerechneDefinition(const FunktionsDefinition& definition, const QuellenSuche& suche) {
    const QuellenListe quellen = quellenVon(definition, suche);
    Rechenauftrag a = definition.auftrag();
    return BerechneSerie(a, quellen);
}

// ---- FunktionsDaten ---------------------------------------------------------------------------

double FunktionsDaten::P_Daten_T(std::int32_t j) const {
    if (j < 1 || j > static_cast<std::int32_t>(zeiten_.size())) {
        throw std::out_of_range("record outside the function window");
    }
    return zeiten_[static_cast<std::size_t>(j - 1)];
}

double FunktionsDaten::P_Daten_Y(std::int32_t s, std::int32_t j) const {
    const Serie& se = serie(s);
    if (j < 1 || j > kopf_.P_Daten_Datensaetze) {
        throw std::out_of_range("record outside the function window");
    }
    // A series computed before its source grew has no value there.
    return static_cast<std::size_t>(j) <= se.werte.size() ? se.werte[static_cast<std::size_t>(j - 1)]
                                                          : KeinWert;
}

const FunktionsDaten::Serie& FunktionsDaten::serie(std::int32_t s) const {
    if (s < 1 || s > P_Daten_Serien()) {
        throw std::out_of_range("series outside the function window");
    }
    return serien_[static_cast<std::size_t>(s - 1)];
}

void FunktionsDaten::zeitenVon(const FunktionsQuelle& quelle) {
    const std::int32_t n = quelle.anzahl();
    std::vector<double> z;
    z.reserve(static_cast<std::size_t>(std::max<std::int32_t>(n, 0)));
    for (std::int32_t j = 1; j <= n; ++j) {
        z.push_back(quelle.zeit(j));
    }
    zeiten_ = std::move(z);
    kopf_.P_Daten_Datensaetze = n;
    kopf_.P_Daten_Zyklus = quelle.intervall();
    kopf_.DatenStart = n > 0 ? zeiten_.front() : 0.0;
    kopf_.DatenEnde = n > 0 ? zeiten_.back() : 0.0;
}

int FunktionsDaten::SeriesAdd(const FunktionsDefinition& definition, const QuellenSuche& suche) {
    if (P_Daten_Serien() >= MaxSerien) {
        return 802;
    }
    // The series share one time column: all of them come from one logger.
    if (!serien_.empty() && !definition.quellen.empty() &&
        definition.quellen.front().fenster != zeitQuelle_) {
        return 412;
    }
    std::vector<double> werte;
    const FunktionsQuelle* zeitQuelle = nullptr;
    try {
        werte = BerechneDefinition(definition, suche);
        zeitQuelle = suche(definition.quellen.front());
    } catch (const std::out_of_range&) {
        return 800;
    }
    zeitenVon(*zeitQuelle);
    serien_.push_back({definition, std::move(werte)});
    kopf_.P_Daten_Serien = P_Daten_Serien();
    zeitQuelle_ = definition.quellen.front().fenster;
    return 0;
}

int FunktionsDaten::SeriesEdit(std::int32_t s, const FunktionsDefinition& definition,
                               const QuellenSuche& suche) {
    serie(s); // range check
    if (P_Daten_Serien() > 1 && !definition.quellen.empty() &&
        definition.quellen.front().fenster != zeitQuelle_) {
        return 412;
    }
    std::vector<double> werte;
    const FunktionsQuelle* zeitQuelle = nullptr;
    try {
        werte = BerechneDefinition(definition, suche);
        zeitQuelle = suche(definition.quellen.front());
    } catch (const std::out_of_range&) {
        return 800;
    }
    serien_[static_cast<std::size_t>(s - 1)] = {definition, std::move(werte)};
    if (P_Daten_Serien() == 1) {
        // The only series may now come from another logger: its times too.
        zeitenVon(*zeitQuelle);
        zeitQuelle_ = definition.quellen.front().fenster;
    }
    return 0;
}

void FunktionsDaten::SeriesDelete(std::vector<std::int32_t> liste) {
    std::sort(liste.begin(), liste.end());
    liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
        if (*it >= 1 && *it <= P_Daten_Serien()) {
            serien_.erase(serien_.begin() + (*it - 1));
        }
    }
    kopf_.P_Daten_Serien = P_Daten_Serien();
    if (serien_.empty()) {
        zeitQuelle_ = -1;
    }
}

std::vector<std::int32_t> FunktionsDaten::SeriesUpdate(std::int32_t fenster, const QString& titel,
                                                       const QuellenSuche& suche) {
    std::vector<std::int32_t> neu;
    auto betroffen = [&](const Serie& s) {
        return !s.definition.quellen.empty() && s.definition.quellen.front().fenster == fenster &&
               s.definition.quellTitel == titel;
    };
    if (serien_.empty()) {
        return neu;
    }
    if (betroffen(serien_.front())) {
        const FunktionsQuelle* q = suche ? suche(serien_.front().definition.quellen.front()) : nullptr;
        if (q != nullptr) {
            zeitenVon(*q);
        }
    }
    for (std::size_t i = 0; i < serien_.size(); ++i) {
        if (!betroffen(serien_[i])) {
            continue;
        }
        try {
            serien_[i].werte = BerechneDefinition(serien_[i].definition, suche);
            neu.push_back(static_cast<std::int32_t>(i + 1));
        } catch (const std::out_of_range&) {
            // The source went away meanwhile: the series keeps what it showed.
        }
    }
    return neu;
}

FunktionsDatei FunktionsDaten::alsDatei(const QString& fensterName) const {
    FunktionsDatei d;
    d.kopf = kopf_;
    d.kopf.P_Daten_Serien = P_Daten_Serien();
    d.name = fensterName;
    for (const Serie& s : serien_) {
        d.serien.push_back(
            {s.definition.einheit, s.definition.name, static_cast<std::int16_t>(s.definition.dp)});
    }
    const std::int32_t n = kopf_.P_Daten_Datensaetze;
    d.werte.reserve(static_cast<std::size_t>(n) * serien_.size());
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t s = 1; s <= P_Daten_Serien(); ++s) {
            d.werte.push_back(P_Daten_Y(s, j));
        }
    }
    return d;
}

double FunktionsDaten::M_KonstantenFeld(int l, std::int32_t j) const {
    const auto& k = serie(j).definition.konstanten;
    return l >= 1 && static_cast<std::size_t>(l) <= k.size() ? k[static_cast<std::size_t>(l - 1)] : 0.0;
}

std::int32_t FunktionsDaten::M_VariablenQuelle(int l, std::int32_t j) const {
    const auto& q = serie(j).definition.quellen;
    return l >= 1 && static_cast<std::size_t>(l) <= q.size() ? q[static_cast<std::size_t>(l - 1)].fenster : 0;
}

std::int32_t FunktionsDaten::M_VariablenIndex(int l, std::int32_t j) const {
    const auto& q = serie(j).definition.quellen;
    return l >= 1 && static_cast<std::size_t>(l) <= q.size() ? q[static_cast<std::size_t>(l - 1)].serie : 0;
}

QString FunktionsDaten::WertText(std::int32_t j, std::int32_t r) const {
    return FunktionsWertText(P_Daten_Y(j, r), M_DP(j));
}

bool FunktionsDaten::ausDatei(const FunktionsDatei& datei) {
    const std::int32_t s = datei.kopf.P_Daten_Serien;
    const std::int32_t n = datei.kopf.P_Daten_Datensaetze;
    // A stored file may hold as many series as the file layout allows; only
    // adding is bound to the window's ten.
    if (s < 0 || s > MaxDateiSerien || n < 0 || static_cast<std::size_t>(s) != datei.serien.size() ||
        datei.werte.size() != static_cast<std::size_t>(s) * static_cast<std::size_t>(n)) {
        return false;
    }
    std::vector<Serie> serien(static_cast<std::size_t>(s));
    for (std::int32_t k = 0; k < s; ++k) {
        FunktionsDefinition& d = serien[static_cast<std::size_t>(k)].definition;
        d.name = datei.serien[static_cast<std::size_t>(k)].name;
        d.einheit = datei.serien[static_cast<std::size_t>(k)].einheit;
        d.dp = datei.serien[static_cast<std::size_t>(k)].dp;
        serien[static_cast<std::size_t>(k)].werte.reserve(static_cast<std::size_t>(n));
    }
    for (std::size_t i = 0; i < datei.werte.size(); ++i) {
        serien[i % static_cast<std::size_t>(s)].werte.push_back(datei.werte[i]);
    }
    kopf_ = datei.kopf;
    zeiten_.resize(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) {
        zeiten_[static_cast<std::size_t>(j)] =
            kopf_.DatenStart + j * static_cast<double>(kopf_.P_Daten_Zyklus) / 86400.0;
    }
    serien_ = std::move(serien);
    zeitQuelle_ = -1;
    bearbeitbar_ = false;
    return true;
}

QString FunktionsWertText(double wert, int dp) {
    if (IstSonderwert(wert)) {
        return SonderwertText(wert);
    }
    QString t = QString::number(wert, 'f', std::clamp(dp, 0, 8));
    const QString dezimal = regionalwerte().sDecimal;
    if (!dezimal.isEmpty()) {
        t.replace(QLatin1Char('.'), dezimal);
    }
    return t;
}
