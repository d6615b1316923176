#pragma once

#include "documents/LoggerDokument.h"
#include "functions/Rechenauftrag.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class FunktionsQuelle;
struct FunktionsDatei;

// What a function window keeps of one derived series: enough to compute it
// again whenever its source logger is read anew.
struct FunktionsDefinition {
    int typ = 0;
    std::vector<double> konstanten;      // constant 1 first
    std::vector<QuellenVerweis> quellen; // one per source of the type
    int dp = 1;                          // 0..8
    QString name;                        // at most 40 characters
    QString einheit;                     // at most 40 characters
    QString quellTitel;                  // caption of the source logger window

    // A fresh computation order for this definition.
    Rechenauftrag auftrag() const;
};

// The source behind a reference, nullptr when that logger window or series
// is gone.
using QuellenSuche = std::function<const FunktionsQuelle*(const QuellenVerweis&)>;

// What the function input dialog hands over, as typed.
struct FunktionsEingabe {
    int typ = 0;
    QStringList konstantenTexte;         // one per constant of the type
    std::vector<QuellenVerweis> quellen; // one per picker; not gewaehlt() = no choice
    int dp = 1;
    QString name;
    QString einheit;
};

struct EingabePruefung {
    int text = 0;       // 0 accepted, else the number of the text to show
    int konstante = -1; // 0-based constant whose box gets the focus (text 714)
    bool ok() const { return text == 0; }
};

// A number typed into a constant box: the regional decimal sign or a point,
// no grouping; false for anything else.
bool ZahlAusEingabe(const QString& text, double& wert);
// A constant as the input dialog shows it when a series is edited.
QString KonstantenText(double wert);

// Checks the input in the dialog's order: a source for every picker (413),
// numeric constants (714), relative humidity and temperature for the dew
// point (414), all sources in one logger window (412). On success fills
// definition (name and unit cut to 40 characters, the source caption from
// source 1).
EingabePruefung PruefeFunktionsEingabe(const FunktionsEingabe& eingabe, const QuellenSuche& suche,
                                       FunktionsDefinition& definition);
// The same, telling the user what is wrong (warning box) when it is rejected.
EingabePruefung FunktionsEingabeBestaetigen(const FunktionsEingabe& eingabe, const QuellenSuche& suche,
                                            FunktionsDefinition& definition);

// The values of a definition over its sources' records, with a fresh error
// policy. Throws std::out_of_range when a source is gone.
std::vector<double> BerechneDefinition(const FunktionsDefinition& definition, const QuellenSuche& suche);

// The data of a function window: up to ten derived series over the times of
// one logger window, with their definitions. Series are counted from 1.
class FunktionsDaten {
public:
    static constexpr int MaxSerien = 10;

    struct Serie {
        FunktionsDefinition definition;
        std::vector<double> werte;
    };

    const DatenKopf& Kopf() const { return kopf_; }
    std::int32_t P_Daten_Serien() const { return static_cast<std::int32_t>(serien_.size()); }
    std::int32_t P_Daten_Datensaetze() const { return kopf_.P_Daten_Datensaetze; }
    double P_Daten_T(std::int32_t j) const;
    double P_Daten_Y(std::int32_t serie, std::int32_t j) const;
    const Serie& serie(std::int32_t s) const;
    const std::vector<double>& zeiten() const { return zeiten_; }
    // Logger window feeding the series, -1 while there is none.
    std::int32_t ZeitQuelle() const { return zeitQuelle_; }

    // Adds a series computed from its sources. 0, or the text to show:
    // 802 with ten series already, 412 when it names another logger than
    // the window's series, 800 when a source is gone. Nothing changes unless
    // it returns 0. A definition that does not fit its type throws
    // std::invalid_argument, for the caller's error message.
    int SeriesAdd(const FunktionsDefinition& definition, const QuellenSuche& suche);
    // Replaces series s (1..S) in place; 0, 412 (another logger while other
    // series remain) or 800.
    int SeriesEdit(std::int32_t s, const FunktionsDefinition& definition, const QuellenSuche& suche);
    // Removes the listed series (1-based, any order, repeats ignored); later
    // series move up with their definitions.
    void SeriesDelete(std::vector<std::int32_t> serien);
    // After logger window `fenster` (caption `titel`) was read again: every
    // series fed by it is computed anew over its new records; when series 1
    // is one of them the times and the header follow. Returns the numbers of
    // the series recomputed; a series whose source is gone keeps its values.
    std::vector<std::int32_t> SeriesUpdate(std::int32_t fenster, const QString& titel,
                                           const QuellenSuche& suche);

    // Definition fields by series j (1..S), constant or source l (from 1),
    // as view files and diagrams read them; 0 where the definition has none.
    int M_Funktion(std::int32_t j) const { return serie(j).definition.typ; }
    int M_DP(std::int32_t j) const { return serie(j).definition.dp; }
    double M_KonstantenFeld(int l, std::int32_t j) const;
    std::int32_t M_VariablenQuelle(int l, std::int32_t j) const;
    std::int32_t M_VariablenIndex(int l, std::int32_t j) const;
    QString P_Daten_Messart(std::int32_t j) const { return serie(j).definition.name; }
    QString P_Daten_Einheit(std::int32_t j) const { return serie(j).definition.einheit; }
    QString P_DezimalFormat(std::int32_t j) const { return LoggerDokument::DezimalFormat(M_DP(j)); }
    // What the table shows for record r of series j.
    QString WertText(std::int32_t j, std::int32_t r) const;

    // False for a window loaded from a function file: its series carry
    // values only and can be removed but not edited or computed again.
    bool Bearbeitbar() const { return bearbeitbar_; }

    // The function file's content (name, header, series texts, values).
    FunktionsDatei alsDatei(const QString& fensterName) const;
    // A window's data from a read function file (times rebuilt from start
    // and interval); false, nothing changed, when the values do not fill
    // S x N.
    bool ausDatei(const FunktionsDatei& datei);

private:
    void zeitenVon(const FunktionsQuelle& quelle);

    DatenKopf kopf_;
    std::vector<double> zeiten_;
    std::vector<Serie> serien_;
    std::int32_t zeitQuelle_ = -1;
    bool bearbeitbar_ = true;
};

// A derived value as a table shows it: the number with dp places (0..8) and
// the regional decimal sign, or the error text of a special value.
QString FunktionsWertText(double wert, int dp);
