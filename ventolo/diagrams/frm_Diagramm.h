#pragma once

#include <QWidget>

// A diagram window. This is the frame the main window manages; the chart is
// added by the diagram subsystem.
class frm_Diagramm : public QWidget {
    Q_OBJECT
public:
    explicit frm_Diagramm(QWidget* parent = nullptr);
    ~frm_Diagramm() override;

    int MyIndex = 0;
    // Title handed to the chart.
    QString Titel;

    void mnu_DDrucken_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};
