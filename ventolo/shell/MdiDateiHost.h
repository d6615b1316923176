#pragma once

#include "documents/DateiOperationen.h"
#include "functions/FunktionsFenster.h"

class MDI;

// The file operations over the main window's child windows, and what the
// function windows need of the other windows.
class MdiDateiHost : public DateiFensterHost, public FunktionsFensterHost {
public:
    explicit MdiDateiHost(MDI* mdi) : mdi_(mdi) {}
    std::vector<LoggerFenster> loggerFenster() const override;
    bool anderesFunktionsDateiFensterZeigt(const QString& pfad, int ausser) const override;
    void neuesFunktionsFenster() override;
    DateiFensterHost& dateien() override { return *this; }
    std::optional<ExportOptionen> exportOptionenBestaetigen(const QString& titel) override;
    bool aktiviereLoggerFenster(const QString& pfad) override;
    bool aktiviereFunktionsFenster(const QString& pfad) override;
    bool oeffneLoggerDatei(const QString& pfad) override;
    bool oeffneFunktionsDatei(const QString& pfad) override;
    bool anderesDateiFensterZeigt(const QString& pfad, int ausser) override;

private:
    MDI* mdi_;
};

// Lets the main window's open requests (File > Open, toolbar, recent files,
// command line, a second start) open data files.
void VerbindeDateiOperationen(MDI* mdi);
