#pragma once

#include "documents/DateiOperationen.h"

class MDI;

// The file operations over the main window's child windows.
class MdiDateiHost : public DateiFensterHost {
public:
    explicit MdiDateiHost(MDI* mdi) : mdi_(mdi) {}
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
