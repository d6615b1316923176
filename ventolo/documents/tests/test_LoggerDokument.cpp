#include "DokumentTestHilfen.h"
#include "documents/Datendatei.h"
#include "documents/DokumentTexte.h"
#include "documents/LoggerDokument.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class LoggerDokumentTest : public ::testing::Test {
protected:
    SpracheUndTexte sprache_;
};

TEST_F(LoggerDokumentTest, NewDocumentHasOneChannelAtTheSourceAddressAndNoData) {
    LoggerDokument live(17);
    EXPECT_EQ(live.KanalAnzahl(), 1);
    EXPECT_EQ(live.Kanal(1).Adresse, 17);
    EXPECT_EQ(live.P_Basisadresse(), 17);
    EXPECT_FALSE(live.P_DatenDatei());
    EXPECT_EQ(live.P_Daten_Serien(), 0);
    EXPECT_EQ(live.P_Daten_Datensaetze(), 0);
    EXPECT_TRUE(live.MyName().isEmpty());
    EXPECT_EQ(live.DatenAufzeichnung, -1);
    EXPECT_EQ(live.grd_Daten_SelectedRow, 1);
    EXPECT_EQ(live.grd_Daten_TopRow, 1);

    LoggerDokument datei;
    datei.Filename = QStringLiteral("/tmp/a.pv1");
    EXPECT_TRUE(datei.P_DatenDatei());
    EXPECT_EQ(datei.P_Basisadresse(), DateiAdresse);
}

TEST_F(LoggerDokumentTest, ErrorMarkersStartAtExactly16352) {
    struct Fall {
        double wert;
        bool fehler;
    };
    for (const Fall& f : {Fall{16351.999999, false}, Fall{16352.0, true}, Fall{16383.0, true},
                          Fall{-16352.0, false}, Fall{0.0, false}}) {
        EXPECT_EQ(LoggerDokument::IstFehlerwert(f.wert), f.fehler) << f.wert;
    }
}

TEST_F(LoggerDokumentTest, LibraryErrorValuesBecomeMarkersAndMeasurementsStay) {
    struct Fall {
        double bibliothek;
        double dokument;
    };
    for (const Fall& f : {Fall{100'000'000.0, 16352.0}, Fall{99'983'648.0 + 16383.0, 16383.0},
                          Fall{99'999'999.0, 99'999'999.0}, Fall{21.5, 21.5}, Fall{-40.25, -40.25}}) {
        EXPECT_DOUBLE_EQ(LoggerDokument::AusBibliothekswert(f.bibliothek), f.dokument) << f.bibliothek;
    }
    // The text is the library's for the marker plus the offsets (English: 4096).
    EXPECT_EQ(LoggerDokument::FehlerText(16352.0), QStringLiteral("F100004096"));
}

TEST_F(LoggerDokumentTest, DecimalFormatsForValuesAndRanges) {
    struct Fall {
        int dp;
        const char* format;
        const char* bereich;
    };
    const Fall faelle[] = {{-1, "0", "0.0..1.0 °C"},         {0, "0", "0..1 °C"},
                           {1, "0.0", "0.0..1.0 °C"},        {2, "0.00", "0.00..1.00 °C"},
                           {3, "0.000", "0.000..1.000 °C"},  {4, "0.0000", "0.0..1.0 °C"},
                           {8, "0.00000000", "0.0..1.0 °C"}, {9, "0", "0.0..1.0 °C"}};
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 1);
    d.setzeMax(1, 1.0);
    for (const Fall& f : faelle) {
        d.setzeDP(1, f.dp);
        EXPECT_EQ(d.P_DezimalFormat(1), QString::fromUtf8(f.format)) << f.dp;
        EXPECT_EQ(d.P_AnzeigeBereich(1), QString::fromUtf8(f.bereich)) << f.dp;
    }
}

TEST_F(LoggerDokumentTest, ChannelNamesOnlyWhenTheLoggerKeepsThem) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    d.DatenRedimensionieren(k);
    d.setzeBezeichner(1, QStringLiteral("Keller"));
    d.setzeBezeichner(2, QString(50, QLatin1Char('x')));
    EXPECT_EQ(d.P_Bezeichner(1), QStringLiteral("---"));
    EXPECT_EQ(d.P_Bezeichner(2), QStringLiteral("---"));
    EXPECT_EQ(d.P_BezeichnerZahl(), 1);
    d.LoggerBezeichner = true;
    EXPECT_EQ(d.P_Bezeichner(1), QStringLiteral("Keller"));
    EXPECT_EQ(d.P_Bezeichner(2).size(), 40);
    EXPECT_EQ(d.P_BezeichnerZahl(), 2);
}

TEST_F(LoggerDokumentTest, ChannelIdsCountInDecimalDigitsOfTheHexId) {
    struct Fall {
        std::uint32_t id;
        int serie;
        const char* text;
    };
    const Fall faelle[] = {
        {0x19, 1, "00000019"},       {0x19, 2, "00000020"},       {0x12345, 3, "00012347"},
        {0x10099999, 2, "10100000"}, {0x1A, 1, "0000001A"},       {0x1A, 2, "?"},
        {0x99999999, 2, "?"},        {0xA0012345, 1, "A0012345"}, {0, 3, "00000002"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(LoggerDokument::KanalIDText(static_cast<std::int32_t>(f.id), f.serie),
                  QString::fromUtf8(f.text))
            << std::hex << f.id << " series " << f.serie;
    }
}

TEST_F(LoggerDokumentTest, VersionAndIdTexts) {
    EXPECT_EQ(LoggerDokument::VersionText(23), QStringLiteral("2.3"));
    EXPECT_EQ(LoggerDokument::VersionText(105), QStringLiteral("10.5"));
    EXPECT_EQ(LoggerDokument::VersionText(0), QStringLiteral("?"));
    EXPECT_EQ(LoggerDokument::VersionText(-4), QStringLiteral("?"));
    EXPECT_EQ(LoggerDokument::IDText(0x00AB12), QStringLiteral("0000AB12"));
    EXPECT_EQ(LoggerDokument::IDText(-1), QStringLiteral("FFFFFFFF"));

    LoggerDokument d;
    d.ID = 0x19;
    DatenKopf k;
    k.P_Daten_Serien = 3;
    d.DatenRedimensionieren(k);
    EXPECT_EQ(d.IDAnzeigeText(), QStringLiteral("00000019 - 00000020 - 00000021"));
}

TEST_F(LoggerDokumentTest, SizingForLoadedDataCopiesTheHeaderAndZeroesTheArrays) {
    LoggerDokument d;
    d.ID = 0x2A;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = 3;
    k.P_Daten_Zyklus = 3600;
    k.DatenStart = 45000.25;
    d.DatenRedimensionieren(k);
    EXPECT_DOUBLE_EQ(d.Kopf().DatenEnde, 45000.25 + 2.0 * 3600 / 86400);
    EXPECT_EQ(d.P_Serien, 2);
    EXPECT_EQ(d.P_Datensaetze, 3);
    EXPECT_EQ(d.P_Zykluszeit, 3600);
    EXPECT_DOUBLE_EQ(d.LoggerStart, 45000.25);
    EXPECT_DOUBLE_EQ(d.LoggerStopp, d.Kopf().DatenEnde);
    EXPECT_EQ(d.P_LoggerTyp, QStringLiteral("T2a"));
    EXPECT_EQ(d.KanalAnzahl(), 2);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(d.P_Daten_T(j), 0.0);
        EXPECT_EQ(d.P_Daten_Y(2, j), 0.0);
    }

    k.P_Daten_Datensaetze = 1;
    d.DatenRedimensionieren(k);
    EXPECT_DOUBLE_EQ(d.Kopf().DatenEnde, d.Kopf().DatenStart);
}

TEST_F(LoggerDokumentTest, AccessOutsideTheDataPartThrows) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = 2;
    d.DatenRedimensionieren(k);
    EXPECT_THROW(d.P_Daten_T(0), std::out_of_range);
    EXPECT_THROW(d.P_Daten_T(3), std::out_of_range);
    EXPECT_THROW(d.P_Daten_Y(3, 1), std::out_of_range);
    EXPECT_THROW(d.P_Daten_Y(1, 3), std::out_of_range);
    EXPECT_THROW(d.setzeY(0, 1, 1.0), std::out_of_range);
    EXPECT_THROW(d.Kanal(3), std::out_of_range);
}

TEST_F(LoggerDokumentTest, ReadingMemoryKeepsOnlyTheRecordsReceived) {
    LoggerDokument d(5);
    d.DatenLesenBeginnen(2, 60, 45000.0, 5);
    EXPECT_EQ(d.P_Daten_Datensaetze(), 5);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_DOUBLE_EQ(d.P_Daten_T(j), 45000.0 + (j - 1) * 60.0 / 86400);
        d.setzeY(1, j, j);
        d.setzeY(2, j, 100 + j);
    }
    d.DatenLesenAbschliessen(3);
    EXPECT_EQ(d.P_Daten_Datensaetze(), 3);
    EXPECT_THROW(d.P_Daten_T(4), std::out_of_range);
    EXPECT_EQ(d.P_Daten_Y(1, 3), 3.0);
    EXPECT_EQ(d.P_Daten_Y(2, 3), 103.0);
    EXPECT_DOUBLE_EQ(d.Kopf().DatenEnde, 45000.0 + 120.0 / 86400);
    EXPECT_TRUE(d.DatenGeladen);
    EXPECT_TRUE(d.Geaendert);
    EXPECT_EQ(d.P_Basisadresse(), 5);
}

TEST_F(LoggerDokumentTest, NameAndCommentEditing) {
    LoggerDokument d;
    d.setzeMyName(QString(254, QLatin1Char('a')));
    EXPECT_EQ(d.MyName().size(), 254);
    d.setzeMyName(QString(255, QLatin1Char('b')));
    EXPECT_EQ(d.MyName(), QString(254, QLatin1Char('a'))) << "a name over 254 characters is ignored";

    // Typing a name without data changes nothing that needs saving.
    d.NameBearbeitet(QString(100, QLatin1Char('n')));
    EXPECT_EQ(d.MyName().size(), 80);
    EXPECT_FALSE(d.Geaendert);
    d.DatenLesenBeginnen(1, 1, 45000.0, 1);
    d.NameBearbeitet(QStringLiteral("Kühlhaus"));
    EXPECT_TRUE(d.Geaendert);

    LoggerDokument k;
    k.KommentarBearbeitet(QStringLiteral("  Zeile 1\r\nZeile 2   "));
    EXPECT_TRUE(k.Geaendert);
    EXPECT_EQ(k.P_DatenKommentar(), QStringLiteral("  Zeile 1\r\nZeile 2"));
}

TEST_F(LoggerDokumentTest, RecordingsOfAMultiRecordingLogger) {
    LoggerDokument d(3);
    d.LoggerStart = 1.0;
    d.LoggerStopp = 2.0;
    EXPECT_FALSE(d.LoggerHasData());
    EXPECT_EQ(d.P_LoggerStart(), 1.0);
    d.Info_LoggerMehrfach = true;
    d.Info_LMA_Anzahl = 2;
    d.AufzeichnungStart = {10.0, 20.0};
    d.AufzeichnungEnde = {11.0, 21.0};
    d.Info_LMA_AufzeichnungsIndex = 1;
    EXPECT_TRUE(d.LoggerHasData());
    EXPECT_EQ(d.P_LoggerStart(), 20.0);
    EXPECT_EQ(d.P_LoggerStopp(), 21.0);
    // An index the lists do not hold falls back to the logger's own times.
    d.Info_LMA_AufzeichnungsIndex = 5;
    EXPECT_EQ(d.P_LoggerStart(), 1.0);
}

TEST_F(LoggerDokumentTest, CodeTextsFollowTheLibraryLanguage) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 7);
    d.setzeMessartCode(1, 3);
    EXPECT_EQ(d.P_Daten_Einheit(1), QStringLiteral("hours"));
    EXPECT_EQ(d.P_Daten_Messart(1), QStringLiteral("M4096/3"));
    d.setzeMessartCode(1, KeineMessart);
    EXPECT_EQ(d.P_Daten_Messart(1), QStringLiteral("---"));
    setzeBibliothekssprache(BibliothekDeutsch);
    d.setzeEinheitCode(1, 7);
    EXPECT_EQ(d.P_Daten_Einheit(1), QStringLiteral("Stunden"));

    KanalErweitert e;
    e.SensorEinheitCode = 1;
    e.SensorMessartCode = KeineMessart;
    e.KorrekturVorhanden = true;
    EXPECT_FALSE(d.ErweitertVorhanden);
    d.setzeErweitert(1, e);
    EXPECT_EQ(d.Erweitert(1).SensorEinheit, QStringLiteral("°C"));
    EXPECT_EQ(d.Erweitert(1).SensorMessart, QStringLiteral("---"));
    EXPECT_TRUE(d.ErweitertVorhanden);
}

} // namespace

namespace {

TEST(DokumentTexteTest, AnInstalledSetWithoutLookupsGivesEmptyTexts) {
    setzeDokumentTexte({});
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 5);
    d.setzeMessartCode(1, 2);
    EXPECT_TRUE(d.P_Daten_Einheit(1).isEmpty());
    EXPECT_TRUE(d.P_Daten_Messart(1).isEmpty());
    EXPECT_TRUE(d.P_LoggerTyp.isEmpty());
    EXPECT_TRUE(LoggerDokument::FehlerText(16360).isEmpty());
}

TEST(DokumentTexteTest, TheDeviceLibraryAnswersByDefaultInTheProgramLanguage) {
    setzeBibliotheksTexte();
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    d.DatenRedimensionieren(k);
    // Relative humidity: "% RH" in English, "% r.F." in German.
    setzeBibliothekssprache(BibliothekDeutsch);
    d.setzeEinheitCode(1, 10);
    EXPECT_EQ(d.P_Daten_Einheit(1), QStringLiteral("% r.F."));
    setzeBibliothekssprache(BibliothekEnglisch);
    d.setzeEinheitCode(1, 10);
    EXPECT_EQ(d.P_Daten_Einheit(1), QStringLiteral("% RH"));
    EXPECT_FALSE(LoggerDokument::FehlerText(16360).isEmpty());
}

} // namespace

namespace {

// Unit and measuring-kind codes outside the library's tables read as the
// unknown text, with no arithmetic that could overflow or wrap into another
// language's texts.
TEST_F(LoggerDokumentTest, CodesOutsideTheTextTablesReadAsUnknown) {
    struct Fall {
        std::int32_t code;
        const char* einheit;
        const char* messart;
    };
    const Fall faelle[] = {
        {0, "U4096/0", "M4096/0"},
        {7, "hours", "M4096/7"},
        {4095, "U4096/4095", "M4096/4095"},
        {4096, "?", "?"},     // would be German 0 with the English offset added
        {4096 + 7, "?", "?"}, // would be the Czech "7"
        {-1, "?", "?"},
        {KeineMessart, "?", "---"},
        {2147483646, "?", "?"}, // the sum with the language offset overflows
        {-2147483647 - 1, "?", "?"},
    };
    for (const Fall& f : faelle) {
        LoggerDokument d;
        d.setzeEinheitCode(1, f.code);
        d.setzeMessartCode(1, f.code);
        EXPECT_EQ(d.P_Daten_Einheit(1), QString::fromUtf8(f.einheit)) << f.code;
        EXPECT_EQ(d.P_Daten_Messart(1), QString::fromUtf8(f.messart)) << f.code;
    }
}

// Files found by fuzzing, whose unit or measuring-kind code lies near 2^31:
// they load, and the sensor's code shows as unknown.
TEST_F(LoggerDokumentTest, FilesWithFarOffCodesLoadWithUnknownTexts) {
    for (const char* name : {"einheit-overflow.pv1", "messart-overflow.pv1"}) {
        LoggerDokument d;
        d.Filename = QStringLiteral(DOKUMENT_TESTDATEN "/") + QString::fromUtf8(name);
        ASSERT_TRUE(DateiLesen(d)) << name;
        bool unbekannt = false;
        for (std::int32_t s = 1; s <= d.P_Daten_Serien(); ++s) {
            const KanalErweitert& e = d.Erweitert(s);
            unbekannt = unbekannt || e.SensorEinheit == UnbekannterText || e.SensorMessart == UnbekannterText;
        }
        EXPECT_TRUE(unbekannt) << name;
    }
}

} // namespace
