// The command layer through the real library against the bus simulator: the
// demo bus, and a small bus built here for the rarer answers.

#include "base/Globales.h"
#include "connection/BusZugang.h"
#include "connection/LoggerBefehle.h"

#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr std::int16_t Port = 87;
constexpr std::int64_t Geraetezeit = 946080000; // 2027-01-01 00:00 on the loggers' clocks
constexpr double GeraetezeitOle = 35431.0 + 946080000.0 / 86400.0;

class SimBus : public ::testing::Test {
protected:
    void starte(std::unique_ptr<dxsim::Simulator> s, const std::string& fehler) {
        sim = std::move(s);
        ASSERT_TRUE(sim) << fehler;
        sim->setDeviceTime(Geraetezeit);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        tmp = std::filesystem::temp_directory_path() / ("ventolo-connection-sim-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        setenv("DXLINK_PORTS", (std::to_string(Port) + "=" + sim->slavePath()).c_str(), 1);
        ASSERT_GT(DXOpenCom(Port, 4800, 2), 0);
        verbindung().VerbindungRemote = false;
    }
    void TearDown() override {
        DXCloseCom();
        if (sim)
            sim->stop();
        unsetenv("DXLINK_PORTS");
        if (!tmp.empty())
            std::filesystem::remove_all(tmp);
    }

    std::unique_ptr<dxsim::Simulator> sim;
    std::filesystem::path tmp;
};

class DemoBus : public SimBus {
protected:
    void SetUp() override {
        std::string fehler;
        starte(dxsim::Simulator::builtIn("demo", &fehler), fehler);
    }
};

TEST_F(DemoBus, IdentitaetUndStrukturEinesZweikanalLoggers) {
    std::int32_t kanaele = 0;
    ASSERT_EQ(LeseKanalzahl(1, kanaele), 0);
    EXPECT_EQ(kanaele, 2);
    ASSERT_EQ(LeseKanalzahl(2, kanaele), 0);
    EXPECT_EQ(kanaele, SekundaerKanal) << "channel 2 is a secondary channel";

    std::int32_t id = 0;
    ASSERT_EQ(LeseID(1, id), 0);
    EXPECT_EQ(IDText(id), QStringLiteral("05212345"));
    std::int16_t adresse = 0;
    ASSERT_EQ(LeseAdresseZuID(KanalID(id, 2), adresse), 0);
    EXPECT_EQ(adresse, 2) << "the second channel's ID follows the decimal rule";

    Programmkennung p;
    ASSERT_EQ(LeseProgrammkennung(1, p), 0);
    EXPECT_DOUBLE_EQ(p.version, 63);
    EXPECT_EQ(p.kennung, 40);

    std::int32_t anzahl = 0;
    EXPECT_EQ(LeseAufzeichnungsanzahl(1, anzahl), -38) << "keeps a single recording";
    std::int32_t groesse = 0;
    ASSERT_EQ(LeseSpeichergroesse(1, false, groesse), 0);
    EXPECT_EQ(groesse, 16000);
    EXPECT_EQ(LeseSpeichergroesse(3, false, groesse), -38);
    EXPECT_EQ(groesse, 0);
}

TEST_F(DemoBus, NamenBereicheEinheitenUndAlarme) {
    QString name;
    ASSERT_EQ(LeseName(1, name), 0);
    EXPECT_EQ(name, QStringLiteral("Lager rF"));
    ASSERT_EQ(LeseName(2, name), 0);
    EXPECT_EQ(name, QStringLiteral("Lager Temp"));

    std::int32_t einheit = 0, messart = 0, dp = -1;
    ASSERT_EQ(LeseEinheit(1, einheit), 0);
    EXPECT_EQ(einheit, 10) << "% RH with the flag bit cleared";
    ASSERT_EQ(LeseMessart(1, messart), 0);
    EXPECT_EQ(messart, 10);
    ASSERT_EQ(LeseEinheit(2, einheit), 0);
    EXPECT_EQ(einheit, 1);
    ASSERT_EQ(LeseDezimalpunkt(3, dp), 0);
    EXPECT_EQ(dp, 1);

    double min = 0, max = 0;
    ASSERT_EQ(LeseAnzeigeMin(3, min), 0);
    ASSERT_EQ(LeseAnzeigeMax(3, max), 0);
    EXPECT_DOUBLE_EQ(min, -30);
    EXPECT_DOUBLE_EQ(max, 50);
    ASSERT_EQ(LeseMessbereichMin(3, min), 0);
    ASSERT_EQ(LeseMessbereichMax(3, max), 0);
    EXPECT_DOUBLE_EQ(min, -40);
    EXPECT_DOUBLE_EQ(max, 85);

    double unten = 0, oben = 0;
    ASSERT_EQ(LeseAlarmUnten(2, unten), 0);
    ASSERT_EQ(LeseAlarmOben(2, oben), 0);
    EXPECT_DOUBLE_EQ(unten, 5);
    EXPECT_DOUBLE_EQ(oben, 30);
}

TEST_F(DemoBus, IntervallZustandBatterieUndSpeicherart) {
    std::int32_t intervall = 0;
    ASSERT_EQ(LeseIntervall(1, intervall), 0);
    EXPECT_EQ(intervall, 900);
    ASSERT_EQ(LeseIntervall(3, intervall), 0);
    EXPECT_EQ(intervall, 300);

    LoggerZustand z;
    ASSERT_EQ(LeseZustand(1, z), 0);
    EXPECT_EQ(z.zustand, LoggerZustandCode::Aufzeichnung);

    std::int32_t batterie = 0;
    ASSERT_EQ(LeseBatterie(1, batterie), 0);
    EXPECT_EQ(batterie, 82);
    ASSERT_EQ(LeseBatterie(3, batterie), 0);
    EXPECT_EQ(batterie, 64);

    bool ring = false;
    ASSERT_EQ(LeseRingspeicher(1, ring), 0);
    EXPECT_TRUE(ring);
    ASSERT_EQ(LeseRingspeicher(3, ring), 0);
    EXPECT_FALSE(ring);
    bool nichtStoppbar = true;
    ASSERT_EQ(LeseKonfigFlag(1, KonfigFlag::NichtStoppbar, nichtStoppbar), 0);
    EXPECT_FALSE(nichtStoppbar);

    std::int32_t datensaetze = 0;
    ASSERT_EQ(LeseDatensaetze(3, datensaetze), 0);
    EXPECT_NEAR(datensaetze, 3 * 24 * 12, 1) << "three days at five minutes";
}

TEST_F(DemoBus, UhrUndMesswert) {
    double uhr = 0;
    ASSERT_EQ(LeseUhr(1, uhr), 0);
    EXPECT_NEAR(uhr, GeraetezeitOle, 2.0 / 86400);
    EXPECT_NE(LeseUhr(3, uhr), 0) << "logger 3 has no real-time clock";

    ASSERT_EQ(StelleUhr(1, GeraetezeitOle + 0.25), 0);
    ASSERT_EQ(LeseUhr(1, uhr), 0);
    EXPECT_NEAR(uhr, GeraetezeitOle + 0.25, 2.0 / 86400);

    Messwert m;
    ASSERT_EQ(LeseMesswert(2, m), 0);
    EXPECT_EQ(m.dezimalstellen, 1);
    EXPECT_GT(m.wert, 14.0);
    EXPECT_LT(m.wert, 23.0);
    EXPECT_FALSE(m.istFehlerwert());
}

TEST_F(DemoBus, NameUndAlarmgrenzeSchreibenUndZuruecklesen) {
    QString name = QStringLiteral("Tiefkuehlung 2");
    ASSERT_EQ(SchreibeName(3, name), 0);
    EXPECT_EQ(name, QStringLiteral("Tiefkuehlung 2"));
    QString gelesen;
    ASSERT_EQ(LeseName(3, gelesen), 0);
    EXPECT_EQ(gelesen, QStringLiteral("Tiefkuehlung 2"));

    double grenze = 6.5;
    ASSERT_EQ(SchreibeAlarmOben(3, grenze), 0);
    EXPECT_DOUBLE_EQ(grenze, 6.5);
    double oben = 0;
    ASSERT_EQ(LeseAlarmOben(3, oben), 0);
    EXPECT_DOUBLE_EQ(oben, 6.5);

    // Above the display range the logger keeps its upper end and says so.
    grenze = 70;
    EXPECT_EQ(SchreibeAlarmOben(3, grenze), -44);
    EXPECT_DOUBLE_EQ(grenze, 50);
    ASSERT_EQ(LeseAlarmOben(3, oben), 0);
    EXPECT_DOUBLE_EQ(oben, 50);
}

TEST_F(DemoBus, AufzeichnungSteuernUndEinstellen) {
    // Logger 3: stop, change interval and memory kind, clear, start timed.
    LoggerZustand z;
    ASSERT_EQ(StoppeAufzeichnung(3), 0);
    ASSERT_EQ(LeseZustand(3, z), 0);
    EXPECT_EQ(z.zustand, LoggerZustandCode::Gestoppt);

    std::int32_t intervall = 600;
    ASSERT_EQ(SchreibeIntervall(3, intervall), 0);
    EXPECT_EQ(intervall, 600);
    ASSERT_EQ(LeseIntervall(3, intervall), 0);
    EXPECT_EQ(intervall, 600);

    bool ring = true;
    ASSERT_EQ(SchreibeKonfigFlag(3, KonfigFlag::Ringspeicher, ring), 0);
    EXPECT_TRUE(ring);
    ring = false;
    ASSERT_EQ(LeseRingspeicher(3, ring), 0);
    EXPECT_TRUE(ring);

    ASSERT_EQ(LoescheSpeicher(3), 0);
    std::int32_t datensaetze = -1;
    ASSERT_EQ(LeseDatensaetze(3, datensaetze), 0);
    EXPECT_EQ(datensaetze, 0);

    ASSERT_EQ(StarteAufzeichnung(3, LoggerZustandCode::StartZeit, 30), 0);
    ASSERT_EQ(LeseZustand(3, z), 0);
    EXPECT_EQ(z.zustand, LoggerZustandCode::StartZeit);
    EXPECT_DOUBLE_EQ(z.startInfo, 30) << "minutes until the start";
}

TEST_F(DemoBus, MehrereAufzeichnungen) {
    std::int32_t anzahl = 0;
    ASSERT_EQ(LeseAufzeichnungsanzahl(4, anzahl), 0);
    EXPECT_EQ(anzahl, 3) << "two finished and one running";
    std::int32_t groesse = 0;
    ASSERT_EQ(LeseSpeichergroesse(4, true, groesse), 0);
    EXPECT_GT(groesse, 0);
    EXPECT_LE(groesse, 20000);
    std::int32_t frei = 0;
    ASSERT_EQ(LeseFreieAufzeichnungen(4, frei), 0);
    EXPECT_EQ(frei, 8 - 3);

    ASSERT_EQ(WaehleAufzeichnung(4, 1), 0);
    EXPECT_EQ(WaehleAufzeichnung(4, 3), -38) << "there is no fourth recording";

    // The selected recording's information arrives decoded: a count, an end
    // time as a date in this century and the interval in seconds.
    AufzeichnungsInfo info;
    ASSERT_EQ(LeseAufzeichnungsInfo(4, info), 0);
    EXPECT_GT(info.datensaetze, 0);
    EXPECT_GT(info.endzeit, 36526.0) << "after 2000-01-01";
    EXPECT_LT(info.endzeit, 73051.0) << "before 2100-01-01";
    EXPECT_EQ(info.intervall, 600);
}

TEST_F(DemoBus, BlockVomAeltestenWert) {
    ASSERT_EQ(RuecksetzeLesePosition(3), 0);
    std::vector<double> werte;
    ASSERT_EQ(LeseBlock(3, 0, 10, werte), 0);
    ASSERT_EQ(werte.size(), 10u);
    for (double w : werte) {
        EXPECT_GT(w, 2.0);
        EXPECT_LT(w, 6.0);
    }
}

class KleinerBus : public SimBus {
protected:
    void SetUp() override {
        std::string fehler;
        starte(dxsim::Simulator::fromJson(R"({
          "converter": 2,
          "loggers": [
            { "id": "00254400", "address": 1, "names": false, "unsupported": [32], "statusWord": 4096,
              "realTimeClock": false, "channels": [ { "curve": "constant", "base": 20, "dp": 1, "sensorError": true } ] }
          ]
        })",
                                          &fehler),
               fehler);
    }
};

TEST_F(KleinerBus, SeltenereAntworten) {
    QString name = QStringLiteral("vorher");
    EXPECT_EQ(LeseName(1, name), -38) << "a logger without names";

    bool ring = false;
    ASSERT_EQ(LeseRingspeicher(1, ring), 0);
    EXPECT_TRUE(ring) << "flag 49 not answered means ring memory";

    Messwert m;
    EXPECT_EQ(LeseMesswert(1, m), -36);
    EXPECT_TRUE(m.istFehlerwert());
    EXPECT_GE(m.gespeicherterFehlerwert(), 16352);
    EXPECT_LT(m.gespeicherterFehlerwert(), 16352 + 32);
    EXPECT_TRUE(m.achtung);
    EXPECT_EQ(m.statuswortStatus, 0);
    EXPECT_TRUE(HatSystemfehler(m.statuswort));

    ASSERT_EQ(LoescheSystemfehler(1, m.statuswort), 0);
    std::int32_t wort = 0;
    ASSERT_EQ(LeseStatuswort(1, wort), 0);
    EXPECT_FALSE(HatSystemfehler(wort));
}

} // namespace
