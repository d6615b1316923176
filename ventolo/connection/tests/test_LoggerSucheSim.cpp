// The search of the open-loggers dialog through the real library against
// the bus simulator: what it lists, how collisions are settled with the user,
// and the Varnok master's initialisation.

#include "VerbindungSimHilfe.h"

#include "base/Texte.h"
#include "connection/LoggerSuche.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace {

class LoggerSuche : public VerbindungSim {
protected:
    // Opens the simulated bus with its own converter and searches it.
    LoggerSuchErgebnis suche(const dxsim::Scenario& szenario, bool schnell) {
        starte(szenario);
        verbindung().Pegelwandler = static_cast<std::int16_t>(szenario.converter);
        EXPECT_GE(VerbindungOeffnenLokal(Port, static_cast<std::int16_t>(szenario.converter)), 0);
        LoggerSuchAuftrag a;
        a.wandler = szenario.converter;
        a.schnell = schnell;
        a.anschluss = QStringLiteral("Sim");
        a.titel = QStringLiteral("Connect Loggers");
        LoggerSuchAnzeige z;
        z.fortschritt = [this](const QString& t) { fortschritte << t; };
        z.liveFensterSchliessen = [this] { ++fensterGeschlossen; };
        return SucheLogger(a, z);
    }

    static dxsim::Scenario bus(const std::string& json) {
        std::string fehler;
        auto s = dxsim::parseScenario(json, "test", &fehler);
        EXPECT_TRUE(s) << fehler;
        return s ? *s : dxsim::Scenario{};
    }

    // The addresses listed, in ascending order (the list keeps the library's order).
    static QList<int> adressen(const LoggerSuchErgebnis& e) {
        QList<int> a;
        for (const LetzterLogger& l : e.logger) {
            a << l.adresse;
        }
        std::sort(a.begin(), a.end());
        return a;
    }

    static const LetzterLogger* bei(const LoggerSuchErgebnis& e, int adresse) {
        for (const LetzterLogger& l : e.logger) {
            if (l.adresse == adresse) {
                return &l;
            }
        }
        return nullptr;
    }

    QStringList fortschritte;
    int fensterGeschlossen = 0;
};

// Two loggers share address 5 until the user lets the search re-address them.
const char* const KollisionBei5 = R"({"converter": 2, "loggers": [
    {"id": "05210001", "address": 5},
    {"id": "05210002", "address": 5}]})";

TEST_F(LoggerSuche, DemoBusListsItsThreeLoggersWithNamesAndChannels) {
    for (const bool schnell : {true, false}) {
        const LoggerSuchErgebnis e = suche(eingebaut("demo"), schnell);
        ASSERT_TRUE(e.vollstaendig) << schnell;
        EXPECT_EQ(adressen(e), (QList<int>{1, 3, 4})) << schnell;
        const LetzterLogger* zweikanal = bei(e, 1);
        const LetzterLogger* einkanal = bei(e, 3);
        ASSERT_TRUE(zweikanal && einkanal);
        EXPECT_EQ(zweikanal->id, 0x05212345);
        EXPECT_EQ(zweikanal->namen, (QStringList{QStringLiteral("Lager rF"), QStringLiteral("Lager Temp")}));
        EXPECT_EQ(einkanal->namen, QStringList{QStringLiteral("Kuehlraum")});
        for (const LetzterLogger& l : e.logger) {
            EXPECT_TRUE(l.markiert);
            EXPECT_FALSE(l.typ.trimmed().isEmpty());
        }
        EXPECT_TRUE(meldungen.protokoll().empty());
        ASSERT_FALSE(fortschritte.isEmpty());
        EXPECT_EQ(fortschritte.front(), LadeText(251) + QStringLiteral("Sim..."));
        EXPECT_TRUE(fortschritte.contains(LadeText(263)));
        TearDown();
        fortschritte.clear();
    }
}

TEST_F(LoggerSuche, ACollisionIsSettledOnlyWhenTheUserSaysYes) {
    struct Fall {
        Meldungen::Antwort antwort;
        bool vollstaendig;
        QList<int> adressen;
        int fensterGeschlossen;
    };
    const Fall faelle[] = {
        {Meldungen::AntwortNein, false, {}, 0},
        {Meldungen::AntwortJa, true, {1, 2}, 1},
    };
    for (const Fall& f : faelle) {
        meldungen.leeren();
        fensterGeschlossen = 0;
        meldungen.antworte(f.antwort);
        // The system initialisation (no "fast") finds both modules at 5.
        const LoggerSuchErgebnis e = suche(bus(KollisionBei5), false);
        EXPECT_EQ(e.vollstaendig, f.vollstaendig) << f.antwort;
        EXPECT_EQ(adressen(e), f.adressen) << f.antwort;
        EXPECT_EQ(fensterGeschlossen, f.fensterGeschlossen) << f.antwort;
        ASSERT_FALSE(meldungen.protokoll().empty());
        const auto& frage = meldungen.protokoll().front();
        EXPECT_TRUE(frage.text.startsWith(LadeText(787) + QStringLiteral("5") + LadeText(788)))
            << frage.text.toStdString();
        EXPECT_EQ(frage.titel, QStringLiteral("Ventolo"));
        TearDown();
    }
}

TEST_F(LoggerSuche, ModulesAtTheFactoryAddressAreAskedAboutAsUnassigned) {
    meldungen.antworte(Meldungen::AntwortJa);
    const LoggerSuchErgebnis e = suche(bus(R"({"converter": 2, "loggers": [
        {"id": "05210001", "address": 0}, {"id": "05210002", "address": 0}]})"),
                                       true);
    ASSERT_FALSE(meldungen.protokoll().empty());
    EXPECT_TRUE(meldungen.protokoll().front().text.startsWith(LadeText(785)))
        << meldungen.protokoll().front().text.toStdString();
    EXPECT_TRUE(e.vollstaendig);
    EXPECT_EQ(adressen(e), (QList<int>{1, 2}));
}

TEST_F(LoggerSuche, ModulesThatAreNoLoggersAreNotListed) {
    // Type byte 58h: a bus node, found by the library but no logger.
    const LoggerSuchErgebnis e = suche(bus(R"({"converter": 2, "loggers": [
        {"id": "05210001", "address": 1}, {"id": "05810001", "address": 2}]})"),
                                       true);
    EXPECT_TRUE(e.vollstaendig);
    EXPECT_EQ(adressen(e), QList<int>{1});
}

TEST_F(LoggerSuche, AnEmptyBusIsReportedWithTheCheckList) {
    const LoggerSuchErgebnis e = suche(bus(R"({"converter": 2, "loggers": []})"), true);
    EXPECT_TRUE(e.logger.isEmpty());
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.protokoll().front().text, MitPruefliste(LadeText(750), {751, 752, 753, 754}));
    EXPECT_EQ(meldungen.protokoll().front().titel, QStringLiteral("Connect Loggers"));
}

// Behind a Varnok master two loggers sharing an address collide until the
// master's initialisation gives them addresses of their own; then the search
// starts again.
TEST_F(LoggerSuche, VarnokCollisionRunsTheMastersInitialisationAndSearchesAgain) {
    meldungen.antworte(Meldungen::AntwortOk);
    const LoggerSuchErgebnis e = suche(bus(R"({"converter": 0, "master": {"state": 20, "initMs": 300},
        "loggers": [{"id": "05210001", "address": 2}, {"id": "05210002", "address": 2}]})"),
                                       false);
    ASSERT_FALSE(meldungen.protokoll().empty());
    EXPECT_EQ(meldungen.protokoll().front().text, LadeText(746));
    EXPECT_TRUE(fortschritte.contains(LadeText(262)));
    EXPECT_TRUE(e.vollstaendig);
    EXPECT_EQ(e.logger.size(), 2);
    EXPECT_EQ(fensterGeschlossen, 1);
}

// Without a master ready for it, the collision can only be reported.
TEST_F(LoggerSuche, VarnokCollisionWithoutAReadyMasterIsReported) {
    const LoggerSuchErgebnis e = suche(bus(R"({"converter": 0, "master": {"state": 3},
        "loggers": [{"id": "05210001", "address": 2}, {"id": "05210002", "address": 2}]})"),
                                       false);
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.protokoll().front().text, LadeText(745));
    EXPECT_FALSE(e.vollstaendig);
}

// The remote search over the simulated modem: address by address, so two
// modules at one address are seen only as a collision, without their IDs.
class LoggerSucheRemote : public LoggerSuche {
protected:
    // The modem scenario (loggers at 1, 2 and 3), with `dazu` added and
    // `kollision` (-1: none) answered a second time by a module no search can
    // take apart from the first.
    void waehle(const char* dazu, int kollision) {
        dxsim::Scenario s = eingebaut("modem");
        s.modem->connectDelayMs = 100;
        s.faults.collideAddress = kollision;
        for (const dxsim::LoggerConfig& l : bus(dazu).loggers)
            s.loggers.push_back(l);
        starte(std::move(s));
        RemoteParameter p;
        p.port = Port;
        p.wandler = 2;
        p.telefonnummer = QStringLiteral("0305550000");
        p.name = QStringLiteral("Station");
        ASSERT_GE(VerbindungOeffnenRemote(p), 0);
    }

    LoggerSuchErgebnis sucheRemote() {
        fortschritte.clear();
        LoggerSuchAuftrag a;
        a.wandler = 2;
        a.remote = true;
        a.anschluss = QStringLiteral("Station");
        a.titel = QStringLiteral("Connect Loggers");
        LoggerSuchAnzeige z;
        z.fortschritt = [this](const QString& t) { fortschritte << t; };
        z.liveFensterSchliessen = [this] { ++fensterGeschlossen; };
        return SucheLogger(a, z);
    }

    // The IDs at each address, as the simulator holds them.
    std::map<int, std::uint32_t> belegung() {
        std::map<int, std::uint32_t> b;
        for (int adresse = 0; adresse <= 8; ++adresse)
            if (auto l = sim->loggerSnapshot(adresse))
                b[adresse] = l->id;
        return b;
    }
};

// A module that answers along with another at address 1 cannot be told apart
// from it: Yes and No alike leave every address as it was.
TEST_F(LoggerSucheRemote, ACollisionWithoutTwoIDsMovesNoLogger) {
    for (const Meldungen::Antwort antwort : {Meldungen::AntwortNein, Meldungen::AntwortJa}) {
        SCOPED_TRACE(antwort);
        waehle(R"({"loggers": []})", 1);
        const auto vorher = belegung();
        ASSERT_EQ(vorher.count(3), 1u);
        meldungen.leeren();
        meldungen.antworte(antwort);
        const LoggerSuchErgebnis e = sucheRemote();
        EXPECT_FALSE(e.vollstaendig);
        ASSERT_FALSE(meldungen.protokoll().empty());
        EXPECT_TRUE(meldungen.protokoll().front().text.startsWith(LadeText(787) + QStringLiteral("1") +
                                                                  LadeText(788)));
        if (antwort == Meldungen::AntwortJa) {
            ASSERT_EQ(meldungen.protokoll().size(), 2u);
            EXPECT_EQ(meldungen.protokoll()[1].text, LadeText(587).arg(1));
        }
        EXPECT_EQ(belegung(), vorher);
        TearDown();
    }
}

// Two new modules at the factory address are asked about; whatever the
// answer, they stay there and every logger in use keeps its address.
TEST_F(LoggerSucheRemote, UnassignedModulesAreAskedAboutAndNoLoggerMoves) {
    waehle(R"({"loggers": [{"id": "05210001", "address": 0}, {"id": "05210002", "address": 0}]})", -1);
    const auto vorher = belegung();
    ASSERT_EQ(vorher.count(0), 1u);
    for (const Meldungen::Antwort antwort : {Meldungen::AntwortNein, Meldungen::AntwortJa}) {
        SCOPED_TRACE(antwort);
        meldungen.leeren();
        meldungen.antworte(antwort);
        const LoggerSuchErgebnis e = sucheRemote();
        EXPECT_FALSE(e.vollstaendig);
        ASSERT_FALSE(meldungen.protokoll().empty());
        EXPECT_TRUE(meldungen.protokoll().front().text.startsWith(LadeText(785)));
        if (antwort == Meldungen::AntwortJa) {
            ASSERT_EQ(meldungen.protokoll().size(), 2u);
            EXPECT_EQ(meldungen.protokoll()[1].text, LadeText(587).arg(0));
        }
        EXPECT_EQ(belegung(), vorher);
        EXPECT_EQ(fensterGeschlossen, 0);
    }
}

} // namespace
