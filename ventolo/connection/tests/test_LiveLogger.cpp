// The texts of the logger window's device side that need no bus: the state
// texts, the extended-information grid, the channel IDs counted backwards,
// and the start dialog's minutes, storable period and external-start rule.

#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerStart.h"
#include "connection/NormsignalEingang.h"
#include "documents/DokumentTexte.h"

#include "FakeUhr.h"
#include "ScriptBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace {

class Texte : public ::testing::Test {
protected:
    void SetUp() override {
        setzeZeitzone(QTimeZone("UTC"));
        setzeSprachbasis(BasisEnglisch);
        setzeDokumentTexte({[](int code) { return QStringLiteral("U%1").arg(code % 4096); },
                            [](int code) { return QStringLiteral("K%1").arg(code % 4096); },
                            [](std::uint32_t) { return QStringLiteral("Typ"); },
                            [](double) { return QString(); }});
    }
    void TearDown() override {
        setzeBibliotheksTexte();
        setzeZeitzone(QTimeZone());
    }

    Startzustand startzustand{&BasisZustandZuruecksetzen};
    FakeUhr uhr{QDateTime(QDate(2027, 1, 1), QTime(10, 0))};
    LoggerDokument dokument{5};
    LiveLogger live{dokument};
};

QString bei(double t) {
    return DatumText(t) + QLatin1Char(' ') + LadeText(964) + QLatin1Char(' ') + ZeitText(t);
}

TEST_F(Texte, StateTextsAndTheHaltedFlag) {
    const double jetzt = JetztOle();
    struct Fall {
        const char* was;
        bool echtzeit;
        std::int32_t zustand;
        double v;
        QString text;
        bool angehalten;
    };
    const QString umbruch = QStringLiteral(", \n");
    const double start = 46381.75; // 2027-01-01 18:00 on the logger's clock
    const std::vector<Fall> faelle = {
        {"stopped", false, 0, 0, LadeText(670), false},
        {"recording", true, 1, start, LadeText(671), false},
        {"after an alarm, no start", false, 2, 0, LadeText(672) + umbruch + LadeText(673), false},
        {"after an alarm, in 30 min", false, 2, 30,
         LadeText(675) + bei(jetzt + 30 / 1440.0) + umbruch + LadeText(676), false},
        {"external, no start", false, 4, 0, LadeText(672) + umbruch + LadeText(674), false},
        {"external, at a time", true, 4, start, LadeText(675) + bei(start) + umbruch + LadeText(677), false},
        {"timed, clock", true, 6, start, LadeText(678) + QLatin1Char(' ') + bei(start), false},
        {"timed, in 90 min", false, 6, 90, LadeText(678) + QLatin1Char(' ') + bei(jetzt + 90 / 1440.0),
         false},
        {"timed, now", false, 6, 0, LadeText(678) + QLatin1Char(' ') + bei(jetzt), false},
        {"halted", false, 7, 0, LadeText(679), true},
        {"unknown", false, 5, 0, QString(), false},
    };
    for (const Fall& f : faelle) {
        dokument.P_IsEchtzeitLogger = f.echtzeit;
        dokument.P_LoggerHalted = true;
        EXPECT_EQ(live.ZustandsText(f.zustand, f.v), f.text) << f.was;
        EXPECT_EQ(dokument.P_LoggerHalted, f.angehalten) << f.was;
    }
}

TEST_F(Texte, StartTextsAreRebuiltWhenTheStartInformationChanges) {
    dokument.P_IsEchtzeitLogger = false;
    const QString vorher = live.ZustandsText(6, 30);
    uhr.vorstellen(20 * 60 * 1000);
    // The same minutes still mean the start computed when they were first seen.
    EXPECT_EQ(live.ZustandsText(6, 30), vorher);
    EXPECT_NE(live.ZustandsText(6, 5), vorher);
    EXPECT_EQ(live.stand.StartZeitText, bei(JetztOle() + 5 / 1440.0));

    // Two start times of one day are two texts.
    dokument.P_IsEchtzeitLogger = true;
    const QString frueh = live.ZustandsText(6, 46381.25);
    EXPECT_NE(live.ZustandsText(6, 46381.75), frueh);
    EXPECT_EQ(live.stand.StartZeitText, bei(46381.75));
}

TEST_F(Texte, ARealTimeStartInStandardTimeIsShownInSummerTime) {
    setzeZeitzone(QTimeZone("Europe/Berlin"));
    uhr.stelle(QDateTime(QDate(2027, 7, 1), QTime(10, 0)));
    ZeitzoneLesen();
    dokument.P_IsEchtzeitLogger = true;
    const double start = 46562.5; // 2027-07-01 12:00 standard time
    live.ZustandsText(6, start);
    EXPECT_EQ(live.stand.StartZeitText, bei(start + 1 / 24.0));
}

TEST_F(Texte, TheChannelBeforeCountsBackInTheDecimalCodedSerial) {
    for (std::int32_t erste : {0x05212345, 0x05212349, 0x05212399, 0x05219999, 0x0521A099, 0x00254400}) {
        EXPECT_EQ(VorigeKanalID(KanalID(erste, 2)), erste) << IDText(erste).toStdString();
    }
    EXPECT_EQ(VorigeKanalID(0x05212350), 0x05212349);
    EXPECT_EQ(VorigeKanalID(0x05220000), 0x05219999);
}

TEST_F(Texte, InfoGridShowsTheMeasuringRangeOnlyWhereItDiffers) {
    DatenKopf kopf;
    kopf.P_Daten_Serien = 2;
    dokument.DatenRedimensionieren(kopf);
    dokument.ID = 0x05212345;
    for (int k = 1; k <= 2; ++k) {
        dokument.setzeAdresse(k, std::int16_t(k));
        dokument.setzeKanalID(k, IDText(KanalID(dokument.ID, k)));
        dokument.setzeDP(k, 1);
        dokument.setzeMin(k, -20);
        dokument.setzeMax(k, 70);
        dokument.setzeEinheitCode(k, 1);
        dokument.setzeMessartCode(k, 1);
    }
    KanalErweitert gleich;
    gleich.Gueltig = true;
    gleich.SensorMin = -20;
    gleich.SensorMax = 70;
    gleich.SensorEinheitCode = 1;
    gleich.SensorMessartCode = 1;
    gleich.SensorDP = 1;
    gleich.KorrekturVorhanden = true;
    gleich.Offset = 0.25;
    gleich.Skalierung = 101.5;
    dokument.setzeErweitert(1, gleich);
    dokument.setzeErweitert(2, gleich);

    InfoGitter g = InfoErweitertTexte(dokument);
    ASSERT_EQ(g.spalten.size(), 4u);
    EXPECT_EQ(g.spalten[0][0], LadeText(859));
    EXPECT_EQ(g.spalten[1][1], LadeText(861));
    EXPECT_EQ(g.spalten[2][0], QStringLiteral("1"));
    EXPECT_EQ(g.spalten[3][1], QStringLiteral("05212346"));
    EXPECT_EQ(g.spalten[2][2], KurzDezimalText(-20, 1) + QStringLiteral("...") + KurzDezimalText(70, 1) +
                                   QStringLiteral(" U1"));
    EXPECT_EQ(g.spalten[2][3], QStringLiteral("K1"));
    EXPECT_FALSE(g.zeileSichtbar[4]);
    EXPECT_FALSE(g.zeileSichtbar[5]);
    EXPECT_TRUE(g.zeileSichtbar[6]);
    EXPECT_EQ(g.spalten[2][6], KurzDezimalText(0.25, 1) + QStringLiteral("U1"));
    EXPECT_EQ(g.spalten[2][7], KurzDezimalText(101.5, 1) + QStringLiteral("%"));

    KanalErweitert anders = gleich;
    anders.SensorMin = -40;
    anders.SensorMax = 85;
    anders.SensorDP = 2;
    dokument.setzeErweitert(2, anders);
    g = InfoErweitertTexte(dokument);
    EXPECT_TRUE(g.zeileSichtbar[4]);
    EXPECT_TRUE(g.spalten[2][4].isEmpty()) << "the first channel's ranges agree";
    EXPECT_EQ(g.spalten[3][4], KurzDezimalText(-40, 2) + QStringLiteral("..") + KurzDezimalText(85, 2) +
                                   QStringLiteral(" U1"));
}

TEST_F(Texte, InfoGridOfPulseCountersAndInterfaces) {
    DatenKopf kopf;
    kopf.P_Daten_Serien = 1;
    dokument.DatenRedimensionieren(kopf);
    dokument.ID = 0x38100001;
    KanalErweitert zaehler;
    zaehler.Gueltig = true;
    zaehler.Zaehlereingang = true;
    zaehler.ZaehlerMaximum = 500;
    zaehler.ZaehlerFenster = 3600;
    dokument.setzeErweitert(1, zaehler);
    const InfoGitter g = InfoErweitertTexte(dokument);
    EXPECT_EQ(g.spalten[0][0], LadeText(932)) << "an interface's ID";
    EXPECT_EQ(g.spalten[0][6], LadeText(850));
    EXPECT_EQ(g.spalten[1][6], LadeText(851));
    EXPECT_EQ(g.spalten[1][7], LadeText(853));
    EXPECT_EQ(g.spalten[2][6], QStringLiteral("500 pulses"));
    EXPECT_EQ(g.spalten[2][7], QStringLiteral("3600 ") + LadeText(870));
    EXPECT_TRUE(IstSchnittstellenID(std::int32_t(0x98112345u)));
    EXPECT_FALSE(IstSchnittstellenID(0x38200001));
}

TEST_F(Texte, ABatteryWarningUnderAFullBarBringsTheBatteryReadForward) {
    DatenKopf kopf;
    kopf.P_Daten_Serien = 1;
    dokument.DatenRedimensionieren(kopf);
    dokument.DatenLoeschen();
    dokument.setzeAdresse(1, 5);
    live.anzeige.batterie = 100;
    struct Fall {
        const char* was;
        std::int16_t achtung;
        bool gelesen;
    };
    for (const Fall& f : {Fall{"warning", 1, true}, Fall{"no status", 0, false}}) {
        SCOPED_TRACE(f.was);
        live.stand.BatterieZaehler = 0;
        ScriptBus bus;
        bus.dann({.status = 0, .wert = 21.5, .zahl = 1, .achtung = f.achtung});
        if (f.achtung)
            bus.dann({.zahl = 0x8000}); // command 3: battery low
        bus.dann({.wert = 0, .zahl = LoggerZustandCode::Gestoppt});
        if (f.gelesen)
            bus.dann({.zahl = 100});
        ASSERT_TRUE(live.ZeigeMesswerte());
        EXPECT_EQ(live.anzeige.batterieWarnung, f.achtung != 0);
        live.LeseLoggerZustand();
        EXPECT_EQ(bus.aufrufe.back().befehl, f.gelesen ? Befehl::Batterie : Befehl::Zustand);
        EXPECT_TRUE(bus.antworten.empty());
    }
}

// A window for the start's helpers: a document with a capacity and an ID.
class StartFenster : public LiveLoggerFenster {
public:
    StartFenster(std::int32_t kapazitaet, std::int32_t id) {
        d.LoggerMaxDatensaetze = kapazitaet;
        d.ID = id;
    }
    LoggerDokument& dokument() override { return d; }
    LiveLogger& live() override { return l; }
    QString titel() const override { return QStringLiteral("Start"); }
    bool speichernUnter() override { return false; }
    void menuesAktualisieren() override {}
    void einstellungenLesen() override {}
    int fensterIndex() const override { return 0; }
    void speicherLesen(double&, double&) override {}

    LoggerDokument d;
    LiveLogger l{d};
};

// The input-configuration button's first read: only a logger that does not
// answer ends it without a word.
TEST_F(Texte, TheInputConfigurationReportsAFailedFirstReadUnlessNoAnswer) {
    struct Fall {
        std::int16_t status;
        bool gemeldet;
    };
    for (const Fall& f : {Fall{-23, false}, Fall{-26, true}, Fall{-25, true}, Fall{-3, true}}) {
        SCOPED_TRACE(f.status);
        ScriptedMeldungen meldungen;
        ScriptBus bus;
        bus.dann({.status = f.status});
        StartFenster fenster(16000, 0x06200077);
        KanalInfo kanal = fenster.d.Kanal(1);
        kanal.Adresse = 4;
        fenster.d.setzeKanal(1, kanal, fenster.d.Erweitert(1));
        NormsignalEingang e;
        EXPECT_FALSE(NormsignalVorbereiten(fenster, e));
        ASSERT_FALSE(bus.aufrufe.empty());
        EXPECT_EQ(bus.aufrufe[0].adresse, 4);
        ASSERT_EQ(meldungen.protokoll().size(), f.gemeldet ? 1u : 0u);
        if (f.gemeldet) {
            EXPECT_EQ(meldungen.protokoll()[0].text, FehlerText(f.status));
            EXPECT_EQ(meldungen.protokoll()[0].titel, QStringLiteral("Start"));
        }
    }
}

TEST_F(Texte, TheStorablePeriodNeedsOneCapacityAndAnInterval) {
    StartFenster a(16000, 0x05212345);
    StartFenster b(16000, 0x05212346);
    StartFenster c(8000, 0x00254321);
    // 16000 values at 15 min: 166 days and 16 hours.
    EXPECT_EQ(SpeicherbarerZeitraum({&a, &b}, QStringLiteral("15 min")),
              QStringLiteral("166 ") + Zahlform(166, LadeText(874)) + QStringLiteral(" 16 ") + LadeText(872));
    EXPECT_EQ(SpeicherbarerZeitraum({&c}, QStringLiteral("90 sec")),
              QStringLiteral("8 ") + Zahlform(8, LadeText(874)) + QStringLiteral(" 8 ") + LadeText(872));
    EXPECT_EQ(SpeicherbarerZeitraum({&a, &c}, QStringLiteral("15 min")), QString()) << "capacities differ";
    EXPECT_EQ(SpeicherbarerZeitraum({&a}, QStringLiteral("1 Std")), QString()) << "no interval";
    StartFenster ohne(0, 0x05212345);
    EXPECT_EQ(SpeicherbarerZeitraum({&ohne}, QStringLiteral("15 min")), QString()) << "capacity unknown";
}

TEST_F(Texte, StartMinutesAndTheLoggersThatTakeAnExternalStart) {
    const double jetzt = ZuOleDatum(QDate(2027, 3, 1), QTime(12, 0, 30));
    const double minute = 1.0 / 1440;
    struct Fall {
        double start;
        std::int32_t minuten;
    };
    for (const Fall& f : {Fall{jetzt - minute, 0}, Fall{ZuOleDatum(QDate(2027, 3, 1), QTime(12, 0)), 0},
                          Fall{jetzt + 10 * minute, 10}, Fall{jetzt + 8191 * minute, 8191},
                          Fall{jetzt + 8192 * minute, -1}, Fall{jetzt + 6.0, -1}}) {
        EXPECT_EQ(StartMinuten(f.start, jetzt), f.minuten) << (f.start - jetzt) * 1440;
    }
    StartFenster logger(1000, 0x05212345);
    StartFenster typ23(1000, 0x02300001);
    StartFenster schnittstelle(1000, 0x38100001);
    EXPECT_TRUE(ExternerStartMoeglich({&logger}));
    EXPECT_FALSE(ExternerStartMoeglich({&logger, &typ23}));
    EXPECT_FALSE(ExternerStartMoeglich({&schnittstelle}));
}

} // namespace
