#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "Attrappe.h"
#include "frm_Edit.h"

using portlist::Verbindung;

namespace {

Verbindung lokal(const QString& name, int port = 3) {
    Verbindung v;
    v.name = name;
    v.number = QStringLiteral("0");
    v.port = port;
    return v;
}

Verbindung modem(const QString& name, const QString& nummer) {
    Verbindung v;
    v.name = name;
    v.number = nummer;
    v.remote = true;
    v.port = 1;
    v.converter = 1;
    v.offHookEnabled = true;
    v.offHookTime = 20;
    return v;
}

class FrmEditTest : public ::testing::Test {
protected:
    FrmEditTest() : umgebung(attrappe.umgebung()), dialog(texte, *umgebung) {}

    template <typename T> T* feld(const char* name) {
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void setzeText(const char* name, const QString& text) { feld<QLineEdit>(name)->setText(text); }
    // Clicks near the left edge: option and check boxes react only on their box and caption.
    void klicke(const char* name) {
        QAbstractButton* knopf = feld<QAbstractButton>(name);
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2));
    }

    // Opens the dialog for a new entry and shows it without a modal loop.
    void neu(const QList<Verbindung>& liste = {}) {
        dialog.neu(liste);
        dialog.show();
    }

    QString letzteMeldung() const {
        return attrappe.meldungen.isEmpty() ? QString() : attrappe.meldungen.last().second;
    }

    Attrappe attrappe;
    portlist::Texte texte;
    std::shared_ptr<portlist::Umgebung> umgebung;
    portlist::frm_Edit dialog;
};

TEST_F(FrmEditTest, NewEntryStartsLocalWithAutoCloseAndTenMinutes) {
    neu();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Logger Connection"));
    EXPECT_TRUE(feld<QRadioButton>("opt_remote_0")->isChecked());
    EXPECT_TRUE(feld<QRadioButton>("opt_remote_1")->isVisible());
    EXPECT_TRUE(feld<QCheckBox>("chk_OffHook")->isChecked());
    EXPECT_EQ(feld<QLineEdit>("txb_min")->text(), QStringLiteral("10"));
    QComboBox* ports = feld<QComboBox>("cmb_ComPorts");
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(ports->itemText(2), QStringLiteral("COM5"));
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_TRUE(feld<QLineEdit>("txb_LocName")->isVisible());
    EXPECT_FALSE(feld<QWidget>("frm_Number")->isVisible());
    EXPECT_TRUE(feld<QLabel>("pic_local")->isVisible());
    EXPECT_TRUE(feld<QLabel>("pic_Wexa")->isVisible());
}

TEST_F(FrmEditTest, InputChecksAndTheirMessages) {
    struct Fall {
        const char* was;
        bool remote;
        QString name;
        QString nummer;
        QString minuten;
        QString meldung; // empty: accepted
        const char* fokus;
    };
    const QString name400 = QStringLiteral("Invalid name.");
    const QString nummer401 = QStringLiteral("Invalid phone number.");
    const QString zeichen = QStringLiteral("Invalid phone number.\nAllowed characters: 0123456789() -/,!W^");
    const QString minuten406 = QStringLiteral("Invalid input. Please enter a number between 1 and 300.");
    const Fall faelle[] = {
        {"local name", false, "Office", "", "10", {}, nullptr},
        {"empty local name", false, "", "", "10", name400, "txb_LocName"},
        {"blank local name", false, "   ", "", "10", name400, "txb_LocName"},
        {"bracket in local name", false, "Lab [2", "", "10", name400, "txb_LocName"},
        {"bracket in remote name", true, "Far[", "123", "10", name400, "txb_Name"},
        {"empty remote name", true, "", "123", "10", name400, "txb_Name"},
        {"empty number", true, "Far", "", "10", nummer401, "txb_Number"},
        {"plus sign", true, "Far", "+49 30 1234", "10", zeichen, "txb_Number"},
        {"letter other than W", true, "Far", "0301234a", "10", zeichen, "txb_Number"},
        {"every legal character", true, "Far", "0(30) 12-34/5,6!W^", "10", {}, nullptr},
        {"fraction of minutes", true, "Far", "123", "2.5", minuten406, "txb_min"},
        {"zero minutes", true, "Far", "123", "0", minuten406, "txb_min"},
        {"301 minutes", true, "Far", "123", "301", minuten406, "txb_min"},
        {"no minutes", true, "Far", "123", "", minuten406, "txb_min"},
        {"letters as minutes", true, "Far", "123", "ten", minuten406, "txb_min"},
        {"300 minutes", true, "Far", "123", "300", {}, nullptr},
        {"1 minute", true, "Far", "123", "1", {}, nullptr},
    };
    for (const Fall& f : faelle) {
        attrappe.meldungen.clear();
        neu();
        klicke(f.remote ? "opt_remote_1" : "opt_remote_0");
        setzeText(f.remote ? "txb_Name" : "txb_LocName", f.name);
        setzeText("txb_Number", f.nummer);
        setzeText("txb_min", f.minuten);
        klicke("btn_Ok");
        if (f.meldung.isEmpty()) {
            EXPECT_TRUE(attrappe.meldungen.isEmpty()) << f.was << ": " << letzteMeldung().toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << f.was;
            EXPECT_FALSE(dialog.isVisible()) << f.was;
        } else {
            ASSERT_EQ(attrappe.meldungen.size(), 1) << f.was;
            EXPECT_EQ(attrappe.meldungen[0].first, QStringLiteral("Edit Logger Connection")) << f.was;
            EXPECT_EQ(attrappe.meldungen[0].second, f.meldung) << f.was;
            EXPECT_TRUE(dialog.isVisible()) << f.was << ": the dialog stays open";
            EXPECT_EQ(dialog.focusWidget(), feld<QWidget>(f.fokus)) << f.was;
        }
        dialog.hide();
        dialog.setResult(0);
    }
}

TEST_F(FrmEditTest, AcceptedValuesOfALocalAndARemoteEntry) {
    neu();
    setzeText("txb_LocName", QStringLiteral(" Office "));
    feld<QComboBox>("cmb_ComPorts")->setCurrentIndex(1);
    klicke("opt_Converter_7");
    klicke("btn_Ok");
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << letzteMeldung().toStdString();
    EXPECT_EQ(dialog.ergebnis().name, QStringLiteral("Office"));
    EXPECT_EQ(dialog.ergebnis().number, QStringLiteral("0"));
    EXPECT_FALSE(dialog.ergebnis().remote);
    EXPECT_EQ(dialog.ergebnis().port, 3);
    EXPECT_EQ(dialog.ergebnis().converter, 7);
    EXPECT_TRUE(dialog.geaendert());

    neu();
    klicke("opt_remote_1");
    setzeText("txb_Name", QStringLiteral("Plant"));
    setzeText("txb_Number", QStringLiteral("0W123"));
    klicke("opt_Converter_0");
    klicke("chk_OffHook");
    EXPECT_FALSE(feld<QLineEdit>("txb_min")->isEnabled()) << "the minutes follow the auto-close box";
    klicke("btn_Ok");
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << letzteMeldung().toStdString();
    EXPECT_TRUE(dialog.ergebnis().remote);
    EXPECT_EQ(dialog.ergebnis().number, QStringLiteral("0W123"));
    EXPECT_EQ(dialog.ergebnis().converter, 0);
    EXPECT_FALSE(dialog.ergebnis().offHookEnabled);
    EXPECT_EQ(dialog.ergebnis().offHookTime, 10);
}

TEST_F(FrmEditTest, KindSwitchChangesFramesAndConverterChoices) {
    neu();
    klicke("opt_Converter_7");
    klicke("opt_remote_1");
    EXPECT_TRUE(feld<QWidget>("frm_Number")->isVisible());
    EXPECT_TRUE(feld<QWidget>("frm_OffHook")->isVisible());
    EXPECT_FALSE(feld<QWidget>("txb_LocName")->isVisible());
    EXPECT_EQ(feld<QGroupBox>("frm_Port")->title(), QStringLiteral("Analogue Modem Port"));
    EXPECT_EQ(feld<QGroupBox>("frm_Converter")->title(), QStringLiteral("Converter at Remote Site"));
    EXPECT_FALSE(feld<QRadioButton>("opt_Converter_7")->isEnabled());
    EXPECT_FALSE(feld<QRadioButton>("opt_Converter_7")->isChecked())
        << "a modem cannot use the echo converter";
    EXPECT_EQ(feld<QRadioButton>("opt_Converter_0")->text(), QStringLiteral("Varnok MC (Vers.>=V3.1)"));
    EXPECT_TRUE(feld<QLabel>("pic_remote")->isVisible());
    klicke("opt_Converter_1");
    EXPECT_TRUE(feld<QLabel>("pic_Tessik")->isVisible());
    EXPECT_FALSE(feld<QLabel>("pic_Wexa")->isVisible());

    QTest::mouseClick(feld<QLabel>("img_remote_0"), Qt::LeftButton);
    EXPECT_TRUE(feld<QRadioButton>("opt_remote_0")->isChecked());
    EXPECT_EQ(feld<QGroupBox>("frm_Port")->title(), QStringLiteral("Serial Port"));
    EXPECT_EQ(feld<QGroupBox>("frm_Converter")->title(), QStringLiteral("Converter"));
    EXPECT_TRUE(feld<QRadioButton>("opt_Converter_7")->isEnabled());
    EXPECT_EQ(feld<QRadioButton>("opt_Converter_0")->text(), QStringLiteral("Varnok, Varnok MC"));
    EXPECT_FALSE(feld<QWidget>("frm_OffHook")->isVisible());
}

TEST_F(FrmEditTest, NamesMustBeUnique) {
    const QList<Verbindung> liste = {lokal(QStringLiteral("Office")), modem(QStringLiteral("Plant"), "123")};
    neu(liste);
    setzeText("txb_LocName", QStringLiteral("Office"));
    klicke("btn_Ok");
    EXPECT_EQ(letzteMeldung(), QStringLiteral("An entry with this name already exists: Office"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // An existing entry may keep its own name but not take another's.
    ASSERT_TRUE(dialog.bearbeite(liste, 1));
    dialog.show();
    klicke("btn_Ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << letzteMeldung().toStdString();
    EXPECT_FALSE(dialog.geaendert());

    attrappe.meldungen.clear();
    ASSERT_TRUE(dialog.bearbeite(liste, 1));
    dialog.show();
    setzeText("txb_Name", QStringLiteral("Office"));
    klicke("btn_Ok");
    EXPECT_EQ(letzteMeldung(), QStringLiteral("An entry with this name already exists: Office"));
}

// A port that exists but that this user may not open stays in the list, marked,
// and trying it names the group and the new login instead of "already open".
TEST_F(FrmEditTest, PortsWithoutRightsAreMarkedAndExplained) {
    attrappe.ports = {1, 34};
    attrappe.ohneRecht = {34};
    attrappe.defekt = {1};
    neu();
    QComboBox* ports = feld<QComboBox>("cmb_ComPorts");
    ASSERT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(ports->itemText(1), QStringLiteral("COM34 (no access)"));
    EXPECT_EQ(ports->itemData(1).toInt(), 34);
    const QString hilfe = ports->itemData(1, Qt::ToolTipRole).toString();
    for (const QString& teil : {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("\"dialout\""),
                                QStringLiteral("usermod -aG dialout anna"), QStringLiteral("log in again")}) {
        EXPECT_TRUE(hilfe.contains(teil)) << teil.toStdString() << " in " << hilfe.toStdString();
    }
    setzeText("txb_LocName", QStringLiteral("Lab"));
    // A port that is in use keeps the library's text; one without rights gets the explanation.
    const std::vector<std::pair<int, QString>> faelle{{0, QStringLiteral("library text")}, {1, hilfe}};
    for (const auto& [index, erwartet] : faelle) {
        ports->setCurrentIndex(index);
        klicke("btn_Ok");
        EXPECT_TRUE(letzteMeldung().contains(erwartet)) << index << ": " << letzteMeldung().toStdString();
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST_F(FrmEditTest, EditingShowsTheEntryAndReportsChanges) {
    Verbindung v = modem(QStringLiteral("Plant"), QStringLiteral("0301234"));
    v.port = 5;
    v.additionalDelay = 250;
    v.remoteInitString = QStringLiteral("ATZ");
    v.pwc = GeheimerText("secret");
    ASSERT_TRUE(dialog.bearbeite({lokal(QStringLiteral("Office")), v}, 1));
    dialog.show();
    EXPECT_EQ(attrappe.getestet, QList<int>{5}) << "the entry's port is tested when the dialog opens";
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Logger Connection"));
    EXPECT_FALSE(feld<QRadioButton>("opt_remote_0")->isVisible()) << "the kind of an entry is fixed";
    EXPECT_TRUE(feld<QRadioButton>("opt_remote_1")->isChecked());
    EXPECT_EQ(feld<QComboBox>("cmb_ComPorts")->currentText(), QStringLiteral("COM5"));
    EXPECT_TRUE(feld<QRadioButton>("opt_Converter_1")->isChecked());
    EXPECT_EQ(feld<QLineEdit>("txb_Number")->text(), QStringLiteral("0301234"));
    EXPECT_EQ(feld<QLineEdit>("txb_min")->text(), QStringLiteral("20"));
    EXPECT_EQ(feld<QLabel>("lbl_AdditionalSettings")->text(),
              QStringLiteral("additional timeout 250ms. Remote Init String: ATZ"));

    setzeText("txb_min", QStringLiteral("30"));
    klicke("btn_Ok");
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.geaendert());
    EXPECT_EQ(dialog.ergebnis().offHookTime, 30);
    EXPECT_EQ(dialog.ergebnis().pwc, GeheimerText("secret")) << "fields the dialog does not show are kept";
    EXPECT_EQ(dialog.ergebnis().additionalDelay, 250);
}

TEST_F(FrmEditTest, PortThatCannotBeOpened) {
    // When editing: the message appears and the dialog does not open.
    attrappe.defekt = {3};
    EXPECT_FALSE(dialog.bearbeite({lokal(QStringLiteral("Office"), 3)}, 0));
    ASSERT_EQ(attrappe.meldungen.size(), 1);
    EXPECT_EQ(attrappe.meldungen[0].second, QStringLiteral("Error -2: library text 4094"));

    // At OK: the message names the code and the library's text in the chosen language.
    attrappe.meldungen.clear();
    texte.setzeSprache(1000);
    neu();
    setzeText("txb_LocName", QStringLiteral("Office"));
    feld<QComboBox>("cmb_ComPorts")->setCurrentIndex(1);
    klicke("btn_Ok");
    ASSERT_EQ(attrappe.meldungen.size(), 1);
    EXPECT_EQ(attrappe.meldungen[0].first, QStringLiteral("Logger-Verbindung bearbeiten"));
    EXPECT_EQ(attrappe.meldungen[0].second, QStringLiteral("Fehler -2: library text -2"));
    EXPECT_EQ(dialog.focusWidget(), feld<QWidget>("cmb_ComPorts"));

    // Without any port there is nothing to choose, and OK says so.
    attrappe.ports.clear();
    attrappe.meldungen.clear();
    neu();
    setzeText("txb_LocName", QStringLiteral("Office"));
    klicke("btn_Ok");
    EXPECT_EQ(attrappe.meldungen.size(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(FrmEditTest, ZentorWording) {
    texte.setzeZentor(true);
    portlist::frm_Edit zentor(texte, *umgebung);
    zentor.neu({});
    struct Fall {
        const char* option;
        const char* text;
    };
    const Fall faelle[] = {{"opt_Converter_6", "Zentor Wandler"},
                           {"opt_Converter_7", "Zevevoved Uvev"},
                           {"opt_Converter_0", "Zentor Master x"},
                           {"opt_Converter_1", "Zentor Wandler, ... + Zentor Knoten"},
                           {"opt_Converter_9", "Ulmar "}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(zentor.findChild<QRadioButton*>(QString::fromLatin1(f.option))->text(),
                  QString::fromUtf8(f.text));
    }
    QTest::mouseClick(zentor.findChild<QRadioButton*>(QStringLiteral("opt_remote_1")), Qt::LeftButton, {},
                      QPoint(8, 8));
    EXPECT_EQ(zentor.findChild<QRadioButton*>(QStringLiteral("opt_Converter_0"))->text(),
              QStringLiteral("Zentor Master MC (Vers.>=V3.1)"));
}

} // namespace
