#include "AutoreadDialogHilfe.h"
#include "autoread/frm_AutoreadEingabe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class AutoreadEingabeTest : public AutoreadDialogTest {
protected:
    void SetUp() override {
        AutoreadDialogTest::SetUp();
        ziel_ = daten_.path() + QStringLiteral("/ziel");
        QDir().mkpath(ziel_);
    }

    // A new-job editor whose logger search picks the connection "Lab" with two loggers.
    std::unique_ptr<frm_AutoreadEingabe> neuerEditor() {
        auto e = std::make_unique<frm_AutoreadEingabe>(true, -1);
        e->loggerSuche = [this](QWidget*) {
            ++suchen_;
            AutoreadLoggerWahl w;
            w.anschluss = QStringLiteral("Lab");
            for (std::uint32_t id : {0x0000ABCDu, 0x12345678u}) {
                AutoreadLoggerEintrag l;
                l.id = id;
                l.adresse = static_cast<int>(id & 0xFF);
                l.letzter = 99.0; // whatever the search brings, a new job starts without times
                w.logger << l;
            }
            return std::optional<AutoreadLoggerWahl>(w);
        };
        return e;
    }

    // Fills a new job's editor with valid input.
    void fuelleGueltig(frm_AutoreadEingabe& e) {
        kind<QLineEdit>(e, QStringLiteral("txb_Name"))->setText(QStringLiteral("Cellar"));
        QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Logger")), Qt::LeftButton);
        kind<QLineEdit>(e, QStringLiteral("txb_Path"))->setText(ziel_);
        kind<QLineEdit>(e, QStringLiteral("txb_File"))->setText(QStringLiteral("k"));
    }

    static void ok(frm_AutoreadEingabe& e) {
        QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Ok")), Qt::LeftButton);
    }

    QTemporaryDir daten_;
    QString ziel_;
    int suchen_ = 0;
};

TEST_F(AutoreadEingabeTest, NewJobStartsMonthlyOnTheFirstAtMidnightReadingAllData) {
    auto e = neuerEditor();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Edit Autoread Job"));
    EXPECT_TRUE(kind<QLineEdit>(*e, QStringLiteral("txb_Name"))->text().isEmpty());
    EXPECT_TRUE(kind<QLineEdit>(*e, QStringLiteral("txb_Anschluss"))->isReadOnly());
    EXPECT_EQ(kind<QListWidget>(*e, QStringLiteral("lst_Logger"))->count(), 0);
    EXPECT_TRUE(kind<QRadioButton>(*e, QStringLiteral("opt_Zyklus_0"))->isChecked());
    auto* tag = kind<QComboBox>(*e, QStringLiteral("cmb_TagImMonat"));
    ASSERT_EQ(tag->count(), 31);
    EXPECT_EQ(tag->currentText(), QStringLiteral("1st"));
    EXPECT_EQ(tag->itemText(30), QStringLiteral("31st"));
    auto* woche = kind<QComboBox>(*e, QStringLiteral("cmb_Wochentag"));
    ASSERT_EQ(woche->count(), 7);
    EXPECT_EQ(woche->itemText(0), QStringLiteral("Monday"));
    EXPECT_EQ(woche->itemText(6), QStringLiteral("Sunday"));
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_Uhrzeit"))->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(kind<QRadioButton>(*e, QStringLiteral("opt_AlleDaten_0"))->isChecked());
    auto* ueberlappung = kind<QComboBox>(*e, QStringLiteral("cmb_Ueberlappung"));
    ASSERT_EQ(ueberlappung->count(), 5);
    EXPECT_EQ(ueberlappung->currentText(), QStringLiteral("None"));
    EXPECT_EQ(ueberlappung->itemText(4), QStringLiteral("One month"));
    EXPECT_FALSE(kind<QPushButton>(*e, QStringLiteral("btn_Logger"))->isHidden());
    EXPECT_TRUE(kind<QPushButton>(*e, QStringLiteral("btn_Logger"))->isEnabled());
}

TEST_F(AutoreadEingabeTest, WeekdaysFollowTheFirstDayOfTheWeek) {
    setzeAutoreadErsterWochentag(Qt::Sunday);
    auto e = neuerEditor();
    auto* woche = kind<QComboBox>(*e, QStringLiteral("cmb_Wochentag"));
    EXPECT_EQ(woche->itemText(0), QStringLiteral("Sunday"));
    EXPECT_EQ(woche->itemText(1), QStringLiteral("Monday"));
}

// The lists read as part of the sentence around them in the program language,
// whatever the system's date separator.
TEST_F(AutoreadEingabeTest, DayListsFollowTheProgramLanguage) {
    Regionalwerte r;
    r.sDate = QStringLiteral("/");
    setzeRegionalwerte(r);
    struct Fall {
        std::int16_t basis;
        const char* erster;
        const char* fuenfzehnter;
        const char* mittwoch;
    };
    const Fall faelle[] = {{BasisFranzoesisch, "1er", "15", "mercredi"},
                           {BasisTschechisch, "1.", "15.", "středa"},
                           {BasisDeutsch, "1.", "15.", "Mittwoch"}};
    for (const Fall& f : faelle) {
        setzeSprachbasis(f.basis);
        auto e = neuerEditor();
        auto* tag = kind<QComboBox>(*e, QStringLiteral("cmb_TagImMonat"));
        EXPECT_EQ(tag->itemText(0), QString::fromUtf8(f.erster)) << f.basis;
        EXPECT_EQ(tag->itemText(14), QString::fromUtf8(f.fuenfzehnter)) << f.basis;
        EXPECT_EQ(kind<QComboBox>(*e, QStringLiteral("cmb_Wochentag"))->itemText(2),
                  QString::fromUtf8(f.mittwoch))
            << f.basis;
    }
}

TEST_F(AutoreadEingabeTest, LoggerSearchOnlyForANewJobAndOnlyWithoutAConnectionInUse) {
    verbindung().VerbindungOffen = true;
    auto neu = neuerEditor();
    EXPECT_FALSE(kind<QPushButton>(*neu, QStringLiteral("btn_Logger"))->isEnabled());

    verbindung().VerbindungOffen = false;
    autoread().auftraege[0] = auftrag(QStringLiteral("A"));
    autoread().anzahl = 1;
    frm_AutoreadEingabe bearbeiten(false, 0);
    EXPECT_TRUE(kind<QPushButton>(bearbeiten, QStringLiteral("btn_Logger"))->isHidden());
}

TEST_F(AutoreadEingabeTest, CycleAndDataOptionsShowTheirLists) {
    struct Fall {
        const char* option;
        bool monatstag, wochentag;
    } faelle[] = {
        {"opt_Zyklus_0", true, false},
        {"opt_Zyklus_1", false, true},
        {"opt_Zyklus_2", false, false},
    };
    auto e = neuerEditor();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.option);
        kind<QRadioButton>(*e, QString::fromLatin1(f.option))->click();
        EXPECT_EQ(!kind<QComboBox>(*e, QStringLiteral("cmb_TagImMonat"))->isHidden(), f.monatstag);
        EXPECT_EQ(!kind<QLabel>(*e, QStringLiteral("lbl_DesMonats"))->isHidden(), f.monatstag);
        EXPECT_EQ(!kind<QComboBox>(*e, QStringLiteral("cmb_Wochentag"))->isHidden(), f.wochentag);
        EXPECT_EQ(!kind<QLabel>(*e, QStringLiteral("lbl_TagImMonat"))->isHidden(), f.monatstag);
    }
    auto* ueberlappung = kind<QComboBox>(*e, QStringLiteral("cmb_Ueberlappung"));
    EXPECT_TRUE(ueberlappung->isHidden());
    kind<QRadioButton>(*e, QStringLiteral("opt_AlleDaten_1"))->click();
    EXPECT_FALSE(ueberlappung->isHidden());
    EXPECT_FALSE(kind<QLabel>(*e, QStringLiteral("lbl_Ueberlappung"))->isHidden());
    kind<QRadioButton>(*e, QStringLiteral("opt_AlleDaten_0"))->click();
    EXPECT_TRUE(ueberlappung->isHidden());
}

TEST_F(AutoreadEingabeTest, FileNamePreviewFollowsPrefixSingleFileAndDateOrder) {
    struct Fall {
        const char* praefix;
        bool einzeln;
        int iDate;
        const char* vorschau;
    } faelle[] = {
        {"cellar", false, 1, "cellar_XXXXXXXX__DD_MM_YYYY.pv1"},
        {"cellar", false, 0, "cellar_XXXXXXXX__MM_DD_YYYY.pv1"},
        {"cellar", false, 2, "cellar_XXXXXXXX__YYYY_MM_DD.pv1"},
        {"cellar", true, 1, "cellar_XXXXXXXX.pv1"},
        // Without a prefix the run's names start with the identifier.
        {"", false, 1, "XXXXXXXX__DD_MM_YYYY.pv1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorschau);
        Regionalwerte r;
        r.iDate = f.iDate;
        setzeRegionalwerte(r);
        auto e = neuerEditor();
        kind<QLineEdit>(*e, QStringLiteral("txb_File"))->setText(QString::fromLatin1(f.praefix));
        kind<QCheckBox>(*e, QStringLiteral("chk_SingleFile"))->setChecked(f.einzeln);
        QString vorschau;
        for (int k = 0; k < 4; ++k) {
            vorschau += kind<QLabel>(*e, QStringLiteral("lbl_Vorschau_%1").arg(k))->text();
        }
        EXPECT_EQ(vorschau, QString::fromLatin1(f.vorschau));
        EXPECT_EQ(kind<QLabel>(*e, QStringLiteral("lbl_File_3"))->isHidden(), f.einzeln);
        EXPECT_EQ(kind<QLabel>(*e, QStringLiteral("lbl_File_3"))->text(), QStringLiteral("Date"));
        EXPECT_EQ(kind<QLabel>(*e, QStringLiteral("lbl_File_2"))->text(), QStringLiteral("Serial no."));
    }
}

TEST_F(AutoreadEingabeTest, EachInputCheckWarnsAndPutsTheFocusOnItsControl) {
    struct Fall {
        const char* name;
        const char* feld;
        QString wert;
        const char* meldung;
        const char* fokus;
    } faelle[] = {
        {"no name", "txb_Name", QStringLiteral("  "), "Please enter a name.", "txb_Name"},
        {"hour 24", "txb_Uhrzeit", QStringLiteral("24:00"), "Invalid time.", "txb_Uhrzeit"},
        {"no time", "txb_Uhrzeit", QStringLiteral("noon"), "Invalid time.", "txb_Uhrzeit"},
        {"date", "txb_Uhrzeit", QStringLiteral("15.01.2024 10:00"), "Invalid time.", "txb_Uhrzeit"},
        {"no connection", "txb_Anschluss", QString(), "Please select a data source.", "btn_Logger"},
        {"no path", "txb_Path", QString(), "Please select a file.", "btn_Filename"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen_.leeren();
        auto e = neuerEditor();
        fuelleGueltig(*e);
        kind<QLineEdit>(*e, QString::fromLatin1(f.feld))->setText(f.wert);
        e->show();
        ok(*e);
        ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
        const auto& m = meldungen_.meldungenNur().front();
        EXPECT_EQ(m.text, QString::fromLatin1(f.meldung));
        EXPECT_EQ(m.symbol, Meldungen::Ausrufezeichen);
        EXPECT_EQ(e->focusWidget(), kind<QWidget>(*e, QString::fromLatin1(f.fokus)));
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(autoread().anzahl, 0);
    }
}

TEST_F(AutoreadEingabeTest, NoLoggerChosenIsRefused) {
    auto e = neuerEditor();
    e->loggerSuche = [](QWidget*) {
        return std::optional<AutoreadLoggerWahl>(AutoreadLoggerWahl{QStringLiteral("Lab"), {}});
    };
    fuelleGueltig(*e);
    ok(*e);
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text, QStringLiteral("Please select a data source."));
    EXPECT_EQ(autoread().anzahl, 0);
}

TEST_F(AutoreadEingabeTest, NewJobIntoAFullListIsRefused) {
    for (int i = 0; i < MaxAutoreadAuftraege; ++i) {
        ASSERT_GE(FuegeAutoreadAuftragHinzu(auftrag(QString::number(i))), 0);
    }
    auto e = neuerEditor();
    fuelleGueltig(*e);
    ok(*e);
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text,
              QStringLiteral("Only up to 20 autoread jobs are allowed."));
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_EQ(autoread().anzahl, MaxAutoreadAuftraege);
    EXPECT_EQ(autoread().auftraege[19].name, QStringLiteral("19"));
}

TEST_F(AutoreadEingabeTest, MissingTargetFolderIsCreatedOnlyWhenTheUserAgrees) {
    const QString fehlt = daten_.path() + QStringLiteral("/neu/tiefer");
    auto e = neuerEditor();
    fuelleGueltig(*e);
    kind<QLineEdit>(*e, QStringLiteral("txb_Path"))->setText(fehlt);
    e->show();
    meldungen_.antworte(Meldungen::AntwortAbbrechen);
    ok(*e);
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text,
              QStringLiteral("The specified folder does not exist. Create it?"));
    EXPECT_EQ(meldungen_.meldungenNur().front().knoepfe, Meldungen::OkAbbrechen);
    EXPECT_FALSE(QFileInfo::exists(fehlt));
    EXPECT_EQ(e->focusWidget(), kind<QWidget>(*e, QStringLiteral("txb_Path")));
    EXPECT_EQ(autoread().anzahl, 0);

    meldungen_.antworte(Meldungen::AntwortOk);
    ok(*e);
    EXPECT_TRUE(QFileInfo(fehlt).isDir());
    EXPECT_EQ(autoread().anzahl, 1);
    EXPECT_EQ(autoread().auftraege[0].datei, fehlt + QStringLiteral("/k"));
}

TEST_F(AutoreadEingabeTest, NewJobIsAppendedWithItsLoggersTimesAndSettingsStored) {
    autoread().auftraege[0] = auftrag(QStringLiteral("Old"));
    autoread().anzahl = 1;
    auto e = neuerEditor();
    fuelleGueltig(*e);
    EXPECT_EQ(suchen_, 1);
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_Anschluss"))->text(), QStringLiteral("Lab"));
    auto* liste = kind<QListWidget>(*e, QStringLiteral("lst_Logger"));
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("0000ABCD"));
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("12345678"));
    // Weekly on the third day of a Monday week (Wednesday) at 14:30, since the
    // last reading with one day of overlap, single file with export and a
    // printed diagram of each series.
    kind<QRadioButton>(*e, QStringLiteral("opt_Zyklus_1"))->click();
    kind<QComboBox>(*e, QStringLiteral("cmb_Wochentag"))->setCurrentIndex(2);
    kind<QLineEdit>(*e, QStringLiteral("txb_Uhrzeit"))->setText(QStringLiteral("14:30"));
    kind<QRadioButton>(*e, QStringLiteral("opt_AlleDaten_1"))->click();
    kind<QComboBox>(*e, QStringLiteral("cmb_Ueberlappung"))->setCurrentIndex(2);
    kind<QCheckBox>(*e, QStringLiteral("chk_SingleFile"))->setChecked(true);
    kind<QCheckBox>(*e, QStringLiteral("chk_Export"))->setChecked(true);
    EXPECT_FALSE(kind<QCheckBox>(*e, QStringLiteral("chk_DiagrammDruck"))->isChecked());
    kind<QCheckBox>(*e, QStringLiteral("chk_DiagrammDruck"))->setChecked(true);
    ok(*e);

    EXPECT_TRUE(meldungen_.meldungenNur().empty());
    EXPECT_EQ(e->result(), QDialog::Accepted);
    ASSERT_EQ(autoread().anzahl, 2);
    const AutoreadAuftrag& a = autoread().auftraege[1];
    EXPECT_EQ(a.name, QStringLiteral("Cellar"));
    EXPECT_EQ(a.anschluss, QStringLiteral("Lab"));
    EXPECT_EQ(a.datei, ziel_ + QStringLiteral("/k"));
    EXPECT_EQ(a.zyklus, ZyklusWoechentlich);
    EXPECT_EQ(a.zyklusTag, 2);
    EXPECT_DOUBLE_EQ(a.zyklusZeit, uhrzeit(14, 30));
    EXPECT_EQ(a.daten, UeberlappungTag);
    EXPECT_EQ(a.singleFile, 1);
    EXPECT_EQ(a.exportieren, 1);
    EXPECT_EQ(a.diagrammDruck, 1);
    ASSERT_EQ(a.logger.size(), 2);
    // Monday 15 Jan 2024 12:00: the latest Wednesday 14:30 is 10 Jan.
    for (const AutoreadLoggerEintrag& l : a.logger) {
        EXPECT_DOUBLE_EQ(l.letzter, ole(2024, 1, 10, 14, 30));
        EXPECT_EQ(l.letzterErfolgreich, 0.0);
    }

    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_Auftragsname")), QStringLiteral("Old"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Auftragsname")), QStringLiteral("Cellar"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Anschluss")), QStringLiteral("Lab"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Datei")), ziel_ + QStringLiteral("/k"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Loggerzahl")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_1_LoggerID")), QString::number(0x12345678));
    EXPECT_EQ(gespeichert(QStringLiteral("1_1_Loggeradresse")), QString::number(0x78));
    EXPECT_EQ(gespeichert(QStringLiteral("1_0_Letzter")), QStringLiteral("10.01.2024 14:30:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Zyklus")), QStringLiteral("1"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_ZyklusTag")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_ZyklusZeit")), QStringLiteral("30.12.1899 14:30:00"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Daten")), QStringLiteral("3"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_SingleFile")), QStringLiteral("1"));
}

TEST_F(AutoreadEingabeTest, MonthlyJobStoresTheDayNumber) {
    auto e = neuerEditor();
    fuelleGueltig(*e);
    kind<QComboBox>(*e, QStringLiteral("cmb_TagImMonat"))->setCurrentIndex(30);
    kind<QLineEdit>(*e, QStringLiteral("txb_Uhrzeit"))->setText(QStringLiteral("2:15 PM"));
    ok(*e);
    ASSERT_EQ(autoread().anzahl, 1);
    EXPECT_EQ(autoread().auftraege[0].zyklusTag, 31);
    EXPECT_DOUBLE_EQ(autoread().auftraege[0].zyklusZeit, uhrzeit(14, 15));
    // 15 Jan 12:00: the 31st has not come this month, so 31 Dec at 14:15.
    EXPECT_DOUBLE_EQ(autoread().auftraege[0].logger[0].letzter, ole(2023, 12, 31, 14, 15));
    EXPECT_EQ(autoread().auftraege[0].daten, DatenAlle);
}

TEST_F(AutoreadEingabeTest, EditingLoadsTheJobAndKeepsItsLoggersAndConnection) {
    AutoreadAuftrag a = auftrag(QStringLiteral("Cellar"), 2);
    a.datei = ziel_ + QStringLiteral("/");
    a.zyklus = ZyklusWoechentlich;
    a.zyklusTag = 4;
    a.zyklusZeit = uhrzeit(14, 30);
    a.daten = UeberlappungWoche;
    a.exportieren = 1;
    a.diagrammDruck = 1;
    a.logger[0].letzterErfolgreich = ole(2024, 1, 1);
    autoread().auftraege[0] = auftrag(QStringLiteral("First"));
    autoread().auftraege[1] = a;
    autoread().anzahl = 2;

    frm_AutoreadEingabe e(false, 1);
    EXPECT_EQ(kind<QLineEdit>(e, QStringLiteral("txb_Name"))->text(), QStringLiteral("Cellar"));
    EXPECT_EQ(kind<QLineEdit>(e, QStringLiteral("txb_Anschluss"))->text(), QStringLiteral("Lab"));
    EXPECT_EQ(kind<QLineEdit>(e, QStringLiteral("txb_Path"))->text(), ziel_);
    EXPECT_EQ(kind<QLineEdit>(e, QStringLiteral("txb_File"))->text(), QString());
    EXPECT_FALSE(kind<QCheckBox>(e, QStringLiteral("chk_SingleFile"))->isChecked());
    EXPECT_TRUE(kind<QCheckBox>(e, QStringLiteral("chk_Export"))->isChecked());
    EXPECT_TRUE(kind<QCheckBox>(e, QStringLiteral("chk_DiagrammDruck"))->isChecked());
    auto* liste = kind<QListWidget>(e, QStringLiteral("lst_Logger"));
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(1)->text(), QStringLiteral("10000001"));
    EXPECT_TRUE(kind<QRadioButton>(e, QStringLiteral("opt_Zyklus_1"))->isChecked());
    EXPECT_EQ(kind<QComboBox>(e, QStringLiteral("cmb_Wochentag"))->currentIndex(), 4);
    EXPECT_EQ(kind<QLineEdit>(e, QStringLiteral("txb_Uhrzeit"))->text(), QStringLiteral("14:30"));
    EXPECT_TRUE(kind<QRadioButton>(e, QStringLiteral("opt_AlleDaten_1"))->isChecked());
    EXPECT_EQ(kind<QComboBox>(e, QStringLiteral("cmb_Ueberlappung"))->currentIndex(), 3);

    kind<QLineEdit>(e, QStringLiteral("txb_Name"))->setText(QStringLiteral("Cellar 2"));
    kind<QRadioButton>(e, QStringLiteral("opt_Zyklus_2"))->click();
    kind<QLineEdit>(e, QStringLiteral("txb_Uhrzeit"))->setText(QStringLiteral("13:00"));
    ok(e);

    ASSERT_EQ(autoread().anzahl, 2);
    const AutoreadAuftrag& b = autoread().auftraege[1];
    EXPECT_EQ(b.name, QStringLiteral("Cellar 2"));
    EXPECT_EQ(b.anschluss, QStringLiteral("Lab"));
    EXPECT_EQ(b.datei, ziel_ + QStringLiteral("/"));
    EXPECT_EQ(b.diagrammDruck, 1);
    ASSERT_EQ(b.logger.size(), 2);
    EXPECT_EQ(b.logger[1].id, 0x10000001u);
    EXPECT_EQ(b.logger[1].adresse, 2);
    // Daily at 13:00 from 15 Jan 12:00: yesterday 13:00, and the job starts afresh.
    EXPECT_DOUBLE_EQ(b.logger[0].letzter, ole(2024, 1, 14, 13));
    EXPECT_EQ(b.logger[0].letzterErfolgreich, 0.0);
    EXPECT_EQ(gespeichert(QStringLiteral("1_Auftragsname")), QStringLiteral("Cellar 2"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Zyklus")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_Auftragsname")), QStringLiteral("First"));
}

TEST_F(AutoreadEingabeTest, CancelChangesNothing) {
    autoread().auftraege[0] = auftrag(QStringLiteral("A"));
    autoread().anzahl = 1;
    frm_AutoreadEingabe e(false, 0);
    kind<QLineEdit>(e, QStringLiteral("txb_Name"))->setText(QStringLiteral("B"));
    QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Cancel")), Qt::LeftButton);
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_EQ(autoread().auftraege[0].name, QStringLiteral("A"));
    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("<missing>"));
}

TEST_F(AutoreadEingabeTest, CancelledLoggerSearchKeepsTheChoice) {
    auto e = neuerEditor();
    fuelleGueltig(*e);
    e->loggerSuche = [](QWidget*) { return std::optional<AutoreadLoggerWahl>(); };
    QTest::mouseClick(kind<QPushButton>(*e, QStringLiteral("btn_Logger")), Qt::LeftButton);
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_Anschluss"))->text(), QStringLiteral("Lab"));
    EXPECT_EQ(kind<QListWidget>(*e, QStringLiteral("lst_Logger"))->count(), 2);
}

TEST_F(AutoreadEingabeTest, FileButtonSplitsTheChosenFileIntoFolderAndPrefix) {
    auto e = neuerEditor();
    kind<QLineEdit>(*e, QStringLiteral("txb_Path"))->setText(ziel_);
    kind<QLineEdit>(*e, QStringLiteral("txb_File"))->setText(QStringLiteral("alt"));
    meldungen_.waehleDatei(daten_.path() + QStringLiteral("/anders/neu"));
    QTest::mouseClick(kind<QPushButton>(*e, QStringLiteral("btn_Filename")), Qt::LeftButton);
    const auto* dialog = meldungen_.letzte();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->art, ScriptedMeldungen::Art::DateiSpeichern);
    EXPECT_EQ(dialog->titel, QStringLiteral("Save As"));
    EXPECT_EQ(dialog->vorgabe, ziel_ + QStringLiteral("/alt"));
    EXPECT_TRUE(dialog->filter.isEmpty());
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_Path"))->text(),
              daten_.path() + QStringLiteral("/anders"));
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_File"))->text(), QStringLiteral("neu"));

    meldungen_.waehleDatei(QString());
    QTest::mouseClick(kind<QPushButton>(*e, QStringLiteral("btn_Filename")), Qt::LeftButton);
    EXPECT_EQ(kind<QLineEdit>(*e, QStringLiteral("txb_File"))->text(), QStringLiteral("neu"));
}

TEST_F(AutoreadEingabeTest, TimeOfDayTexts) {
    struct Fall {
        const char* text;
        std::optional<double> zeit;
    } faelle[] = {
        {"14:30", uhrzeit(14, 30)},
        {" 7:05 ", uhrzeit(7, 5)},
        {"23:59:30", (23 * 3600 + 59 * 60 + 30) / 86400.0},
        {"2:15 pm", uhrzeit(14, 15)},
        {"12:00 AM", 0.0},
        {"12:00 PM", uhrzeit(12)},
        {"00:00", 0.0},
        {"24:00", std::nullopt},
        {"12:60", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"0:30 AM", std::nullopt},
        {"14", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const std::optional<double> z = UhrzeitAusText(QString::fromLatin1(f.text));
        ASSERT_EQ(z.has_value(), f.zeit.has_value());
        if (z) {
            EXPECT_NEAR(*z, *f.zeit, 1e-9);
        }
    }
}

TEST_F(AutoreadEingabeTest, RecentLoggersOfferTheTickedOnesOrAll) {
    auto logger = [](std::int32_t id, bool markiert) {
        LetzterLogger l;
        l.id = id;
        l.adresse = id % 100;
        l.markiert = markiert;
        return l;
    };
    ASSERT_TRUE(SpeichereLetzteLogger({logger(11, false), logger(12, true), logger(13, true)}, 3,
                                      QStringLiteral("Lab")));
    ASSERT_TRUE(SpeichereLetzteLogger({logger(21, false), logger(22, false)}, 2, QStringLiteral("Depot")));

    const auto lab = AutoreadLoggerAusLetzten(QStringLiteral("Lab"));
    ASSERT_EQ(lab.size(), 2);
    EXPECT_EQ(lab[0].id, 12u);
    EXPECT_EQ(lab[1].adresse, 13);
    const auto depot = AutoreadLoggerAusLetzten(QStringLiteral("Depot"));
    ASSERT_EQ(depot.size(), 2);
    EXPECT_EQ(depot[1].id, 22u);
    EXPECT_TRUE(AutoreadLoggerAusLetzten(QStringLiteral("Unknown")).isEmpty());
}

} // namespace
