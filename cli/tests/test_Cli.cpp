// The ventolo-cli executable run as a separate process: exit status, standard
// output and messages, against data files written here and against the
// simulated demo bus on a pseudo-terminal.
#include "BefehlPorts.h"
#include "CliMeldungen.h"
#include "base/OleDatum.h"
#include "base/Texte.h"
#include "documents/Codepage.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "dxsim/Simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Lauf {
    int status = -1;
    std::string aus;
    std::string fehler;
};

std::ostream& operator<<(std::ostream& os, const Lauf& l) {
    return os << "status " << l.status << "\nstdout:\n" << l.aus << "\nstderr:\n" << l.fehler;
}

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// Runs the program with a home of its own (no settings of the user are read
// or written), UTC and the C locale, plus the given port mapping.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    Lauf starte(const QStringList& argumente, const QString& ports = {},
                const std::function<void()>& imKind = {}) {
        QProcess p;
        if (imKind) {
            p.setChildProcessModifier(imKind);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        // Only the simulator's port, or none, may exist for the program.
        env.insert(QStringLiteral("DXLINK_PORTS"), ports);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VENTOLO_CLI_PFAD), argumente);
        Lauf l;
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            l.fehler = "did not finish";
            return l;
        }
        l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        l.aus = p.readAllStandardOutput().toStdString();
        l.fehler = p.readAllStandardError().toStdString();
        return l;
    }
    QString pfad(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

// A two-channel logger file: ID 05212345, 15 minutes, three records from
// 2026-03-05 14:30 with an error marker in the middle one.
LoggerDokument dokument() {
    LoggerDokument d;
    d.ID = 0x05212345;
    d.ProgVersion = 63;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = 3;
    k.P_Daten_Zyklus = 900;
    k.DatenStart = ZuOleDatum(QDate(2026, 3, 5), QTime(14, 30, 0));
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 10);
    d.setzeEinheitCode(2, 1);
    d.setzeDP(1, 1);
    d.setzeDP(2, 1);
    d.setzeBezeichner(1, QStringLiteral("Lager rF"));
    d.setzeBezeichner(2, QStringLiteral("Lager Temp"));
    EXPECT_TRUE(d.uebernimmWerte({52.5, 18.25, 16352 + 3, -1.5, 60, 19}));
    return d;
}

// ---- command line --------------------------------------------------------------------------------

TEST_F(CliTest, HelpListsTheCommands) {
    for (const QStringList& a : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("help")},
                                 QStringList{QStringLiteral("search"), QStringLiteral("--help")}}) {
        const Lauf l = starte(a);
        ASSERT_EQ(l.status, 0) << l;
        for (const char* befehl :
             {"ports", "search", "info", "read", "convert", "export", "report", "autoread"}) {
            EXPECT_NE(l.aus.find(std::string("  ") + befehl), std::string::npos) << befehl;
        }
    }
}

TEST_F(CliTest, WrongCommandLinesEndWithStatusTwoAndSayWhy) {
    struct Fall {
        QStringList argumente;
        const char* meldung;
    };
    const std::vector<Fall> faelle{
        {{}, "Usage"},
        {{QStringLiteral("frobnicate")}, "unknown command frobnicate"},
        {{QStringLiteral("--verbose"), QStringLiteral("ports")}, "unknown option --verbose"},
        {{QStringLiteral("search")}, "missing --port"},
        {{QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("x")},
         "--port must be a whole number"},
        {{QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("0")},
         "--port must be a whole number"},
        {{QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--baud"),
          QStringLiteral("1200")},
         "--baud must be 4800"},
        {{QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("3"),
          QStringLiteral("--converter"), QStringLiteral("11")},
         "--converter must be a whole number from 0 to 10"},
        {{QStringLiteral("info"), QStringLiteral("--port"), QStringLiteral("3")}, "missing --address"},
        {{QStringLiteral("info"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--address"),
          QStringLiteral("240")},
         "--address must be a whole number from 0 to 239"},
        {{QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--fast")},
         "Unknown option 'fast'"},
        {{QStringLiteral("convert"), QStringLiteral("a.pvf")}, "wrong number of arguments for convert"},
        {{QStringLiteral("export"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--separator"),
          QStringLiteral("pipe")},
         "--separator must be"},
        {{QStringLiteral("export"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--decimal"),
          QStringLiteral("x")},
         "--decimal must be"},
        {{QStringLiteral("--language"), QStringLiteral("XX"), QStringLiteral("ports")}, "--language must be"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--out"),
          QStringLiteral("x.pv1")},
         "either --address or --all"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--address"),
          QStringLiteral("1"), QStringLiteral("--all"), QStringLiteral("--out"), QStringLiteral("x.pv1")},
         "either --address or --all"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--address"),
          QStringLiteral("1")},
         "missing --out"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--address"),
          QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("2026-12-01 06:00"),
          QStringLiteral("--out"), QStringLiteral("x.pv1")},
         "--from must be a local time like 2026-12-01T06:00"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--address"),
          QStringLiteral("1"), QStringLiteral("--from"), QStringLiteral("2026-12-02T06:00"),
          QStringLiteral("--to"), QStringLiteral("2026-12-01T06:00"), QStringLiteral("--out"),
          QStringLiteral("x.pv1")},
         "--from is later than --to"},
        {{QStringLiteral("read"), QStringLiteral("--port"), QStringLiteral("3"), QStringLiteral("--all"),
          QStringLiteral("--out"), QStringLiteral("/kein/ordner")},
         "--out must name an existing folder"},
        {{QStringLiteral("autoread"), QStringLiteral("--job"), QStringLiteral("Nope")},
         "no automatic-reading job is named \"Nope\""},
        {{QStringLiteral("autoread"), QStringLiteral("now")}, "wrong number of arguments for autoread"},
    };
    for (const Fall& f : faelle) {
        const Lauf l = starte(f.argumente);
        EXPECT_EQ(l.status, 2) << f.argumente.join(' ').toStdString() << '\n' << l;
        EXPECT_NE(l.fehler.find(f.meldung), std::string::npos) << f.argumente.join(' ').toStdString() << '\n'
                                                               << l;
    }
}

// Questions of the program's logic in a terminal: printed, answered no
// unless --yes, and never with Retry, which would repeat a failure without
// end when nobody can fix its cause.
TEST(CliMeldungenTest, QuestionsArePrintedAndAnsweredPerTheYesFlag) {
    struct Fall {
        Meldungen::Knoepfe knoepfe;
        int ohneJa;
        int mitJa;
    };
    const std::vector<Fall> faelle{
        {Meldungen::Ok, Meldungen::AntwortOk, Meldungen::AntwortOk},
        {Meldungen::OkAbbrechen, Meldungen::AntwortAbbrechen, Meldungen::AntwortOk},
        {Meldungen::JaNein, Meldungen::AntwortNein, Meldungen::AntwortJa},
        {Meldungen::JaNeinAbbrechen, Meldungen::AntwortAbbrechen, Meldungen::AntwortJa},
        {Meldungen::WiederholenAbbrechen, Meldungen::AntwortAbbrechen, Meldungen::AntwortAbbrechen},
        {Meldungen::AbbrechenWiederholenIgnorieren, Meldungen::AntwortAbbruch, Meldungen::AntwortIgnorieren},
    };
    for (const Fall& f : faelle) {
        for (const bool ja : {false, true}) {
            std::ostringstream aus;
            CliMeldungen m(aus, ja);
            EXPECT_EQ(&meldungen(), &m);
            EXPECT_EQ(ZeigeMeldung(QStringLiteral("Overwrite?"), f.knoepfe, Meldungen::Frage,
                                   QStringLiteral("Save")),
                      ja ? f.mitJa : f.ohneJa)
                << f.knoepfe << ' ' << ja;
            EXPECT_EQ(aus.str().rfind("Save: Overwrite?\n", 0), 0u) << aus.str();
        }
    }
    // Nobody can type or pick a file here.
    std::ostringstream aus;
    CliMeldungen m(aus, true);
    QString antwort;
    EXPECT_FALSE(m.eingabe(QStringLiteral("Name?"), QStringLiteral("Logger"), QStringLiteral("x"), antwort));
    EXPECT_TRUE(m.dateiSpeichern(QStringLiteral("Save as"), {}, QStringLiteral("a.pv1")).isEmpty());
    EXPECT_NE(aus.str().find("Name?"), std::string::npos);
}

// ---- files ----------------------------------------------------------------------------------------

TEST_F(CliTest, ExportOfALoggerFileGivesTheDelimitedText) {
    const QString pv1 = pfad("lager.pv1");
    DateiFehler fehler;
    ASSERT_TRUE(schreibe(pv1, LoggerDatenBytes(dokument(), AnsiCodepage::Windows1252, &fehler)));
    ASSERT_FALSE(fehler);
    const QString csv = pfad("lager.csv");

    const Lauf l = starte({QStringLiteral("export"), pv1, csv, QStringLiteral("--separator"),
                           QStringLiteral("semicolon"), QStringLiteral("--decimal"), QStringLiteral("comma"),
                           QStringLiteral("--dates"), QStringLiteral("unix")});

    ASSERT_EQ(l.status, 0) << l;
    EXPECT_NE(l.fehler.find("3 records exported"), std::string::npos) << l;
    const QByteArray text = lies(csv);
    const QByteArray kopf = "\"File generated by Ventolo V";
    ASSERT_TRUE(text.startsWith(kopf)) << text.toStdString();
    // The version number is the build's own; everything after it is fixed.
    const qsizetype kopfEnde = text.indexOf("\"\r\n");
    ASSERT_GT(kopfEnde, kopf.size());
    const QString version = QString::fromLatin1(text.mid(kopf.size(), kopfEnde - kopf.size()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(version).hasMatch())
        << text.toStdString();
    const QByteArray erwartet = "\"\r\n\"Data from " + pv1.toLocal8Bit() +
                                "\"\r\n"
                                "\r\n"
                                " \r\n"
                                "\r\n"
                                "\"Serial no.\";\"05212345\"\r\n"
                                "\"Type\";\"PL 80-TH\"\r\n"
                                "\"Version\";\"6.3\"\r\n"
                                "\r\n"
                                "\"Records\";3\r\n"
                                "\"Start\";\"2026-03-05 14:30:00\"\r\n"
                                "\"End\";\"2026-03-05 15:00:00\"\r\n"
                                "\r\n"
                                "\r\n"
                                "\"No.\";\"Date\";\"Lager rF\";\"Lager Temp\"\r\n"
                                ";;\"[% RH]\";\"[\xB0"
                                "C]\"\r\n"
                                "1;\"2026-03-05 14:30:00\"; 52,5; 18,25\r\n"
                                "2;\"2026-03-05 14:45:00\";\"Unknown Dravix error code\";-1,5\r\n"
                                "3;\"2026-03-05 15:00:00\"; 60; 19\r\n";
    EXPECT_EQ(text.mid(kopfEnde).toStdString(), erwartet.toStdString());
}

// A function window's file: dew point and a sum over two records a minute
// apart, with a gap (no value) and an error in a source.
FunktionsDatei funktionsDatei() {
    FunktionsDatei f;
    f.name = QStringLiteral("Function 1");
    f.kopf.P_Daten_Serien = 2;
    f.kopf.P_Daten_Datensaetze = 2;
    f.kopf.P_Daten_Zyklus = 60;
    f.kopf.DatenStart = ZuOleDatum(QDate(2026, 3, 5), QTime(14, 30, 0));
    f.serien = {{QStringLiteral("°C"), QStringLiteral("Td"), 1},
                {QStringLiteral("g"), QStringLiteral("Sum"), 2}};
    f.werte = {1e307, 12.5, -3.25, 2e307 + 16352 * 1e300};
    return f;
}

TEST_F(CliTest, ExportOfAFunctionFileGivesItsSeriesAtTheirTimes) {
    const QString ein = pfad("funktion.pv1");
    ASSERT_TRUE(schreibe(ein, FunktionsDatenBytes(funktionsDatei(), AnsiCodepage::Windows1252)));
    const QString csv = pfad("funktion.csv");

    const Lauf l =
        starte({QStringLiteral("export"), ein, csv, QStringLiteral("--separator"), QStringLiteral(","),
                QStringLiteral("--decimal"), QStringLiteral("."), QStringLiteral("--dates"),
                QStringLiteral("number"), QStringLiteral("--no-line-end")});

    ASSERT_EQ(l.status, 0) << l;
    const QByteArray text = lies(csv);
    EXPECT_TRUE(text.contains("\"Data from Function 1\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"No.\",\"Date\",\"Td\",\"Sum\",,\"[\xB0"
                              "C]\",\"[g]\""))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(" 1 , 46086.604167, 1E+307, 12.5 2 , 46086.604861,-3.25, 2.0016352E+307"))
        << text.toStdString();
}

TEST_F(CliTest, ConvertOfAFunctionFileKeepsItsSeries) {
    const QString ein = pfad("funktion.pv1");
    ASSERT_TRUE(schreibe(ein, FunktionsDatenBytes(funktionsDatei(), AnsiCodepage::Windows1252)));
    const QString ziel = pfad("kopie.pv1");
    const Lauf l = starte({QStringLiteral("convert"), ein, ziel});
    ASSERT_EQ(l.status, 0) << l;
    FunktionsDatei zurueck;
    ASSERT_TRUE(LeseFunktionsDaten(lies(ziel), zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.werte, funktionsDatei().werte);
    ASSERT_EQ(zurueck.serien.size(), 2u);
    EXPECT_EQ(zurueck.serien[1].name.trimmed(), QStringLiteral("Sum"));
}

TEST_F(CliTest, ConvertOfAFunctionFileKeepsItsComment) {
    FunktionsDatei mitKommentar = funktionsDatei();
    mitKommentar.kommentar = QStringLiteral("first line\r\nsecond line");
    const QString ein = pfad("kommentar.pv1");
    ASSERT_TRUE(schreibe(ein, FunktionsDatenBytes(mitKommentar, AnsiCodepage::Windows1252)));
    const QString ziel = pfad("kommentar-kopie.pv1");
    ASSERT_EQ(starte({QStringLiteral("convert"), ein, ziel}).status, 0);
    FunktionsDatei zurueck;
    ASSERT_TRUE(LeseFunktionsDaten(lies(ziel), zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.kommentar, mitKommentar.kommentar);
}

// A window holds at most ten series, but a stored function file may carry up
// to the layout's thirteen; such a file is converted and exported whole.
TEST_F(CliTest, AFunctionFileWithElevenSeriesConvertsAndExports) {
    FunktionsDatei f;
    f.name = QStringLiteral("Eleven");
    f.kopf.P_Daten_Serien = 11;
    f.kopf.P_Daten_Datensaetze = 2;
    f.kopf.P_Daten_Zyklus = 60;
    f.kopf.DatenStart = ZuOleDatum(QDate(2026, 3, 5), QTime(14, 30, 0));
    for (int i = 1; i <= 11; ++i) {
        f.serien.push_back({QStringLiteral("K"), QStringLiteral("S%1").arg(i), 1});
    }
    for (int j = 0; j < 2; ++j) {
        for (int i = 1; i <= 11; ++i) {
            f.werte.push_back(i + j / 2.0);
        }
    }
    const QString ein = pfad("elf.pv1");
    ASSERT_TRUE(schreibe(ein, FunktionsDatenBytes(f, AnsiCodepage::Windows1252)));

    const QString kopie = pfad("elf-kopie.pv1");
    ASSERT_EQ(starte({QStringLiteral("convert"), ein, kopie}).status, 0);
    FunktionsDatei zurueck;
    ASSERT_TRUE(LeseFunktionsDaten(lies(kopie), zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.werte, f.werte);

    const QString csv = pfad("elf.csv");
    const Lauf l = starte({QStringLiteral("export"), ein, csv, QStringLiteral("--separator"),
                           QStringLiteral(","), QStringLiteral("--decimal"), QStringLiteral(".")});
    ASSERT_EQ(l.status, 0) << l;
    const QByteArray text = lies(csv);
    EXPECT_TRUE(text.contains("\"S11\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("11.5")) << text.toStdString();
}

// An old single-channel file: ID 00012345, 5 minutes, four values with an
// error marker; fields at the offsets of the old layout, little-endian.
QByteArray altDatei() {
    QByteArray b(999, '\0');
    auto text = [&](int pos, const QByteArray& t, int laenge) {
        b.replace(pos, laenge, t.leftJustified(laenge, ' ', true));
    };
    auto zahl = [&](int pos, auto wert) { qToLittleEndian(wert, b.data() + pos); };
    const double start = ZuOleDatum(QDate(2026, 3, 5), QTime(14, 30, 0)), zeit2 = start + 1;
    const std::int16_t intervall = 300;
    text(0, "PVF V1.0", 8);
    text(99, "00012345", 8);
    text(107, "", 30);
    text(137, "V2.3", 10);
    text(147,
         "\xB0"
         "C",
         15);
    zahl(162, std::int16_t(12));
    text(164, "Ringspeicher", 30);
    zahl(194, intervall);
    zahl(196, std::int32_t(4));
    zahl(200, start);
    zahl(208, zeit2);
    zahl(216, -10.0);
    zahl(224, 25.5);
    zahl(232, std::int16_t(3));
    zahl(234, -30.0);
    zahl(242, 70.0);
    zahl(250, std::int16_t(1));
    text(254, "K\xFChlhaus 3", 64);
    text(320, "erste Messung", 200);
    std::vector<double> gespeichert;
    for (const double w : {4.5, -1.25, 16352.0, 0.1}) {
        gespeichert.push_back(w + static_cast<double>(gespeichert.size() + 1) * altformat::WertSchritt);
        QByteArray acht(8, '\0');
        qToLittleEndian(gespeichert.back(), acht.data());
        b.append(acht);
    }
    zahl(89, altformat::Pruefwort(0x12345, zeit2, intervall, start, gespeichert));
    return b;
}

TEST_F(CliTest, ConvertOfAnOldFileGivesAPv1WithItsData) {
    const QString ein = pfad("alt.PVF");
    ASSERT_TRUE(schreibe(ein, altDatei()));
    const QString ziel = pfad("neu.pv1");

    const Lauf l = starte({QStringLiteral("convert"), ein, ziel});

    ASSERT_EQ(l.status, 0) << l;
    EXPECT_NE(l.fehler.find("4 records of 1 series written"), std::string::npos) << l;
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(lies(ziel), d, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(d.ID, 0x12345);
    EXPECT_EQ(d.Kopf().P_Daten_Zyklus, 300);
    EXPECT_EQ(d.Werte(), (std::vector<double>{4.5, -1.25, 16352.0, 0.1}));
    EXPECT_EQ(d.Kanal(1).Bezeichner, QStringLiteral("Kühlhaus 3"));

    // The old file exports directly as well.
    const QString csv = pfad("alt.csv");
    const Lauf e = starte({QStringLiteral("export"), ein, csv, QStringLiteral("--dates"),
                           QStringLiteral("unix"), QStringLiteral("--decimal"), QStringLiteral("point"),
                           QStringLiteral("--separator"), QStringLiteral("tab")});
    ASSERT_EQ(e.status, 0) << e;
    EXPECT_TRUE(lies(csv).contains("\r\n2\t\"2026-03-05 14:35:00\"\t-1.25\r\n")) << lies(csv).toStdString();
}

TEST_F(CliTest, ConvertOfAnUnreadableFileFailsAndWritesNothing) {
    struct Fall {
        const char* name;
        QByteArray inhalt; // empty: no file at all
        const char* meldung;
    };
    const std::vector<Fall> faelle{
        {"fehlt.pvf", {}, "no such file"},
        {"kaputt.pvf", QByteArray(300, '\x5A'), "was not converted"},
        {"kurz.pvf", QByteArray("PV"), "was not converted"},
        {"kaputt.pv1", QByteArray("not a data file at all, just some text\n"), "was not converted"},
    };
    for (const Fall& f : faelle) {
        const QString ein = pfad(f.name);
        if (!f.inhalt.isEmpty()) {
            ASSERT_TRUE(schreibe(ein, f.inhalt));
        }
        const QString ziel = pfad("ziel.pv1");
        const Lauf l = starte({QStringLiteral("convert"), ein, ziel});
        EXPECT_EQ(l.status, 1) << f.name << '\n' << l;
        EXPECT_NE(l.fehler.find(f.meldung), std::string::npos) << f.name << '\n' << l;
        EXPECT_FALSE(QFile::exists(ziel)) << f.name;
    }
}

TEST_F(CliTest, ConvertOfALoggerFileWritesTheSameDocument) {
    const QString ein = pfad("ein.pv1");
    ASSERT_TRUE(schreibe(ein, LoggerDatenBytes(dokument(), AnsiCodepage::Windows1252)));
    const QString ziel = pfad("aus.pv1");
    const Lauf l = starte({QStringLiteral("convert"), ein, ziel});
    ASSERT_EQ(l.status, 0) << l;
    LoggerDokument zurueck;
    ASSERT_TRUE(LeseLoggerDaten(lies(ziel), zurueck, AnsiCodepage::Windows1252).ok());
    EXPECT_EQ(zurueck.ID, 0x05212345);
    EXPECT_EQ(zurueck.Werte(), dokument().Werte());
    EXPECT_EQ(zurueck.Kanal(2).Bezeichner, QStringLiteral("Lager Temp"));
}

// What a reader of a PDF sees.
std::string pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000))
        << "pdftotext (poppler-utils, scripts/install-deps) must be installed";
    return p.readAllStandardOutput().toStdString();
}

TEST_F(CliTest, ReportOfALoggerFilePrintsItsTableAndDiagramAsPdf) {
    const QString pv1 = pfad("lager.pv1");
    LoggerDokument d = dokument();
    d.setzeMyName(QStringLiteral("Lager Ost"));
    ASSERT_TRUE(schreibe(pv1, LoggerDatenBytes(d, AnsiCodepage::Windows1252)));
    const QString pdf = pfad("lager.pdf");

    const Lauf l = starte({QStringLiteral("report"), pv1, QStringLiteral("--pdf"), pdf,
                           QStringLiteral("--table"), QStringLiteral("--diagram")});
    ASSERT_EQ(l.status, 0) << l;
    EXPECT_NE(l.fehler.find("2 pages written"), std::string::npos) << l;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Lager Ost"), std::string::npos) << text;
    EXPECT_NE(text.find("Lager Temp"), std::string::npos) << text;
    // The last record: 15:00, 60.0 and 19.0.
    EXPECT_NE(text.find("15:00:00"), std::string::npos) << text;
    EXPECT_NE(text.find("60.0"), std::string::npos) << text;
    EXPECT_NE(text.find("19.0"), std::string::npos) << text;
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));

    // Records 2..2 only.
    const Lauf teil =
        starte({QStringLiteral("report"), pv1, QStringLiteral("--pdf"), pdf, QStringLiteral("--from"),
                QStringLiteral("2"), QStringLiteral("--to"), QStringLiteral("2")});
    ASSERT_EQ(teil.status, 0) << teil;
    const std::string eine = pdfText(pdf);
    EXPECT_NE(eine.find("14:45:00"), std::string::npos) << eine;
    EXPECT_EQ(eine.find("15:00:00"), std::string::npos) << eine;

    const Lauf falsch =
        starte({QStringLiteral("report"), pv1, QStringLiteral("--pdf"), pdf, QStringLiteral("--from"),
                QStringLiteral("3"), QStringLiteral("--to"), QStringLiteral("2")});
    EXPECT_EQ(falsch.status, 2) << falsch;
    EXPECT_EQ(starte({QStringLiteral("report"), pv1}).status, 2);
}

TEST_F(CliTest, ReportOfAFunctionFilePrintsItsSeriesWithTheirSpecialValues) {
    const QString ein = pfad("funktion.pv1");
    ASSERT_TRUE(schreibe(ein, FunktionsDatenBytes(funktionsDatei(), AnsiCodepage::Windows1252)));
    const QString pdf = pfad("funktion.pdf");
    const Lauf l = starte({QStringLiteral("report"), ein, QStringLiteral("--pdf"), pdf,
                           QStringLiteral("--diagram"), QStringLiteral("--table")});
    ASSERT_EQ(l.status, 0) << l;
    const std::string text = pdfText(pdf);
    // Name and unit headings of both series, and the last record's values.
    for (const char* erwartet : {"Function 1", "Td", "Sum", "[g]", "-3.25"}) {
        EXPECT_NE(text.find(erwartet), std::string::npos) << erwartet << '\n' << text;
    }
}

// ---- stats ------------------------------------------------------------------------------------------

// A °C file with the alarm limits 2 and 8, a record every ten minutes from
// 2026-03-05 14:30: above the upper limit until an error value, later once
// below the lower limit at the end of the data.
TEST_F(CliTest, StatsAsJsonGivesTheFiguresOfEachSeries) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    k.P_Daten_Datensaetze = 6;
    k.P_Daten_Zyklus = 600;
    k.DatenStart = ZuOleDatum(QDate(2026, 3, 5), QTime(14, 30, 0));
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 1);
    d.setzeDP(1, 1);
    KanalAlarm alarm;
    alarm.GrenzenVorhanden = true;
    alarm.UntereGrenze = 2;
    alarm.ObereGrenze = 8;
    d.setzeAlarm(1, alarm);
    EXPECT_TRUE(d.uebernimmWerte({5, 9, 10, 16352 + 3, 5, 1}));
    const QString pv1 = pfad("kuehl.pv1");
    DateiFehler fehler;
    ASSERT_TRUE(schreibe(pv1, LoggerDatenBytes(d, AnsiCodepage::Windows1252, &fehler)));

    const Lauf l = starte({QStringLiteral("stats"), pv1, QStringLiteral("--json")});
    ASSERT_EQ(l.status, 0) << l;
    QJsonParseError fehlerJson;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(l.aus), &fehlerJson);
    ASSERT_EQ(fehlerJson.error, QJsonParseError::NoError) << l;
    EXPECT_EQ(json[QStringLiteral("file")].toString(), pv1);
    const QJsonArray serien = json[QStringLiteral("series")].toArray();
    ASSERT_EQ(serien.size(), 1) << l;
    const QJsonObject s = serien[0].toObject();
    EXPECT_EQ(s[QStringLiteral("unit")].toString(), QStringLiteral("°C"));
    EXPECT_EQ(s[QStringLiteral("values")].toInt(), 5);
    EXPECT_EQ(s[QStringLiteral("errorValues")].toInt(), 1);
    EXPECT_EQ(s[QStringLiteral("gaps")].toInt(), 0);
    EXPECT_EQ(s[QStringLiteral("min")][QStringLiteral("value")].toDouble(), 1.0);
    EXPECT_EQ(s[QStringLiteral("min")][QStringLiteral("time")].toString(),
              QStringLiteral("2026-03-05T15:20:00"));
    EXPECT_EQ(s[QStringLiteral("max")][QStringLiteral("value")].toDouble(), 10.0);
    EXPECT_EQ(s[QStringLiteral("max")][QStringLiteral("time")].toString(),
              QStringLiteral("2026-03-05T14:50:00"));
    EXPECT_DOUBLE_EQ(s[QStringLiteral("mean")].toDouble(), 6.0);
    // Deviations -1, 3, 4, -1, -5: squares 52 over 4.
    EXPECT_NEAR(s[QStringLiteral("standardDeviation")].toDouble(), std::sqrt(13.0), 1e-9);
    EXPECT_TRUE(s[QStringLiteral("mkt")].isDouble());
    EXPECT_EQ(s[QStringLiteral("activationEnergy")].toDouble(), 83.144);
    EXPECT_EQ(s[QStringLiteral("upperLimit")].toDouble(), 8.0);
    EXPECT_EQ(s[QStringLiteral("secondsAbove")].toDouble(), 1200.0);
    EXPECT_EQ(s[QStringLiteral("secondsBelow")].toDouble(), 600.0);
    EXPECT_EQ(s[QStringLiteral("excursionsAbove")].toInt(), 1);
    EXPECT_EQ(s[QStringLiteral("excursionsBelow")].toInt(), 1);
    const QJsonArray ueber = s[QStringLiteral("excursions")].toArray();
    ASSERT_EQ(ueber.size(), 2) << l;
    EXPECT_EQ(ueber[0].toObject(),
              (QJsonObject{{QStringLiteral("limit"), QStringLiteral("upper")},
                           {QStringLiteral("start"), QStringLiteral("2026-03-05T14:40:00")},
                           {QStringLiteral("end"), QStringLiteral("2026-03-05T14:50:00")},
                           {QStringLiteral("values"), 2},
                           {QStringLiteral("seconds"), 1200},
                           {QStringLiteral("extreme"), 10},
                           {QStringLiteral("extremeTime"), QStringLiteral("2026-03-05T14:50:00")},
                           {QStringLiteral("startsAt"), QStringLiteral("value")},
                           {QStringLiteral("endsAt"), QStringLiteral("gap")}}));
    EXPECT_EQ(ueber[1][QStringLiteral("endsAt")].toString(), QStringLiteral("edge"));
    EXPECT_EQ(s[QStringLiteral("longestExcursion")].toObject(), ueber[0].toObject());

    // A time range: only the records from 15:10 on.
    const Lauf teil = starte({QStringLiteral("stats"), pv1, QStringLiteral("--json"),
                              QStringLiteral("--from"), QStringLiteral("2026-03-05T15:10")});
    ASSERT_EQ(teil.status, 0) << teil;
    const QJsonObject t =
        QJsonDocument::fromJson(QByteArray::fromStdString(teil.aus))[QStringLiteral("series")][0].toObject();
    EXPECT_EQ(t[QStringLiteral("values")].toInt(), 2) << teil;
    EXPECT_EQ(t[QStringLiteral("first")].toString(), QStringLiteral("2026-03-05T15:10:00"));
    EXPECT_EQ(t[QStringLiteral("excursionsAbove")].toInt(), 0);

    // Without --json: the table the window shows, a row per figure.
    const Lauf text = starte({QStringLiteral("stats"), pv1});
    ASSERT_EQ(text.status, 0) << text;
    EXPECT_NE(text.aus.find("Excursions above the upper limit\t1\n"), std::string::npos) << text;

    const Lauf falsch =
        starte({QStringLiteral("stats"), pv1, QStringLiteral("--to"), QStringLiteral("gestern")});
    EXPECT_EQ(falsch.status, 2) << falsch;
    EXPECT_NE(falsch.fehler.find("--to must be a local time"), std::string::npos) << falsch;
}

TEST_F(CliTest, ExportToAFolderThatDoesNotExistFails) {
    const QString ein = pfad("ein.pv1");
    ASSERT_TRUE(schreibe(ein, LoggerDatenBytes(dokument(), AnsiCodepage::Windows1252)));
    const Lauf l = starte({QStringLiteral("export"), ein, pfad("nirgends/aus.csv")});
    EXPECT_EQ(l.status, 1) << l;
    EXPECT_NE(l.fehler.find("export: "), std::string::npos) << l;
    EXPECT_NE(l.fehler.find("Error "), std::string::npos) << l;
}

// ---- USB serial devices in the port list ----------------------------------------------------------

// The port list over a folder laid out like the kernel's USB serial devices (regular files stand in
// for the device nodes): each converter with its driver and latency timer, a timer above 1 ms
// marked, and the udev rule that sets it to 1 ms said once on the error stream.
TEST_F(CliTest, PortsShowTheDriverAndLatencyTimerOfUsbConverters) {
    namespace fs = std::filesystem;
    const fs::path wurzel = dir_.path().toStdString();
    const fs::path geraete = wurzel / "sys/bus/usb-serial/devices";
    const fs::path dev = wurzel / "dev";
    fs::create_directories(dev);
    const auto geraet = [&](const std::string& name, const std::string& treiber, const std::string& timer) {
        fs::create_directories(geraete / name);
        fs::create_directories(wurzel / "sys/bus/usb-serial/drivers" / treiber);
        fs::create_directory_symlink("../../drivers/" + treiber, geraete / name / "driver");
        if (!timer.empty()) {
            std::ofstream(geraete / name / "latency_timer") << timer << '\n';
        }
        std::ofstream(dev / name).flush();
    };
    geraet("ttyUSB0", "ftdi_sio", "16");
    geraet("ttyUSB1", "ftdi_sio", "1");
    geraet("ttyUSB2", "cp210x", "");
    geraet("ttyUSB3", "ftdi_sio", "2");
    std::ofstream(dev / "ttyS0").flush();
    const std::string d = dev.string();
    setzeSprachbasis(BasisEnglisch);

    std::ostringstream aus, fehler;
    Ausgaben a{aus, fehler};
    ListePorts({{1, d + "/ttyS0"},
                {33, d + "/ttyUSB0"},
                {34, d + "/ttyUSB1"},
                {35, d + "/ttyUSB2"},
                {36, d + "/ttyUSB3"}},
               geraete.string(), a);
    EXPECT_EQ(aus.str(), "1\t" + d + "/ttyS0\n" +                                                 //
                             "33\t" + d + "/ttyUSB0\tftdi_sio\tlatency timer 16 ms, too long\n" + //
                             "34\t" + d + "/ttyUSB1\tftdi_sio\tlatency timer 1 ms\n" +            //
                             "35\t" + d + "/ttyUSB2\tcp210x\n" +                                  //
                             "36\t" + d + "/ttyUSB3\tftdi_sio\tlatency timer 2 ms, too long\n");
    const std::string f = fehler.str();
    EXPECT_NE(f.find("COM33 (" + d + "/ttyUSB0) holds received bytes for up to 16 ms"), std::string::npos)
        << f;
    EXPECT_NE(f.find("COM36 (" + d + "/ttyUSB3) holds received bytes for up to 2 ms"), std::string::npos)
        << f;
    EXPECT_EQ(f.find("COM34"), std::string::npos) << f;
    const std::string regel =
        R"(ACTION=="add", SUBSYSTEM=="usb-serial", DRIVER=="ftdi_sio", ATTR{latency_timer}="1")";
    EXPECT_NE(f.find(regel + " into the file /etc/udev/rules.d/99-ventolo-ftdi-latency.rules"),
              std::string::npos)
        << f;
    EXPECT_EQ(f.find(regel), f.rfind(regel)) << f;

    // Converters at 1 ms or without a timer: nothing to say.
    std::ostringstream aus2, fehler2;
    Ausgaben schnell{aus2, fehler2};
    ListePorts({{34, d + "/ttyUSB1"}, {35, d + "/ttyUSB2"}}, geraete.string(), schnell);
    EXPECT_EQ(fehler2.str(), "");
}

// ---- the bus ---------------------------------------------------------------------------------------

constexpr int kPort = 99;

class CliBusTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        starteDemo();
    }
    // The demo bus, changed by `aendern`, in place of the one running.
    void starteDemo(const std::function<void(dxsim::Scenario&)>& aendern = {}) {
        if (sim_) {
            sim_->stop();
        }
        std::string fehler;
        auto szenario = dxsim::builtInScenario("demo", &fehler);
        ASSERT_TRUE(szenario) << fehler;
        if (aendern) {
            aendern(*szenario);
        }
        sim_ = std::make_unique<dxsim::Simulator>(*szenario);
        ASSERT_TRUE(sim_->start(&fehler)) << fehler;
        ports_ = QStringLiteral("%1=%2").arg(kPort).arg(QString::fromStdString(sim_->slavePath()));
    }
    void TearDown() override {
        if (sim_) {
            sim_->stop();
        }
    }
    Lauf bus(QStringList argumente) {
        argumente << QStringLiteral("--port") << QString::number(kPort);
        return starte(argumente, ports_);
    }

    std::unique_ptr<dxsim::Simulator> sim_;
    QString ports_;
};

TEST_F(CliBusTest, PortsListsTheMappedSimulator) {
    const Lauf l = starte({QStringLiteral("ports")}, ports_);
    ASSERT_EQ(l.status, 0) << l;
    EXPECT_NE(l.aus.find("99\t" + sim_->slavePath() + "\n"), std::string::npos) << l;
}

// A port whose device this user may not open: the message says so and names
// the group that owns the device and the new login, instead of "in use".
TEST_F(CliBusTest, PortWithoutRightsNamesTheGroupAndTheNewLogin) {
    const std::string geraet = sim_->slavePath();
    // Root passes every permission check: the program then runs as nobody, and
    // the device belongs to the group serial devices have on Debian.
    const bool root = geteuid() == 0;
    if (root) {
        const group* dialout = getgrnam("dialout");
        ASSERT_NE(dialout, nullptr);
        ASSERT_EQ(chown(geraet.c_str(), 0, dialout->gr_gid), 0);
    }
    ASSERT_EQ(chmod(geraet.c_str(), 0060), 0);
    struct stat st {};
    ASSERT_EQ(stat(geraet.c_str(), &st), 0);
    const std::string gruppe = getgrgid(st.st_gid)->gr_name;
    const auto alsNobody = [root] {
        if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(99);
        }
    };
    const Lauf l = starte({QStringLiteral("info"), QStringLiteral("--address"), QStringLiteral("3"),
                           QStringLiteral("--port"), QString::number(kPort)},
                          ports_, alsNobody);
    EXPECT_EQ(l.status, 1) << l;
    for (const std::string& teil : {"COM" + std::to_string(kPort), geraet, "\"" + gruppe + "\"",
                                    std::string("usermod -aG ") + gruppe, std::string("log in again")}) {
        EXPECT_NE(l.fehler.find(teil), std::string::npos) << teil << '\n' << l;
    }
    EXPECT_EQ(l.fehler.find("already"), std::string::npos) << l;
    // Once, not per retry.
    EXPECT_EQ(l.fehler.find("log in again"), l.fehler.rfind("log in again")) << l;
}

// Searches that wait for silent addresses or go over the whole ID space take
// seconds on the simulated line.
class CliBusSlowTest : public CliBusTest {};

// What every way of searching must list: the three loggers, each once, and
// nothing of the second channel of the first one.
void erwarteDemoLogger(const Lauf& l) {
    ASSERT_EQ(l.status, 0) << l;
    for (const char* zeile : {"1\t05212345\t", "\t2\tLager rF\n", "3\t00254321\t", "\t1\tKuehlraum\n",
                              "4\t06200077\t", "\t1\tTransport\n"}) {
        EXPECT_NE(l.aus.find(zeile), std::string::npos) << zeile << '\n' << l;
    }
    EXPECT_EQ(l.aus.find("05212346"), std::string::npos) << l;
    EXPECT_NE(l.fehler.find("3 loggers found"), std::string::npos) << l;
}

TEST_F(CliBusTest, SearchFindsTheThreeDemoLoggersOnce) {
    erwarteDemoLogger(bus({QStringLiteral("search")}));
}

TEST_F(CliBusSlowTest, SearchBehindAVarnokConverterReadsTheFirstNineAddresses) {
    erwarteDemoLogger(bus({QStringLiteral("search"), QStringLiteral("--converter"), QStringLiteral("0")}));
}

// The full search runs over the whole ID space and takes seconds on the
// simulated line; afterwards the loggers must answer normal commands again.
TEST_F(CliBusSlowTest, FullSearchFindsTheLoggersAndLeavesTheBusUsable) {
    erwarteDemoLogger(bus({QStringLiteral("search"), QStringLiteral("--full")}));
    const Lauf l = bus({QStringLiteral("info"), QStringLiteral("--address"), QStringLiteral("3")});
    EXPECT_EQ(l.status, 0) << l;
    EXPECT_NE(l.aus.find("Name\tKuehlraum\n"), std::string::npos) << l;
}

// The three kinds of demo logger: two channels with clock and ring memory,
// one channel without clock, several recordings.
TEST_F(CliBusTest, InfoShowsIdentityStateAndChannels) {
    struct Fall {
        const char* adresse;
        std::vector<std::string> zeilen;
        std::vector<std::string> fehlend;
    };
    const std::vector<Fall> faelle{
        {"1",
         {"ID\t05212345\n", "Name\tLager rF\n", "Version\t6.3\n", "State\tLogger is recording\n",
          "Interval\t15 min\n", "Memory\tEndless (ring buffer)\n", "Battery\t82 %\n", "Clock\t",
          "Channels\t2\n", "Channel 1\t1\t05212345\tLager rF\t% RH\t1\n",
          "Channel 2\t2\t05212346\tLager Temp\t\xC2\xB0"
          "C\t1\n"},
         {"Recordings"}},
        {"3",
         {"ID\t00254321\n", "Name\tKuehlraum\n", "Interval\t5 min\n", "Memory\tStop when memory is full\n",
          "Battery\t64 %\n", "Channels\t1\n"},
         {"Clock", "Recordings", "Channel 2"}},
        {"4", {"ID\t06200077\n", "Name\tTransport\n", "Recordings\t3\n", "Channels\t1\n"}, {}},
    };
    for (const Fall& f : faelle) {
        const Lauf l =
            bus({QStringLiteral("info"), QStringLiteral("--address"), QString::fromLatin1(f.adresse)});
        ASSERT_EQ(l.status, 0) << f.adresse << '\n' << l;
        for (const std::string& zeile : f.zeilen) {
            EXPECT_NE(l.aus.find(zeile), std::string::npos) << f.adresse << ": " << zeile << '\n' << l;
        }
        for (const std::string& zeile : f.fehlend) {
            EXPECT_EQ(l.aus.find(zeile), std::string::npos) << f.adresse << ": " << zeile << '\n' << l;
        }
    }
}

TEST_F(CliBusTest, InfoOfAnEmptyAddressOrASecondChannelFails) {
    const Lauf leer = bus({QStringLiteral("info"), QStringLiteral("--address"), QStringLiteral("9")});
    EXPECT_EQ(leer.status, 1) << leer;
    EXPECT_NE(leer.fehler.find("address 9: ID: Error -"), std::string::npos) << leer;

    const Lauf zweiter = bus({QStringLiteral("info"), QStringLiteral("--address"), QStringLiteral("2")});
    EXPECT_EQ(zweiter.status, 1) << zweiter;
    EXPECT_NE(zweiter.fehler.find("further channel"), std::string::npos) << zweiter;
}

TEST_F(CliBusTest, APortWithoutDeviceIsReportedWithTheLibraryText) {
    const Lauf l = starte({QStringLiteral("search"), QStringLiteral("--port"), QStringLiteral("98")},
                          QStringLiteral("98=") + pfad("kein-geraet"));
    EXPECT_EQ(l.status, 1) << l;
    EXPECT_NE(l.fehler.find("port 98: Error -"), std::string::npos) << l;
}

// ---- read ---------------------------------------------------------------------------------------

// The file holds exactly what the logger recorded, channel by channel.
void erwarteAufzeichnung(dxsim::Simulator& sim, const QString& datei, int adresse, std::int32_t mindestens) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(f.readAll(), d, AnsiCodepage::Windows1252).ok()) << datei.toStdString();
    ASSERT_GE(d.P_Daten_Datensaetze(), mindestens);
    for (std::int32_t k = 1; k <= d.P_Daten_Serien(); ++k) {
        const std::vector<double> soll = sim.recordedValues(adresse, k - 1);
        ASSERT_GE(soll.size(), std::size_t(d.P_Daten_Datensaetze()));
        for (std::int32_t j = 1; j <= d.P_Daten_Datensaetze(); ++j) {
            ASSERT_EQ(d.P_Daten_Y(k, j), LoggerDokument::AusBibliothekswert(soll[std::size_t(j - 1)]))
                << "channel " << k << " record " << j;
        }
    }
}

TEST_F(CliBusTest, ReadWritesWhatTheLoggerRecorded) {
    const Lauf l = bus({QStringLiteral("read"), QStringLiteral("--address"), QStringLiteral("1"),
                        QStringLiteral("--out"), pfad("lager.pv1")});
    ASSERT_EQ(l.status, 0) << l;
    EXPECT_TRUE(l.aus.empty()) << "no progress line when the output is not a terminal\n" << l;
    EXPECT_NE(l.fehler.find("records of 2 series written"), std::string::npos) << l;
    erwarteAufzeichnung(*sim_, pfad("lager.pv1"), 1, 2000);
}

// --all: one file per logger in the folder, named by ID and date as the
// automatic reading names them.
TEST_F(CliBusSlowTest, ReadAllFillsAFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("alle")));
    const Lauf l =
        bus({QStringLiteral("read"), QStringLiteral("--all"), QStringLiteral("--out"), pfad("alle")});
    ASSERT_EQ(l.status, 0) << l;
    const QStringList dateien =
        QDir(pfad("alle")).entryList({QStringLiteral("*.pv1")}, QDir::Files, QDir::Name);
    ASSERT_EQ(dateien.size(), 3) << l;
    // One line per logger on standard output, in the order of the search.
    const QString aus = QString::fromStdString(l.aus);
    EXPECT_EQ(aus.count(QLatin1Char('\n')), 3) << l;
    for (const QString& datei : {dateien[1], dateien[0], dateien[2]}) {
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(pfad("alle") + QLatin1Char('/') + datei) +
                                       QStringLiteral(": \\d+ records of \\d series written\n"))
                        .match(aus)
                        .hasMatch())
            << datei.toStdString() << '\n'
            << l;
    }
    EXPECT_TRUE(dateien[0].startsWith(QStringLiteral("00254321__"))) << dateien[0].toStdString();
    EXPECT_TRUE(dateien[1].startsWith(QStringLiteral("05212345__")));
    EXPECT_TRUE(dateien[2].startsWith(QStringLiteral("06200077__")));
    erwarteAufzeichnung(*sim_, pfad("alle") + QLatin1Char('/') + dateien[0], 3, 800);
}

// A logger whose memory cannot be read: the others' files are written, each
// logger has its line, and the status says that one failed.
TEST_F(CliBusSlowTest, ReadAllWithAFailingLoggerReadsTheOthersAndEndsWithStatusOne) {
    starteDemo([](dxsim::Scenario& s) {
        for (dxsim::LoggerConfig& l : s.loggers) {
            if (l.address == 3) {
                l.unsupported.insert(224); // the memory block telegram
            }
        }
    });
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("alle")));
    const Lauf l =
        bus({QStringLiteral("read"), QStringLiteral("--all"), QStringLiteral("--out"), pfad("alle")});
    EXPECT_EQ(l.status, 1) << l;
    const QStringList dateien =
        QDir(pfad("alle")).entryList({QStringLiteral("*.pv1")}, QDir::Files, QDir::Name);
    ASSERT_EQ(dateien.size(), 2) << l;
    EXPECT_TRUE(dateien[0].startsWith(QStringLiteral("05212345__"))) << dateien[0].toStdString();
    EXPECT_TRUE(dateien[1].startsWith(QStringLiteral("06200077__")));
    const QStringList zeilen = QString::fromStdString(l.aus).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 3) << l;
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(dateien[0]) +
                                   QStringLiteral(": \\d+ records of 2 series written$"))
                    .match(zeilen[0])
                    .hasMatch())
        << l;
    EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("address 3: no values read"))) << l;
    EXPECT_TRUE(zeilen[2].contains(dateien[1] + QStringLiteral(": "))) << l;
}

// Ctrl-C in the middle keeps what was read in a file that reads back.
TEST_F(CliBusSlowTest, InterruptKeepsWhatWasRead) {
    // Paced, a full read of logger 1 takes seconds.
    sim_->setPacing(true, 9600);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("DXLINK_PORTS"), ports_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VENTOLO_CLI_PFAD),
            {QStringLiteral("read"), QStringLiteral("--port"), QString::number(kPort),
             QStringLiteral("--address"), QStringLiteral("1"), QStringLiteral("--out"), pfad("halb.pv1")});
    ASSERT_TRUE(p.waitForStarted());
    // Interrupted once the second block telegram has been answered.
    const auto bloecke = [&] {
        int n = 0;
        for (const std::string& z : sim_->logLines()) {
            n += z.find(" op 224 ") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    while (bloecke() < 2 && p.state() == QProcess::Running) {
        p.waitForFinished(20);
    }
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string fehler = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << fehler;
    EXPECT_EQ(p.exitCode(), 1) << fehler;
    EXPECT_NE(fehler.find("interrupted"), std::string::npos) << fehler;
    erwarteAufzeichnung(*sim_, pfad("halb.pv1"), 1, 255);
    QFile f(pfad("halb.pv1"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    LoggerDokument d;
    ASSERT_TRUE(LeseLoggerDaten(f.readAll(), d, AnsiCodepage::Windows1252).ok());
    EXPECT_LT(d.P_Daten_Datensaetze(), 2689) << "stopped before the end";
    EXPECT_EQ(d.P_Daten_Datensaetze() % 255, 0) << "whole blocks";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
