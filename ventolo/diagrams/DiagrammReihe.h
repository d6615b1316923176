#pragma once

#include "documents/LoggerDokument.h"
#include "functions/FunktionsDefinition.h"

#include <QString>
#include <QStringList>
#include <vector>

// A series as the chart takes it: name, source, times, values (gaps as the
// chart's gap value), unit, measuring kind and display range.

// The chart's gap value.
inline constexpr double DiagrammLuecke = 1e308;
// A logger value above this is an error marker: the chart shows a gap.
inline constexpr double DiagrammFehlerGrenze = 13056.0;
// A function value at or above this is "no value" or an error in a source.
inline constexpr double FunktionKeinWert = 1e307;

enum DiagrammQuellArt : int { QuelleLogger = 0, QuelleFunktion = 1 };

struct DiagrammReihe {
    QString name;
    int quellArt = QuelleLogger;
    int quellSlot = 0;
    int quellSerie = 0;
    std::vector<double> zeiten;
    std::vector<double> werte;
    QString einheit;
    QString messart;
    bool bereich = false;
    double bereichMin = 0.0;
    double bereichMax = 0.0;
};

// The values of series `serie` (1..S) of a logger document for the chart.
std::vector<double> LoggerWerte(const LoggerDokument& d, std::int32_t serie);
// The times of a document's records.
std::vector<double> LoggerZeiten(const LoggerDokument& d);
// Series `serie` of the logger window in slot `slot`: named by the file's
// name and " - " when the window shows a file, the channel ID, and " - " and
// the channel name when the logger keeps names and this one is not blank.
DiagrammReihe LoggerReihe(const LoggerDokument& d, int slot, std::int32_t serie);

std::vector<double> FunktionsWerte(const FunktionsDaten& d, std::int32_t serie);
// Series `serie` of the function window in slot `slot` whose caption is
// `caption` (the series' name in the chart).
DiagrammReihe FunktionsReihe(const FunktionsDaten& d, const QString& caption, int slot, std::int32_t serie);

// The name the diagram dialog proposes for a new diagram that gets slot
// `platz`: text 10, a blank and the slot; with exactly one logger window and
// no function window (or the other way round) listed, text 10, a blank and
// that window's caption, a path in it shortened.
QString DiagrammNamensVorschlag(int platz, const QStringList& loggerCaptions,
                                const QStringList& funktionsCaptions);

// The slot the next new diagram window will get: the first free one from 1,
// or the next new one.
int NaechsterDiagrammPlatz();
