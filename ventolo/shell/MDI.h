#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's main window: hosts the logger, function and diagram windows.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);

private:
    QMdiArea* area_;
};
