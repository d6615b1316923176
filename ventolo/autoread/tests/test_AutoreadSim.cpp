// Automatic reading against the simulated bus: the pass that the program's
// timer runs and ventolo-cli autoread, over the real library, connection
// layer, memory reading, data files, export and diagram printout.

#include "AutoreadSimHilfe.h"

namespace {

TEST_F(AutoreadSim, EinTaeglicherAuftragLiestBeideLoggerSchreibtDateienUndMerktSichDieZeiten) {
    dxsim::Simulator& sim = starteBus("demo", Port, QStringLiteral("Demo"));
    const int i = taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"));
    const double jetzt = JetztOle();
    const QString basis1 =
        QFileInfo(AutoreadDateiname(autoread().auftraege[i], Logger1, jetzt).datei).completeBaseName();
    const QString basis3 =
        QFileInfo(AutoreadDateiname(autoread().auftraege[i], Logger3, jetzt).datei).completeBaseName();

    pass();
    // Each logger: its data file, its export and one diagram page per series.
    EXPECT_EQ(dateien(ausgabe_), (QStringList{basis3 + ".csv", basis3 + ".pv1", basis3 + "_1.pdf",
                                              basis1 + ".csv", basis1 + ".pv1", basis1 + "_1.pdf",
                                              basis1 + "_2.pdf", QStringLiteral("report.txt")}));
    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join('\n').toStdString();
    EXPECT_EQ(ohneZeit(zeilen[0]), "Autoread job Nightly: Demo\\05212345: Success, scheduled time <N>, " +
                                       ausgabe_ + "/" + basis1 + ".pv1");
    EXPECT_EQ(ohneZeit(zeilen[1]), "Autoread job Nightly: Demo\\00254321: Success, scheduled time <N>, " +
                                       ausgabe_ + "/" + basis3 + ".pv1");

    // An "all data" job takes the time of the run as its nominal time, in
    // memory and in the store; the last record read becomes the start of
    // the next "since the last reading".
    LeseAutoreadAuftraege();
    for (const AutoreadLoggerEintrag& l : autoread().auftraege[i].logger) {
        EXPECT_NEAR(l.letzter, jetzt, 1.0 / 86400.0);
        EXPECT_GT(l.letzterErfolgreich, jetzt - 1.0 / 24.0);
        EXPECT_LE(l.letzterErfolgreich, jetzt + 1.0 / 86400.0);
    }
    EXPECT_FALSE(autoread().laeuft);

    // The data file holds what the logger recorded.
    for (const auto& [adresse, basis] : {std::pair{1, basis1}, std::pair{3, basis3}}) {
        LoggerDokument d;
        d.Filename = ausgabe_ + "/" + basis + ".pv1";
        ASSERT_TRUE(DateiLesen(d));
        const std::vector<double> werte = sim.recordedValues(adresse, 0);
        ASSERT_EQ(d.P_Daten_Datensaetze(), static_cast<std::int32_t>(werte.size()));
        for (std::int32_t j : {1, d.P_Daten_Datensaetze() / 2, d.P_Daten_Datensaetze()}) {
            const double erwartet = werte[static_cast<std::size_t>(j - 1)];
            if (erwartet < 100000000.0) {
                EXPECT_NEAR(d.P_Daten_Y(1, j), erwartet, 0.051) << "record " << j;
            }
        }
    }

    // The next pass finds nothing due: no line, no file.
    uhr_.vorstellen(60 * 1000);
    pass();
    EXPECT_EQ(bericht().size(), 2);
    EXPECT_EQ(dateien(ausgabe_).size(), 8);
}

// The schedule follows the stored nominal times, not the wall clock: after
// days without a run (a machine that slept) each missed day is read once, one
// per pass, each up to its own nominal time; a clock set back runs nothing twice.
TEST_F(AutoreadSim, VerpassteTageWerdenEinzelnNachgeholtUndEineZurueckgestellteUhrLiestNichtsDoppelt) {
    // The logger's memory begins at 18:00 three days ago whatever the time of
    // day, so that only the first run (from noon that day, with its hour of
    // overlap) reaches back beyond it.
    const double heute = std::floor(JetztOle());
    starteBus("demo", Port, QStringLiteral("Demo"), [&](dxsim::Scenario& s) {
        for (dxsim::LoggerConfig& l : s.loggers) {
            if (l.address == 3) {
                l.historyDays = JetztOle() - (heute - 3.0 + 0.75);
            }
        }
    });
    const int i = taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"), false);
    AutoreadAuftrag& a = autoread().auftraege[i];
    a.diagrammDruck = 0;
    a.exportieren = 0;
    a.logger.removeFirst();
    a.logger[0].letzter = heute - 3.0;
    a.logger[0].letzterErfolgreich = heute - 3.0 + 0.5;
    ASSERT_TRUE(SpeichereAutoreadAuftraege());

    QStringList nominale;
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        pass();
        uhr_.vorstellen(1000);
        nominale << AllgemeinesDatum(autoread().auftraege[i].logger[0].letzter);
    }
    EXPECT_EQ(nominale, (QStringList{AllgemeinesDatum(heute - 2.0), AllgemeinesDatum(heute - 1.0),
                                     AllgemeinesDatum(heute), AllgemeinesDatum(heute)}));
    // The logger keeps three days: the first run starts at its oldest value
    // and says the memory does not reach back far enough.
    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 4) << zeilen.join('\n').toStdString();
    EXPECT_TRUE(zeilen[0].endsWith(":  " + LadeText(803))) << zeilen[0].toStdString();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(zeilen[k + 1].contains("Success, scheduled time " + AllgemeinesDatum(heute - 2.0 + k)))
            << zeilen[k + 1].toStdString();
    }
    // Each run read up to its own nominal time.
    EXPECT_LE(autoread().auftraege[i].logger[0].letzterErfolgreich, heute + 1e-6);
    EXPECT_EQ(dateien(ausgabe_).size(), 4);

    // The clock goes back a day: nothing is due again.
    uhr_.stelle(uhr_.jetzt().addDays(-1));
    pass();
    EXPECT_EQ(bericht().size(), 4);
}

TEST_F(AutoreadSim, EineVerbindungDieDreimalNichtAufgehtMeldetJedenVersuchUndBehaeltDieZeiten) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    portlist::TrageVerbindungEin(QStringLiteral("Gone"), TotePort, 2, verbindungsSpeicherDatei(),
                                 dateiPasswoerter());
    const int i = taeglicherAuftrag(QStringLiteral("Gone"), ausgabe_ + QStringLiteral("/x"));
    const double nominal =
        NaechsterPlanzeitpunkt(autoread().auftraege[i], autoread().auftraege[i].logger[0].letzter);

    pass();

    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 4) << zeilen.join('\n').toStdString();
    for (int versuch = 1; versuch <= 3; ++versuch) {
        EXPECT_TRUE(ohneZeit(zeilen[versuch - 1]).startsWith("Autoread job Nightly: "));
        EXPECT_TRUE(zeilen[versuch - 1].endsWith(" - Connection could not be opened, attempt " +
                                                 QString::number(versuch)))
            << zeilen[versuch - 1].toStdString();
    }
    EXPECT_EQ(ohneZeit(zeilen[3]), "Autoread job Nightly: Job ended");
    LeseAutoreadAuftraege();
    for (const AutoreadLoggerEintrag& l : autoread().auftraege[i].logger) {
        EXPECT_NEAR(l.letzter, nominal, 1e-6);
        EXPECT_EQ(l.letzterErfolgreich, 0.0);
    }
    EXPECT_EQ(dateien(ausgabe_), QStringList{QStringLiteral("report.txt")});
    // Between the attempts the run waited 10 s each.
    EXPECT_GE(uhr_.geschlafen(), 20'000);
}

TEST_F(AutoreadSim, EinLoggerDerMittenImLesenVerschwindetWirdGemeldetUndDerLaufGehtWeiter) {
    // The line goes away while the first logger's memory is being read.
    starteBus("demo", Port, QStringLiteral("Demo"), [](dxsim::Scenario& s) { s.faults.unplugAfter = 80; });
    taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"));

    pass();

    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join('\n').toStdString();
    EXPECT_TRUE(ohneZeit(zeilen[0]).startsWith(
        "Autoread job Nightly: Demo\\05212345: Reading of the logger was cancelled ("))
        << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[0].endsWith(".pv1"));
    // The second logger was still tried: its identifier no longer answers.
    EXPECT_TRUE(ohneZeit(zeilen[1]).startsWith("Autoread job Nightly: Demo\\00254321: "))
        << zeilen[1].toStdString();
    EXPECT_FALSE(autoread().laeuft);
}

TEST_F(AutoreadSim, DieVerbindungDesBenutzersWirdFuerDenLaufGeschlossenUndDanachWiederGeoeffnet) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    starteBus("demo", ZweiterPort, QStringLiteral("Office"));
    taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"));
    // The user works on the office bus.
    ASSERT_GE(VerbindungOeffnenLokal(ZweiterPort, 2), 0);
    verbindung().AnschlussName = QStringLiteral("Office");
    meldungen_.antworte(Meldungen::AntwortOk);

    pass();

    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen_.meldungenNur()[0].text.startsWith(LadeText(816)));
    EXPECT_EQ(bericht().size(), 2);
    EXPECT_TRUE(bericht()[1].contains(LadeText(884)));
    // The user's connection is back, on its own port.
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_EQ(verbindung().AnschlussName, QStringLiteral("Office"));
    std::int32_t id = 0;
    std::int16_t status = 0;
    {
        std::int16_t achtung = 0;
        double wert = 0;
        status = DXTransmit(1, 12, &achtung, &wert, &id);
    }
    EXPECT_GE(status, 0);
    // The run waited 5 s after closing it.
    EXPECT_GE(uhr_.geschlafen(), 5'000);
}

TEST_F(AutoreadSim, DieFrageVerschiebtDenLaufUmFuenfMinuten) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    starteBus("demo", ZweiterPort, QStringLiteral("Office"));
    taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"));
    ASSERT_GE(VerbindungOeffnenLokal(ZweiterPort, 2), 0);
    verbindung().AnschlussName = QStringLiteral("Office");
    meldungen_.antworte(Meldungen::AntwortAbbrechen);

    pass();
    EXPECT_TRUE(bericht().isEmpty());
    EXPECT_TRUE(verbindung().VerbindungOffen);
    // Within five minutes nothing is asked again.
    uhr_.vorstellen(4 * 60 * 1000);
    pass();
    EXPECT_EQ(meldungen_.meldungenNur().size(), 1u);
}

TEST_F(AutoreadSim, EinModemAuftragWaehltMitDemGespeichertenPasswort) {
    starteBus("modem", Port, QStringLiteral("unused"));
    const int i = taeglicherAuftrag(QStringLiteral("Remote"), ausgabe_ + QStringLiteral("/pump"));
    AutoreadVerbindung v;
    v.name = QStringLiteral("Remote");
    v.port = Port;
    v.wandler = 2;
    v.modem = true;
    v.telefon = QStringLiteral("0301234567");
    v.passwort = GeheimerText("geheim");
    AutoreadBusUmgebung u(
        [v](const QString& name) { return name == v.name ? std::optional(v) : std::nullopt; },
        AutoreadDiagrammDrucker(false));
    autoread().auftraege[i].diagrammDruck = 0;

    AutoreadTimerSchritt(u);

    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join('\n').toStdString();
    EXPECT_TRUE(zeilen[0].contains("Remote\\05212345: Success")) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].contains("Remote\\00254321: Success")) << zeilen[1].toStdString();
    // The run hung up afterwards.
    EXPECT_FALSE(verbindung().VerbindungOffen);
    // No password was asked for.
    EXPECT_TRUE(meldungen_.meldungenNur().empty());
}

#ifdef VENTOLO_CLI_PFAD
// ventolo-cli autoread --once runs the same pass: the same files and lines.
TEST_F(AutoreadSim, VentoloCliSchreibtDieselbenDateienUndZeilenWieDerLaufDesProgramms) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    const QString programm = ausgabe_ + QStringLiteral("/programm");
    const QString cli = ausgabe_ + QStringLiteral("/cli");
    QDir().mkpath(programm);
    QDir().mkpath(cli);
    const int i = taeglicherAuftrag(QStringLiteral("Demo"), programm + QStringLiteral("/cold"));
    const auto logger = autoread().auftraege[i].logger;
    pass();
    const QStringList programmZeilen = bericht();

    // The same job again, due again, writing into the other folder.
    autoread().auftraege[i].datei = cli + QStringLiteral("/cold");
    autoread().auftraege[i].logger = logger;
    ASSERT_TRUE(SpeichereAutoreadAuftraege());
    QFile::remove(autoread().protokoll);
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(VENTOLO_CLI_PFAD), {QStringLiteral("--language"), QStringLiteral("ENG"),
                                               QStringLiteral("autoread"), QStringLiteral("--once")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList cliZeilen = bericht();

    EXPECT_EQ(dateien(cli), dateien(programm));
    ASSERT_EQ(cliZeilen.size(), programmZeilen.size());
    for (int k = 0; k < cliZeilen.size(); ++k) {
        EXPECT_EQ(ohneZeit(cliZeilen[k]).replace(cli, programm), ohneZeit(programmZeilen[k]));
    }
    LeseAutoreadAuftraege();
    for (const AutoreadLoggerEintrag& l : autoread().auftraege[i].logger) {
        EXPECT_GT(l.letzter, std::floor(JetztOle()));
    }
}

// Jobs on two ports run side by side, each port on a thread of its own.
TEST_F(AutoreadSim, VentoloCliLiestAuftraegeAufZweiPortsNebeneinander) {
    starteBus("demo", Port, QStringLiteral("Demo"));
    starteBus("demo", ZweiterPort, QStringLiteral("Office"));
    const int erster = taeglicherAuftrag(QStringLiteral("Demo"), ausgabe_ + QStringLiteral("/cold"));
    AutoreadAuftrag zweiter = autoread().auftraege[erster];
    zweiter.name = QStringLiteral("Office");
    zweiter.anschluss = QStringLiteral("Office");
    zweiter.datei = ausgabe_ + QStringLiteral("/office");
    zweiter.diagrammDruck = 0;
    FuegeAutoreadAuftragHinzu(zweiter);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());

    QProcess p;
    p.start(QStringLiteral(VENTOLO_CLI_PFAD), {QStringLiteral("--language"), QStringLiteral("ENG"),
                                               QStringLiteral("autoread"), QStringLiteral("--once")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QStringList zeilen = bericht();
    for (QString& z : zeilen) {
        z = ohneZeit(z);
        z.truncate(z.indexOf(QStringLiteral(": Success")));
    }
    zeilen.sort();
    EXPECT_EQ(zeilen, (QStringList{
                          "Autoread job Nightly: Demo\\00254321", "Autoread job Nightly: Demo\\05212345",
                          "Autoread job Office: Office\\00254321", "Autoread job Office: Office\\05212345"}));
    EXPECT_EQ(QDir(ausgabe_).entryList({QStringLiteral("*.pv1")}, QDir::Files).size(), 4);
    // The diagrams of the first job were drawn on the main thread.
    EXPECT_EQ(QDir(ausgabe_).entryList({QStringLiteral("cold_*.pdf")}, QDir::Files).size(), 3);
    LeseAutoreadAuftraege();
    for (int i : {0, 1}) {
        for (const AutoreadLoggerEintrag& l : autoread().auftraege[i].logger) {
            EXPECT_GT(l.letzterErfolgreich, 0.0);
        }
    }
}
#endif

} // namespace
