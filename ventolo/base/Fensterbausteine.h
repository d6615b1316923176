#pragma once

// Small building blocks the document windows share: named actions, read-only
// grids and their cells, and a logger time as a cell shows it.

#include <QString>

class QAction;
class QTableWidget;
class QWidget;

// An action owned by `besitzer`, with its object name and text.
QAction* NeueAktion(QWidget* besitzer, const char* name, const QString& text);
// A grid the user reads but does not edit, without header rows or columns.
QTableWidget* NeuesGitter(const char* name, QWidget* eltern);
// Sets a cell's text, creating the cell when it has none yet.
void SetzeZelle(QTableWidget* gitter, int zeile, int spalte, const QString& text);
// A logger time (standard time) in local time: short date, ", ", long time.
QString LoggerzeitText(double loggerzeit);
