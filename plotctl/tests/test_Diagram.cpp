/*
 * Drives the Diagram control through its public members, signals, toolbar actions and mouse and
 * wheel events on the embedded plot. The tests cover grouping, series updates and removal, gaps,
 * zooming, labels, the cursor, languages and point reduction. Each test starts from the fixture's
 * freshly shown chart, so no state carries over between tests. Several tests inspect the
 * QCustomPlot child directly, through its pixels or its items, to see what was actually drawn.
 */
#include "DiagramFixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <cmath>

namespace {

using plotctl::LueckenWert;

// Grouping goes by unit and measuring kind together. The two °C "Temperatur" series and the
// repeated slot 1 source all land in group 1, while °C "Taupunkt" opens group 3 although its unit
// matches.
TEST_F(DiagramTest, KurvenGleicherEinheitUndMessartTeilenEineGruppe) {
    EXPECT_EQ(d.NumGroups(), 0);
    ASSERT_TRUE(kurve(1, 1, "°C", "Temperatur", 10, [](int i) { return i; }));
    ASSERT_TRUE(kurve(1, 2, "%rF", "Feuchte", 10, [](int i) { return 50 + i; }));
    ASSERT_TRUE(kurve(2, 1, "°C", "Temperatur", 10, [](int i) { return -i; }));
    ASSERT_TRUE(kurve(
        3, 1, "°C", "Taupunkt", 10, [](int i) { return i; }, 1));
    // The same source twice gives two series.
    ASSERT_TRUE(kurve(1, 1, "°C", "Temperatur", 10, [](int i) { return i; }));

    ASSERT_EQ(d.NumGroups(), 3);
    EXPECT_EQ(d.NumSeries(1), 3);
    EXPECT_EQ(d.NumSeries(2), 1);
    EXPECT_EQ(d.NumSeries(3), 1);
    EXPECT_EQ(d.GroupUnit(2), "%rF");
    EXPECT_EQ(d.GroupKind(3), "Taupunkt");

    struct Quelle {
        int g, s, art, slot, nr;
    };
    // Expected source for each group and series, in adding order. Group 4, series 4 of group 1 and
    // group 0 do not exist, so every source query answers -1 for them.
    for (const Quelle q : {Quelle{1, 1, 0, 1, 1}, Quelle{1, 2, 0, 2, 1}, Quelle{1, 3, 0, 1, 1},
                           Quelle{2, 1, 0, 1, 2}, Quelle{3, 1, 1, 3, 1}, Quelle{4, 1, -1, -1, -1},
                           Quelle{1, 4, -1, -1, -1}, Quelle{0, 1, -1, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << "group " << q.g << " series " << q.s);
        EXPECT_EQ(d.SourceKind(q.g, q.s), q.art);
        EXPECT_EQ(d.SourceWindow(q.g, q.s), q.slot);
        EXPECT_EQ(d.SourceChannel(q.g, q.s), q.nr);
    }
    // Group numbers out of range count zero series instead of failing.
    EXPECT_EQ(d.NumSeries(0), 0);
    EXPECT_EQ(d.NumSeries(4), 0);
}

// A count above an array's length or below zero is rejected. A rejected call creates no group and
// emits no SeriesChanged.
TEST_F(DiagramTest, AddSeriesPrueftAnzahlGegenDieFelder) {
    const auto t = zeiten(10);
    const auto y = werte(10, [](int i) { return i; });
    QSignalSpy geaendert(&d, &plotctl::Diagram::SeriesChanged);
    EXPECT_FALSE(d.AddSeries("x", 0, 1, 1, 11, t, y, "V", "U", false, 0, 0));
    EXPECT_FALSE(d.AddSeries("x", 0, 1, 1, -1, t, y, "V", "U", false, 0, 0));
    EXPECT_FALSE(d.AddSeries("x", 0, 1, 1, 10, t, y.mid(0, 5), "V", "U", false, 0, 0));
    EXPECT_EQ(d.NumGroups(), 0);
    EXPECT_EQ(geaendert.count(), 0);
    // A count below the array sizes takes only that many points.
    ASSERT_TRUE(d.AddSeries("x", 0, 1, 1, 4, t, y, "V", "U", false, 0, 0));
    EXPECT_EQ(geaendert.count(), 1);
    d.ZoomAll();
    // Only the first four points were taken, so ZoomAll ends the time axis at t[3], and the values
    // 0 to 3 keep the top of the value axis below 4.
    EXPECT_DOUBLE_EQ(d.Tmax(), t[3]);
    EXPECT_LT(d.Ymax(1), 4);
    // An empty series is a series: it has no value anywhere and leaves the view alone.
    ASSERT_TRUE(d.AddSeries("leer", 0, 2, 1, 0, {}, {}, "V", "U", false, 0, 0));
    EXPECT_EQ(d.NumSeries(1), 2);
    d.ZoomAll();
    EXPECT_DOUBLE_EQ(d.Tmax(), t[3]);
    // The empty series has no point at the cursor time, so it yields the gap value. A label on its
    // point 1 is refused because that point does not exist.
    d.SetCursorTime(t[2]);
    EXPECT_EQ(d.CursorValue(1, 2), LueckenWert);
    EXPECT_FALSE(d.SetLabel(1, 2, 1, "nirgends"));
}

// All four series share unit and kind, so they form group 1 in this order: source 1/1, 1/2, 1/1
// again, and 1/1 of kind 1.
TEST_F(DiagramTest, UpdateSeriesErsetztNurDieDatenDerQuelle) {
    kurve(1, 1, "°C", "T", 10, [](int) { return 1.0; });
    kurve(1, 2, "°C", "T", 10, [](int) { return 2.0; });
    kurve(1, 1, "°C", "T", 10, [](int) { return 1.0; });
    kurve(
        1, 1, "°C", "T", 10, [](int) { return 1.0; }, 1); // same slot and number, other kind

    const auto t = zeiten(20);
    // Kind 0, slot 1, number 1 matches series 1 and 3 only. An unknown slot or a count beyond the
    // arrays returns false.
    EXPECT_TRUE(d.UpdateSeries(0, 1, 1, 20, t, werte(20, [](int) { return 7.0; })));
    EXPECT_FALSE(d.UpdateSeries(0, 9, 1, 20, t, werte(20, [](int) { return 7.0; })));
    EXPECT_FALSE(d.UpdateSeries(0, 1, 1, 21, t, werte(20, [](int) { return 7.0; })));

    // Point 16 exists only in the updated series, so series 2 and the kind-1 series 4 still give
    // the gap value there. At point 6 they show their own constant values.
    d.SetCursorTime(t[15]);
    EXPECT_EQ(d.CursorValue(1, 1), 7.0);
    EXPECT_EQ(d.CursorValue(1, 3), 7.0);
    EXPECT_EQ(d.CursorValue(1, 2), LueckenWert) << "series 2 still ends at point 10";
    EXPECT_EQ(d.CursorValue(1, 4), LueckenWert);
    d.SetCursorTime(t[5]);
    EXPECT_EQ(d.CursorValue(1, 2), 2.0);
    EXPECT_EQ(d.CursorValue(1, 4), 1.0);
}

// Group 1 holds the °C "T" series of slots 1 and 2, group 2 is "%" and group 3 is "V".
TEST_F(DiagramTest, RemoveSeriesNummeriertNeuUndMeldetLeer) {
    kurve(1, 1, "°C", "T", 5, [](int i) { return i; });
    kurve(1, 2, "%", "F", 5, [](int i) { return i; });
    kurve(2, 1, "°C", "T", 5, [](int i) { return i; });
    kurve(3, 1, "V", "U", 5, [](int i) { return i; });
    QSignalSpy geaendert(&d, &plotctl::Diagram::SeriesChanged);

    // The result tells whether the chart still holds series, not whether anything was removed.
    // Group 2 has no series 2 and group 0 does not exist, yet both calls return true and emit
    // nothing.
    EXPECT_TRUE(d.RemoveSeries(2, 2)) << "nothing there: nothing removed, chart not empty";
    EXPECT_TRUE(d.RemoveSeries(0, 1));
    EXPECT_EQ(geaendert.count(), 0);

    // The slot 2 series of group 1 moves up to number 1.
    EXPECT_TRUE(d.RemoveSeries(1, 1));
    EXPECT_EQ(d.NumSeries(1), 1);
    EXPECT_EQ(d.SourceWindow(1, 1), 2);
    // Removing the only series of group 2 removes the group; "V" moves up.
    EXPECT_TRUE(d.RemoveSeries(2, 1));
    ASSERT_EQ(d.NumGroups(), 2);
    EXPECT_EQ(d.GroupUnit(2), "V");
    // The four signals counted at the end come from the four calls that removed a series. The call
    // at 710 empties the chart and returns false, and removing from an empty chart again returns
    // false without a signal.
    EXPECT_TRUE(d.RemoveSeries(2, 1));
    EXPECT_FALSE(d.RemoveSeries(1, 1));
    EXPECT_EQ(d.NumGroups(), 0);
    EXPECT_FALSE(d.RemoveSeries(1, 1));
    EXPECT_EQ(geaendert.count(), 4);
}

TEST_F(DiagramTest, LueckeUnterbrichtDieLinieUndZaehltNichtZumWertebereich) {
    // A flat line at 10 with a gap over the middle third.
    kurve(1, 1, "°C", "T", 90, [](int i) { return i >= 30 && i < 60 ? LueckenWert : 10.0; });
    // The value axis is built from the points at 10 only, so it stays between 9 and 11.
    d.ZoomAll();
    EXPECT_LT(d.Ymax(1), 11) << "the gap value must not stretch the axis";
    EXPECT_GT(d.Ymin(1), 9);

    // Point 45 lies inside the gap and point 10 before it.
    d.SetCursorTime(Start + 45 * Minute);
    EXPECT_EQ(d.CursorValue(1, 1), LueckenWert);
    d.SetCursorTime(Start + 10 * Minute);
    EXPECT_EQ(d.CursorValue(1, 1), 10.0);

    // Look at the drawn picture: the line colour is on the row of y = 10 left and right of the
    // gap, but not inside it.
    QCustomPlot* p = plot();
    ASSERT_NE(p, nullptr);
    p->replot();
    // The plot is rendered to an image so the break in the line can be checked pixel by pixel.
    const QImage bild = p->toPixmap().toImage();
    ASSERT_EQ(p->graph(0)->pen().color(), QColor(0, 0, 200)) << "the check below looks for blue";
    // Pixel row of the value 10. The line is looked for on this row and on the rows directly above
    // and below it.
    const int zeile = static_cast<int>(std::lround(p->yAxis->coordToPixel(10.0)));
    auto hatLinie = [&](int punkt) {
        // The point's time is shifted and scaled into the time axis's coordinates before being
        // mapped to a pixel column.
        const int x = static_cast<int>(
            std::lround(p->xAxis->coordToPixel((Start + punkt * Minute - 25569.0) * 86400.0)));
        for (int dy = -1; dy <= 1; ++dy) {
            // Antialiasing blends the line into its neighbours: look for its hue, not its exact colour.
            const QColor c = bild.pixelColor(x, zeile + dy);
            if (c.blue() - c.red() > 60 && c.blue() - c.green() > 60) {
                return true;
            }
        }
        return false;
    };
    // Points 15 and 75 lie on the flat parts at 10, and point 45 lies in the middle of the gap.
    EXPECT_TRUE(hatLinie(15));
    EXPECT_TRUE(hatLinie(75));
    EXPECT_FALSE(hatLinie(45));
}

// A time that is NaN or infinite is left out of the time range and the drawing. The range runs
// from t[1] to t[9] and 8 of the 10 points are drawn, while the cursor still finds point 3 with
// its own value.
TEST_F(DiagramTest, ZeitenOhneZahlVerderbenDieAnsichtNicht) {
    auto t = zeiten(10);
    t[0] = std::nan("");
    t[5] = INFINITY;
    ASSERT_TRUE(d.AddSeries("x", 0, 1, 1, 10, t, werte(10, [](int i) { return i; }), "V", "U", false, 0, 0));
    d.ZoomAll();
    EXPECT_DOUBLE_EQ(d.Tmin(), t[1]);
    EXPECT_DOUBLE_EQ(d.Tmax(), t[9]);
    d.SetCursorTime(t[3]);
    EXPECT_EQ(d.CursorValue(1, 1), 3);
    d.Redraw();
    EXPECT_EQ(d.DrawnPoints(1, 1), 8);
}

// Each Zoom pushes one step that ZoomBack undoes, and a zoom on one group leaves the other group's
// value axis unchanged. ZoomAll drops all steps at once.
TEST_F(DiagramTest, ZoomZoomBackUndZoomAll) {
    kurve(1, 1, "°C", "T", 100, [](int i) { return i; });
    kurve(1, 2, "%", "F", 100, [](int i) { return 2 * i; });
    d.ZoomAll();
    const double t0 = d.Tmin(), t1 = d.Tmax();
    const double y1 = d.Ymax(1), y2 = d.Ymax(2);
    EXPECT_DOUBLE_EQ(t0, Start);
    EXPECT_DOUBLE_EQ(t1, Start + 99 * Minute);
    EXPECT_FALSE(d.ZoomedX());
    // Without a zoom step there is nothing to go back to.
    EXPECT_FALSE(d.ZoomBack());

    ASSERT_TRUE(d.Zoom(2, Start + 10 * Minute, Start + 20 * Minute, 5, 50));
    EXPECT_TRUE(d.ZoomedX());
    EXPECT_TRUE(d.Zoomed(2));
    EXPECT_FALSE(d.Zoomed(1));
    EXPECT_DOUBLE_EQ(d.Tmin(), Start + 10 * Minute);
    EXPECT_DOUBLE_EQ(d.Ymin(2), 5);
    EXPECT_DOUBLE_EQ(d.Ymax(2), 50);
    EXPECT_DOUBLE_EQ(d.Ymax(1), y1);

    ASSERT_TRUE(d.Zoom(1, Start + 12 * Minute, Start + 14 * Minute, 11, 13));
    EXPECT_EQ(d.ZoomDepth(), 2);
    EXPECT_TRUE(d.Zoomed(1));

    // One step back restores the first zoom: time starts at minute 10 and only group 2 is zoomed.
    ASSERT_TRUE(d.ZoomBack());
    EXPECT_DOUBLE_EQ(d.Tmin(), Start + 10 * Minute);
    EXPECT_FALSE(d.Zoomed(1));
    EXPECT_TRUE(d.Zoomed(2));
    ASSERT_TRUE(d.ZoomBack());
    EXPECT_FALSE(d.ZoomedX());
    EXPECT_DOUBLE_EQ(d.Tmax(), t1);
    EXPECT_DOUBLE_EQ(d.Ymax(2), y2);
    EXPECT_FALSE(d.ZoomBack());

    d.Zoom(1, Start + 12 * Minute, Start + 14 * Minute, 11, 13);
    d.Zoom(1, Start + 12 * Minute, Start + 13 * Minute, 11, 12);
    d.ZoomAll();
    EXPECT_FALSE(d.ZoomedX());
    EXPECT_FALSE(d.Zoomed(1));
    EXPECT_EQ(d.ZoomDepth(), 0);
    EXPECT_DOUBLE_EQ(d.Tmin(), t0);
}

// Every case must fail and leave the full view with no zoom step. The cases are a group that does
// not exist (only group 1 is there), an empty or reversed time span, an empty value range, and a
// bound that is not finite.
TEST_F(DiagramTest, UngueltigerZoomAendertNichts) {
    kurve(1, 1, "°C", "T", 100, [](int i) { return i; });
    d.ZoomAll();
    const double nan = std::nan("");
    struct Fall {
        const char* name;
        int g;
        double tmin, tmax, ymin, ymax;
    };
    for (const Fall f :
         {Fall{"group 0", 0, Start, Start + 1, 0, 1}, Fall{"group 2", 2, Start, Start + 1, 0, 1},
          Fall{"empty time", 1, Start, Start, 0, 1}, Fall{"reversed time", 1, Start + 1, Start, 0, 1},
          Fall{"empty value range", 1, Start, Start + 1, 3, 3}, Fall{"NaN", 1, nan, Start + 1, 0, 1},
          Fall{"infinite", 1, Start, Start + 1, 0, INFINITY}}) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(d.Zoom(f.g, f.tmin, f.tmax, f.ymin, f.ymax));
        EXPECT_FALSE(d.ZoomedX());
        EXPECT_EQ(d.ZoomDepth(), 0);
        EXPECT_DOUBLE_EQ(d.Tmin(), Start);
    }
}

// ZoomExtended clips the requested time to the data's span. Only a span narrower than the data
// counts as zoomed in time.
TEST_F(DiagramTest, ZoomExtendedSchneidetDieZeitAufDieDaten) {
    kurve(1, 1, "°C", "T", 100, [](int i) { return i; });
    d.ZoomAll();
    // "All of time" as a saved view writes it: the time axis shows all data and is not zoomed.
    ASSERT_TRUE(d.ZoomExtended(1, 0, 73051, 10, 20));
    EXPECT_DOUBLE_EQ(d.Tmin(), Start);
    EXPECT_DOUBLE_EQ(d.Tmax(), Start + 99 * Minute);
    EXPECT_FALSE(d.ZoomedX());
    EXPECT_TRUE(d.Zoomed(1));
    EXPECT_DOUBLE_EQ(d.Ymin(1), 10);

    // Minute 500 lies beyond the last point, so the end is cut back to minute 99. Zoom refuses the
    // empty value range 7 to 7, but here it is widened around 7 instead.
    ASSERT_TRUE(d.ZoomExtended(1, Start + 50 * Minute, Start + 500 * Minute, 7, 7));
    EXPECT_DOUBLE_EQ(d.Tmin(), Start + 50 * Minute);
    EXPECT_DOUBLE_EQ(d.Tmax(), Start + 99 * Minute);
    EXPECT_TRUE(d.ZoomedX());
    EXPECT_LT(d.Ymin(1), 7);
    EXPECT_GT(d.Ymax(1), 7);

    // Group 2 does not exist, and 10 to 5 is a reversed span.
    EXPECT_FALSE(d.ZoomExtended(2, 0, 1, 0, 1));
    EXPECT_FALSE(d.ZoomExtended(1, 10, 5, 0, 1));
}

TEST_F(DiagramTest, MausrechteckUndRadZoomen) {
    kurve(1, 1, "°C", "T", 100, [](int i) { return i; });
    d.ZoomAll();
    QCustomPlot* p = plot();
    p->replot();
    // The drag runs from a quarter to the middle of the axis rectangle. The bounds only ask that
    // both axes show a clearly narrower part of the 100 points and values 0 to 99.
    const QRect r = p->axisRect()->rect();
    const QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
    const QPoint b = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, a);
    // The move is sent as a raw event with the left button held, so the plot sees a drag between
    // press and release.
    QMouseEvent bewegt(QEvent::MouseMove, QPointF(b), p->mapToGlobal(QPointF(b)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &bewegt);
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_TRUE(d.ZoomedX());
    EXPECT_TRUE(d.Zoomed(1));
    EXPECT_GT(d.Tmin(), Start + 20 * Minute);
    EXPECT_LT(d.Tmax(), Start + 55 * Minute);
    EXPECT_GT(d.Ymin(1), 20);
    EXPECT_LT(d.Ymax(1), 80);

    // Several notches of the wheel are one step for ZoomBack.
    const double breite = d.Tmax() - d.Tmin();
    const QPoint mitte = r.center();
    // Three notches up, each with a delta of 120, make up one turn of the wheel.
    for (int i = 0; i < 3; ++i) {
        QWheelEvent rad(QPointF(mitte), p->mapToGlobal(QPointF(mitte)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(p, &rad);
    }
    // The width shrinks below 70% of the dragged view. The depth counts the rectangle plus one
    // step for the whole turn.
    EXPECT_LT(d.Tmax() - d.Tmin(), breite * 0.7);
    EXPECT_EQ(d.ZoomDepth(), 2);
    // A right click steps back as ZoomBack does; a right drag does not zoom.
    QTest::mouseClick(p, Qt::RightButton, Qt::NoModifier, mitte);
    // After the right click the width is back to the dragged rectangle's, one step fewer.
    EXPECT_NEAR(d.Tmax() - d.Tmin(), breite, 1e-9);
    EXPECT_EQ(d.ZoomDepth(), 1);
    QTest::mousePress(p, Qt::RightButton, Qt::NoModifier, a);
    QMouseEvent rechts(QEvent::MouseMove, QPointF(b), p->mapToGlobal(QPointF(b)), Qt::NoButton,
                       Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p, &rechts);
    QTest::mouseRelease(p, Qt::RightButton, Qt::NoModifier, b);
    // The depth goes from 1 to 0, so the right press and release still step back once and add no
    // rectangle zoom.
    EXPECT_EQ(d.ZoomDepth(), 0);
    EXPECT_FALSE(d.ZoomedX());
}

// Group 1 holds the two °C series of slots 1 and 2, and group 2 holds the "V" series.
TEST_F(DiagramTest, BeschriftungenSetzenErsetzenUndFolgenDenKurven) {
    kurve(1, 1, "°C", "T", 10, [](int i) { return i; });
    kurve(2, 1, "°C", "T", 10, [](int i) { return i; });
    kurve(3, 1, "V", "U", 10, [](int i) { return i; });
    EXPECT_FALSE(d.HasLabels());

    struct Fall {
        int g, s, punkt;
        bool ok;
    };
    // Points count from 1 to the series length of 10, so points 0 and 11 are refused. Series 3 of
    // group 1 and groups 0 and 3 do not exist and are refused too.
    for (const Fall f :
         {Fall{1, 1, 1, true}, Fall{1, 2, 10, true}, Fall{2, 1, 5, true}, Fall{1, 1, 0, false},
          Fall{1, 1, 11, false}, Fall{1, 3, 1, false}, Fall{3, 1, 1, false}, Fall{0, 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << f.g << "/" << f.s << "/" << f.punkt);
        EXPECT_EQ(d.SetLabel(f.g, f.s, f.punkt, "x"), f.ok);
    }
    // Labels are numbered from 1 in adding order. Numbers 4 and 0 give an empty text and group 0.
    ASSERT_EQ(d.LabelCount(), 3);
    EXPECT_TRUE(d.HasLabels());
    EXPECT_TRUE(d.SetLabel(1, 2, 10, "Ende"));
    ASSERT_EQ(d.LabelCount(), 3) << "a second label on the same point replaces the text";
    EXPECT_EQ(d.LabelText(2), "Ende");
    EXPECT_EQ(d.LabelPoint(2), 10);
    EXPECT_EQ(d.LabelText(4), "");
    EXPECT_EQ(d.LabelGroup(0), 0);

    // Removing series 1 of group 1 takes its label and renumbers the one of series 2.
    d.RemoveSeries(1, 1);
    ASSERT_EQ(d.LabelCount(), 2);
    EXPECT_EQ(d.LabelSeries(1), 1);
    EXPECT_EQ(d.LabelText(1), "Ende");
    // Removing group 1 moves the label of group 2 up.
    d.RemoveSeries(1, 1);
    ASSERT_EQ(d.LabelCount(), 1);
    EXPECT_EQ(d.LabelGroup(1), 1);
    EXPECT_EQ(d.LabelPoint(1), 5);
}

// Each toggle emits its signal once with the new state, and turning symbols on gives the graph
// circle markers.
TEST_F(DiagramTest, SchalterMeldenIhrenNeuenZustand) {
    kurve(1, 1, "°C", "T", 10, [](int i) { return i; });
    QSignalSpy cursor(&d, &plotctl::Diagram::CursorToggled);
    QSignalSpy legende(&d, &plotctl::Diagram::LegendToggled);
    QSignalSpy symbole(&d, &plotctl::Diagram::SymbolsToggled);

    d.ToggleCursor();
    d.ToggleLegend();
    d.ToggleSymbols();
    EXPECT_TRUE(d.CursorOn());
    EXPECT_TRUE(d.LegendOn());
    EXPECT_TRUE(d.SymbolsOn());
    ASSERT_EQ(cursor.count(), 1);
    EXPECT_TRUE(cursor[0][0].toBool());
    ASSERT_EQ(legende.count(), 1);
    ASSERT_EQ(symbole.count(), 1);
    EXPECT_TRUE(plot()->legend->visible());
    EXPECT_EQ(plot()->graph(0)->scatterStyle().shape(), QCPScatterStyle::ssCircle);

    // Setting a state the control already has emits nothing.
    d.SetSymbols(true);
    EXPECT_EQ(symbole.count(), 1) << "no change, no event";
    d.SetSymbols(false);
    ASSERT_EQ(symbole.count(), 2);
    EXPECT_FALSE(symbole[1][0].toBool());

    // The toolbar buttons do the same and carry the state as their check mark.
    auto* knopf = d.findChild<QAction*>("act_Cursor");
    ASSERT_NE(knopf, nullptr);
    EXPECT_TRUE(knopf->isChecked());
    knopf->trigger();
    EXPECT_FALSE(d.CursorOn());
    EXPECT_FALSE(knopf->isChecked());
    EXPECT_EQ(cursor.count(), 2);

    // Hiding the toolbar also hides the child named "tbr_Diagramm".
    d.setToolbarVisible(false);
    EXPECT_FALSE(d.ToolbarVisible());
    EXPECT_FALSE(d.findChild<QToolBar*>("tbr_Diagramm")->isVisible());
    d.setToolbarVisible(true);
    EXPECT_TRUE(d.ToolbarVisible());
}

TEST_F(DiagramTest, CursorZeigtDieWerteAllerKurvenZuSeinerZeit) {
    // Dates and numbers follow the user's regional format.
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The destructor restores the previous default locale when the test leaves, also when an
    // ASSERT returns early.
    struct Zurueck {
        QLocale l;
        ~Zurueck() { QLocale::setDefault(l); }
    } zurueck{vorher};
    kurve(1, 1, "°C", "Temperatur", 10, [](int i) { return 20 + i + 0.5; });
    // Its other unit puts this series into group 2, so its cursor value is asked for as group 2,
    // series 1.
    kurve(1, 2, "%rF", "Feuchte", 10, [](int i) { return i == 4 ? LueckenWert : 40 + i; });
    d.ZoomAll();
    d.ToggleCursor();
    // Turned on, it stands inside the view.
    EXPECT_GE(d.CursorTime(), d.Tmin());
    EXPECT_LE(d.CursorTime(), d.Tmax());

    // 4.2 minutes is 252 seconds, hence 00:04:12 in the text. Point 4 holds 20 + 4 + 0.5 = 24.5.
    // The German locale gives the decimal comma and day-first date, while the "no value" text
    // shows the text language does not follow the locale.
    d.SetCursorTime(Start + 4.2 * Minute); // nearest point is 4
    EXPECT_EQ(d.CursorValue(1, 1), 24.5);
    EXPECT_EQ(d.CursorValue(2, 1), LueckenWert);
    const QString text = d.CursorText();
    EXPECT_TRUE(text.contains("01.01.2024 00:04:12")) << text.toStdString();
    EXPECT_TRUE(text.contains("L1-1: 24,5 °C")) << text.toStdString();
    EXPECT_TRUE(text.contains("L1-2: no value")) << text.toStdString();

    // A day before the first point lies outside the series' span, and group 3 does not exist.
    d.SetCursorTime(Start - 1);
    EXPECT_EQ(d.CursorValue(1, 1), LueckenWert) << "before the data there is no value";
    EXPECT_EQ(d.CursorValue(3, 1), LueckenWert);

    // A click in the plot moves the cursor there.
    QCustomPlot* p = plot();
    p->replot();
    // Pixel column of point 7, clicked at the vertical middle of the axis rectangle; point 7 holds
    // 20 + 7 + 0.5 = 27.5.
    const int x = static_cast<int>(p->xAxis->coordToPixel((Start + 7 * Minute - 25569.0) * 86400.0));
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(x, p->axisRect()->center().y()));
    EXPECT_EQ(d.CursorValue(1, 1), 27.5);
    EXPECT_FALSE(d.ZoomedX()) << "with the cursor on, the mouse moves the cursor instead of zooming";
}

// While updating is on, adding series, zooming and labelling do not replot. Turning it off replots
// exactly once, with all 10 points drawn.
TEST_F(DiagramTest, UpdatingHaeltDasNeuzeichnenAn) {
    QSignalSpy gezeichnet(plot(), &QCustomPlot::afterReplot);
    d.setUpdating(true);
    kurve(1, 1, "°C", "T", 10, [](int i) { return i; });
    kurve(1, 2, "V", "U", 10, [](int i) { return i; });
    d.ZoomAll();
    d.SetLabel(1, 1, 2, "a");
    EXPECT_EQ(gezeichnet.count(), 0);
    d.setUpdating(false);
    EXPECT_EQ(gezeichnet.count(), 1);
    EXPECT_EQ(d.DrawnPoints(1, 1), 10);
}

// Without a zoom, Refresh moves the view to the new end at minute 19. After a zoom the view stays
// at minute 5 even though the data reaches minute 29.
TEST_F(DiagramTest, RefreshFolgtNeuenDatenNurOhneZoom) {
    kurve(1, 1, "°C", "T", 10, [](int i) { return i; });
    d.ZoomAll();
    d.UpdateSeries(0, 1, 1, 20, zeiten(20), werte(20, [](int i) { return i; }));
    d.Refresh();
    EXPECT_DOUBLE_EQ(d.Tmax(), Start + 19 * Minute);

    d.Zoom(1, Start, Start + 5 * Minute, 0, 5);
    d.UpdateSeries(0, 1, 1, 30, zeiten(30), werte(30, [](int i) { return i; }));
    d.Refresh();
    EXPECT_DOUBLE_EQ(d.Tmax(), Start + 5 * Minute);
    EXPECT_TRUE(d.ZoomedX());
}

TEST_F(DiagramTest, LangeKurvenWerdenProPixelspalteReduziert) {
    const int n = 500000;
    const auto t = zeiten(n);
    const auto y = werte(n, [](int i) { return std::sin(i / 1000.0); });
    ASSERT_TRUE(d.AddSeries("lang", 0, 1, 1, n, t, y, "V", "U", false, 0, 0));
    d.ZoomAll();
    d.Redraw();
    // The number of pixel columns the reduction works on. The bounds allow 4 points per column
    // plus 8 and demand more than one point per column.
    const int spalten = d.DecimationColumns();
    EXPECT_GE(spalten, 100);
    EXPECT_LE(d.DrawnPoints(1, 1), 4 * spalten + 8);
    EXPECT_GT(d.DrawnPoints(1, 1), spalten);

    // Zoomed in far enough, every point is drawn again.
    d.Zoom(1, t[1000], t[1100], -1, 1);
    EXPECT_LE(d.DrawnPoints(1, 1), 103);
    EXPECT_GE(d.DrawnPoints(1, 1), 101);

    d.ZoomAll();
    // With reduction off, all 500000 points are drawn.
    d.SetDecimation(false);
    EXPECT_EQ(d.DrawnPoints(1, 1), n);
}

TEST_F(DiagramTest, SprachenWechselnDieTexteDerWerkzeugleiste) {
    auto* zoom = d.findChild<QAction*>("act_ZoomAlles");
    ASSERT_NE(zoom, nullptr);
    struct Fall {
        int basis, erwartet;
        const char* text;
    };
    // Codes 1000, 2000, 3000 and 5000 are taken as they are, while 4000 and 0 fall back to 2000.
    // The zoom-all action's text changes at once.
    for (const Fall f :
         {Fall{1000, 1000, "Alles zeigen"}, Fall{2000, 2000, "Zoom all"}, Fall{3000, 3000, "Zobrazit vše"},
          Fall{5000, 5000, "Zoom global"}, Fall{4000, 2000, "Zoom all"}, Fall{0, 2000, "Zoom all"}}) {
        SCOPED_TRACE(f.basis);
        d.SetLanguage(f.basis);
        EXPECT_EQ(d.Language(), f.erwartet);
        EXPECT_EQ(zoom->text(), QString::fromUtf8(f.text));
    }
    d.SetLanguage(1000);
    // Point 2 is the gap, so the German cursor text reports no value.
    kurve(1, 1, "°C", "T", 3, [](int i) { return i == 1 ? LueckenWert : i; });
    d.SetCursorTime(Start + Minute);
    EXPECT_TRUE(d.CursorText().contains("kein Wert"));
}

TEST_F(DiagramTest, TitelSchliessenUndVersion) {
    QSignalSpy titel(&d, &plotctl::Diagram::TitleChanged);
    // Setting the same title twice emits one TitleChanged, and the title is also readable as the
    // property "Titel".
    d.setTitel("Halle 3");
    d.setTitel("Halle 3");
    EXPECT_EQ(d.Titel(), "Halle 3");
    ASSERT_EQ(titel.count(), 1);
    EXPECT_EQ(titel[0][0].toString(), "Halle 3");
    EXPECT_EQ(d.property("Titel").toString(), "Halle 3");
    d.setTitel(QString());
    EXPECT_EQ(d.Titel(), "");

    QSignalSpy schliessen(&d, &plotctl::Diagram::CloseRequestedChanged);
    EXPECT_FALSE(d.CloseRequested());
    // The close action sets CloseRequested and emits its change once.
    d.findChild<QAction*>("act_Schliessen")->trigger();
    EXPECT_TRUE(d.CloseRequested());
    EXPECT_EQ(schliessen.count(), 1);

    EXPECT_TRUE(d.VersionText().startsWith("plotctl ")) << d.VersionText().toStdString();

    // The add-series button only asks the host.
    QSignalSpy hinzu(&d, &plotctl::Diagram::AddSeriesRequested);
    d.findChild<QAction*>("act_KurveHinzufuegen")->trigger();
    EXPECT_EQ(hinzu.count(), 1);
    // Late-bound callers reach the members by name.
    int gruppen = -1;
    // NumGroups is reached by name through the meta-object, and the empty chart reports no groups.
    ASSERT_TRUE(QMetaObject::invokeMethod(&d, "NumGroups", Q_RETURN_ARG(int, gruppen)));
    EXPECT_EQ(gruppen, 0);
}

} // namespace

namespace {

// Point 3 is the gap (index 2), so its label is kept but hidden. Point 8 has a value, so its label
// shows.
TEST_F(DiagramTest, BeschriftungAufLueckeOderFehlendemPunktBleibtVerborgenErhalten) {
    kurve(1, 1, "°C", "T", 10, [](int i) { return i == 2 ? LueckenWert : i; });
    ASSERT_TRUE(d.SetLabel(1, 1, 3, "auf Luecke"));
    ASSERT_TRUE(d.SetLabel(1, 1, 8, "spaet"));
    auto sichtbar = [&](const QString& text) {
        for (int i = 0; i < plot()->itemCount(); ++i) {
            if (auto* t = qobject_cast<QCPItemText*>(plot()->item(i)); t && t->text() == text) {
                return t->visible();
            }
        }
        ADD_FAILURE() << "no label " << text.toStdString();
        return false;
    };
    EXPECT_FALSE(sichtbar("auf Luecke"));
    EXPECT_TRUE(sichtbar("spaet"));

    // Shorter data hides the label of point 8; longer data brings it back.
    d.UpdateSeries(0, 1, 1, 5, zeiten(5), werte(5, [](int i) { return i; }));
    EXPECT_EQ(d.LabelCount(), 2);
    EXPECT_FALSE(sichtbar("spaet"));
    EXPECT_TRUE(sichtbar("auf Luecke"));
    d.UpdateSeries(0, 1, 1, 10, zeiten(10), werte(10, [](int i) { return i; }));
    EXPECT_TRUE(sichtbar("spaet"));
}

} // namespace
