#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "choicectl/Kurven.h"

namespace {

QStringList namen(int n, const QString& vorsatz = QStringLiteral("K")) {
    QStringList liste;
    for (int i = 1; i <= n; ++i) {
        liste << QStringLiteral("%1%2").arg(vorsatz).arg(i);
    }
    return liste;
}

class KurvenTest : public ::testing::Test {
protected:
    void SetUp() override {
        kurven.Init(2000, QStringLiteral("Logger"), QStringLiteral("Name"));
        kurven.show();
    }

    QCheckBox* box(int index) {
        return kurven.findChild<QCheckBox*>(QStringLiteral("chk_Kurve_%1").arg(index));
    }
    QLabel* loggerName(int l) { return kurven.findChild<QLabel*>(QStringLiteral("lbl_Logger_%1").arg(l)); }
    QPushButton* alle() { return kurven.findChild<QPushButton*>(QStringLiteral("btn_Alle")); }
    QPushButton* keine() { return kurven.findChild<QPushButton*>(QStringLiteral("btn_Keine")); }

    // Every curve's tick, logger by logger.
    QList<QList<bool>> ticks() {
        QList<QList<bool>> alle;
        for (int l = 1; l <= kurven.Loggercount(); ++l) {
            QList<bool> zeile;
            for (int k = 1; k <= kurven.Kurvencount(l); ++k) {
                zeile << kurven.Item(l, k);
            }
            alle << zeile;
        }
        return alle;
    }

    Kurven kurven;
};

TEST_F(KurvenTest, CurveIndexMapsToTheBoxOfLoggerTimesTenPlusCurveMinusOne) {
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2, QStringLiteral("M")));
    ASSERT_NE(box(12), nullptr);
    EXPECT_EQ(box(12)->text(), QStringLiteral("K3"));
    EXPECT_EQ(box(21)->text(), QStringLiteral("M2"));

    QSignalSpy change(&kurven, &Kurven::Change);
    QTest::mouseClick(box(12), Qt::LeftButton); // new curves start ticked: this unticks curve 3 of logger 1
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{true, true, false}, {true, true}}));
    EXPECT_EQ(change.count(), 1);

    kurven.setItem(2, 1, false);
    EXPECT_FALSE(box(20)->isChecked());
    EXPECT_EQ(change.count(), 2);
}

TEST_F(KurvenTest, IndexesOutsideTheListReadFalseAndIgnoreWrites) {
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    const QList<QPair<int, int>> aussen = {{0, 1}, {-1, 1}, {2, 1}, {1, 0}, {1, 4}, {1, 10}, {1, 11}};
    QSignalSpy change(&kurven, &Kurven::Change);
    for (const auto& [l, k] : aussen) {
        kurven.setItem(l, k, true);
        EXPECT_FALSE(kurven.Item(l, k)) << l << "/" << k;
        kurven.setItem(l, k, false);
    }
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{true, true, true}}));

    EXPECT_EQ(kurven.Kurvencount(0), 0);
    EXPECT_EQ(kurven.Kurvencount(2), 0);
    EXPECT_EQ(kurven.KurvenName(1, 4), QString());
    EXPECT_EQ(kurven.KurvenName(2, 1), QString());
    EXPECT_EQ(kurven.LoggerName(0), QString());
    EXPECT_EQ(kurven.LoggerName(2), QString());
    EXPECT_EQ(kurven.LoggerName(1), QStringLiteral("L1"));
    EXPECT_EQ(kurven.KurvenName(1, 2), QStringLiteral("K2"));
}

TEST_F(KurvenTest, CurveCountIsLimitedToTenAndMissingNamesAreEmpty) {
    kurven.AddItem(QStringLiteral("Many"), 14, namen(14));
    kurven.AddItem(QStringLiteral("Short list"), 3, namen(1));
    kurven.AddItem(QStringLiteral("None"), -2, {});
    EXPECT_EQ(kurven.Loggercount(), 3);
    EXPECT_EQ(kurven.Kurvencount(1), 10);
    EXPECT_EQ(kurven.KurvenName(1, 10), QStringLiteral("K10"));
    EXPECT_EQ(kurven.Kurvencount(2), 3);
    EXPECT_EQ(kurven.KurvenName(2, 1), QStringLiteral("K1"));
    EXPECT_EQ(kurven.KurvenName(2, 3), QString());
    EXPECT_EQ(kurven.Kurvencount(3), 0);
}

TEST_F(KurvenTest, AllAndNoneButtonsAppearFromFiveCurves) {
    struct Fall {
        const char* was;
        QList<int> kurvenJeLogger;
        bool einzeln;
        bool knoepfe;
    };
    const Fall faelle[] = {
        {"no logger", {}, false, false},
        {"four curves on one logger", {4}, false, false},
        {"four curves on two loggers", {2, 2}, false, false},
        {"five curves on one logger", {5}, false, true},
        {"five curves on two loggers", {2, 3}, false, true},
        {"ten curves in single-select", {10}, true, false},
    };
    for (const Fall& f : faelle) {
        kurven.Clear();
        kurven.setSingleSelect(f.einzeln);
        const int ohne = kurven.height();
        for (int n : f.kurvenJeLogger) {
            kurven.AddItem(QStringLiteral("L"), n, namen(n));
        }
        EXPECT_EQ(alle()->isVisible(), f.knoepfe) << f.was;
        EXPECT_EQ(keine()->isVisible(), f.knoepfe) << f.was;
        if (f.knoepfe) {
            EXPECT_GE(alle()->y(), kurven.findChild<QScrollArea*>()->geometry().bottom()) << f.was;
            EXPECT_LE(alle()->geometry().bottom(), kurven.height()) << f.was;
        }
        EXPECT_GE(kurven.height(), ohne) << f.was;
    }
    kurven.Clear();
    kurven.setSingleSelect(false);
}

TEST_F(KurvenTest, AllAndNoneButtonsTickEveryCurve) {
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2));
    QSignalSpy change(&kurven, &Kurven::Change);
    QTest::mouseClick(keine(), Qt::LeftButton);
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{false, false, false}, {false, false}}));
    EXPECT_FALSE(kurven.ItemSelected());
    EXPECT_EQ(change.count(), 1);
    QTest::mouseClick(keine(), Qt::LeftButton);
    EXPECT_EQ(change.count(), 1) << "nothing changed, nothing reported";
    kurven.setItem(2, 2, true);
    QTest::mouseClick(alle(), Qt::LeftButton);
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{true, true, true}, {true, true}}));
    EXPECT_EQ(change.count(), 3);
}

TEST_F(KurvenTest, ClickOnLoggerNameTogglesItsCurvesByTheFirstOne) {
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2));
    QSignalSpy change(&kurven, &Kurven::Change);

    QTest::mouseClick(loggerName(1), Qt::LeftButton); // first curve ticked: untick all of logger 1
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{false, false, false}, {true, true}}));
    kurven.setItem(1, 3, true);
    QTest::mouseClick(loggerName(1), Qt::LeftButton); // first curve unticked: tick all
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{true, true, true}, {true, true}}));
    EXPECT_EQ(change.count(), 3);

    kurven.setSingleSelect(true);
    change.clear();
    QTest::mouseClick(loggerName(2), Qt::LeftButton);
    EXPECT_EQ(change.count(), 0) << "single-select ignores clicks on logger names";
}

TEST_F(KurvenTest, SingleSelectKeepsAtMostOneCurveTicked) {
    kurven.setSingleSelect(true);
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2));
    EXPECT_FALSE(kurven.ItemSelected()) << "in single-select mode new curves start unticked";
    QSignalSpy change(&kurven, &Kurven::Change);

    QTest::mouseClick(box(11), Qt::LeftButton);
    QTest::mouseClick(box(20), Qt::LeftButton);
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{false, false, false}, {true, false}}));
    EXPECT_EQ(change.count(), 2);

    kurven.setItem(1, 3, true);
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{false, false, true}, {false, false}}));
    EXPECT_EQ(change.count(), 3);

    QTest::mouseClick(box(12), Qt::LeftButton); // untick the only ticked one
    EXPECT_FALSE(kurven.ItemSelected());
    EXPECT_EQ(change.count(), 4);
}

TEST_F(KurvenTest, SwitchingSingleSelectOnKeepsTheFirstTickedCurve) {
    kurven.AddItem(QStringLiteral("L1"), 3, namen(3));
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2));
    kurven.setItem(1, 1, false);
    QSignalSpy change(&kurven, &Kurven::Change);
    kurven.setSingleSelect(true);
    EXPECT_TRUE(kurven.SingleSelect());
    EXPECT_EQ(ticks(), (QList<QList<bool>>{{false, true, false}, {false, false}}));
    EXPECT_EQ(change.count(), 1);
}

TEST_F(KurvenTest, ItemSelectedFollowsTheTicksAndIsFalseAfterClear) {
    EXPECT_FALSE(kurven.ItemSelected());
    kurven.AddItem(QStringLiteral("L1"), 2, namen(2));
    EXPECT_TRUE(kurven.ItemSelected());
    kurven.Clear();
    EXPECT_FALSE(kurven.ItemSelected());
    EXPECT_EQ(kurven.Loggercount(), 0);
    EXPECT_FALSE(box(10)->isVisible());
    EXPECT_FALSE(loggerName(1)->isVisible());

    // Loggers added after Clear reuse the places of the old ones.
    kurven.AddItem(QStringLiteral("New"), 1, {QStringLiteral("only")});
    EXPECT_EQ(kurven.LoggerName(1), QStringLiteral("New"));
    EXPECT_EQ(kurven.Kurvencount(1), 1);
    EXPECT_TRUE(kurven.Item(1, 1));
    EXPECT_FALSE(kurven.Item(1, 2)) << "a curve of the old logger must not come back";
    EXPECT_FALSE(box(11)->isVisible());
}

TEST_F(KurvenTest, HostMayClearFromItsChangeHandler) {
    kurven.AddItem(QStringLiteral("L1"), 2, namen(2));
    QObject::connect(&kurven, &Kurven::Change, &kurven, [this] { kurven.Clear(); });
    QTest::mouseClick(box(10), Qt::LeftButton);
    EXPECT_EQ(kurven.Loggercount(), 0);
}

TEST_F(KurvenTest, LanguageSetsTheButtonCaptions) {
    struct Fall {
        int lanCode;
        const char* alle;
        const char* keine;
    };
    const Fall faelle[] = {
        {1000, "Alle aktivieren", "Alle deaktivieren"}, {2000, "Select All", "Deselect All"},
        {3000, "Aktivovat vše", "Deaktivovat vše"},     {4000, "activar todo", "deactivar todo"},
        {5000, "Tout activer", "Tout désactiver"},      {0, "Select All", "Deselect All"},
        {6000, "Select All", "Deselect All"},
    };
    for (const Fall& f : faelle) {
        kurven.SetLanguage(f.lanCode);
        EXPECT_EQ(alle()->text(), QString::fromUtf8(f.alle)) << f.lanCode;
        EXPECT_EQ(keine()->text(), QString::fromUtf8(f.keine)) << f.lanCode;
    }
    kurven.Init(3000, QStringLiteral("Logger"), QStringLiteral("Kanal"));
    EXPECT_EQ(alle()->text(), QString::fromUtf8("Aktivovat vše"));
    EXPECT_EQ(kurven.Caption(), QStringLiteral("Logger"));
    EXPECT_EQ(kurven.findChild<QLabel*>(QStringLiteral("lbl_BezeichnerCaption"))->text(),
              QStringLiteral("Kanal"));
    kurven.setCaption(QStringLiteral("Quelle"));
    EXPECT_EQ(kurven.findChild<QLabel*>(QStringLiteral("lbl_LoggerCaption"))->text(),
              QStringLiteral("Quelle"));
}

TEST_F(KurvenTest, ListGrowsToItsLimitThenScrolls) {
    QScrollArea* liste = kurven.findChild<QScrollArea*>(QStringLiteral("fra_Liste"));
    ASSERT_NE(liste, nullptr);
    kurven.AddItem(QStringLiteral("L1"), 2, namen(2));
    const int klein = liste->height();
    kurven.AddItem(QStringLiteral("L2"), 2, namen(2));
    EXPECT_GT(liste->height(), klein);
    QCoreApplication::processEvents();
    EXPECT_FALSE(liste->verticalScrollBar()->isVisible());

    const int grenze = qRound(3000 * kurven.logicalDpiY() / 1440.0);
    for (int i = 0; i < 8; ++i) {
        kurven.AddItem(QStringLiteral("Logger with a long name %1").arg(i), 10, namen(10));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(liste->height(), grenze);
    EXPECT_TRUE(liste->verticalScrollBar()->isVisible());
    EXPECT_EQ(kurven.sizeHint(), kurven.size());
    EXPECT_GE(kurven.width(), loggerName(10)->geometry().right()) << "width follows the widest name";
}

TEST_F(KurvenTest, MembersAreReachableByName) {
    kurven.AddItem(QStringLiteral("L1"), 2, namen(2));
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&kurven, "setItem", Q_ARG(int, 1), Q_ARG(int, 2), Q_ARG(bool, false)));
    bool wert = true;
    EXPECT_TRUE(
        QMetaObject::invokeMethod(&kurven, "Item", Q_RETURN_ARG(bool, wert), Q_ARG(int, 1), Q_ARG(int, 2)));
    EXPECT_FALSE(wert);
    EXPECT_TRUE(kurven.setProperty("SingleSelect", true));
    EXPECT_TRUE(kurven.property("SingleSelect").toBool());
    EXPECT_EQ(kurven.property("Loggercount").toInt(), 1);
    EXPECT_TRUE(kurven.property("ItemSelected").toBool());
}

} // namespace
