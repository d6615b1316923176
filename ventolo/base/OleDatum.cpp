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

bool OleDatumFelder(double ole, OleFelder& f) {
    if (!std::isfinite(ole) || ole < kleinsteOle || ole >= groessteOle) {
        return false;
    }
    // The same steps as AusOleDatum, so both agree to the millisecond.
    double tage = std::trunc(ole);
    double ms = std::round(std::fabs(ole - tage) * OleTagesMillisekunden);
    if (ms >= OleTagesMillisekunden) {
        ms -= OleTagesMillisekunden;
        tage += ole >= 0 ? 1 : -1;
    }
    const int m = static_cast<int>(ms);
    f.stunde = m / 3'600'000;
    f.minute = m / 60'000 % 60;
    f.sekunde = m / 1000 % 60;
    // Days to the proleptic Gregorian calendar that QDate uses, counted in
    // 400-year eras from 0000-03-01 (H. Hinnant's civil_from_days).
    const long long z = static_cast<long long>(tage) - 25569 + 719468; // 1899-12-30 is day -25569 of 1970
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    f.tag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    f.monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    f.jahr = static_cast<int>(yoe + era * 400 + (f.monat <= 2 ? 1 : 0));
    return true;
}
