#include "Darstellung.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace plotctl {

QString datumsFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

QString oleText(double ole) {
    // The times stand for the clock the loggers keep, so they are shown as given, not shifted
    // by any time zone.
    const QDateTime basis(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return QLocale().toString(basis.addMSecs(std::llround(ole * 86400000.0)),
                              datumsFormat() + QStringLiteral(" HH:mm:ss"));
}

QString zahlText(double v) {
    return QLocale().toString(v, 'g', 7);
}

} // namespace plotctl
