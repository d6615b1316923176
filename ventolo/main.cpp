#include <QApplication>
#include <QIcon>

#include <cstdio>

#include "base/Meldungen.h"
#include "base/MeldungenDialoge.h"
#include "shell/Befehlszeile.h"
#include "shell/EinzelInstanz.h"
#include "shell/MDI.h"
#include "shell/MdiDateiHost.h"

int main(int argc, char* argv[]) {
    // --help and --version answer on the terminal without a display, a window or
    // a hand-over to a running program.
    QStringList argumente;
    for (int i = 1; i < argc; ++i) {
        argumente.append(QString::fromLocal8Bit(argv[i]));
    }
    if (const QString antwort = KonsolenAntwort(argumente); !antwort.isEmpty()) {
        std::fputs(antwort.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventolo"));
    QApplication::setOrganizationName(QStringLiteral("Ventolo"));
    QApplication::setDesktopFileName(QStringLiteral("ventolo"));

    MeldungenDialoge dialoge;
    setzeMeldungen(&dialoge);

    // A second start hands its files to the running program and ends.
    const QString befehlszeile = BefehlszeileAusArgv(QApplication::arguments().mid(1));
    EinzelInstanz instanz;
    if (instanz.uebergebeAnLaufendeInstanz(befehlszeile)) {
        setzeMeldungen(nullptr);
        return 0;
    }
    instanz.werdeErsteInstanz();

    int ergebnis = 0;
    {
        MDI fenster;
        QApplication::setWindowIcon(fenster.windowIcon());
        fenster.verbindeEinzelInstanz(&instanz);
        VerbindeDateiOperationen(&fenster);
        // The start-up dialogs close before the main window shows; that must
        // not count as the last window closing.
        QApplication::setQuitOnLastWindowClosed(false);
        fenster.Laden(befehlszeile);
        QApplication::setQuitOnLastWindowClosed(true);
        ergebnis = QApplication::exec();
    }
    setzeMeldungen(nullptr);
    return ergebnis;
}
