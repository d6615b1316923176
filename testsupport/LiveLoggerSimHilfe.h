#pragma once

// A simulated bus for the logger window's device side: the scenario file of
// loggers beside this header (or a built-in bus), the program clock and the
// loggers' clocks frozen at the same moment in a zone without summer time,
// English texts, scripted message boxes, and a record of every command the
// program sends through the real library.

#include "base/Globales.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"
#include "connection/Verbindung.h"

#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Passes every telegram to the library and notes its address, command, the
// value and number it carried out and the status that came back.
class Mitschrift : public BusZugang {
public:
    struct Telegramm {
        std::int16_t adresse;
        std::int16_t befehl;
        double wert = 0;
        std::int32_t zahl = 0;
        std::int16_t status = 0;
    };

    std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung, double* wert,
                          std::int32_t* zahl) override {
        Telegramm t{adresse, befehl, wert != nullptr ? *wert : 0.0, zahl != nullptr ? *zahl : 0, 0};
        t.status = DXTransmit(adresse, befehl, achtung, wert, zahl);
        telegramme.push_back(t);
        return t.status;
    }
    std::int16_t transmitString(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                char* puffer, std::int16_t* laenge) override {
        Telegramm t{adresse, befehl, 0.0, 0, 0};
        t.status = DXTransmitString(adresse, befehl, achtung, puffer, laenge);
        telegramme.push_back(t);
        return t.status;
    }

    int anzahl(std::int16_t befehl) const {
        return int(std::count_if(telegramme.begin(), telegramme.end(),
                                 [befehl](const Telegramm& t) { return t.befehl == befehl; }));
    }
    std::vector<std::int16_t> befehle() const {
        std::vector<std::int16_t> b;
        for (const Telegramm& t : telegramme)
            b.push_back(t.befehl);
        return b;
    }
    // The telegrams of this command, in order.
    std::vector<Telegramm> von(std::int16_t befehl) const {
        std::vector<Telegramm> t;
        std::copy_if(telegramme.begin(), telegramme.end(), std::back_inserter(t),
                     [befehl](const Telegramm& x) { return x.befehl == befehl; });
        return t;
    }
    void leeren() { telegramme.clear(); }

    std::vector<Telegramm> telegramme;
};

class LiveSimBus : public ::testing::Test {
protected:
    static constexpr std::int16_t Port = 88;
    // 2027-01-01 00:00 on the program's clock and on the loggers' (seconds since 1997-01-01).
    static QDateTime startzeit() { return QDateTime(QDate(2027, 1, 1), QTime(0, 0)); }
    static std::int64_t geraetezeit() { return QDate(1997, 1, 1).daysTo(startzeit().date()) * 86400; }

    // `zuruecksetzen` runs before the clock, message boxes and bus below are
    // installed; a fixture over the main window passes the program's reset.
    explicit LiveSimBus(void (*zuruecksetzen)() = &VerbindungsZustandZuruecksetzen)
        : startzustand{zuruecksetzen} {}

    void SetUp() override {
        setzeZeitzone(QTimeZone("UTC"));
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
    }

    // Starts the bus; the loggers' clocks stand `versatzSekunden` away from the program's.
    void starte(const std::string& builtIn = {}, std::int64_t versatzSekunden = 0) {
        std::string fehler;
        auto s = builtIn.empty() ? dxsim::Simulator::fromFile(LIVE_SZENARIO, &fehler)
                                 : dxsim::Simulator::builtIn(builtIn, &fehler);
        ASSERT_TRUE(s) << fehler;
        starte(std::move(s), versatzSekunden);
    }

    // The same with a bus the test describes itself.
    void starte(std::unique_ptr<dxsim::Simulator> s, std::int64_t versatzSekunden = 0) {
        std::string fehler;
        sim = std::move(s);
        sim->setDeviceTime(geraetezeit() + versatzSekunden);
        ASSERT_TRUE(sim->start(&fehler)) << fehler;
        tmp = std::filesystem::temp_directory_path() / ("ventolo-live-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        setenv("DXLINK_PORTS", (std::to_string(Port) + "=" + sim->slavePath()).c_str(), 1);
        ASSERT_GT(DXOpenCom(Port, 4800, 2), 0);
    }

    // Every reply is lost from now on, as when the logger left the bus.
    void loggerEntfernt() {
        dxsim::FaultConfig f;
        f.lossRate = 1.0;
        sim->setFaults(f);
    }

    // Closes the port and stops the bus; a test may start another.
    void stoppe() {
        DXCloseCom();
        if (sim)
            sim->stop();
        unsetenv("DXLINK_PORTS");
        if (!tmp.empty())
            std::filesystem::remove_all(tmp);
    }

    void TearDown() override {
        stoppe();
        BasisZustandZuruecksetzen();
    }

    Startzustand startzustand;
    FakeUhr uhr{startzeit()};
    ScriptedMeldungen meldungen;
    Mitschrift bus;
    BusZugangScope busScope{&bus};
    std::unique_ptr<dxsim::Simulator> sim;
    std::filesystem::path tmp;
};
