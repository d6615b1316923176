// The settings tab's device side through the real library against the bus
// simulator: what the read finds editable, and what each write leaves in the
// simulated logger.

#include "base/Einstellungen.h"
#include "base/TextHilfen.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLoggerEinstellungen.h"
#include "connection/LoggerBefehle.h"

#include "LiveLoggerSimHilfe.h"

namespace {

class EinstellungenSim : public LiveSimBus {
protected:
    void SetUp() override {
        LiveSimBus::SetUp();
        Regionalwerte r;
        r.sDecimal = QStringLiteral(".");
        setzeRegionalwerte(r);
        starte();
    }

    // Opens the logger at this address and reads its settings, as showing
    // the tab does.
    void oeffne(std::int16_t adresse) {
        live.titel = QStringLiteral("Logger ") + QString::number(adresse);
        ASSERT_TRUE(live.Oeffnen(adresse));
        meldungen.leeren();
        ASSERT_TRUE(live.Register_EinstellungenLesen());
        EXPECT_TRUE(dokument.EinstellungenGeladen);
        bus.leeren();
    }

    dxsim::ChannelConfig imLogger(int adresse, int kanal = 0) {
        const auto c = sim->channelSettings(adresse, kanal);
        EXPECT_TRUE(c.has_value());
        return c.value_or(dxsim::ChannelConfig{});
    }

    // Telegrams that write a setting (the text write counts once per telegram).
    int schreibtelegramme() const {
        int n = 0;
        for (const int b : std::initializer_list<int>{Befehl::AlarmUntenSchreiben, Befehl::AlarmObenSchreiben,
                                                      Befehl::AlarmVerzoegerungSchreiben,
                                                      Befehl::HoeheSchreiben, Befehl::OffsetSchreiben,
                                                      Befehl::SteigungSchreiben, TextBefehl::NameSchreiben}) {
            n += bus.anzahl(std::int16_t(b));
        }
        return n;
    }

    LoggerDokument dokument;
    LiveLogger live{dokument};
    EinstellungsEditor editor{live, dokument};
    int vorbereitet = 0; // how often the editor asked to prepare the logger
};

TEST_F(EinstellungenSim, ReadFindsWhatEachLoggerSupportsAndCanChangeNow) {
    oeffne(1);
    const KanalAlarm& a = dokument.Alarm(1);
    EXPECT_TRUE(a.GrenzenVorhanden);
    EXPECT_TRUE(a.MinEinstellbar);
    EXPECT_DOUBLE_EQ(a.UntereGrenze, 5.0);
    EXPECT_DOUBLE_EQ(a.ObereGrenze, 30.0);
    EXPECT_TRUE(a.VerzoegerungVorhanden);
    EXPECT_TRUE(a.VerzoegerungEinstellbar);
    EXPECT_EQ(a.Verzoegerung, 90);
    EXPECT_TRUE(dokument.Erweitert(1).HoeheVorhanden);
    EXPECT_TRUE(dokument.Erweitert(1).HoeheEinstellbar);
    EXPECT_EQ(dokument.Erweitert(1).Hoehe, 250);
    EXPECT_FALSE(dokument.Erweitert(2).HoeheVorhanden);
    EXPECT_TRUE(live.schalter.gelesen);
    EXPECT_EQ(live.schalter.HoehenAdresse, 1);
    EXPECT_TRUE(live.schalter.HoehenKorrekturMoeglich);
    EXPECT_TRUE(live.schalter.AlarmHaltenMoeglich);
    EXPECT_TRUE(live.schalter.TastenSperreMoeglich);
    EXPECT_TRUE(meldungen.protokoll().empty());

    const EinstellungsGitter g = EinstellungenTexte(dokument, true);
    EXPECT_EQ(g.spalten[1][EZeileAlarmUnten], QStringLiteral("5.0 ") + dokument.Kanal(1).Einheit);
    EXPECT_EQ(g.spalten[1][EZeileVerzoegerung], MinutenText(90));
    EXPECT_EQ(g.spalten[1][EZeileHoehe], QStringLiteral("250 m"));
    EXPECT_TRUE(g.zeileSichtbar[EZeileHoehe]);
    EXPECT_TRUE(g.editierbar[1][EZeileHoehe]);
    EXPECT_FALSE(g.editierbar[2][EZeileHoehe]);
    EXPECT_FALSE(g.zeileSichtbar[EZeileOffset]);
}

TEST_F(EinstellungenSim, LoggerWithoutCommand22HasNoEditableAlarmCells) {
    oeffne(5);
    EXPECT_FALSE(dokument.Alarm(1).GrenzenVorhanden);
    EXPECT_FALSE(dokument.Alarm(1).MinEinstellbar);
    const EinstellungsGitter g = EinstellungenTexte(dokument, true);
    EXPECT_FALSE(g.editierbar[1][EZeileAlarmUnten]);
    EXPECT_FALSE(g.editierbar[1][EZeileAlarmOben]);
    EXPECT_TRUE(g.editierbar[1][EZeileName]);
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(EinstellungenSim, LimitTypedWithItsUnitIsWritten) {
    oeffne(1);
    const QString einheit = dokument.Kanal(1).Einheit;
    ASSERT_FALSE(einheit.isEmpty());
    struct Fall {
        int zeile;
        QString eingabe;
        double erwartet;
    };
    const Fall faelle[] = {
        {EZeileAlarmUnten, QStringLiteral("12.5") + einheit, 12.5},
        {EZeileAlarmUnten, QStringLiteral(" 7.5 ") + einheit, 7.5},
        {EZeileAlarmOben, QStringLiteral("35"), 35.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString());
        const auto r = editor.Schreiben(1, f.zeile, f.eingabe);
        EXPECT_TRUE(r.geschrieben);
        const dxsim::ChannelConfig c = imLogger(1);
        EXPECT_DOUBLE_EQ(f.zeile == EZeileAlarmUnten ? c.alarmLow : c.alarmHigh, f.erwartet);
        EXPECT_DOUBLE_EQ(f.zeile == EZeileAlarmUnten ? dokument.Alarm(1).UntereGrenze
                                                     : dokument.Alarm(1).ObereGrenze,
                         f.erwartet);
        EXPECT_EQ(r.text, KurzDezimalText(f.erwartet, 1) + QLatin1Char(' ') + einheit);
    }
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(EinstellungenSim, ValueTheLoggerAdjustsIsStoredAndShown) {
    oeffne(1);
    // The display range ends at 70: the logger keeps 70 instead of 100.
    const auto r = editor.Schreiben(1, EZeileAlarmOben, QStringLiteral("100"));
    EXPECT_TRUE(r.geschrieben);
    EXPECT_DOUBLE_EQ(imLogger(1).alarmHigh, 70.0);
    EXPECT_DOUBLE_EQ(dokument.Alarm(1).ObereGrenze, 70.0);
    EXPECT_EQ(r.text, QStringLiteral("70.0 ") + dokument.Kanal(1).Einheit);
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.letzte()->text, LadeText(776));
}

TEST_F(EinstellungenSim, EqualValuesWriteNothing) {
    oeffne(1);
    struct Fall {
        int zeile;
        const char* eingabe;
    };
    // The delay as the cell shows it and in other words, the limit, the altitude.
    const Fall faelle[] = {{EZeileVerzoegerung, "1 h 30 min"},
                           {EZeileVerzoegerung, "90 min"},
                           {EZeileVerzoegerung, "5400 s"},
                           {EZeileAlarmUnten, "5.0"},
                           {EZeileAlarmOben, "30"},
                           {EZeileHoehe, "250 m"},
                           {EZeileName, "Kammer"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        const auto r = editor.Schreiben(1, f.zeile, QString::fromLatin1(f.eingabe));
        EXPECT_FALSE(r.geschrieben);
    }
    EXPECT_EQ(schreibtelegramme(), 0);
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(EinstellungenSim, DelayAltitudeAndNameAreWritten) {
    ASSERT_TRUE(
        SpeichereLetzteLogger({LetzterLogger{1,
                                             QStringLiteral("T"),
                                             0x05240001,
                                             true,
                                             {QStringLiteral("Kammer"), QStringLiteral("Kammer rF")}}},
                              1, verbindung().AnschlussName));
    oeffne(1);
    auto r = editor.Schreiben(1, EZeileVerzoegerung, QStringLiteral("2h 5min"));
    EXPECT_TRUE(r.geschrieben);
    EXPECT_EQ(imLogger(1).alarmDelay, 125);
    EXPECT_EQ(r.text, MinutenText(125));

    r = editor.Schreiben(1, EZeileHoehe, QStringLiteral("-12m"));
    EXPECT_TRUE(r.geschrieben);
    EXPECT_EQ(imLogger(1).altitude, -12);
    EXPECT_EQ(r.text, QStringLiteral("-12 m"));

    r = editor.Schreiben(2, EZeileName, QStringLiteral("Tuer"));
    EXPECT_TRUE(r.nameGeaendert);
    EXPECT_EQ(imLogger(1, 1).name, "Tuer");
    EXPECT_EQ(dokument.Kanal(2).Bezeichner, QStringLiteral("Tuer"));
    EXPECT_EQ(live.anzeige.kanaele[1].bezeichner, QStringLiteral("Tuer"));
    QVector<LetzterLogger> liste;
    ASSERT_EQ(GetRecentLoggers(verbindung().AnschlussName, liste), 1);
    EXPECT_EQ(liste[0].namen, QStringList({QStringLiteral("Kammer"), QStringLiteral("Tuer")}));
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(EinstellungenSim, InvalidInputWritesNothingAndSaysSo) {
    oeffne(1);
    struct Fall {
        int zeile;
        const char* eingabe;
    };
    const Fall faelle[] = {{EZeileAlarmUnten, "zwoelf"},
                           {EZeileAlarmOben, ""},
                           {EZeileVerzoegerung, "viel"},
                           {EZeileHoehe, "12.5 m"},
                           {EZeileHoehe, "hoch"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        meldungen.leeren();
        const auto r = editor.Schreiben(1, f.zeile, QString::fromLatin1(f.eingabe));
        EXPECT_FALSE(r.geschrieben);
        ASSERT_EQ(meldungen.protokoll().size(), 1u);
        EXPECT_EQ(meldungen.letzte()->text, LadeText(714));
    }
    EXPECT_EQ(schreibtelegramme(), 0);
}

TEST_F(EinstellungenSim, SettingThatCannotChangeNowAsksToPrepareTheLoggerFirst) {
    oeffne(8);
    EXPECT_TRUE(dokument.LoggerAktiv);
    EXPECT_TRUE(dokument.Alarm(1).GrenzenVorhanden);
    EXPECT_FALSE(dokument.Alarm(1).MinEinstellbar);
    EXPECT_FALSE(dokument.Alarm(1).VerzoegerungEinstellbar);
    // The limit stays an editable cell: the user may still choose to change it.
    EXPECT_TRUE(EinstellungenTexte(dokument, true).editierbar[1][EZeileAlarmUnten]);

    // Refused: nothing is sent, the name returns to the box.
    editor.aendernVorbereiten = [this] {
        ++vorbereitet;
        return false;
    };
    auto r = editor.Schreiben(1, EZeileName, QStringLiteral("Neu"));
    EXPECT_EQ(vorbereitet, 1);
    EXPECT_FALSE(r.geschrieben);
    EXPECT_EQ(r.text, QStringLiteral("Laeuft"));
    r = editor.Schreiben(1, EZeileAlarmUnten, QStringLiteral("3"));
    EXPECT_EQ(vorbereitet, 2);
    EXPECT_FALSE(r.geschrieben);
    EXPECT_EQ(schreibtelegramme(), 0);
    EXPECT_EQ(imLogger(8).name, "Laeuft");

    // Made ready: the name is written.
    editor.aendernVorbereiten = [this] {
        ++vorbereitet;
        return true;
    };
    r = editor.Schreiben(1, EZeileName, QStringLiteral("Neu"));
    EXPECT_EQ(vorbereitet, 3);
    EXPECT_TRUE(r.nameGeaendert);
    EXPECT_EQ(imLogger(8).name, "Neu");

    // Without anybody to prepare it nothing is written.
    editor.aendernVorbereiten = {};
    bus.leeren();
    r = editor.Schreiben(1, EZeileVerzoegerung, QStringLiteral("30 min"));
    EXPECT_FALSE(r.geschrieben);
    EXPECT_EQ(schreibtelegramme(), 0);
    EXPECT_EQ(imLogger(8).alarmDelay, 15);
}

TEST_F(EinstellungenSim, RefusedWriteShowsTheErrorAndKeepsTheValue) {
    oeffne(8);
    // The logger claims it can be prepared, but still refuses the limit.
    editor.aendernVorbereiten = [] { return true; };
    const auto r = editor.Schreiben(1, EZeileAlarmUnten, QStringLiteral("3"));
    EXPECT_FALSE(r.geschrieben);
    EXPECT_DOUBLE_EQ(dokument.Alarm(1).UntereGrenze, imLogger(8).alarmLow);
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.letzte()->text, FehlerText(-38));
    EXPECT_EQ(meldungen.letzte()->titel, QStringLiteral("Logger 8 pEdit_AlarmMin"));
}

TEST_F(EinstellungenSim, InterfaceShowsAndWritesItsCorrections) {
    oeffne(12);
    const KanalErweitert& e = dokument.Erweitert(1);
    EXPECT_TRUE(e.KorrekturVorhanden);
    EXPECT_TRUE(e.OffsetEinstellbar);
    EXPECT_TRUE(e.SkalierungEinstellbar);
    EXPECT_DOUBLE_EQ(e.Offset, 0.5);
    EXPECT_DOUBLE_EQ(e.Skalierung, 101.0);
    const EinstellungsGitter g = EinstellungenTexte(dokument, true);
    EXPECT_TRUE(g.zeileSichtbar[EZeileOffset]);
    EXPECT_TRUE(g.zeileSichtbar[EZeileSteigung]);
    EXPECT_EQ(g.spalten[1][EZeileOffset], QStringLiteral("0.50 ") + dokument.Kanal(1).Einheit);
    EXPECT_EQ(g.spalten[1][EZeileSteigung], QStringLiteral("101.00 %"));

    EXPECT_TRUE(
        editor.Schreiben(1, EZeileOffset, QStringLiteral("-1.25") + dokument.Kanal(1).Einheit).geschrieben);
    EXPECT_DOUBLE_EQ(imLogger(12).offset, -1.25);
    EXPECT_TRUE(editor.Schreiben(1, EZeileSteigung, QStringLiteral("98.5%")).geschrieben);
    EXPECT_DOUBLE_EQ(imLogger(12).slope, 98.5);
    EXPECT_DOUBLE_EQ(dokument.Erweitert(1).Skalierung, 98.5);
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(EinstellungenSim, WriteReadsTheSettingsFirstWhenNotLoaded) {
    live.titel = QStringLiteral("Logger 1");
    ASSERT_TRUE(live.Oeffnen(1));
    ASSERT_FALSE(dokument.EinstellungenGeladen);
    const auto r = editor.Schreiben(1, EZeileAlarmUnten, QStringLiteral("5"));
    EXPECT_TRUE(dokument.EinstellungenGeladen);
    EXPECT_FALSE(r.geschrieben); // 5 is what the logger holds
}

TEST_F(EinstellungenSim, ReadErrorIsShownWithItsStepAndLeavesSettingsUnloaded) {
    live.titel = QStringLiteral("Logger 1");
    ASSERT_TRUE(live.Oeffnen(1));
    meldungen.leeren();
    loggerEntfernt();
    EXPECT_FALSE(live.Register_EinstellungenLesen());
    EXPECT_FALSE(dokument.EinstellungenGeladen);
    ASSERT_EQ(meldungen.protokoll().size(), 1u);
    EXPECT_EQ(meldungen.letzte()->titel, QStringLiteral("Logger 1: altitude"));
    EXPECT_EQ(meldungen.letzte()->symbol, Meldungen::Information);
}

} // namespace
