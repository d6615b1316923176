#pragma once

#include "documents/Statistik.h"

#include <QWidget>
#include <functional>
#include <vector>

class QDoubleSpinBox;
class QTableWidget;

// The Statistics tab of a logger or function window: the figures of every
// series over all records, and the activation energy of the mean kinetic
// temperature. The window tells it when its data changed; the figures are
// computed when the tab is in view.
class StatistikAnsicht : public QWidget {
    Q_OBJECT
public:
    // `reihen` gives the window's series as they are now.
    StatistikAnsicht(std::function<std::vector<StatistikReihe>()> reihen, QWidget* parent = nullptr);

    // The window's data or alarm limits changed.
    void datenGeaendert();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void berechne();

    std::function<std::vector<StatistikReihe>()> reihen_;
    QTableWidget* grd_Statistik_;
    QDoubleSpinBox* txt_Aktivierungsenergie_;
    bool veraltet_ = true;
};
