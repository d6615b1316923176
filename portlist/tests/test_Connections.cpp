#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <choicectl/Anschluesse.h>
#include <functional>

#include "Attrappe.h"
#include "portlist/Connections.h"

namespace {

// Two connections: Office, local on COM3, and Plant, a modem on COM1 (the current one).
const QByteArray ZweiEintraege =
    "[Selected]\n"
    "Name=Plant\nNumber=0301234\nConnectionIsRemote=-1\nPort=1\nConverter=0\n"
    "AdditionalDelay=150\nRemoteInitString=ATZ\nOffHookEnabled=-1\nOffHookTime=25\n"
    "[List]\nCount=2\n"
    "Name1=Office\nNumber1=0\nConnectionIsRemote1=0\nPort1=3\nConverter1=6\n"
    "Name2=Plant\nNumber2=0301234\nConnectionIsRemote2=-1\nPort2=1\nConverter2=0\n"
    "AdditionalDelay2=150\nRemoteInitString2=ATZ\nOffHookEnabled2=-1\nOffHookTime2=25\n";

class ConnectionsTest : public ::testing::Test {
protected:
    QString ini() const { return verzeichnis.filePath(QStringLiteral("ConnectionsStore.ini")); }

    void speichere(const QByteArray& inhalt) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    }

    QByteArray iniInhalt() const {
        QFile f(ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<Connections> erzeuge() {
        Connections::Optionen o;
        o.speicherPfad = ini();
        o.passwoerter =
            portlist::dateiPasswortSpeicher(verzeichnis.filePath(QStringLiteral("passwords.json")));
        o.umgebung = attrappe.umgebung();
        auto c = std::make_unique<Connections>(o);
        c->show();
        return c;
    }

    // Runs `schritte` on the modal dialog that the next action opens.
    static void imDialog(std::function<void(QDialog*)> schritte) {
        QTimer::singleShot(0, [schritte] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no dialog opened";
                return;
            }
            schritte(dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->reject();
            }
        });
    }

    static void setzeText(QDialog* d, const char* name, const QString& text) {
        d->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    }
    static void klicke(QWidget* w, const char* name) {
        QAbstractButton* knopf = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(8, knopf->height() / 2));
    }
    static Anschluesse* liste(Connections& c) { return c.findChild<Anschluesse*>(); }

    QTemporaryDir verzeichnis;
    Attrappe attrappe;
};

TEST_F(ConnectionsTest, EmptyStoreGivesDefaults) {
    auto c = erzeuge();
    EXPECT_EQ(c->ItemCount(), 0);
    EXPECT_EQ(c->GetName(), QString());
    EXPECT_EQ(c->GetPort(), 2);
    EXPECT_EQ(c->GetConverter(), 6);
    EXPECT_EQ(c->GetAutoOffHookTime(), 10);
    EXPECT_FALSE(c->GetAutoOffHookEnabled());
    EXPECT_FALSE(c->GetConnectionIsRemote());
    EXPECT_TRUE(c->GetPasswordSaved().isEmpty());
    EXPECT_FALSE(c->findChild<QPushButton*>(QStringLiteral("btn_edit"))->isEnabled());
    EXPECT_FALSE(c->findChild<QPushButton*>(QStringLiteral("btn_delete"))->isEnabled());
    EXPECT_TRUE(c->findChild<QPushButton*>(QStringLiteral("btn_add"))->isEnabled());
}

TEST_F(ConnectionsTest, ShowsTheStoredListWithTheCurrentEntrySelected) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    ASSERT_EQ(c->ItemCount(), 2);
    EXPECT_EQ(liste(*c)->List(0), QStringLiteral("Office"));
    EXPECT_EQ(liste(*c)->ListIndex(), 1);
    EXPECT_EQ(c->GetName(), QStringLiteral("Plant"));
    EXPECT_EQ(c->GetNumber(), QStringLiteral("0301234"));
    EXPECT_TRUE(c->GetConnectionIsRemote());
    EXPECT_EQ(c->GetPort(), 1);
    EXPECT_EQ(c->GetConverter(), 0);
    EXPECT_EQ(c->GetAdditionalDelay(), 150);
    EXPECT_EQ(c->GetRemoteInitString(), QStringLiteral("ATZ"));
    EXPECT_TRUE(c->GetAutoOffHookEnabled());
    EXPECT_EQ(c->GetAutoOffHookTime(), 25);
}

TEST_F(ConnectionsTest, ListeSucheName) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    EXPECT_EQ(c->Liste_SucheName(QStringLiteral("Plant")), 1);
    EXPECT_EQ(c->Liste_SucheName(QStringLiteral("Office")), 0);
    EXPECT_EQ(c->Liste_SucheName(QStringLiteral("Nowhere")), 0) << "a missing name gives the first position";
    EXPECT_EQ(c->Liste_SucheName(QStringLiteral("plant")), 0);
}

TEST_F(ConnectionsTest, SettingsSaveRoundTripAndSelectionBecomesCurrent) {
    speichere(ZweiEintraege);
    {
        auto c = erzeuge();
        liste(*c)->setListIndex(0);
        EXPECT_EQ(c->GetName(), QStringLiteral("Plant")) << "the store changes only when saved";
        EXPECT_TRUE(c->SettingsSave());
        EXPECT_EQ(c->GetName(), QStringLiteral("Office"));
        EXPECT_EQ(c->GetPort(), 3);
        EXPECT_FALSE(c->GetConnectionIsRemote());
    }
    auto wieder = erzeuge();
    ASSERT_EQ(wieder->ItemCount(), 2);
    EXPECT_EQ(liste(*wieder)->ListIndex(), 0);
    EXPECT_EQ(liste(*wieder)->List(1), QStringLiteral("Plant"));
    EXPECT_TRUE(wieder->SetConnection(QStringLiteral("Plant")));
    EXPECT_EQ(wieder->GetAdditionalDelay(), 150);
    EXPECT_EQ(wieder->GetAutoOffHookTime(), 25);
    EXPECT_EQ(wieder->GetNumber(), QStringLiteral("0301234"));
}

TEST_F(ConnectionsTest, SetConnection) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    EXPECT_TRUE(c->SetConnection(QStringLiteral("Office")));
    EXPECT_EQ(c->GetName(), QStringLiteral("Office"));
    EXPECT_EQ(c->GetPort(), 3);
    EXPECT_EQ(c->GetAdditionalDelay(), 0);
    // An unknown name must not quietly make another connection current.
    EXPECT_FALSE(c->SetConnection(QStringLiteral("Deleted long ago")));
    EXPECT_EQ(c->GetName(), QStringLiteral("Office"));

    speichere("");
    auto leer = erzeuge();
    EXPECT_FALSE(leer->SetConnection(QString()));
}

TEST_F(ConnectionsTest, PasswordIsKeptOutsideTheSettingsFile) {
    speichere(ZweiEintraege);
    {
        auto c = erzeuge();
        c->SetPasswordSaved(GeheimerText("91827"));
        EXPECT_EQ(c->GetPasswordSaved(), GeheimerText("91827"));
    }
    EXPECT_FALSE(iniInhalt().contains("91827"));
    EXPECT_FALSE(iniInhalt().contains("PWC"));
    auto wieder = erzeuge();
    EXPECT_EQ(wieder->GetPasswordSaved(), GeheimerText("91827"));
    // The password belongs to Plant: making Office current does not hand it over.
    EXPECT_TRUE(wieder->SetConnection(QStringLiteral("Office")));
    EXPECT_TRUE(wieder->GetPasswordSaved().isEmpty());
    EXPECT_TRUE(wieder->SetConnection(QStringLiteral("Plant")));
    EXPECT_EQ(wieder->GetPasswordSaved(), GeheimerText("91827"));
}

TEST_F(ConnectionsTest, ADamagedPasswordFileIsReportedOnceTheListIsShown) {
    speichere(ZweiEintraege);
    const QString passwoerter = verzeichnis.filePath(QStringLiteral("passwords.json"));
    {
        QFile f(passwoerter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"Selected": "91)");
    }
    Connections::Optionen o;
    o.speicherPfad = ini();
    o.passwoerter = portlist::dateiPasswortSpeicher(passwoerter);
    o.umgebung = attrappe.umgebung();
    Connections c(o);
    QCoreApplication::processEvents();
    EXPECT_TRUE(attrappe.meldungen.isEmpty()) << "a hidden control keeps quiet";
    EXPECT_EQ(c.ItemCount(), 2) << "the connection list does not depend on the password file";

    c.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !attrappe.meldungen.isEmpty(); }));
    ASSERT_EQ(attrappe.meldungen.size(), 1);
    EXPECT_EQ(attrappe.meldungen[0].first, QStringLiteral("Error"));
    const QStringList kopien =
        QDir(verzeichnis.path()).entryList({QStringLiteral("passwords.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kopien.size(), 1);
    const QString kopie = verzeichnis.filePath(kopien[0]);
    EXPECT_TRUE(attrappe.meldungen[0].second.contains(kopie)) << attrappe.meldungen[0].second.toStdString();

    c.SetPasswordSaved(GeheimerText("5150"));
    EXPECT_EQ(c.GetPasswordSaved(), GeheimerText("5150"));
    QFile kopieDatei(kopie);
    ASSERT_TRUE(kopieDatei.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopieDatei.readAll(), QByteArray(R"({"Selected": "91)"));
    c.hide();
    c.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(attrappe.meldungen.size(), 1) << "reported once";
}

TEST_F(ConnectionsTest, DeletingTheOnlyEntry) {
    speichere("[List]\nCount=1\nName1=Office\nPort1=3\n[Selected]\nName=Office\nPort=3\n");
    auto c = erzeuge();
    QSignalSpy geloescht(c.get(), &Connections::ItemDelete);
    QSignalSpy change(c.get(), &Connections::Change);
    klicke(c.get(), "btn_delete");
    EXPECT_EQ(c->ItemCount(), 0);
    ASSERT_EQ(geloescht.count(), 1);
    EXPECT_EQ(geloescht[0][0].toString(), QStringLiteral("Office"));
    EXPECT_GE(change.count(), 1);
    EXPECT_FALSE(c->findChild<QPushButton*>(QStringLiteral("btn_edit"))->isEnabled());
    EXPECT_FALSE(c->findChild<QPushButton*>(QStringLiteral("btn_delete"))->isEnabled());
    klicke(c.get(), "btn_delete");
    EXPECT_EQ(geloescht.count(), 1) << "nothing left to delete";

    EXPECT_TRUE(c->SettingsSave());
    auto wieder = erzeuge();
    EXPECT_EQ(wieder->ItemCount(), 0);
    EXPECT_EQ(wieder->GetName(), QString());
}

TEST_F(ConnectionsTest, DeletingMakesTheFirstEntryCurrent) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    klicke(c.get(), "btn_delete"); // Plant is selected
    ASSERT_EQ(c->ItemCount(), 1);
    EXPECT_EQ(liste(*c)->List(0), QStringLiteral("Office"));
    EXPECT_TRUE(c->SettingsSave());
    EXPECT_EQ(c->GetName(), QStringLiteral("Office"));
}

TEST_F(ConnectionsTest, AddingAnEntryThroughTheDialog) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    c->SetPasswordSaved(GeheimerText("5555"));
    QSignalSpy change(c.get(), &Connections::Change);
    imDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frm_Edit"));
        setzeText(d, "txb_LocName", QStringLiteral("Lab"));
        d->findChild<QComboBox*>(QStringLiteral("cmb_ComPorts"))->setCurrentIndex(2);
        klicke(d, "btn_Ok");
    });
    klicke(c.get(), "btn_add");
    ASSERT_EQ(c->ItemCount(), 3);
    EXPECT_EQ(liste(*c)->List(2), QStringLiteral("Lab"));
    EXPECT_EQ(liste(*c)->ListIndex(), 2) << "the new entry is selected";
    EXPECT_GE(change.count(), 1);
    EXPECT_TRUE(c->SettingsSave());
    EXPECT_EQ(c->GetName(), QStringLiteral("Lab"));
    EXPECT_EQ(c->GetPort(), 5);
    EXPECT_TRUE(c->GetAutoOffHookEnabled());
    EXPECT_EQ(c->GetAdditionalDelay(), 0);
    EXPECT_TRUE(c->GetPasswordSaved().isEmpty()) << "a new connection does not inherit another's password";
}

TEST_F(ConnectionsTest, AddingAnExistingNameIsRefused) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    imDialog([this](QDialog* d) {
        setzeText(d, "txb_LocName", QStringLiteral("Office"));
        klicke(d, "btn_Ok");
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(attrappe.meldungen.size(), 1);
        EXPECT_EQ(attrappe.meldungen[0].second,
                  QStringLiteral("An entry with this name already exists: Office"));
        klicke(d, "btn_Cancel");
    });
    klicke(c.get(), "btn_add");
    EXPECT_EQ(c->ItemCount(), 2);
    EXPECT_EQ(liste(*c)->ListIndex(), 1) << "a cancelled dialog leaves the selection alone";
}

TEST_F(ConnectionsTest, RenamingAnEntryRaisesItemChangeName) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    QSignalSpy umbenannt(c.get(), &Connections::ItemChangeName);
    QSignalSpy change(c.get(), &Connections::Change);
    imDialog([](QDialog* d) {
        setzeText(d, "txb_Name", QStringLiteral("Plant North"));
        klicke(d, "btn_Ok");
    });
    klicke(c.get(), "btn_edit");
    ASSERT_EQ(umbenannt.count(), 1);
    EXPECT_EQ(umbenannt[0][0].toString(), QStringLiteral("Plant"));
    EXPECT_EQ(umbenannt[0][1].toString(), QStringLiteral("Plant North"));
    EXPECT_GE(change.count(), 1);
    EXPECT_EQ(liste(*c)->List(1), QStringLiteral("Plant North"));
    EXPECT_EQ(attrappe.getestet.first(), 1) << "the entry's port is tested before the dialog opens";
}

TEST_F(ConnectionsTest, EditingAnEntryWhosePortIsGone) {
    speichere(ZweiEintraege);
    attrappe.defekt = {1};
    auto c = erzeuge();
    QSignalSpy change(c.get(), &Connections::Change);
    klicke(c.get(), "btn_edit"); // no dialog may open: the test would hang on it
    ASSERT_EQ(attrappe.meldungen.size(), 1);
    EXPECT_EQ(attrappe.meldungen[0].second, QStringLiteral("Error -2: library text 4094"));
    EXPECT_EQ(change.count(), 0);
}

TEST_F(ConnectionsTest, LanguageAndButtons) {
    auto c = erzeuge();
    auto* add = c->findChild<QPushButton*>(QStringLiteral("btn_add"));
    auto* del = c->findChild<QPushButton*>(QStringLiteral("btn_delete"));
    c->SetLanguage(1000);
    EXPECT_EQ(add->text(), QStringLiteral("&hinzufügen"));
    EXPECT_EQ(del->toolTip(), QStringLiteral("Logger-Verbindung aus der Liste löschen"));
    EXPECT_EQ(liste(*c)->toolTip(), QStringLiteral("Liste der Logger-Verbindungen"));
    c->SetLanguage(4000);
    EXPECT_EQ(add->text(), QStringLiteral("&Add..."));

    c->resize(400, 300);
    EXPECT_TRUE(add->isVisible());
    EXPECT_GT(add->y(), liste(*c)->geometry().bottom());
    EXPECT_LT(add->x(), del->x());
    EXPECT_NEAR(add->width(), liste(*c)->width() / 3, 1);
    const int mitKnoepfen = liste(*c)->height();
    c->setEditButtons(false);
    EXPECT_FALSE(c->EditButtons());
    EXPECT_FALSE(add->isVisible());
    EXPECT_GT(liste(*c)->height(), mitKnoepfen);
}

TEST_F(ConnectionsTest, ListEventsAreForwarded) {
    speichere(ZweiEintraege);
    auto c = erzeuge();
    QSignalSpy change(c.get(), &Connections::Change);
    QSignalSpy doppel(c.get(), &Connections::DblClick);
    liste(*c)->setListIndex(0);
    emit liste(*c)->DblClick();
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(doppel.count(), 1);
    EXPECT_TRUE(c->VersionString().startsWith(QStringLiteral("portlist.ocx V")));
}

} // namespace
