#include "AutoreadDialogHilfe.h"
#include "autoread/frm_AutoreadQuest.h"
#include "base/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class AutoreadQuestTest : public AutoreadDialogTest {
protected:
    void SetUp() override {
        AutoreadDialogTest::SetUp();
        frage_ = std::make_unique<frm_AutoreadQuest>();
        frage_->setzeFrage(LadeText(24), LadeText(816) + QLatin1Char('\n') + LadeText(817));
        frage_->show();
    }

    QString countdownText() const { return kind<QLabel>(*frage_, QStringLiteral("lbl_CountDown"))->text(); }
    // The timer's tick after the clock has moved on.
    void sekunden(int s) {
        uhr_.vorstellen(std::int64_t{s} * 1000);
        frage_->CountDownTimer_Timer();
    }

    std::unique_ptr<frm_AutoreadQuest> frage_;
};

TEST_F(AutoreadQuestTest, ShowsQuestionAndStartsAtThirtySecondsOnTheSecondTimer) {
    EXPECT_EQ(frage_->windowTitle(), QStringLiteral("Autoread"));
    EXPECT_EQ(kind<QLabel>(*frage_, QStringLiteral("Message"))->text(),
              QStringLiteral("An autoread job is due. Start it now?\n"
                             "(Cancel postpones the job by 5 minutes.)"));
    EXPECT_EQ(countdownText(), QStringLiteral("Time remaining until autoread: 30 sec"));
    EXPECT_EQ(kind<QPushButton>(*frage_, QStringLiteral("btn_Ok"))->text(), QStringLiteral("&OK"));
    EXPECT_EQ(kind<QPushButton>(*frage_, QStringLiteral("btn_Cancel"))->text(), QStringLiteral("&Cancel"));
    auto* timer = kind<QTimer>(*frage_, QStringLiteral("CountDownTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(frage_->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AutoreadQuestTest, CountsDownEachSecondAndConfirmsAtZero) {
    sekunden(1);
    EXPECT_EQ(countdownText(), QStringLiteral("Time remaining until autoread: 29 sec"));
    for (int k = 0; k < 28; ++k) {
        sekunden(1);
    }
    EXPECT_EQ(countdownText(), QStringLiteral("Time remaining until autoread: 1 sec"));
    EXPECT_TRUE(frage_->isVisible());
    EXPECT_EQ(frage_->result(), 0);

    sekunden(1);
    EXPECT_EQ(countdownText(), QStringLiteral("Time remaining until autoread: 0 sec"));
    EXPECT_TRUE(frage_->Bestaetigt());
    EXPECT_EQ(frage_->result(), QDialog::Accepted);
    EXPECT_FALSE(frage_->isVisible());
    EXPECT_FALSE(kind<QTimer>(*frage_, QStringLiteral("CountDownTimer"))->isActive());
}

TEST_F(AutoreadQuestTest, FollowsTheClockWhenTicksAreLateOrEarly) {
    // An event loop held up for 5 s loses no time; an early tick still counts its second.
    sekunden(5);
    EXPECT_EQ(frage_->countdown().rest(), 25);
    uhr_.vorstellen(990);
    frage_->CountDownTimer_Timer();
    EXPECT_EQ(frage_->countdown().rest(), 24);
    // A tick that comes twice within the same second counts once.
    frage_->CountDownTimer_Timer();
    EXPECT_EQ(frage_->countdown().rest(), 24);
    sekunden(60);
    EXPECT_EQ(frage_->countdown().rest(), 0);
    EXPECT_TRUE(frage_->Bestaetigt());
}

TEST_F(AutoreadQuestTest, OkConfirmsAndCancelPostponesForGood) {
    QTest::mouseClick(kind<QPushButton>(*frage_, QStringLiteral("btn_Ok")), Qt::LeftButton);
    EXPECT_TRUE(frage_->Bestaetigt());
    EXPECT_EQ(frage_->result(), QDialog::Accepted);

    frm_AutoreadQuest zweite;
    zweite.show();
    QTest::mouseClick(kind<QPushButton>(zweite, QStringLiteral("btn_Cancel")), Qt::LeftButton);
    EXPECT_FALSE(zweite.Bestaetigt());
    EXPECT_EQ(zweite.result(), QDialog::Rejected);
    // A tick still queued when Cancel was pressed must not turn it into a confirmation.
    uhr_.vorstellen(40'000);
    zweite.CountDownTimer_Timer();
    EXPECT_FALSE(zweite.Bestaetigt());
    EXPECT_EQ(zweite.result(), QDialog::Rejected);
}

TEST_F(AutoreadQuestTest, EscapePostpones) {
    QTest::keyClick(frage_.get(), Qt::Key_Escape);
    EXPECT_FALSE(frage_->Bestaetigt());
    EXPECT_EQ(frage_->result(), QDialog::Rejected);
}

TEST_F(AutoreadQuestTest, WidthFollowsTheMessageWithButtonsCentredUnderIt) {
    auto* message = kind<QLabel>(*frage_, QStringLiteral("Message"));
    auto* ok = kind<QPushButton>(*frage_, QStringLiteral("btn_Ok"));
    auto* cancel = kind<QPushButton>(*frage_, QStringLiteral("btn_Cancel"));
    const int schmal = frage_->width();
    EXPECT_EQ(frage_->width(), message->geometry().right() + 1 + TwipsZuPixel(300));
    EXPECT_EQ(cancel->x() - ok->geometry().right() - 1, TwipsZuPixel(100));
    const int mitteKnoepfe = (ok->x() + cancel->geometry().right() + 1) / 2;
    EXPECT_NEAR(mitteKnoepfe, message->x() + message->width() / 2, 1);
    EXPECT_GT(ok->y(), message->geometry().bottom());

    frage_->setzeFrage(LadeText(24), LadeText(816) + QStringLiteral(" ") + LadeText(816));
    EXPECT_GT(frage_->width(), schmal);
}

} // namespace
