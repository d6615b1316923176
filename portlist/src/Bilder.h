#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace portlist {

// Small illustrations of the edit dialog: the connection kind and the converter.
QPixmap artBild(const QWidget* w, bool remote);
QPixmap wandlerBild(const QString& beschriftung);

} // namespace portlist
