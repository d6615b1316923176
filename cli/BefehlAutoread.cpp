#include "BefehlHilfen.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadBenachrichtigung.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadDiagramm.h"
#include "autoread/AutoreadLauf.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "connection/Verbindung.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Charts are widgets: a diagram printout asked for on a port's thread is
// drawn on the main thread, which waits for the ports meanwhile.
AutoreadDiagrammDruck aufHauptfaden(AutoreadDiagrammDruck druck) {
    return [druck](const LoggerDokument& d, const QString& datei, int serie, const QString& titel,
                   QString& fehler) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() == app->thread()) {
            return druck(d, datei, serie, titel, fehler);
        }
        bool ok = false;
        QMetaObject::invokeMethod(
            app, [&] { ok = druck(d, datei, serie, titel, fehler); }, Qt::BlockingQueuedConnection);
        return ok;
    };
}

// What the runner says of each job and logger as the pass goes: one line on
// standard output per logger, and per job once all its loggers are done (or
// its connection failed), so that a journal holds what the report file
// holds. It counts the jobs that failed for the exit status.
class AutoreadProtokoll {
public:
    explicit AutoreadProtokoll(std::ostream& aus) : aus_(aus) {}

    // A job handed to a port's runner.
    void begonnen(int auftrag) {
        const std::lock_guard<std::mutex> gesperrt(sperre_);
        offen_[auftrag] = {};
    }

    void ergebnis(const AutoreadErgebnis& e) {
        const AutoreadAuftrag& auftrag = autoread().auftraege[e.auftrag];
        const std::string job = "job " + StdText(auftrag.name);
        const std::lock_guard<std::mutex> gesperrt(sperre_);
        if (!e.logger) {
            aus_ << job << " failed: " << StdText(e.fehler) << '\n' << std::flush;
            abschliessen(e.auftrag, false);
            return;
        }
        Stand& stand = offen_[e.auftrag];
        aus_ << job << ": logger " << StdText(LoggerKennungText(*e.logger)) << " on "
             << StdText(auftrag.anschluss);
        const std::string gelesen =
            std::to_string(e.datensaetze) + " records of " + std::to_string(e.serien) + " series";
        if (e.ok) {
            aus_ << ": " << gelesen << " written to " << StdText(e.datei) << '\n';
        } else {
            aus_ << " failed: " << StdText(e.fehler);
            if (!e.datei.isEmpty()) {
                aus_ << "; " << gelesen << " kept in " << StdText(e.datei);
            }
            aus_ << '\n';
            ++stand.fehlgeschlagen;
        }
        if (++stand.fertig >= auftrag.logger.size()) {
            const char* logger = stand.fertig == 1 ? " logger" : " loggers";
            if (stand.fehlgeschlagen == 0) {
                aus_ << job << ": " << stand.fertig << logger << " read\n";
            } else {
                aus_ << job << " failed: " << stand.fehlgeschlagen << " of " << stand.fertig << logger
                     << '\n';
            }
            abschliessen(e.auftrag, stand.fehlgeschlagen == 0);
        }
        aus_.flush();
    }

    // Jobs handed out whose pass ended before them (after a connection that
    // failed) or in the middle of them count as failed.
    void passEnde() {
        const std::lock_guard<std::mutex> gesperrt(sperre_);
        while (!offen_.empty()) {
            const int i = offen_.begin()->first;
            aus_ << "job " << StdText(autoread().auftraege[i].name)
                 << " failed: the pass ended before the job was done\n";
            abschliessen(i, false);
        }
        aus_.flush();
    }

    int gelaufen() const { return gelaufen_; }
    int fehlgeschlagen() const { return fehlgeschlagen_; }

private:
    struct Stand {
        qsizetype fertig = 0;
        int fehlgeschlagen = 0;
    };
    void abschliessen(int auftrag, bool ok) {
        offen_.erase(auftrag);
        ++gelaufen_;
        fehlgeschlagen_ += ok ? 0 : 1;
    }

    std::ostream& aus_;
    std::mutex sperre_;
    std::map<int, Stand> offen_;
    int gelaufen_ = 0;
    int fehlgeschlagen_ = 0;
};

// The bus runner that tells the outcomes on, to the output and to the
// notifications.
class CliAutoreadUmgebung : public AutoreadBusUmgebung {
public:
    CliAutoreadUmgebung(AutoreadVerbindungsliste liste, AutoreadDiagrammDruck druck,
                        AutoreadProtokoll& protokoll, AutoreadBenachrichtigung& benachrichtigung)
        : AutoreadBusUmgebung(std::move(liste), std::move(druck)), protokoll_(protokoll),
          benachrichtigung_(benachrichtigung) {}
    void ergebnis(const AutoreadErgebnis& e) override {
        protokoll_.ergebnis(e);
        benachrichtigung_.ergebnis(e);
    }

private:
    AutoreadProtokoll& protokoll_;
    AutoreadBenachrichtigung& benachrichtigung_;
};

// After a pass: the user's notifications of what it found, and those an
// earlier run could not deliver.
void benachrichtige(AutoreadBenachrichtigung& benachrichtigung, Ausgaben& a) {
    if (const int fehlgeschlagen = benachrichtigung.zustellen(); fehlgeschlagen > 0) {
        a.fehler << fehlgeschlagen << (fehlgeschlagen == 1 ? " notification was" : " notifications were")
                 << " not delivered (see the report); the next run tries again\n";
    }
}

// One pass over the chosen due jobs: those of one port one after another on
// a thread of their own (the device library keeps a port per thread), the
// ports side by side.
void autoreadDurchgang(const std::function<bool(int)>& gewaehlt, AutoreadProtokoll& protokoll, Ausgaben& a) {
    const double jetzt = JetztOle();
    const AutoreadZustand& z = autoread();
    std::vector<int> auftraege;
    for (const int i : FaelligeAutoreadAuftraege(jetzt)) {
        if (gewaehlt(i)) {
            auftraege.push_back(i);
        }
    }
    if (auftraege.empty()) {
        return;
    }
    // The connection list (and a saved password from the keyring) is read
    // here on the main thread, once per connection; the ports' threads look
    // their entries up in this copy.
    auto verbindungen = std::make_shared<std::map<QString, std::optional<AutoreadVerbindung>>>();
    for (const int i : auftraege) {
        const QString& name = z.auftraege[i].anschluss;
        if (verbindungen->count(name) == 0) {
            (*verbindungen)[name] = AutoreadVerbindungAusListe(name);
        }
    }
    const AutoreadVerbindungsliste liste = [verbindungen](const QString& name) {
        const auto it = verbindungen->find(name);
        return it == verbindungen->end() ? std::nullopt : it->second;
    };
    // Jobs whose connection is not in the list go on a line of their own:
    // their pass only reports that it could not connect.
    std::map<int, std::vector<int>> nachPort;
    int ohnePort = -1;
    for (const int i : auftraege) {
        const auto v = liste(z.auftraege[i].anschluss);
        nachPort[v ? v->port : ohnePort--].push_back(i);
        a.fehler << "job " << StdText(z.auftraege[i].name) << ": " << z.auftraege[i].logger.size()
                 << (z.auftraege[i].logger.size() == 1 ? " logger" : " loggers") << " on "
                 << (v ? "port " + std::to_string(v->port) : std::string("an unknown connection")) << '\n';
        protokoll.begonnen(i);
    }
    const AutoreadDiagrammDruck druck = aufHauptfaden(AutoreadDiagrammDrucker(true));
    AutoreadBenachrichtigung benachrichtigung;
    auto port = [&](const std::vector<int>& seine) {
        CliAutoreadUmgebung umgebung(liste, druck, protokoll, benachrichtigung);
        AutoreadPruefen(
            umgebung, [&](int i) { return std::find(seine.begin(), seine.end(), i) != seine.end(); }, jetzt);
        VerbindungSchliessen();
    };
    if (nachPort.size() == 1) {
        port(nachPort.begin()->second);
    } else {
        QEventLoop warten;
        std::atomic<int> offen{static_cast<int>(nachPort.size())};
        std::vector<std::thread> faeden;
        for (const auto& [nummer, seine] : nachPort) {
            faeden.emplace_back([&, seine = seine] {
                port(seine);
                if (--offen == 0) {
                    QMetaObject::invokeMethod(
                        &warten, [&warten] { warten.quit(); }, Qt::QueuedConnection);
                }
            });
        }
        if (offen > 0) {
            warten.exec();
        }
        for (std::thread& f : faeden) {
            f.join();
        }
    }
    protokoll.passEnde();
    benachrichtige(benachrichtigung, a);
}

} // namespace

// autoread: the program's due automatic-reading jobs, once or every 30 seconds.
// Ends with CliFehlschlag when a job or logger failed in any pass, with
// CliAufruffehler when it could not start and with CliGesperrt while another
// pass holds the lock, so that a service manager sees a failed run.
int BefehlAutoread(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("once")));
    p.addOption({QStringLiteral("job"), {}, QStringLiteral("name")});
    if (!LeseBefehlszeile(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    AutoreadSperre sperre;
    if (!sperre.nehmen()) {
        a.fehler << "automatic reading is already running";
        if (const qint64 pid = sperre.halter(); pid > 0) {
            a.fehler << " (process " << pid << ")";
        }
        a.fehler << "; nothing was done\n";
        return CliGesperrt;
    }
    // A store that cannot be read would look like one without jobs.
    const auto einstellungen = oeffneEinstellungen();
    if (einstellungen->status() != QSettings::NoError || !LeseAutoreadAuftraege()) {
        a.fehler << "the automatic-reading jobs could not be read from " << StdText(einstellungen->fileName())
                 << "; nothing was done\n";
        return CliAufruffehler;
    }
    const AutoreadZustand& z = autoread();
    int nurAuftrag = -1;
    if (p.isSet(QStringLiteral("job"))) {
        const QString name = p.value(QStringLiteral("job"));
        for (int i = 0; i < z.anzahl && i < MaxAutoreadAuftraege; ++i) {
            if (z.auftraege[i].name == name) {
                nurAuftrag = i;
            }
        }
        if (nurAuftrag < 0) {
            a.fehler << "no automatic-reading job is named \"" << StdText(name) << "\"\n";
            return CliAufruffehler;
        }
    }
    if (!z.aktiv) {
        a.fehler << "automatic reading is switched off in the program; nothing to do\n";
        return CliErfolg;
    }
    // Failures go to the report file, not to message boxes.
    VerbindungsAnzeige anzeige;
    anzeige.fehlerVerschweigen = [] { return true; };
    setzeVerbindungsAnzeige(anzeige);
    Unterbrechung unterbrechung;
    // A service manager stops the runner with SIGTERM: as after Ctrl-C, the
    // pass under way is finished (its files and times stay consistent) and no
    // further one starts.
    const auto vorherTerm = std::signal(SIGTERM, Unterbrechen);
    const bool einmal = p.isSet(QStringLiteral("once"));
    AutoreadProtokoll protokoll(a.aus);
    for (;;) {
        autoreadDurchgang([&](int i) { return nurAuftrag < 0 || i == nurAuftrag; }, protokoll, a);
        if (einmal || g_unterbrochen != 0) {
            break;
        }
        // The next look at the schedule in 30 s, sooner when stopped.
        for (int i = 0; i < 300 && g_unterbrochen == 0; ++i) {
            QThread::msleep(100);
        }
        if (g_unterbrochen != 0) {
            break;
        }
    }
    std::signal(SIGTERM, vorherTerm);
    setzeVerbindungsAnzeige({});
    const int gelaufen = protokoll.gelaufen();
    a.fehler << (gelaufen == 0 ? "no job was due"
                               : std::to_string(gelaufen) + (gelaufen == 1 ? " job run" : " jobs run"));
    if (protokoll.fehlgeschlagen() > 0) {
        a.fehler << ", " << protokoll.fehlgeschlagen() << " failed";
    }
    if (!z.protokoll.isEmpty()) {
        a.fehler << "; report: " << StdText(z.protokoll);
    }
    a.fehler << '\n';
    return protokoll.fehlgeschlagen() > 0 ? CliFehlschlag : CliErfolg;
}
