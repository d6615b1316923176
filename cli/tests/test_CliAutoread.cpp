// ventolo-cli autoread as a timer or a cron job runs it, against jobs over the
// simulated bus: its exit status, the line per job and logger on standard
// output, and the report file beside them.

#include "AutoreadSimHilfe.h"

namespace {

struct Lauf {
    int status = -1;
    QStringList aus;
    QString fehler;
};

std::ostream& operator<<(std::ostream& os, const Lauf& l) {
    return os << "status " << l.status << "\nstdout:\n"
              << l.aus.join('\n').toStdString() << "\nstderr:\n"
              << l.fehler.toStdString();
}

// The profile of AutoreadSim, in which the program runs as a child process.
class CliAutoread : public AutoreadSim {
protected:
    Lauf autoreadEinmal() {
        QProcess p;
        p.start(QStringLiteral(VENTOLO_CLI_PFAD), {QStringLiteral("--language"), QStringLiteral("ENG"),
                                                   QStringLiteral("autoread"), QStringLiteral("--once")});
        Lauf l;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            l.fehler = QStringLiteral("did not finish");
            return l;
        }
        l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        l.aus = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        l.fehler = QString::fromUtf8(p.readAllStandardError());
        return l;
    }

    // A daily job over the demo bus's two loggers that only reads (no export,
    // no diagrams: other tests cover those).
    int nurLesen(const QString& name, const QString& anschluss) {
        const int i = taeglicherAuftrag(anschluss, ausgabe_ + QLatin1Char('/') + name.toLower());
        autoread().auftraege[i].name = name;
        autoread().auftraege[i].exportieren = 0;
        autoread().auftraege[i].diagrammDruck = 0;
        EXPECT_TRUE(SpeichereAutoreadAuftraege());
        return i;
    }

    // The line a logger that was read gets, with the records of the file it names.
    void erwarteGelesen(const QString& zeile, const QString& job, std::uint32_t id, int serien) {
        static const QRegularExpression form(QStringLiteral(
            "^job (.+): logger (\\w{8}) on Demo: (\\d+) records of (\\d) series written to (.+)$"));
        const QRegularExpressionMatch m = form.match(zeile);
        ASSERT_TRUE(m.hasMatch()) << zeile.toStdString();
        EXPECT_EQ(m.captured(1), job);
        EXPECT_EQ(m.captured(2), LoggerKennungText(id));
        EXPECT_EQ(m.captured(4).toInt(), serien);
        EXPECT_TRUE(m.captured(5).startsWith(ausgabe_ + QLatin1Char('/') + job.toLower() + QLatin1Char('_')))
            << zeile.toStdString();
        LoggerDokument d;
        d.Filename = m.captured(5);
        ASSERT_TRUE(DateiLesen(d)) << zeile.toStdString();
        EXPECT_EQ(m.captured(3).toInt(), d.P_Daten_Datensaetze()) << zeile.toStdString();
        EXPECT_GT(d.P_Daten_Datensaetze(), 0);
    }
};

TEST_F(CliAutoread, AlleAuftraegeGelesenGibtNullUndEineZeileJeLoggerUndAuftrag) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    nurLesen(QStringLiteral("Nightly"), QStringLiteral("Demo"));

    const Lauf l = autoreadEinmal();

    ASSERT_EQ(l.status, 0) << l;
    ASSERT_EQ(l.aus.size(), 3) << l;
    erwarteGelesen(l.aus[0], QStringLiteral("Nightly"), Logger1, 2);
    erwarteGelesen(l.aus[1], QStringLiteral("Nightly"), Logger3, 1);
    EXPECT_EQ(l.aus[2], QStringLiteral("job Nightly: 2 loggers read"));
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("1 job run; report: "))) << l;
    EXPECT_FALSE(l.fehler.contains(QStringLiteral("failed"))) << l;
    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 2);
    for (const QString& z : zeilen) {
        EXPECT_TRUE(z.contains(QStringLiteral(": Success, scheduled time "))) << z.toStdString();
    }

    // Nothing due any more: no line, still success.
    const Lauf wieder = autoreadEinmal();
    EXPECT_EQ(wieder.status, 0) << wieder;
    EXPECT_TRUE(wieder.aus.isEmpty()) << wieder;
    EXPECT_TRUE(wieder.fehler.contains(QStringLiteral("no job was due"))) << wieder;
}

// A connection that does not open three times fails its job, with the same
// report lines as the program's pass; a job on another port is read all the
// same, and the status says that something failed.
TEST_F(CliAutoread, EineVerbindungDieDreimalNichtAufgehtGibtDenFehlerstatus) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    portlist::TrageVerbindungEin(QStringLiteral("Gone"), TotePort, 2, verbindungsSpeicherDatei(),
                                 dateiPasswoerter());
    nurLesen(QStringLiteral("Cellar"), QStringLiteral("Gone"));
    nurLesen(QStringLiteral("Office"), QStringLiteral("Demo"));

    const Lauf l = autoreadEinmal();

    ASSERT_EQ(l.status, 1) << l;
    // The two ports run side by side: each job's lines keep their order.
    QStringList keller, buero;
    for (const QString& z : l.aus) {
        (z.startsWith(QStringLiteral("job Cellar")) ? keller : buero) << z;
    }
    ASSERT_EQ(keller.size(), 1) << l;
    EXPECT_TRUE(keller[0].startsWith(QStringLiteral("job Cellar failed: Error "))) << l;
    EXPECT_TRUE(keller[0].endsWith(QStringLiteral(" - Connection could not be opened, attempt 3"))) << l;
    ASSERT_EQ(buero.size(), 3) << l;
    erwarteGelesen(buero[0], QStringLiteral("Office"), Logger1, 2);
    erwarteGelesen(buero[1], QStringLiteral("Office"), Logger3, 1);
    EXPECT_EQ(buero[2], QStringLiteral("job Office: 2 loggers read"));
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("2 jobs run, 1 failed; report: "))) << l;

    QStringList kellerBericht;
    for (const QString& z : bericht()) {
        if (ohneZeit(z).startsWith(QStringLiteral("Auto read of Cellar: "))) {
            kellerBericht << ohneZeit(z);
        }
    }
    ASSERT_EQ(kellerBericht.size(), 4) << kellerBericht.join('\n').toStdString();
    for (int versuch = 1; versuch <= 3; ++versuch) {
        EXPECT_TRUE(kellerBericht[versuch - 1].endsWith(" - Connection could not be opened, attempt " +
                                                        QString::number(versuch)))
            << kellerBericht[versuch - 1].toStdString();
    }
    EXPECT_EQ(kellerBericht[3], QStringLiteral("Auto read of Cellar: Action terminated"));
}

// A logger that stops answering in the middle of its reading fails the job,
// though its file keeps what was read.
TEST_F(CliAutoread, EinLoggerDerVerschwindetGibtDenFehlerstatusUndBehaeltSeineDatei) {
    starteBus("demo", Port, QStringLiteral("Demo"), [](dxsim::Scenario& s) { s.faults.unplugAfter = 80; });
    nurLesen(QStringLiteral("Nightly"), QStringLiteral("Demo"));

    const Lauf l = autoreadEinmal();

    ASSERT_EQ(l.status, 1) << l;
    ASSERT_EQ(l.aus.size(), 3) << l;
    EXPECT_TRUE(l.aus[0].startsWith(QStringLiteral(
        "job Nightly: logger 05212345 on Demo failed: The reading out of the logger was cancelled! (")))
        << l;
    EXPECT_TRUE(l.aus[0].contains(QStringLiteral(" series kept in ") + ausgabe_)) << l;
    EXPECT_TRUE(l.aus[1].startsWith(QStringLiteral("job Nightly: logger 00254321 on Demo failed: "))) << l;
    EXPECT_EQ(l.aus[2], QStringLiteral("job Nightly failed: 2 of 2 loggers"));
}

TEST_F(CliAutoread, WaehrendEinAndererLaufDieSperreHaeltGibtEsDenSperrstatusUndNichtsGeschieht) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    nurLesen(QStringLiteral("Nightly"), QStringLiteral("Demo"));
    AutoreadSperre sperre;
    ASSERT_TRUE(sperre.nehmen());

    const Lauf l = autoreadEinmal();

    EXPECT_EQ(l.status, 3) << l;
    EXPECT_TRUE(l.aus.isEmpty()) << l;
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("automatic reading is already running"))) << l;
    EXPECT_TRUE(bericht().isEmpty());
    EXPECT_EQ(dateien(ausgabe_), QStringList{});
}

// A job list that cannot be read must not pass for one without due jobs.
TEST_F(CliAutoread, EineUnlesbareAuftragslisteGibtDenStartfehlerstatus) {
    struct Fall {
        const char* name;
        std::function<void()> verderben;
    };
    const std::vector<Fall> faelle{
        {"a job count that is no number",
         [] {
             QSettings s(einstellungsDatei(), QSettings::IniFormat);
             s.setValue(QStringLiteral("Autoread/Anzahl"), QStringLiteral("zwei"));
         }},
        {"a folder in place of the settings file",
         [] {
             QFile::remove(einstellungsDatei());
             QDir().mkpath(einstellungsDatei());
         }},
    };
    starteBus("demo", Port, QStringLiteral("Demo"));
    for (const Fall& f : faelle) {
        QDir(einstellungsDatei()).removeRecursively();
        nurLesen(QStringLiteral("Nightly"), QStringLiteral("Demo"));
        f.verderben();

        const Lauf l = autoreadEinmal();

        EXPECT_EQ(l.status, 2) << f.name << '\n' << l;
        EXPECT_TRUE(l.aus.isEmpty()) << f.name << '\n' << l;
        EXPECT_TRUE(l.fehler.contains(QStringLiteral("the automatic-reading jobs could not be read from ") +
                                      einstellungsDatei() + QStringLiteral("; nothing was done")))
            << f.name << '\n'
            << l;
        EXPECT_EQ(dateien(ausgabe_), QStringList{}) << f.name;
        autoread() = AutoreadZustand{};
    }
}

} // namespace
