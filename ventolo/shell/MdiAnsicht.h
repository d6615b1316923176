#pragma once

#include "views/AnsichtHost.h"

class MDI;
class QWidget;

// The main window's side of view files: what the view records of its child
// windows, and the steps that close, open and place them again.
class MdiAnsicht : public AnsichtHost {
public:
    explicit MdiAnsicht(MDI* mdi) : mdi_(mdi) {}

    FensterPlatz hauptfensterPlatz() override;
    std::vector<AnsichtLogger> loggerFenster() override;
    std::vector<AnsichtFunktion> funktionsFenster() override;
    std::vector<AnsichtDiagramm> diagrammFenster() override;
    QString verbindungsName() override;
    int verbindungsPort() override;

    void hauptfensterPlatzieren(const FensterPlatz& platz) override;
    bool alleFensterSchliessen() override;
    std::int16_t verbindungOeffnen(const QString& name, bool& gefunden) override;
    int liveLoggerFensterOeffnen(int slot, const QString& caption, std::int16_t adresse) override;
    int loggerDateiOeffnen(const QString& pfad) override;
    void loggerNameSetzen(int slot, const QString& name) override;
    void loggerFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) override;
    bool loggerHatDaten(int slot) override;
    void loggerLesen() override;
    int funktionsDateiOeffnen(const QString& pfad) override;
    int funktionsFensterAnlegen() override;
    int funktionsReiheHinzufuegen(int slot, const FunktionsDefinition& definition) override;
    void funktionsNameSetzen(int slot, const QString& name) override;
    void funktionsFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) override;
    void funktionsFensterSchliessen(int slot) override;
    int diagrammAnlegen(const QString& titel) override;
    void diagrammPlatzieren(int slot, const FensterPlatz& platz) override;
    void diagrammZeichnen(int slot, bool an) override;
    bool diagrammReiheHinzufuegen(int slot, int art, int quellSlot, int serie, double& erst,
                                  double& letzt) override;
    bool diagrammHatReihen(int slot) override;
    void diagrammOptionen(int slot, bool cursor, bool legende, bool symbole, bool toolbar) override;
    void diagrammZoom(int slot, int gruppe, double tmin, double tmax, double ymin, double ymax) override;
    void diagrammLabel(int slot, int gruppe, int serie, int punkt, const QString& text) override;
    void diagrammSchliessen(int slot) override;
    void fortschritt(const QString& titel, int prozent) override;
    void fortschrittSchliessen() override;

private:
    // State and placement of a child window, and back (kept on the main
    // window's area).
    FensterPlatz platzVon(QWidget* fenster) const;
    void platziere(QWidget* fenster, const FensterPlatz& platz);
    bool schliesse(QWidget* fenster);

    MDI* mdi_;
};
