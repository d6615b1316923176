#pragma once

#include "documents/Statistik.h"

#include <QString>
#include <QStringList>
#include <vector>

// The statistics as the window's tab and the printed report show them: a
// grid of rows, the figure's name first, then one cell per series.

// A time in logger time as the user reads it: date and time of day in local
// civil time.
QString StatistikZeitText(double loggerzeit);
// The header row (an empty corner, then "name [unit]" per series) and one
// row per figure. `reihen` and `werte` run in parallel.
std::vector<QStringList> StatistikGitter(const std::vector<StatistikReihe>& reihen,
                                         const std::vector<ReihenStatistik>& werte);
