#include "base/Zeitzone.h"

#include "base/OleDatum.h"
#include "base/Uhr.h"

#include <cmath>
#include <map>

namespace {

Zeitzonenstand g_stand;
QTimeZone g_injiziert;
QTimeZone g_zone; // the zone last read
bool g_gelesen = false;

// Transitions per year, so data that crosses New Year does not ask the zone
// database again for every value.
struct Jahreswerte {
    double sommerzeitBeginn = 0.0;
    double standardzeitBeginn = 0.0;
    int standardBias = 0;
    int daylightBias = 0;
};
std::map<int, Jahreswerte> g_jahre;
// Dates that certainly fall in the year of g_stand (from its first instant to
// a little before the next year's, so that rounding to the millisecond cannot
// carry them over); an empty range until a year of 1900 or later is set.
double g_jahrVon = 0.0;
double g_jahrBis = 0.0;

QTimeZone aktiveZone() {
    if (g_injiziert.isValid()) {
        return g_injiziert;
    }
    // systemTimeZone follows TZ when it is set.
    const QTimeZone z = QTimeZone::systemTimeZone();
    return z.isValid() ? z : QTimeZone::utc();
}

struct Uebergang {
    QDateTime utc;
    int standardOffset = 0; // seconds east of UTC
    int sommerzeitVorher = 0;
    int sommerzeitNachher = 0;
};

// The transitions into and out of daylight time whose local reading falls in
// the given year. Changes of the standard offset alone are not transitions
// of the loggers' concern.
std::vector<Uebergang> uebergaengeImJahr(const QTimeZone& zone, int jahr) {
    std::vector<Uebergang> r;
    if (!zone.hasTransitions()) {
        return r;
    }
    const QDateTime von(QDate(jahr - 1, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime bis(QDate(jahr + 1, 1, 2), QTime(0, 0), Qt::UTC);
    for (const auto& d : zone.transitions(von, bis)) {
        const auto vorher = zone.offsetData(d.atUtc.addSecs(-1));
        Uebergang u;
        u.utc = d.atUtc;
        u.standardOffset = d.standardTimeOffset;
        u.sommerzeitVorher = vorher.daylightTimeOffset;
        u.sommerzeitNachher = d.daylightTimeOffset;
        if ((u.sommerzeitVorher == 0) == (u.sommerzeitNachher == 0)) {
            continue;
        }
        // Local clock reading just before the change.
        const QDateTime lokal = d.atUtc.addSecs(vorher.offsetFromUtc);
        if (lokal.date().year() == jahr) {
            r.push_back(u);
        }
    }
    return r;
}

double lokalVorher(const Uebergang& u) {
    return ZuOleDatum(u.utc.addSecs(u.standardOffset + u.sommerzeitVorher));
}

UmstellungsRegel regelAus(double ole) {
    const QDateTime t = AusOleDatum(ole);
    UmstellungsRegel r;
    r.monat = t.date().month();
    const int tag = t.date().day();
    r.woche = tag + 7 > t.date().daysInMonth() ? 5 : (tag - 1) / 7 + 1;
    r.wochentag = t.date().dayOfWeek() % 7;
    r.stunde = t.time().hour();
    r.minute = t.time().minute();
    r.sekunde = t.time().second();
    return r;
}

// Compared in whole milliseconds: a transition computed as date + offset
// must equal the same clock reading made from its fields.
bool sommerzeit(double t, double beginn, double ende) {
    const auto ms = [](double d) { return std::llround(d * 86'400'000.0); };
    const auto tm = ms(t), b = ms(beginn), e = ms(ende);
    return b < e ? (b <= tm && tm < e) : (tm >= b || tm < e);
}

} // namespace

const Zeitzonenstand& zeitzone() {
    if (!g_gelesen) {
        ZeitzoneLesen();
    }
    return g_stand;
}

void setzeZeitzone(const QTimeZone& zone) {
    g_injiziert = zone;
    ZeitzoneLesen();
}

void ZeitzoneZuruecksetzen() {
    g_injiziert = QTimeZone();
    g_zone = QTimeZone();
    g_gelesen = false;
    g_stand = Zeitzonenstand{};
    g_jahre.clear();
    g_jahrVon = g_jahrBis = 0.0;
}

void ZeitzoneLesen() {
    g_gelesen = true;
    g_zone = aktiveZone();
    g_jahre.clear();
    g_jahrVon = g_jahrBis = 0.0;
    const QTimeZone& zone = g_zone;
    const QDateTime jetzt = Uhr::aktuell().jetzt().toUTC();
    const int jahr = jetzt.toTimeZone(zone).date().year();

    Zeitzonenstand s;
    s.info.name = QString::fromUtf8(zone.id());
    s.info.bias = -zone.standardTimeOffset(jetzt) / 60;

    // The record's rules describe this year's transitions; a zone without
    // them this year keeps no daylight rule, whatever its history.
    const auto ue = uebergaengeImJahr(zone, jahr);
    const Uebergang* beginn = nullptr;
    const Uebergang* ende = nullptr;
    for (const auto& u : ue) {
        if (u.sommerzeitNachher != 0 && !beginn) {
            beginn = &u;
        } else if (u.sommerzeitNachher == 0 && !ende) {
            ende = &u;
        }
    }
    if (beginn && ende) {
        s.info.daylightBias = -beginn->sommerzeitNachher / 60;
        s.info.daylightDatum = regelAus(lokalVorher(*beginn));
        s.info.standardDatum = regelAus(lokalVorher(*ende));
        const bool imSommer = zone.daylightTimeOffset(jetzt) != 0;
        s.zustand = imSommer ? ZeitzonenZustand::Sommerzeit : ZeitzonenZustand::Standard;
        s.aktuellerVersatz = (imSommer ? s.info.daylightBias : s.info.standardBias) / 1440.0;
    }
    g_stand = s;
    UmstellungsTermine(ZuOleDatum(jetzt.toTimeZone(zone)));
}

namespace {

Jahreswerte berechneJahr(int jahr) {
    Jahreswerte w;
    w.standardBias = g_stand.info.standardBias;
    w.daylightBias = g_stand.info.daylightBias;
    if (jahr < 1 || jahr > 9998) {
        return w;
    }
    // The zone database knows each year's own dates (rules have changed over
    // the years), so the year's real transitions are used, not this year's
    // rule carried back.
    const auto ue = uebergaengeImJahr(g_zone, jahr);
    const Uebergang* beginn = nullptr;
    const Uebergang* ende = nullptr;
    for (const auto& u : ue) {
        if (u.sommerzeitNachher != 0 && !beginn) {
            beginn = &u;
        } else if (u.sommerzeitNachher == 0 && !ende) {
            ende = &u;
        }
    }
    if (!beginn && !ende) {
        return w;
    }
    // A year that only starts or only ends daylight time (a zone adopting or
    // dropping it) has daylight time up to its end or from its start.
    w.sommerzeitBeginn = beginn ? lokalVorher(*beginn) : ZuOleDatum(QDate(jahr, 1, 1));
    w.standardzeitBeginn = ende ? lokalVorher(*ende) : ZuOleDatum(QDate(jahr + 1, 1, 1));
    const int sommer = beginn ? beginn->sommerzeitNachher : ende->sommerzeitVorher;
    w.daylightBias = -sommer / 60;
    w.standardBias = 0;
    return w;
}

} // namespace

void UmstellungsTermine(double datum) {
    if (!g_gelesen) {
        ZeitzoneLesen();
    }
    // Series of many records stay in one year for long stretches: a cheap
    // comparison instead of a calendar date per record.
    if (datum >= g_jahrVon && datum < g_jahrBis) {
        return;
    }
    const int jahr = OleDatumTag(datum).year();
    if (jahr >= 1900 && jahr < 9999) {
        g_jahrVon = ZuOleDatum(QDate(jahr, 1, 1));
        g_jahrBis = ZuOleDatum(QDate(jahr + 1, 1, 1)) - 1e-7;
    } else {
        g_jahrVon = g_jahrBis = 0.0;
    }
    if (g_stand.jahr == jahr && jahr != 0) {
        return;
    }
    auto it = g_jahre.find(jahr);
    if (it == g_jahre.end()) {
        it = g_jahre.emplace(jahr, berechneJahr(jahr)).first;
    }
    g_stand.jahr = jahr;
    g_stand.sommerzeitBeginn = it->second.sommerzeitBeginn;
    g_stand.standardzeitBeginn = it->second.standardzeitBeginn;
    g_stand.jahrStandardBias = it->second.standardBias;
    g_stand.jahrDaylightBias = it->second.daylightBias;
}

double UmstellungsDatum(const UmstellungsRegel& regel, int jahr) {
    if (regel.monat < 1 || regel.monat > 12 || regel.woche < 1 || regel.woche > 5 || regel.wochentag < 0 ||
        regel.wochentag > 6) {
        return 0.0;
    }
    const QDate erster(jahr, regel.monat, 1);
    if (!erster.isValid()) {
        return 0.0;
    }
    const int f = erster.dayOfWeek() % 7;
    const int w = regel.wochentag;
    int tag;
    if (regel.woche <= 4) {
        tag = w >= f ? w + 7 * regel.woche - f - 6 : w + 7 * regel.woche - f + 1;
    } else {
        const QDate letzter(jahr, regel.monat, erster.daysInMonth());
        tag = letzter.day() - ((letzter.dayOfWeek() % 7 - w + 7) % 7);
    }
    const QDate d(jahr, regel.monat, tag);
    return ZuOleDatum(d) + (regel.stunde * 3600 + regel.minute * 60 + regel.sekunde) / 86400.0;
}

// Local civil time before the spring change is standard time; from it until
// the autumn change daylight time. The repeated hour after the autumn change
// is read as daylight time (its first occurrence); the hour after it is
// standard time again.
double LokalZuLoggerzeit(double lokal) {
    UmstellungsTermine(lokal);
    const auto& s = g_stand;
    if (s.zustand == ZeitzonenZustand::Unbekannt ||
        (s.sommerzeitBeginn == 0.0 && s.standardzeitBeginn == 0.0)) {
        return lokal + s.jahrStandardBias / 1440.0;
    }
    const bool sommer = sommerzeit(lokal, s.sommerzeitBeginn, s.standardzeitBeginn);
    return lokal + (sommer ? s.jahrDaylightBias : s.jahrStandardBias) / 1440.0;
}

// On the loggers' clock the autumn change comes one daylight offset earlier
// than on the civil clock.
double LoggerzeitZuLokal(double loggerzeit) {
    UmstellungsTermine(loggerzeit);
    const auto& s = g_stand;
    if (s.zustand == ZeitzonenZustand::Unbekannt ||
        (s.sommerzeitBeginn == 0.0 && s.standardzeitBeginn == 0.0)) {
        return loggerzeit - s.jahrStandardBias / 1440.0;
    }
    const double ende = s.standardzeitBeginn + (s.jahrDaylightBias - s.jahrStandardBias) / 1440.0;
    const bool sommer = sommerzeit(loggerzeit, s.sommerzeitBeginn, ende);
    return loggerzeit - (sommer ? s.jahrDaylightBias : s.jahrStandardBias) / 1440.0;
}
