#include "autoread/AutoreadDiagramm.h"

#include "base/Einstellungen.h"
#include "base/Texte.h"
#include "diagrams/DiagrammReihe.h"
#include "documents/LoggerDokument.h"
#include "reports/Bericht.h"
#include "reports/Druckdaten.h"

#include <plotctl/Diagram.h>

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The print dialog's stored options; false with the reason when the margins
// do not fit the paper.
bool druckOptionen(DruckOptionen& o, QPageSize& papier, bool& quer, QString& fehler) {
    const Druckeinstellungen e = LeseDruckEinstellungen();
    papier = QPageSize(QPageSize::id(e.papierformat) == QPageSize::Custom ? QPageSize::A4
                                                                          : QPageSize::id(e.papierformat));
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    quer = e.ausrichtung == 2;
    int raender[4] = {};
    if (const int text =
            RaenderPruefen({e.randOben, e.randUnten, e.randLinks, e.randRechts},
                           quer ? mm.height() : mm.width(), quer ? mm.width() : mm.height(), raender);
        text != 0) {
        fehler = LadeText(text);
        return false;
    }
    o.randOben = raender[0];
    o.randUnten = raender[1];
    o.randLinks = raender[2];
    o.randRechts = raender[3];
    o.titel = e.titel == 1;
    o.bemerkung = e.bemerkung == 1;
    o.info = e.info == 1;
    o.einstellungen = e.einstellungen == 1;
    o.druckdatum = e.druckdatum == 1;
    o.kopfbild = e.kopfbild == 1 ? e.kopfbildDatei : QString();
    o.fussbild = e.fussbild == 1 ? e.fussbildDatei : QString();
    return true;
}

bool drucke(const LoggerDokument& d, const QString& datei, int serie, const QString& titel, bool aufDrucker,
            QString& fehler) {
    DruckOptionen o;
    QPageSize papier;
    bool quer = false;
    if (!druckOptionen(o, papier, quer, fehler)) {
        return false;
    }
    plotctl::Diagram chart;
    chart.SetLanguage(Sprachbasis());
    chart.resize(1000, 700);
    chart.setUpdating(true);
    const DiagrammReihe r = LoggerReihe(d, 1, serie);
    chart.AddSeries(r.name, r.quellArt, r.quellSlot, r.quellSerie, r.zeiten, r.werte, r.einheit, r.messart,
                    r.bereich, r.bereichMin, r.bereichMax);
    chart.setUpdating(false);
    chart.ZoomAll();

    DruckAuftrag auftrag;
    auftrag.art = BerichtDiagramm;
    auftrag.caption = titel;
    auftrag.myName = titel;
    auftrag.quellen.push_back(LoggerKopfAus(d, datei));
    auftrag.diagramm = [&chart](QPainter& painter, double l, double t, double b, double h) {
        return chart.PrintToDestination(&painter, l, t, b, h);
    };

    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (aufDrucker && !standard.isNull()) {
        QPrinter drucker(standard, QPrinter::HighResolution);
        drucker.setFullPage(true);
        drucker.setPageSize(papier);
        drucker.setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        drucker.setDocName(titel);
        Bericht b(drucker, o);
        const bool ok = b.Drucke(auftrag, 0, 0);
        fehler = b.fehler();
        return ok;
    }

    const QString ziel = AutoreadDiagrammPdf(datei, serie);
    const QString teil = ziel + QStringLiteral(".part");
    bool ok = false;
    {
        QPdfWriter pdf(teil);
        pdf.setCreator(QStringLiteral("Ventolo"));
        pdf.setTitle(titel);
        pdf.setResolution(1200);
        pdf.setPageSize(papier);
        pdf.setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        Bericht b(pdf, o);
        ok = b.Drucke(auftrag, 0, 0);
        fehler = b.fehler();
    }
    if (ok) {
        QFile::remove(ziel);
        ok = QFile::rename(teil, ziel);
        if (!ok) {
            fehler = ziel;
        }
    }
    if (!ok) {
        QFile::remove(teil);
    }
    return ok;
}

} // namespace

QString AutoreadDiagrammPdf(const QString& datei, int serie) {
    const QFileInfo f(datei);
    return f.path() + QLatin1Char('/') + f.completeBaseName() + QLatin1Char('_') + QString::number(serie) +
           QStringLiteral(".pdf");
}

AutoreadDiagrammDruck AutoreadDiagrammDrucker(bool aufDrucker) {
    return [aufDrucker](const LoggerDokument& d, const QString& datei, int serie, const QString& titel,
                        QString& fehler) { return drucke(d, datei, serie, titel, aufDrucker, fehler); };
}
