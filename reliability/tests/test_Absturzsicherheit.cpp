// Crash safety of every file the program writes: a child process saves the
// file over and over, alternating between two contents, and is killed
// (SIGKILL) at a random moment. Afterwards the file must be one of the two
// contents, whole, and the program must open it. Append-only files (the
// automatic-reading report) must hold only whole lines.
//
// A temporary file of the program's own that a kill left must be gone after
// the next save of the same file.
//
// VENTOLO_SPEICHERUNGEN sets the kills per file (default 20); VENTOLO_SAAT
// the random seed.

#include "autoread/Autoread.h"
#include "autoread/AutoreadBericht.h"
#include "base/Einstellungen.h"
#include "documents/Datendatei.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"
#include "views/AnsichtAblauf.h"
#include "views/AnsichtHost.h"

#include "portlist/Umgebung.h"

#include "ProfilOrdner.h"
#include "portlist/Speicher.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads a whole-number setting from the environment; an unset or empty variable gives `vorgabe`,
// while any other text goes through `atoi`, so for example "abc" gives 0 and
// `VENTOLO_SPEICHERUNGEN=abc` would run no kills at all.
int zahlAusUmgebung(const char* name, int vorgabe) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : vorgabe;
}

// An unreadable or missing file yields an empty array, so `pruefe` treats a vanished file like an
// empty one and counts it as torn unless one of the two versions is itself empty.
QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One kind of file: how the program saves version 0 or 1 of it, and whether
// the program opens what is there.
struct Dateiart {
    const char* name;
    QString pfad;
    // Returns true when the program reports success; it is called by the parent before each fork
    // and endlessly by the killed child.
    std::function<bool(int version)> speichern;
    // Gets the bytes read back after a kill; several checkers ignore them and open the file from
    // disk through the program's own reader instead.
    std::function<bool(const QByteArray&)> oeffnet;
};

// Tallies over all kills of one file: `alt` is the version the parent saved just before the fork,
// `neu` the other one, `kaputt` neither. The `reste` counters track files left beside the target
// by a kill.
struct Ergebnis {
    int alt = 0, neu = 0, kaputt = 0, nichtGeoeffnet = 0, resteNachAbbruch = 0, eigeneReste = 0,
        resteNachSpeichern = 0;
};

// A logger document with two channels and enough records that a save takes a
// while; version 1 differs in every value.
LoggerDokument dokument(int version, int datensaetze) {
    // Both versions share the header and differ only in values and comment, so their saved bytes
    // have the same shape but differ in content.
    LoggerDokument d;
    d.ID = 0x0012AB34;
    d.ProgVersion = 23;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = datensaetze;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 46000.0;
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 1);
    d.setzeEinheitCode(2, 10);
    std::vector<double> y;
    for (int j = 0; j < datensaetze; ++j) {
        // Each value is shifted by the version. For example, record 150 gives 10 + 50·0.1 = 15.0
        // on channel 1 for version 0 and 16.0 for version 1, and 50 − 0·0.5 = 50.0 against 49.0 on
        // channel 2.
        y.push_back(10.0 + (j % 100) * 0.1 + version);
        y.push_back(50.0 - (j % 50) * 0.5 - version);
    }
    d.uebernimmWerte(std::move(y));
    d.setzeKommentar(QStringLiteral("Version %1").arg(version));
    return d;
}

FunktionsDatei funktion(int version, int datensaetze) {
    FunktionsDatei f;
    f.kopf.P_Daten_Serien = 2;
    f.kopf.P_Daten_Datensaetze = datensaetze;
    f.kopf.P_Daten_Zyklus = 60;
    f.kopf.DatenStart = 46000.0;
    f.name = QStringLiteral("Taupunkt %1").arg(version);
    f.serien = {{QStringLiteral("°C"), QStringLiteral("Td"), 2}, {QString(), QStringLiteral("Summe"), 1}};
    for (int j = 0; j < datensaetze; ++j) {
        f.werte.push_back(1.25 + j * 0.01 + version);
        // Every seventh record, starting at record 0, holds 1e307 in the second series in both
        // versions. The other records differ by the version, e.g. record 1 gives 2.0 against 1.0.
        f.werte.push_back(j % 7 == 0 ? 1e307 : 2.0 * j - version);
    }
    return f;
}

// The main window as saving a view sees it: a number of logger windows over
// data files, named after the version; restoring counts what comes back.
class AnsichtFenster : public AnsichtHost {
public:
    // `fenster` is the number of logger windows reported on every save and expected back on every
    // load.
    AnsichtFenster(const QString& datendatei, int fenster) : datendatei_(datendatei), fenster_(fenster) {}
    // Changes every window's name, tab and position, so that saves of versions 0 and 1 produce
    // different files.
    int version = 0;
    int geoeffnet = 0;

    FensterPlatz hauptfensterPlatz() override { return {2, 0, 0, 9000, 6000}; }
    std::vector<AnsichtLogger> loggerFenster() override {
        std::vector<AnsichtLogger> l;
        for (int k = 1; k <= fenster_; ++k) {
            AnsichtLogger a;
            a.slot = k;
            a.name = QStringLiteral("Halle %1 Stand %2").arg(k).arg(version);
            a.pfad = datendatei_;
            a.tab = version;
            a.platz = {0, 100 * k, 50 * k + version, 4000, 3000};
            l.push_back(a);
        }
        return l;
    }
    std::vector<AnsichtFunktion> funktionsFenster() override { return {}; }
    std::vector<AnsichtDiagramm> diagrammFenster() override { return {}; }
    QString verbindungsName() override { return {}; }
    int verbindungsPort() override { return 1; }
    void hauptfensterPlatzieren(const FensterPlatz&) override {}
    // Resets the count, so that a load that closes all windows first counts only the windows it
    // reopens itself.
    bool alleFensterSchliessen() override {
        geoeffnet = 0;
        return true;
    }
    // No connection is ever found, so restoring a view can only open logger files.
    std::int16_t verbindungOeffnen(const QString&, bool& gefunden) override {
        gefunden = false;
        return -1;
    }
    int liveLoggerFensterOeffnen(int, const QString&, std::int16_t) override { return 0; }
    // Only the known data file opens, and it gets the running count as its window number. Any
    // other path returns 0, and `geoeffnet` then falls short of the expected total.
    int loggerDateiOeffnen(const QString& pfad) override { return pfad == datendatei_ ? ++geoeffnet : 0; }
    void loggerNameSetzen(int, const QString&) override {}
    void loggerFensterPlatzieren(int, int, const FensterPlatz&) override {}
    bool loggerHatDaten(int) override { return true; }
    void loggerLesen() override {}
    int funktionsDateiOeffnen(const QString&) override { return 0; }
    int funktionsFensterAnlegen() override { return 0; }
    int funktionsReiheHinzufuegen(int, const FunktionsDefinition&) override { return 0; }
    void funktionsNameSetzen(int, const QString&) override {}
    void funktionsFensterPlatzieren(int, int, const FensterPlatz&) override {}
    void funktionsFensterSchliessen(int) override {}
    int diagrammAnlegen(const QString&) override { return 0; }
    void diagrammPlatzieren(int, const FensterPlatz&) override {}
    void diagrammZeichnen(int, bool) override {}
    bool diagrammReiheHinzufuegen(int, int, int, int, double&, double&) override { return false; }
    bool diagrammHatReihen(int) override { return false; }
    void diagrammOptionen(int, bool, bool, bool, bool) override {}
    void diagrammZoom(int, int, double, double, double, double) override {}
    void diagrammLabel(int, int, int, int, const QString&) override {}
    void diagrammSchliessen(int) override {}
    void fortschritt(const QString&, int) override {}
    void fortschrittSchliessen() override {}

private:
    QString datendatei_;
    int fenster_;
};

class Absturzsicherheit : public ProfilOrdner {
protected:
    // Kills `mal` savers of the file at random moments and checks what is left.
    Ergebnis pruefe(const Dateiart& art, int mal) {
        // `pruefe` first saves both versions once to learn their exact bytes and the time a save
        // takes. It then forks a child that saves endlessly, kills it after a random delay, and
        // checks the file and anything left beside it.
        Ergebnis e;
        const QFileInfo info(art.pfad);
        QByteArray version[2];
        // The two contents as the program writes them, and how long a save takes.
        const auto beginn = std::chrono::steady_clock::now();
        for (int v : {0, 1}) {
            EXPECT_TRUE(art.speichern(v)) << art.name;
            version[v] = inhalt(art.pfad);
        }
        // This is the mean of the two timed saves in microseconds, so the kill delays scale with
        // how slow this file type is to write.
        const auto dauer =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - beginn)
                .count() /
            2;
        // If the versions were equal, `alt` and `neu` could not be told apart, and a partly
        // written file could not be caught by comparing contents.
        EXPECT_NE(version[0], version[1]) << art.name;
        // The upper bound is 3·max(dauer, 200) + 500 µs. A 1000 µs save gives delays of 0 to 3500
        // µs, and a 50 µs save gives 0 to 1100 µs, so kills land both inside and between the
        // child's first few saves.
        std::uniform_int_distribution<long> verzoegerung(0, 3 * std::max<long>(dauer, 200) + 500);

        long laengsteNachAbbruch = 0;
        // The program's own temporary files a kill left; the next save must remove them.
        QStringList eigeneReste;
        // A leftover that a completed save should have removed is caught because `QFile::remove`
        // succeeds only if it still exists; removing it also keeps it from being reported again.
        // The list is emptied either way.
        const auto eigeneRestePruefen = [&](int nachAbbruch) {
            for (const QString& rest : std::as_const(eigeneReste)) {
                if (QFile::remove(rest)) {
                    ++e.resteNachSpeichern;
                    ADD_FAILURE() << art.name << ": " << qPrintable(rest) << " left by kill " << nachAbbruch
                                  << " is still there after the next save";
                }
            }
            eigeneReste.clear();
        };
        for (int i = 0; i < mal; ++i) {
            // The first save after a kill meets whatever the killed one left (locks, temporary files).
            const auto vor = std::chrono::steady_clock::now();
            // The parent writes version i % 2 first, which defines `alt` for this round and gives
            // the child a complete file to overwrite.
            EXPECT_TRUE(art.speichern(i % 2)) << art.name << ": save after kill " << i;
            laengsteNachAbbruch = std::max<long>(laengsteNachAbbruch,
                                                 long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::steady_clock::now() - vor)
                                                          .count()));
            // This runs right after the save that follows a kill, so it checks exactly the
            // temporary files that kill left.
            eigeneRestePruefen(i);
            const pid_t kind = fork();
            if (kind == 0) {
                // The child is killed if the test process dies, so no saver survives an aborted
                // run.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // The child alternates 1, 0, 1, … and never returns; only the kill ends it. After
                // an odd round its first save rewrites the same version, so the tallies record
                // contents, not which process wrote them.
                for (int v = 1;; v ^= 1)
                    art.speichern(v);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(verzoegerung(zufall)));
            // The child is reaped before the file is read, so no write is still running when the
            // result is inspected.
            kill(kind, SIGKILL);
            int status = 0;
            waitpid(kind, &status, 0);

            const QByteArray da = inhalt(art.pfad);
            if (da == version[0] || da == version[1]) {
                // The increment goes to whichever counter the ternary selects.
                ++(da == version[i % 2] ? e.alt : e.neu);
            } else {
                ++e.kaputt;
                ADD_FAILURE() << art.name << ": kill " << i + 1 << " left " << da.size() << " bytes, neither "
                              << version[0].size() << " nor " << version[1].size();
            }
            // The opening check runs even on torn files, so a torn file counts under both `kaputt`
            // and `nichtGeoeffnet`.
            if (!art.oeffnet(da)) {
                ++e.nichtGeoeffnet;
                ADD_FAILURE() << art.name << ": kill " << i + 1 << " left a file the program does not open";
            }
            // What an interrupted save left beside the file (its temporary file). The program's
            // own are left for its next save; those of Qt's settings writer nothing removes.
            for (const QFileInfo& f : QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
                // Lock files and the connections test's password store live beside the target and
                // are expected there, so they are not counted as leftovers.
                if (f.fileName() != info.fileName() && !f.fileName().endsWith(QStringLiteral(".lock")) &&
                    f.fileName() != QStringLiteral("passwords.json")) {
                    if (std::getenv("VENTOLO_RESTE"))
                        std::printf("  left behind: %s\n", qPrintable(f.fileName()));
                    ++e.resteNachAbbruch;
                    // Files named `<target>.~…` are taken as the program's own temporary files and
                    // kept for its next save to clean up. Everything else is deleted at once so it
                    // does not pile up over the rounds.
                    if (f.fileName().startsWith(info.fileName() + QStringLiteral(".~"))) {
                        eigeneReste << f.absoluteFilePath();
                        ++e.eigeneReste;
                    } else
                        QFile::remove(f.absoluteFilePath());
                }
            }
        }
        // One last save, so that leftovers from the final kill are checked as well.
        EXPECT_TRUE(art.speichern(0)) << art.name << ": save after the last kill";
        eigeneRestePruefen(mal);
        std::printf(
            "%-28s %5d kills: %5d old, %5d new, %d torn, %d not opened; %d temporary files left by a kill, "
            "%d of them the program's own, %d of those still there after its next save (save takes about "
            "%ld us, the longest after a kill %ld ms)\n",
            art.name, mal, e.alt, e.neu, e.kaputt, e.nichtGeoeffnet, e.resteNachAbbruch, e.eigeneReste,
            e.resteNachSpeichern, long(dauer), laengsteNachAbbruch);
        return e;
    }

    // Creates the parent folder on every call; the save lambdas call this each time, so a save
    // never fails for a missing folder.
    QString pfad(const QString& name) const {
        const QString p = ordner.filePath(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        return p;
    }

    // The default seed is 19; the same seed repeats the same delays.
    std::mt19937 zufall{std::uint32_t(zahlAusUmgebung("VENTOLO_SAAT", 19))};
    const int mal = zahlAusUmgebung("VENTOLO_SPEICHERUNGEN", 20);
};

TEST_F(Absturzsicherheit, DatenUndFunktionsdateien) {
    // 20000 records per version make a save slow enough for kills to land in the middle of it.
    const LoggerDokument logger[2] = {dokument(0, 20000), dokument(1, 20000)};
    const FunktionsDatei funktionen[2] = {funktion(0, 20000), funktion(1, 20000)};
    const Dateiart arten[] = {
        {"logger file (.pv1)", pfad(QStringLiteral("daten/logger.pv1")),
         [&](int v) {
             // `FILE_DateiSpeichern` is given a local copy, so the shared `logger[v]` stays as
             // built whatever the call does with its argument.
             LoggerDokument d = logger[v];
             return FILE_DateiSpeichern(d, pfad(QStringLiteral("daten/logger.pv1")), false) == 0;
         },
         [](const QByteArray& b) {
             LoggerDokument d;
             return LeseLoggerDaten(b, d, AnsiCodepage::Windows1252).ok();
         }},
        {"function file (.pv1)", pfad(QStringLiteral("funktion/f.pv1")),
         [&](int v) {
             // A falsy return from `SpeichereFunktionsDatei` counts as success here.
             return !SpeichereFunktionsDatei(funktionen[v], pfad(QStringLiteral("funktion/f.pv1")));
         },
         [](const QByteArray& b) {
             FunktionsDatei f;
             return LeseFunktionsDaten(b, f, AnsiCodepage::Windows1252).ok();
         }},
        {"export (.csv)", pfad(QStringLiteral("export/e.csv")),
         [&](int v) {
             ExportOptionen o;
             return SchreibeLoggerExport(logger[v], {QStringLiteral("t"), {}, {}}, o,
                                         pfad(QStringLiteral("export/e.csv")))
                 .ok;
         },
         [](const QByteArray& b) { return b.startsWith('"'); }},
    };
    for (const Dateiart& art : arten) {
        const Ergebnis e = pruefe(art, mal);
        EXPECT_EQ(e.kaputt + e.nichtGeoeffnet, 0) << art.name;
    }
}

TEST_F(Absturzsicherheit, EinstellungenUndVerbindungen) {
    const auto einstellungen = [](int v) {
        return SchreibeEinstellungen(QStringLiteral("Options"), [v](QSettings& s) {
            for (int k = 0; k < 200; ++k)
                s.setValue(QStringLiteral("Options/Wert%1").arg(k), QStringLiteral("%1-%2").arg(k).arg(v));
        });
    };
    const QString verbindungen = pfad(QStringLiteral("verbindungen/ConnectionsStore.ini"));
    // The password store lies in the same folder as the connections file, which is why the scan in
    // `pruefe` skips `passwords.json`.
    const auto passwoerter =
        portlist::dateiPasswortSpeicher(pfad(QStringLiteral("verbindungen/passwords.json")));
    const auto verbindungenSpeichern = [&](int v) {
        portlist::VerbindungsSpeicher s(verbindungen, passwoerter);
        QList<portlist::Verbindung> liste;
        for (int k = 0; k < 50; ++k) {
            portlist::Verbindung c;
            c.name = QStringLiteral("Halle %1 v%2").arg(k).arg(v);
            c.port = 1 + k % 8;
            liste.append(c);
        }
        return s.schreibe(&liste.front(), liste);
    };
    // The passed bytes are ignored; Qt parses the file on disk, and it counts as opened only if
    // that parse reports no error and finds at least one key.
    const auto iniOeffnet = [](const QString& datei) {
        return [datei](const QByteArray&) {
            QSettings s(datei, QSettings::IniFormat);
            return s.status() == QSettings::NoError && !s.allKeys().isEmpty();
        };
    };
    const Dateiart arten[] = {
        {"settings (Ventolo.ini)", einstellungsDatei(), einstellungen, iniOeffnet(einstellungsDatei())},
        {"connections store", verbindungen, verbindungenSpeichern,
         [&](const QByteArray&) {
             portlist::VerbindungsSpeicher s(verbindungen, passwoerter);
             // Opening succeeds only if all 50 saved connections come back.
             return s.leseListe().size() == 50;
         }},
    };
    for (const Dateiart& art : arten) {
        const Ergebnis e = pruefe(art, mal);
        EXPECT_EQ(e.kaputt + e.nichtGeoeffnet, 0) << art.name;
    }
}

TEST_F(Absturzsicherheit, Ansichtsdatei) {
    const QString datendatei = pfad(QStringLiteral("ansicht-daten/halle.pv1"));
    // Creates the data file so that the path the windows refer to exists on disk.
    QFile(datendatei).open(QIODevice::WriteOnly);
    constexpr int Fenster = 60;
    AnsichtFenster fenster(datendatei, Fenster);
    const QString ansicht = pfad(QStringLiteral("ansicht/werk.vaf"));
    const Dateiart art{"view file (.vaf)", ansicht,
                       [&](int v) {
                           fenster.version = v;
                           // Each save starts from an empty message script, with the view's path
                           // given through `waehleDatei`.
                           meldungen.leeren();
                           meldungen.waehleDatei(ansicht);
                           return AnsichtSpeichern(fenster) == 0;
                       },
                       [&](const QByteArray&) {
                           // Opened as the File menu opens a view: every window comes back, nothing told.
                           meldungen.leeren();
                           const bool keineAnsicht = AnsichtLaden(fenster, ansicht);
                           // A good load must report a view, reopen all 60 windows and record no
                           // message.
                           return !keineAnsicht && fenster.geoeffnet == Fenster &&
                                  meldungen.protokoll().empty();
                       }};
    const Ergebnis e = pruefe(art, mal);
    EXPECT_EQ(e.kaputt + e.nichtGeoeffnet, 0);
}

TEST_F(Absturzsicherheit, AutoreadZeitenUndBericht) {
    AutoreadAuftrag a;
    a.name = QStringLiteral("Keller");
    a.anschluss = QStringLiteral("Halle");
    a.datei = pfad(QStringLiteral("auto/")) + QStringLiteral("k");
    // Ten loggers are added to one job; the job is saved before the kills, so every read-back
    // should find exactly one job.
    for (int k = 0; k < 10; ++k)
        a.logger.append({std::uint32_t(0x05212340 + k), k + 1, 0.0, 0.0});
    ASSERT_GE(FuegeAutoreadAuftragHinzu(a), 0);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    const Dateiart zeiten{"automatic-reading times", einstellungsDatei(),
                          [](int v) { return SpeichereLaufzeiten(46000.0 + v, 46000.5 + v, 0, 3); },
                          [](const QByteArray&) {
                              // The global automatic-reading state is saved and restored, so that
                              // the check leaves it as the test had it.
                              const AutoreadZustand vorher = autoread();
                              const bool ok = LeseAutoreadAuftraege() && autoread().anzahl == 1;
                              autoread() = vorher;
                              return ok;
                          }};
    const Ergebnis e = pruefe(zeiten, mal);
    EXPECT_EQ(e.kaputt + e.nichtGeoeffnet, 0);

    // The report is only ever appended to: after any kill it holds whole lines.
    autoread().protokoll = pfad(QStringLiteral("auto/bericht.txt"));
    const QString zeile = QStringLiteral("13.12.2026 19:00:00 Keller: Logger 05212341 read, 20000 values");
    int unvollstaendig = 0;
    // The report appends one short line per call, so the delay range is fixed rather than timed
    // from a save.
    std::uniform_int_distribution<long> verzoegerung(0, 3000);
    for (int i = 0; i < mal; ++i) {
        const pid_t kind = fork();
        if (kind == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                SchreibeBericht(zeile, false);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(verzoegerung(zufall)));
        kill(kind, SIGKILL);
        int status = 0;
        waitpid(kind, &status, 0);
        const QByteArray da = inhalt(autoread().protokoll);
        // After a split on '\n', every piece except the last ended in a newline and must be
        // exactly the line, apart from any '\r'. When the file ends in a newline the last piece is
        // empty.
        const QList<QByteArray> zeilen = da.split('\n');
        for (qsizetype z = 0; z + 1 < zeilen.size(); ++z)
            if (QString::fromUtf8(zeilen[z]).remove(u'\r') != zeile)
                ++unvollstaendig;
        // An unterminated tail means a line was cut off. The file is never emptied between kills,
        // so an earlier torn line is counted again in every later round; only zero passes.
        if (!da.isEmpty() && !da.endsWith('\n'))
            ++unvollstaendig;
    }
    std::printf("%-28s %5d kills: %lld lines, %d torn\n", "automatic-reading report", mal,
                static_cast<long long>(inhalt(autoread().protokoll).count('\n')), unvollstaendig);
    EXPECT_EQ(unvollstaendig, 0);
}

} // namespace
