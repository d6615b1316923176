#include "DokumentTestHilfen.h"
#include "ScriptedMeldungen.h"
#include "base/Einstellungen.h"
#include "documents/Datendatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// ---- The small logger file of the layout tests, written from the layout tables ----

// Two channels, three records, names, a two-line comment, a name with an
// umlaut and both extended-channel records.
struct HandDatei {
    int version = 4;
    bool mitErweitert = true;
    std::int32_t namenFeld = 9; // the int16 before the name
    QByteArray name = QByteArray("Lager S\xFC"
                                 "d");
    QByteArray kommentar = QByteArray("Zeile 1\r\nZeile 2");
    std::int16_t speicherart = 0;

    static constexpr double werte[3][2] = {{1.5, 60.25}, {16352.0, 61.0}, {-2.125, 16383.0}};

    QByteArray bytes() const {
        Bytes b;
        b.feld(0, "Orvath PelvarFormat-Datei", 50);
        b.i32(50, version);
        b.i32(99, 4007 + 8 * 6 + 1);
        b.i32(103, kommentar.size());
        b.i32(999, 2);
        b.i32(1003, 0x19);
        b.f64(1007, 23.0);
        b.i32(1015, 7);
        b.i16(1023, -1);
        b.i16(1025, speicherart);
        // Channel blocks at 1069 + 30 i.
        b.i32(1099, 1);
        b.i32(1103, 3);
        b.i32(1107, 1);
        b.f64(1111, -20.0);
        b.f64(1119, 50.0);
        b.i16(1127, 4);
        b.i32(1129, 7);
        b.i32(1133, KeineMessart);
        b.i32(1137, 2);
        b.f64(1141, 0.0);
        b.f64(1149, 100.0);
        b.i16(1157, 5);
        // Alarm blocks at 1469 + 30 i.
        b.i16(1499, -1);
        b.i16(1501, 0);
        b.f64(1503, -5.0);
        b.f64(1511, 30.0);
        b.i32(1519, 120);
        b.i16(1529, 0);
        b.i16(1531, -1);
        b.f64(1533, 0.0);
        b.f64(1541, 80.0);
        b.i32(1549, 300);
        b.i32(1999, 2);
        b.i32(2003, 3);
        b.i16(2007, 0);
        b.i32(2011, 600);
        b.i32(2099, 1);
        b.feld(2103, "Keller", 40);
        b.i32(2199, 7);
        b.feld(2203, "Dachboden", 40);
        b.f64(3999, 45000.5);
        for (int j = 0; j < 3; ++j) {
            for (int s = 0; s < 2; ++s) {
                b.f64(4007 + 8 * (2 * j + s), werte[j][s]);
            }
        }
        EXPECT_EQ(b.groesse(), 4055);
        b.anhaengen(kommentar + '\x04');
        const qint64 namenPos = b.groesse();
        b.i16(namenPos, namenFeld);
        b.anhaengen(name + '\x04');
        if (mitErweitert) {
            const qint64 r = b.groesse();
            b.i32(r, 1);
            b.i32(r + 4, 3);
            b.i32(r + 8, 1);
            b.f64(r + 12, -40.0);
            b.f64(r + 20, 85.0);
            b.i16(r + 28, -1);
            b.i32(r + 32, 350);
            b.i16(r + 36, -1);
            b.f64(r + 40, 0.5);
            b.f64(r + 48, 101.5);
            b.i32(r + 56, 1);
            const qint64 r2 = r + 100;
            b.i32(r2, 7);
            b.i32(r2 + 4, KeineMessart);
            b.i32(r2 + 8, 0);
            b.f64(r2 + 12, 0.0);
            b.f64(r2 + 20, 1000.0);
            b.i16(r2 + 60, -1);
            b.i32(r2 + 64, 60);
            b.i32(r2 + 68, 1000);
            EXPECT_EQ(b.groesse(), r2 + 72);
        }
        return b.bytes();
    }
};

// The same document built through the document's own operations.
LoggerDokument handDokument() {
    LoggerDokument d;
    d.ID = 0x19;
    d.ProgVersion = 23.0;
    d.ProgKennung = 7;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = 3;
    k.P_Daten_Zyklus = 600;
    k.DatenStart = 45000.5;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    struct Kanal {
        std::int32_t einheit, messart, dp;
        double min, max;
        std::int16_t adresse;
        const char* name;
    };
    const Kanal kanaele[] = {{1, 3, 1, -20.0, 50.0, 4, "Keller"},
                             {7, KeineMessart, 2, 0.0, 100.0, 5, "Dachboden"}};
    for (int s = 1; s <= 2; ++s) {
        const Kanal& c = kanaele[s - 1];
        d.setzeEinheitCode(s, c.einheit);
        d.setzeMessartCode(s, c.messart);
        d.setzeDP(s, c.dp);
        d.setzeMin(s, c.min);
        d.setzeMax(s, c.max);
        d.setzeAdresse(s, c.adresse);
        d.setzeBezeichner(s, QString::fromUtf8(c.name));
    }
    KanalAlarm a1;
    a1.GrenzenVorhanden = true;
    a1.MinEinstellbar = true; // not stored
    a1.UntereGrenze = -5.0;
    a1.ObereGrenze = 30.0;
    a1.Verzoegerung = 120;
    d.setzeAlarm(1, a1);
    KanalAlarm a2;
    a2.VerzoegerungVorhanden = true;
    a2.ObereGrenze = 80.0;
    a2.Verzoegerung = 300;
    d.setzeAlarm(2, a2);
    KanalErweitert e1;
    e1.SensorEinheitCode = 1;
    e1.SensorMessartCode = 3;
    e1.SensorDP = 1;
    e1.SensorMin = -40.0;
    e1.SensorMax = 85.0;
    e1.HoeheVorhanden = true;
    e1.HoeheEinstellbar = true; // not stored
    e1.Hoehe = 350;
    e1.KorrekturVorhanden = true;
    e1.Offset = 0.5;
    e1.Skalierung = 101.5;
    e1.SkalierungDP = 1;
    d.setzeErweitert(1, e1);
    KanalErweitert e2;
    e2.SensorEinheitCode = 7;
    e2.SensorMessartCode = KeineMessart;
    e2.SensorMax = 1000.0;
    e2.Zaehlereingang = true;
    e2.ZaehlerFenster = 60;
    e2.ZaehlerMaximum = 1000;
    d.setzeErweitert(2, e2);
    for (int j = 1; j <= 3; ++j) {
        for (int s = 1; s <= 2; ++s) {
            d.setzeY(s, j, HandDatei::werte[j - 1][s - 1]);
        }
    }
    d.setzeKommentar(QStringLiteral("Zeile 1\r\nZeile 2"));
    d.setzeMyName(QStringLiteral("Lager Süd"));
    return d;
}

class DatendateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid());
        setzeEinstellungsOrdner(ordner_.filePath(QStringLiteral("profil")));
    }
    void TearDown() override { setzeEinstellungsOrdner(QString()); }

    QString pfad(const QString& name) const { return ordner_.filePath(name); }
    void schreibeDatei(const QString& name, const QByteArray& inhalt) const {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    QByteArray leseDatei(const QString& name) const {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    SpracheUndTexte sprache_;
    ScriptedMeldungen meldungen_;
    QTemporaryDir ordner_;
};

// ---- Layout ----------------------------------------------------------------------------

TEST_F(DatendateiTest, WriterProducesTheLayoutByteForByte) {
    DateiFehler f;
    const QByteArray geschrieben = LoggerDatenBytes(handDokument(), AnsiCodepage::Windows1252, &f);
    ASSERT_FALSE(f) << f.text();
    const QByteArray erwartet = HandDatei{}.bytes();
    ASSERT_EQ(geschrieben.size(), erwartet.size());
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        ASSERT_EQ(geschrieben[i], erwartet[i]) << "first difference at offset " << i;
    }
}

TEST_F(DatendateiTest, ReaderTakesEveryFieldFromTheLayout) {
    LoggerDokument d;
    d.Filename = QStringLiteral("x.pv1");
    const LeseErgebnis e = LeseLoggerDaten(HandDatei{}.bytes(), d, AnsiCodepage::Windows1252);
    ASSERT_TRUE(e.ok()) << e.textNummer << " " << e.fehler.text();

    EXPECT_EQ(d.ID, 0x19);
    EXPECT_EQ(d.ProgVersion, 23.0);
    EXPECT_EQ(d.ProgKennung, 7);
    EXPECT_TRUE(d.LoggerBezeichner);
    EXPECT_FALSE(d.LoggerRingMemory);
    EXPECT_EQ(d.LoggerMemoryType, QStringLiteral("Stop when memory is full"));
    EXPECT_EQ(d.P_LoggerTyp, QStringLiteral("T19"));
    EXPECT_EQ(d.P_Daten_Serien(), 2);
    EXPECT_EQ(d.P_Daten_Datensaetze(), 3);
    EXPECT_EQ(d.Kopf().P_Daten_Zyklus, 600);
    EXPECT_EQ(d.Kopf().DatenStart, 45000.5);
    EXPECT_DOUBLE_EQ(d.Kopf().DatenEnde, 45000.5 + 1200.0 / 86400);
    EXPECT_EQ(d.LoggerStart, 45000.5);
    EXPECT_EQ(d.LoggerStopp, d.Kopf().DatenEnde);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(d.P_Daten_T(j), 45000.5 + (j - 1) * 600.0 / 86400);
        for (int s = 1; s <= 2; ++s) {
            EXPECT_EQ(d.P_Daten_Y(s, j), HandDatei::werte[j - 1][s - 1]);
        }
    }
    EXPECT_TRUE(LoggerDokument::IstFehlerwert(d.P_Daten_Y(1, 2)));

    const KanalInfo& k1 = d.Kanal(1);
    EXPECT_EQ(k1.EinheitCode, 1);
    EXPECT_EQ(k1.Einheit, QStringLiteral("°C"));
    EXPECT_EQ(k1.MessartCode, 3);
    EXPECT_EQ(k1.Messart, QStringLiteral("M4096/3"));
    EXPECT_EQ(k1.DP, 1);
    EXPECT_EQ(k1.Min, -20.0);
    EXPECT_EQ(k1.Max, 50.0);
    EXPECT_EQ(k1.Adresse, 4);
    EXPECT_EQ(k1.Bezeichner, QStringLiteral("Keller"));
    EXPECT_EQ(k1.KanalID, QStringLiteral("00000019"));
    const KanalInfo& k2 = d.Kanal(2);
    EXPECT_EQ(k2.Einheit, QStringLiteral("hours"));
    EXPECT_EQ(k2.Messart, QStringLiteral("---"));
    EXPECT_EQ(k2.Bezeichner, QStringLiteral("Dachboden"));
    EXPECT_EQ(k2.KanalID, QStringLiteral("00000020"));

    EXPECT_TRUE(d.Alarm(1).GrenzenVorhanden);
    EXPECT_FALSE(d.Alarm(1).VerzoegerungVorhanden);
    EXPECT_EQ(d.Alarm(1).UntereGrenze, -5.0);
    EXPECT_EQ(d.Alarm(1).ObereGrenze, 30.0);
    EXPECT_EQ(d.Alarm(1).Verzoegerung, 120);
    EXPECT_TRUE(d.Alarm(2).VerzoegerungVorhanden);
    EXPECT_EQ(d.Alarm(2).Verzoegerung, 300);

    const KanalErweitert& e1 = d.Erweitert(1);
    EXPECT_TRUE(e1.Gueltig);
    EXPECT_EQ(e1.SensorEinheit, QStringLiteral("°C"));
    EXPECT_EQ(e1.SensorMin, -40.0);
    EXPECT_EQ(e1.SensorMax, 85.0);
    EXPECT_TRUE(e1.HoeheVorhanden);
    EXPECT_FALSE(e1.HoeheEinstellbar);
    EXPECT_EQ(e1.Hoehe, 350);
    EXPECT_TRUE(e1.KorrekturVorhanden);
    EXPECT_EQ(e1.Offset, 0.5);
    EXPECT_EQ(e1.Skalierung, 101.5);
    EXPECT_EQ(e1.SkalierungDP, 1);
    const KanalErweitert& e2 = d.Erweitert(2);
    EXPECT_TRUE(e2.Zaehlereingang);
    EXPECT_EQ(e2.ZaehlerFenster, 60);
    EXPECT_EQ(e2.ZaehlerMaximum, 1000);
    EXPECT_EQ(e2.SensorMessart, QStringLiteral("---"));
    EXPECT_TRUE(d.ErweitertVorhanden);

    EXPECT_EQ(d.Kommentar(), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(d.MyName(), QStringLiteral("Lager Süd"));
    EXPECT_EQ(d.IDAnzeigeText(), QStringLiteral("00000019 - 00000020"));
    EXPECT_TRUE(d.DatenGeladen);
    EXPECT_FALSE(d.Geaendert);
}

TEST_F(DatendateiTest, OlderVersionsDeriveTheSensorRecordFromTheChannel) {
    HandDatei h;
    h.version = 3;
    h.mitErweitert = false;
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(h.bytes(), d, AnsiCodepage::Windows1252).ok());
    for (int s = 1; s <= 2; ++s) {
        const KanalErweitert& e = d.Erweitert(s);
        EXPECT_TRUE(e.Gueltig);
        EXPECT_EQ(e.SensorEinheitCode, d.Kanal(s).EinheitCode);
        EXPECT_EQ(e.SensorMessartCode, d.Kanal(s).MessartCode);
        EXPECT_EQ(e.SensorDP, d.Kanal(s).DP);
        EXPECT_EQ(e.SensorMin, d.Kanal(s).Min);
        EXPECT_EQ(e.SensorMax, d.Kanal(s).Max);
        EXPECT_FALSE(e.HoeheVorhanden);
        EXPECT_FALSE(e.KorrekturVorhanden);
    }
    EXPECT_FALSE(d.ErweitertVorhanden);
}

TEST_F(DatendateiTest, NameFieldVariants) {
    struct Fall {
        const char* wie;
        std::int32_t feld;
        QByteArray name;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"plain", 9,
         QByteArray("Lager S\xFC"
                    "d"),
         "Lager Süd"},
        {"top bit of the length ignored", 0x8009,
         QByteArray("Lager S\xFC"
                    "d"),
         "Lager Süd"},
        {"empty: channel names", 0, QByteArray(), "Keller - Dachboden"},
        {"255 characters: channel names", 255, QByteArray(255, 'x'), "Keller - Dachboden"},
        {"256 characters are skipped", 256, QByteArray(256, 'y'), "Keller - Dachboden"},
    };
    for (const Fall& f : faelle) {
        HandDatei h;
        h.namenFeld = f.feld;
        h.name = f.name;
        LoggerDokument d;
        const LeseErgebnis e = LeseLoggerDaten(h.bytes(), d, AnsiCodepage::Windows1252);
        ASSERT_TRUE(e.ok()) << f.wie;
        EXPECT_EQ(d.MyName(), QString::fromUtf8(f.erwartet)) << f.wie;
        // The extended records are found behind the name whatever its length.
        EXPECT_EQ(d.Erweitert(2).ZaehlerMaximum, 1000) << f.wie;
    }
}

TEST_F(DatendateiTest, RingMemoryIsKeptThroughAFile) {
    HandDatei h;
    h.speicherart = 1;
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(h.bytes(), d, AnsiCodepage::Windows1252).ok());
    EXPECT_TRUE(d.LoggerRingMemory);
    EXPECT_EQ(d.LoggerMemoryType, QStringLiteral("Endless (ring buffer)"));
    EXPECT_EQ(LoggerDatenBytes(d, AnsiCodepage::Windows1252), h.bytes());
}

// ---- Round trips ------------------------------------------------------------------------

void erwarteGleich(const LoggerDokument& a, const LoggerDokument& b) {
    ASSERT_EQ(a.P_Daten_Serien(), b.P_Daten_Serien());
    ASSERT_EQ(a.P_Daten_Datensaetze(), b.P_Daten_Datensaetze());
    EXPECT_EQ(a.Kopf().DatenStart, b.Kopf().DatenStart);
    EXPECT_EQ(a.Kopf().P_Daten_Zyklus, b.Kopf().P_Daten_Zyklus);
    EXPECT_EQ(a.Kopf().DatenReserve, b.Kopf().DatenReserve);
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.ProgVersion, b.ProgVersion);
    EXPECT_EQ(a.ProgKennung, b.ProgKennung);
    EXPECT_EQ(a.LoggerBezeichner, b.LoggerBezeichner);
    EXPECT_EQ(a.Kommentar(), b.Kommentar());
    EXPECT_EQ(a.MyName(), b.MyName());
    EXPECT_TRUE(a.Werte() == b.Werte()) << "values differ";
    for (int s = 1; s <= a.P_Daten_Serien(); ++s) {
        const KanalInfo &x = a.Kanal(s), &y = b.Kanal(s);
        EXPECT_EQ(x.EinheitCode, y.EinheitCode);
        EXPECT_EQ(x.MessartCode, y.MessartCode);
        EXPECT_EQ(x.DP, y.DP);
        EXPECT_EQ(x.Min, y.Min);
        EXPECT_EQ(x.Max, y.Max);
        EXPECT_EQ(x.Adresse, y.Adresse);
        EXPECT_EQ(x.Bezeichner, y.Bezeichner);
        const KanalAlarm &p = a.Alarm(s), &q = b.Alarm(s);
        EXPECT_EQ(p.GrenzenVorhanden, q.GrenzenVorhanden);
        EXPECT_EQ(p.UntereGrenze, q.UntereGrenze);
        EXPECT_EQ(p.ObereGrenze, q.ObereGrenze);
        EXPECT_EQ(p.Verzoegerung, q.Verzoegerung);
        const KanalErweitert &e = a.Erweitert(s), &f = b.Erweitert(s);
        EXPECT_EQ(e.SensorEinheitCode, f.SensorEinheitCode);
        EXPECT_EQ(e.SensorMin, f.SensorMin);
        EXPECT_EQ(e.SensorMax, f.SensorMax);
        EXPECT_EQ(e.Offset, f.Offset);
        EXPECT_EQ(e.Skalierung, f.Skalierung);
        EXPECT_EQ(e.ZaehlerMaximum, f.ZaehlerMaximum);
    }
}

// S series of N records: values in hundredths, every 97th an error marker.
LoggerDokument grossesDokument(int serien, int datensaetze) {
    LoggerDokument d;
    d.ID = 0x1234500;
    d.ProgVersion = 41;
    d.LoggerBezeichner = true;
    d.DatenLesenBeginnen(serien, 15, 46000.0 + 1.0 / 3, datensaetze);
    for (int s = 1; s <= serien; ++s) {
        d.setzeEinheitCode(s, s);
        d.setzeMessartCode(s, s % 2 ? KeineMessart : s);
        d.setzeDP(s, s % 9);
        d.setzeMin(s, -s * 1.5);
        d.setzeMax(s, s * 100.25);
        d.setzeAdresse(s, static_cast<std::int16_t>(s + 10));
        d.setzeBezeichner(s, QStringLiteral("Kanal %1 ").arg(s) + QString(40, QLatin1Char('-')));
        KanalAlarm a;
        a.GrenzenVorhanden = s % 2;
        a.UntereGrenze = -s;
        a.ObereGrenze = s * 2.5;
        a.Verzoegerung = s * 60;
        d.setzeAlarm(s, a);
        KanalErweitert e;
        e.SensorEinheitCode = s;
        e.SensorMin = -s;
        e.SensorMax = s * 10.0;
        e.Offset = s * 0.125;
        e.Skalierung = 100.0 - s;
        e.ZaehlerMaximum = s * 1000;
        d.setzeErweitert(s, e);
    }
    for (int j = 1; j <= datensaetze; ++j) {
        for (int s = 1; s <= serien; ++s) {
            const int k = (j * 31 + s * 7) % 200001 - 100000;
            d.setzeY(s, j, j % 97 == 0 ? 16352.0 + (j + s) % 32 : k / 100.0);
        }
    }
    d.DatenLesenAbschliessen(datensaetze);
    d.setzeKommentar(QStringLiteral("Messung Kühlraum\r\n\r\nzweite Zeile\tmit Tab "));
    d.setzeMyName(QStringLiteral("Großküche"));
    return d;
}

TEST_F(DatendateiTest, RoundTripOfThirteenChannelsWithErrorMarkers) {
    const LoggerDokument d = grossesDokument(MaxDateiSerien, 3000);
    const QByteArray bytes = LoggerDatenBytes(d, AnsiCodepage::Windows1252);
    ASSERT_FALSE(bytes.isEmpty());
    LoggerDokument zurueck;
    ASSERT_TRUE(LeseLoggerDaten(bytes, zurueck, AnsiCodepage::Windows1252).ok());
    erwarteGleich(d, zurueck);
    // Names are cut to their 40 characters.
    EXPECT_EQ(zurueck.Kanal(13).Bezeichner, QStringLiteral("Kanal 13 ") + QString(31, QLatin1Char('-')));
}

TEST_F(DatendateiTest, RoundTripOfALongSeriesThroughTheFile) {
    LoggerDokument d = grossesDokument(2, 250000);
    std::vector<int> fortschritt;
    ASSERT_EQ(FILE_DateiSpeichern(d, pfad("lang.pv1"), true, [&](int p) { fortschritt.push_back(p); }), 0);
    EXPECT_FALSE(d.Geaendert);
    ASSERT_FALSE(fortschritt.empty());
    EXPECT_EQ(fortschritt.front(), 0);
    EXPECT_EQ(fortschritt.back(), 100);
    EXPECT_TRUE(std::is_sorted(fortschritt.begin(), fortschritt.end()));

    LoggerDokument zurueck;
    zurueck.Filename = pfad("lang.pv1");
    ASSERT_TRUE(DateiLesen(zurueck));
    erwarteGleich(d, zurueck);
    EXPECT_DOUBLE_EQ(zurueck.P_Daten_T(250000), 46000.0 + 1.0 / 3 + 249999 * 15.0 / 86400);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(DatendateiTest, DocumentWithoutSeriesKeepsCommentAndName) {
    LoggerDokument d(DateiAdresse);
    d.setzeKommentar(QStringLiteral("nur Text"));
    d.setzeMyName(QStringLiteral("leer"));
    const QByteArray bytes = LoggerDatenBytes(d, AnsiCodepage::Windows1252);
    Bytes erwartet;
    erwartet.feld(0, "Orvath PelvarFormat-Datei", 50);
    erwartet.i32(50, 4);
    erwartet.i32(99, 4008);
    erwartet.i32(103, 8);
    erwartet.i32(4003, 0); // the fixed part runs to 4007
    erwartet.anhaengen(QByteArray("nur Text\x04") + QByteArray("\x04\x00", 2) + "leer\x04");
    EXPECT_EQ(bytes, erwartet.bytes());

    LoggerDokument zurueck;
    ASSERT_TRUE(LeseLoggerDaten(bytes, zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.P_Daten_Serien(), 0);
    EXPECT_EQ(zurueck.Kommentar(), QStringLiteral("nur Text"));
    EXPECT_EQ(zurueck.MyName(), QStringLiteral("leer"));
}

TEST_F(DatendateiTest, EmptyCommentIsStoredAsOneBlank) {
    LoggerDokument d = grossesDokument(1, 2);
    d.setzeKommentar(QString());
    const QByteArray bytes = LoggerDatenBytes(d, AnsiCodepage::Windows1252);
    const qsizetype kommentar = 4007 + 16;
    EXPECT_EQ(bytes.mid(kommentar, 2), QByteArray(" \x04"));
    EXPECT_EQ(bytes.mid(103, 4), QByteArray(4, '\0'));
    LoggerDokument zurueck;
    ASSERT_TRUE(LeseLoggerDaten(bytes, zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.Kommentar(), QStringLiteral(" "));
}

TEST_F(DatendateiTest, EndBytesInsideTheCommentCannotShiftTheRestOfTheFile) {
    LoggerDokument d = grossesDokument(2, 4);
    d.setzeKommentar(QStringLiteral("vor") + QChar(4) + QStringLiteral("nach") + QChar(0) +
                     QStringLiteral("ende"));
    LoggerDokument zurueck;
    ASSERT_TRUE(
        LeseLoggerDaten(LoggerDatenBytes(d, AnsiCodepage::Windows1252), zurueck, AnsiCodepage::Windows1252)
            .ok());
    EXPECT_EQ(zurueck.Kommentar(), QStringLiteral("vor?nach?ende"));
    EXPECT_EQ(zurueck.MyName(), d.MyName());
    EXPECT_EQ(zurueck.Erweitert(2).ZaehlerMaximum, d.Erweitert(2).ZaehlerMaximum);
}

TEST_F(DatendateiTest, TextsUseTheCodePageOfTheProgramLanguage) {
    struct Fall {
        std::int16_t sprache;
        const char* name;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {BasisDeutsch, "Kühlraum Süd",
         QByteArray("K\xFChlraum S\xFC"
                    "d")},
        {BasisTschechisch, "Sklep Příbram",
         QByteArray("Sklep P\xF8\xED"
                    "bram")},
        {BasisEnglisch, "Cold store €", QByteArray("Cold store \x80")},
        {BasisDeutsch, "Sklep Příbram",
         QByteArray("Sklep P?\xED"
                    "bram")},
    };
    for (const Fall& f : faelle) {
        setzeSprachbasis(f.sprache);
        LoggerDokument d = grossesDokument(1, 1);
        const QString name = QString::fromUtf8(f.name);
        d.setzeMyName(name);
        d.setzeBezeichner(1, name);
        ASSERT_EQ(FILE_DateiSpeichern(d, pfad("cp.pv1"), true), 0);
        const QByteArray datei = leseDatei(QStringLiteral("cp.pv1"));
        EXPECT_EQ(datei.mid(2103, f.bytes.size()), f.bytes) << f.name;
        EXPECT_TRUE(datei.contains(f.bytes + '\x04')) << f.name;

        LoggerDokument zurueck;
        zurueck.Filename = pfad("cp.pv1");
        ASSERT_TRUE(DateiLesen(zurueck));
        const QString erwartet = AusAnsi(f.bytes, DateiCodepage());
        EXPECT_EQ(zurueck.MyName(), erwartet) << f.name;
        EXPECT_EQ(zurueck.Kanal(1).Bezeichner, erwartet) << f.name;
    }
}

// ---- Damaged files -----------------------------------------------------------------------

TEST_F(DatendateiTest, EveryTruncationGivesACleanError) {
    const QByteArray ganz = HandDatei{}.bytes();
    for (qsizetype laenge = 0; laenge < ganz.size(); ++laenge) {
        LoggerDokument d;
        const LeseErgebnis e = LeseLoggerDaten(ganz.left(laenge), d, AnsiCodepage::Windows1252);
        ASSERT_FALSE(e.ok()) << "length " << laenge;
        EXPECT_EQ(e.fehler.nummer, FehlerDateiende) << "length " << laenge;
    }
}

TEST_F(DatendateiTest, CorruptedBytesNeverCrashTheReader) {
    const QByteArray ganz = HandDatei{}.bytes();
    int gelesen = 0;
    for (qsizetype pos = 0; pos < ganz.size(); ++pos) {
        for (char wert : {'\x00', '\x7F', '\x80', '\xFF'}) {
            QByteArray kaputt = ganz;
            kaputt[pos] = wert;
            LoggerDokument d;
            const LeseErgebnis e = LeseLoggerDaten(kaputt, d, AnsiCodepage::Windows1252);
            if (e.ok()) {
                ++gelesen;
                ASSERT_EQ(d.Werte().size(), static_cast<std::size_t>(d.P_Daten_Serien()) *
                                                static_cast<std::size_t>(d.P_Daten_Datensaetze()));
                ASSERT_LE(d.P_Daten_Serien(), MaxDateiSerien);
            } else {
                ASSERT_TRUE(e.textNummer == 724 || e.fehler.nummer == FehlerDateiende) << "offset " << pos;
            }
        }
    }
    EXPECT_GT(gelesen, 0);
}

TEST_F(DatendateiTest, ImpossibleCountsAreRefusedBeforeSizing) {
    struct Fall {
        const char* wie;
        qint64 pos;
        std::int32_t wert;
        int text;
        int fehler;
    };
    const Fall faelle[] = {
        {"version 5", 50, 5, 724, 0},
        {"14 series", 999, 14, 724, 0},
        {"negative series", 999, -1, 724, 0},
        {"negative records", 2003, -3, 724, 0},
        {"more records than bytes", 2003, 0x7FFFFFFF, 0, FehlerDateiende},
        {"comment before the file", 99, 0, 0, FehlerDateiende},
        {"comment after the file", 99, 0x7FFFFFFF, 0, FehlerDateiende},
    };
    for (const Fall& f : faelle) {
        Bytes b;
        b.anhaengen(HandDatei{}.bytes());
        b.i32(f.pos, f.wert);
        LoggerDokument d;
        const LeseErgebnis e = LeseLoggerDaten(b.bytes(), d, AnsiCodepage::Windows1252);
        EXPECT_EQ(e.textNummer, f.text) << f.wie;
        EXPECT_EQ(e.fehler.nummer, f.fehler) << f.wie;
    }
}

TEST_F(DatendateiTest, SeriesCountZeroIgnoresARecordCountWithoutBytes) {
    Bytes b;
    b.anhaengen(HandDatei{}.bytes());
    b.i32(999, 0);
    b.i32(2003, 0x7FFFFFFF);
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(b.bytes(), d, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(d.P_Daten_Datensaetze(), 0);
}

TEST_F(DatendateiTest, ReadFailuresAreShownWithTheirTitles) {
    schreibeDatei(QStringLiteral("kurz.pv1"), HandDatei{}.bytes().left(3000));
    HandDatei neu;
    neu.version = 5;
    schreibeDatei(QStringLiteral("neu.pv1"), neu.bytes());
    struct Fall {
        const char* datei;
        const char* text;
        Meldungen::Symbol symbol;
        const char* titel;
    };
    const Fall faelle[] = {
        {"kurz.pv1", "Error 62: Input past end of file", Meldungen::Stop, "Loading logger data"},
        {"neu.pv1", "Cannot read the file: unknown data format.", Meldungen::Ausrufezeichen,
         "Loading logger data"},
        {"fehlt.pv1", "Error 53: File not found", Meldungen::Stop, "Loading logger data"},
    };
    for (const Fall& f : faelle) {
        meldungen_.leeren();
        LoggerDokument d;
        d.Filename = pfad(QString::fromUtf8(f.datei));
        EXPECT_FALSE(DateiLesen(d)) << f.datei;
        ASSERT_EQ(meldungen_.protokoll().size(), 1u) << f.datei;
        EXPECT_EQ(meldungen_.letzte()->text, QString::fromUtf8(f.text));
        EXPECT_EQ(meldungen_.letzte()->symbol, f.symbol);
        EXPECT_EQ(meldungen_.letzte()->titel, QString::fromUtf8(f.titel));
    }
}

// ---- Saving ------------------------------------------------------------------------------

TEST_F(DatendateiTest, SavingClearsTheModifiedFlagAndRemembersTheFile) {
    LoggerDokument d = grossesDokument(2, 10);
    ASSERT_TRUE(d.Geaendert);
    ASSERT_EQ(FILE_DateiSpeichern(d, pfad("a.pv1"), true), 0);
    EXPECT_FALSE(d.Geaendert);
    EXPECT_EQ(LetzteDateien().value(0), pfad("a.pv1"));
    EXPECT_EQ(leseDatei(QStringLiteral("a.pv1")), LoggerDatenBytes(d, AnsiCodepage::Windows1252));
}

TEST_F(DatendateiTest, SavingErrorsAreReportedAndKeepTheDocumentModified) {
    LoggerDokument d = grossesDokument(2, 10);
    EXPECT_EQ(FILE_DateiSpeichern(d, pfad("fehlt/a.pv1"), true), FehlerPfad);
    EXPECT_TRUE(d.Geaendert);
    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    EXPECT_EQ(meldungen_.letzte()->text, QStringLiteral("Error 76: Path not found"));
    EXPECT_EQ(meldungen_.letzte()->titel, QStringLiteral("Save As"));
    EXPECT_EQ(meldungen_.letzte()->symbol, Meldungen::Stop);

    meldungen_.leeren();
    EXPECT_EQ(FILE_DateiSpeichern(d, pfad("fehlt/a.pv1"), false), FehlerPfad);
    EXPECT_TRUE(meldungen_.protokoll().empty());
    EXPECT_TRUE(LetzteDateien().isEmpty());
}

TEST_F(DatendateiTest, MoreSeriesThanTheLayoutHoldsAreRefused) {
    LoggerDokument d = grossesDokument(14, 2);
    DateiFehler f;
    EXPECT_TRUE(LoggerDatenBytes(d, AnsiCodepage::Windows1252, &f).isEmpty());
    EXPECT_EQ(f.nummer, FehlerUngueltigerAufruf);
    EXPECT_EQ(FILE_DateiSpeichern(d, pfad("vierzehn.pv1"), false), FehlerUngueltigerAufruf);
    EXPECT_FALSE(QFile::exists(pfad("vierzehn.pv1")));
    EXPECT_EQ(QDir(ordner_.path()).entryList(QDir::Files).size(), 0);
}

// ---- Recognition --------------------------------------------------------------------------

TEST_F(DatendateiTest, KindFromHeaderAndExtension) {
    struct Fall {
        QByteArray anfang;
        const char* pfad;
        int art;
    };
    const Fall faelle[] = {
        {HandDatei{}.bytes().left(50), "a.dat", DateiLogger},
        {QByteArray("Orvath PelvarFormat-Datei"), "a.pv1", DateiLogger},
        {QByteArray("Orvath PelvarFormat-Funktion-Datei      "), "a.pvf", DateiFunktion},
        {QByteArray("PVF V1.0"), "a.PvF", DateiAltesFormat},
        {QByteArray("irgendwas"), "a.pvf", DateiAltesFormat},
        {QByteArray("irgendwas"), "a.pv1", DateiUnbekannt},
        {QByteArray("Orvath Pelvar"), "a.pv1", DateiUnbekannt},
        {QByteArray(), "a.pv1", DateiUnbekannt},
        {QByteArray(20, ' ') + "Orvath PelvarFormat-Datei", "a.pv1", DateiUnbekannt},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(DateiArtAusKopf(f.anfang, QString::fromUtf8(f.pfad)), f.art)
            << f.pfad << " " << f.anfang.data();
    }
}

TEST_F(DatendateiTest, UnknownOrMissingFilesAreReportedByTheRecognition) {
    schreibeDatei(QStringLiteral("text.pv1"), "kein Datenformat");
    schreibeDatei(QStringLiteral("ok.pv1"), HandDatei{}.bytes());
    EXPECT_EQ(DateiTypErmitteln(pfad("ok.pv1")), DateiLogger);
    EXPECT_TRUE(meldungen_.protokoll().empty());
    EXPECT_EQ(DateiTypErmitteln(pfad("text.pv1")), DateiUnbekannt);
    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    EXPECT_EQ(meldungen_.letzte()->text, QStringLiteral("Cannot read the file: unknown data format."));
    EXPECT_EQ(meldungen_.letzte()->titel, QStringLiteral("Open File"));
    EXPECT_EQ(DateiTypErmitteln(pfad("fehlt.pv1")), DateiUnbekannt);
    EXPECT_EQ(meldungen_.letzte()->titel, QStringLiteral("Loading logger data"));
}

// ---- Function files -----------------------------------------------------------------------

FunktionsDatei handFunktion() {
    FunktionsDatei f;
    f.kopf.P_Daten_Serien = 2;
    f.kopf.P_Daten_Datensaetze = 2;
    f.kopf.P_Daten_Zyklus = 60;
    f.kopf.DatenStart = 45100.0;
    f.name = QStringLiteral("Taupunkt");
    f.serien = {{QStringLiteral("°C"), QStringLiteral("Td Keller"), 2},
                {QString(), QStringLiteral("Summe"), -1}};
    f.werte = {1.25, 2.0, 1.5, 1e307};
    return f;
}

QByteArray handFunktionBytes() {
    Bytes b;
    b.feld(0, "Orvath PelvarFormat-Funktion-Datei", 50);
    b.i32(50, 4);
    b.i32(99, 4007 + 32 + 1);
    b.i32(999, 2);
    b.i32(1099, 2); // unit "°C": two characters
    b.i32(1103, 9);
    b.i16(1107, 2);
    b.i32(1129, 0);
    b.i32(1133, 5);
    b.i16(1137, -1);
    b.i32(1999, 2);
    b.i32(2003, 2);
    b.i16(2007, -1);
    b.i32(2011, 60);
    b.feld(2103, "", 40);
    b.feld(2203, "", 40);
    b.f64(3999, 45100.0);
    b.f64(4007, 1.25);
    b.f64(4015, 2.0);
    b.f64(4023, 1.5);
    b.f64(4031, 1e307);
    b.anhaengen(QByteArray(" \x04") + QByteArray("\x08\x00", 2) + "Taupunkt\x04");
    b.anhaengen(QByteArray("\xB0"
                           "C\x04"
                           "Td Keller\x04"
                           " \x04"
                           "Summe\x04"));
    return b.bytes();
}

TEST_F(DatendateiTest, FunctionFileLayout) {
    DateiFehler f;
    const QByteArray geschrieben = FunktionsDatenBytes(handFunktion(), AnsiCodepage::Windows1252, &f);
    ASSERT_FALSE(f);
    const QByteArray erwartet = handFunktionBytes();
    ASSERT_EQ(geschrieben.size(), erwartet.size());
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        ASSERT_EQ(geschrieben[i], erwartet[i]) << "first difference at offset " << i;
    }
}

TEST_F(DatendateiTest, FunctionFileReadsUnitsNamesAndBlankUnits) {
    FunktionsDatei f;
    ASSERT_TRUE(LeseFunktionsDaten(handFunktionBytes(), f, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(f.kopf.DatenReserve, -1);
    EXPECT_EQ(f.kopf.P_Daten_Zyklus, 60);
    EXPECT_DOUBLE_EQ(f.kopf.DatenEnde, 45100.0 + 60.0 / 86400);
    EXPECT_EQ(f.name, QStringLiteral("Taupunkt"));
    ASSERT_TRUE(f.serienTexteGelesen);
    ASSERT_EQ(f.serien.size(), 2u);
    EXPECT_EQ(f.serien[0].einheit, QStringLiteral("°C"));
    EXPECT_EQ(f.serien[0].name, QStringLiteral("Td Keller"));
    EXPECT_EQ(f.serien[0].dp, 2);
    EXPECT_EQ(f.serien[1].einheit, QStringLiteral(" "));
    EXPECT_EQ(f.serien[1].dp, -1);
    EXPECT_EQ(f.werte, (std::vector<double>{1.25, 2.0, 1.5, 1e307}));

    // A file that ends after the window name still loads, without series texts.
    const QByteArray ohneRest = handFunktionBytes().left(4007 + 32 + 2 + 2 + 9);
    FunktionsDatei g;
    ASSERT_TRUE(LeseFunktionsDaten(ohneRest, g, AnsiCodepage::Windows1252).ok());
    EXPECT_FALSE(g.serienTexteGelesen);
    // Cut inside the series texts: an error, not a guess.
    FunktionsDatei h;
    EXPECT_EQ(LeseFunktionsDaten(handFunktionBytes().chopped(3), h, AnsiCodepage::Windows1252).fehler.nummer,
              FehlerDateiende);
}

TEST_F(DatendateiTest, FunctionFileRoundTripThroughDisk) {
    const FunktionsDatei f = handFunktion();
    ASSERT_FALSE(SpeichereFunktionsDatei(f, pfad("f.pv1")));
    EXPECT_EQ(DateiTypErmitteln(pfad("f.pv1")), DateiFunktion);
    FunktionsDatei zurueck;
    ASSERT_TRUE(FunktionsDateiLesen(pfad("f.pv1"), zurueck));
    EXPECT_EQ(zurueck.werte, f.werte);
    EXPECT_EQ(zurueck.serien[1].name, QStringLiteral("Summe"));
}

TEST_F(DatendateiTest, FunctionFileKeepsItsCommentWhereLoggerFilesKeepIt) {
    FunktionsDatei f = handFunktion();
    f.kommentar = QStringLiteral("Keller Nord\r\nnach dem Umbau");
    const QByteArray bytes = FunktionsDatenBytes(f, AnsiCodepage::Windows1252);
    ASSERT_FALSE(bytes.isEmpty());
    // Position (from 1) of the comment right after the values; its length field stays 0.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 99), 4007 + 32 + 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 103), 0);
    EXPECT_EQ(bytes.mid(4039, 28), QByteArray("Keller Nord\r\nnach dem Umbau\x04"));

    FunktionsDatei zurueck;
    ASSERT_TRUE(LeseFunktionsDaten(bytes, zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.kommentar, f.kommentar);
    EXPECT_EQ(zurueck.name, QStringLiteral("Taupunkt"));
    EXPECT_EQ(zurueck.serien[0].name, QStringLiteral("Td Keller"));
}

TEST(Runden, EightDecimalPlaces) {
    struct Fall {
        double ein, aus;
    };
    for (const Fall& f :
         {Fall{1.234567891234, 1.23456789}, Fall{-0.000000004, -0.0}, Fall{0.000000006, 0.00000001},
          Fall{16352.0, 16352.0}, Fall{1e300, 1e300}, Fall{12.34, 12.34}}) {
        EXPECT_EQ(RundeAchtStellen(f.ein), f.aus) << f.ein;
    }
    EXPECT_TRUE(std::isnan(RundeAchtStellen(std::nan(""))));
}

} // namespace
