#pragma once

// Automatic reading against the simulated bus: the profile of testsupport's
// AutoreadSimProfil, a daily job over two loggers of the demo bus, the
// program's pass and its report lines.

#include "AutoreadSimProfil.h"
#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "autoread/Autoread.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadDiagramm.h"
#include "autoread/AutoreadLauf.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/Verbindung.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "dxlink32.h"
#include "dxsim/Simulator.h"
#include "portlist/Vorbelegung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
QT_END_NAMESPACE

constexpr int Port = 70;        // the demo bus
constexpr int ZweiterPort = 71; // a second bus (the user's own connection)
constexpr int TotePort = 72;    // a device that does not exist

constexpr std::uint32_t Logger1 = 0x05212345; // address 1, two channels
constexpr std::uint32_t Logger3 = 0x00254321; // address 3, one channel

class AutoreadSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profil_.gueltig());
        ausgabe_ = profil_.ausgabe();
    }

    // Starts a simulated bus on a port number and enters it in the connection list.
    dxsim::Simulator& starteBus(const std::string& szenario, int port, const QString& name,
                                const std::function<void(dxsim::Scenario&)>& aendern = {}) {
        std::string fehler;
        dxsim::Simulator* sim = profil_.starteBus(szenario, port, name, aendern, &fehler);
        EXPECT_TRUE(sim) << fehler;
        if (sim == nullptr) {
            throw std::runtime_error(fehler);
        }
        return *sim;
    }

    std::shared_ptr<portlist::PasswortSpeicher> dateiPasswoerter() const {
        return portlist::dateiPasswortSpeicher(einstellungsOrdner() +
                                               QStringLiteral("/ConnectionsStore.passwords"));
    }

    // A daily job at midnight over the two loggers, due since today 00:00.
    int taeglicherAuftrag(const QString& anschluss, const QString& ziel, bool alleDaten = true) {
        AutoreadAuftrag a;
        a.name = QStringLiteral("Nightly");
        a.anschluss = anschluss;
        a.datei = ziel;
        a.exportieren = 1;
        a.diagrammDruck = 1;
        a.zyklus = ZyklusTaeglich;
        a.zyklusZeit = 0.0;
        a.daten = alleDaten ? DatenAlle : UeberlappungStunde;
        const double gestern = std::floor(JetztOle()) - 1.0;
        a.logger = {{Logger1, 1, gestern, 0.0}, {Logger3, 3, gestern, 0.0}};
        autoread().aktiv = true;
        autoread().protokoll = ausgabe_ + QStringLiteral("/report.txt");
        const int i = FuegeAutoreadAuftragHinzu(a);
        EXPECT_TRUE(SpeichereAutoreadAuftraege());
        return i;
    }

    // The pass as the program's timer runs it (diagrams to PDF files).
    void pass() {
        AutoreadBusUmgebung u(&AutoreadVerbindungAusListe, AutoreadDiagrammDrucker(false));
        AutoreadTimerSchritt(u);
    }

    QStringList bericht() const { return AutoreadSimProfil::bericht(); }
    QStringList dateien(const QString& ordner) const { return AutoreadSimProfil::dateien(ordner); }

    ScriptedMeldungen meldungen_;
    // The loggers' clocks run on the real time: the program's starts there.
    FakeUhr uhr_{QDateTime::currentDateTime()};
    // Last, so that it closes the connection and stops the buses while the
    // test clock is still installed.
    AutoreadSimProfil profil_{TotePort};
    QString ausgabe_;
};

// The run's line for a logger, without its leading date and time.
inline QString ohneZeit(const QString& zeile) {
    static const QRegularExpression zeit(QStringLiteral("^\\S+ \\S+ "));
    static const QRegularExpression nominal(QStringLiteral("scheduled time \\S+ \\S+,"));
    QString z = zeile;
    z.remove(zeit);
    z.replace(nominal, QStringLiteral("scheduled time <N>,"));
    return z;
}
