// Starting, stopping and clearing recordings and the settings tab's switches
// through the real library against the bus simulator. After each operation
// the simulated logger itself is asked what it now holds.

#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerStart.h"
#include "connection/LoggerSteuerung.h"
#include "connection/NormsignalEingang.h"

#include "LiveLoggerSimHilfe.h"

#include <cmath>

namespace {

// A logger window without widgets: the document and its device side.
class TestFenster : public LiveLoggerFenster {
public:
    explicit TestFenster(QString titel) : titel_(std::move(titel)) { l.titel = titel_; }
    LoggerDokument& dokument() override { return d; }
    LiveLogger& live() override { return l; }
    QString titel() const override { return titel_; }
    bool speichernUnter() override {
        ++gespeichert;
        d.Geaendert = false;
        return true;
    }
    void menuesAktualisieren() override { ++menues; }
    void einstellungenLesen() override { LeseGeraeteSchalter(*this); }
    int fensterIndex() const override { return 0; }
    void speicherLesen(double&, double&) override {}

    LoggerDokument d;
    LiveLogger l{d};
    QString titel_;
    int gespeichert = 0;
    int menues = 0;
};

class LoggerSteuerungSim : public LiveSimBus {
protected:
    void starteBus(std::int64_t versatzSekunden = 0) { starte(std::string(), versatzSekunden); }

    TestFenster& oeffne(std::int16_t adresse) {
        fenster.push_back(
            std::make_unique<TestFenster>(QStringLiteral("Logger ") + QString::number(adresse)));
        EXPECT_TRUE(fenster.back()->l.Oeffnen(adresse)) << adresse;
        return *fenster.back();
    }

    static StartEingabe eingabe(const QString& intervall, double start, bool ring) {
        StartEingabe e;
        e.intervall = intervall;
        e.datum = DatumText(start);
        e.zeit = ZeitText(start).left(5);
        e.ringspeicher = ring;
        return e;
    }

    StartErgebnis starteAlle(const StartEingabe& e, std::vector<StartLogger>* liste = nullptr) {
        std::vector<StartLogger> logger;
        for (auto& f : fenster)
            logger.push_back({f.get(), true});
        bus.leeren();
        meldungen.leeren();
        const StartErgebnis r = StarteLogger(logger, e);
        if (liste)
            *liste = logger;
        return r;
    }

    dxsim::LoggerSnapshot imLogger(int adresse) {
        auto s = sim->loggerSnapshot(adresse);
        EXPECT_TRUE(s) << adresse;
        return s ? *s : dxsim::LoggerSnapshot{};
    }

    // The simulator's clock counts seconds since 1997 in standard time; the
    // fixture's zone has no summer time.
    static std::int64_t geraeteSekunden(double ole) {
        return std::llround((ole - ZuOleDatum(QDate(1997, 1, 1))) * 86400.0);
    }

    std::vector<Mitschrift::Telegramm> an(std::int16_t adresse, std::int16_t befehl) const {
        std::vector<Mitschrift::Telegramm> t;
        for (const auto& x : bus.von(befehl))
            if (x.adresse == adresse)
                t.push_back(x);
        return t;
    }

    QStringList texte() const {
        QStringList t;
        for (const auto& m : meldungen.meldungenNur())
            t << m.text;
        return t;
    }

    // A flag the logger was never asked about reads as 0.
    static int flag(const dxsim::LoggerSnapshot& s, int nummer) {
        const auto it = s.flags.find(nummer);
        return it == s.flags.end() ? 0 : it->second;
    }

    std::vector<std::unique_ptr<TestFenster>> fenster;
};

TEST_F(LoggerSteuerungSim, IntervalInputsAreReadSentAndKeptByTheLogger) {
    struct Fall {
        const char* eingabe;
        std::int32_t sekunden; // -1: refused
        bool warnt;            // the short-interval warning
    };
    const Fall faelle[] = {
        {"15 min", 900, false}, {"1 h 30 min", 5400, false}, {"90 sec", 90, false},
        {"2 Sek", 2, true},     {"60 sec", 60, true},        {"1 Std", -1, false},
    };
    starteBus();
    TestFenster& f = oeffne(3); // no clock, stop when full
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.eingabe);
        const int vorher = imLogger(3).interval;
        if (fall.sekunden > 0)
            meldungen.antworte(Meldungen::AntwortJa); // 744: the logger records
        const StartErgebnis r = starteAlle(eingabe(QString::fromUtf8(fall.eingabe), JetztAufMinute(), false));
        const auto s = imLogger(3);
        if (fall.sekunden < 0) {
            EXPECT_EQ(r.ausgang, StartAusgang::IntervallFalsch);
            EXPECT_EQ(texte(), QStringList{LadeText(737)});
            EXPECT_TRUE(bus.telegramme.empty());
            EXPECT_EQ(s.interval, vorher);
            EXPECT_EQ(s.state, 1);
            continue;
        }
        EXPECT_EQ(r.ausgang, StartAusgang::Gestartet);
        EXPECT_EQ(r.intervall, fall.sekunden);
        EXPECT_EQ(texte().contains(LadeText(738)), fall.warnt);
        EXPECT_EQ(s.interval, fall.sekunden);
        EXPECT_EQ(s.state, 1);
        EXPECT_FALSE(s.ringMemory);
        EXPECT_EQ(f.d.P_Zykluszeit, fall.sekunden);
        EXPECT_TRUE(f.d.LoggerAktiv);
        EXPECT_TRUE(meldungen.allesVerbraucht());
    }
}

TEST_F(LoggerSteuerungSim, AnIntervalTheLoggerRoundsIsShownAndUsedForTheOthers) {
    starteBus();
    oeffne(1);
    oeffne(3);
    meldungen.antworte(Meldungen::AntwortJa);
    // Long intervals are kept in whole minutes by the logger at address 1.
    const StartErgebnis r = starteAlle(eingabe(QStringLiteral("1 h 0 min 10 sec"), JetztAufMinute(), true));
    EXPECT_EQ(r.ausgang, StartAusgang::Gestartet);
    EXPECT_EQ(r.intervall, 3600);
    EXPECT_TRUE(texte().contains(LadeText(741)));
    EXPECT_EQ(an(3, Befehl::IntervallSchreiben).at(0).zahl, 3600);
    EXPECT_EQ(imLogger(1).interval, 3600);
    EXPECT_EQ(imLogger(3).interval, 3600);
    // A logger without clock keeps its memory mode and says so.
    EXPECT_TRUE(texte().contains(LadeText(740)));
    EXPECT_FALSE(imLogger(3).ringMemory);
}

TEST_F(LoggerSteuerungSim, AStartOneMinuteInThePastStartsAtOnceAndSetsTheClocks) {
    starteBus(-1200);
    meldungen.antworte(Meldungen::AntwortNein); // the clock question when the window opens
    TestFenster& mitUhr = oeffne(1);
    TestFenster& ohneUhr = oeffne(3);
    meldungen.antworte(Meldungen::AntwortJa);
    const StartErgebnis r =
        starteAlle(eingabe(QStringLiteral("10 min"), JetztAufMinute() - 1.0 / 1440, true));
    ASSERT_EQ(r.ausgang, StartAusgang::Gestartet);
    EXPECT_EQ(texte(), (QStringList{LadeText(744), LadeText(740)}));

    for (std::int16_t a : {1, 3}) {
        SCOPED_TRACE(a);
        const auto start = an(a, Befehl::ZustandSetzen);
        ASSERT_EQ(start.size(), 3u) << "stop, clear, start";
        EXPECT_EQ(start[0].zahl, 0);
        EXPECT_EQ(start[1].zahl, 7);
        EXPECT_EQ(start[2].zahl, 6);
        EXPECT_EQ(start[2].wert, 0.0);
        const auto s = imLogger(a);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.interval, 600);
        EXPECT_EQ(s.recordings, 1);
    }
    // The clock was set before the start, which the logger took at its own time.
    EXPECT_EQ(imLogger(1).clock, geraeteSekunden(JetztOle()));
    ASSERT_EQ(an(1, Befehl::StartzeitSetzen).size(), 1u);
    EXPECT_NEAR(an(1, Befehl::StartzeitSetzen)[0].wert, JetztOle(), 1.0 / 86400);
    EXPECT_TRUE(an(3, Befehl::StartzeitSetzen).empty());
    EXPECT_TRUE(an(3, Befehl::UhrStellen).empty());
    EXPECT_TRUE(mitUhr.d.LoggerAktiv);
    EXPECT_TRUE(ohneUhr.d.LoggerAktiv);
    EXPECT_EQ(mitUhr.d.P_Zykluszeit, 600);
    EXPECT_GE(mitUhr.menues, 1);
}

TEST_F(LoggerSteuerungSim, AStartSixDaysAheadNeedsALoggerClock) {
    starteBus();
    const double start = JetztAufMinute() + 6.0;
    {
        SCOPED_TRACE("without clock");
        TestFenster& f = oeffne(3);
        const auto vorher = imLogger(3);
        const StartErgebnis r = starteAlle(eingabe(QStringLiteral("15 min"), start, false));
        EXPECT_EQ(r.ausgang, StartAusgang::Abgebrochen);
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
        EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(LadeText(743)));
        EXPECT_EQ(meldungen.meldungenNur()[0].titel, f.titel());
        // Refused before anything was sent: the recording goes on untouched.
        EXPECT_TRUE(bus.telegramme.empty());
        const auto s = imLogger(3);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.storedValues, vorher.storedValues);
        EXPECT_EQ(s.interval, 300);
    }
    fenster.clear();
    {
        SCOPED_TRACE("with clock");
        oeffne(1);
        meldungen.antworte(Meldungen::AntwortJa);
        const StartErgebnis r = starteAlle(eingabe(QStringLiteral("15 min"), start, true));
        ASSERT_EQ(r.ausgang, StartAusgang::Gestartet);
        const auto zeit = an(1, Befehl::StartzeitSetzen);
        ASSERT_EQ(zeit.size(), 1u);
        EXPECT_NEAR(zeit[0].wert, start, 1.0 / 86400);
        const auto zustand = an(1, Befehl::ZustandSetzen);
        ASSERT_FALSE(zustand.empty());
        EXPECT_EQ(zustand.back().zahl, 6);
        EXPECT_EQ(zustand.back().wert, 0.0);
        const auto s = imLogger(1);
        EXPECT_EQ(s.state, 6);
        EXPECT_EQ(s.startAt, geraeteSekunden(start));
        EXPECT_EQ(s.storedValues, 0);
    }
}

TEST_F(LoggerSteuerungSim, RestartQuestionsDependOnTheKindOfRecordingAndNoKeepsItRunning) {
    struct Fall {
        std::int16_t adresse;
        int frage;
    };
    for (const Fall& fall : {Fall{1, 744}, Fall{7, 804}}) {
        SCOPED_TRACE(fall.adresse);
        starteBus();
        oeffne(fall.adresse);
        const auto vorher = imLogger(fall.adresse);
        meldungen.antworte(Meldungen::AntwortNein);
        const StartErgebnis r = starteAlle(eingabe(QStringLiteral("15 min"), JetztAufMinute(), true));
        EXPECT_EQ(r.ausgang, StartAusgang::Geschlossen);
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
        EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(fall.frage));
        EXPECT_EQ(meldungen.meldungenNur()[0].knoepfe, Meldungen::JaNein);
        EXPECT_TRUE(bus.von(Befehl::ZustandSetzen).empty());
        const auto s = imLogger(fall.adresse);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.recordings, vorher.recordings);
        fenster.clear();
        stoppe();
    }
}

TEST_F(LoggerSteuerungSim, ALoggerThatCannotBeStoppedIsUntickedAndKeepsRecording) {
    starteBus();
    oeffne(5);
    oeffne(1);
    const auto vorher = imLogger(5);
    meldungen.antworte(Meldungen::AntwortJa);
    std::vector<StartLogger> liste;
    const StartErgebnis r = starteAlle(eingabe(QStringLiteral("15 min"), JetztAufMinute(), true), &liste);
    EXPECT_EQ(r.ausgang, StartAusgang::Gestartet);
    ASSERT_GE(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(739));
    EXPECT_EQ(meldungen.meldungenNur()[0].titel, QStringLiteral("Logger 5"));
    EXPECT_FALSE(liste[0].markiert);
    EXPECT_TRUE(liste[1].markiert);
    EXPECT_TRUE(an(5, Befehl::ZustandSetzen).empty());
    const auto s = imLogger(5);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.storedValues, vorher.storedValues);
    EXPECT_EQ(s.interval, 600);
    EXPECT_EQ(imLogger(1).state, 1);
    EXPECT_EQ(imLogger(1).interval, 900);
}

TEST_F(LoggerSteuerungSim, ClearingStopsARecordingLoggerFirstAndClearsAHaltedOne) {
    starteBus();
    oeffne(11); // halted, full
    oeffne(1);  // recording
    ASSERT_GT(imLogger(11).storedValues, 0);
    bus.leeren();
    meldungen.antworte(Meldungen::AntwortOk);
    EXPECT_TRUE(LoggerLoeschenAblauf({fenster[0].get(), fenster[1].get()}, LadeText(602)));
    ASSERT_FALSE(meldungen.meldungenNur().empty());
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(603));

    const auto gehalten = an(11, Befehl::ZustandSetzen);
    ASSERT_EQ(gehalten.size(), 1u);
    EXPECT_EQ(gehalten[0].zahl, 7);
    EXPECT_EQ(gehalten[0].wert, 0.0);
    const auto laufend = an(1, Befehl::ZustandSetzen);
    ASSERT_EQ(laufend.size(), 2u);
    EXPECT_EQ(laufend[0].zahl, 0);
    EXPECT_EQ(laufend[1].zahl, 7);
    for (int a : {11, 1}) {
        SCOPED_TRACE(a);
        const auto s = imLogger(a);
        EXPECT_EQ(s.state, 0);
        EXPECT_EQ(s.recordings, 0);
        EXPECT_EQ(s.storedValues, 0);
    }
    EXPECT_FALSE(fenster[1]->d.LoggerAktiv);
    EXPECT_EQ(fenster[0]->d.P_Datensaetze, 0);
}

// A logger whose state cannot be read ends only its own step: the others are
// stopped, cleared and read again, wherever the silent one stands in the list.
TEST_F(LoggerSteuerungSim, ALoggerThatDoesNotAnswerLeavesTheOthersToBeCleared) {
    for (const std::size_t stumm : {std::size_t(0), std::size_t(1), std::size_t(2)}) {
        SCOPED_TRACE(stumm);
        starteBus();
        fenster.clear();
        oeffne(11); // halted, full
        oeffne(1);  // recording
        oeffne(3);
        // The window of index `stumm` points at an address nobody answers.
        TestFenster& weg = *fenster[stumm];
        KanalInfo k = weg.d.Kanal(1);
        k.Adresse = 40;
        weg.d.setzeKanal(1, k, weg.d.Erweitert(1));
        std::vector<LiveLoggerFenster*> markiert;
        for (auto& f : fenster)
            markiert.push_back(f.get());
        meldungen.leeren();
        meldungen.antworte(Meldungen::AntwortOk);
        EXPECT_FALSE(LoggerLoeschenAblauf(markiert, LadeText(602)));

        ASSERT_EQ(meldungen.meldungenNur().size(), 2u) << "the question, then the one failure";
        EXPECT_EQ(meldungen.meldungenNur()[1].text, FehlerText(-23));
        EXPECT_EQ(meldungen.meldungenNur()[1].titel, weg.titel());
        const int adressen[] = {11, 1, 3};
        for (std::size_t i = 0; i < fenster.size(); ++i) {
            if (i == stumm)
                continue;
            SCOPED_TRACE(adressen[i]);
            const auto s = imLogger(adressen[i]);
            EXPECT_EQ(s.state, 0);
            EXPECT_EQ(s.storedValues, 0);
            EXPECT_EQ(fenster[i]->d.P_Datensaetze, 0) << "read again";
        }
        stoppe();
    }
}

TEST_F(LoggerSteuerungSim, ARejectedAlarmHoldChangeIsPreparedAndSentAgain) {
    struct Fall {
        std::int16_t adresse;
        std::vector<int> texte; // the box: these texts, one per line
        bool frage;             // Yes/No (answered Yes) or a plain message
        int flagDanach;
        int zustandDanach;
        std::vector<std::int32_t> zustandGesetzt; // command 227 sent, in order
    };
    const Fall faelle[] = {
        // Waiting for its start, no data yet: stopped, cleared, then set.
        {9, {774, 775}, true, 1, 0, {0, 7}},
        // Halted with data: cleared, then set.
        {11, {770, 771}, true, 1, 0, {7}},
        // Recording with data: nothing is thrown away from here.
        {1, {772, 773}, false, 0, 1, {}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.adresse);
        starteBus();
        TestFenster& f = oeffne(fall.adresse);
        LeseGeraeteSchalter(f);
        ASSERT_TRUE(f.l.schalter.AlarmHaltenMoeglich);
        ASSERT_FALSE(f.l.schalter.AlarmHalten);
        bus.leeren();
        meldungen.leeren();
        if (fall.frage)
            meldungen.antworte(Meldungen::AntwortJa);
        EXPECT_TRUE(SchalterAendern(f, KonfigFlag::AlarmHalten, true));

        QStringList zeilen;
        for (int t : fall.texte)
            zeilen << LadeText(t);
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
        EXPECT_EQ(meldungen.meldungenNur()[0].text, zeilen.join(QLatin1Char('\n')));
        EXPECT_EQ(meldungen.meldungenNur()[0].titel, f.titel());
        std::vector<std::int32_t> gesetzt;
        for (const auto& t : bus.von(Befehl::ZustandSetzen))
            gesetzt.push_back(t.zahl);
        EXPECT_EQ(gesetzt, fall.zustandGesetzt);
        const auto schreiben = bus.von(Befehl::FlagSchreiben);
        ASSERT_EQ(schreiben.size(), fall.frage ? 2u : 1u);
        EXPECT_EQ(schreiben[0].status, -38);

        const auto s = imLogger(fall.adresse);
        EXPECT_EQ(flag(s, 0), fall.flagDanach);
        EXPECT_EQ(s.state, fall.zustandDanach);
        EXPECT_EQ(f.l.schalter.AlarmHalten, fall.flagDanach == 1);
        if (fall.frage) {
            EXPECT_EQ(s.recordings, 0);
        }
        fenster.clear();
        stoppe();
    }
}

TEST_F(LoggerSteuerungSim, TheStopKeyLockIsSetOnAStoppedLoggerAtOnce) {
    starteBus();
    TestFenster& f = oeffne(3); // settings not locked
    EXPECT_TRUE(SchalterAendern(f, KonfigFlag::TastenStoppGesperrt, true));
    EXPECT_TRUE(meldungen.meldungenNur().empty());
    EXPECT_EQ(flag(imLogger(3), 47), 1);
    EXPECT_TRUE(f.l.schalter.TastenSperre);
    // The same state again sends nothing.
    bus.leeren();
    EXPECT_FALSE(SchalterAendern(f, KonfigFlag::TastenStoppGesperrt, true));
    EXPECT_TRUE(bus.telegramme.empty());
}

TEST_F(LoggerSteuerungSim, TheStopDialogAsksAndStopsOnlyWhatStillRecords) {
    starteBus();
    TestFenster& ohneUhr = oeffne(3);
    TestFenster& gehalten = oeffne(11);
    meldungen.antworte(Meldungen::AntwortJa);
    EXPECT_TRUE(LoggerStoppenAblauf({&ohneUhr, &gehalten}, false));
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(779) + QLatin1Char('\n') + LadeText(780));
    EXPECT_EQ(meldungen.meldungenNur()[0].knoepfe, Meldungen::JaNeinAbbrechen);
    EXPECT_EQ(imLogger(3).state, 0);
    EXPECT_EQ(imLogger(11).state, 7);
    EXPECT_FALSE(ohneUhr.d.LoggerAktiv);
    EXPECT_TRUE(an(11, Befehl::ZustandSetzen).empty());
}

TEST_F(LoggerSteuerungSim, TheNormalisedSignalInputIsChangedAtOnceAndReadBack) {
    starte("demo");
    TestFenster& f = oeffne(4); // program 75
    ASSERT_TRUE(f.l.stand.NormsignalMoeglich);
    NormsignalEingang e;
    ASSERT_TRUE(NormsignalVorbereiten(f, e));
    EXPECT_EQ(e.cfg_Adresse, 4);
    EXPECT_EQ(e.cfg_AnzDP, 2);
    EXPECT_EQ(e.cfg_MessMin, -40.0);
    EXPECT_EQ(e.cfg_MessMax, 85.0);
    EXPECT_FALSE(e.cfg_Changed);

    EXPECT_TRUE(NormsignalEinheitAendern(e, 10, QStringLiteral("Input")));
    EXPECT_TRUE(e.cfg_Changed);
    EXPECT_TRUE(NormsignalDezimalpunktAendern(e, 1, QStringLiteral("Input")));
    // Below the measuring range: the logger keeps its lowest value and says so.
    EXPECT_TRUE(NormsignalAnzeigeMinAendern(e, -100, QStringLiteral("Input")));
    EXPECT_EQ(e.cfg_AnzMin, -40.0);
    EXPECT_EQ(texte(), QStringList{LadeText(776)});

    std::int32_t zahl = 0;
    ASSERT_EQ(LeseEinheit(4, zahl), 0);
    EXPECT_EQ(zahl, 10);
    ASSERT_EQ(LeseDezimalpunkt(4, zahl), 0);
    EXPECT_EQ(zahl, 1);
    double wert = 0;
    ASSERT_EQ(LeseAnzeigeMin(4, wert), 0);
    EXPECT_EQ(wert, -40.0);

    NormsignalNachlesen(f);
    EXPECT_EQ(f.d.Kanal(1).EinheitCode, 10);
    EXPECT_EQ(f.d.Kanal(1).DP, 1);
    EXPECT_EQ(f.d.Kanal(1).Min, -40.0);
}

} // namespace
