#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "choicectl/Logger.h"

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logger.Init(QStringLiteral("Logger"), QStringLiteral("Name"));
        logger.AddItem(QStringLiteral("PV-T 0001A2B3"), 2,
                       {QStringLiteral("Room"), QStringLiteral("Cellar")});
        logger.AddItem(QStringLiteral("PV-H 0001A2B4"), 1, {QStringLiteral("Humidity")});
        logger.show();
    }

    QCheckBox* box(int l) { return logger.findChild<QCheckBox*>(QStringLiteral("chk_Logger_%1").arg(l)); }
    QLabel* bezeichner(int index) {
        return logger.findChild<QLabel*>(QStringLiteral("lbl_Bezeichner_%1").arg(index));
    }

    Logger logger;
};

TEST_F(LoggerTest, NewLoggersStartUntickedWithTheirDesignations) {
    EXPECT_EQ(logger.Loggercount(), 2);
    EXPECT_FALSE(logger.Item(1));
    EXPECT_FALSE(logger.Item(2));
    EXPECT_EQ(box(1)->text(), QStringLiteral("PV-T 0001A2B3"));
    EXPECT_EQ(bezeichner(10)->text(), QStringLiteral("Room"));
    EXPECT_EQ(bezeichner(11)->text(), QStringLiteral("Cellar"));
    EXPECT_EQ(bezeichner(20)->text(), QStringLiteral("Humidity"));
    EXPECT_TRUE(bezeichner(11)->isVisible());
    EXPECT_FALSE(bezeichner(12)->isVisible());
    EXPECT_FALSE(bezeichner(21)->isVisible());
    // Designations are stacked below each other, right of their logger and above the next logger.
    EXPECT_GT(bezeichner(11)->y(), bezeichner(10)->geometry().bottom());
    EXPECT_GT(bezeichner(10)->x(), box(1)->geometry().right());
    EXPECT_GT(box(2)->y(), bezeichner(11)->geometry().bottom());
    EXPECT_EQ(logger.findChild<QLabel*>(QStringLiteral("lbl_BezeichnerCaption"))->text(),
              QStringLiteral("Name"));
}

TEST_F(LoggerTest, ItemOutsideTheListReadsFalseAndIgnoresWrites) {
    QSignalSpy change(&logger, &Logger::Change);
    for (int index : {-1, 0, 3, 10, 11}) {
        logger.setItem(index, true);
        EXPECT_FALSE(logger.Item(index)) << index;
    }
    EXPECT_EQ(change.count(), 0);
    EXPECT_FALSE(logger.Item(1));
    EXPECT_FALSE(logger.Item(2));
}

TEST_F(LoggerTest, TicksRaiseChange) {
    QSignalSpy change(&logger, &Logger::Change);
    QTest::mouseClick(box(2), Qt::LeftButton);
    EXPECT_TRUE(logger.Item(2));
    EXPECT_EQ(change.count(), 1);

    // A click on a designation toggles its logger.
    QTest::mouseClick(bezeichner(11), Qt::LeftButton);
    EXPECT_TRUE(logger.Item(1));
    EXPECT_EQ(change.count(), 2);
    QTest::mouseClick(bezeichner(10), Qt::LeftButton);
    EXPECT_FALSE(logger.Item(1));
    EXPECT_EQ(change.count(), 3);

    logger.setItem(1, true);
    EXPECT_TRUE(logger.Item(1));
    EXPECT_EQ(change.count(), 4);
    logger.setItem(1, true);
    EXPECT_EQ(change.count(), 4) << "writing the same tick changes nothing";
}

TEST_F(LoggerTest, ClearRemovesAllAndNewLoggersStartFresh) {
    logger.setItem(1, true);
    logger.setItem(2, true);
    QSignalSpy change(&logger, &Logger::Change);
    logger.Clear();
    EXPECT_EQ(logger.Loggercount(), 0);
    EXPECT_FALSE(logger.Item(1));
    EXPECT_FALSE(box(1)->isVisible());
    EXPECT_FALSE(bezeichner(10)->isVisible());

    logger.AddItem(QStringLiteral("Other"), 12, {QStringLiteral("a")});
    EXPECT_FALSE(logger.Item(1)) << "a reused place must not keep the old tick";
    EXPECT_EQ(change.count(), 0);
    EXPECT_TRUE(bezeichner(19)->isVisible()) << "up to ten designations";
    EXPECT_EQ(bezeichner(11)->text(), QString()) << "missing designations are empty";
    EXPECT_FALSE(box(2)->isVisible());
}

TEST_F(LoggerTest, ListGrowsToItsLimitThenScrolls) {
    QScrollArea* liste = logger.findChild<QScrollArea*>(QStringLiteral("fra_Liste"));
    ASSERT_NE(liste, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(liste->verticalScrollBar()->isVisible());
    const int grenze = qRound(3000 * logger.logicalDpiY() / 1440.0);
    EXPECT_LT(liste->height(), grenze);
    for (int i = 0; i < 10; ++i) {
        logger.AddItem(QStringLiteral("Logger %1").arg(i), 4, {"a", "b", "c", "d"});
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(liste->height(), grenze);
    EXPECT_TRUE(liste->verticalScrollBar()->isVisible());
    EXPECT_EQ(logger.size(), logger.sizeHint());
}

TEST_F(LoggerTest, HostMayClearFromItsChangeHandler) {
    QObject::connect(&logger, &Logger::Change, &logger, [this] { logger.Clear(); });
    QTest::mouseClick(bezeichner(20), Qt::LeftButton);
    EXPECT_EQ(logger.Loggercount(), 0);
}

} // namespace
