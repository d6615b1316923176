#pragma once

#include "plotctl/Dezimierung.h"
#include "plotctl/Diagram.h"

#include <gtest/gtest.h>

#include <QVector>

#include <qcustomplot.h>

#include <functional>

// A shown chart of a fixed size and series builders; times are OLE dates from 2024-01-01.
class DiagramTest : public ::testing::Test {
protected:
    static constexpr double Start = 45292.0; // 2024-01-01 00:00
    static constexpr double Minute = 1.0 / 1440.0;

    plotctl::Diagram d;

    void SetUp() override {
        d.resize(800, 500);
        d.show();
    }

    static QVector<double> zeiten(int n, double start = Start) {
        QVector<double> t(n);
        for (int i = 0; i < n; ++i) {
            t[i] = start + i * Minute;
        }
        return t;
    }

    static QVector<double> werte(int n, const std::function<double(int)>& f) {
        QVector<double> y(n);
        for (int i = 0; i < n; ++i) {
            y[i] = f(i);
        }
        return y;
    }

    // Adds n points y = f(i) of logger window `slot`, series `nr`.
    bool kurve(int slot, int nr, const QString& einheit, const QString& messart, int n,
               const std::function<double(int)>& f, int art = 0) {
        return d.AddSeries(QStringLiteral("L%1-%2").arg(slot).arg(nr), art, slot, nr, n, zeiten(n),
                           werte(n, f), einheit, messart, false, 0, 0);
    }

    QCustomPlot* plot() { return d.findChild<QCustomPlot*>(QStringLiteral("plt_Diagramm")); }
};
