#include "shell/MDI.h"

#include <QMdiArea>

MDI::MDI(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("Ventolo"));
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    resize(1024, 700);
}
