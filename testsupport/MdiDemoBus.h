#pragma once

// The main window on the simulator's demo bus as a user starts it: a fresh
// profile in a temporary folder, English, one stored connection "Demo" to
// the bus on port `Port`, the window's timer stopped (the tests drive it) and
// scripted message boxes. Fixtures derive from it, choose the port and add
// what their tests need in the hooks.

#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Texte.h"
#include "connection/frm_Logger.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class MdiAufDemoBus : public ::testing::Test {
protected:
    explicit MdiAufDemoBus(int port) : Port(port) {}

    void SetUp() override {
        std::string fehler;
        sim = dxsim::Simulator::builtIn("demo", &fehler);
        ASSERT_TRUE(sim) << fehler;
        ASSERT_TRUE(sim->start(&fehler)) << fehler;
        setenv("DXLINK_PORTS", (std::to_string(Port) + "=" + sim->slavePath()).c_str(), 1);
        setenv("XDG_STATE_HOME", ordner.path().toUtf8().constData(), 1);

        setzeEinstellungsOrdner(ordner.path());
        QSettings(einstellungsDatei(), QSettings::IniFormat)
            .setValue(QStringLiteral("International/Language"), QStringLiteral("ENG"));
        // One connection, so start-up and the connection dialog take it without asking.
        QSettings s(verbindungsSpeicherDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("List/Count"), QStringLiteral("1"));
        s.setValue(QStringLiteral("List/Name1"), QStringLiteral("Demo"));
        s.setValue(QStringLiteral("List/Port1"), QString::number(Port));
        s.setValue(QStringLiteral("List/Converter1"), QStringLiteral("2"));
        s.setValue(QStringLiteral("List/ConnectionIsRemote1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("List/AdditionalDelay1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("Selected/Name"), QStringLiteral("Demo"));
        s.sync();
        vorDemHauptfenster();
        if (HasFatalFailure()) {
            return;
        }

        setzeSprachbasis(BasisEnglisch);
        mdi = std::make_unique<MDI>();
        mdi->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        mdi->Laden();
        mdi->show();
        nachDemHauptfenster();
        meldungen.leeren();
    }

    void TearDown() override {
        vorDemSchliessen();
        if (mdi) {
            for (frm_Logger* f : loggerFenster()) {
                f->Entladen();
            }
            mdi->close();
            mdi.reset();
        }
        nachDemSchliessen();
        ProgrammZustandZuruecksetzen();
        unsetenv("DXLINK_PORTS");
        if (sim) {
            sim->stop();
        }
    }

    // What a fixture adds before the main window starts, once it runs, and
    // around its closing.
    virtual void vorDemHauptfenster() {}
    virtual void nachDemHauptfenster() {}
    virtual void vorDemSchliessen() {}
    virtual void nachDemSchliessen() {}

    std::vector<frm_Logger*> loggerFenster() const {
        std::vector<frm_Logger*> liste;
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i)) {
                liste.push_back(f);
            }
        }
        return liste;
    }

    const int Port;
    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    QTemporaryDir ordner;
    std::unique_ptr<dxsim::Simulator> sim;
    ScriptedMeldungen meldungen;
    std::unique_ptr<MDI> mdi;
};
