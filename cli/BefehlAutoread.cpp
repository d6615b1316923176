#include "BefehlHilfen.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadDiagramm.h"
#include "autoread/AutoreadLauf.h"
#include "base/Globales.h"
#include "connection/Verbindung.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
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

// One pass over the chosen due jobs: those of one port one after another on
// a thread of their own (the device library keeps a port per thread), the
// ports side by side. Returns the jobs run.
int autoreadDurchgang(const std::function<bool(int)>& gewaehlt, Ausgaben& a) {
    const double jetzt = JetztOle();
    const AutoreadZustand& z = autoread();
    std::vector<int> auftraege;
    for (const int i : FaelligeAutoreadAuftraege(jetzt)) {
        if (gewaehlt(i)) {
            auftraege.push_back(i);
        }
    }
    if (auftraege.empty()) {
        return 0;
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
    }
    const AutoreadDiagrammDruck druck = aufHauptfaden(AutoreadDiagrammDrucker(true));
    auto port = [&](const std::vector<int>& seine) {
        AutoreadBusUmgebung umgebung(liste, druck);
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
    return static_cast<int>(auftraege.size());
}

} // namespace

// autoread: the program's due automatic-reading jobs, once or every 30 seconds.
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
        return CliFehlschlag;
    }
    if (!LeseAutoreadAuftraege()) {
        return CliFehlschlag;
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
            return CliFehlschlag;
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
    int gelaufen = 0;
    for (;;) {
        gelaufen += autoreadDurchgang([&](int i) { return nurAuftrag < 0 || i == nurAuftrag; }, a);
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
    a.fehler << (gelaufen == 0 ? "no job was due"
                               : std::to_string(gelaufen) + (gelaufen == 1 ? " job run" : " jobs run"));
    if (!z.protokoll.isEmpty()) {
        a.fehler << "; report: " << StdText(z.protokoll);
    }
    a.fehler << '\n';
    return CliErfolg;
}
