#pragma once

#include <QWidget>
#include <cstdint>

class QAction;

// A function window: derived series computed from logger series. This is the
// frame the main window manages; the series and their arithmetic are added by
// the function subsystem.
class frm_Funktion : public QWidget {
    Q_OBJECT
public:
    explicit frm_Funktion(QWidget* parent = nullptr);
    ~frm_Funktion() override;

    int MyIndex = 0;
    QString Filename;
    QString MyName;
    std::int32_t P_Daten_Datensaetze = 0;

    QAction* mnu_DSpeichern() const { return speichern_; }
    void mnu_DSpeichern_Click();
    void mnu_DDrucken_Click();

private:
    QAction* speichern_;

protected:
    void closeEvent(QCloseEvent* event) override;
};
