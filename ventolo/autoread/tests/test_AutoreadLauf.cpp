#include "AutoreadTestProfil.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadLauf.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

// What the scripted logger at one bus address does when the run reaches it.
struct FakeLogger {
    int kennung = 0; // status of the identifier command
    bool schliesstSich = false;
    int datensaetze = 100;
    double zykluszeit = 600.0;
    std::optional<double> frueheste = ZuOleDatum(QDate(2023, 1, 1), QTime(0, 0));
    double start = ZuOleDatum(QDate(2023, 6, 1), QTime(0, 0));
    double stopp = ZuOleDatum(QDate(2024, 1, 15), QTime(11, 50));
    bool neueDaten = true;
    AutoreadLesung lesung;
    int speicherFehler = 0;
    bool exportOk = true;
    int serien = 1;
    QSet<int> druckFehler;
    double letzteZeit = ZuOleDatum(QDate(2024, 1, 15), QTime(11, 50));
};

struct Lesung {
    int adresse;
    double start;
    double stop;
};

class FakeUmgebung;

class FakeFenster : public AutoreadFenster {
public:
    FakeFenster(FakeUmgebung& u, int adresse);
    bool selbstGeschlossen() const override { return l_.schliesstSich; }
    int datensaetze() const override { return l_.datensaetze; }
    double zykluszeit() const override { return l_.zykluszeit; }
    std::optional<double> fruehesteZeit() override { return l_.frueheste; }
    double loggerStart() const override { return l_.start; }
    double loggerStopp() const override { return l_.stopp; }
    AutoreadLesung lese(double start, double stop) override;
    bool geaendert() const override { return geaendert_; }
    void setzeGeaendert(bool g) override { geaendert_ = g; }
    int datenSerien() const override { return l_.serien; }
    double letzteDatenZeit() const override { return l_.letzteZeit; }
    int speichere(const QString& datei) override;
    bool exportiere(const QString& datei, QString& fehler) override;
    bool druckeDiagramm(int serie, const QString& titel, QString& fehler) override;
    void schliesse() override;

private:
    void schreibe(const QString& datei, const QByteArray& inhalt);

    FakeUmgebung& u_;
    int adresse_;
    FakeLogger l_;
    bool geaendert_ = false;
};

// The program around the run: a connection list, one open connection at a
// time, scripted loggers; every call that changes something is logged.
class FakeUmgebung : public AutoreadUmgebung {
public:
    QStringList log;
    bool offen = false;
    QString gewaehlt;
    QMap<QString, AutoreadVerbindung> liste;
    QMap<QString, QList<bool>> fehlschlaege; // per connection: failing attempts in order
    QMap<int, FakeLogger> logger;
    std::vector<Lesung> lesungen;
    bool lesenLaeuft = false;
    bool werkzeugleiste = true;
    QStringList status;
    QString druckTitel;

    void verbindung(const QString& name, bool modem = false) {
        AutoreadVerbindung v;
        v.name = name;
        v.modem = modem;
        v.zusatzVerzoegerung = 7;
        liste.insert(name, v);
    }

    bool leseAktiv() const override { return lesenLaeuft; }
    void brecheLesenAb() override { log << QStringLiteral("abbrechen"); }
    bool verbindungOffen() const override { return offen; }
    QString gewaehlteVerbindung() const override { return gewaehlt; }
    std::optional<AutoreadVerbindung> waehleVerbindung(const QString& name) override {
        if (!liste.contains(name)) {
            return std::nullopt;
        }
        gewaehlt = name;
        return liste.value(name);
    }
    void setzeZusatzVerzoegerung(int) override {}
    int oeffneLokal(const AutoreadVerbindung& v) override { return oeffne(v) ? 0 : -3; }
    bool oeffneModem(const AutoreadVerbindung& v) override { return oeffne(v); }
    void schliesseVerbindung() override {
        log << QStringLiteral("schliesse");
        offen = false;
    }
    QString fehlerText(int code) const override { return QStringLiteral("code %1").arg(code); }
    QString modemFehlerText() const override { return QStringLiteral("NO CARRIER"); }
    int leseKennung(int adresse) override {
        log << QStringLiteral("kennung %1").arg(adresse);
        return logger.value(adresse).kennung;
    }
    std::unique_ptr<AutoreadFenster> oeffneLoggerFenster(const QString& titel, int adresse) override {
        log << QStringLiteral("fenster ") + titel;
        return std::make_unique<FakeFenster>(*this, adresse);
    }
    void zeigeWerkzeugleiste(bool sichtbar) override { werkzeugleiste = sichtbar; }
    void zeigeStatus() override { status << AutoreadStatusText(); }
    void schliesseDialoge() override {}

private:
    bool oeffne(const AutoreadVerbindung& v) {
        QList<bool>& f = fehlschlaege[v.name];
        const bool fehler = !f.isEmpty() && f.takeFirst();
        log << QStringLiteral("oeffne ") + v.name + (fehler ? QStringLiteral(" fehler") : QString());
        offen = !fehler;
        return !fehler;
    }
};

FakeFenster::FakeFenster(FakeUmgebung& u, int adresse)
    : u_(u), adresse_(adresse), l_(u.logger.value(adresse)) {}

AutoreadLesung FakeFenster::lese(double start, double stop) {
    u_.log << QStringLiteral("lese %1").arg(adresse_);
    u_.lesungen.push_back({adresse_, start, stop});
    geaendert_ = l_.neueDaten;
    return l_.lesung;
}

void FakeFenster::schreibe(const QString& datei, const QByteArray& inhalt) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << datei.toStdString();
    f.write(inhalt);
}

int FakeFenster::speichere(const QString& datei) {
    u_.log << QStringLiteral("speichere ") + QFileInfo(datei).fileName();
    if (l_.speicherFehler != 0) {
        // A save that breaks off half way leaves a piece behind.
        schreibe(datei, "halb");
        return l_.speicherFehler;
    }
    schreibe(datei, QStringLiteral("pv1 %1 %2").arg(adresse_).arg(u_.log.size()).toUtf8());
    return 0;
}

bool FakeFenster::exportiere(const QString& datei, QString& fehler) {
    u_.log << QStringLiteral("exportiere ") + QFileInfo(datei).fileName();
    if (!l_.exportOk) {
        schreibe(datei, "halb");
        fehler = QStringLiteral("Error 61: Disk full");
        return false;
    }
    schreibe(datei, QStringLiteral("csv %1 %2").arg(adresse_).arg(u_.log.size()).toUtf8());
    return true;
}

bool FakeFenster::druckeDiagramm(int serie, const QString& titel, QString& fehler) {
    u_.log << QStringLiteral("drucke %1 %2").arg(adresse_).arg(serie);
    u_.druckTitel = titel;
    if (l_.druckFehler.contains(serie)) {
        fehler = QStringLiteral("Error 482: Printer error");
        return false;
    }
    return true;
}

void FakeFenster::schliesse() {
    u_.log << QStringLiteral("schliesse fenster %1").arg(adresse_);
}

class AutoreadLauf : public AutoreadTestProfil {
protected:
    void SetUp() override {
        AutoreadTestProfil::SetUp();
        ziel_ = profil_.filePath(QStringLiteral("daten"));
        ASSERT_TRUE(QDir().mkpath(ziel_));
        autoread().protokoll = profil_.filePath(QStringLiteral("bericht.txt"));
        autoread().aktiv = true;
        beschaeftigt() = Beschaeftigt{};
        verbindung().LoggerOeffnenAktiv = false;
    }
    void TearDown() override {
        beschaeftigt() = Beschaeftigt{};
        AutoreadTestProfil::TearDown();
    }

    // A job over loggers at the given addresses (identifier 0x0A000000 +
    // address), all with the same last nominal and successful times.
    int auftrag(const QString& name, const QString& anschluss, int zyklus, double zeit, double letzter,
                double erfolgreich, const QList<int>& adressen, int daten = DatenAlle) {
        AutoreadAuftrag a;
        a.name = name;
        a.anschluss = anschluss;
        a.datei = ziel_ + QLatin1Char('/') + name.toLower();
        a.zyklus = zyklus;
        a.zyklusTag = 0;
        a.zyklusZeit = zeit;
        a.daten = daten;
        for (int adresse : adressen) {
            a.logger.append(
                {0x0A000000u + static_cast<std::uint32_t>(adresse), adresse, letzter, erfolgreich});
            if (!u_.logger.contains(adresse)) {
                u_.logger.insert(adresse, FakeLogger{});
            }
        }
        if (!u_.liste.contains(anschluss)) {
            u_.verbindung(anschluss);
        }
        const int i = FuegeAutoreadAuftragHinzu(a);
        EXPECT_TRUE(SpeichereAutoreadAuftraege());
        return i;
    }

    // The report's lines without their leading date and time, which must be there.
    QStringList bericht() const {
        QFile f(autoread().protokoll);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        static const QRegularExpression zeit(
            QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d "));
        QStringList zeilen;
        for (const QString& z : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto m = zeit.match(z);
            EXPECT_TRUE(m.hasMatch()) << z.toStdString();
            zeilen << z.mid(m.capturedLength());
        }
        return zeilen;
    }

    const AutoreadLoggerEintrag& eintrag(int i, int j) const { return autoread().auftraege[i].logger[j]; }
    QString datei(const QString& name) const { return ziel_ + QLatin1Char('/') + name; }

    QString ziel_;
    FakeUmgebung u_;
};

} // namespace

// ---- Due jobs, order, files, times ------------------------------------------------------

TEST_F(AutoreadLauf, WoechentlicherAuftragLaeuftEinmalFuerJedenLogger) {
    // Last read 8 days ago, weekly on Sunday 10:00; the next point was Sunday 14 January.
    const double letzter = ole(2024, 1, 7, 10);
    const double erfolgreich = ole(2024, 1, 7, 9, 50);
    auftrag(QStringLiteral("Woche"), QStringLiteral("Keller"), ZyklusWoechentlich, uhrzeit(10), letzter,
            erfolgreich, {1, 2, 3}, UeberlappungTag);
    autoread().auftraege[0].zyklusTag = 6;
    for (int a : {1, 2, 3}) {
        u_.logger[a].letzteZeit = ole(2024, 1, 14, 9, 40 + a);
    }

    AutoreadPruefen(u_);

    EXPECT_EQ(u_.log, QStringList({"oeffne Keller", "kennung 1", "fenster Autoread_Woche: 0A000001", "lese 1",
                                   "speichere woche_0A000001__14_01_2024.pv1", "kennung 2",
                                   "fenster Autoread_Woche: 0A000002", "lese 2",
                                   "speichere woche_0A000002__14_01_2024.pv1", "kennung 3",
                                   "fenster Autoread_Woche: 0A000003", "lese 3",
                                   "speichere woche_0A000003__14_01_2024.pv1", "schliesse fenster 1",
                                   "schliesse fenster 2", "schliesse fenster 3", "schliesse"}));
    // The data since the last reading less one day, up to the nominal time
    // (winter: logger time is local time).
    ASSERT_EQ(u_.lesungen.size(), 3u);
    EXPECT_EQ(DatumZuText(u_.lesungen[0].start), QStringLiteral("06.01.2024 09:50:00"));
    EXPECT_EQ(DatumZuText(u_.lesungen[0].stop), QStringLiteral("14.01.2024 10:00:00"));

    const QString p = QStringLiteral("Autoread job Woche: Keller\\0A00000");
    EXPECT_EQ(bericht(), QStringList({p + "1: Success, scheduled time 14.01.2024 10:00:00, " +
                                          datei("woche_0A000001__14_01_2024.pv1"),
                                      p + "2: Success, scheduled time 14.01.2024 10:00:00, " +
                                          datei("woche_0A000002__14_01_2024.pv1"),
                                      p + "3: Success, scheduled time 14.01.2024 10:00:00, " +
                                          datei("woche_0A000003__14_01_2024.pv1")}));
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(DatumZuText(eintrag(0, j).letzter), QStringLiteral("14.01.2024 10:00:00"));
        EXPECT_EQ(eintrag(0, j).letzterErfolgreich, ole(2024, 1, 14, 9, 41 + j));
        EXPECT_TRUE(QFileInfo::exists(datei(QStringLiteral("woche_0A00000%1__14_01_2024.pv1").arg(j + 1))));
    }
    EXPECT_EQ(gespeichert(QStringLiteral("0_2_Letzter")), QStringLiteral("14.01.2024 10:00:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_2_LetzterErfolgreich")), QStringLiteral("14.01.2024 09:43:00"));
    EXPECT_FALSE(autoread().laeuft);
    EXPECT_TRUE(u_.werkzeugleiste);
    EXPECT_EQ(u_.status, QStringList({"Autoread in progress", "Autoread activated"}));
    EXPECT_TRUE(meldungen_.protokoll().empty());

    // Not due again before next Sunday.
    u_.log.clear();
    uhr_.vorstellen(3600'000);
    AutoreadPruefen(u_);
    EXPECT_TRUE(u_.log.isEmpty());
}

TEST_F(AutoreadLauf, FaelligeAuftraegeInIndexReihenfolge) {
    // Daily jobs; job 0 ran today already, jobs 1 and 2 are due. The later job
    // reads all data: its file and times take the time of the run.
    auftrag(QStringLiteral("Heute"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(8), ole(2024, 1, 15, 8), 0,
            {1});
    auftrag(QStringLiteral("Eins"), QStringLiteral("B"), ZyklusTaeglich, uhrzeit(9), ole(2024, 1, 14, 9),
            ole(2024, 1, 14, 8, 55), {2}, UeberlappungStunde);
    auftrag(QStringLiteral("Zwei"), QStringLiteral("C"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {3});
    u_.logger[3].letzteZeit = ole(2024, 1, 15, 11, 58);

    AutoreadPruefen(u_);

    EXPECT_EQ(u_.log,
              QStringList({"oeffne B", "kennung 2", "fenster Autoread_Eins: 0A000002", "lese 2",
                           "speichere eins_0A000002__15_01_2024.pv1", "schliesse fenster 2", "schliesse",
                           "oeffne C", "kennung 3", "fenster Autoread_Zwei: 0A000003", "lese 3",
                           "speichere zwei_0A000003__15_01_2024.pv1", "schliesse fenster 3", "schliesse"}));
    ASSERT_EQ(u_.lesungen.size(), 2u);
    EXPECT_EQ(u_.lesungen[1].start, u_.logger[3].start);
    EXPECT_EQ(u_.lesungen[1].stop, u_.logger[3].stopp);
    EXPECT_EQ(eintrag(0, 0).letzter, ole(2024, 1, 15, 8));
    EXPECT_EQ(eintrag(1, 0).letzter, ole(2024, 1, 15, 9));
    EXPECT_EQ(eintrag(2, 0).letzter, ole(2024, 1, 15, 12));
    EXPECT_EQ(eintrag(2, 0).letzterErfolgreich, ole(2024, 1, 15, 11, 58));
    const QStringList b = bericht();
    ASSERT_EQ(b.size(), 2);
    EXPECT_TRUE(b[1].startsWith(QStringLiteral("Autoread job Zwei: C\\0A000003: Success, scheduled time "
                                               "15.01.2024 12:00:00, ")))
        << b[1].toStdString();
}

TEST_F(AutoreadLauf, FehlgeschlageneSchritteWerdenBerichtetUndDerLaufGehtWeiter) {
    // Daily at 10:00, last run yesterday: N = today 10:00, now = 12:00.
    const double n = ole(2024, 1, 15, 10);
    const double jetzt = ole(2024, 1, 15, 12);
    const double s = ole(2024, 1, 14, 9);
    const double gelesen = ole(2024, 1, 15, 9, 58);
    struct Fall {
        int adresse;
        std::function<void(FakeLogger&)> einrichten;
        QStringList zeilen; // after the logger prefix; "%f" is the data file
        double letzter;
        double erfolgreich;
        bool fensterGeschlossen; // got past its activation and is closed at the end
    };
    const QString f1 = QStringLiteral("Success, scheduled time 15.01.2024 10:00:00, %f");
    const std::vector<Fall> faelle = {
        {1, [](FakeLogger& l) { l.kennung = -5; }, {"code -5"}, jetzt, s, false},
        {2,
         [](FakeLogger& l) { l.schliesstSich = true; },
         {"The logger could not be connected without errors."},
         n,
         s,
         false},
        {3, [](FakeLogger& l) { l.datensaetze = 0; }, {"Error: the data could not be read."}, jetzt, s, true},
        {4, [](FakeLogger& l) { l.neueDaten = false; }, {"Error: the data could not be read."}, n, s, true},
        {5,
         [](FakeLogger& l) { l.speicherFehler = 75; },
         {"Error 75, data could not be saved."},
         jetzt,
         s,
         true},
        {6, [](FakeLogger& l) { l.exportOk = false; }, {"Export file Error 61: Disk full"}, n, s, true},
        {7,
         [](FakeLogger& l) {
             l.serien = 3;
             l.druckFehler = {2};
         },
         {"automatic diagram printout: Diagram could not be printed Error 482: Printer error", f1},
         n,
         gelesen,
         true},
        {8,
         [](FakeLogger& l) {
             l.lesung = {true, -20};
         },
         {"Reading of the logger was cancelled (code -20), %f"},
         n,
         gelesen,
         true},
        {9,
         [](FakeLogger& l) {
             l.lesung = {true, 0};
         },
         {"Reading of the logger was cancelled, %f"},
         n,
         gelesen,
         true},
        {10, [](FakeLogger&) {}, {f1}, n, gelesen, true},
    };
    QList<int> adressen;
    for (const Fall& f : faelle) {
        adressen << f.adresse;
    }
    auftrag(QStringLiteral("Fehler"), QStringLiteral("Haus"), ZyklusTaeglich, uhrzeit(10),
            ole(2024, 1, 14, 10), s, adressen, UeberlappungStunde);
    autoread().auftraege[0].exportieren = 1;
    autoread().auftraege[0].diagrammDruck = 1;
    for (const Fall& f : faelle) {
        FakeLogger& l = u_.logger[f.adresse];
        l.letzteZeit = gelesen;
        f.einrichten(l);
    }

    AutoreadPruefen(u_);

    QStringList erwartet;
    for (const Fall& f : faelle) {
        const QString kennung = LoggerKennungText(0x0A000000u + static_cast<std::uint32_t>(f.adresse));
        const QString praefix =
            QStringLiteral("Autoread job Fehler: Haus\\") + kennung + QStringLiteral(": ");
        const QString dateiname =
            datei(QStringLiteral("fehler_") + kennung + QStringLiteral("__15_01_2024.pv1"));
        for (QString z : f.zeilen) {
            erwartet << praefix + z.replace(QStringLiteral("%f"), dateiname);
        }
    }
    EXPECT_EQ(bericht(), erwartet);

    for (int j = 0; j < static_cast<int>(faelle.size()); ++j) {
        SCOPED_TRACE(faelle[j].adresse);
        EXPECT_EQ(DatumZuText(eintrag(0, j).letzter), DatumZuText(faelle[j].letzter));
        EXPECT_EQ(DatumZuText(eintrag(0, j).letzterErfolgreich), DatumZuText(faelle[j].erfolgreich));
        EXPECT_EQ(u_.log.contains(QStringLiteral("schliesse fenster %1").arg(faelle[j].adresse)),
                  faelle[j].fensterGeschlossen);
    }
    // Each series printed on its own under the logger prefix; the pieces of
    // the failed save and export are gone, nothing else is.
    EXPECT_TRUE(u_.log.contains(QStringLiteral("drucke 7 3")));
    EXPECT_EQ(u_.druckTitel, QStringLiteral("Autoread job Fehler: Haus\\0A00000A: "));
    EXPECT_FALSE(QFileInfo::exists(datei(QStringLiteral("fehler_0A000005__15_01_2024.pv1"))));
    EXPECT_TRUE(QFileInfo::exists(datei(QStringLiteral("fehler_0A000006__15_01_2024.pv1"))));
    EXPECT_FALSE(QFileInfo::exists(datei(QStringLiteral("fehler_0A000006__15_01_2024.csv"))));
    EXPECT_TRUE(QFileInfo::exists(datei(QStringLiteral("fehler_0A00000A__15_01_2024.csv"))));
    // Windows stay open until every logger of the job is done.
    EXPECT_LT(u_.log.indexOf(QStringLiteral("kennung 10")),
              u_.log.indexOf(QStringLiteral("schliesse fenster 3")));
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

// ---- Read range ----------------------------------------------------------------------------

TEST_F(AutoreadLauf, LesebereichUeberlappungUndSommerzeit) {
    // Daily at 14:00; the last success was on Saturday 30 March 2024 (winter
    // time), the nominal point is Sunday 31 March 14:00 (summer time), so the
    // logger, which keeps standard time, reads up to 13:00 of its clock.
    uhr_.stelle(QDateTime(QDate(2024, 4, 2), QTime(12, 0)));
    const double s = ole(2024, 3, 30, 10);
    struct Fall {
        int daten;
        const char* start; // logger time
    };
    const Fall faelle[] = {
        {UeberlappungIntervall, "30.03.2024 09:50:00"}, {UeberlappungStunde, "30.03.2024 09:00:00"},
        {UeberlappungTag, "29.03.2024 10:00:00"},       {UeberlappungWoche, "23.03.2024 10:00:00"},
        {UeberlappungMonat, "29.02.2024 10:00:00"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.daten);
        autoread().anzahl = 0;
        u_.lesungen.clear();
        auftrag(QStringLiteral("S"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(14), ole(2024, 3, 30, 14),
                s, {1}, f.daten);
        u_.logger[1].letzteZeit = ole(2024, 3, 31, 12, 50);
        AutoreadPruefen(u_);
        ASSERT_EQ(u_.lesungen.size(), 1u);
        EXPECT_EQ(DatumZuText(u_.lesungen[0].start), QString::fromLatin1(f.start));
        EXPECT_EQ(DatumZuText(u_.lesungen[0].stop), QStringLiteral("31.03.2024 13:00:00"));
        // The last record's logger time comes back as summer local time.
        EXPECT_EQ(DatumZuText(eintrag(0, 0).letzterErfolgreich), QStringLiteral("31.03.2024 13:50:00"));
        EXPECT_EQ(DatumZuText(eintrag(0, 0).letzter), QStringLiteral("31.03.2024 14:00:00"));
    }
}

TEST_F(AutoreadLauf, SpeicherReichtNichtMehrZurueck) {
    uhr_.stelle(QDateTime(QDate(2024, 1, 20), QTime(12, 0)));
    const double s = ole(2024, 1, 10, 10);
    const QString p = QStringLiteral("Autoread job K: A\\0A000001: ");
    const QString warnung =
        p + QStringLiteral(" Warning: the logger memory does not contain all the data needed for this "
                           "autoread job.");
    struct Fall {
        const char* was;
        std::optional<double> frueheste;
        const char* start; // empty: nothing read
        QStringList zeilen;
        double letzterErfolgreich;
    };
    const QString datei = this->datei(QStringLiteral("k_0A000001__20_01_2024.pv1"));
    const std::vector<Fall> faelle = {
        {"memory starts after the last reading",
         ole(2024, 1, 12, 6),
         "12.01.2024 06:00:00",
         {warnung, p + "Success, scheduled time 20.01.2024 10:00:00, " + datei},
         ole(2024, 1, 20, 9)},
        {"memory starts after the nominal time",
         ole(2024, 1, 20, 11),
         "",
         {warnung, p + "Error: the data could not be read."},
         s},
        {"earliest time not computable",
         std::nullopt,
         "",
         {p + "Error calculating the start of the data", p + "Error: the data could not be read."},
         s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        autoread().anzahl = 0;
        QFile::remove(autoread().protokoll);
        QFile::remove(datei);
        u_.lesungen.clear();
        auftrag(QStringLiteral("K"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 19, 10),
                s, {1}, UeberlappungTag);
        u_.logger[1].frueheste = f.frueheste;
        u_.logger[1].letzteZeit = ole(2024, 1, 20, 9);
        AutoreadPruefen(u_);
        if (*f.start) {
            ASSERT_EQ(u_.lesungen.size(), 1u);
            EXPECT_EQ(DatumZuText(u_.lesungen[0].start), QString::fromLatin1(f.start));
        } else {
            EXPECT_TRUE(u_.lesungen.empty());
        }
        EXPECT_EQ(bericht(), f.zeilen);
        // Either way the logger waits for its next nominal point.
        EXPECT_EQ(eintrag(0, 0).letzter, ole(2024, 1, 20, 10));
        EXPECT_EQ(eintrag(0, 0).letzterErfolgreich, f.letzterErfolgreich);
    }
}

// ---- File names ----------------------------------------------------------------------------

TEST_F(AutoreadLauf, DateinamenNachDatumsreihenfolge) {
    AutoreadAuftrag a;
    a.datei = ziel_ + QStringLiteral("/pre");
    struct Fall {
        int iDate;
        const char* name;
    };
    const Fall faelle[] = {
        {0, "pre_0A000001__03_01_2024"}, {1, "pre_0A000001__01_03_2024"}, {2, "pre_0A000001__2024_03_01"}};
    for (const Fall& f : faelle) {
        Regionalwerte r;
        r.iDate = f.iDate;
        setzeRegionalwerte(r);
        const AutoreadDateinamen n = AutoreadDateiname(a, 0x0A000001u, ole(2024, 3, 1, 10));
        EXPECT_EQ(n.datei, datei(QString::fromLatin1(f.name) + ".pv1"));
        EXPECT_EQ(n.csv, datei(QString::fromLatin1(f.name) + ".csv"));
    }
    // A target that is only a folder gets no "_" before the identifier.
    setzeRegionalwerte(Regionalwerte{});
    a.datei = ziel_ + QLatin1Char('/');
    EXPECT_EQ(AutoreadDateiname(a, 0xBEEFu, ole(2024, 3, 1)).datei, datei("0000BEEF__01_03_2024.pv1"));
    a.singleFile = 1;
    EXPECT_EQ(AutoreadDateiname(a, 0xBEEFu, ole(2024, 3, 1)).datei, datei("0000BEEF.pv1"));
}

TEST_F(AutoreadLauf, WeitereLaeufeAmSelbenTagZaehlenHoch) {
    auftrag(QStringLiteral("Basis"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10),
            0, {1});
    autoread().auftraege[0].exportieren = 1;
    for (int lauf = 0; lauf < 3; ++lauf) {
        autoread().auftraege[0].logger[0].letzter = ole(2024, 1, 14, 10);
        AutoreadPruefen(u_);
    }
    QStringList gespeichert;
    for (const QString& z : u_.log) {
        if (z.startsWith(QStringLiteral("speichere")) || z.startsWith(QStringLiteral("exportiere"))) {
            gespeichert << z;
        }
    }
    EXPECT_EQ(
        gespeichert,
        QStringList(
            {"speichere basis_0A000001__15_01_2024.pv1", "exportiere basis_0A000001__15_01_2024.csv",
             "speichere basis_0A000001__15_01_2024_2.pv1", "exportiere basis_0A000001__15_01_2024_2.csv",
             "speichere basis_0A000001__15_01_2024_3.pv1", "exportiere basis_0A000001__15_01_2024_3.csv"}));
}

TEST_F(AutoreadLauf, EinzeldateiWirdUeberschriebenUndBleibtBeiFehler) {
    auftrag(QStringLiteral("Eine"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    autoread().auftraege[0].singleFile = 1;
    autoread().auftraege[0].exportieren = 1;
    const QString pv1 = datei(QStringLiteral("eine_0A000001.pv1"));
    const QString csv = datei(QStringLiteral("eine_0A000001.csv"));
    auto lies = [](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    AutoreadPruefen(u_);
    const QByteArray erstePv1 = lies(pv1);
    const QByteArray ersteCsv = lies(csv);
    ASSERT_FALSE(erstePv1.isEmpty());

    autoread().auftraege[0].logger[0].letzter = ole(2024, 1, 14, 10);
    AutoreadPruefen(u_);
    EXPECT_NE(lies(pv1), erstePv1);
    EXPECT_NE(lies(csv), ersteCsv);
    EXPECT_EQ(u_.log.filter(QStringLiteral("speichere eine_0A000001.pv1")).size(), 2);
    EXPECT_EQ(QDir(ziel_).entryList(QDir::Files).size(), 2);

    // A failed export does not take the last good CSV away.
    const QByteArray guteCsv = lies(csv);
    u_.logger[1].exportOk = false;
    autoread().auftraege[0].logger[0].letzter = ole(2024, 1, 14, 10);
    AutoreadPruefen(u_);
    EXPECT_TRUE(QFileInfo::exists(csv));
    EXPECT_TRUE(bericht().last().endsWith(QStringLiteral("Export file Error 61: Disk full")));
}

// ---- Connection ----------------------------------------------------------------------------

TEST_F(AutoreadLauf, VerbindungOeffnetNichtDreiVersucheDannEnde) {
    struct Fall {
        bool modem;
        const char* fehler;
        std::int64_t wartezeit; // before attempts 2 and 3
    };
    for (const Fall& f : {Fall{false, "code -3", 10'000}, Fall{true, "NO CARRIER", 20'000}}) {
        SCOPED_TRACE(f.modem);
        autoread().anzahl = 0;
        QFile::remove(autoread().protokoll);
        u_.log.clear();
        u_.verbindung(QStringLiteral("Fern"), f.modem);
        u_.fehlschlaege[QStringLiteral("Fern")] = {true, true, true};
        auftrag(QStringLiteral("J"), QStringLiteral("Fern"), ZyklusTaeglich, uhrzeit(10),
                ole(2024, 1, 14, 10), ole(2024, 1, 14, 9), {1, 2});
        auftrag(QStringLiteral("Spaeter"), QStringLiteral("Nah"), ZyklusTaeglich, uhrzeit(10),
                ole(2024, 1, 14, 10), 0, {3});
        const std::int64_t vorher = uhr_.geschlafen();

        AutoreadPruefen(u_);

        const QString p = QStringLiteral("Autoread job J: ") + QString::fromLatin1(f.fehler) +
                          QStringLiteral(" - Connection could not be opened, attempt ");
        EXPECT_EQ(bericht(), QStringList({p + "1", p + "2", p + "3", "Autoread job J: Job ended"}));
        EXPECT_EQ(u_.log, QStringList({"oeffne Fern fehler", "schliesse", "oeffne Fern fehler", "schliesse",
                                       "oeffne Fern fehler", "schliesse"}));
        EXPECT_EQ(uhr_.geschlafen() - vorher, 2 * f.wartezeit);
        // Both loggers wait for their next nominal point; the later job waits
        // for the next pass.
        EXPECT_EQ(eintrag(0, 0).letzter, ole(2024, 1, 15, 10));
        EXPECT_EQ(eintrag(0, 1).letzter, ole(2024, 1, 15, 10));
        EXPECT_EQ(eintrag(0, 1).letzterErfolgreich, ole(2024, 1, 14, 9));
        EXPECT_EQ(eintrag(1, 0).letzter, ole(2024, 1, 14, 10));
        EXPECT_FALSE(autoread().laeuft);
        EXPECT_TRUE(u_.werkzeugleiste);
    }
}

TEST_F(AutoreadLauf, UnbekannteVerbindungWirdOhneVersucheBerichtet) {
    auftrag(QStringLiteral("J"), QStringLiteral("Weg"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    u_.liste.clear();
    AutoreadPruefen(u_);
    EXPECT_EQ(bericht(),
              QStringList({"Autoread job J: Connection Weg - Connection could not be opened, attempt 1",
                           "Autoread job J: Job ended"}));
    EXPECT_TRUE(u_.log.isEmpty());
    EXPECT_EQ(eintrag(0, 0).letzter, ole(2024, 1, 15, 10));
}

TEST_F(AutoreadLauf, FrageEinmalUndNutzerverbindungZurueck) {
    // The user is connected to A; jobs on B and C are due.
    u_.verbindung(QStringLiteral("A"));
    u_.offen = true;
    u_.gewaehlt = QStringLiteral("A");
    auftrag(QStringLiteral("Eins"), QStringLiteral("B"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    auftrag(QStringLiteral("Zwei"), QStringLiteral("C"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {2});
    meldungen_.antworte(Meldungen::AntwortOk);
    const std::int64_t vorher = uhr_.geschlafen();

    AutoreadPruefen(u_);

    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    const auto& frage = meldungen_.protokoll().front();
    EXPECT_EQ(frage.titel, QStringLiteral("Autoread"));
    EXPECT_EQ(frage.text, QStringLiteral("An autoread job is due. Start it now?\n"
                                         "(Cancel postpones the job by 5 minutes.)"));
    EXPECT_EQ(frage.knoepfe, Meldungen::OkAbbrechen);
    QStringList verbindungen;
    for (const QString& z : u_.log) {
        if (z.startsWith(QStringLiteral("oeffne")) || z == QStringLiteral("schliesse")) {
            verbindungen << z;
        }
    }
    EXPECT_EQ(verbindungen,
              QStringList({"schliesse", "oeffne B", "schliesse", "oeffne C", "schliesse", "oeffne A"}));
    EXPECT_TRUE(u_.offen);
    EXPECT_EQ(u_.gewaehlt, QStringLiteral("A"));
    // 5 s after closing the user's connection, 0.2 s before each logger.
    EXPECT_EQ(uhr_.geschlafen() - vorher, 5'000 + 2 * 200);
    EXPECT_EQ(autoread().verschoben, 0.0);
}

TEST_F(AutoreadLauf, AuftragAufDerOffenenVerbindungLaesstSieOffen) {
    u_.verbindung(QStringLiteral("B"));
    u_.offen = true;
    u_.gewaehlt = QStringLiteral("B");
    auftrag(QStringLiteral("Eins"), QStringLiteral("B"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    meldungen_.antworte(Meldungen::AntwortOk);
    AutoreadPruefen(u_);
    EXPECT_EQ(u_.log.filter(QStringLiteral("oeffne")).size(), 0);
    EXPECT_EQ(u_.log.filter(QRegularExpression(QStringLiteral("^schliesse$"))).size(), 0);
    EXPECT_TRUE(u_.log.contains(QStringLiteral("lese 1")));
    EXPECT_TRUE(u_.offen);
}

// ---- Question, countdown, postponement ---------------------------------------------------

TEST_F(AutoreadLauf, AbbrechenVerschiebtUmFuenfMinuten) {
    u_.verbindung(QStringLiteral("A"));
    u_.offen = true;
    u_.gewaehlt = QStringLiteral("A");
    auftrag(QStringLiteral("Eins"), QStringLiteral("B"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    uhr_.stelle(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));

    meldungen_.antworte(Meldungen::AntwortAbbrechen);
    AutoreadTimerSchritt(u_);
    EXPECT_EQ(meldungen_.protokoll().size(), 1u);
    EXPECT_EQ(autoread().verschoben, ole(2024, 1, 15, 10));
    EXPECT_FALSE(autoread().laeuft);
    EXPECT_TRUE(u_.werkzeugleiste);
    EXPECT_TRUE(u_.log.isEmpty());
    EXPECT_EQ(eintrag(0, 0).letzter, ole(2024, 1, 14, 10));

    // No question before 10:05.
    uhr_.stelle(QDateTime(QDate(2024, 1, 15), QTime(10, 4, 59)));
    AutoreadTimerSchritt(u_);
    EXPECT_EQ(meldungen_.protokoll().size(), 1u);

    uhr_.stelle(QDateTime(QDate(2024, 1, 15), QTime(10, 5)));
    meldungen_.antworte(Meldungen::AntwortOk);
    AutoreadTimerSchritt(u_);
    EXPECT_EQ(meldungen_.protokoll().size(), 2u);
    EXPECT_EQ(autoread().verschoben, 0.0);
    EXPECT_TRUE(u_.log.contains(QStringLiteral("lese 1")));

    // Switched off: the timer runs nothing.
    autoread().aktiv = false;
    autoread().auftraege[0].logger[0].letzter = ole(2024, 1, 14, 10);
    u_.log.clear();
    AutoreadTimerSchritt(u_);
    EXPECT_TRUE(u_.log.isEmpty());
}

TEST_F(AutoreadLauf, CountdownLaeuftAbOderWirdBeantwortet) {
    // Start-up countdown running: the question comes even without a connection.
    struct Fall {
        const char* was;
        std::int64_t bedenkzeit;
        Meldungen::Antwort antwort;
        bool laeuft;
    };
    const Fall faelle[] = {
        {"OK at once", 0, Meldungen::AntwortOk, true},
        {"Cancel after 29 s", 29'000, Meldungen::AntwortAbbrechen, false},
        {"nobody answers for 30 s", 30'000, Meldungen::AntwortAbbrechen, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        autoread().anzahl = 0;
        autoread().verschoben = 0;
        u_.log.clear();
        auftrag(QStringLiteral("J"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10),
                0, {1});
        shell().StartCountdown = 7;
        meldungen_.beiMeldung = [&](const ScriptedMeldungen::Eintrag&) -> std::optional<int> {
            uhr_.vorstellen(f.bedenkzeit);
            return f.antwort;
        };
        AutoreadPruefen(u_);
        EXPECT_EQ(u_.log.contains(QStringLiteral("lese 1")), f.laeuft);
        EXPECT_EQ(shell().StartCountdown, f.laeuft ? 0 : 7);
        EXPECT_EQ(autoread().verschoben != 0.0, !f.laeuft);
    }
    meldungen_.beiMeldung = nullptr;
    shell().StartCountdown = 0;
}

TEST_F(AutoreadLauf, LaufendesLesenWirdAbgebrochenUndSpaeterGelesen) {
    u_.verbindung(QStringLiteral("A"));
    u_.offen = true;
    u_.gewaehlt = QStringLiteral("A");
    u_.lesenLaeuft = true;
    auftrag(QStringLiteral("J"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    meldungen_.antworte(Meldungen::AntwortOk);
    AutoreadPruefen(u_);
    EXPECT_EQ(u_.log, QStringList({"abbrechen"}));
    EXPECT_TRUE(autoread().laeuft);
    EXPECT_FALSE(u_.werkzeugleiste);

    // The user's read has ended; the next pass asks again and runs.
    u_.lesenLaeuft = false;
    meldungen_.antworte(Meldungen::AntwortOk);
    AutoreadPruefen(u_);
    EXPECT_TRUE(u_.log.contains(QStringLiteral("lese 1")));
    EXPECT_FALSE(autoread().laeuft);
    EXPECT_TRUE(u_.werkzeugleiste);
}

TEST_F(AutoreadLauf, NichtsWaehrendDasProgrammBeschaeftigtIst) {
    auftrag(QStringLiteral("J"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    const std::function<void(bool)> flags[] = {
        [](bool an) { beschaeftigt().Startup = an; },
        [](bool an) { beschaeftigt().LesenStoppenDialog = an; },
        [](bool an) { beschaeftigt().AnsichtWaehlen = an; },
        [](bool an) { verbindung().LoggerOeffnenAktiv = an; },
    };
    for (const auto& setze : flags) {
        setze(true);
        AutoreadPruefen(u_);
        setze(false);
        EXPECT_TRUE(u_.log.isEmpty());
        EXPECT_TRUE(u_.status.isEmpty());
    }
    AutoreadPruefen(u_);
    EXPECT_TRUE(u_.log.contains(QStringLiteral("lese 1")));
}

TEST_F(AutoreadLauf, UnschreibbarerBerichtWirdEinmalGemeldet) {
    autoread().protokoll = profil_.filePath(QStringLiteral("fehlt/bericht.txt"));
    auftrag(QStringLiteral("J"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1, 2});
    AutoreadPruefen(u_);
    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    EXPECT_EQ(meldungen_.protokoll().front().text, QStringLiteral("Error 76: Path not found"));
    // The run itself went on.
    EXPECT_TRUE(u_.log.contains(QStringLiteral("lese 2")));
    EXPECT_EQ(eintrag(0, 1).letzter, ole(2024, 1, 15, 12));
}

TEST_F(AutoreadLauf, UnerwarteterFehlerBeendetDenLauf) {
    auftrag(QStringLiteral("J"), QStringLiteral("A"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10), 0,
            {1});
    struct Werfend : FakeUmgebung {
        int leseKennung(int) override { throw std::runtime_error("kaputt"); }
    } werfend;
    werfend.liste = u_.liste;
    AutoreadPruefen(werfend);
    EXPECT_FALSE(autoread().laeuft);
    EXPECT_TRUE(werfend.werkzeugleiste);
    EXPECT_EQ(werfend.status.last(), QStringLiteral("Autoread activated"));
}

TEST_F(AutoreadLauf, NutzerverbindungNichtWiederZuOeffnenWirdGemeldet) {
    struct Fall {
        bool modemNutzer; // the user's connection is a modem connection
        bool modemJob;    // the job's connection too
        const char* meldung;
        std::int64_t wartezeit; // waits of the reopening
    };
    const Fall faelle[] = {
        {false, false, "code -3", 0},
        {true, false, "NO CARRIER", 0},
        // A modem needs time to hang up after the run's own call.
        {true, true, "NO CARRIER", 3 * 10'000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.meldung);
        autoread().anzahl = 0;
        meldungen_.leeren();
        u_.log.clear();
        u_.verbindung(QStringLiteral("Nutzer"), f.modemNutzer);
        u_.verbindung(QStringLiteral("Job"), f.modemJob);
        u_.offen = true;
        u_.gewaehlt = QStringLiteral("Nutzer");
        u_.fehlschlaege[QStringLiteral("Nutzer")] = {true, true, true};
        auftrag(QStringLiteral("J"), QStringLiteral("Job"), ZyklusTaeglich, uhrzeit(10), ole(2024, 1, 14, 10),
                0, {1});
        meldungen_.antworte(Meldungen::AntwortOk);
        const std::int64_t vorher = uhr_.geschlafen();

        AutoreadPruefen(u_);

        EXPECT_EQ(u_.log.filter(QStringLiteral("oeffne Nutzer fehler")).size(), 3);
        ASSERT_EQ(meldungen_.protokoll().size(), 2u);
        const auto& m = meldungen_.protokoll().back();
        EXPECT_EQ(m.text, QString::fromLatin1(f.meldung));
        EXPECT_EQ(m.symbol, Meldungen::Ausrufezeichen);
        EXPECT_FALSE(autoread().laeuft);
        EXPECT_TRUE(u_.werkzeugleiste);
        // 5 s after closing, 0.2 s before the logger, then the reopening's waits.
        EXPECT_EQ(uhr_.geschlafen() - vorher, 5'000 + 200 + f.wartezeit);
    }
}
