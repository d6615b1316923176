#include "FakeUhr.h"
#include "base/OleDatum.h"
#include "base/Zeitzone.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <random>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace {

double ole(int j, int m, int t, int h = 0, int mi = 0, int s = 0) {
    return ZuOleDatum(QDate(j, m, t), QTime(h, mi, s));
}

QString zeigen(double o) {
    return AusOleDatum(o).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Same instant to the millisecond.
::testing::AssertionResult gleich(double ist, double soll) {
    if (std::llround(ist * 86400000.0) == std::llround(soll * 86400000.0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << zeigen(ist) << " != " << zeigen(soll);
}

// Installs a zone for one test and the system zone again afterwards.
class MitZone {
public:
    explicit MitZone(const char* iana) : zone_(QByteArray(iana)) {
        EXPECT_TRUE(zone_.isValid()) << iana << " missing from the zone database";
        setzeZeitzone(zone_);
    }
    ~MitZone() { setzeZeitzone(QTimeZone()); }
    const QTimeZone& zone() const { return zone_; }

private:
    QTimeZone zone_;
};

} // namespace

// Converted during static initialisation, before main() runs.
const double oleBeimStart = ZuOleDatum(QDate(2026, 3, 1));

TEST(OleDatum, WorksDuringStaticInitialisation) {
    EXPECT_EQ(oleBeimStart, 46082.0);
}

TEST(OleDatum, HinUndZurueck) {
    EXPECT_EQ(ZuOleDatum(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(ZuOleDatum(QDate(1900, 1, 1), QTime(12, 0)), 2.5);
    EXPECT_EQ(ZuOleDatum(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(AusOleDatum(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    EXPECT_EQ(ZuOleDatum(QDate(2024, 3, 1)), 45352.0);
    const double t = ole(2024, 3, 1, 7, 5, 9);
    EXPECT_EQ(AusOleDatum(t), QDateTime(QDate(2024, 3, 1), QTime(7, 5, 9), Qt::UTC));
    // 23:59:59.9996 rounds up into the next day, not to an invalid time.
    EXPECT_EQ(AusOleDatum(45352.0 + 86399.9996 / 86400.0),
              QDateTime(QDate(2024, 3, 2), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(AusOleDatum(1e12).isValid());
    EXPECT_FALSE(AusOleDatum(std::nan("")).isValid());
}

// The fields without a QDateTime agree with AusOleDatum everywhere: across
// the whole range, before 1899-12-30 (negative days, positive time of day),
// and where rounding to the millisecond carries into the next day or year.
TEST(OleDatum, FelderWieAusOleDatum) {
    std::vector<double> werte = {0.0,
                                 -0.25,
                                 -1.25,
                                 -657434.0,
                                 2958465.999,
                                 2958466.0,
                                 -657435.0,
                                 std::nan(""),
                                 ZuOleDatum(QDate(2026, 1, 1)) - 0.4 / 86400000.0,
                                 ZuOleDatum(QDate(2026, 1, 1)) - 0.6 / 86400000.0,
                                 ZuOleDatum(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
                                 ZuOleDatum(QDate(1900, 3, 1)),
                                 ZuOleDatum(QDate(1600, 2, 29), QTime(12, 0))};
    std::mt19937_64 zufall(42);
    std::uniform_real_distribution<double> tage(-657434.0, 2958466.0);
    for (int i = 0; i < 200000; ++i) {
        werte.push_back(tage(zufall));
    }
    int abweichend = 0;
    for (const double w : werte) {
        const QDateTime t = AusOleDatum(w);
        OleFelder f;
        const bool gueltig = OleDatumFelder(w, f);
        const bool gleich = gueltig == t.isValid() &&
                            (!gueltig || (f.jahr == t.date().year() && f.monat == t.date().month() &&
                                          f.tag == t.date().day() && f.stunde == t.time().hour() &&
                                          f.minute == t.time().minute() && f.sekunde == t.time().second()));
        if (!gleich && ++abweichend <= 10) {
            ADD_FAILURE() << std::setprecision(17) << w << ": " << zeigen(w).toStdString() << " vs " << f.jahr
                          << "-" << f.monat << "-" << f.tag << " " << f.stunde << ":" << f.minute << ":"
                          << f.sekunde;
        }
    }
    EXPECT_EQ(abweichend, 0);
}

TEST(UmstellungsDatum, WochentagsRegeln) {
    struct Fall {
        UmstellungsRegel regel;
        int jahr;
        double soll;
    };
    const Fall faelle[] = {
        // last Sunday of March / October
        {{3, 5, 0, 2, 0, 0}, 2024, ole(2024, 3, 31, 2)},
        {{10, 5, 0, 3, 0, 0}, 2024, ole(2024, 10, 27, 3)},
        {{3, 5, 0, 2, 0, 0}, 2025, ole(2025, 3, 30, 2)},
        // second Sunday of March, first Sunday of November
        {{3, 2, 0, 2, 0, 0}, 2024, ole(2024, 3, 10, 2)},
        {{11, 1, 0, 2, 0, 0}, 2024, ole(2024, 11, 3, 2)},
        // September 2024 starts on a Sunday: weekday equal to and after the 1st
        {{9, 1, 0, 0, 0, 0}, 2024, ole(2024, 9, 1)},
        {{9, 1, 6, 0, 0, 0}, 2024, ole(2024, 9, 7)},
        {{9, 4, 0, 1, 30, 15}, 2024, ole(2024, 9, 22, 1, 30, 15)},
        // weekday before the 1st's weekday (May 2024 starts on a Wednesday)
        {{5, 1, 1, 0, 0, 0}, 2024, ole(2024, 5, 6)},
        {{5, 1, 3, 0, 0, 0}, 2024, ole(2024, 5, 1)},
        // last Thursday of a leap February, last Friday of a month ending on Saturday
        {{2, 5, 4, 0, 0, 0}, 2024, ole(2024, 2, 29)},
        {{8, 5, 5, 0, 0, 0}, 2026, ole(2026, 8, 28)},
        // no weekday rule
        {{3, 0, 0, 2, 0, 0}, 2024, 0.0},
        {{3, 6, 0, 2, 0, 0}, 2024, 0.0},
        {{0, 1, 0, 2, 0, 0}, 2024, 0.0},
        {{13, 1, 0, 2, 0, 0}, 2024, 0.0},
    };
    for (const auto& f : faelle) {
        EXPECT_TRUE(gleich(UmstellungsDatum(f.regel, f.jahr), f.soll))
            << "month " << f.regel.monat << " week " << f.regel.woche << " day " << f.regel.wochentag;
    }
}

TEST(ZeitzoneLesen, DatensatzUndZustandAusDerZonendatenbank) {
    struct Fall {
        const char* zone;
        QDateTime jetzt;
        int bias, daylightBias;
        UmstellungsRegel sommer, standard;
        ZeitzonenZustand zustand;
    };
    const Fall faelle[] = {
        {"Europe/Berlin",
         QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC),
         -60,
         -60,
         {3, 5, 0, 2, 0, 0},
         {10, 5, 0, 3, 0, 0},
         ZeitzonenZustand::Sommerzeit},
        {"Europe/Berlin",
         QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC),
         -60,
         -60,
         {3, 5, 0, 2, 0, 0},
         {10, 5, 0, 3, 0, 0},
         ZeitzonenZustand::Standard},
        {"America/New_York",
         QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC),
         300,
         -60,
         {3, 2, 0, 2, 0, 0},
         {11, 1, 0, 2, 0, 0},
         ZeitzonenZustand::Standard},
        {"Australia/Sydney",
         QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC),
         -600,
         -60,
         {10, 1, 0, 2, 0, 0},
         {4, 1, 0, 3, 0, 0},
         ZeitzonenZustand::Sommerzeit},
        {"Asia/Tokyo",
         QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC),
         -540,
         0,
         {},
         {},
         ZeitzonenZustand::Unbekannt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zone);
        FakeUhr uhr(f.jetzt.toLocalTime());
        MitZone zone(f.zone);
        const auto& z = zeitzone();
        EXPECT_EQ(z.info.name, f.zone);
        EXPECT_EQ(z.info.bias, f.bias);
        EXPECT_EQ(z.info.standardBias, 0);
        EXPECT_EQ(z.info.daylightBias, f.daylightBias);
        EXPECT_EQ(z.zustand, f.zustand);
        auto regelGleich = [](const UmstellungsRegel& a, const UmstellungsRegel& b) {
            return a.monat == b.monat && a.woche == b.woche && a.wochentag == b.wochentag &&
                   a.stunde == b.stunde && a.minute == b.minute && a.sekunde == b.sekunde;
        };
        EXPECT_TRUE(regelGleich(z.info.daylightDatum, f.sommer));
        EXPECT_TRUE(regelGleich(z.info.standardDatum, f.standard));
        EXPECT_DOUBLE_EQ(z.aktuellerVersatz,
                         f.zustand == ZeitzonenZustand::Sommerzeit ? f.daylightBias / 1440.0 : 0.0);
        EXPECT_EQ(z.jahr, 2024);
        if (f.zustand != ZeitzonenZustand::Unbekannt) {
            // The rule read from the zone gives the zone's own dates in a later year.
            UmstellungsTermine(ole(2026, 6, 1));
            EXPECT_TRUE(gleich(UmstellungsDatum(z.info.daylightDatum, 2026), zeitzone().sommerzeitBeginn));
            EXPECT_TRUE(gleich(UmstellungsDatum(z.info.standardDatum, 2026), zeitzone().standardzeitBeginn));
        }
    }
}

// Every half hour of a year: the loggers' clock (UTC + the zone's standard
// offset) and the civil clock must convert into each other as the zone
// database says. The repeated autumn hour reads as daylight time.
class UmrechnungGegenZonendatenbank : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(UmrechnungGegenZonendatenbank, GanzesJahr) {
    const auto [name, jahr] = GetParam();
    MitZone mz(name);
    const QTimeZone& zone = mz.zone();
    int wiederholt = 0;
    int sommer = 0;
    const QDateTime beginn(QDate(jahr, 1, 1), QTime(0, 0), Qt::UTC);
    for (QDateTime u = beginn.addDays(-1); u < beginn.addDays(367); u = u.addSecs(1800)) {
        const auto d = zone.offsetData(u);
        const double lokal = ZuOleDatum(u.addSecs(d.offsetFromUtc));
        const double logger = ZuOleDatum(u.addSecs(d.standardTimeOffset));
        sommer += d.daylightTimeOffset != 0;
        ASSERT_TRUE(gleich(LoggerzeitZuLokal(logger), lokal))
            << name << " at UTC " << u.toString(Qt::ISODate).toStdString();
        const QDateTime frueher = u.addSecs(-3600);
        const auto df = zone.offsetData(frueher);
        if (df.daylightTimeOffset != 0 && d.daylightTimeOffset == 0 &&
            frueher.addSecs(df.offsetFromUtc) == u.addSecs(d.offsetFromUtc)) {
            ++wiederholt;
            EXPECT_TRUE(gleich(LokalZuLoggerzeit(lokal), ZuOleDatum(frueher.addSecs(df.standardTimeOffset))))
                << name << " repeated hour at UTC " << u.toString(Qt::ISODate).toStdString();
        } else {
            ASSERT_TRUE(gleich(LokalZuLoggerzeit(lokal), logger))
                << name << " at UTC " << u.toString(Qt::ISODate).toStdString();
        }
    }
    const bool hatSommerzeit = std::string(name) != "Asia/Tokyo";
    EXPECT_EQ(sommer > 0, hatSommerzeit);
    EXPECT_EQ(wiederholt, hatSommerzeit ? 2 : 0); // the two half hours of the repeated hour
}

INSTANTIATE_TEST_SUITE_P(
    Zonen, UmrechnungGegenZonendatenbank,
    ::testing::Values(std::make_tuple("Europe/Berlin", 2024), std::make_tuple("Europe/Berlin", 1985),
                      std::make_tuple("Asia/Tokyo", 2024), std::make_tuple("America/New_York", 2024),
                      // before 2007 the US changed in April and late October
                      std::make_tuple("America/New_York", 2006), std::make_tuple("Australia/Sydney", 2024)));

TEST(Umrechnung, BerlinAnDenUmstellungen) {
    FakeUhr uhr(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
    MitZone mz("Europe/Berlin");
    struct Fall {
        double lokal, logger;
    };
    const Fall faelle[] = {
        {ole(2024, 3, 31, 1, 59, 59), ole(2024, 3, 31, 1, 59, 59)},
        // 02:00-03:00 does not exist on the civil clock; read as daylight time
        {ole(2024, 3, 31, 2, 30), ole(2024, 3, 31, 1, 30)},
        {ole(2024, 3, 31, 3, 0), ole(2024, 3, 31, 2, 0)},
        {ole(2024, 7, 1, 12, 0), ole(2024, 7, 1, 11, 0)},
        // the repeated hour is daylight time, the hour after it standard time
        {ole(2024, 10, 27, 2, 30), ole(2024, 10, 27, 1, 30)},
        {ole(2024, 10, 27, 3, 0), ole(2024, 10, 27, 3, 0)},
        {ole(2024, 10, 27, 3, 30), ole(2024, 10, 27, 3, 30)},
        {ole(2024, 12, 24, 18, 0), ole(2024, 12, 24, 18, 0)},
        // another year than the current one uses that year's dates
        {ole(2021, 3, 28, 3, 0), ole(2021, 3, 28, 2, 0)},
        {ole(2021, 10, 31, 3, 0), ole(2021, 10, 31, 3, 0)},
    };
    for (const auto& f : faelle) {
        EXPECT_TRUE(gleich(LokalZuLoggerzeit(f.lokal), f.logger)) << zeigen(f.lokal);
    }
    // Logger 01:59:59 and 02:00 standard time on the autumn day: the last
    // daylight second and the first standard second.
    EXPECT_TRUE(gleich(LoggerzeitZuLokal(ole(2024, 10, 27, 1, 59, 59)), ole(2024, 10, 27, 2, 59, 59)));
    EXPECT_TRUE(gleich(LoggerzeitZuLokal(ole(2024, 10, 27, 2, 0)), ole(2024, 10, 27, 2, 0)));
    // Values that are no date pass through unchanged instead of failing.
    EXPECT_TRUE(std::isnan(LokalZuLoggerzeit(std::nan(""))));
    EXPECT_EQ(LoggerzeitZuLokal(1e9), 1e9);
}

// The conversion remembers the year it was last asked about; dates in any
// order, a hair before New Year and around the changes, must convert as they
// do with nothing remembered.
TEST(Umrechnung, JahreInBeliebigerFolge) {
    MitZone mz("Europe/Berlin");
    const double neujahr = ole(2027, 1, 1);
    const double folge[] = {
        ole(2026, 6, 1),          neujahr - 1e-9,           neujahr,        ole(2026, 3, 29, 1, 59, 59),
        ole(2026, 3, 29, 2, 0),   ole(2027, 7, 1),          neujahr - 1e-8, ole(1850, 7, 1),
        ole(2026, 10, 25, 1, 30), ole(2026, 10, 25, 2, 30), neujahr - 4e-9, ole(1999, 12, 31, 23, 59, 59)};
    for (const double t : folge) {
        const double mitGedaechtnis = LoggerzeitZuLokal(t);
        const double zurueck = LokalZuLoggerzeit(mitGedaechtnis);
        ZeitzoneLesen(); // forgets the year
        EXPECT_EQ(mitGedaechtnis, LoggerzeitZuLokal(t)) << zeigen(t).toStdString();
        ZeitzoneLesen();
        EXPECT_EQ(zurueck, LokalZuLoggerzeit(mitGedaechtnis)) << zeigen(t).toStdString();
    }
}

TEST(Zeitzone, SystemzoneFolgtTZ) {
    const QByteArray vorher = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    setzeZeitzone(QTimeZone());
    EXPECT_EQ(zeitzone().info.name, "Asia/Tokyo");
    EXPECT_EQ(zeitzone().info.bias, -540);
    qputenv("TZ", "Europe/Berlin");
    ZeitzoneLesen();
    EXPECT_EQ(zeitzone().info.name, "Europe/Berlin");
    if (vorher.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", vorher);
    }
    ZeitzoneLesen();
}
