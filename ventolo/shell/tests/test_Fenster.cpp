#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "base/Globales.h"
#include "base/Texte.h"
#include "base/frm_WaitProgress.h"
#include "shell/frm_SoftInfo.h"

namespace {

// ---- progress window ----

TEST(WaitProgress, LoadsWithoutCancelButtonAndWithBothFlagsClear) {
    frm_WaitProgress f;
    f.show();
    auto* knopf = f.findChild<QPushButton*>(QStringLiteral("btn_Cancel"));
    ASSERT_NE(knopf, nullptr);
    EXPECT_FALSE(knopf->isVisible());
    EXPECT_FALSE(f.Cancel());
    EXPECT_FALSE(f.ShowCancel());
    EXPECT_NE(f.findChild<QProgressBar*>(QStringLiteral("ProgressBar")), nullptr);
    EXPECT_NE(f.findChild<QLabel*>(QStringLiteral("lbl_Rest")), nullptr);
    EXPECT_EQ(knopf->text(), LadeText(201));
}

TEST(WaitProgress, CancelClickIsSeenByThePollingCallerAndShowCancelClearsIt) {
    frm_WaitProgress f;
    f.show();
    const int ohneKnopf = f.height();
    f.setShowCancel(true);
    auto* knopf = f.findChild<QPushButton*>(QStringLiteral("btn_Cancel"));
    EXPECT_TRUE(knopf->isVisible());
    // The window grows to end below the button.
    EXPECT_GT(f.height(), ohneKnopf);
    EXPECT_GT(f.height(), knopf->geometry().bottom());

    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_TRUE(f.Cancel());
    EXPECT_TRUE(f.ShowCancel());

    // Writing ShowCancel starts the next operation afresh.
    f.setShowCancel(true);
    EXPECT_FALSE(f.Cancel());
    f.setCancel(true);
    f.setShowCancel(false);
    EXPECT_FALSE(f.Cancel());
    EXPECT_FALSE(knopf->isVisible());
    EXPECT_EQ(f.height(), ohneKnopf);
}

TEST(WaitProgress, TheSharedWindowLivesUntilItIsUnloaded) {
    frm_WaitProgress& a = frm_WaitProgress::instanz();
    a.setzeFortschritt(140);
    EXPECT_EQ(a.ProgressBar()->value(), 100);
    EXPECT_EQ(&frm_WaitProgress::instanz(), &a);
    frm_WaitProgress::entladen();
    EXPECT_FALSE(frm_WaitProgress::vorhanden());
}

// ---- about window ----

class SoftInfo : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprachbasis(BasisEnglisch);
        versionstexte() = Versionstexte{};
    }
    void TearDown() override { versionstexte() = Versionstexte{}; }
    static QString text(const QWidget& w, const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(SoftInfo, ReleaseBuildShowsShortVersionAndNoDaylightLines) {
    versionstexte().Bibliothek = QStringLiteral("DLL-Version 2.20");
    versionstexte().Anschlussliste = QStringLiteral("portlist.ocx V1.2");
    frm_SoftInfo f(nullptr, {7, 24, 0});
    f.show();
    EXPECT_EQ(text(f, "lbl_Prog"), QStringLiteral("Ventolo V7.24"));
    EXPECT_EQ(text(f, "lbl_Function"), LadeText(997) + QLatin1Char('\n') + LadeText(998));
    EXPECT_EQ(text(f, "lbl_dll_Version"), QStringLiteral("DLL-Version 2.20\nportlist.ocx V1.2"));
    EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("pic_Construction"))->isVisible());
}

TEST_F(SoftInfo, DevelopmentBuildShowsTransitionsAndTheConstructionPicture) {
    versionstexte().Bibliothek = QStringLiteral("DLL-Version 2.20");
    versionstexte().Diagramm = QStringLiteral("plotctl V1.0");
    frm_SoftInfo f(nullptr, {7, 24, 3});
    f.show();
    EXPECT_EQ(text(f, "lbl_Prog"), QStringLiteral("Ventolo V7.24.3"));
    const QStringList zeilen = text(f, "lbl_dll_Version").split(QLatin1Char('\n'));
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_EQ(zeilen[0], QStringLiteral("DLL-Version 2.20"));
    EXPECT_EQ(zeilen[1], QStringLiteral("plotctl V1.0"));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral(" DST:")));
    EXPECT_TRUE(zeilen[3].startsWith(QStringLiteral(" SST:")));
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("pic_Construction"))->isVisible());
}

TEST_F(SoftInfo, WithoutAStoredLibraryVersionTheLibraryIsAsked) {
    frm_SoftInfo f(nullptr, {7, 24, 0});
    EXPECT_TRUE(text(f, "lbl_dll_Version").startsWith(QStringLiteral("DLL-Version ")));
}

TEST_F(SoftInfo, OkClosesAndTheFrameHoldsTheButton) {
    frm_SoftInfo f(nullptr, {7, 24, 0});
    f.show();
    auto* ok = f.findChild<QPushButton*>(QStringLiteral("btn_Ok"));
    auto* rahmen = f.findChild<QWidget*>(QStringLiteral("Frame1"));
    EXPECT_EQ(ok->text(), LadeText(200));
    EXPECT_TRUE(rahmen->rect().contains(ok->geometry()));
    // The labels and the button do not overlap.
    EXPECT_FALSE(
        ok->geometry().intersects(f.findChild<QLabel*>(QStringLiteral("lbl_dll_Version"))->geometry()));
    QSignalSpy angenommen(&f, &QDialog::accepted);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(angenommen.count(), 1);
}

} // namespace
