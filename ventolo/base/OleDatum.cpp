#include "base/OleDatum.h"

#include <cmath>

namespace {
// A constant expression, so that static initialisers in other files can
// convert dates before this file's own initialisers have run.
constexpr QDate oleNull = QDate::fromJulianDay(2415019); // 1899-12-30
// 0001-01-01 .. 9999-12-31 in OLE days, with room for the time of day.
constexpr double kleinsteOle = -657434.0;
constexpr double groessteOle = 2958466.0;
} // namespace

double ZuOleDatum(const QDate& datum, const QTime& zeit) {
    const double tage = static_cast<double>(oleNull.daysTo(datum));
    const double anteil = zeit.isValid() ? zeit.msecsSinceStartOfDay() / OleTagesMillisekunden : 0.0;
    // Before 1899-12-30 the OLE form keeps the time of day as a positive
    // fraction on a negative day count (-1.25 is 1899-12-29 06:00).
    return tage >= 0 ? tage + anteil : tage - anteil;
}

double ZuOleDatum(const QDateTime& t) {
    return ZuOleDatum(t.date(), t.time());
}

QDateTime AusOleDatum(double ole) {
    if (!std::isfinite(ole) || ole < kleinsteOle || ole >= groessteOle) {
        return {};
    }
    double tage = std::trunc(ole);
    double ms = std::round(std::fabs(ole - tage) * OleTagesMillisekunden);
    if (ms >= OleTagesMillisekunden) {
        ms -= OleTagesMillisekunden;
        tage += ole >= 0 ? 1 : -1;
    }
    const QDate d = oleNull.addDays(static_cast<qint64>(tage));
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

QDate OleDatumTag(double ole) {
    return AusOleDatum(ole).date();
}
