#pragma once

#include "functions/FunktionsDefinition.h"
#include "reports/Bericht.h"

#include <QWidget>
#include <cstdint>

class QAction;

// A function window: derived series computed from logger series. This is the
// frame the main window manages; it holds the window's series (those of a
// function file it shows), which diagrams and the print dialog take from it.
class frm_Funktion : public QWidget {
    Q_OBJECT
public:
    explicit frm_Funktion(QWidget* parent = nullptr);
    ~frm_Funktion() override;

    int MyIndex = 0;
    QString Filename;
    QString MyName;

    const FunktionsDaten& Daten() const { return daten_; }
    // The series of a read function file; false, nothing changed, when they
    // do not fit together.
    bool uebernimmDatei(const FunktionsDatei& datei);
    std::int32_t P_Daten_Datensaetze() const { return daten_.P_Daten_Datensaetze(); }

    QAction* mnu_DSpeichern() const { return speichern_; }
    void mnu_DSpeichern_Click();
    void mnu_DDrucken_Click();
    // What the print dialog prints of this window.
    DruckAuftrag Druckauftrag() const;

signals:
    // The window closes (its slot is free from now on).
    void geschlossen(int slot);

private:
    QAction* speichern_;
    FunktionsDaten daten_;

protected:
    void closeEvent(QCloseEvent* event) override;
};
