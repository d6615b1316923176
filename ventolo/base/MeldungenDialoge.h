#pragma once

#include "base/Meldungen.h"

// The real message boxes, input box and file dialogs of the program, shown
// over the active window. main() installs one with setzeMeldungen.
class MeldungenDialoge : public Meldungen {
public:
    int meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) override;
    bool eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                 QString& antwort) override;
    QString dateiOeffnen(const QString& titel, const QString& filter, const QString& verzeichnis) override;
    QStringList dateienOeffnen(const QString& titel, const QString& filter,
                               const QString& verzeichnis) override;
    QString dateiSpeichern(const QString& titel, const QString& filter, const QString& vorschlag) override;

    // "Data files|*.pv1|All files|*.*" -> "Data files (*.pv1);;All files (*)".
    // Several patterns ("*.pv1;*.pvf") become a blank-separated list.
    static QString QtDateiFilter(const QString& filter);
    // The extension a save dialog adds to a bare name: that of the first
    // filter when it is a single "*.ext" pattern, else none.
    static QString StandardEndung(const QString& filter);
};
