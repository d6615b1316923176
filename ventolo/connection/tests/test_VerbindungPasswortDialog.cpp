// The password dialog of a remote site: what it shows from the saved
// password, what it stores, and that Cancel, Escape and OK each answer the
// modem once. Without a dialled modem the library refuses the password (-3),
// which the dialog shows as a failed login.

#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/frm_Password.h"

#include "ScriptedMeldungen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PasswortDialog : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        zugang.lesen = [this] { return GeheimerText(gespeichert.toUtf8()); };
        zugang.schreiben = [this](const GeheimerText& t) {
            gespeichert = t.alsText();
            ++geschrieben;
        };
    }
    template <class T> static T* teil(frm_Password& d, const char* name) {
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    ScriptedMeldungen meldungen;
    QString gespeichert;
    int geschrieben = 0;
    PasswortZugang zugang;
};

TEST_F(PasswortDialog, GespeichertesPasswortFuelltDasFeld) {
    struct Fall {
        QString gespeichert;
        bool angehakt;
    };
    for (const Fall& f : {Fall{"geheim", true}, Fall{"", false}, Fall{"0", false}}) {
        gespeichert = f.gespeichert;
        frm_Password d(zugang);
        EXPECT_EQ(d.windowTitle(), LadeText(7));
        auto* feld = teil<QLineEdit>(d, "txb_Password");
        EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
        EXPECT_EQ(feld->text(), f.angehakt ? f.gespeichert : QString()) << f.gespeichert.toStdString();
        EXPECT_EQ(feld->selectedText(), feld->text());
        EXPECT_EQ(teil<QCheckBox>(d, "chk_SavePassword")->isChecked(), f.angehakt);
    }
}

TEST_F(PasswortDialog, EnterWirktWieOkUndSpeichertNurAngehakt) {
    frm_Password d(zugang);
    d.show();
    auto* feld = teil<QLineEdit>(d, "txb_Password");
    teil<QCheckBox>(d, "chk_SavePassword")->setChecked(true);
    QTest::keyClicks(feld, QStringLiteral("neu"));
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(gespeichert, QStringLiteral("neu"));
    EXPECT_EQ(geschrieben, 1) << "one Enter is one answer";
    EXPECT_FALSE(d.LoginSucceeded) << "no modem took the password";
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(feld->text().isEmpty()) << "the password does not stay in the field";
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(QStringLiteral("Error -3: ")));
    EXPECT_EQ(meldungen.meldungenNur()[0].symbol, Meldungen::Ausrufezeichen);

    gespeichert = QStringLiteral("alt");
    frm_Password ohne(zugang);
    teil<QCheckBox>(ohne, "chk_SavePassword")->setChecked(false);
    teil<QPushButton>(ohne, "btn_Ok")->click();
    EXPECT_EQ(gespeichert, QString()) << "an unticked box forgets the saved password";
}

TEST_F(PasswortDialog, AbbrechenUndEscapeSpeichernNichts) {
    gespeichert = QStringLiteral("geheim");
    {
        frm_Password d(zugang);
        d.show();
        teil<QPushButton>(d, "btn_Cancel")->click();
        EXPECT_FALSE(d.LoginSucceeded);
        EXPECT_FALSE(d.isVisible());
    }
    {
        frm_Password d(zugang);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.LoginSucceeded);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(geschrieben, 0);
    EXPECT_EQ(gespeichert, QStringLiteral("geheim"));
    EXPECT_TRUE(meldungen.protokoll().empty()) << "a cancelled login is no failure to report";
}

} // namespace
