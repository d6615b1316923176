#pragma once

// A simulated bus on a port number of its own, with English texts and
// scripted message boxes, for the connection tests against the real library.

#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"

#include "ScriptedMeldungen.h"
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class VerbindungSim : public ::testing::Test {
protected:
    static constexpr std::int16_t Port = 86;

    void starte(dxsim::Scenario szenario) {
        sim = std::make_unique<dxsim::Simulator>(std::move(szenario));
        std::string fehler;
        ASSERT_TRUE(sim->start(&fehler)) << fehler;
        tmp = std::filesystem::temp_directory_path() / ("ventolo-verbindung-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        // Port + 1 names a device that does not exist.
        setenv("DXLINK_PORTS",
               (std::to_string(Port) + "=" + sim->slavePath() + "," + std::to_string(Port + 1) +
                "=/dev/ventolo-gibt-es-nicht")
                   .c_str(),
               1);
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        verbindung() = Verbindungszustand{};
    }

    static dxsim::Scenario eingebaut(const std::string& name) {
        std::string fehler;
        auto s = dxsim::builtInScenario(name, &fehler);
        EXPECT_TRUE(s) << fehler;
        return s ? *s : dxsim::Scenario{};
    }

    // True when the port is free again (the connection really closed it).
    bool portFrei() {
        const std::int16_t status = DXOpenCom(Port, 4800, 2);
        DXCloseCom();
        return status >= 0;
    }

    void TearDown() override {
        // The test's displays and dialog answers went with its body.
        setzeVerbindungsAnzeige({});
        setzePasswortAbfrage({});
        VerbindungSchliessen();
        if (sim)
            sim->stop();
        unsetenv("DXLINK_PORTS");
        if (!tmp.empty())
            std::filesystem::remove_all(tmp);
        verbindung() = Verbindungszustand{};
    }

    ScriptedMeldungen meldungen;
    std::unique_ptr<dxsim::Simulator> sim;
    std::filesystem::path tmp;
};
