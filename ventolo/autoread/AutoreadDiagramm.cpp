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

bool drucke(const LoggerDokument& d, const QString& datei, int serie, const QString& titel, bool aufDrucker,
            QString& fehler) {
    DruckOptionen o;
    QPageSize papier;
    bool quer = false;
    if (const int text = GespeicherteDruckOptionen(o, papier, quer); text != 0) {
        fehler = LadeText(text);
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
