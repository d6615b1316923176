#include <QApplication>
#include <QIcon>

#include "base/Meldungen.h"
#include "base/MeldungenDialoge.h"
#include "shell/Befehlszeile.h"
#include "shell/EinzelInstanz.h"
#include "shell/MDI.h"
#include "shell/MdiDateiHost.h"

int main(int argc, char* argv[]) {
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
