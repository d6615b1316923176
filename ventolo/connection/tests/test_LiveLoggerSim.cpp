// The logger window's device side through the real library against the bus
// simulator: opening, the state read, the poll and the current values.

#include "base/Einstellungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"

#include "LiveLoggerSimHilfe.h"

#include <cmath>

namespace {

class LiveLoggerSim : public LiveSimBus {
protected:
    // Opens the logger at this address as a window would.
    bool oeffne(std::int16_t adresse, bool automatisch = false) {
        live.titel = QStringLiteral("Logger ") + QString::number(adresse);
        live.automatisch = automatisch;
        fortschritte.clear();
        live.fortschritt = [this](int prozent, const QString& text) {
            fortschritte.push_back(prozent);
            beschriftung = text;
        };
        return live.Oeffnen(adresse);
    }
    // The command sent right after the first state read (229) of the record.
    std::int16_t nachZustand() const {
        const auto b = bus.befehle();
        const auto it = std::find(b.begin(), b.end(), Befehl::Zustand);
        return it == b.end() || it + 1 == b.end() ? -1 : *(it + 1);
    }

    LoggerDokument dokument;
    LiveLogger live{dokument};
    std::vector<int> fortschritte;
    QString beschriftung;
};

TEST_F(LiveLoggerSim, OpeningADemoLoggerFillsDocumentAndDeviceTab) {
    starte("demo");
    ASSERT_TRUE(oeffne(1));
    EXPECT_EQ(fortschritte, (std::vector<int>{0, 10, 33, 66, 100}));
    EXPECT_EQ(beschriftung, LadeText(250) + QStringLiteral(": ") + LadeText(911) + QStringLiteral(" 1"));
    EXPECT_TRUE(meldungen.protokoll().empty());

    EXPECT_EQ(dokument.P_Serien, 2);
    EXPECT_EQ(dokument.ID, 0x05212345);
    EXPECT_EQ(dokument.P_LoggerTyp, TypText(0x05212345));
    EXPECT_EQ(dokument.Kanal(2).Adresse, 2);
    EXPECT_EQ(dokument.Kanal(2).KanalID, QStringLiteral("05212346"));
    EXPECT_EQ(dokument.P_Zykluszeit, 900);
    EXPECT_EQ(dokument.LoggerMaxDatensaetze, 16000);
    EXPECT_TRUE(dokument.P_IsEchtzeitLogger);
    EXPECT_TRUE(dokument.LoggerAktiv);
    EXPECT_GT(dokument.P_Datensaetze, 0);
    EXPECT_NEAR(dokument.LoggerStart, dokument.LoggerStopp - (dokument.P_Datensaetze - 1) * 900 / 86400.0,
                1e-9);
    EXPECT_EQ(dokument.MyName(), QStringLiteral("Lager rF - Lager Temp"));
    EXPECT_FALSE(dokument.DatenGeladen);
    EXPECT_EQ(dokument.P_Daten_Serien(), 0);

    const GeraeteAnzeige& a = live.anzeige;
    EXPECT_EQ(a.id, QStringLiteral("05212345 - 05212346"));
    EXPECT_EQ(a.version, LadeText(935) + QStringLiteral(": 6.3"));
    EXPECT_EQ(a.typBeschriftung, a.typ.trimmed().isEmpty() ? QString() : LadeText(918));
    EXPECT_EQ(a.loggerMeldung, LadeText(671));
    EXPECT_EQ(a.loggerZeilen, 6);
    EXPECT_EQ(a.logger[ZeileIntervall], DauerText(900));
    EXPECT_EQ(a.logger[ZeileDatensaetze],
              QString::number(dokument.P_Datensaetze) + QStringLiteral(" (max.16000)"));
    EXPECT_EQ(a.logger[ZeileSpeicher], LadeText(958));
    EXPECT_EQ(a.logger[ZeileLoggerzeit], DatumText(JetztOle()) + QStringLiteral(", ") + ZeitText(JetztOle()));
    EXPECT_TRUE(a.uhrKnopf);
    EXPECT_EQ(a.batterie, 82);
    EXPECT_EQ(a.batterieText, QStringLiteral("82%"));
    EXPECT_FALSE(a.aufzeichnungenTab);
    ASSERT_EQ(a.kanaele.size(), 2u);
    EXPECT_TRUE(a.namenZeile);
    EXPECT_EQ(a.kanaele[1].bezeichner, QStringLiteral("Lager Temp"));
    EXPECT_EQ(a.kanaele[0].messart, dokument.Kanal(1).Messart);
    EXPECT_TRUE(a.kanaele[1].wert.endsWith(QLatin1Char(' ') + dokument.Kanal(2).Einheit))
        << a.kanaele[1].wert.toStdString();
    EXPECT_EQ(a.kanaele[1].meldung, QStringLiteral("ok"));
}

TEST_F(LiveLoggerSim, OpenedOnASecondaryChannelTheWindowMovesToTheFirstChannel) {
    struct Fall {
        const char* bus;
        std::int16_t geoeffnet;
        std::int16_t erste;
        QString ids;
    };
    for (const Fall& f : {Fall{"demo", 2, 1, QStringLiteral("05212345 - 05212346")},
                          // Three channels, the last of them across a decimal carry.
                          Fall{"", 7, 5, QStringLiteral("05212348 - 05212349 - 05212350")}}) {
        SCOPED_TRACE(f.geoeffnet);
        starte(f.bus);
        LoggerDokument d;
        LiveLogger l{d};
        ASSERT_TRUE(l.Oeffnen(f.geoeffnet));
        EXPECT_EQ(d.Kanal(1).Adresse, f.erste);
        EXPECT_EQ(d.P_Serien, f.ids.count(QLatin1Char('-')) + 1);
        EXPECT_EQ(l.anzeige.id, f.ids);
        for (int k = 1; k <= d.P_Serien; ++k)
            EXPECT_EQ(d.Kanal(k).Adresse, f.erste + k - 1);
        EXPECT_TRUE(meldungen.protokoll().empty());
        stoppe();
    }
}

TEST_F(LiveLoggerSim, AFailedIdentificationReportsTheStepAndTheWindowGoes) {
    starte();
    // Nobody at this address.
    EXPECT_FALSE(oeffne(30));
    EXPECT_TRUE(dokument.FormSollEntladenWerden);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    const auto m = meldungen.meldungenNur().front();
    EXPECT_EQ(m.titel, QStringLiteral("Logger 30: reading the channel count"));
    EXPECT_EQ(m.text, FehlerText(-23));
    EXPECT_EQ(m.symbol, Meldungen::Information);
    EXPECT_EQ(fortschritte, (std::vector<int>{0, 10}));

    // The automatic reading's window fails the same, silently.
    meldungen.leeren();
    LoggerDokument d;
    LiveLogger stumm{d};
    stumm.automatisch = true;
    EXPECT_FALSE(stumm.Oeffnen(30));
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(LiveLoggerSim, FlagFortyNineNotAnsweredMeansRingMemory) {
    starte();
    meldungen.antworte(Meldungen::AntwortNein); // the system error question of this logger
    ASSERT_TRUE(oeffne(12));
    EXPECT_TRUE(dokument.LoggerRingMemory);
    EXPECT_FALSE(dokument.P_IsNotStopable);
    EXPECT_EQ(live.anzeige.logger[ZeileSpeicher], LadeText(958));
    // Nor does it keep names: no name row, no window name.
    EXPECT_FALSE(dokument.LoggerBezeichner);
    EXPECT_FALSE(live.anzeige.namenZeile);
    EXPECT_TRUE(dokument.MyName().isEmpty());
    EXPECT_FALSE(live.anzeige.uhrKnopf) << "no real-time clock";

    // A logger that answers the flag with 0 stops when its memory is full.
    stoppe();
    starte("demo");
    LoggerDokument d;
    LiveLogger l{d};
    ASSERT_TRUE(l.Oeffnen(3));
    EXPECT_FALSE(d.LoggerRingMemory);
    EXPECT_EQ(l.anzeige.logger[ZeileSpeicher], LadeText(959));
}

TEST_F(LiveLoggerSim, ASystemErrorIsResetOnlyWhenTheUserAgrees) {
    struct Fall {
        const char* was;
        bool automatisch;
        std::optional<Meldungen::Antwort> antwort;
        bool zurueckgesetzt;
    };
    for (const Fall& f :
         {Fall{"yes", false, Meldungen::AntwortJa, true}, Fall{"no", false, Meldungen::AntwortNein, false},
          Fall{"automatic reading", true, std::nullopt, false}}) {
        SCOPED_TRACE(f.was);
        starte();
        meldungen.leeren();
        if (f.antwort)
            meldungen.antworte(*f.antwort);
        LoggerDokument d;
        LiveLogger l{d};
        l.automatisch = f.automatisch;
        ASSERT_TRUE(l.Oeffnen(12));
        const auto fragen = meldungen.meldungenNur();
        ASSERT_EQ(fragen.size(), f.antwort ? 1u : 0u);
        if (f.antwort) {
            EXPECT_EQ(fragen[0].text, LadeText(727));
            EXPECT_EQ(fragen[0].knoepfe, Meldungen::JaNein);
        }
        std::int32_t wort = 0;
        ASSERT_EQ(LeseStatuswort(12, wort), 0);
        EXPECT_EQ(HatSystemfehler(wort), !f.zurueckgesetzt);
        stoppe();
    }
}

TEST_F(LiveLoggerSim, AClockTenMinutesOffIsOfferedToBeSet) {
    struct Fall {
        const char* was;
        std::int64_t versatz;
        bool automatisch;
        std::optional<Meldungen::Antwort> antwort;
        bool gestellt;
    };
    for (const Fall& f : {Fall{"eleven minutes behind, set", -660, false, Meldungen::AntwortJa, true},
                          Fall{"an hour ahead, kept", 3600, false, Meldungen::AntwortNein, false},
                          Fall{"nine minutes behind", -540, false, std::nullopt, false},
                          Fall{"automatic reading", -660, true, std::nullopt, false}}) {
        SCOPED_TRACE(f.was);
        starte("demo", f.versatz);
        meldungen.leeren();
        if (f.antwort)
            meldungen.antworte(*f.antwort);
        LoggerDokument d;
        LiveLogger l{d};
        l.automatisch = f.automatisch;
        bus.leeren();
        ASSERT_TRUE(l.Oeffnen(1));
        const auto fragen = meldungen.meldungenNur();
        ASSERT_EQ(fragen.size(), f.antwort ? 1u : 0u);
        if (f.antwort) {
            EXPECT_EQ(fragen[0].text, LadeText(734) + QStringLiteral("10") + LadeText(735) +
                                          QLatin1Char('\n') + LadeText(736));
            EXPECT_EQ(fragen[0].titel, d.P_LoggerTyp + QStringLiteral(" 05212345"));
            EXPECT_EQ(fragen[0].symbol, Meldungen::Frage);
        }
        EXPECT_EQ(bus.anzahl(Befehl::UhrStellen), f.gestellt ? 1 : 0);
        double uhrzeit = 0;
        ASSERT_EQ(LeseUhr(1, uhrzeit), 0);
        const double erwartet = f.gestellt ? JetztOle() : JetztOle() + f.versatz / 86400.0;
        EXPECT_NEAR(uhrzeit, erwartet, 2.0 / 86400);
        stoppe();
    }
}

TEST_F(LiveLoggerSim, TheAutomaticClockSettingSetsTheClockWhileOpening) {
    programmeinstellungen().autoZeitabgleich = true;
    starte("demo", -3600);
    ASSERT_TRUE(oeffne(1));
    EXPECT_TRUE(meldungen.protokoll().empty()) << "the clock is right by the time it is checked";
    EXPECT_EQ(uhr.geschlafen(), 1000);
    double uhrzeit = 0;
    ASSERT_EQ(LeseUhr(1, uhrzeit), 0);
    EXPECT_NEAR(uhrzeit, JetztOle(), 2.0 / 86400);
}

TEST_F(LiveLoggerSim, AHaltedLoggerSetsTheFlagAndTheNextStateReadClearsIt) {
    starte();
    ASSERT_TRUE(oeffne(10));
    EXPECT_TRUE(dokument.P_LoggerHalted);
    EXPECT_EQ(live.anzeige.loggerMeldung, LadeText(679));
    EXPECT_TRUE(dokument.LoggerAktiv) << "a halted logger still holds its recording";
    EXPECT_EQ(dokument.P_Datensaetze, 1000);

    ASSERT_EQ(StoppeAufzeichnung(10), 0);
    live.LeseLoggerZustand();
    EXPECT_FALSE(dokument.P_LoggerHalted);
    EXPECT_EQ(live.anzeige.loggerMeldung, LadeText(670));
    EXPECT_FALSE(dokument.LoggerAktiv);
    EXPECT_EQ(dokument.P_Datensaetze, 0);
    EXPECT_EQ(live.anzeige.logger[ZeileErster], QStringLiteral("--"));
}

TEST_F(LiveLoggerSim, OnlyARecordingOrWaitingRealTimeLoggerIsAskedForItsStartTime) {
    starte();
    struct Fall {
        const char* was;
        std::int16_t adresse;
        bool gefragt;
    };
    for (const Fall& f :
         {Fall{"halted", 10, false}, Fall{"stopped", 11, false}, Fall{"recording", 5, true}}) {
        SCOPED_TRACE(f.was);
        LoggerDokument d;
        LiveLogger l{d};
        ASSERT_TRUE(l.Oeffnen(f.adresse));
        ASSERT_TRUE(d.P_IsEchtzeitLogger);
        bus.leeren();
        l.LeseLoggerZustand();
        EXPECT_EQ(nachZustand() == Befehl::LetzteZeit, f.gefragt);
    }
    // Nor is a logger without clock, whatever it does.
    LoggerDokument d;
    LiveLogger l{d};
    ASSERT_TRUE(l.Oeffnen(13));
    bus.leeren();
    l.LeseLoggerZustand();
    EXPECT_EQ(bus.anzahl(Befehl::LetzteZeit), 0);
    EXPECT_GT(d.LoggerStopp, 0) << "its last value follows from the time to the next one";
}

TEST_F(LiveLoggerSim, TheBatteryIsReadEveryTenthStateReadAndOnEveryReadBelowFull) {
    starte();
    struct Fall {
        const char* was;
        std::int16_t adresse;
        std::vector<int> lesungen; // battery reads per state read after the opening
    };
    for (const Fall& f : {Fall{"full", 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
                          Fall{"77 percent", 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}) {
        SCOPED_TRACE(f.was);
        LoggerDokument d;
        LiveLogger l{d};
        bus.leeren();
        ASSERT_TRUE(l.Oeffnen(f.adresse));
        EXPECT_EQ(bus.anzahl(Befehl::Batterie), 1) << "the empty bar is filled while opening";
        std::vector<int> lesungen;
        for (std::size_t i = 0; i < f.lesungen.size(); ++i) {
            bus.leeren();
            l.LeseLoggerZustand();
            lesungen.push_back(bus.anzahl(Befehl::Batterie));
        }
        EXPECT_EQ(lesungen, f.lesungen);
    }
}

TEST_F(LiveLoggerSim, ErrorValuesAndStatusMessagesInTheValueCells) {
    starte();
    meldungen.antworte(Meldungen::AntwortNein);
    ASSERT_TRUE(oeffne(12));
    // A system error in the status word: the value cell says so.
    EXPECT_EQ(live.anzeige.kanaele[0].wert, LadeText(702));
    EXPECT_TRUE(live.anzeige.kanaele[0].meldungRot);
    bool fehler = false;
    bool batterie = false;
    EXPECT_EQ(live.anzeige.kanaele[0].meldung, StatusText(SystemfehlerBit, fehler, batterie));

    // An error value without a status to report: its text.
    LoggerDokument d;
    LiveLogger l{d};
    ASSERT_TRUE(l.Oeffnen(13));
    Messwert m;
    LeseMesswert(13, m);
    ASSERT_TRUE(m.istFehlerwert());
    EXPECT_EQ(l.anzeige.kanaele[0].wert, FehlerTextMesswert(m.gespeicherterFehlerwert()));
    EXPECT_EQ(l.anzeige.kanaele[0].meldung, QStringLiteral("ok"));
    EXPECT_FALSE(l.anzeige.kanaele[0].meldungRot);
}

TEST_F(LiveLoggerSim, ThePollReadsTheClockEveryThirtySecondsAndTheCountEveryFourthTime) {
    starte("demo");
    ASSERT_TRUE(oeffne(1));
    const double gelesen = live.stand.UhrWert;
    bus.leeren();
    std::vector<std::vector<std::int16_t>> runden;
    for (int i = 1; i <= 11; ++i) {
        uhr.vorstellen(400);
        bus.leeren();
        ASSERT_TRUE(live.LeseEchtzeit()) << i;
        runden.push_back(bus.befehle());
    }
    for (int i : {1, 2, 3, 5, 6, 7, 9, 10})
        EXPECT_TRUE(runden[std::size_t(i - 1)].empty()) << "poll " << i;
    EXPECT_EQ(runden[3], (std::vector<std::int16_t>{Befehl::Datensaetze}));
    EXPECT_EQ(runden[7], (std::vector<std::int16_t>{Befehl::Datensaetze}));
    ASSERT_FALSE(runden[10].empty());
    EXPECT_EQ(runden[10].front(), Befehl::Zustand) << "the whole state every eleventh poll";
    EXPECT_EQ(live.stand.PollZaehler, 0);
    // Meanwhile the logger time ran on from the one reading.
    EXPECT_NEAR(dokument.Loggerzeit, gelesen + 4.4 / 86400, 1e-7);
    EXPECT_EQ(live.anzeige.keineDaten,
              LadeText(778) + QLatin1Char('\n') + LadeText(782) + QLatin1Char('\n') + LadeText(783));

    uhr.vorstellen(30000);
    bus.leeren();
    ASSERT_TRUE(live.LeseEchtzeit());
    EXPECT_EQ(bus.anzahl(Befehl::Uhr), 1) << "more than 30 s after the last reading";
}

TEST_F(LiveLoggerSim, ALoggerWithoutClockShowsTheComputerTime) {
    starte("demo");
    ASSERT_TRUE(oeffne(3));
    uhr.vorstellen(5000);
    bus.leeren();
    ASSERT_TRUE(live.LeseEchtzeit());
    EXPECT_EQ(bus.anzahl(Befehl::Uhr), 0);
    EXPECT_FALSE(dokument.P_IsEchtzeitLogger);
    EXPECT_DOUBLE_EQ(dokument.Loggerzeit, JetztOle());
    EXPECT_EQ(live.anzeige.logger[ZeileLoggerzeit],
              DatumText(JetztOle()) + QStringLiteral(", ") + ZeitText(JetztOle()));
    EXPECT_FALSE(live.anzeige.uhrKnopf);
}

TEST_F(LiveLoggerSim, ALoggerThatLeftTheBusEndsThePollAfterTheMessage) {
    struct Fall {
        const char* was;
        std::int16_t adresse;
        bool automatisch;
        int polls; // polls until one needs the bus
    };
    for (const Fall& f :
         {Fall{"clock", 1, false, 1}, Fall{"count", 3, false, 4}, Fall{"automatic", 1, true, 1}}) {
        SCOPED_TRACE(f.was);
        starte("demo");
        ASSERT_TRUE(oeffne(f.adresse, f.automatisch));
        meldungen.leeren();
        loggerEntfernt();
        uhr.vorstellen(31000);
        for (int i = 1; i < f.polls; ++i)
            ASSERT_TRUE(live.LeseEchtzeit());
        EXPECT_FALSE(live.LeseEchtzeit());
        const auto m = meldungen.meldungenNur();
        if (f.automatisch) {
            EXPECT_TRUE(m.empty());
        } else {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].text, LadeText(703));
            EXPECT_EQ(m[0].symbol, Meldungen::Ausrufezeichen);
            EXPECT_EQ(m[0].titel, live.titel);
        }
        EXPECT_FALSE(live.ZeigeMesswerte());
        stoppe();
    }
}

TEST_F(LiveLoggerSim, AMultiRecordingLoggerShowsItsRecordingsRow) {
    starte("demo");
    ASSERT_TRUE(oeffne(4));
    EXPECT_TRUE(dokument.Info_LoggerMehrfach);
    EXPECT_EQ(dokument.Info_LMA_Anzahl, 3);
    EXPECT_EQ(live.anzeige.loggerZeilen, 7);
    EXPECT_EQ(live.anzeige.logger[ZeileAufzeichnungen],
              QStringLiteral("3 (5 ") + LadeText(869) + QLatin1Char(')'));
    EXPECT_TRUE(live.anzeige.aufzeichnungenTab);
    EXPECT_TRUE(live.stand.NormsignalMoeglich) << "program identifier 75";
}

TEST_F(LiveLoggerSim, TheExtendedInformationOfAChannel) {
    starte("demo");
    ASSERT_TRUE(oeffne(3));
    ASSERT_TRUE(live.Register_InfoErweitertLesen());
    const KanalErweitert& e = dokument.Erweitert(1);
    EXPECT_TRUE(e.Gueltig);
    EXPECT_DOUBLE_EQ(e.SensorMin, -40);
    EXPECT_DOUBLE_EQ(e.SensorMax, 85);
    EXPECT_TRUE(e.KorrekturVorhanden);
    EXPECT_DOUBLE_EQ(e.Skalierung, 100);
    const InfoGitter g = InfoErweitertTexte(dokument);
    ASSERT_EQ(g.spalten.size(), 3u);
    EXPECT_EQ(g.spalten[2][0], QStringLiteral("3"));
    EXPECT_EQ(g.spalten[2][1], QStringLiteral("00254321"));
    EXPECT_TRUE(g.zeileSichtbar[4]) << "display -30..50, measuring range -40..85";
    EXPECT_TRUE(g.spalten[2][4].startsWith(KurzDezimalText(-40, e.SensorDP) + QStringLiteral("..")));
    EXPECT_EQ(g.spalten[2][7], KurzDezimalText(100, dokument.Kanal(1).DP) + QLatin1Char('%'));
}

TEST_F(LiveLoggerSim, TheClockButtonSetsTheClockAndTheNextPollReadsIt) {
    starte("demo", -1200);
    meldungen.antworte(Meldungen::AntwortNein);
    ASSERT_TRUE(oeffne(1));
    bus.leeren();
    ASSERT_TRUE(live.UhrStellen());
    EXPECT_EQ(bus.befehle(), (std::vector<std::int16_t>{Befehl::UhrStellen}));
    ASSERT_TRUE(live.LeseEchtzeit());
    EXPECT_EQ(bus.anzahl(Befehl::Uhr), 1);
    EXPECT_NEAR(dokument.Loggerzeit, JetztOle(), 2.0 / 86400);

    const auto geraeteSekunden = [] {
        return std::llround((JetztOle() - ZuOleDatum(QDate(1997, 1, 1))) * 86400.0);
    };
    EXPECT_EQ(sim->loggerSnapshot(1)->clock, geraeteSekunden());

    // Not while logger memory is read: the logger's clock stays where it was.
    uhr.vorstellen(600'000);
    beschaeftigt().LeseAktiv = true;
    bus.leeren();
    EXPECT_FALSE(live.UhrStellen());
    EXPECT_TRUE(bus.telegramme.empty());
    EXPECT_EQ(sim->loggerSnapshot(1)->clock, geraeteSekunden() - 600);
}

} // namespace
