// ventolo-cli autoread as a timer or a cron job runs it, against jobs over the
// simulated bus: its exit status, the line per job and logger on standard
// output, and the report file beside them.

#include "AutoreadSimHilfe.h"
#include "autoread/AutoreadBenachrichtigung.h"
#include "documents/Statistik.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <set>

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
    // The report lines that contain `text`.
    int berichtszeilenMit(const QString& text) {
        int n = 0;
        for (const QString& z : bericht()) {
            n += z.contains(text) ? 1 : 0;
        }
        return n;
    }
    // Makes the job due again, as a day later.
    void wiederFaellig(int auftrag) {
        LeseAutoreadAuftraege();
        for (AutoreadLoggerEintrag& l : autoread().auftraege[auftrag].logger) {
            l.letzter = std::floor(JetztOle()) - 1.0;
        }
        ASSERT_TRUE(SpeichereAutoreadAuftraege());
    }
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
        if (ohneZeit(z).startsWith(QStringLiteral("Autoread job Cellar: "))) {
            kellerBericht << ohneZeit(z);
        }
    }
    ASSERT_EQ(kellerBericht.size(), 4) << kellerBericht.join('\n').toStdString();
    for (int versuch = 1; versuch <= 3; ++versuch) {
        EXPECT_TRUE(kellerBericht[versuch - 1].endsWith(" - Connection could not be opened, attempt " +
                                                        QString::number(versuch)))
            << kellerBericht[versuch - 1].toStdString();
    }
    EXPECT_EQ(kellerBericht[3], QStringLiteral("Autoread job Cellar: Job ended"));
}

// A logger that stops answering in the middle of its reading fails the job,
// though its file keeps what was read.
TEST_F(CliAutoread, EinLoggerDerVerschwindetGibtDenFehlerstatusUndBehaeltSeineDatei) {
    starteBus("demo", Port, QStringLiteral("Demo"), [](dxsim::Scenario& s) { s.faults.unplugAfter = 80; });
    nurLesen(QStringLiteral("Nightly"), QStringLiteral("Demo"));

    const Lauf l = autoreadEinmal();

    ASSERT_EQ(l.status, 1) << l;
    ASSERT_EQ(l.aus.size(), 3) << l;
    EXPECT_TRUE(l.aus[0].startsWith(
        QStringLiteral("job Nightly: logger 05212345 on Demo failed: Reading of the logger was cancelled (")))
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

// The user's command after a run in which a logger's values crossed its alarm
// limit: it runs once for each excursion with the facts in its environment,
// never again for the same excursion; while it fails, each failure leaves a
// report line and the next run tries again.
TEST_F(CliAutoread, NeueUeberschreitungenRufenDenBefehlDesBenutzersGenauEinmalAuf) {
    starteBus("demo", Port, QStringLiteral("Demo"), [](dxsim::Scenario& s) {
        for (dxsim::LoggerConfig& l : s.loggers) {
            if (l.id == Logger3) {
                l.channels[0].alarmHigh = 5.0;
            }
        }
    });
    const int auftrag = nurLesen(QStringLiteral("Cold"), QStringLiteral("Demo"));
    const QString aufrufe = ausgabe_ + QStringLiteral("/calls.txt");
    const QString zugestellt = ausgabe_ + QStringLiteral("/delivered.txt");
    const QString scheitern = ausgabe_ + QStringLiteral("/fail");
    const QString skript = ausgabe_ + QStringLiteral("/notify.sh");
    {
        QFile f(skript);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zeile=\"$VENTOLO_KIND|$VENTOLO_JOB|$VENTOLO_LOGGER|$VENTOLO_SERIES|$VENTOLO_LIMIT|"
                "$VENTOLO_START|$VENTOLO_END|$VENTOLO_VALUE|$VENTOLO_VALUE_TIME\"\n"
                "printf '%s\\n' \"$zeile\" >> \"$1/calls.txt\"\n"
                "[ -e \"$1/fail\" ] && exit 3\n"
                "printf '%s\\n' \"$zeile\" >> \"$1/delivered.txt\"\n");
        QFile(scheitern).open(QIODevice::WriteOnly);
    }
    BenachrichtigungsEinstellungen e;
    e.befehl = QStringLiteral("/bin/sh ") + skript + QStringLiteral(" ") + ausgabe_;
    ASSERT_TRUE(SpeichereBenachrichtigungsEinstellungen(e));
    const auto zeilen = [](const QString& pfad) {
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QString fehlerZeile =
        QStringLiteral("Notification through Command failed: The command ended with status 3.");

    const Lauf erster = autoreadEinmal();

    ASSERT_EQ(erster.status, 0) << erster;
    EXPECT_TRUE(erster.fehler.contains(QStringLiteral("not delivered (see the report)"))) << erster;
    // What the command was told, against the excursions of the file written.
    QString datei;
    for (const QString& z : erster.aus) {
        if (z.contains(LoggerKennungText(Logger3))) {
            datei = z.section(QStringLiteral(" written to "), 1);
        }
    }
    LoggerDokument d;
    d.Filename = datei;
    ASSERT_TRUE(DateiLesen(d)) << erster;
    const StatistikReihe reihe = LoggerStatistikReihe(d, 1);
    const std::vector<Ueberschreitung> ueber = BerechneStatistik(reihe).ueberschreitungen;
    ASSERT_FALSE(ueber.empty());
    const auto iso = [](double t) {
        return AusOleDatum(LoggerzeitZuLokal(t)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    };
    std::set<QString> erwartet;
    for (const Ueberschreitung& u : ueber) {
        EXPECT_TRUE(u.oben);
        erwartet.insert(QStringLiteral("excursion|Cold|%1|%2|upper|%3|%4|%5 %6|%7")
                            .arg(LoggerKennungText(Logger3), reihe.name, iso(u.beginn), iso(u.ende),
                                 QString::number(u.extrem, 'f', reihe.dp), reihe.einheit, iso(u.extremZeit)));
    }
    const QStringList ersteAufrufe = zeilen(aufrufe);
    EXPECT_EQ(std::set<QString>(ersteAufrufe.begin(), ersteAufrufe.end()), erwartet)
        << ersteAufrufe.join('\n').toStdString();
    EXPECT_EQ(ersteAufrufe.size(), static_cast<qsizetype>(ueber.size()));
    EXPECT_EQ(berichtszeilenMit(fehlerZeile), static_cast<int>(ueber.size()));
    EXPECT_FALSE(QFile::exists(zugestellt));

    // The command works again: the next run delivers what waited, once.
    QFile::remove(scheitern);
    wiederFaellig(auftrag);
    const Lauf zweiter = autoreadEinmal();
    ASSERT_EQ(zweiter.status, 0) << zweiter;
    EXPECT_FALSE(zweiter.fehler.contains(QStringLiteral("not delivered"))) << zweiter;
    const QStringList geliefert = zeilen(zugestellt);
    EXPECT_EQ(std::set<QString>(geliefert.begin(), geliefert.end()), erwartet)
        << geliefert.join('\n').toStdString();
    EXPECT_EQ(geliefert.size(), static_cast<qsizetype>(ueber.size()));
    EXPECT_EQ(berichtszeilenMit(fehlerZeile), static_cast<int>(ueber.size()));

    // A further run reads the same excursions again and tells nothing.
    wiederFaellig(auftrag);
    const Lauf dritter = autoreadEinmal();
    ASSERT_EQ(dritter.status, 0) << dritter;
    EXPECT_EQ(zeilen(zugestellt), geliefert);
    EXPECT_EQ(zeilen(aufrufe).size(), 2 * geliefert.size());
}

// A real SMTP server on a loopback port that keeps each mail as a file
// in new/ of a Maildir folder.
class MailServer {
public:
    MailServer(const QString& ordner, quint16 port) : ordner_(ordner) {
        p_.setProcessChannelMode(QProcess::ForwardedChannels);
        // Debian's interpreter, where python3-aiosmtpd is installed, even when another comes first on PATH.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        p_.start(python, {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                          QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Mailbox"), ordner,
                          QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(port)});
        for (int i = 0; i < 100 && p_.state() != QProcess::NotRunning; ++i) {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (s.waitForConnected(200)) {
                bereit_ = true;
                return;
            }
            QThread::msleep(100);
        }
    }
    ~MailServer() {
        p_.terminate();
        if (!p_.waitForFinished(5000)) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    bool bereit() const { return bereit_; }
    // Each mail received: its headers and its body decoded from base64.
    std::vector<std::pair<QString, QString>> post() const {
        std::vector<std::pair<QString, QString>> post;
        const QDir neu(ordner_ + QStringLiteral("/new"));
        for (const QString& name : neu.entryList(QDir::Files)) {
            QFile f(neu.filePath(name));
            f.open(QIODevice::ReadOnly);
            const QByteArray roh = f.readAll().replace("\r\n", "\n");
            const qsizetype trenner = roh.indexOf("\n\n");
            post.emplace_back(QString::fromUtf8(roh.left(trenner)),
                              QString::fromUtf8(QByteArray::fromBase64(roh.mid(trenner + 2))));
        }
        return post;
    }

private:
    QString ordner_;
    QProcess p_;
    bool bereit_ = false;
};

quint16 freierPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

TEST_F(CliAutoread, NeueUeberschreitungGehtGenauEinmalPerMailHinausAuchNachAbgewiesenerZustellung) {
    // Of the demo logger's three days above 5 degrees only the last goes beyond 5.6.
    starteBus("demo", Port, QStringLiteral("Demo"), [](dxsim::Scenario& s) {
        for (dxsim::LoggerConfig& l : s.loggers) {
            if (l.id == Logger3) {
                l.channels[0].alarmHigh = 5.6;
            }
        }
    });
    const int auftrag = nurLesen(QStringLiteral("Cold"), QStringLiteral("Demo"));
    const quint16 port = freierPort();
    ASSERT_NE(port, 0);
    BenachrichtigungsEinstellungen e;
    e.mail.an = true;
    e.mail.server = QStringLiteral("127.0.0.1");
    e.mail.port = port;
    e.mail.sicherheit = MailSicherheit::Keine;
    e.mail.absender = QStringLiteral("ventolo@example.org");
    e.mail.empfaenger = {QStringLiteral("cold@example.org"), QStringLiteral("night@example.org")};
    ASSERT_TRUE(SpeichereBenachrichtigungsEinstellungen(e));
    const QString fehlerZeile =
        QStringLiteral("Notification through E-mail failed: The mail could not be sent: ");

    // Nobody listens on the port: the mail waits, with a report line.
    const Lauf erster = autoreadEinmal();
    ASSERT_EQ(erster.status, 0) << erster;
    EXPECT_TRUE(erster.fehler.contains(QStringLiteral("not delivered (see the report)"))) << erster;
    EXPECT_EQ(berichtszeilenMit(fehlerZeile), 1);

    QString datei;
    for (const QString& z : erster.aus) {
        if (z.contains(LoggerKennungText(Logger3))) {
            datei = z.section(QStringLiteral(" written to "), 1);
        }
    }
    LoggerDokument d;
    d.Filename = datei;
    ASSERT_TRUE(DateiLesen(d)) << erster;
    const StatistikReihe reihe = LoggerStatistikReihe(d, 1);
    const std::vector<Ueberschreitung> ueber = BerechneStatistik(reihe).ueberschreitungen;
    ASSERT_EQ(ueber.size(), 1u);
    const Ueberschreitung& u = ueber.front();

    // The server is up at the next run: the waiting mail goes out, and the
    // excursion read again is not told a second time.
    MailServer server(ausgabe_ + QStringLiteral("/mail"), port);
    ASSERT_TRUE(server.bereit());
    wiederFaellig(auftrag);
    const Lauf zweiter = autoreadEinmal();
    ASSERT_EQ(zweiter.status, 0) << zweiter;
    EXPECT_FALSE(zweiter.fehler.contains(QStringLiteral("not delivered"))) << zweiter;
    EXPECT_EQ(berichtszeilenMit(fehlerZeile), 1);
    const auto post = server.post();
    ASSERT_EQ(post.size(), 1u);
    const auto& [kopf, text] = post.front();
    EXPECT_TRUE(kopf.contains(QStringLiteral("From: ventolo@example.org"))) << kopf.toStdString();
    EXPECT_TRUE(kopf.contains(QStringLiteral("To: cold@example.org, night@example.org")))
        << kopf.toStdString();
    const QString betreff = QStringLiteral("Subject: =?UTF-8?B?%1?=")
                                .arg(QString::fromLatin1((QStringLiteral("Ventolo: alarm limit crossed - ") +
                                                          LoggerKennungText(Logger3))
                                                             .toUtf8()
                                                             .toBase64()));
    EXPECT_TRUE(kopf.contains(betreff)) << kopf.toStdString();
    const auto uhrzeit = [](double t) {
        return AusOleDatum(LoggerzeitZuLokal(t)).toString(QStringLiteral("HH:mm"));
    };
    const QString einheit = QLatin1Char(' ') + reihe.einheit;
    for (const QString& fakt :
         {QStringLiteral("Logger ") + LoggerKennungText(Logger3), reihe.name,
          QStringLiteral("above the upper limit"), QStringLiteral("5.6") + einheit,
          QString::number(u.extrem, 'f', reihe.dp) + einheit,
          QString::number(u.extrem - 5.6, 'f', reihe.dp) + einheit + QStringLiteral(" beyond the limit"),
          uhrzeit(u.beginn), uhrzeit(u.ende), uhrzeit(u.extremZeit),
          QStringLiteral("Job Cold, file ") + datei}) {
        EXPECT_TRUE(text.contains(fakt)) << fakt.toStdString() << "\n" << text.toStdString();
    }

    wiederFaellig(auftrag);
    const Lauf dritter = autoreadEinmal();
    ASSERT_EQ(dritter.status, 0) << dritter;
    EXPECT_EQ(server.post().size(), 1u);
}

} // namespace
