#include "Bilder.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace portlist {

QPixmap artBild(const QWidget* w, bool remote) {
    const QIcon icon = w->style()->standardIcon(remote ? QStyle::SP_DriveNetIcon : QStyle::SP_ComputerIcon);
    return icon.pixmap(32, 32);
}

QPixmap wandlerBild(const QString& beschriftung) {
    QPixmap bild(112, 44);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // A converter box with its cable to the PC on the left and to the bus on the right.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(0, 22, 16, 22);
    p.drawLine(96, 22, 112, 22);
    p.setBrush(QColor(225, 232, 240));
    p.drawRoundedRect(QRectF(16, 4, 80, 36), 6, 6);
    QFont schrift = p.font();
    schrift.setPixelSize(12);
    schrift.setBold(true);
    p.setFont(schrift);
    p.drawText(QRectF(16, 4, 80, 36), Qt::AlignCenter, beschriftung);
    return bild;
}

} // namespace portlist
