// A modem line whose remote site hangs up at random points of a memory read.
//
// Memory reads through the program's reading engine over the simulated modem:
// the remote site hangs up at a random request of the read, inside a random
// part of its reply. Each read must keep only values the logger recorded,
// report an error, and leave the port closed, so that the next dial opens it
// again. Then an automatic-reading pass with two jobs: the first over a modem
// that hangs up while the values come, the second on a local bus. The first
// job's failure is reported and its times do not move past what was read; the
// second job reads as if nothing had happened.
//
// VENTOLO_ABBRUECHE sets the number of dropped reads (default 2),
// VENTOLO_LAEUFE the number of automatic-reading passes (default 1),
// VENTOLO_SAAT the seed of the drop points.

#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"

#include "AutoreadSimHilfe.h"
#include "LeseHilfe.h"
#include "LiveLoggerSimHilfe.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

using Uhrzeit = std::chrono::steady_clock;

double sekundenSeit(Uhrzeit::time_point t) {
    return std::chrono::duration<double>(Uhrzeit::now() - t).count();
}

// ---- memory reads through the engine ---------------------------------------------------

class ModemLesung : public LiveSimBus {
protected:
    static constexpr std::int16_t Adresse = 1;
    static constexpr int Intervall = 60;
    static constexpr int Werte = 2000;

    void SetUp() override {
        LiveSimBus::SetUp();

        dxsim::LoggerConfig l;
        l.id = 0x05212341u;
        l.address = Adresse;
        l.interval = Intervall;
        l.historyDays = (Werte - 1) * Intervall / 86400.0;
        l.capacity = 100000;
        l.channels.clear();
        for (int k = 0; k < 2; ++k) {
            dxsim::ChannelConfig c;
            c.name = "K" + std::to_string(k + 1);
            c.base = 10.0 + 5 * k;
            c.dp = 1;
            c.errorRate = 0.02;
            l.channels.push_back(c);
        }
        dxsim::ModemConfig m;
        m.connectDelayMs = 20;
        m.numbers["0305550000"] = dxsim::DialTarget{true, dxsim::PasswordPrompt::None, ""};
        dxsim::Scenario s;
        s.converter = 2;
        s.latencyMs = 0;
        s.loggers = {l};
        s.modem = m;
        starte(std::make_unique<dxsim::Simulator>(std::move(s)));
        sim->setLogSink([this](const std::string& zeile) {
            if (zeile.find("remote site hung up") != std::string::npos)
                ++aufgelegt;
        });
        // The fixture opened the port as a local line; here it is dialled.
        DXCloseCom();
        ASSERT_TRUE(waehle());

        live.titel = QStringLiteral("Logger 1");
        ASSERT_TRUE(live.Oeffnen(Adresse));
        EinstellungenVorDemLesen(live);
        vorlage = dokument;
        vorlageStand = live.stand;
        for (int k = 0; k < 2; ++k)
            soll[std::size_t(k)] = sim->recordedValues(Adresse, k);
        ASSERT_EQ(soll[0].size(), std::size_t(Werte));

        // A whole read on the standing line: how many telegrams a read takes.
        bus.leeren();
        std::string warum;
        ASSERT_EQ(einmalLesen(warum), Ausgang::Genau) << warum;
        telegrammeJeLesung = int(bus.telegramme.size());
        ASSERT_GT(telegrammeJeLesung, 10);
        ASSERT_TRUE(verbindung().VerbindungOffen);
    }

    // Dials the site as the program does; false when no connection came.
    bool waehle() {
        RemoteParameter p;
        p.port = Port;
        p.wandler = 2;
        p.telefonnummer = QStringLiteral("0305550000");
        p.name = QStringLiteral("Station");
        p.meldungenZeigen = false;
        p.passwort.lesen = [] { return GeheimerText(); };
        p.passwort.schreiben = [](const GeheimerText&) {};
        return VerbindungOeffnenRemote(p) >= 0 && verbindung().VerbindungOffen;
    }

    Ausgang einmalLesen(std::string& warum) {
        dokument = vorlage;
        live.stand = vorlageStand;
        lesezustand() = Lesezustand{};
        double start = dokument.LoggerStart;
        double stopp = dokument.LoggerStopp;
        LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
        return LesungBewerten(dokument, soll, Intervall, Werte, lesezustand().LeseAbgebrochen, warum);
    }

    LoggerDokument dokument;
    LiveLogger live{dokument};
    LoggerDokument vorlage;
    LiveLoggerStand vorlageStand;
    StilleBegleitung begleitung;
    std::vector<std::vector<double>> soll = std::vector<std::vector<double>>(2);
    int telegrammeJeLesung = 0;
    std::atomic<int> aufgelegt{0};
};

TEST_F(ModemLesung, AbbruchBehaeltDieWerteMeldetUndSchliesstDenPort) {
    const int abbrueche = int(zahlAusUmgebung("VENTOLO_ABBRUECHE", 2));
    const auto saat = std::uint32_t(zahlAusUmgebung("VENTOLO_SAAT", 19));
    std::mt19937 zufall(saat);

    std::map<Ausgang, int> zaehler;
    std::map<std::int16_t, int> fehlercodes;
    int portOffen = 0;
    int ohneAbbruch = 0;
    std::int64_t werteGehalten = 0;
    double lesenSekunden = 0;
    double laengsteLesung = 0;
    double waehlenSekunden = 0;
    const auto beginn = Uhrzeit::now();
    for (int i = 0; i < abbrueche; ++i) {
        SCOPED_TRACE("drop " + std::to_string(i + 1));
        if (!verbindung().VerbindungOffen) {
            // The port that the dropped read left closed opens again.
            const auto t = Uhrzeit::now();
            ASSERT_TRUE(waehle()) << "the port could not be dialled again";
            waehlenSekunden += sekundenSeit(t);
        }
        // Somewhere among the telegrams of a read, inside a random part of its reply.
        const int nach = int(zufall() % std::uint32_t(telegrammeJeLesung));
        sim->setFaults({.seed = std::uint32_t(zufall()), .modemDropAfter = nach});

        aufgelegt = 0;
        const auto t = Uhrzeit::now();
        std::string warum;
        const Ausgang a = einmalLesen(warum);
        const double dauer = sekundenSeit(t);
        lesenSekunden += dauer;
        laengsteLesung = std::max(laengsteLesung, dauer);
        werteGehalten += dokument.P_Daten_Datensaetze();

        if (aufgelegt.exchange(0) == 0) {
            // The read took fewer telegrams than the drop point: nothing to check here.
            ++ohneAbbruch;
            continue;
        }
        ++zaehler[a];
        if (lesezustand().LeseAbgebrochen)
            ++fehlercodes[lesezustand().LeseFehlercode];
        EXPECT_NE(a, Ausgang::Falsch) << "after " << nach << " telegrams: " << warum;
        EXPECT_NE(a, Ausgang::KurzOhneFehler) << "after " << nach << " telegrams: " << warum;

        // The program no longer shows the connection, and the library holds no port.
        const bool offen = verbindung().VerbindungOffen;
        portOffen += offen ? 1 : 0;
        EXPECT_FALSE(offen) << "after " << nach << " telegrams the connection is still shown open";
        EXPECT_EQ(DXCloseCom(), -21) << "after " << nach << " telegrams the library still held the port";
        VerbindungSchliessen();
    }

    std::printf("%d reads of %d values x 2 channels over a modem that hangs up at a random telegram "
                "(of %d):\n",
                abbrueche, Werte, telegrammeJeLesung);
    for (const auto& [a, n] : zaehler)
        std::printf("  %6d  %s\n", n, name(a));
    for (const auto& [code, n] : fehlercodes)
        std::printf("          error %d: %d\n", code, n);
    std::printf("  %6d  the read ended before the drop point\n", ohneAbbruch);
    std::printf("  %6d  connection still open after the drop\n", portOffen);
    std::printf("  records kept over all reads: %lld\n", static_cast<long long>(werteGehalten));
    std::printf("  time: %.1f s in all, reads %.1f s (longest %.2f s), dialling again %.1f s\n",
                sekundenSeit(beginn), lesenSekunden, laengsteLesung, waehlenSekunden);
}

// ---- an automatic-reading pass -----------------------------------------------------------

// The pass as the program runs it, but the remote site hangs up after a
// random number of the first job's block telegrams once its values begin to
// come.
class AbbrechendeUmgebung : public AutoreadBusUmgebung {
public:
    AbbrechendeUmgebung(AutoreadVerbindungsliste liste, dxsim::Simulator& modem, std::mt19937& zufall)
        : AutoreadBusUmgebung(std::move(liste), {}), modem_(modem), zufall_(zufall) {}

    std::unique_ptr<LeseBegleitung> leseBegleitung() override {
        class Begleitung : public StilleBegleitung {
        public:
            explicit Begleitung(AbbrechendeUmgebung& u) : u_(u) {}
            void beginnen(const QString&) override {
                if (verbindung().VerbindungRemote && !u_.scharf_) {
                    u_.scharf_ = true;
                    u_.nach_ = int(u_.zufall_() % 22); // the blocks of a whole read of the first logger
                    u_.modem_.setFaults({.seed = std::uint32_t(u_.zufall_()), .modemDropAfter = u_.nach_});
                }
            }

        private:
            AbbrechendeUmgebung& u_;
        };
        return std::make_unique<Begleitung>(*this);
    }

    int nach() const { return nach_; }

private:
    dxsim::Simulator& modem_;
    std::mt19937& zufall_;
    bool scharf_ = false;
    int nach_ = -1;
};

class ModemAutoread : public AutoreadSim {};

TEST_F(ModemAutoread, DerLaufMeldetDenAbbruchUndLiestDenNaechstenAuftrag) {
    const int laeufe = int(zahlAusUmgebung("VENTOLO_LAEUFE", 1));
    std::mt19937 zufall(std::uint32_t(zahlAusUmgebung("VENTOLO_SAAT", 19)));
    dxsim::Simulator& modem = starteBus("modem", Port, QStringLiteral("unused"),
                                        [](dxsim::Scenario& s) { s.modem->connectDelayMs = 50; });
    dxsim::Simulator& lokal = starteBus("demo", ZweiterPort, QStringLiteral("Demo"));
    AutoreadVerbindung fern;
    fern.name = QStringLiteral("Remote");
    fern.port = Port;
    fern.wandler = 2;
    fern.modem = true;
    fern.telefon = QStringLiteral("0301234567");
    fern.passwort = GeheimerText("geheim");
    const AutoreadVerbindungsliste liste = [fern](const QString& name) {
        return name == fern.name ? std::optional(fern) : AutoreadVerbindungAusListe(name);
    };
    std::map<QString, int> ausgaenge;
    const auto beginn = Uhrzeit::now();
    for (int lauf = 0; lauf < laeufe; ++lauf) {
        SCOPED_TRACE("pass " + std::to_string(lauf + 1));
        // Two jobs due now: the remote site, then the local bus.
        autoread() = AutoreadZustand{};
        QFile::remove(ausgabe_ + QStringLiteral("/report.txt"));
        for (const QString& f : dateien(ausgabe_))
            QFile::remove(ausgabe_ + QLatin1Char('/') + f);
        const QString fernZiel = ausgabe_ + QStringLiteral("/pump");
        const QString lokalZiel = ausgabe_ + QStringLiteral("/cold");
        const int i = taeglicherAuftrag(QStringLiteral("Remote"), fernZiel);
        const int k = taeglicherAuftrag(QStringLiteral("Demo"), lokalZiel);
        autoread().auftraege[i].name = QStringLiteral("Pump");
        autoread().auftraege[i].diagrammDruck = 0;
        autoread().auftraege[k].diagrammDruck = 0;
        ASSERT_TRUE(SpeichereAutoreadAuftraege());
        modem.setFaults({});
        const double jetzt = JetztOle();

        AbbrechendeUmgebung u(liste, modem, zufall);
        AutoreadTimerSchritt(u);

        const QStringList zeilen = bericht();
        ASSERT_EQ(zeilen.size(), 4) << zeilen.join('\n').toStdString();
        // The first job: the logger whose read was cut off is reported as such, or as
        // having no data when the line went before its first value; never as a success.
        const QString erste = ohneZeit(zeilen[0]);
        const QString cancelled = "Autoread job Pump: Remote\\05212345: " + LadeText(886) + " (";
        const QString keineDaten = "Autoread job Pump: Remote\\05212345: " + LadeText(885);
        if (erste.startsWith(cancelled)) {
            EXPECT_TRUE(erste.contains(FehlerText(-53))) << erste.toStdString();
            ++ausgaenge[QStringLiteral("first logger: read cancelled, values kept in its file")];
        } else {
            EXPECT_EQ(erste, keineDaten) << "drop after " << u.nach() << " blocks";
            ++ausgaenge[QStringLiteral("first logger: no data (the line went before the first value)")];
        }
        // Its second logger cannot be reached over the line that is gone.
        EXPECT_TRUE(ohneZeit(zeilen[1]).startsWith("Autoread job Pump: Remote\\00254321: "))
            << zeilen[1].toStdString();
        EXPECT_TRUE(zeilen[1].endsWith(FehlerText(-53))) << zeilen[1].toStdString();
        // The second job reads as if nothing had happened.
        EXPECT_TRUE(ohneZeit(zeilen[2]).startsWith("Autoread job Nightly: Demo\\05212345: " + LadeText(884)))
            << zeilen[2].toStdString();
        EXPECT_TRUE(ohneZeit(zeilen[3]).startsWith("Autoread job Nightly: Demo\\00254321: " + LadeText(884)))
            << zeilen[3].toStdString();
        EXPECT_FALSE(verbindung().VerbindungOffen);
        EXPECT_FALSE(autoread().laeuft);

        // The second job's files hold every value its loggers recorded.
        for (const auto& [adresse, zeile] : {std::pair{1, zeilen[2]}, std::pair{3, zeilen[3]}}) {
            LoggerDokument d;
            d.Filename = zeile.section(QStringLiteral(", "), -1);
            ASSERT_TRUE(DateiLesen(d)) << d.Filename.toStdString();
            const std::vector<double> werte = lokal.recordedValues(adresse, 0);
            EXPECT_EQ(d.P_Daten_Datensaetze(), static_cast<std::int32_t>(werte.size())) << adresse;
        }

        // The first job's logger: what its file holds is exact, and its last successful time is
        // the last value kept, not the logger's newest one.
        LeseAutoreadAuftraege();
        const AutoreadLoggerEintrag& eins = autoread().auftraege[i].logger[0];
        const AutoreadLoggerEintrag& zwei = autoread().auftraege[i].logger[1];
        EXPECT_EQ(zwei.letzterErfolgreich, 0.0) << "the unreachable logger's time moved";
        if (erste.startsWith(cancelled)) {
            LoggerDokument d;
            d.Filename = erste.section(QStringLiteral(", "), -1);
            ASSERT_TRUE(DateiLesen(d)) << d.Filename.toStdString();
            const std::vector<std::vector<double>> soll = {modem.recordedValues(1, 0),
                                                           modem.recordedValues(1, 1)};
            std::string warum;
            const std::int32_t n = gehaltenGenau(d, soll, 900, warum);
            EXPECT_GT(n, 0) << warum;
            EXPECT_LT(n, static_cast<std::int32_t>(soll[0].size()))
                << "the whole memory although the line went";
            EXPECT_NEAR(eins.letzterErfolgreich, LoggerzeitZuLokal(d.P_Daten_T(d.P_Daten_Datensaetze())),
                        1.0 / 86400.0);
            EXPECT_LT(eins.letzterErfolgreich, jetzt - 900.0 / 86400.0);
        } else {
            EXPECT_EQ(eins.letzterErfolgreich, 0.0);
        }
    }
    std::printf("The report of the last pass:\n");
    for (const QString& zeile : bericht())
        std::printf("  %s\n", zeile.toStdString().c_str());
    std::printf(
        "%d automatic-reading passes, the remote site hanging up while the first job's values come:\n",
        laeufe);
    for (const auto& [a, n] : ausgaenge)
        std::printf("  %6d  %s\n", n, a.toStdString().c_str());
    std::printf("  time: %.1f s\n", sekundenSeit(beginn));
}

} // namespace
