#include "base/Einstellungen.h"
#include "base/Texte.h"
#include "shell/frm_ConfigSprache.h"

#include "ScriptedMeldungen.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A fresh settings profile, a scripted message box and the process-wide
// language state put back afterwards.
class SprachDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profil_.isValid());
        setzeEinstellungsOrdner(profil_.path());
        basis_ = Sprachbasis();
        bibliothek_ = Bibliothekssprache();
        ersterStart_ = ErsterStart();
    }
    void TearDown() override {
        setzeEinstellungsOrdner(QString());
        setzeSprachbasis(basis_);
        setzeBibliothekssprache(bibliothek_);
        setzeErsterStart(ersterStart_);
    }

    static void laufendeSprache(std::int16_t basis, bool ersterStart) {
        setzeSprachbasis(basis);
        setzeBibliothekssprache(BibliotheksspracheAusBasis(basis));
        setzeErsterStart(ersterStart);
    }

    static void klicke(frm_ConfigSprache& dlg, int index) {
        auto* knopf = dlg.findChild<QPushButton*>(QStringLiteral("btn_Language_%1").arg(index));
        ASSERT_NE(knopf, nullptr) << index;
        QTest::mouseClick(knopf, Qt::LeftButton);
    }

    static QString gespeicherteSprache() {
        return oeffneEinstellungen()
            ->value(QStringLiteral("International/Language"), QStringLiteral("NONE"))
            .toString();
    }

    QTemporaryDir profil_;
    ScriptedMeldungen meldungen_;

private:
    std::int16_t basis_ = 0;
    std::int16_t bibliothek_ = 0;
    bool ersterStart_ = false;
};

} // namespace

TEST_F(SprachDialogTest, ShowsEachLanguageInItsOwnWordsFromTheTop) {
    frm_ConfigSprache dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ventolo"));
    EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dlg.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(dlg.isModal());

    // German, English, French, Czech.
    const QString frage[4] = {
        QStringLiteral("Bitte wählen Sie die Sprache:"), QStringLiteral("Please select a language:"),
        QStringLiteral("Veuillez choisir la langue\u00A0:"), QStringLiteral("Prosím zvolte jazyk:")};
    const QString knopf[4] = {QStringLiteral("Deutsch / German / Německy / Allemand"),
                              QStringLiteral("English / Englisch / Anglicky / Anglais"),
                              QStringLiteral("Français / French / Französisch / Francouzsky"),
                              QStringLiteral("Česky / Czech / Tschechisch / Tchèque")};
    int vorigesLabel = -1, vorigerKnopf = -1;
    for (int i = 0; i < 4; ++i) {
        auto* l = dlg.findChild<QLabel*>(QStringLiteral("lbl_Query_%1").arg(i));
        auto* b = dlg.findChild<QPushButton*>(QStringLiteral("btn_Language_%1").arg(i));
        ASSERT_NE(l, nullptr) << i;
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(l->text(), frage[i]) << i;
        EXPECT_EQ(b->text(), knopf[i]) << i;
        EXPECT_GT(l->y(), vorigesLabel) << i;
        EXPECT_GT(b->y(), vorigerKnopf) << i;
        vorigesLabel = l->y();
        vorigerKnopf = b->y();
    }
}

// At the first start the choice is stored and in force at once, without the
// restart message.
TEST_F(SprachDialogTest, FirstStartTakesTheChoiceAtOnce) {
    struct Fall {
        int index;
        const char* code;
        std::int16_t basis;
        std::int16_t bibliothek;
    };
    const Fall faelle[] = {
        {0, "DEU", 1000, 0}, {1, "ENG", 2000, 4096}, {2, "FRA", 5000, 16384}, {3, "CZ", 3000, 8192}};
    for (const Fall& f : faelle) {
        QFile::remove(einstellungsDatei());
        meldungen_.leeren();
        laufendeSprache(BasisEnglisch, true);
        frm_ConfigSprache dlg;
        klicke(dlg, f.index);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << f.index;
        EXPECT_EQ(gespeicherteSprache(), QLatin1String(f.code)) << f.index;
        EXPECT_EQ(Sprachbasis(), f.basis) << f.index;
        EXPECT_EQ(Bibliothekssprache(), f.bibliothek) << f.index;
        EXPECT_EQ(LadeText(700), LadeTextAbsolut(f.basis + 700)) << f.index;
        EXPECT_FALSE(ErsterStart()) << f.index;
        EXPECT_TRUE(meldungen_.protokoll().empty()) << f.index;
    }
}

TEST_F(SprachDialogTest, FirstStartStoresEvenTheDefaultLanguage) {
    laufendeSprache(BasisEnglisch, true);
    frm_ConfigSprache dlg;
    klicke(dlg, 1);
    EXPECT_EQ(gespeicherteSprache(), QStringLiteral("ENG"));
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

// Later the new language is stored and announced in the new language, while
// the running program keeps its own.
TEST_F(SprachDialogTest, LaterChangeTakesEffectAtTheNextStart) {
    laufendeSprache(BasisDeutsch, false);
    const QString deutsch700 = LadeText(700);
    frm_ConfigSprache dlg;
    klicke(dlg, 1);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gespeicherteSprache(), QStringLiteral("ENG"));
    const auto m = meldungen_.meldungenNur();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("The changes will take effect after the program is restarted."));
    EXPECT_EQ(m[0].knoepfe, Meldungen::Ok);
    EXPECT_EQ(m[0].symbol, Meldungen::Information);
    EXPECT_EQ(m[0].titel, QStringLiteral("Ventolo"));

    EXPECT_EQ(Sprachbasis(), BasisDeutsch);
    EXPECT_EQ(Bibliothekssprache(), BibliothekDeutsch);
    EXPECT_EQ(LadeText(700), deutsch700);
    EXPECT_NE(deutsch700, m[0].text);
}

TEST_F(SprachDialogTest, ChoosingTheLanguageInForceStoresAndShowsNothing) {
    laufendeSprache(BasisFranzoesisch, false);
    frm_ConfigSprache dlg;
    klicke(dlg, 2);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(gespeicherteSprache(), QStringLiteral("NONE"));
    EXPECT_TRUE(meldungen_.protokoll().empty());
    EXPECT_EQ(Sprachbasis(), BasisFranzoesisch);
    EXPECT_EQ(Bibliothekssprache(), BibliothekFranzoesisch);
}

// A store that cannot be written gets its error message, and no promise that
// the change will apply at the next start.
TEST_F(SprachDialogTest, FailedStoreShowsNoRestartMessage) {
    ASSERT_TRUE(
        QDir(profil_.path()).mkpath(QStringLiteral("Ventolo.ini"))); // a folder where the file belongs
    laufendeSprache(BasisDeutsch, false);
    frm_ConfigSprache dlg;
    klicke(dlg, 3);

    const auto m = meldungen_.meldungenNur();
    ASSERT_EQ(m.size(), 1u);
    // Shown while the new language is set, so it speaks the chosen language.
    EXPECT_TRUE(m[0].text.startsWith(LadeTextAbsolut(BasisTschechisch + 784) + QStringLiteral(" (") +
                                     LadeTextAbsolut(BasisTschechisch + 430) + QLatin1Char(')')))
        << m[0].text.toStdString();
    EXPECT_EQ(m[0].symbol, Meldungen::Stop);
    EXPECT_EQ(Sprachbasis(), BasisDeutsch);
    EXPECT_EQ(Bibliothekssprache(), BibliothekDeutsch);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
