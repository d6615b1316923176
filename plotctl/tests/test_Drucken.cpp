/*
 * Tests PrintToDestination, which draws the chart into a rectangle given in millimetres, either
 * through an active QPainter supplied by the caller or on a QPrinter that it begins and ends
 * itself. The fixture adds a 500 000-point sine series, a 100-point series, a title and a label,
 * then zooms to all. The tests check where the pixels land on raster pages at three resolutions,
 * that the PDF output holds vectors and stays small, and that invalid painters and sizes are
 * refused.
 */
#include "DiagramFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

namespace {

class DruckTest : public DiagramTest {
protected:
    void SetUp() override {
        DiagramTest::SetUp();
        // Half a million points make unreduced drawing show up as a large PDF in the vector test.
        const int n = 500000;
        d.AddSeries("lang", 0, 1, 1, n, zeiten(n), werte(n, [](int i) { return std::sin(i / 3000.0); }), "V",
                    "U", false, 0, 0);
        kurve(2, 1, "°C", "T", 100, [](int i) { return i; });
        d.setTitel("Druck");
        d.SetLabel(2, 1, 50, "Mitte");
        d.ZoomAll();
    }
};

// The chart lands in the given millimetres whatever the resolution of the page.
TEST_F(DruckTest, DasDiagrammFuelltGenauDenZielbereich) {
    for (const int dpi : {96, 150, 300}) {
        SCOPED_TRACE(dpi);
        // A5 landscape-sized page as an image of that resolution.
        QImage seite(std::lround(210 / 25.4 * dpi), std::lround(148 / 25.4 * dpi), QImage::Format_RGB32);
        // 96 dpi gives 3780 dots per metre, so the image reports the same resolution its pixel
        // size was computed with.
        seite.setDotsPerMeterX(std::lround(dpi / 0.0254));
        seite.setDotsPerMeterY(std::lround(dpi / 0.0254));
        seite.fill(Qt::white);
        QPainter p(&seite);
        p.translate(3, 7); // the caller's own transform must neither move the chart nor survive changed
        const QTransform vorher = p.transform();
        ASSERT_TRUE(d.PrintToDestination(&p, 10, 20, 150, 100));
        // The caller's transform must come back unchanged after printing.
        EXPECT_EQ(p.transform(), vorher);
        p.end();

        QRect gezeichnet;
        // The bounding box of all non-white pixels is taken as the drawn area.
        for (int y = 0; y < seite.height(); ++y) {
            for (int x = 0; x < seite.width(); ++x) {
                if (seite.pixel(x, y) != qRgb(255, 255, 255)) {
                    gezeichnet |= QRect(x, y, 1, 1);
                }
            }
        }
        // At 96 dpi, 3.78 px per mm turns the 10, 20, 150 x 100 mm target into 38, 76, 567 x 378
        // pixels.
        const double pxProMm = dpi / 25.4;
        const QRect ziel(std::lround(10 * pxProMm), std::lround(20 * pxProMm), std::lround(150 * pxProMm),
                         std::lround(100 * pxProMm));
        // Two pixels of slack absorb rounding, and the two checks below demand that at least 90 %
        // of the target is covered.
        EXPECT_TRUE(ziel.adjusted(-2, -2, 2, 2).contains(gezeichnet))
            << "drawn " << gezeichnet.x() << "," << gezeichnet.y() << " " << gezeichnet.width() << "x"
            << gezeichnet.height() << " target " << ziel.x() << "," << ziel.y() << " " << ziel.width() << "x"
            << ziel.height();
        EXPECT_GT(gezeichnet.width(), ziel.width() * 9 / 10);
        EXPECT_GT(gezeichnet.height(), ziel.height() * 9 / 10);
    }
}

TEST_F(DruckTest, PdfSeiteEnthaeltVektorenStattEinesBildes) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath("diagramm.pdf");
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pfad);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    {
        QPainter p;
        ASSERT_TRUE(p.begin(&drucker));
        // While p has the printer open, the printer overload cannot begin its own painter on it
        // and must fail.
        EXPECT_FALSE(d.PrintToDestination(&drucker, 15, 20, 180, 120)) << "the printer is already in use";
        ASSERT_TRUE(d.PrintToDestination(&p, 15, 20, 180, 120));
        p.end();
    }
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    EXPECT_GT(inhalt.size(), 2000);
    // "/Subtype /Image" marks an embedded image object in a PDF.
    EXPECT_FALSE(inhalt.contains("/Subtype /Image")) << "the chart must not be a bitmap";
    // 500 000 points reduced to the page's columns stay a small file.
    EXPECT_LT(inhalt.size(), 2 * 1024 * 1024);

    // The printer overload opens and finishes a page by itself.
    const QString pfad2 = ordner.filePath("allein.pdf");
    QPrinter zweiter(QPrinter::HighResolution);
    zweiter.setOutputFormat(QPrinter::PdfFormat);
    zweiter.setOutputFileName(pfad2);
    ASSERT_TRUE(d.PrintToDestination(&zweiter, 10, 10, 100, 80));
    EXPECT_GT(QFile(pfad2).size(), 2000);
}

TEST_F(DruckTest, UngueltigeZieleWerdenAbgelehnt) {
    QPainter offen;
    EXPECT_FALSE(d.PrintToDestination(&offen, 0, 0, 100, 100)) << "painter not begun";
    EXPECT_FALSE(d.PrintToDestination(static_cast<QPainter*>(nullptr), 0, 0, 100, 100));
    // A QPicture gives an active painter for the checks on size and position.
    QPicture bild;
    QPainter p(&bild);
    EXPECT_FALSE(d.PrintToDestination(&p, 0, 0, 0, 100));
    EXPECT_FALSE(d.PrintToDestination(&p, 0, 0, 100, -5));
    EXPECT_FALSE(d.PrintToDestination(&p, std::nan(""), 0, 100, 100));
    p.end();
    // Printing leaves the screen view as it was.
    EXPECT_FALSE(d.ZoomedX());
    EXPECT_EQ(d.Titel(), "Druck");
}

} // namespace
