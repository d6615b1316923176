#pragma once

#include <QDialog>
#include <utility>
#include <vector>

class DiagrammHost;
class Kurven;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that opens a new diagram window or adds series to one: one
// group of curves per logger window with data and per function window with
// series, all ticked; OK shows the ticked series.
class frm_DiagrammOeffnen : public QDialog {
    Q_OBJECT
public:
    explicit frm_DiagrammOeffnen(DiagrammHost& host, QWidget* parent = nullptr);
    ~frm_DiagrammOeffnen() override;

    // Set before the dialog is shown.
    bool DiagrammNeuOeffnen = true;
    int DiagrammIndex = 0; // 0: a new diagram, else the diagram's slot

    Kurven* Kurven1() const { return kurven_; }
    void btn_Ok_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Laden();

    DiagrammHost& host_;
    Kurven* kurven_;
    QLabel* txt_Name_;
    QLineEdit* txb_Name_;
    QPushButton* btn_Ok_;
    bool geladen_ = false;
    // Per picker group: source kind and slot.
    std::vector<std::pair<int, int>> gruppen_;
};
