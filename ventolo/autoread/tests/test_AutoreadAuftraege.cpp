#include "AutoreadTestProfil.h"

namespace {

using AutoreadAuftraege = AutoreadTestProfil;

AutoreadAuftrag beispielAuftrag(const QString& name, int loggerzahl) {
    AutoreadAuftrag a;
    a.name = name;
    a.anschluss = QStringLiteral("Keller, COM3");
    a.datei = QStringLiteral("/daten/keller/") + name;
    a.singleFile = 1;
    a.exportieren = 1;
    a.diagrammDruck = 0;
    for (int j = 0; j < loggerzahl; ++j) {
        a.logger.append({0x10000000u + static_cast<std::uint32_t>(j), 10 + j,
                         ZuOleDatum(QDate(2024, 1, 14), QTime(14, 30)),
                         ZuOleDatum(QDate(2024, 1, 14), QTime(14, 20, 5))});
    }
    a.zyklus = ZyklusWoechentlich;
    a.zyklusTag = 3;
    a.zyklusZeit = ZuOleDatum(QDate(1899, 12, 30), QTime(14, 30));
    a.daten = UeberlappungTag;
    return a;
}

void erwarteGleich(const AutoreadAuftrag& a, const AutoreadAuftrag& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.anschluss, b.anschluss);
    EXPECT_EQ(a.datei, b.datei);
    EXPECT_EQ(a.singleFile, b.singleFile);
    EXPECT_EQ(a.exportieren, b.exportieren);
    EXPECT_EQ(a.diagrammDruck, b.diagrammDruck);
    EXPECT_EQ(a.zyklus, b.zyklus);
    EXPECT_EQ(a.zyklusTag, b.zyklusTag);
    EXPECT_DOUBLE_EQ(a.zyklusZeit, b.zyklusZeit);
    EXPECT_EQ(a.daten, b.daten);
    ASSERT_EQ(a.logger.size(), b.logger.size());
    for (int j = 0; j < a.logger.size(); ++j) {
        EXPECT_EQ(a.logger[j].id, b.logger[j].id) << j;
        EXPECT_EQ(a.logger[j].adresse, b.logger[j].adresse) << j;
        EXPECT_DOUBLE_EQ(a.logger[j].letzter, b.logger[j].letzter) << j;
        EXPECT_DOUBLE_EQ(a.logger[j].letzterErfolgreich, b.logger[j].letzterErfolgreich) << j;
    }
}

} // namespace

// ---- Storage -------------------------------------------------------------------------

TEST_F(AutoreadAuftraege, FrischesProfilHatKeineAuftraege) {
    autoread().aktiv = true;
    autoread().anzahl = 3;
    autoread().protokoll = QStringLiteral("/alt.txt");
    EXPECT_TRUE(LeseAutoreadAuftraege());
    EXPECT_FALSE(autoread().aktiv);
    EXPECT_EQ(autoread().anzahl, 0);
    EXPECT_TRUE(autoread().protokoll.isEmpty());
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadAuftraege, SpeichernUndLesenGebenDieselbeListe) {
    AutoreadZustand& z = autoread();
    z.aktiv = true;
    z.protokoll = QStringLiteral("/home/u/bericht.txt");
    ASSERT_EQ(FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("Keller"), 3)), 0);
    AutoreadAuftrag zweiter = beispielAuftrag(QStringLiteral("Dach, Nord"), 1);
    // An identifier of the upper product groups does not fit a signed 32-bit number.
    zweiter.logger[0].id = 0xF0123456u;
    zweiter.logger[0].letzterErfolgreich = 0.0;
    zweiter.singleFile = 0;
    zweiter.zyklus = ZyklusMonatlich;
    zweiter.zyklusTag = 31;
    zweiter.daten = DatenAlle;
    ASSERT_EQ(FuegeAutoreadAuftragHinzu(zweiter), 1);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());

    // The keys as other versions of the program read them.
    EXPECT_EQ(gespeichert(QStringLiteral("Aktiv")), QStringLiteral("-1"));
    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_Auftragsname")), QStringLiteral("Keller"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_2_LoggerID")), QString::number(0x10000002));
    EXPECT_EQ(gespeichert(QStringLiteral("0_2_Loggeradresse")), QStringLiteral("12"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_Letzter")), QStringLiteral("14.01.2024 14:30:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_LetzterErfolgreich")), QStringLiteral("14.01.2024 14:20:05"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_ZyklusZeit")), QStringLiteral("30.12.1899 14:30:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_Loggerzahl")), QStringLiteral("3"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_0_LoggerID")), QStringLiteral("-267242410"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_ZyklusTag")), QStringLiteral("31"));

    const AutoreadZustand vorher = z;
    z = AutoreadZustand{};
    ASSERT_TRUE(LeseAutoreadAuftraege());
    EXPECT_TRUE(z.aktiv);
    EXPECT_EQ(z.protokoll, vorher.protokoll);
    ASSERT_EQ(z.anzahl, 2);
    erwarteGleich(z.auftraege[0], vorher.auftraege[0]);
    erwarteGleich(z.auftraege[1], vorher.auftraege[1]);
    EXPECT_EQ(z.auftraege[1].logger[0].id, 0xF0123456u);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadAuftraege, FehlendeSchluesselGebenDieVorgaben) {
    speichereRoh(QStringLiteral("Anzahl"), QStringLiteral("1"));
    speichereRoh(QStringLiteral("0_Auftragsname"), QStringLiteral("Nur Name"));
    speichereRoh(QStringLiteral("0_Loggerzahl"), QStringLiteral("1"));
    ASSERT_TRUE(LeseAutoreadAuftraege());
    const AutoreadAuftrag& a = autoread().auftraege[0];
    EXPECT_EQ(a.name, QStringLiteral("Nur Name"));
    EXPECT_TRUE(a.anschluss.isEmpty());
    EXPECT_TRUE(a.datei.isEmpty());
    EXPECT_EQ(a.singleFile, 0);
    EXPECT_EQ(a.exportieren, 0);
    EXPECT_EQ(a.diagrammDruck, 0);
    EXPECT_EQ(a.zyklus, ZyklusMonatlich);
    EXPECT_EQ(a.zyklusTag, 0);
    EXPECT_EQ(a.zyklusZeit, 0.0);
    EXPECT_EQ(a.daten, DatenAlle);
    ASSERT_EQ(a.logger.size(), 1);
    EXPECT_EQ(a.logger[0].id, 0u);
    EXPECT_EQ(a.logger[0].letzter, 0.0);
    EXPECT_EQ(a.logger[0].letzterErfolgreich, 0.0);
}

TEST_F(AutoreadAuftraege, UnlesbaresDatumGiltAlsNull) {
    speichereRoh(QStringLiteral("Anzahl"), QStringLiteral("1"));
    speichereRoh(QStringLiteral("0_Loggerzahl"), QStringLiteral("2"));
    speichereRoh(QStringLiteral("0_0_Letzter"), QStringLiteral("gestern"));
    speichereRoh(QStringLiteral("0_1_Letzter"), QStringLiteral("31.02.2024 10:00:00"));
    speichereRoh(QStringLiteral("0_ZyklusZeit"), QStringLiteral("0"));
    ASSERT_TRUE(LeseAutoreadAuftraege());
    EXPECT_EQ(autoread().auftraege[0].logger[0].letzter, 0.0);
    EXPECT_EQ(autoread().auftraege[0].logger[1].letzter, 0.0);
    EXPECT_EQ(autoread().auftraege[0].zyklusZeit, 0.0);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadAuftraege, FehlerhafterWertBeendetDasLesenMitMeldung) {
    struct Fall {
        const char* schluessel;
        const char* wert;
        const char* fehler;
        int anzahl;        // job count after reading
        int loggerVonJob1; // logger count of job 1 after reading
    };
    const Fall faelle[] = {
        {"Anzahl", "zwei", "Error 13: Type mismatch", 0, 0},
        {"Anzahl", "21", "Error 9: Subscript out of range", 0, 0},
        {"1_Loggerzahl", "viele", "Error 13: Type mismatch", 2, 0},
        {"1_Loggerzahl", "241", "Error 9: Subscript out of range", 2, 0},
        {"1_1_LoggerID", "99999999999", "Error 6: Overflow", 2, 2},
        {"1_0_Loggeradresse", "40000", "Error 6: Overflow", 2, 2},
        {"1_Zyklus", "7", "Error 380: Invalid property value", 2, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schluessel);
        QFile::remove(einstellungsDatei());
        autoread() = AutoreadZustand{};
        FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("Erster"), 2));
        FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("Zweiter"), 2));
        ASSERT_TRUE(SpeichereAutoreadAuftraege());
        speichereRoh(QString::fromLatin1(f.schluessel), QString::fromLatin1(f.wert));
        meldungen_.leeren();

        autoread() = AutoreadZustand{};
        EXPECT_FALSE(LeseAutoreadAuftraege());
        ASSERT_EQ(meldungen_.protokoll().size(), 1u);
        const auto& m = meldungen_.protokoll().front();
        EXPECT_EQ(m.text,
                  QStringLiteral("Error reading the autoread data:\n") + QString::fromLatin1(f.fehler));
        EXPECT_EQ(m.symbol, Meldungen::Stop);

        const AutoreadZustand& z = autoread();
        EXPECT_EQ(z.anzahl, f.anzahl);
        if (f.anzahl == 2) {
            // What was read before the bad value stays; the rest stays empty or 0.
            EXPECT_EQ(z.auftraege[0].name, QStringLiteral("Erster"));
            EXPECT_EQ(z.auftraege[0].logger.size(), 2);
            EXPECT_EQ(z.auftraege[0].daten, UeberlappungTag);
            EXPECT_EQ(z.auftraege[1].name, QStringLiteral("Zweiter"));
            EXPECT_EQ(z.auftraege[1].logger.size(), f.loggerVonJob1);
            EXPECT_EQ(z.auftraege[1].zyklus, ZyklusMonatlich);
            EXPECT_EQ(z.auftraege[1].zyklusTag, 0);
            EXPECT_EQ(z.auftraege[1].daten, DatenAlle);
        }
        if (QLatin1String(f.schluessel) == QLatin1String("1_1_LoggerID")) {
            // The first logger was read whole; the second stops at its identifier.
            EXPECT_EQ(z.auftraege[1].logger[0].adresse, 10);
            EXPECT_EQ(z.auftraege[1].logger[1].adresse, 0);
            EXPECT_EQ(z.auftraege[1].logger[1].letzter, 0.0);
        }
    }
}

TEST_F(AutoreadAuftraege, LoeschenSchreibtDenAbschnittNeu) {
    for (int i = 0; i < 5; ++i) {
        AutoreadAuftrag a = beispielAuftrag(QStringLiteral("Job %1").arg(i), i + 1);
        a.singleFile = i % 2;
        a.exportieren = i == 3 ? 1 : 0;
        a.diagrammDruck = i == 4 ? 1 : 0;
        FuegeAutoreadAuftragHinzu(a);
    }
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    ASSERT_EQ(gespeichert(QStringLiteral("4_4_LoggerID")), QString::number(0x10000004));

    ASSERT_TRUE(LoescheAutoreadAuftrag(2));
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("4"));
    EXPECT_EQ(gespeichert(QStringLiteral("4_Auftragsname")), QStringLiteral("<missing>"));
    EXPECT_EQ(gespeichert(QStringLiteral("4_4_LoggerID")), QStringLiteral("<missing>"));
    // Old job 3 (4 loggers) is now job 2; its fifth logger key never existed.
    EXPECT_EQ(gespeichert(QStringLiteral("2_Auftragsname")), QStringLiteral("Job 3"));
    EXPECT_EQ(gespeichert(QStringLiteral("2_Loggerzahl")), QStringLiteral("4"));
    EXPECT_EQ(gespeichert(QStringLiteral("3_4_LoggerID")), QString::number(0x10000004));

    autoread() = AutoreadZustand{};
    ASSERT_TRUE(LeseAutoreadAuftraege());
    const AutoreadZustand& z = autoread();
    ASSERT_EQ(z.anzahl, 4);
    const char* namen[] = {"Job 0", "Job 1", "Job 3", "Job 4"};
    const int single[] = {0, 1, 1, 0};
    const int exportieren[] = {0, 0, 1, 0};
    const int druck[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(z.auftraege[i].name, QString::fromLatin1(namen[i]));
        EXPECT_EQ(z.auftraege[i].singleFile, single[i]) << i;
        EXPECT_EQ(z.auftraege[i].exportieren, exportieren[i]) << i;
        EXPECT_EQ(z.auftraege[i].diagrammDruck, druck[i]) << i;
    }
    EXPECT_FALSE(LoescheAutoreadAuftrag(4));
    EXPECT_FALSE(LoescheAutoreadAuftrag(-1));
}

TEST_F(AutoreadAuftraege, HoechstensZwanzigAuftraege) {
    for (int i = 0; i < MaxAutoreadAuftraege; ++i) {
        ASSERT_EQ(FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("J%1").arg(i), 1)), i);
    }
    EXPECT_EQ(FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("zu viel"), 1)), -1);
    EXPECT_EQ(autoread().anzahl, 20);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    EXPECT_EQ(gespeichert(QStringLiteral("19_Auftragsname")), QStringLiteral("J19"));
    EXPECT_EQ(gespeichert(QStringLiteral("20_Auftragsname")), QStringLiteral("<missing>"));
    autoread() = AutoreadZustand{};
    ASSERT_TRUE(LeseAutoreadAuftraege());
    EXPECT_EQ(autoread().anzahl, 20);
    EXPECT_EQ(autoread().auftraege[19].name, QStringLiteral("J19"));
}

TEST_F(AutoreadAuftraege, LaufzeitenEinesLoggers) {
    FuegeAutoreadAuftragHinzu(beispielAuftrag(QStringLiteral("A"), 2));
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    ASSERT_TRUE(SpeichereLaufzeiten(ole(2024, 2, 1, 6), ole(2024, 2, 1, 5, 59, 30), 0, 1));
    EXPECT_EQ(autoread().auftraege[0].logger[1].letzter, ole(2024, 2, 1, 6));
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_Letzter")), QStringLiteral("01.02.2024 06:00:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_LetzterErfolgreich")), QStringLiteral("01.02.2024 05:59:30"));
    // The other logger is untouched.
    EXPECT_EQ(gespeichert(QStringLiteral("0_0_Letzter")), QStringLiteral("14.01.2024 14:30:00"));
    EXPECT_FALSE(SpeichereLaufzeiten(0, 0, 0, 2));
    EXPECT_FALSE(SpeichereLaufzeiten(0, 0, 20, 0));
}

TEST_F(AutoreadAuftraege, ZuruecksetzenSetztNominalzeitenUndLoeschtErfolg) {
    AutoreadAuftrag taeglich = beispielAuftrag(QStringLiteral("T"), 2);
    taeglich.zyklus = ZyklusTaeglich;
    taeglich.zyklusZeit = uhrzeit(14);
    AutoreadAuftrag monatlich = beispielAuftrag(QStringLiteral("M"), 1);
    monatlich.zyklus = ZyklusMonatlich;
    monatlich.zyklusTag = 20;
    monatlich.zyklusZeit = uhrzeit(8);
    FuegeAutoreadAuftragHinzu(taeglich);
    FuegeAutoreadAuftragHinzu(monatlich);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());

    uhr_.stelle(QDateTime(QDate(2024, 1, 15), QTime(13, 0)));
    EXPECT_TRUE(SetzeAlleZurueck());
    const AutoreadZustand& z = autoread();
    for (const auto& l : z.auftraege[0].logger) {
        EXPECT_EQ(l.letzter, ole(2024, 1, 14, 14));
        EXPECT_EQ(l.letzterErfolgreich, 0.0);
    }
    EXPECT_EQ(z.auftraege[1].logger[0].letzter, ole(2023, 12, 20, 8));
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_Letzter")), QStringLiteral("14.01.2024 14:00:00"));
    EXPECT_EQ(TextZuDatum(gespeichert(QStringLiteral("0_1_LetzterErfolgreich"))), 0.0);
    EXPECT_EQ(gespeichert(QStringLiteral("1_0_Letzter")), QStringLiteral("20.12.2023 08:00:00"));

    // The daily job becomes due at 14:00 today, not before: yesterday's time
    // was before the job existed.
    EXPECT_FALSE(AutoreadFaellig(z.auftraege[0], z.auftraege[0].logger[0], ole(2024, 1, 15, 13, 59, 59)));
    EXPECT_TRUE(AutoreadFaellig(z.auftraege[0], z.auftraege[0].logger[0], ole(2024, 1, 15, 14)));
}

// ---- Schedule --------------------------------------------------------------------------

namespace {

struct PlanFall {
    const char* was;
    int zyklus;
    int tag;
    int stunde;
    double jetzt; // or the last nominal time for the next-point cases
    double erwartet;
};

AutoreadAuftrag planAuftrag(const PlanFall& f) {
    AutoreadAuftrag a;
    a.zyklus = f.zyklus;
    a.zyklusTag = f.tag;
    a.zyklusZeit = ZuOleDatum(QDate(1899, 12, 30), QTime(f.stunde, 0));
    return a;
}

double o(int j, int m, int t, int h = 0, int mi = 0) {
    return ZuOleDatum(QDate(j, m, t), QTime(h, mi));
}

} // namespace

TEST_F(AutoreadAuftraege, LetzterPlanzeitpunkt) {
    // 15 January 2024 is a Monday; the week starts on Monday (day 0).
    const PlanFall faelle[] = {
        {"daily, time still ahead", ZyklusTaeglich, 0, 14, o(2024, 1, 15, 13), o(2024, 1, 14, 14)},
        {"daily, time just reached", ZyklusTaeglich, 0, 14, o(2024, 1, 15, 14), o(2024, 1, 15, 14)},
        {"daily, at midnight of 1 January", ZyklusTaeglich, 0, 0, o(2024, 1, 1), o(2024, 1, 1)},
        {"daily, across the year", ZyklusTaeglich, 0, 23, o(2024, 1, 1, 10), o(2023, 12, 31, 23)},
        {"weekly, today, time ahead", ZyklusWoechentlich, 0, 14, o(2024, 1, 15, 13), o(2024, 1, 8, 14)},
        {"weekly, today, time passed", ZyklusWoechentlich, 0, 14, o(2024, 1, 15, 15), o(2024, 1, 15, 14)},
        {"weekly, Wednesday from Monday", ZyklusWoechentlich, 2, 8, o(2024, 1, 15, 12), o(2024, 1, 10, 8)},
        {"weekly, Sunday from Monday", ZyklusWoechentlich, 6, 8, o(2024, 1, 15, 12), o(2024, 1, 14, 8)},
        {"weekly, Friday from Saturday", ZyklusWoechentlich, 4, 20, o(2024, 1, 20, 1), o(2024, 1, 19, 20)},
        {"monthly, 31st created on 15 April", ZyklusMonatlich, 31, 8, o(2024, 4, 15, 12), o(2024, 3, 31, 8)},
        {"monthly, today, time ahead", ZyklusMonatlich, 15, 12, o(2024, 4, 15, 10), o(2024, 3, 15, 12)},
        {"monthly, today, time passed", ZyklusMonatlich, 15, 12, o(2024, 4, 15, 12), o(2024, 4, 15, 12)},
        {"monthly, month 0 is December", ZyklusMonatlich, 31, 8, o(2024, 1, 10, 12), o(2023, 12, 31, 8)},
        {"monthly, 31 February 2024 is 2 March", ZyklusMonatlich, 31, 8, o(2024, 3, 2, 9), o(2024, 3, 2, 8)},
        {"monthly, 30 February 2023 still ahead", ZyklusMonatlich, 30, 8, o(2023, 3, 1, 9),
         o(2023, 1, 30, 8)},
        {"monthly, 29 February in a leap year", ZyklusMonatlich, 29, 8, o(2024, 3, 10, 9), o(2024, 2, 29, 8)},
    };
    for (const PlanFall& f : faelle) {
        EXPECT_EQ(DatumZuText(LetzterPlanzeitpunkt(planAuftrag(f), f.jetzt)), DatumZuText(f.erwartet))
            << f.was;
    }
}

TEST_F(AutoreadAuftraege, LetzterWochenterminFolgtDemErstenTagDerWoche) {
    // With Sunday first, day 0 is Sunday: from Monday 15 January that was the 14th.
    setzeAutoreadErsterWochentag(Qt::Sunday);
    AutoreadAuftrag a;
    a.zyklus = ZyklusWoechentlich;
    a.zyklusTag = 0;
    a.zyklusZeit = uhrzeit(9);
    EXPECT_EQ(DatumZuText(LetzterPlanzeitpunkt(a, o(2024, 1, 15, 12))),
              QStringLiteral("14.01.2024 09:00:00"));
    a.zyklusTag = 1; // Monday
    EXPECT_EQ(DatumZuText(LetzterPlanzeitpunkt(a, o(2024, 1, 15, 8))), QStringLiteral("08.01.2024 09:00:00"));
}

TEST_F(AutoreadAuftraege, NaechsterPlanzeitpunkt) {
    const PlanFall faelle[] = {
        {"daily", ZyklusTaeglich, 0, 14, o(2024, 1, 14, 14), o(2024, 1, 15, 14)},
        {"daily, time of a late run is ignored", ZyklusTaeglich, 0, 14, o(2024, 1, 14, 14, 7),
         o(2024, 1, 15, 14)},
        {"daily, into a leap day", ZyklusTaeglich, 0, 6, o(2024, 2, 28, 6), o(2024, 2, 29, 6)},
        {"daily, never run", ZyklusTaeglich, 0, 6, 0.0, o(1899, 12, 31, 6)},
        {"weekly", ZyklusWoechentlich, 0, 14, o(2024, 1, 8, 14), o(2024, 1, 15, 14)},
        {"weekly, across the year", ZyklusWoechentlich, 3, 14, o(2023, 12, 28, 14), o(2024, 1, 4, 14)},
        {"monthly 31st: 31 March to 1 May", ZyklusMonatlich, 31, 8, o(2024, 3, 31, 8), o(2024, 5, 1, 8)},
        {"monthly 31st: 1 May (April's run) to 31 May", ZyklusMonatlich, 31, 8, o(2024, 5, 1, 8),
         o(2024, 5, 31, 8)},
        {"monthly 31st: January to 2 March (leap year)", ZyklusMonatlich, 31, 8, o(2024, 1, 31, 8),
         o(2024, 3, 2, 8)},
        {"monthly 31st: January to 3 March", ZyklusMonatlich, 31, 8, o(2023, 1, 31, 8), o(2023, 3, 3, 8)},
        {"monthly 31st: February's run to 31 March", ZyklusMonatlich, 31, 8, o(2024, 3, 2, 8),
         o(2024, 3, 31, 8)},
        {"monthly 29th: 29 February in a leap year", ZyklusMonatlich, 29, 8, o(2024, 1, 29, 8),
         o(2024, 2, 29, 8)},
        {"monthly 29th: 1 March otherwise", ZyklusMonatlich, 29, 8, o(2023, 1, 29, 8), o(2023, 3, 1, 8)},
        {"monthly: December to January", ZyklusMonatlich, 31, 8, o(2023, 12, 31, 8), o(2024, 1, 31, 8)},
        {"monthly: late run of the 15th", ZyklusMonatlich, 15, 8, o(2024, 1, 17, 9), o(2024, 2, 15, 8)},
    };
    for (const PlanFall& f : faelle) {
        EXPECT_EQ(DatumZuText(NaechsterPlanzeitpunkt(planAuftrag(f), f.jetzt)), DatumZuText(f.erwartet))
            << f.was;
    }
}

TEST_F(AutoreadAuftraege, MonatstagEinunddreissigLaeuftJedenMonat) {
    // A job for the 31st, started on 15 January 2023, run on every due
    // point for a year: one run per month, none skipped.
    AutoreadAuftrag a;
    a.zyklus = ZyklusMonatlich;
    a.zyklusTag = 31;
    a.zyklusZeit = uhrzeit(8);
    double letzter = LetzterPlanzeitpunkt(a, o(2023, 1, 15, 12));
    EXPECT_EQ(DatumZuText(letzter), QStringLiteral("31.12.2022 08:00:00"));
    QStringList laeufe;
    for (int n = 0; n < 12; ++n) {
        letzter = NaechsterPlanzeitpunkt(a, letzter);
        laeufe << DatumText(letzter);
    }
    EXPECT_EQ(laeufe, QStringList({"31.01.2023", "03.03.2023", "31.03.2023", "01.05.2023", "31.05.2023",
                                   "01.07.2023", "31.07.2023", "31.08.2023", "01.10.2023", "31.10.2023",
                                   "01.12.2023", "31.12.2023"}));
}

TEST_F(AutoreadAuftraege, FaelligkeitUeberDieSommerzeitumstellung) {
    // Berlin: 31 March 2024 02:00 -> 03:00, 27 October 2024 03:00 -> 02:00.
    // The schedule runs on the wall clock: 02:30 on the day the clock skips
    // it is reached once the clock shows 03:00.
    AutoreadAuftrag a;
    a.zyklus = ZyklusTaeglich;
    a.zyklusZeit = uhrzeit(2, 30);
    AutoreadLoggerEintrag l;
    l.letzter = o(2024, 3, 30, 2, 30);
    EXPECT_EQ(DatumZuText(NaechsterPlanzeitpunkt(a, l.letzter)), QStringLiteral("31.03.2024 02:30:00"));
    EXPECT_FALSE(AutoreadFaellig(a, l, ZuOleDatum(QDateTime(QDate(2024, 3, 31), QTime(1, 59, 59)))));
    EXPECT_TRUE(AutoreadFaellig(a, l, ZuOleDatum(QDateTime(QDate(2024, 3, 31), QTime(3, 0)))));

    // On the night the hour repeats, the run at the first 02:30 moves the
    // next point to the following day, so the second 02:30 runs nothing.
    l.letzter = o(2024, 10, 27, 2, 30);
    const QDateTime zweites = QDateTime(QDate(2024, 10, 27), QTime(2, 45)).addSecs(3600);
    EXPECT_FALSE(AutoreadFaellig(a, l, ZuOleDatum(zweites)));
    EXPECT_EQ(DatumZuText(NaechsterPlanzeitpunkt(a, l.letzter)), QStringLiteral("28.10.2024 02:30:00"));
}

TEST_F(AutoreadAuftraege, KalenderDatumRolltUeber) {
    EXPECT_EQ(KalenderDatum(2024, 0, 31), QDate(2023, 12, 31));
    EXPECT_EQ(KalenderDatum(2024, -1, 15), QDate(2023, 11, 15));
    EXPECT_EQ(KalenderDatum(2024, 13, 1), QDate(2025, 1, 1));
    EXPECT_EQ(KalenderDatum(2024, 4, 31), QDate(2024, 5, 1));
    EXPECT_EQ(KalenderDatum(2023, 2, 31), QDate(2023, 3, 3));
    EXPECT_EQ(KalenderDatum(2024, 3, 0), QDate(2024, 2, 29));
}

// ---- Texts -------------------------------------------------------------------------------

TEST_F(AutoreadAuftraege, BeschreibungJeZyklus) {
    AutoreadAuftrag a;
    a.name = QStringLiteral("Keller");
    a.anschluss = QStringLiteral("COM3");
    a.zyklusZeit = uhrzeit(7, 5);
    a.zyklus = ZyklusMonatlich;
    a.zyklusTag = 15;
    EXPECT_EQ(AuftragsBeschreibung(a),
              QStringLiteral("Keller: Connection COM3 each month on the 15th at 07:05"));
    a.zyklus = ZyklusWoechentlich;
    a.zyklusTag = 2; // Wednesday when the week starts on Monday
    EXPECT_EQ(AuftragsBeschreibung(a),
              QStringLiteral("Keller: Connection COM3 each week on Wednesday at 07:05"));
    a.zyklus = ZyklusTaeglich;
    Regionalwerte r;
    r.iTime = 0;
    setzeRegionalwerte(r);
    a.zyklusZeit = uhrzeit(19, 30);
    EXPECT_EQ(AuftragsBeschreibung(a), QStringLiteral("Keller: Connection COM3 each day at 7:30 PM"));
}

// The sentence follows the program language whatever the system's regional
// values: a date separator "/" must not follow the day ("le 15/"), and the
// weekday takes the language's preposition and case.
TEST_F(AutoreadAuftraege, BeschreibungInJederSprache) {
    Regionalwerte r;
    r.sDate = QStringLiteral("/");
    setzeRegionalwerte(r);
    setzeAutoreadErsterWochentag(Qt::Monday);
    struct Fall {
        std::int16_t basis;
        int zyklus, tag;
        const char* soll;
    };
    const Fall faelle[] = {
        {BasisFranzoesisch, ZyklusMonatlich, 15, "Keller\u00A0: connexion COM3 chaque mois le 15 à 07:05 h"},
        {BasisFranzoesisch, ZyklusMonatlich, 1, "Keller\u00A0: connexion COM3 chaque mois le 1er à 07:05 h"},
        {BasisFranzoesisch, ZyklusWoechentlich, 0,
         "Keller\u00A0: connexion COM3 chaque semaine le lundi à 07:05 h"},
        {BasisTschechisch, ZyklusMonatlich, 15, "Keller: připojení COM3 každý měsíc dne 15. v 07:05 hod."},
        {BasisTschechisch, ZyklusWoechentlich, 2,
         "Keller: připojení COM3 každý týden ve středu v 07:05 hod."},
        {BasisTschechisch, ZyklusWoechentlich, 5, "Keller: připojení COM3 každý týden v sobotu v 07:05 hod."},
        {BasisDeutsch, ZyklusMonatlich, 3, "Keller: Verbindung COM3 jeden Monat am 3. um 07:05 Uhr"},
        {BasisDeutsch, ZyklusWoechentlich, 6, "Keller: Verbindung COM3 jede Woche am Sonntag um 07:05 Uhr"},
    };
    for (const Fall& f : faelle) {
        setzeSprachbasis(f.basis);
        AutoreadAuftrag a;
        a.name = QStringLiteral("Keller");
        a.anschluss = QStringLiteral("COM3");
        a.zyklusZeit = uhrzeit(7, 5);
        a.zyklus = f.zyklus;
        a.zyklusTag = f.tag;
        EXPECT_EQ(AuftragsBeschreibung(a), QString::fromUtf8(f.soll)) << f.basis << " " << f.zyklus;
    }
}
