/*
 * Google Test cases for the Anschluesse list control, each run on a fresh control shown at 300 by
 * 200 pixels. The fixture's fuelle adds items, passing whether a name contains Modem as AddItem's
 * second argument, and bild and text find an item's picture and label by object name, which ties
 * the tests to those names. The cases check what List returns, how ListIndex and Item follow
 * writes, clicks and arrow keys, when Change or DblClick is raised, the selected item's colours
 * and Tag, Clear and refill, hosts that rebuild the list inside an event handler, stacking and
 * scrolling, and the version string's form.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "choicectl/Anschluesse.h"

namespace {

class AnschluesseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shown so that visibility checks and simulated clicks act on real geometry.
        liste.resize(300, 200);
        liste.show();
    }

    void fuelle(const QStringList& namen) {
        for (const QString& name : namen) {
            liste.AddItem(name, name.contains(QStringLiteral("Modem")));
        }
    }

    // Both give null when no child has that name.
    QLabel* bild(int i) { return liste.findChild<QLabel*>(QStringLiteral("pic_Anschluss_%1").arg(i)); }
    QLabel* text(int i) { return liste.findChild<QLabel*>(QStringLiteral("lbl_Anschluss_%1").arg(i)); }

    Anschluesse liste;
};

TEST_F(AnschluesseTest, ListGivesTheTextBeforeTheBracket) {
    struct Fall {
        QString eintrag;
        QString erwartet;
    };
    // List gives the text before the first blank and bracket, the whole entry when there is none,
    // and an empty text when the entry starts with it.
    const Fall faelle[] = {
        {QStringLiteral("Office [COM3]"), QStringLiteral("Office")},
        {QStringLiteral("Office"), QStringLiteral("Office")},
        {QStringLiteral("Lab [COM1] [x]"), QStringLiteral("Lab")},
        {QStringLiteral("Lab[COM1]"), QStringLiteral("Lab[COM1]")}, // no blank before the bracket
        {QStringLiteral(" [COM2]"), QString()},
        {QString(), QString()},
    };
    for (const Fall& f : faelle) {
        liste.AddItem(f.eintrag, false);
    }
    for (int i = 0; i < static_cast<int>(std::size(faelle)); ++i) {
        EXPECT_EQ(liste.List(i), faelle[i].erwartet) << "item " << i;
    }
    // Indices outside 0..ListCount - 1 give an empty text.
    EXPECT_EQ(liste.List(-1), QString());
    EXPECT_EQ(liste.List(liste.ListCount()), QString());
}

// An empty list reports index 0 but no selected item; the first AddItem selects item 0 without
// raising Change.
TEST_F(AnschluesseTest, FirstItemIsSelectedWithoutChange) {
    QSignalSpy change(&liste, &Anschluesse::Change);
    EXPECT_EQ(liste.ListIndex(), 0);
    EXPECT_FALSE(liste.Item(0)) << "an empty list has no selected item";
    fuelle({QStringLiteral("A [COM1]"), QStringLiteral("B [COM2]")});
    EXPECT_EQ(liste.ListCount(), 2);
    EXPECT_EQ(liste.ListIndex(), 0);
    EXPECT_TRUE(liste.Item(0));
    EXPECT_FALSE(liste.Item(1));
    EXPECT_EQ(change.count(), 0);
}

TEST_F(AnschluesseTest, WritingListIndex) {
    // Each case: what is written, the index expected afterwards and the number of Change signals;
    // another index is selected with one Change, rewriting the selected one raises none, and 3, 9
    // and -1 are ignored.
    struct Fall {
        const char* was;
        int schreiben;
        int erwartet;
        int changes;
    };
    // Three items, item 1 selected before each write.
    const Fall faelle[] = {
        {"another item", 2, 2, 1}, {"first item", 0, 0, 1},       {"the selected one", 1, 1, 0},
        {"the count", 3, 1, 0},    {"beyond the count", 9, 1, 0}, {"negative", -1, 1, 0},
    };
    fuelle({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (const Fall& f : faelle) {
        liste.setListIndex(1);
        // Created after the reset to item 1 so only the write under test is counted.
        QSignalSpy change(&liste, &Anschluesse::Change);
        liste.setListIndex(f.schreiben);
        EXPECT_EQ(liste.ListIndex(), f.erwartet) << f.was;
        EXPECT_EQ(change.count(), f.changes) << f.was;
        // Exactly one item reads as selected after every write.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(liste.Item(i), i == f.erwartet) << f.was << ", item " << i;
        }
    }
}

// ListIndex and ListCount must be Qt properties and List an invokable method so a host can reach
// them by name; a property write raises Change like setListIndex.
TEST_F(AnschluesseTest, ListIndexIsReachableByName) {
    fuelle({QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy change(&liste, &Anschluesse::Change);
    EXPECT_TRUE(liste.setProperty("ListIndex", 1));
    EXPECT_EQ(liste.property("ListIndex").toInt(), 1);
    EXPECT_EQ(liste.property("ListCount").toInt(), 2);
    EXPECT_EQ(change.count(), 1);
    QString text;
    EXPECT_TRUE(QMetaObject::invokeMethod(&liste, "List", Q_RETURN_ARG(QString, text), Q_ARG(int, 1)));
    EXPECT_EQ(text, QStringLiteral("B"));
}

// The selected label uses the palette's Highlight and HighlightedText and its picture's Tag is 1;
// the others use Base and Text and Tag 0.
TEST_F(AnschluesseTest, SelectedItemShowsHighlightColoursAndTag) {
    fuelle({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    liste.setListIndex(2);
    const QPalette p = liste.palette();
    for (int i = 0; i < 3; ++i) {
        const bool gewaehlt = i == 2;
        EXPECT_EQ(text(i)->palette().color(text(i)->backgroundRole()),
                  p.color(gewaehlt ? QPalette::Highlight : QPalette::Base))
            << "item " << i;
        EXPECT_EQ(text(i)->palette().color(text(i)->foregroundRole()),
                  p.color(gewaehlt ? QPalette::HighlightedText : QPalette::Text))
            << "item " << i;
        EXPECT_EQ(bild(i)->property("Tag").toString(), gewaehlt ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// A left click on either the label or the picture selects the item, and a click on the item
// already selected still raises Change.
TEST_F(AnschluesseTest, ClicksSelectAndRaiseEvents) {
    fuelle({QStringLiteral("Office [COM3]"), QStringLiteral("Modem [COM4]")});
    QSignalSpy change(&liste, &Anschluesse::Change);
    QSignalSpy doppel(&liste, &Anschluesse::DblClick);

    QTest::mouseClick(text(1), Qt::LeftButton);
    EXPECT_EQ(liste.ListIndex(), 1);
    EXPECT_EQ(change.count(), 1);

    // A click on the item that is already selected is still reported.
    QTest::mouseClick(bild(1), Qt::LeftButton);
    EXPECT_EQ(liste.ListIndex(), 1);
    EXPECT_EQ(change.count(), 2);

    QTest::mouseClick(bild(0), Qt::LeftButton);
    EXPECT_EQ(liste.ListIndex(), 0);
    EXPECT_EQ(change.count(), 3);
    EXPECT_EQ(doppel.count(), 0);

    QTest::mouseDClick(text(1), Qt::LeftButton);
    EXPECT_EQ(doppel.count(), 1);
    QTest::mouseDClick(bild(0), Qt::LeftButton);
    EXPECT_EQ(doppel.count(), 2);

    // A right click neither selects nor raises Change.
    QTest::mouseClick(text(0), Qt::RightButton);
    EXPECT_EQ(change.count(), 3) << "only the left button chooses";
}

// Down at the last item stays there and raises no Change, so two of the three key presses count.
TEST_F(AnschluesseTest, ArrowKeysMoveTheSelection) {
    fuelle({QStringLiteral("A"), QStringLiteral("B")});
    QSignalSpy change(&liste, &Anschluesse::Change);
    QTest::keyClick(&liste, Qt::Key_Down);
    EXPECT_EQ(liste.ListIndex(), 1);
    QTest::keyClick(&liste, Qt::Key_Down);
    EXPECT_EQ(liste.ListIndex(), 1);
    QTest::keyClick(&liste, Qt::Key_Up);
    EXPECT_EQ(liste.ListIndex(), 0);
    EXPECT_EQ(change.count(), 2);
}

// After Clear the list is empty, the index is back at 0, old labels are hidden and the former
// selection's Tag reset; a refill selects its first item and starts at the same top position as
// the first fill.
TEST_F(AnschluesseTest, ClearEmptiesTheListAndItCanBeFilledAgain) {
    fuelle({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    liste.setListIndex(2);
    const int ersterTop = text(0)->y();
    liste.Clear();
    EXPECT_EQ(liste.ListCount(), 0);
    EXPECT_EQ(liste.ListIndex(), 0);
    EXPECT_FALSE(liste.Item(0));
    EXPECT_EQ(liste.List(0), QString());
    EXPECT_FALSE(text(0)->isVisible());
    EXPECT_EQ(bild(2)->property("Tag").toString(), QStringLiteral("0"));

    fuelle({QStringLiteral("D [COM5]")});
    EXPECT_EQ(liste.ListCount(), 1);
    EXPECT_TRUE(liste.Item(0));
    EXPECT_EQ(liste.List(0), QStringLiteral("D"));
    EXPECT_TRUE(text(0)->isVisible());
    EXPECT_FALSE(text(1)->isVisible());
    EXPECT_EQ(text(0)->y(), ersterTop) << "the list starts at the top again";
}

// The Change handler empties the list while the click that raised Change is still being delivered,
// and the control must end empty; the DblClick handler then rebuilds it with three items.
TEST_F(AnschluesseTest, HostMayRefillTheListFromItsEventHandlers) {
    fuelle({QStringLiteral("A"), QStringLiteral("B")});
    // A host that rebuilds the list when the choice changes (as the connection list does after an edit).
    QObject::connect(&liste, &Anschluesse::DblClick, &liste, [this] {
        liste.Clear();
        fuelle({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    });
    QObject::connect(&liste, &Anschluesse::Change, &liste, [this] { liste.Clear(); });
    QTest::mouseClick(text(1), Qt::LeftButton);
    EXPECT_EQ(liste.ListCount(), 0);
    fuelle({QStringLiteral("A"), QStringLiteral("B")});
    // From here on only the DblClick handler changes the list.
    QObject::disconnect(&liste, &Anschluesse::Change, nullptr, nullptr);
    QTest::mouseDClick(text(1), Qt::LeftButton);
    EXPECT_EQ(liste.ListCount(), 3);
    EXPECT_EQ(liste.List(2), QStringLiteral("Z"));
}

// Checks the vertical stacking at the normal font and at a 40-pixel font, then that 32 items
// overflow the 200-pixel control and bring up the scroll bar.
TEST_F(AnschluesseTest, ItemsAreStackedAndScrollWhenTheyDoNotFit) {
    QScrollArea* rahmen = liste.findChild<QScrollArea*>(QStringLiteral("fra_Liste"));
    ASSERT_NE(rahmen, nullptr);
    fuelle({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_LT(bild(0)->y(), bild(1)->y());
    EXPECT_GE(bild(1)->y(), bild(0)->y() + bild(0)->height()) << "pictures do not overlap";
    EXPECT_GT(text(0)->y(), bild(0)->y()) << "the label sits a little below its picture";
    EXPECT_LE(text(0)->geometry().bottom(), bild(1)->y()) << "a label does not reach into the next item";
    QFont gross = liste.font();
    gross.setPixelSize(40);
    liste.setFont(gross);
    EXPECT_LE(text(0)->geometry().bottom(), bild(1)->y()) << "not with a large font either";
    EXPECT_GE(text(0)->height(), 40);
    EXPECT_GT(text(0)->width(), text(0)->fontMetrics().horizontalAdvance(QStringLiteral("A")));
    // Delivers pending events so the scroll area has updated its scroll bar before it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rahmen->verticalScrollBar()->isVisible());

    for (int i = 0; i < 30; ++i) {
        // Every other new item passes true as AddItem's second argument.
        liste.AddItem(QStringLiteral("Connection %1 [COM%1]").arg(i), i % 2 == 0);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(rahmen->verticalScrollBar()->isVisible());
    EXPECT_GT(rahmen->verticalScrollBar()->maximum(), 0);

    // Choosing an item below the visible part scrolls it into view.
    liste.setListIndex(liste.ListCount() - 1);
    EXPECT_GT(rahmen->verticalScrollBar()->value(), 0);
}

TEST_F(AnschluesseTest, VersionStringNamesTheLibraryAndVersion) {
    const QString v = liste.VersionString();
    // Expects choicectl.ocx V, major and minor, and a third part only when it is non-zero, with no
    // leading zero.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^choicectl\.ocx V\d+\.\d+(\.[1-9]\d*)?$)")).match(v).hasMatch())
        << v.toStdString();
}

} // namespace
