#include "DokumentTestHilfen.h"
#include "ScriptedMeldungen.h"
#include "documents/Datendatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The check word as the description of the old format gives it, computed
// here on its own from the published constants.
std::uint32_t ganzzahl(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e18) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(x)));
}

std::uint32_t pruefwort(std::uint32_t id, double zeit2, std::int16_t intervall, double start,
                        const std::vector<double>& gespeichert) {
    using namespace altformat;
    std::uint32_t w = (id * IdFaktor + IdSummand) ^ (ganzzahl(zeit2 * 86400) * ZeitFaktor + ZeitSummand) ^
                      (static_cast<std::uint32_t>(intervall) * IntervallFaktor + IntervallSummand) ^
                      (ganzzahl(start * 86400) * StartFaktor + StartSummand);
    for (std::uint32_t j = 1; j <= gespeichert.size(); ++j) {
        w ^= ganzzahl(gespeichert[j - 1] * 1000) * (WertFaktor + j) + j * WertSummand;
    }
    return w;
}

// A single-channel old file laid out from the table of the old format.
struct AltDatei {
    QByteArray magie = "PVF V1.0";
    QByteArray idText = "00012345";
    QByteArray version = "V2.3";
    QByteArray einheit = "  hours ";
    QByteArray name = "Kühlhaus 3";
    QByteArray kommentar = "  erste Messung  ";
    std::int16_t intervall = 300;
    std::vector<double> werte = {4.5, -1.25, 16352.0, 0.1};
    std::optional<std::int32_t> anzahl; // the number of values unless set
    int pruefwortDelta = 0;

    QByteArray bytes() const {
        Bytes b;
        const double start = 44000.25, zeit2 = 44001.0;
        b.text(0, magie);
        b.feld(99, idText, 8);
        b.feld(107, "", 30);
        b.feld(137, version, 10);
        b.feld(147, einheit, 15);
        b.i16(162, 12);
        b.feld(164, "Ringspeicher", 30);
        b.i16(194, intervall);
        b.i32(196, anzahl.value_or(static_cast<std::int32_t>(werte.size())));
        b.f64(200, start);
        b.f64(208, zeit2);
        b.f64(216, -10.0);
        b.f64(224, 25.5);
        b.i16(232, 3);
        b.f64(234, -30.0);
        b.f64(242, 70.0);
        b.i16(250, 1);
        b.feld(254, ZuAnsi(QString::fromUtf8(name), AnsiCodepage::Windows1252), 64);
        b.feld(320, kommentar, 200);
        b.i8(998, 0); // the values start at 999
        std::vector<double> gespeichert;
        for (std::size_t i = 0; i < werte.size(); ++i) {
            const double j = static_cast<double>(i + 1);
            gespeichert.push_back(werte[i] + j * altformat::WertSchritt);
            b.f64(999 + 8 * static_cast<qint64>(i), gespeichert.back());
        }
        const std::uint32_t idWert = idText.trimmed().toUInt(nullptr, 16);
        b.i32(89, static_cast<std::int64_t>(pruefwort(idWert, zeit2, intervall, start, gespeichert)) +
                      pruefwortDelta);
        return b.bytes();
    }
};

class AltDateiTest : public ::testing::Test {
protected:
    SpracheUndTexte sprache_;
    ScriptedMeldungen meldungen_;
};

TEST_F(AltDateiTest, ReadsTheSingleChannelLayout) {
    LoggerDokument d;
    const LeseErgebnis e = LeseAltDaten(AltDatei{}.bytes(), d, AnsiCodepage::Windows1252);
    ASSERT_TRUE(e.ok()) << e.textNummer << e.fehler.text();
    EXPECT_EQ(d.ID, 0x12345);
    EXPECT_EQ(d.ProgVersion, 23.0);
    EXPECT_EQ(d.ProgKennung, 32);
    EXPECT_EQ(d.LoggerMemoryType, QStringLiteral("Ringspeicher"));
    EXPECT_EQ(d.P_Daten_Serien(), 1);
    ASSERT_EQ(d.P_Daten_Datensaetze(), 4);
    EXPECT_EQ(d.Kopf().P_Daten_Zyklus, 300);
    EXPECT_EQ(d.Kopf().DatenStart, 44000.25);
    EXPECT_DOUBLE_EQ(d.P_Daten_T(4), 44000.25 + 900.0 / 86400);
    const double erwartet[] = {4.5, -1.25, 16352.0, 0.1};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(d.P_Daten_Y(1, j), erwartet[j - 1]) << j;
    }
    EXPECT_EQ(d.Kommentar(), QStringLiteral("erste Messung"));
    EXPECT_TRUE(d.LoggerBezeichner);
    EXPECT_EQ(d.Kanal(1).Bezeichner, QStringLiteral("Kühlhaus 3"));
    EXPECT_EQ(d.MyName(), QStringLiteral("Kühlhaus 3"));
    EXPECT_EQ(d.Kanal(1).EinheitCode, 7);
    EXPECT_EQ(d.Kanal(1).Einheit, QStringLiteral("hours"));
    EXPECT_EQ(d.Kanal(1).MessartCode, 0);
    EXPECT_EQ(d.Kanal(1).Adresse, 12);
    EXPECT_EQ(d.Kanal(1).DP, 1);
    EXPECT_EQ(d.Kanal(1).Min, -30.0);
    EXPECT_EQ(d.Kanal(1).Max, 70.0);
    EXPECT_EQ(d.Kanal(1).KanalID, QStringLiteral("00012345"));
    EXPECT_TRUE(d.Alarm(1).GrenzenVorhanden);
    EXPECT_TRUE(d.Alarm(1).VerzoegerungVorhanden);
    EXPECT_EQ(d.Alarm(1).UntereGrenze, -10.0);
    EXPECT_EQ(d.Alarm(1).ObereGrenze, 25.5);
    EXPECT_EQ(d.Alarm(1).Verzoegerung, 3);
    EXPECT_EQ(d.Erweitert(1).SensorMin, -30.0);
    EXPECT_EQ(d.Erweitert(1).SensorMax, 70.0);
    EXPECT_TRUE(d.Erweitert(1).Gueltig);
    EXPECT_FALSE(d.Geaendert);
}

TEST_F(AltDateiTest, VersionUnitAndNameVariants) {
    struct Fall {
        const char* version;
        double progVersion;
        std::int32_t kennung;
        const char* einheit;
        std::int32_t einheitCode;
        const char* name;
        bool bezeichner;
    };
    const Fall faelle[] = {
        {"V2.3", 23, 32, "hours", 7, "Kühlhaus 3", true},
        {"1.5   0815", 15, 8, "Stunden", 7, "", false},
        {"2.x   7 12", 0, 71, "°C", 1, "   ", false},
        {"V", 0, 32, "nichts", 0, "A", true},
        // Capitals as an earlier program wrote them ("Pulses" where the table now says "pulses").
        {"V2.3", 23, 32, "Hours", 7, "", false},
    };
    for (const Fall& f : faelle) {
        AltDatei a;
        a.version = f.version;
        a.einheit = ZuAnsi(QString::fromUtf8(f.einheit), AnsiCodepage::Windows1252);
        a.name = f.name;
        LoggerDokument d;
        ASSERT_TRUE(LeseAltDaten(a.bytes(), d, AnsiCodepage::Windows1252).ok()) << f.version;
        EXPECT_EQ(d.ProgVersion, f.progVersion) << f.version;
        EXPECT_EQ(d.ProgKennung, f.kennung) << f.version;
        EXPECT_EQ(d.Kanal(1).EinheitCode, f.einheitCode) << f.einheit;
        EXPECT_EQ(d.LoggerBezeichner, f.bezeichner) << f.name;
    }
}

TEST_F(AltDateiTest, InvalidFilesAreRefusedWithText791) {
    auto mit = [](auto aendern) {
        AltDatei a;
        aendern(a);
        return a.bytes();
    };
    auto gekuerzt = [](qsizetype n) { return AltDatei{}.bytes().chopped(n); };
    // A stored value changed after the check word was made.
    Bytes geaendert;
    geaendert.anhaengen(AltDatei{}.bytes());
    geaendert.f64(999 + 8, -1.0 + 2 * altformat::WertSchritt);
    const std::pair<const char*, QByteArray> faelle[] = {
        {"wrong magic", mit([](AltDatei& a) { a.magie = "PVF V1.1"; })},
        {"zero ID", mit([](AltDatei& a) { a.idText = "00000000"; })},
        {"ID not hexadecimal", mit([](AltDatei& a) { a.idText = "XYZ"; })},
        {"check word off by one", mit([](AltDatei& a) { a.pruefwortDelta = 1; })},
        {"value changed", geaendert.bytes()},
        {"48001 values", mit([](AltDatei& a) { a.anzahl = 48001; })},
        {"negative count", mit([](AltDatei& a) { a.anzahl = -5; })},
        {"count beyond the file", mit([](AltDatei& a) { a.anzahl = 40; })},
        {"truncated values", gekuerzt(4)},
        {"truncated header", gekuerzt(1000)},
        {"empty", QByteArray()},
    };
    for (const auto& [wie, bytes] : faelle) {
        LoggerDokument d;
        const LeseErgebnis e = LeseAltDaten(bytes, d, AnsiCodepage::Windows1252);
        EXPECT_EQ(e.textNummer, 791) << wie;
    }
}

TEST_F(AltDateiTest, EmptyOldFileWithoutValuesLoads) {
    AltDatei a;
    a.werte.clear();
    LoggerDokument d;
    ASSERT_TRUE(LeseAltDaten(a.bytes(), d, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(d.P_Daten_Datensaetze(), 0);
}

TEST_F(AltDateiTest, OpenedByExtensionWithTheOldFormatsMessages) {
    QTemporaryDir ordner;
    const QString gut = ordner.filePath(QStringLiteral("alt.PVF"));
    const QString schlecht = ordner.filePath(QStringLiteral("kaputt.pvf"));
    for (const auto& [pfad, inhalt] :
         {std::pair{gut, AltDatei{}.bytes()}, std::pair{schlecht, QByteArray("PVF V1.0")}}) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    EXPECT_EQ(DateiTypErmitteln(gut), DateiAltesFormat);
    LoggerDokument d;
    d.Filename = gut;
    EXPECT_TRUE(DateiLesen(d));
    EXPECT_EQ(d.P_Daten_Datensaetze(), 4);

    LoggerDokument k;
    k.Filename = schlecht;
    EXPECT_FALSE(DateiLesen(k));
    ASSERT_NE(meldungen_.letzte(), nullptr);
    EXPECT_EQ(meldungen_.letzte()->text, QStringLiteral("File contains invalid data"));
    EXPECT_EQ(meldungen_.letzte()->titel, QStringLiteral("Open File"));
}

} // namespace
