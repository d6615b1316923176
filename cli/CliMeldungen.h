#pragma once

#include "base/Meldungen.h"

#include <ostream>

// Messages of the program's logic for a terminal: every box is printed to the
// error stream (title, then text), and a question gets the answer that
// commits to something (Yes, OK, Ignore) only when the user allowed it with
// --yes; otherwise the most cautious one. Nobody can type into an input box
// or pick a file here, so those are cancelled.
class CliMeldungen : public Meldungen {
public:
    CliMeldungen(std::ostream& aus, bool jaAntworten);
    ~CliMeldungen() override;
    CliMeldungen(const CliMeldungen&) = delete;
    CliMeldungen& operator=(const CliMeldungen&) = delete;

    int meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) override;
    bool eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                 QString& antwort) override;
    QString dateiOeffnen(const QString& titel, const QString& filter, const QString& verzeichnis) override;
    QString dateiSpeichern(const QString& titel, const QString& filter, const QString& vorschlag) override;

    // The answer a question gets under --yes.
    static int zustimmendeAntwort(Knoepfe knoepfe);

private:
    std::ostream& aus_;
    bool jaAntworten_;
    Meldungen* vorher_;
};
