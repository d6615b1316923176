#pragma once

// The main window as the window tests use it: over a fresh profile in a
// temporary folder, English, one stored connection, UTC, its timer stopped
// and the file operations connected. The fixture resets the program's state
// before it installs its clock and message boxes, with a first member
// Startzustand{&ProgrammZustandZuruecksetzen}.

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Zeitzone.h"
#include "connection/frm_Logger.h"
#include "reports/frm_Print.h"
#include "shell/MDI.h"
#include "shell/MdiDateiHost.h"
#include "shell/Programmzustand.h"

#include "Startzustand.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <memory>

inline std::unique_ptr<MDI> NeuesTestMdi(const QTemporaryDir& ordner) {
    setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
    QSettings(einstellungsDatei(), QSettings::IniFormat)
        .setValue(QStringLiteral("International/Language"), QStringLiteral("ENG"));
    QSettings(verbindungsSpeicherDatei(), QSettings::IniFormat).setValue(QStringLiteral("List/Count"), 1);
    setzeZeitzone(QTimeZone("UTC"));
    auto mdi = std::make_unique<MDI>();
    mdi->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    VerbindeDateiOperationen(mdi.get());
    mdi->Laden();
    return mdi;
}

// Unloads the logger windows, closes the main window and resets the
// program's state and profile.
inline void SchliesseTestMdi(std::unique_ptr<MDI>& mdi) {
    for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
        if (frm_Logger* f = mdi->loggerFenster(i)) {
            f->Entladen();
        }
    }
    mdi->close();
    mdi.reset();
    ProgrammZustandZuruecksetzen();
}

// Triggers `aktion` and returns the report kind of the print dialog it opened
// (closed again without printing), or KeinBericht when none opened.
inline int BerichtsartDesDruckdialogs(QAction* aktion) {
    auto art = std::make_shared<int>(KeinBericht);
    QTimer::singleShot(0, [art] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<frm_Print*>(w); dialog != nullptr && dialog->isVisible()) {
                *art = dialog->Berichtsart();
                dialog->reject();
            }
        }
    });
    aktion->trigger();
    return *art;
}
