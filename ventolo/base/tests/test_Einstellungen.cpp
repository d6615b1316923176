#include "ScriptedMeldungen.h"
#include "base/Einstellungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace {

// A fresh user profile in a temporary folder, English texts, and scripted
// message boxes; everything process-wide is put back afterwards.
class Einstellungen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profil_.isValid());
        setzeEinstellungsOrdner(profil_.path());
        basis_ = Sprachbasis();
        regional_ = regionalwerte();
        setzeSprachbasis(BasisEnglisch);
        programmeinstellungen() = Programmeinstellungen{};
    }
    void TearDown() override {
        setzeLetzteDateienAnzeige(nullptr);
        setzeEinstellungsOrdner(QString());
        setzeSprachbasis(basis_);
        setzeRegionalwerte(regional_);
    }

    // The store as another program would read it, by the documented keys.
    QString gespeichert(const QString& schluessel) const {
        QSettings s(einstellungsDatei(), QSettings::IniFormat);
        return s.value(schluessel).toString();
    }
    bool vorhanden(const QString& schluessel) const {
        QSettings s(einstellungsDatei(), QSettings::IniFormat);
        return s.contains(schluessel);
    }
    void speichere(const QString& schluessel, const QString& wert) {
        QSettings s(einstellungsDatei(), QSettings::IniFormat);
        s.setValue(schluessel, wert);
    }
    // The store can no longer be written: its file is a folder.
    void sperreSpeicher() {
        QFile::remove(einstellungsDatei());
        ASSERT_TRUE(QDir().mkpath(einstellungsDatei()));
    }

    QTemporaryDir profil_;
    ScriptedMeldungen meldungen_;

private:
    std::int16_t basis_ = 0;
    Regionalwerte regional_;
};

LetzterLogger logger(int adresse, std::int32_t id, QStringList namen, bool markiert = true) {
    LetzterLogger l;
    l.adresse = adresse;
    l.typ = QStringLiteral("Typ %1").arg(adresse);
    l.id = id;
    l.namen = std::move(namen);
    l.markiert = markiert;
    return l;
}

} // namespace

TEST_F(Einstellungen, VorgabenEinesFrischenProfils) {
    const Fenstereinstellungen f = LeseFensterEinstellungen();
    EXPECT_EQ(f.zustand, 2);
    EXPECT_EQ(f.breite, 9000);
    EXPECT_EQ(f.hoehe, 6000);
    EXPECT_EQ(f.oben, 0);
    EXPECT_EQ(f.links, 0);
    EXPECT_EQ(f.nurLeseFarbe, 0xE1FFFFu);

    EXPECT_EQ(LeseSchnittstellenOption(), 1);
    const Kommentarvorlage k = LeseKommentarVorlage();
    EXPECT_FALSE(k.automatisch);
    EXPECT_FALSE(k.ueberschreiben);
    EXPECT_TRUE(k.datei.isEmpty());

    const Exporteinstellungen e = LeseExportEinstellungen();
    EXPECT_EQ(e.spaltentrenner, 2);
    EXPECT_EQ(e.zeilenende, 3);
    EXPECT_EQ(e.datumsformat, 1);
    EXPECT_EQ(e.datumsformatUnix, 0);

    const Druckeinstellungen d = LeseDruckEinstellungen();
    EXPECT_EQ(QStringList({d.randOben, d.randUnten, d.randLinks, d.randRechts}),
              QStringList({"5", "5", "15", "5"}));
    EXPECT_EQ(d.ausrichtung, 1);
    EXPECT_EQ(d.papierformat, 9);
    EXPECT_EQ(std::vector<int>(
                  {d.druckdatum, d.titel, d.bemerkung, d.info, d.einstellungen, d.kopfbild, d.fussbild}),
              std::vector<int>({1, 1, 1, 0, 0, 1, 1}));
    EXPECT_TRUE(d.kopfbildDatei.isEmpty());

    EXPECT_TRUE(LetzteDateien().isEmpty());
    QVector<LetzterLogger> liste;
    EXPECT_EQ(GetRecentLoggers(QString(), liste), -1);
    EXPECT_EQ(GetRecentLoggers("COM1", liste), -1);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(Einstellungen, ErsterStartFragtSpracheDannVerbindung) {
    std::vector<std::string> ablauf;
    StartDialoge dialoge;
    dialoge.sprachDialog = [&] {
        ablauf.push_back(ErsterStart() ? "language (first start)" : "language");
        // The user picks French.
        setzeSprachbasis(BasisFranzoesisch);
        EXPECT_TRUE(SpeichereSprache());
    };
    dialoge.verbindungsDialog = [&] { ablauf.push_back("connection"); };
    LeseProgrammEinstellungen(dialoge);
    EXPECT_EQ(ablauf, (std::vector<std::string>{"language (first start)", "connection"}));
    EXPECT_FALSE(ErsterStart());
    EXPECT_EQ(Sprachbasis(), BasisFranzoesisch);
    EXPECT_EQ(gespeichert("International/Language"), "FRA");
    EXPECT_TRUE(programmeinstellungen().legenden);
    EXPECT_FALSE(programmeinstellungen().autoZeitabgleich);

    // Next start: language and a connection are stored, no dialog appears.
    {
        QSettings verbindungen(verbindungsSpeicherDatei(), QSettings::IniFormat);
        verbindungen.setValue("List/Count", "2");
    }
    speichere("Options/Legends", "0");
    speichere("Options/AutoRealTimeSync", "-1");
    speichere("Directories/view", "/home/u/views");
    ablauf.clear();
    setzeSprachbasis(BasisEnglisch);
    LeseProgrammEinstellungen(dialoge);
    EXPECT_TRUE(ablauf.empty());
    EXPECT_EQ(Sprachbasis(), BasisFranzoesisch);
    EXPECT_EQ(programmeinstellungen().anzahlVerbindungen, 2);
    EXPECT_FALSE(programmeinstellungen().legenden);
    EXPECT_TRUE(programmeinstellungen().autoZeitabgleich);
    EXPECT_EQ(programmeinstellungen().verzeichnisAnsicht, "/home/u/views");
}

TEST_F(Einstellungen, SprachcodesBeimLesen) {
    struct Fall {
        const char* code;
        std::int16_t basis;
    };
    const Fall faelle[] = {{"DEU", BasisDeutsch},
                           {"ENG", BasisEnglisch},
                           {"CZ", BasisTschechisch},
                           {"FRA", BasisFranzoesisch},
                           {"XYZ", BasisEnglisch}};
    for (const auto& f : faelle) {
        speichere("International/Language", f.code);
        bool dialog = false;
        LeseSprache([&] { dialog = true; });
        EXPECT_EQ(Sprachbasis(), f.basis) << f.code;
        EXPECT_FALSE(dialog) << f.code;
    }
}

TEST_F(Einstellungen, MinimiertWirdNichtWiederhergestellt) {
    Fenstereinstellungen normal;
    normal.zustand = 0;
    normal.breite = 12000;
    normal.hoehe = 8000;
    normal.oben = 300;
    normal.links = 450;
    ASSERT_TRUE(SpeichereFensterEinstellungen(normal));
    EXPECT_EQ(gespeichert("MDI Settings/SizeX"), "12000");

    // Closed while minimised: only the state is written.
    Fenstereinstellungen minimiert = normal;
    minimiert.zustand = 1;
    minimiert.breite = 1;
    minimiert.hoehe = 1;
    ASSERT_TRUE(SpeichereFensterEinstellungen(minimiert));
    EXPECT_EQ(gespeichert("MDI Settings/State"), "1");

    const Fenstereinstellungen f = LeseFensterEinstellungen();
    EXPECT_EQ(f.zustand, 0);
    EXPECT_EQ(f.breite, 12000);
    EXPECT_EQ(f.hoehe, 8000);
    EXPECT_EQ(f.oben, 300);
    EXPECT_EQ(f.links, 450);

    // The read-only colour is read, never written.
    speichere("MDI Settings/BackColor of read only elements", "255");
    EXPECT_EQ(LeseFensterEinstellungen().nurLeseFarbe, 255u);
    ASSERT_TRUE(SpeichereFensterEinstellungen(normal));
    EXPECT_EQ(gespeichert("MDI Settings/BackColor of read only elements"), "255");
}

TEST(FlagText, WasAlsWahrGilt) {
    struct Fall {
        const char* text;
        bool vorgabe;
        bool soll;
    };
    const Fall faelle[] = {{"-1", false, true},   {"0", true, false},     {"1", false, true},
                           {"True", false, true}, {"false", true, false}, {" -1 ", false, true},
                           {"abc", true, true},   {"abc", false, false},  {"", true, true}};
    for (const auto& f : faelle) {
        EXPECT_EQ(TextAlsFlag(f.text, f.vorgabe), f.soll) << '"' << f.text << '"';
    }
    EXPECT_EQ(FlagText(true), "-1");
    EXPECT_EQ(FlagText(false), "0");
}

TEST_F(Einstellungen, VerzeichnisseUndOptionen) {
    programmeinstellungen().verzeichnisAnsicht = "/home/u/views";
    programmeinstellungen().verzeichnisDaten = "   ";
    programmeinstellungen().legenden = false;
    programmeinstellungen().autoZeitabgleich = true;
    ASSERT_TRUE(SpeichereVerzeichnisse());
    ASSERT_TRUE(SpeichereOptionen());
    EXPECT_EQ(gespeichert("Directories/view"), "/home/u/views");
    EXPECT_FALSE(vorhanden("Directories/data"));
    EXPECT_EQ(gespeichert("Options/Legends"), "0");
    EXPECT_EQ(gespeichert("Options/AutoRealTimeSync"), "-1");

    Kommentarvorlage k{true, false, "/home/u/vorlage.txt"};
    ASSERT_TRUE(SpeichereKommentarVorlage(k));
    EXPECT_EQ(gespeichert("Options/KEY_StandardCommentAutomatic"), "-1");
    const Kommentarvorlage gelesen = LeseKommentarVorlage();
    EXPECT_TRUE(gelesen.automatisch);
    EXPECT_FALSE(gelesen.ueberschreiben);
    EXPECT_EQ(gelesen.datei, "/home/u/vorlage.txt");

    ASSERT_TRUE(SpeichereSchnittstellenOption(0));
    EXPECT_EQ(LeseSchnittstellenOption(), 0);
    speichere("OpenInterface/Fast", "schnell");
    EXPECT_EQ(LeseSchnittstellenOption(), 1);
    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    EXPECT_EQ(meldungen_.protokoll()[0].text, QStringLiteral("Problem opening the entry."));
}

TEST_F(Einstellungen, DezimalpunktFolgtDemSystemNurOhneEintrag) {
    Regionalwerte r;
    r.sDecimal = ",";
    setzeRegionalwerte(r);
    EXPECT_EQ(LeseExportEinstellungen().dezimalpunkt, 1);
    r.sDecimal = ".";
    setzeRegionalwerte(r);
    EXPECT_EQ(LeseExportEinstellungen().dezimalpunkt, 2);

    Exporteinstellungen e;
    e.dezimalpunkt = 2;
    e.spaltentrenner = 4;
    e.datumsformatUnix = 1;
    ASSERT_TRUE(SpeichereExportEinstellungen(e));
    r.sDecimal = ",";
    setzeRegionalwerte(r);
    const Exporteinstellungen gelesen = LeseExportEinstellungen();
    EXPECT_EQ(gelesen.dezimalpunkt, 2);
    EXPECT_EQ(gelesen.spaltentrenner, 4);
    EXPECT_EQ(gelesen.datumsformatUnix, 1);
    EXPECT_EQ(gespeichert("Exportsettings/Decimal Point"), "2");
    EXPECT_EQ(gespeichert("Exportsettings/Date format unix"), "1");
}

TEST_F(Einstellungen, DruckEinstellungen) {
    Druckeinstellungen d;
    d.randUnten = "7,5";
    d.ausrichtung = 2;
    d.papierformat = 8;
    d.info = 1;
    d.fussbild = 0;
    d.kopfbildDatei = "/home/u/logo.png";
    ASSERT_TRUE(SpeichereDruckEinstellungen(d));
    EXPECT_EQ(gespeichert("Print/Space bottom"), "7,5");
    EXPECT_EQ(gespeichert("Print/Orientation"), "2");
    EXPECT_EQ(gespeichert("Print/Option Info"), "1");
    EXPECT_EQ(gespeichert("Print/Header Picture Filename"), "/home/u/logo.png");

    Druckeinstellungen g = LeseDruckEinstellungen();
    EXPECT_EQ(g.randUnten, "7,5");
    EXPECT_EQ(g.ausrichtung, 2);
    EXPECT_EQ(g.papierformat, 8);
    EXPECT_EQ(g.info, 1);
    EXPECT_EQ(g.fussbild, 0);
    EXPECT_EQ(g.kopfbildDatei, "/home/u/logo.png");

    // Only the value 2 selects landscape.
    for (const char* wert : {"3", "0", "quer"}) {
        speichere("Print/Orientation", wert);
        EXPECT_EQ(LeseDruckEinstellungen().ausrichtung, 1) << wert;
    }
}

TEST_F(Einstellungen, LetzteDateienRotierenUndSchliessenLuecken) {
    QStringList angezeigt;
    int anzeigen = 0;
    setzeLetzteDateienAnzeige([&](const QStringList& l) {
        angezeigt = l;
        ++anzeigen;
    });
    for (const char* d : {"/d/1.pv1", "/d/2.pv1", "/d/3.pv1", "/d/4.pv1"}) {
        ASSERT_TRUE(NeueLetzteDatei(d));
    }
    EXPECT_EQ(angezeigt, QStringList({"/d/4.pv1", "/d/3.pv1", "/d/2.pv1", "/d/1.pv1"}));
    // A fifth file drops the oldest.
    ASSERT_TRUE(NeueLetzteDatei("/d/5.pv1"));
    EXPECT_EQ(LetzteDateien(), QStringList({"/d/5.pv1", "/d/4.pv1", "/d/3.pv1", "/d/2.pv1"}));
    EXPECT_EQ(gespeichert("Recent Files/RecentFile4"), "/d/2.pv1");
    // A listed file does not move; the comparison is case-sensitive.
    ASSERT_TRUE(NeueLetzteDatei("/d/3.pv1"));
    EXPECT_EQ(LetzteDateien(), QStringList({"/d/5.pv1", "/d/4.pv1", "/d/3.pv1", "/d/2.pv1"}));
    ASSERT_TRUE(NeueLetzteDatei("/d/3.PV1"));
    EXPECT_EQ(LetzteDateien(), QStringList({"/d/3.PV1", "/d/5.pv1", "/d/4.pv1", "/d/3.pv1"}));

    // Removing closes the gap; an unknown file changes nothing.
    ASSERT_TRUE(EntferneLetzteDatei("/d/5.pv1"));
    EXPECT_EQ(LetzteDateien(), QStringList({"/d/3.PV1", "/d/4.pv1", "/d/3.pv1"}));
    EXPECT_FALSE(vorhanden("Recent Files/RecentFile4"));
    ASSERT_TRUE(EntferneLetzteDatei("/d/nie.pv1"));
    EXPECT_EQ(LetzteDateien().size(), 3);
    for (const char* d : {"/d/3.pv1", "/d/3.PV1", "/d/4.pv1"}) {
        ASSERT_TRUE(EntferneLetzteDatei(d));
    }
    EXPECT_TRUE(LetzteDateien().isEmpty());
    // The menus are told about the empty list too.
    EXPECT_TRUE(angezeigt.isEmpty());
    EXPECT_GE(anzeigen, 8);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(Einstellungen, LetzteLoggerSpeichernUndLesen) {
    const QVector<LetzterLogger> liste = {
        logger(1, 0x12300042, {"Halle 3", "Kanal 2"}),
        logger(5, static_cast<std::int32_t>(0x98100007u), {}, false),
        logger(7, 0x12300099, {"Außen, Nord"}),
    };
    ASSERT_TRUE(SpeichereLetzteLogger(liste, 3, "Halle/Werk 2"));
    QVector<LetzterLogger> gelesen;
    ASSERT_EQ(GetRecentLoggers("Halle/Werk 2", gelesen), 3);
    EXPECT_EQ(gelesen[0].adresse, 1);
    EXPECT_EQ(gelesen[0].typ, "Typ 1");
    EXPECT_EQ(gelesen[0].id, 0x12300042);
    EXPECT_TRUE(gelesen[0].markiert);
    EXPECT_EQ(gelesen[0].namen, QStringList({"Halle 3", "Kanal 2"}));
    EXPECT_EQ(gelesen[1].id, static_cast<std::int32_t>(0x98100007u));
    EXPECT_FALSE(gelesen[1].markiert);
    EXPECT_EQ(gelesen[1].namen, QStringList({""})); // at least one label
    EXPECT_EQ(gelesen[2].namen, QStringList({QString::fromUtf8("Außen, Nord")}));

    const QString a = LetzteLoggerAbschnitt("Halle/Werk 2");
    EXPECT_EQ(gespeichert(a + "/Checked1"), "-1");
    EXPECT_EQ(gespeichert(a + "/Labels2"), "1");
    EXPECT_EQ(gespeichert(a + "/Label1_2"), "Kanal 2");
    // Other connections are separate; none has a list yet.
    EXPECT_EQ(GetRecentLoggers("Halle", gelesen), -1);

    // A shorter list replaces a longer one completely.
    ASSERT_TRUE(SpeichereLetzteLogger(liste, 1, "Halle/Werk 2"));
    ASSERT_EQ(GetRecentLoggers("Halle/Werk 2", gelesen), 1);
    EXPECT_FALSE(vorhanden(a + "/ID2"));

    // An ID stored unsigned reads the same.
    speichere("Recent Loggers/ID1", "2551185415");
    ASSERT_EQ(GetRecentLoggers(QString(), gelesen), 1);
    EXPECT_EQ(gelesen[0].id, static_cast<std::int32_t>(0x98100007u));
}

TEST_F(Einstellungen, LetzteLoggerVerlegenLoeschenBenennen) {
    const QVector<LetzterLogger> liste = {logger(1, 100, {"a"}), logger(2, 200, {"b"}),
                                          logger(3, 100, {"c"})};
    ASSERT_TRUE(SpeichereLetzteLogger(liste, 3, "Alt"));
    // A stale longer list under the new name must not show through.
    ASSERT_TRUE(SpeichereLetzteLogger(liste + liste, 6, "Neu"));
    ASSERT_TRUE(LoescheLetzteLogger("Neu"));
    QVector<LetzterLogger> gelesen;
    EXPECT_EQ(GetRecentLoggers("Neu", gelesen), -1);
    ASSERT_TRUE(SpeichereLetzteLogger(liste + liste, 6, "Neu"));

    EXPECT_TRUE(VerlegeLetzteLogger("Alt", "Neu"));
    EXPECT_EQ(GetRecentLoggers("Alt", gelesen), -1);
    ASSERT_EQ(GetRecentLoggers("Neu", gelesen), 3);
    EXPECT_EQ(gelesen[2].namen, QStringList({"c"}));
    EXPECT_FALSE(VerlegeLetzteLogger("Alt", "Neu")); // nothing left to move
    EXPECT_FALSE(VerlegeLetzteLogger("Neu", "Neu"));
    ASSERT_EQ(GetRecentLoggers("Neu", gelesen), 3);

    // A renamed channel is renamed in the list of its connection only, in
    // every entry of that logger; a second channel extends the label count.
    ASSERT_TRUE(BenenneLetztenLogger("Neu", 100, 1, "Kühlraum"));
    ASSERT_TRUE(BenenneLetztenLogger("Neu", 100, 2, "Tür"));
    ASSERT_EQ(GetRecentLoggers("Neu", gelesen), 3);
    EXPECT_EQ(gelesen[0].namen, QStringList({QString::fromUtf8("Kühlraum"), QString::fromUtf8("Tür")}));
    EXPECT_EQ(gelesen[1].namen, QStringList({"b"}));
    EXPECT_EQ(gelesen[2].namen, QStringList({QString::fromUtf8("Kühlraum"), QString::fromUtf8("Tür")}));
    ASSERT_TRUE(BenenneLetztenLogger("Andere", 100, 1, "x")); // no list there: nothing to do
    EXPECT_EQ(GetRecentLoggers("Andere", gelesen), -1);

    // Moving to the empty name gives the unnamed list.
    EXPECT_TRUE(VerlegeLetzteLogger("Neu", ""));
    ASSERT_EQ(GetRecentLoggers("", gelesen), 3);
    EXPECT_EQ(gelesen[1].namen, QStringList({"b"}));

    EXPECT_TRUE(LoescheLetzteLogger(""));
    EXPECT_EQ(GetRecentLoggers("", gelesen), -1);
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(Einstellungen, BeschaedigterLoggerEintragWirdGemeldet) {
    ASSERT_TRUE(SpeichereLetzteLogger({logger(1, 100, {"a"}), logger(2, 200, {"b"})}, 2, "COM1"));
    const QString a = LetzteLoggerAbschnitt("COM1");
    struct Fall {
        const char* schluessel;
        const char* wert;
        const char* titel;
        const char* text;
    };
    const Fall faelle[] = {
        {"/Address2", "zwei", "10Einstellungen.GetRecentLoggers ", "Type mismatch: 13"},
        {"/Address2", "70000", "10Einstellungen.GetRecentLoggers ", "Overflow: 6"},
        {"/ID2", "x", "30Einstellungen.GetRecentLoggers ", "Type mismatch: 13"},
        {"/Labels1", "?", "42Einstellungen.GetRecentLoggers ", "Type mismatch: 13"},
    };
    for (const auto& f : faelle) {
        ASSERT_TRUE(SpeichereLetzteLogger({logger(1, 100, {"a"}), logger(2, 200, {"b"})}, 2, "COM1"));
        speichere(a + f.schluessel, f.wert);
        meldungen_.leeren();
        QVector<LetzterLogger> gelesen;
        EXPECT_EQ(GetRecentLoggers("COM1", gelesen), 0) << f.schluessel;
        EXPECT_TRUE(gelesen.isEmpty());
        ASSERT_EQ(meldungen_.protokoll().size(), 1u) << f.schluessel;
        EXPECT_EQ(meldungen_.protokoll()[0].titel, f.titel);
        EXPECT_EQ(meldungen_.protokoll()[0].text, f.text);
        EXPECT_EQ(meldungen_.protokoll()[0].symbol, Meldungen::Ausrufezeichen);
    }
}

TEST_F(Einstellungen, RegionalwerteLassenSichUeberschreiben) {
    speichere("intl/sDate", "/");
    speichere("intl/iDate", "0");
    speichere("intl/sDecimal", QString(150, 'x'));
    speichere("intl/iTime", "7"); // out of range: the system value stays
    const Regionalwerte system = RegionalwerteAusLocale(QLocale::system());
    LeseRegionalwerte();
    EXPECT_EQ(regionalwerte().sDate, "/");
    EXPECT_EQ(regionalwerte().iDate, 0);
    EXPECT_EQ(regionalwerte().sDecimal, QString(100, 'x'));
    EXPECT_EQ(regionalwerte().iTime, system.iTime);
    EXPECT_EQ(regionalwerte().sTime, system.sTime);
}

TEST_F(Einstellungen, FehlgeschlagenesSchreibenZeigtMeldung784) {
    sperreSpeicher();
    Fenstereinstellungen f;
    f.zustand = 0;
    struct Fall {
        const char* bereich;
        std::function<bool()> schreiben;
    };
    const Fall faelle[] = {
        {" (Window state)", [&] { return SpeichereFensterEinstellungen(f); }},
        {" (Paths)",
         [] {
             programmeinstellungen().verzeichnisDaten = "/d";
             return SpeichereVerzeichnisse();
         }},
        {" (Options)", [] { return SpeichereOptionen(); }},
        {" (Options)", [] { return SpeichereKommentarVorlage({}); }},
        {" (Language)", [] { return SpeichereSprache(); }},
        {" (Recent files)", [] { return NeueLetzteDatei("/d/a.pv1"); }},
        {" (Recent loggers)", [] { return SpeichereLetzteLogger({logger(1, 1, {})}, 1, "COM1"); }},
        {" (Printer)", [] { return SpeichereDruckEinstellungen({}); }},
        {" (Export): ", [] { return SpeichereExportEinstellungen({}); }},
        {" (Export): ", [] { return SpeichereSchnittstellenOption(1); }},
    };
    for (const auto& fall : faelle) {
        meldungen_.leeren();
        EXPECT_FALSE(fall.schreiben()) << fall.bereich;
        ASSERT_EQ(meldungen_.protokoll().size(), 1u) << fall.bereich;
        const auto& m = meldungen_.protokoll()[0];
        EXPECT_TRUE(
            m.text.startsWith("The program settings could not be saved" + QString(fall.bereich) + "\r75: "))
            << m.text;
        EXPECT_TRUE(m.text.contains(einstellungsDatei())) << m.text;
        EXPECT_EQ(m.symbol, Meldungen::Stop);
        EXPECT_EQ(m.knoepfe, Meldungen::Ok);
        EXPECT_EQ(m.titel, "Ventolo");
    }
    // Reading goes on with the defaults.
    EXPECT_EQ(LeseFensterEinstellungen().breite, 9000);
}
