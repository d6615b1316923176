#include "base/Einstellungen.h"
#include "documents/DateiOperationen.h"
#include "documents/Datendatei.h"

#include "DokumentTestHilfen.h"
#include "ScriptedMeldungen.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Windows as captions; a "window" is opened by reading its file for real.
class FakeHost : public DateiFensterHost {
public:
    bool aktiviereLoggerFenster(const QString& pfad) override {
        aktiviert.append(pfad);
        return logger.contains(pfad);
    }
    bool aktiviereFunktionsFenster(const QString& pfad) override { return funktionen.contains(pfad); }
    bool oeffneLoggerDatei(const QString& pfad) override {
        LoggerDokument d;
        d.Filename = pfad;
        if (!DateiLesen(d)) {
            return false;
        }
        logger.append(pfad);
        return true;
    }
    bool oeffneFunktionsDatei(const QString& pfad) override {
        funktionen.append(pfad);
        return true;
    }
    bool anderesDateiFensterZeigt(const QString& pfad, int) override { return belegt.contains(pfad); }

    QStringList logger, funktionen, aktiviert, belegt;
};

LoggerDokument kleinesDokument(std::int32_t n = 5) {
    LoggerDokument d;
    d.ID = 0x42;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 45000.0;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    d.setzeDP(1, 1);
    for (std::int32_t j = 1; j <= n; ++j) {
        d.setzeY(1, j, 20.0 + j);
    }
    d.DatenGeladen = true;
    return d;
}

class DateiOperationenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
        programmeinstellungen() = Programmeinstellungen{};
    }
    void TearDown() override {
        programmeinstellungen() = Programmeinstellungen{};
        setzeEinstellungsOrdner(QString());
    }
    QString schreibe(const QString& name, const QByteArray& inhalt) {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    QString loggerDatei(const QString& name) {
        return schreibe(name, LoggerDatenBytes(kleinesDokument(), AnsiCodepage::Windows1252));
    }

    SpracheUndTexte sprache;
    ScriptedMeldungen meldungen;
    QTemporaryDir ordner;
    FakeHost host;
};

TEST(DialogText, OnePathOrADirectoryFollowedByNames) {
    EXPECT_EQ(DateienAusDialogText(QString()), QStringList());
    EXPECT_EQ(DateienAusDialogText(QStringLiteral("/d/a.pv1")), QStringList{QStringLiteral("/d/a.pv1")});
    const QString mehrere = QStringLiteral("/d") + QChar(u'\0') + QStringLiteral("c.pv1") + QChar(u'\0') +
                            QStringLiteral("a.pv1") + QChar(u'\0') + QStringLiteral("b.pvf");
    EXPECT_EQ(
        DateienAusDialogText(mehrere),
        (QStringList{QStringLiteral("/d/c.pv1"), QStringLiteral("/d/a.pv1"), QStringLiteral("/d/b.pvf")}));
}

TEST(Vorschlag, DataEndingsAreCutOnlyForFileDocuments) {
    struct Fall {
        const char* caption;
        bool datei;
        const char* vorschlag;
    };
    for (const Fall& f : {Fall{"/d/a.pv1", true, "/d/a"}, Fall{"/d/OLD.PVF", true, "/d/OLD"},
                          Fall{"/d/a.Pv1", true, "/d/a"}, Fall{"/d/a.txt", true, "/d/a.txt"},
                          Fall{"Typ 0042.pv1", false, "Typ 0042.pv1"}, Fall{"Typ 0042", false, "Typ 0042"}}) {
        EXPECT_EQ(SpeichernVorschlag(QString::fromUtf8(f.caption), f.datei), QString::fromUtf8(f.vorschlag))
            << f.caption;
    }
}

TEST_F(DateiOperationenTest, AMissingFileIsReportedAndLeavesTheRecentFiles) {
    const QString weg = ordner.filePath(QStringLiteral("weg.pv1"));
    NeueLetzteDatei(weg);
    EXPECT_EQ(DateiOeffnen(host, weg), -1);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(719));
    EXPECT_EQ(meldungen.meldungenNur()[0].titel, LadeText(310));
    EXPECT_EQ(meldungen.meldungenNur()[0].symbol, Meldungen::Ausrufezeichen);
    EXPECT_FALSE(LetzteDateien().contains(weg));
    EXPECT_TRUE(host.logger.isEmpty());
}

TEST_F(DateiOperationenTest, AnOpenFileIsActivatedNotReadAgain) {
    const QString pfad = loggerDatei(QStringLiteral("a.pv1"));
    EXPECT_EQ(DateiOeffnen(host, pfad), 0);
    EXPECT_EQ(DateiOeffnen(host, pfad), 0);
    EXPECT_EQ(host.logger, QStringList{pfad});
    EXPECT_EQ(host.aktiviert, (QStringList{pfad, pfad}));
    EXPECT_EQ(LetzteDateien().value(0), pfad);

    // Another spelling of the same file finds the same window.
    EXPECT_EQ(DateiOeffnen(host, ordner.path() + QStringLiteral("/.//a.pv1")), 0);
    EXPECT_EQ(host.logger, QStringList{pfad});
}

TEST_F(DateiOperationenTest, AFailedLoadStillEntersTheRecentFiles) {
    QByteArray kaputt = LoggerDatenBytes(kleinesDokument(), AnsiCodepage::Windows1252);
    kaputt.chop(7);
    const QString pfad = schreibe(QStringLiteral("kaputt.pv1"), kaputt);
    EXPECT_EQ(DateiOeffnen(host, pfad), 0);
    EXPECT_TRUE(host.logger.isEmpty());
    EXPECT_FALSE(meldungen.meldungenNur().empty());
    EXPECT_EQ(LetzteDateien().value(0), pfad);
}

TEST_F(DateiOperationenTest, AnUnknownFormatOpensNothingAndIsNotRemembered) {
    const QString pfad = schreibe(QStringLiteral("text.pv1"), QByteArray("hello, world\r\n"));
    EXPECT_EQ(DateiOeffnen(host, pfad), 0);
    EXPECT_TRUE(host.logger.isEmpty());
    EXPECT_FALSE(LetzteDateien().contains(pfad));
    ASSERT_FALSE(meldungen.meldungenNur().empty());
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(724));
}

TEST_F(DateiOperationenTest, TheDialogOpensEveryChosenFileInOrderAndKeepsTheirFolder) {
    const QString a = loggerDatei(QStringLiteral("a.pv1"));
    const QString b = loggerDatei(QStringLiteral("b.pv1"));
    const QString c = loggerDatei(QStringLiteral("c.pv1"));
    programmeinstellungen().verzeichnisDaten = QStringLiteral("/anderswo");
    meldungen.waehleDatei(ordner.path() + QChar(u'\0') + QStringLiteral("c.pv1") + QChar(u'\0') +
                          QStringLiteral("a.pv1") + QChar(u'\0') + QStringLiteral("b.pv1"));
    EXPECT_EQ(DateiOeffnenDialog(host), 0);
    EXPECT_EQ(host.logger, (QStringList{c, a, b}));
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.protokoll()[0].titel, LadeText(5));
    EXPECT_EQ(meldungen.protokoll()[0].filter, LadeText(403));
    EXPECT_EQ(meldungen.protokoll()[0].vorgabe, QStringLiteral("/anderswo"));
    EXPECT_EQ(programmeinstellungen().verzeichnisDaten, ordner.path());
}

// A new user has no data folder yet: the dialogs start among the user's own
// documents (or at home), not in the folder the program was installed in.
TEST_F(DateiOperationenTest, WithoutAStoredFolderTheDialogsStartInTheUsersDocuments) {
    const QString heimVorher = qEnvironmentVariable("HOME");
    const QString heim = ordner.filePath(QStringLiteral("heim"));
    ASSERT_TRUE(QDir().mkpath(heim + QStringLiteral("/Documents")));
    qputenv("HOME", heim.toLocal8Bit());
    const QString erwartet = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    meldungen.waehleDatei(QString());
    EXPECT_EQ(DateiOeffnenDialog(host), DateiAbgebrochen);
    meldungen.waehleDatei(QString());
    LoggerDokument d = kleinesDokument();
    QString caption = QStringLiteral("Logger 1");
    EXPECT_EQ(DateiSpeichernUnter(host, d, caption, 1), DateiAbgebrochen);
    qputenv("HOME", heimVorher.toLocal8Bit());

    ASSERT_EQ(meldungen.protokoll().size(), 2u);
    EXPECT_TRUE(erwartet.startsWith(heim)) << erwartet.toStdString();
    EXPECT_EQ(meldungen.protokoll()[0].vorgabe, erwartet);
    EXPECT_EQ(meldungen.protokoll()[1].vorgabe, QDir(erwartet).filePath(QStringLiteral("Logger 1")));
}

TEST_F(DateiOperationenTest, CancellingTheOpenDialogIsSilent) {
    meldungen.waehleDatei(QString());
    EXPECT_EQ(DateiOeffnenDialog(host), DateiAbgebrochen);
    EXPECT_TRUE(meldungen.meldungenNur().empty());
}

TEST_F(DateiOperationenTest, SaveOfAnOldFileGoesThroughSaveAsWithoutTheEnding) {
    LoggerDokument d = kleinesDokument();
    d.Filename = ordner.filePath(QStringLiteral("ALT.PVF"));
    d.Geaendert = true;
    QString caption = d.Filename;
    const QString ziel = ordner.filePath(QStringLiteral("neu.pv1"));
    meldungen.waehleDatei(ziel);
    EXPECT_EQ(DateiSpeichern(host, d, caption, 1), 0);
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.protokoll()[0].vorgabe, ordner.filePath(QStringLiteral("ALT")));
    EXPECT_EQ(meldungen.protokoll()[0].titel, d.Filename + QStringLiteral(": ") + LadeText(6));
    EXPECT_EQ(meldungen.protokoll()[0].filter, LadeText(404));
    EXPECT_EQ(caption, ziel);
    EXPECT_EQ(d.Filename, ordner.filePath(QStringLiteral("ALT.PVF"))); // the path it was opened with
    EXPECT_FALSE(d.Geaendert);
    EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("ALT.PVF"))));
    EXPECT_TRUE(QFile::exists(ziel));
}

TEST_F(DateiOperationenTest, SaveOfACurrentFileWritesInPlaceWithoutADialog) {
    LoggerDokument d = kleinesDokument();
    d.Filename = ordner.filePath(QStringLiteral("a.pv1"));
    d.setzeY(1, 2, 99.5);
    d.Geaendert = true;
    QString caption = d.Filename;
    EXPECT_EQ(DateiSpeichern(host, d, caption, 1), 0);
    EXPECT_TRUE(meldungen.protokoll().empty());
    LoggerDokument gelesen;
    gelesen.Filename = caption;
    ASSERT_TRUE(DateiLesen(gelesen));
    EXPECT_DOUBLE_EQ(gelesen.P_Daten_Y(1, 2), 99.5);
}

TEST_F(DateiOperationenTest, ALiveDocumentKeepsItsCaptionSoTheNextSaveAsksAgain) {
    LoggerDokument d = kleinesDokument();
    d.Geaendert = true;
    QString caption = QStringLiteral("Typ 00000042");
    programmeinstellungen().verzeichnisDaten = ordner.path();
    const QString ziel = ordner.filePath(QStringLiteral("live.pv1"));
    meldungen.waehleDatei(ziel);
    EXPECT_EQ(DateiSpeichern(host, d, caption, 1), 0);
    EXPECT_EQ(meldungen.protokoll()[0].vorgabe, ordner.filePath(QStringLiteral("Typ 00000042")));
    EXPECT_EQ(caption, QStringLiteral("Typ 00000042"));
    EXPECT_FALSE(d.P_DatenDatei());
    meldungen.waehleDatei(QString());
    EXPECT_EQ(DateiSpeichern(host, d, caption, 1), DateiAbgebrochen);
    EXPECT_EQ(meldungen.protokoll().size(), 2u);
}

TEST_F(DateiOperationenTest, ATargetShownByAnotherWindowIsRefusedAndTheDialogComesBack) {
    LoggerDokument d = kleinesDokument();
    d.Filename = ordner.filePath(QStringLiteral("a.pv1"));
    QString caption = d.Filename;
    const QString belegt = ordner.filePath(QStringLiteral("b.pv1"));
    host.belegt.append(belegt);
    meldungen.waehleDatei(belegt);
    meldungen.waehleDatei(QString());
    EXPECT_EQ(DateiSpeichernUnter(host, d, caption, 1), DateiAbgebrochen);
    const auto boxen = meldungen.meldungenNur();
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0].text, LadeText(728));
    EXPECT_EQ(boxen[0].titel, d.Filename);
    EXPECT_EQ(caption, d.Filename);
    EXPECT_FALSE(QFile::exists(belegt));
}

TEST_F(DateiOperationenTest, AWriteErrorKeepsTheDocumentUnsavedAndTheCaption) {
    LoggerDokument d = kleinesDokument();
    d.Filename = ordner.filePath(QStringLiteral("a.pv1"));
    d.Geaendert = true;
    QString caption = d.Filename;
    meldungen.waehleDatei(ordner.filePath(QStringLiteral("fehlt/x.pv1")));
    EXPECT_NE(DateiSpeichernUnter(host, d, caption, 1), 0);
    EXPECT_TRUE(d.Geaendert);
    EXPECT_EQ(caption, d.Filename);
    const auto boxen = meldungen.meldungenNur();
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_TRUE(boxen[0].text.startsWith(QStringLiteral("Error "))) << boxen[0].text;
    EXPECT_EQ(boxen[0].titel, LadeText(6));
}

} // namespace
