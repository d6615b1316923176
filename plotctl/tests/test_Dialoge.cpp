/*
 * Tests the diagram's modal dialogs by queuing a callback that picks up the active modal widget
 * once exec() is running, edits its child widgets by object name and presses a button. The test
 * then checks what the diagram method returned and what state changed. amDialog must be called
 * before the method that opens the dialog, because that method blocks until the callback closes
 * it. DialogTest adds three series from two source windows. The last test uses the plain
 * DiagramTest fixture, where each command is expected to show only a message box.
 */
#include "DiagramFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

namespace {

// Runs `schritt` on the next modal dialog as soon as it is shown (the dialogs block in exec()).
void amDialog(std::function<void(QWidget*)> schritt) {
    // The timer has no parent so it outlives this function, and it deletes itself with deleteLater
    // once it has found a dialog or given up.
    auto* uhr = new QTimer;
    auto versuche = std::make_shared<int>(0);
    QObject::connect(uhr, &QTimer::timeout, [uhr, schritt, versuche] {
        QWidget* dlg = QApplication::activeModalWidget();
        // Polls every 5 ms for up to 100 ticks, about half a second; if no dialog appears, the
        // assertion below fails and the step is not run.
        if (!dlg && ++*versuche < 100) {
            return;
        }
        // Stopping before the step runs keeps the timer from firing again while the step's click
        // is ending exec().
        uhr->stop();
        uhr->deleteLater();
        ASSERT_NE(dlg, nullptr) << "no dialog appeared";
        schritt(dlg);
    });
    uhr->start(5);
}

// Asserting that the button is enabled makes a disabled button fail the test instead of being
// clicked to no effect.
void klick(QWidget* dlg, const char* knopf) {
    auto* b = dlg->findChild<QPushButton*>(knopf);
    ASSERT_NE(b, nullptr) << knopf;
    ASSERT_TRUE(b->isEnabled()) << knopf;
    b->click();
}

class DialogTest : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        // The tests below expect the two °C series to share group 1 and the %rF series to form
        // group 2, which is what fixes their list and combo box indexes.
        kurve(1, 1, "°C", "Temperatur", 10, [](int i) { return 20 + i; });
        kurve(1, 2, "%rF", "Feuchte", 10, [](int i) { return 40 + i; });
        kurve(2, 1, "°C", "Temperatur", 10, [](int i) { return 30 + i; });
    }
};

TEST_F(DialogTest, UmbenennenSetztDenTitelNurMitOk) {
    d.setTitel("alt");
    amDialog([](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), "frm_Umbenennen");
        auto* feld = dlg->findChild<QLineEdit*>("txb_Titel");
        ASSERT_NE(feld, nullptr);
        EXPECT_EQ(feld->text(), "alt");
        feld->setText("Kühlraum");
        klick(dlg, "btn_Cancel");
    });
    // Cancel must discard the edited field, so Rename returns false and the old title stays; the
    // second round with OK applies the text.
    EXPECT_FALSE(d.Rename());
    EXPECT_EQ(d.Titel(), "alt");

    amDialog([](QWidget* dlg) {
        dlg->findChild<QLineEdit*>("txb_Titel")->setText("Kühlraum");
        klick(dlg, "btn_Ok");
    });
    EXPECT_TRUE(d.Rename());
    EXPECT_EQ(d.Titel(), "Kühlraum");
}

TEST_F(DialogTest, KurvenLoeschenEntferntDieAngehakten) {
    // Counts SeriesChanged so the test can check one emission per removed series: two boxes
    // checked, two signals.
    QSignalSpy geaendert(&d, &plotctl::Diagram::SeriesChanged);
    amDialog([](QWidget* dlg) {
        auto* liste = dlg->findChild<QListWidget*>("lst_Kurven");
        ASSERT_NE(liste, nullptr);
        ASSERT_EQ(liste->count(), 3);
        EXPECT_EQ(liste->item(0)->text(), "L1-1 [°C]");
        liste->item(0)->setCheckState(Qt::Checked);
        liste->item(2)->setCheckState(Qt::Checked); // the humidity series
        klick(dlg, "btn_Ok");
    });
    // After removing L1-1 and the humidity series, only the °C series from source window 2
    // remains, as series 1 of group 1.
    EXPECT_TRUE(d.RemoveSeriesDialog());
    ASSERT_EQ(d.NumGroups(), 1);
    EXPECT_EQ(d.NumSeries(1), 1);
    EXPECT_EQ(d.SourceWindow(1, 1), 2);
    EXPECT_EQ(geaendert.count(), 2);
}

TEST_F(DialogTest, BeschriftungHinzufuegenAnGewaehltemPunkt) {
    amDialog([](QWidget* dlg) {
        EXPECT_EQ(dlg->objectName(), "frm_LabelHinzufuegen");
        auto* kurve = dlg->findChild<QComboBox*>("cmb_Kurve");
        auto* punkt = dlg->findChild<QSpinBox*>("spn_Punkt");
        auto* text = dlg->findChild<QLineEdit*>("txb_Text");
        ASSERT_TRUE(kurve && punkt && text);
        // OK stays disabled while the text field is empty.
        EXPECT_FALSE(dlg->findChild<QPushButton*>("btn_Ok")->isEnabled()) << "no text yet";
        // Point numbers start at 1, so point 3 of the second °C series (values 30 + i) is i = 2,
        // value 32; its maximum of 10 matches the 10 points.
        kurve->setCurrentIndex(1); // group 1, series 2
        EXPECT_EQ(punkt->maximum(), 10);
        punkt->setValue(3);
        EXPECT_TRUE(dlg->findChild<QLabel*>("lbl_Wert")->text().contains("32"));
        text->setText("Tür offen");
        klick(dlg, "btn_Ok");
    });
    ASSERT_TRUE(d.AddLabel());
    ASSERT_EQ(d.LabelCount(), 1);
    EXPECT_EQ(d.LabelGroup(1), 1);
    EXPECT_EQ(d.LabelSeries(1), 2);
    EXPECT_EQ(d.LabelPoint(1), 3);
    EXPECT_EQ(d.LabelText(1), "Tür offen");
}

TEST_F(DialogTest, BeschriftungenLoeschenBehaeltDieAbgehakten) {
    // The list shows every label checked; unchecking item 1 keeps "b" and deletes the other two.
    d.SetLabel(1, 1, 1, "a");
    d.SetLabel(1, 2, 2, "b");
    d.SetLabel(2, 1, 3, "c");
    amDialog([](QWidget* dlg) {
        auto* liste = dlg->findChild<QListWidget*>("lst_Labels");
        ASSERT_NE(liste, nullptr);
        ASSERT_EQ(liste->count(), 3);
        liste->item(1)->setCheckState(Qt::Unchecked);
        klick(dlg, "btn_Ok");
    });
    EXPECT_TRUE(d.RemoveLabels());
    ASSERT_EQ(d.LabelCount(), 1);
    EXPECT_EQ(d.LabelText(1), "b");
}

TEST_F(DialogTest, EinstellungenWirkenErstMitOk) {
    // Empties the diagram and adds one series with values 0..9 and a measuring range of -40..85,
    // so the axis change from data range to measuring range can be seen.
    d.RemoveSeries(2, 1);
    d.RemoveSeries(1, 2);
    d.RemoveSeries(1, 1);
    ASSERT_EQ(d.NumGroups(), 0);
    const auto t = zeiten(10);
    d.AddSeries("mit Bereich", 0, 1, 1, 10, t, werte(10, [](int i) { return i; }), "°C", "T", true, -40, 85);
    d.ZoomAll();
    EXPECT_LT(d.Ymax(1), 20);

    amDialog([](QWidget* dlg) {
        dlg->findChild<QCheckBox*>("chk_Messbereich")->setChecked(true);
        dlg->findChild<QSpinBox*>("spn_Linienbreite")->setValue(3);
        dlg->findChild<QCheckBox*>("chk_Gitter")->setChecked(false);
        klick(dlg, "btn_Cancel");
    });
    // Cancel discards all three edits.
    EXPECT_FALSE(d.ShowSettings());
    EXPECT_EQ(d.LineWidth(), 1);
    EXPECT_TRUE(d.GridOn());

    amDialog([](QWidget* dlg) {
        dlg->findChild<QCheckBox*>("chk_Messbereich")->setChecked(true);
        dlg->findChild<QSpinBox*>("spn_Linienbreite")->setValue(3);
        dlg->findChild<QCheckBox*>("chk_Gitter")->setChecked(false);
        klick(dlg, "btn_Ok");
    });
    EXPECT_TRUE(d.ShowSettings());
    EXPECT_EQ(d.LineWidth(), 3);
    EXPECT_FALSE(d.GridOn());
    EXPECT_TRUE(d.ToolbarVisible()) << "the host's menu owns the toolbar switch";
    // With range scaling on, the value axis spans the series' measuring range instead of its 0..9
    // data.
    EXPECT_TRUE(d.RangeScaling());
    // The value axis now shows the measuring range of the series.
    EXPECT_DOUBLE_EQ(d.Ymin(1), -40);
    EXPECT_DOUBLE_EQ(d.Ymax(1), 85);
    // The chosen line width reaches the pen of the drawn graph.
    EXPECT_EQ(plot()->graph(0)->pen().width(), 3);
}

TEST_F(DialogTest, DialogeSprechenDieEingestellteSprache) {
    // 1000 and 5000 are the German and French text bases; each dialog built after SetLanguage uses
    // that language.
    d.SetLanguage(1000);
    amDialog([](QWidget* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Diagramm umbenennen");
        EXPECT_EQ(dlg->findChild<QPushButton*>("btn_Cancel")->text(), "Abbrechen");
        klick(dlg, "btn_Cancel");
    });
    d.Rename();
    d.SetLanguage(5000);
    amDialog([](QWidget* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Supprimer des courbes");
        klick(dlg, "btn_Cancel");
    });
    EXPECT_FALSE(d.RemoveSeriesDialog());
    EXPECT_EQ(d.NumGroups(), 2);
}

TEST_F(DiagramTest, OhneKurvenOderBeschriftungenKommtNurEinHinweis) {
    // Member function pointers let one loop check all three commands; each must show a message box
    // with text and return false.
    for (auto aufruf : {&plotctl::Diagram::AddLabel, &plotctl::Diagram::RemoveSeriesDialog,
                        &plotctl::Diagram::RemoveLabels}) {
        amDialog([](QWidget* dlg) {
            auto* box = qobject_cast<QMessageBox*>(dlg);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->text().isEmpty());
            // Accepting the box ends its exec() so the command can return.
            box->accept();
        });
        EXPECT_FALSE((d.*aufruf)());
    }
}

} // namespace
