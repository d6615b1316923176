#include "AutoreadDialogHilfe.h"
#include "autoread/AutoreadBenachrichtigung.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/frm_Autoread.h"
#include "autoread/frm_AutoreadEingabe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

class AutoreadListeTest : public AutoreadDialogTest {
protected:
    void SetUp() override {
        AutoreadDialogTest::SetUp();
        ASSERT_TRUE(daten_.isValid());
    }

    // Puts jobs into memory and into the store, as after start-up.
    void jobs(std::initializer_list<AutoreadAuftrag> liste) {
        autoread().anzahl = 0;
        for (const AutoreadAuftrag& a : liste) {
            ASSERT_GE(FuegeAutoreadAuftragHinzu(a), 0);
        }
        ASSERT_TRUE(SpeichereAutoreadAuftraege());
    }

    QStringList listenTexte(const frm_Autoread& d) const {
        QStringList t;
        auto* liste = kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"));
        for (int k = 0; k < liste->count(); ++k) {
            t << liste->item(k)->text();
        }
        return t;
    }

    static void klicke(const frm_Autoread& d, const char* name) {
        QTest::mouseClick(kind<QPushButton>(d, QString::fromLatin1(name)), Qt::LeftButton);
    }

    QString datei(const QString& name) const { return daten_.path() + QLatin1Char('/') + name; }
    static void schreibe(const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    static QString lies(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }

    QTemporaryDir daten_;
};

TEST_F(AutoreadListeTest, LoadShowsJobsActiveFlagAndReport) {
    jobs({auftrag(QStringLiteral("A")), auftrag(QStringLiteral("B"))});
    autoread().aktiv = true;
    autoread().protokoll = datei(QStringLiteral("report.txt"));
    schreibe(autoread().protokoll, "line 1\r\nline 2\n");

    frm_Autoread d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Autoread"));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(listenTexte(d), (QStringList{AuftragsBeschreibung(0), AuftragsBeschreibung(1)}));
    EXPECT_EQ(kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"))->currentRow(), 0);
    EXPECT_TRUE(kind<QPushButton>(d, QStringLiteral("btn_edit"))->isEnabled());
    EXPECT_TRUE(kind<QPushButton>(d, QStringLiteral("btn_delete"))->isEnabled());
    auto* aktiv = kind<QCheckBox>(d, QStringLiteral("chk_Aktiv"));
    EXPECT_TRUE(aktiv->isChecked());
    EXPECT_EQ(aktiv->text(), QStringLiteral("Autoread activated"));
    EXPECT_TRUE(aktiv->font().bold());
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_BerichtDatei"))->text(), autoread().protokoll);
    auto* bericht = kind<QPlainTextEdit>(d, QStringLiteral("txb_Bericht"));
    EXPECT_TRUE(bericht->isReadOnly());
    EXPECT_EQ(bericht->toPlainText(), QStringLiteral("line 1\nline 2\n"));
    EXPECT_EQ(kind<QPushButton>(d, QStringLiteral("btn_delete2"))->text(), QStringLiteral("Delete &File"));
}

TEST_F(AutoreadListeTest, EmptyListDisablesEditAndDeleteAndMissingReportShowsNothing) {
    autoread().protokoll = datei(QStringLiteral("none.txt"));
    frm_Autoread d;
    EXPECT_TRUE(listenTexte(d).isEmpty());
    EXPECT_FALSE(kind<QPushButton>(d, QStringLiteral("btn_edit"))->isEnabled());
    EXPECT_FALSE(kind<QPushButton>(d, QStringLiteral("btn_delete"))->isEnabled());
    EXPECT_FALSE(kind<QCheckBox>(d, QStringLiteral("chk_Aktiv"))->isChecked());
    EXPECT_TRUE(kind<QPlainTextEdit>(d, QStringLiteral("txb_Bericht"))->toPlainText().isEmpty());
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadListeTest, AddOpensANewJobEditorThenShowsTheNewJob) {
    jobs({auftrag(QStringLiteral("A"))});
    frm_Autoread d;
    bool listeVersteckt = false;
    d.zeigeEditor = [&](frm_AutoreadEingabe& e) {
        listeVersteckt = kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"))->isHidden();
        EXPECT_TRUE(e.Default);
        e.loggerSuche = [](QWidget*) {
            AutoreadLoggerEintrag l;
            l.id = 0xCAFE;
            return std::optional<AutoreadLoggerWahl>(AutoreadLoggerWahl{QStringLiteral("Depot"), {l}});
        };
        kind<QLineEdit>(e, QStringLiteral("txb_Name"))->setText(QStringLiteral("New"));
        QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Logger")), Qt::LeftButton);
        kind<QLineEdit>(e, QStringLiteral("txb_Path"))->setText(daten_.path());
        kind<QRadioButton>(e, QStringLiteral("opt_Zyklus_2"))->click();
        QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Ok")), Qt::LeftButton);
    };
    klicke(d, "btn_add");
    EXPECT_TRUE(listeVersteckt);
    EXPECT_FALSE(kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"))->isHidden());
    ASSERT_EQ(autoread().anzahl, 2);
    EXPECT_EQ(listenTexte(d).size(), 2);
    EXPECT_TRUE(listenTexte(d).at(1).startsWith(QStringLiteral("New: Connection Depot each day at 00:00")));
    EXPECT_EQ(kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"))->currentRow(), 1);
    EXPECT_EQ(gespeichert(QStringLiteral("1_Anschluss")), QStringLiteral("Depot"));
}

TEST_F(AutoreadListeTest, AddIsRefusedWhileConnectedOrWithTwentyJobs) {
    bool editor = false;
    {
        verbindung().VerbindungOffen = true;
        frm_Autoread d;
        d.zeigeEditor = [&](frm_AutoreadEingabe&) { editor = true; };
        klicke(d, "btn_add");
        ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
        EXPECT_EQ(meldungen_.meldungenNur().back().text,
                  QStringLiteral("All logger windows must be closed before autoread jobs can be added."));
        EXPECT_EQ(meldungen_.meldungenNur().back().symbol, Meldungen::Information);
        verbindung().VerbindungOffen = false;
    }
    for (int i = 0; i < MaxAutoreadAuftraege; ++i) {
        ASSERT_GE(FuegeAutoreadAuftragHinzu(auftrag(QString::number(i))), 0);
    }
    frm_Autoread d;
    d.zeigeEditor = [&](frm_AutoreadEingabe&) { editor = true; };
    klicke(d, "btn_add");
    ASSERT_EQ(meldungen_.meldungenNur().size(), 2u);
    EXPECT_EQ(meldungen_.meldungenNur().back().text,
              QStringLiteral("Only up to 20 autoread jobs are allowed."));
    EXPECT_EQ(meldungen_.meldungenNur().back().symbol, Meldungen::Information);
    EXPECT_FALSE(editor);
    EXPECT_EQ(autoread().anzahl, 20);
}

TEST_F(AutoreadListeTest, EditOpensTheSelectedJobAlsoOnDoubleClick) {
    jobs({auftrag(QStringLiteral("A")), auftrag(QStringLiteral("B"))});
    frm_Autoread d;
    int index = -1;
    d.zeigeEditor = [&](frm_AutoreadEingabe& e) {
        EXPECT_FALSE(e.Default);
        index = e.EditIndex;
        kind<QLineEdit>(e, QStringLiteral("txb_Name"))->setText(QStringLiteral("B renamed"));
        kind<QLineEdit>(e, QStringLiteral("txb_Path"))->setText(daten_.path());
        QTest::mouseClick(kind<QPushButton>(e, QStringLiteral("btn_Ok")), Qt::LeftButton);
    };
    auto* liste = kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"));
    liste->setCurrentRow(1);
    klicke(d, "btn_edit");
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(listenTexte(d).at(1).startsWith(QStringLiteral("B renamed: ")));
    EXPECT_EQ(liste->currentRow(), 1);
    EXPECT_EQ(gespeichert(QStringLiteral("1_Auftragsname")), QStringLiteral("B renamed"));

    index = -1;
    liste->setCurrentRow(0);
    emit liste->itemDoubleClicked(liste->item(0));
    EXPECT_EQ(index, 0);
}

TEST_F(AutoreadListeTest, EditAndDeleteWithoutSelectionSayNoElementChosen) {
    jobs({auftrag(QStringLiteral("A"))});
    frm_Autoread d;
    d.zeigeEditor = [](frm_AutoreadEingabe&) { ADD_FAILURE() << "editor opened"; };
    kind<QListWidget>(d, QStringLiteral("lst_Loggerliste"))->setCurrentRow(-1);
    for (const char* knopf : {"btn_edit", "btn_delete"}) {
        SCOPED_TRACE(knopf);
        meldungen_.leeren();
        klicke(d, knopf);
        ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
        EXPECT_EQ(meldungen_.meldungenNur().front().text, QStringLiteral("No entry selected."));
    }
    EXPECT_EQ(autoread().anzahl, 1);
}

TEST_F(AutoreadListeTest, DeleteAsksMovesLaterJobsUpAndStoresOnlyOnOk) {
    AutoreadAuftrag b = auftrag(QStringLiteral("B"), 2);
    b.singleFile = 1;
    b.diagrammDruck = 1;
    AutoreadAuftrag c = auftrag(QStringLiteral("C"), 3);
    c.exportieren = 1;
    jobs({auftrag(QStringLiteral("A")), b, c});
    frm_Autoread d;

    meldungen_.antworte(Meldungen::AntwortNein);
    klicke(d, "btn_delete");
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    const auto frage = meldungen_.meldungenNur().front();
    EXPECT_EQ(frage.text, QStringLiteral("Do you really want to delete the selected autoread job?"));
    EXPECT_EQ(frage.knoepfe, Meldungen::JaNein);
    EXPECT_EQ(frage.titel, QStringLiteral("Autoread"));
    EXPECT_EQ(autoread().anzahl, 3);

    meldungen_.antworte(Meldungen::AntwortJa);
    klicke(d, "btn_delete");
    ASSERT_EQ(autoread().anzahl, 2);
    EXPECT_EQ(listenTexte(d), (QStringList{AuftragsBeschreibung(0), AuftragsBeschreibung(1)}));
    EXPECT_TRUE(listenTexte(d).at(0).startsWith(QStringLiteral("B: ")));
    const AutoreadAuftrag& erster = autoread().auftraege[0];
    EXPECT_EQ(erster.singleFile, 1);
    EXPECT_EQ(erster.diagrammDruck, 1);
    EXPECT_EQ(erster.exportieren, 0);
    EXPECT_EQ(erster.logger.size(), 2);
    EXPECT_EQ(autoread().auftraege[1].exportieren, 1);
    EXPECT_EQ(autoread().auftraege[1].logger.size(), 3);
    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("3"));

    klicke(d, "btn_Ok");
    EXPECT_EQ(gespeichert(QStringLiteral("Anzahl")), QStringLiteral("2"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_Auftragsname")), QStringLiteral("B"));
    EXPECT_EQ(gespeichert(QStringLiteral("0_SingleFile")), QStringLiteral("1"));
    EXPECT_EQ(gespeichert(QStringLiteral("1_Export")), QStringLiteral("1"));
    EXPECT_EQ(gespeichert(QStringLiteral("2_Auftragsname")), QStringLiteral("<missing>"));
    EXPECT_EQ(gespeichert(QStringLiteral("2_2_LoggerID")), QStringLiteral("<missing>"));
}

TEST_F(AutoreadListeTest, OkCompletesTheReportPathWithTxt) {
    struct Fall {
        QString eingabe, gespeichert;
    } faelle[] = {
        {datei(QStringLiteral("log")), datei(QStringLiteral("log.txt"))},
        {datei(QStringLiteral("LOG.TXT")), datei(QStringLiteral("LOG.TXT"))},
        {datei(QStringLiteral("a.txt.bak")), datei(QStringLiteral("a.txt.bak"))},
        {QString(), QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe.toStdString());
        frm_Autoread d;
        kind<QLineEdit>(d, QStringLiteral("txb_BerichtDatei"))->setText(f.eingabe);
        klicke(d, "btn_Ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(autoread().protokoll, f.gespeichert);
        EXPECT_EQ(gespeichert(QStringLiteral("Protokoll")), f.gespeichert);
    }
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadListeTest, NotificationFieldsAreStoredByOkAndShownAgainWithThePasswordOnlyInTheStore) {
    {
        frm_Autoread d;
        EXPECT_FALSE(kind<QLineEdit>(d, QStringLiteral("txb_MailServer"))->isEnabled());
        kind<QLineEdit>(d, QStringLiteral("txb_Befehl"))->setText(QStringLiteral(" /usr/local/bin/tell "));
        kind<QCheckBox>(d, QStringLiteral("chk_Mail"))->setChecked(true);
        EXPECT_TRUE(kind<QLineEdit>(d, QStringLiteral("txb_MailServer"))->isEnabled());
        kind<QLineEdit>(d, QStringLiteral("txb_MailServer"))->setText(QStringLiteral("smtp.example.org"));
        kind<QSpinBox>(d, QStringLiteral("spn_MailPort"))->setValue(465);
        kind<QComboBox>(d, QStringLiteral("cbo_MailSicherheit"))->setCurrentIndex(2);
        kind<QLineEdit>(d, QStringLiteral("txb_MailBenutzer"))->setText(QStringLiteral("store"));
        QTest::keyClicks(kind<QLineEdit>(d, QStringLiteral("txb_MailPasswort")), QStringLiteral("s3cret!"));
        kind<QLineEdit>(d, QStringLiteral("txb_MailAbsender"))->setText(QStringLiteral("logger@example.org"));
        kind<QLineEdit>(d, QStringLiteral("txb_MailEmpfaenger"))
            ->setText(QStringLiteral("a@example.org,  b@example.org , "));
        klicke(d, "btn_Ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const BenachrichtigungsEinstellungen e = LeseBenachrichtigungsEinstellungen();
    EXPECT_EQ(e.befehl, QStringLiteral("/usr/local/bin/tell"));
    EXPECT_TRUE(e.mail.an);
    EXPECT_EQ(e.mail.server, QStringLiteral("smtp.example.org"));
    EXPECT_EQ(e.mail.port, 465);
    EXPECT_EQ(e.mail.sicherheit, MailSicherheit::Tls);
    EXPECT_EQ(e.mail.benutzer, QStringLiteral("store"));
    EXPECT_EQ(e.mail.absender, QStringLiteral("logger@example.org"));
    EXPECT_EQ(e.mail.empfaenger,
              (QStringList{QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}));
    const auto passwort = LeseMailPasswort();
    ASSERT_TRUE(passwort);
    EXPECT_EQ(passwort->ansicht(), QByteArrayView("s3cret!"));
    QFile ini(einstellungsDatei());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cret!"));

    // Shown again; OK without touching the password keeps it.
    frm_Autoread d;
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_Befehl"))->text(),
              QStringLiteral("/usr/local/bin/tell"));
    EXPECT_TRUE(kind<QCheckBox>(d, QStringLiteral("chk_Mail"))->isChecked());
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_MailServer"))->text(),
              QStringLiteral("smtp.example.org"));
    EXPECT_EQ(kind<QSpinBox>(d, QStringLiteral("spn_MailPort"))->value(), 465);
    EXPECT_EQ(kind<QComboBox>(d, QStringLiteral("cbo_MailSicherheit"))->currentText(), QStringLiteral("TLS"));
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_MailBenutzer"))->text(), QStringLiteral("store"));
    EXPECT_TRUE(kind<QLineEdit>(d, QStringLiteral("txb_MailPasswort"))->text().isEmpty());
    EXPECT_FALSE(kind<QLineEdit>(d, QStringLiteral("txb_MailPasswort"))->placeholderText().isEmpty());
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_MailEmpfaenger"))->text(),
              QStringLiteral("a@example.org, b@example.org"));
    klicke(d, "btn_Ok");
    ASSERT_TRUE(LeseMailPasswort());
    EXPECT_EQ(LeseMailPasswort()->ansicht(), QByteArrayView("s3cret!"));
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadListeTest, OkAsksBeforeCreatingTheReportFolder) {
    const QString ordner = datei(QStringLiteral("neu/tiefer"));
    frm_Autoread d;
    d.show();
    auto* pfad = kind<QLineEdit>(d, QStringLiteral("txb_BerichtDatei"));
    pfad->setText(ordner + QStringLiteral("/report"));
    meldungen_.antworte(Meldungen::AntwortAbbrechen);
    klicke(d, "btn_Ok");
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text,
              QStringLiteral("The specified folder does not exist. Create it?"));
    EXPECT_EQ(meldungen_.meldungenNur().front().knoepfe, Meldungen::OkAbbrechen);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), pfad);
    EXPECT_FALSE(QFileInfo::exists(ordner));
    EXPECT_EQ(gespeichert(QStringLiteral("Protokoll")), QStringLiteral("<missing>"));

    meldungen_.antworte(Meldungen::AntwortOk);
    klicke(d, "btn_Ok");
    EXPECT_TRUE(QFileInfo(ordner).isDir());
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(gespeichert(QStringLiteral("Protokoll")), ordner + QStringLiteral("/report.txt"));
}

TEST_F(AutoreadListeTest, SwitchingOnWritesTheReportAndResetsEveryJob) {
    AutoreadAuftrag a = auftrag(QStringLiteral("A"), 2);
    a.zyklusZeit = uhrzeit(14); // daily at 14:00; it is 12:00
    for (AutoreadLoggerEintrag& l : a.logger) {
        l.letzter = ole(2023, 6, 1, 14);
        l.letzterErfolgreich = ole(2023, 6, 1, 13);
    }
    jobs({a});
    const QString bericht = datei(QStringLiteral("report.txt"));
    autoread().protokoll = bericht;

    frm_Autoread d;
    kind<QCheckBox>(d, QStringLiteral("chk_Aktiv"))->setChecked(true);
    klicke(d, "btn_Ok");
    EXPECT_TRUE(autoread().aktiv);
    EXPECT_EQ(gespeichert(QStringLiteral("Aktiv")), QStringLiteral("-1"));
    EXPECT_EQ(lies(bericht),
              AllgemeinesDatum(ole(2024, 1, 15, 12)) + QStringLiteral(" - Autoread was activated.\n"));
    for (const AutoreadLoggerEintrag& l : autoread().auftraege[0].logger) {
        EXPECT_DOUBLE_EQ(l.letzter, ole(2024, 1, 14, 14));
        EXPECT_EQ(l.letzterErfolgreich, 0.0);
    }
    EXPECT_EQ(gespeichert(QStringLiteral("0_1_Letzter")), QStringLiteral("14.01.2024 14:00:00"));
    EXPECT_EQ(TextZuDatum(gespeichert(QStringLiteral("0_1_LetzterErfolgreich"))), 0.0);

    // Leaving it on writes nothing more; switching off writes its line.
    {
        frm_Autoread nochmal;
        klicke(nochmal, "btn_Ok");
    }
    uhr_.vorstellen(60'000);
    frm_Autoread aus;
    kind<QCheckBox>(aus, QStringLiteral("chk_Aktiv"))->setChecked(false);
    klicke(aus, "btn_Ok");
    EXPECT_FALSE(autoread().aktiv);
    EXPECT_EQ(gespeichert(QStringLiteral("Aktiv")), QStringLiteral("0"));
    EXPECT_EQ(lies(bericht), AllgemeinesDatum(ole(2024, 1, 15, 12)) +
                                 QStringLiteral(" - Autoread was activated.\n") +
                                 AllgemeinesDatum(ole(2024, 1, 15, 12, 1)) +
                                 QStringLiteral(" - Autoread was deactivated.\n"));
    // Switching off keeps the times.
    EXPECT_DOUBLE_EQ(autoread().auftraege[0].logger[0].letzter, ole(2024, 1, 14, 14));
}

TEST_F(AutoreadListeTest, BrowseChoosesShowsAndStoresTheReportFile) {
    jobs({auftrag(QStringLiteral("A"))});
    const QString alt = datei(QStringLiteral("old.txt"));
    const QString neu = datei(QStringLiteral("new.txt"));
    schreibe(neu, "earlier run\n");
    autoread().protokoll = alt;
    frm_Autoread d;

    meldungen_.waehleDatei(QString());
    klicke(d, "btn_Bericht");
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_BerichtDatei"))->text(), alt);
    EXPECT_EQ(autoread().protokoll, alt);
    EXPECT_TRUE(gespeichert(QStringLiteral("Protokoll")).isEmpty());

    meldungen_.waehleDatei(neu);
    klicke(d, "btn_Bericht");
    const auto* dialog = meldungen_.letzte();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->art, ScriptedMeldungen::Art::DateiSpeichern);
    EXPECT_EQ(dialog->titel, QStringLiteral("Save As"));
    EXPECT_EQ(dialog->vorgabe, alt);
    EXPECT_EQ(dialog->filter, LadeText(401));
    EXPECT_EQ(kind<QLineEdit>(d, QStringLiteral("txb_BerichtDatei"))->text(), neu);
    EXPECT_EQ(kind<QPlainTextEdit>(d, QStringLiteral("txb_Bericht"))->toPlainText(),
              QStringLiteral("earlier run\n"));
    EXPECT_EQ(autoread().protokoll, neu);
    EXPECT_EQ(gespeichert(QStringLiteral("Protokoll")), neu);
    EXPECT_EQ(gespeichert(QStringLiteral("0_Auftragsname")), QStringLiteral("A"));
}

TEST_F(AutoreadListeTest, ReportFileThatCannotBeReadIsReportedWhenChosen) {
    // A folder chosen under a report's name; unlike a locked file it stays
    // unreadable even for a test run as root.
    const QString ordner = datei(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkpath(ordner));
    frm_Autoread d;
    meldungen_.waehleDatei(ordner);
    klicke(d, "btn_Bericht");
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text, QStringLiteral("Error 75\nPath/File access error"));
    EXPECT_EQ(meldungen_.meldungenNur().front().symbol, Meldungen::Ausrufezeichen);
    EXPECT_TRUE(kind<QPlainTextEdit>(d, QStringLiteral("txb_Bericht"))->toPlainText().isEmpty());
    // Opening the dialog again shows no message for it.
    meldungen_.leeren();
    frm_Autoread wieder;
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadListeTest, DeleteFileAsksAndReloadsTheView) {
    const QString bericht = datei(QStringLiteral("report.txt"));
    schreibe(bericht, "one\n");
    autoread().protokoll = bericht;
    frm_Autoread d;
    auto* ansicht = kind<QPlainTextEdit>(d, QStringLiteral("txb_Bericht"));

    meldungen_.antworte(Meldungen::AntwortNein);
    klicke(d, "btn_delete2");
    ASSERT_EQ(meldungen_.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen_.meldungenNur().front().text,
              QStringLiteral("Do you really want to delete the file?"));
    EXPECT_EQ(meldungen_.meldungenNur().front().titel, QStringLiteral("Autoread"));
    EXPECT_TRUE(QFileInfo::exists(bericht));

    schreibe(bericht, "one\ntwo\n");
    meldungen_.antworte(Meldungen::AntwortJa);
    klicke(d, "btn_delete2");
    EXPECT_FALSE(QFileInfo::exists(bericht));
    EXPECT_TRUE(ansicht->toPlainText().isEmpty());

    // No file, no question.
    meldungen_.leeren();
    klicke(d, "btn_delete2");
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadListeTest, EscapeAndCloseLeaveTheDialogOpen) {
    frm_Autoread d;
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.close();
    EXPECT_TRUE(d.isVisible());
}

} // namespace
