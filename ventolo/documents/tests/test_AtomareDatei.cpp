#include "DokumentTestHilfen.h"
#include "ScriptedMeldungen.h"
#include "base/Einstellungen.h"
#include "documents/AtomareDatei.h"
#include "documents/Datendatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

class AtomareDateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner_.isValid());
        setzeEinstellungsOrdner(ordner_.filePath(QStringLiteral("profil")));
    }
    void TearDown() override { setzeEinstellungsOrdner(QString()); }

    QString pfad(const QString& name) const { return ordner_.filePath(name); }
    QByteArray inhalt(const QString& name) const {
        QFile f(pfad(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void lege(const QString& name, const QByteArray& bytes) const {
        QFile f(pfad(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Only the target remains in the folder: no temporary file is left behind.
    QStringList dateien() const { return QDir(ordner_.path()).entryList(QDir::Files); }

    SpracheUndTexte sprache_;
    ScriptedMeldungen meldungen_;
    QTemporaryDir ordner_;
};

// Writes beyond a small size fail with EFBIG while this lives, the way a full
// disk fails a write half-way.
class DateiGroessenGrenze {
public:
    explicit DateiGroessenGrenze(rlim_t grenze) {
        getrlimit(RLIMIT_FSIZE, &alt_);
        vorher_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit neu = alt_;
        neu.rlim_cur = grenze;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~DateiGroessenGrenze() {
        setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, vorher_);
    }

private:
    rlimit alt_{};
    void (*vorher_)(int) = nullptr;
};

TEST_F(AtomareDateiTest, ReplacesTheTargetOnlyWhenComplete) {
    lege(QStringLiteral("z.bin"), "alt");
    ::chmod(QFile::encodeName(pfad("z.bin")).constData(), 0640);
    {
        AtomareDatei d(pfad("z.bin"));
        ASSERT_TRUE(d.schreibe("neu", 3));
        ASSERT_TRUE(d.schreibe("er Inhalt", 9));
        EXPECT_EQ(inhalt(QStringLiteral("z.bin")), QByteArray("alt")) << "not yet committed";
        ASSERT_TRUE(d.abschliessen());
    }
    EXPECT_EQ(inhalt(QStringLiteral("z.bin")), QByteArray("neuer Inhalt"));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("z.bin")});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pfad("z.bin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(AtomareDateiTest, ALinkedTargetStaysALink) {
    lege(QStringLiteral("echt.bin"), "alt");
    ASSERT_TRUE(QFile::link(pfad("echt.bin"), pfad("link.bin")));
    AtomareDatei d(pfad("link.bin"));
    ASSERT_TRUE(d.schreibe("neu", 3));
    ASSERT_TRUE(d.abschliessen());
    EXPECT_TRUE(QFileInfo(pfad("link.bin")).isSymLink());
    EXPECT_EQ(inhalt(QStringLiteral("echt.bin")), QByteArray("neu"));
}

TEST_F(AtomareDateiTest, AbandonedWriteLeavesNothingBehind) {
    lege(QStringLiteral("z.bin"), "alt");
    {
        AtomareDatei d(pfad("z.bin"));
        ASSERT_TRUE(d.schreibe("halb", 4));
    }
    EXPECT_EQ(inhalt(QStringLiteral("z.bin")), QByteArray("alt"));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("z.bin")});
}

// A save whose process dies half-way (no destructor runs) leaves the old file
// and nothing beside it.
TEST_F(AtomareDateiTest, KilledSaveLeavesNothingBehind) {
    lege(QStringLiteral("z.bin"), "alt");
    const pid_t kind = ::fork();
    if (kind == 0) {
        AtomareDatei d(pfad("z.bin"));
        d.schreibe("halb", 4);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    EXPECT_EQ(inhalt(QStringLiteral("z.bin")), QByteArray("alt"));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("z.bin")});
}

// The temporary file of a save killed between naming it and the rename is
// removed by the next save of the same target; files of live processes,
// of other targets and of the user stay.
TEST_F(AtomareDateiTest, NextSaveRemovesWhatAKilledSaveLeft) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    const QString tot = QString::number(kind);
    const QString lebt = QString::number(::getpid());
    const QStringList bleiben = {
        "y.bin.~" + tot + ".0",  "z.bin.~" + lebt + ".0", "z.bin.~" + tot,
        "z.bin.~" + tot + ".0x", "z.bin.~backup",         "z.bin." + tot + ".0",
    };
    lege(QStringLiteral("z.bin.~") + tot + ".0", "rest");
    lege(QStringLiteral("z.bin.~") + tot + ".17", "rest");
    for (const QString& name : bleiben) {
        lege(name, "bleibt");
    }
    ASSERT_TRUE(QDir(ordner_.path()).mkdir("z.bin.~" + tot + ".1"));

    AtomareDatei d(pfad("z.bin"));
    ASSERT_TRUE(d.schreibe("neu", 3));
    ASSERT_TRUE(d.abschliessen());
    QStringList erwartet = bleiben;
    erwartet << QStringLiteral("z.bin");
    erwartet.sort();
    EXPECT_EQ(dateien(), erwartet);
    EXPECT_TRUE(QFileInfo(pfad("z.bin.~" + tot + ".1")).isDir()) << "only files are removed";
}

TEST_F(AtomareDateiTest, FailedSaveKeepsTheOldDataFile) {
    LoggerDokument alt;
    alt.DatenLesenBeginnen(1, 60, 45000.0, 3);
    alt.DatenLesenAbschliessen(3);
    ASSERT_EQ(FILE_DateiSpeichern(alt, pfad("daten.pv1"), false), 0);
    const QByteArray vorher = inhalt(QStringLiteral("daten.pv1"));

    LoggerDokument neu;
    neu.DatenLesenBeginnen(2, 60, 45000.0, 5000);
    neu.DatenLesenAbschliessen(5000);
    {
        DateiGroessenGrenze grenze(static_cast<rlim_t>(vorher.size() + 1000));
        EXPECT_EQ(FILE_DateiSpeichern(neu, pfad("daten.pv1"), true), FehlerDatentraegerVoll);
    }
    EXPECT_EQ(inhalt(QStringLiteral("daten.pv1")), vorher);
    EXPECT_TRUE(neu.Geaendert);
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("daten.pv1")});
    ASSERT_NE(meldungen_.letzte(), nullptr);
    EXPECT_EQ(meldungen_.letzte()->text, QStringLiteral("Error 61: Disk full"));
}

TEST_F(AtomareDateiTest, TargetsThatCannotBeWritten) {
    QDir(ordner_.path()).mkdir(QStringLiteral("ordner"));
    struct Fall {
        QString ziel;
        int fehler;
    };
    for (const Fall& f : {Fall{pfad("fehlt/x.pv1"), FehlerPfad}, Fall{pfad("ordner"), FehlerZugriff},
                          Fall{QString(), FehlerZugriff}}) {
        AtomareDatei d(f.ziel);
        EXPECT_FALSE(d.schreibe("x", 1)) << f.ziel;
        EXPECT_FALSE(d.abschliessen()) << f.ziel;
        EXPECT_EQ(d.fehler().nummer, f.fehler) << f.ziel;
    }
    EXPECT_TRUE(QFileInfo(pfad("ordner")).isDir());
}

} // namespace
