// Views that name live loggers, offscreen against the demo bus of the
// simulator: the connection opens again and the loggers get their windows;
// a deleted connection and a logger no longer on the bus are told.

#include "MdiDemoBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/LoggerSuche.h"
#include "connection/frm_Logger.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

class AnsichtLive : public MdiAufDemoBus {
protected:
    AnsichtLive() : MdiAufDemoBus(87) {}

    QString schreibe(const QString& text) const {
        const QString pfad = ordner.filePath(QStringLiteral("live.vaf"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return pfad;
    }
    void oeffneAnsicht(const QString& pfad) {
        meldungen.waehleDatei(pfad);
        mdi->findChild<QAction*>(QStringLiteral("mnu_DProjektOeffnen"))->trigger();
    }
};

} // namespace

// The connection of the view opens again; each logger on the bus gets its
// window in the slot the view gives, identified and with live values.
TEST_F(AnsichtLive, EinLiveLoggerVerbindetSichWieder) {
    ASSERT_FALSE(verbindung().VerbindungOffen);
    oeffneAnsicht(
        schreibe(QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=2\n"
                                "[Logger1]\nName=Cold store\nSchnittstelle=3\nVerbindung=Demo\nIndex=1\n"
                                "Tab=0\nDaten=0\nState=0\nLeft=0\nTop=0\nWidth=6000\nHeight=4500\n"
                                "[Logger2]\nSchnittstelle=4\nVerbindung=Demo\nIndex=3\nDaten=0\n")));
    EXPECT_TRUE(meldungen.meldungenNur().empty()) << meldungen.meldungenNur().front().text.toStdString();
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_EQ(verbindung().AnschlussName, QStringLiteral("Demo"));
    const auto fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 2u);
    EXPECT_EQ(fenster[0]->MyIndex, 1);
    EXPECT_EQ(fenster[1]->MyIndex, 3);
    for (frm_Logger* f : fenster) {
        EXPECT_TRUE(f->istLiveGeoeffnet());
    }
    EXPECT_EQ(fenster[0]->dokument().MyName(), QStringLiteral("Cold store"));
    EXPECT_EQ(fenster[0]->windowTitle(), LoggerFensterTitel(0x00254321));
    EXPECT_EQ(fenster[0]->dokument().P_Basisadresse(), 3);

    // Saved again: the connection by name, no password anywhere.
    const QString zweite = ordner.filePath(QStringLiteral("again.vaf"));
    meldungen.waehleDatei(zweite);
    mdi->findChild<QAction*>(QStringLiteral("mnu_DProjektSpeichern"))->trigger();
    QFile datei(zweite);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray text = datei.readAll();
    EXPECT_TRUE(text.contains("Verbindung=Demo\r\n"));
    EXPECT_TRUE(text.contains("Schnittstelle=4\r\n"));
    EXPECT_TRUE(text.contains("Port=87\r\n"));
    EXPECT_FALSE(text.contains("assw"));
}

// A connection deleted from the list: told, and the chosen one serves. A
// logger no longer on the bus: told with its address, the rest opens.
TEST_F(AnsichtLive, GeloeschteVerbindungUndFehlenderLogger) {
    oeffneAnsicht(schreibe(QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=2\n"
                                          "[Logger1]\nSchnittstelle=9\nVerbindung=Old office\nIndex=1\n"
                                          "[Logger2]\nSchnittstelle=1\nVerbindung=Old office\nIndex=2\n")));
    QStringList gezeigt;
    for (const auto& m : meldungen.meldungenNur()) {
        gezeigt << m.text;
    }
    EXPECT_EQ(gezeigt,
              (QStringList{LadeText(799),
                           LadeText(729) + QStringLiteral(": ") + LadeText(911) + QStringLiteral(" 9"),
                           LadeText(799)}));
    const auto fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 1u);
    EXPECT_TRUE(fenster[0]->istLiveGeoeffnet());
    EXPECT_EQ(fenster[0]->dokument().P_Basisadresse(), 1);
}

// Opening a view closes the live windows before; the loggers whose windows
// held data are offered to be read again.
TEST_F(AnsichtLive, DatenFrage) {
    const QString ansicht =
        schreibe(QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=1\n"
                                "[Logger1]\nSchnittstelle=3\nVerbindung=Demo\nIndex=1\n"
                                "Daten=500\n"));
    meldungen.antworte(Meldungen::AntwortNein);
    oeffneAnsicht(ansicht);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(793));
    ASSERT_EQ(loggerFenster().size(), 1u);

    meldungen.leeren();
    meldungen.antworte(Meldungen::AntwortNein);
    oeffneAnsicht(ansicht);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(loggerFenster().size(), 1u);
    EXPECT_EQ(mdi->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(loggerFenster()[0]->istLiveGeoeffnet());
}
