#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Texts in the data files are single bytes in the ANSI code page the program
// ran under: Windows-1252, or Windows-1250 while the program speaks Czech.
// In memory every text is Unicode; these convert at the file boundary.
enum class AnsiCodepage { Windows1252, Windows1250 };

// The code page of the current program language (Sprachbasis).
AnsiCodepage DateiCodepage();

// One byte per character; a character the code page cannot hold becomes "?".
QByteArray ZuAnsi(const QString& text, AnsiCodepage seite);
QString AusAnsi(QByteArrayView bytes, AnsiCodepage seite);
