#include "BefehlHilfen.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "diagrams/DiagrammReihe.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "functions/FunktionsDefinition.h"
#include "reports/Bericht.h"

#include <plotctl/Diagram.h>

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>

namespace {

// The data file a report prints: a logger's, or one of derived series.
struct Berichtsdatei {
    QString pfad;
    LoggerDokument dokument;
    FunktionsDatei datei;
    FunktionsDaten funktion;
    bool logger = false;
    std::int32_t datensaetze = 0;
    std::int32_t serien = 0;
};

// Reads the file and checks that it has records to print; false after a
// message when it cannot be printed.
bool leseBerichtsdatei(Berichtsdatei& d, Ausgaben& a) {
    const Dateiinhalt inhalt = LeseDatendatei(d.pfad, d.dokument, d.datei, "report", "was not printed", a);
    if (inhalt == Dateiinhalt::Keiner) {
        return false;
    }
    if (inhalt == Dateiinhalt::Funktion && !d.funktion.ausDatei(d.datei)) {
        a.fehler << "report: " << StdText(d.pfad)
                 << ": the series of this file do not fit together; not printed\n";
        return false;
    }
    d.logger = inhalt == Dateiinhalt::Logger;
    d.datensaetze = d.logger ? d.dokument.P_Daten_Datensaetze() : d.funktion.P_Daten_Datensaetze();
    d.serien = d.logger ? d.dokument.P_Daten_Serien() : d.funktion.P_Daten_Serien();
    if (d.datensaetze <= 0 || d.serien <= 0) {
        a.fehler << "report: " << StdText(d.pfad) << " holds no records; not printed\n";
        return false;
    }
    return true;
}

// What the file's window would print: a data file's window has its path as caption.
DruckAuftrag tabellenAuftrag(const Berichtsdatei& d) {
    if (d.logger) {
        return LoggerDruckauftrag(d.dokument, d.pfad);
    }
    return FunktionsDruckauftrag(d.funktion, d.pfad,
                                 d.datei.name.trimmed().isEmpty() ? d.pfad : d.datei.name.trimmed());
}

// The chart of all series, drawn as the diagram window would print it.
std::unique_ptr<plotctl::Diagram> zeichneDiagramm(const Berichtsdatei& d) {
    auto chart = std::make_unique<plotctl::Diagram>();
    chart->SetLanguage(Sprachbasis());
    chart->resize(1000, 700);
    chart->setUpdating(true);
    for (std::int32_t k = 1; k <= d.serien; ++k) {
        const DiagrammReihe r =
            d.logger ? LoggerReihe(d.dokument, 1, k) : FunktionsReihe(d.funktion, d.pfad, 1, k);
        chart->AddSeries(r.name, r.quellArt, r.quellSlot, r.quellSerie, r.zeiten, r.werte, r.einheit,
                         r.messart, r.bereich, r.bereichMin, r.bereichMax);
    }
    chart->setUpdating(false);
    chart->ZoomAll();
    return chart;
}

// The diagram page of the chart, titled `titel`.
DruckAuftrag diagrammAuftrag(const Berichtsdatei& d, plotctl::Diagram& chart, const QString& titel) {
    DruckAuftrag auftrag;
    auftrag.art = BerichtDiagramm;
    auftrag.caption = d.pfad;
    auftrag.myName = titel;
    if (d.logger) {
        auftrag.quellen.push_back(LoggerKopfAus(d.dokument, d.pfad));
    } else {
        LoggerKopf k;
        k.caption = d.pfad;
        k.logger = false;
        auftrag.quellen.push_back(k);
    }
    plotctl::Diagram* c = &chart;
    auftrag.diagramm = [c](QPainter& painter, double l, double t, double b, double h) {
        return c->PrintToDestination(&painter, l, t, b, h);
    };
    return auftrag;
}

// The print settings the program stored.
struct Seitenvorgaben {
    DruckOptionen optionen;
    QPageSize papier;
    bool quer = false;
};

// One report of the document and the records it prints (0, 0 for a diagram).
struct Berichtsteil {
    const DruckAuftrag& auftrag;
    std::int32_t von;
    std::int32_t bis;
};

// Prints the parts into one PDF file, written beside the target and renamed
// over it once complete; false with the reason in `fehler` when that failed.
bool schreibePdf(const QString& ziel, const QString& titel, const Seitenvorgaben& seite,
                 const std::vector<Berichtsteil>& teile, QString& fehler, int& seiten) {
    const QString teil = ziel + QStringLiteral(".part");
    bool ok = false;
    {
        QPdfWriter pdf(teil);
        pdf.setCreator(QStringLiteral("Ventolo"));
        pdf.setTitle(titel);
        pdf.setResolution(1200);
        pdf.setPageSize(seite.papier);
        pdf.setPageOrientation(seite.quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        Bericht b(pdf, seite.optionen);
        ok = b.beginnen();
        for (const Berichtsteil& t : teile) {
            if (ok) {
                ok = b.Drucke(t.auftrag, t.von, t.bis);
            }
        }
        fehler = b.fehler();
        seiten = b.seiten();
        b.beenden();
    }
    if (ok) {
        QFile::remove(ziel);
        ok = QFile::rename(teil, ziel);
        if (!ok) {
            fehler = QStringLiteral("could not be written");
        }
    }
    if (!ok) {
        QFile::remove(teil);
    }
    return ok;
}

} // namespace

// report: a data file as a PDF report, its table and/or its diagram.
int BefehlBericht(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("pdf"), {}, QStringLiteral("file")});
    p.addOption(QCommandLineOption(QStringLiteral("table")));
    p.addOption(QCommandLineOption(QStringLiteral("diagram")));
    p.addOption({QStringLiteral("from"), {}, QStringLiteral("record")});
    p.addOption({QStringLiteral("to"), {}, QStringLiteral("record")});
    if (!LeseBefehlszeile(p, argumente, a.fehler, 1)) {
        return CliAufruffehler;
    }
    const QString ziel = p.value(QStringLiteral("pdf"));
    if (ziel.isEmpty()) {
        a.fehler << "report: --pdf OUT.pdf is required\n";
        return CliAufruffehler;
    }
    const bool diagramm = p.isSet(QStringLiteral("diagram"));
    const bool tabelle = p.isSet(QStringLiteral("table")) || !diagramm;
    Berichtsdatei d;
    d.pfad = p.positionalArguments().at(1);
    if (!leseBerichtsdatei(d, a)) {
        return CliFehlschlag;
    }
    const auto von = GanzeZahl(p, QStringLiteral("from"), 1, 1, d.datensaetze, a.fehler);
    const auto bis = GanzeZahl(p, QStringLiteral("to"), d.datensaetze, 1, d.datensaetze, a.fehler);
    if (!von || !bis) {
        return CliAufruffehler;
    }
    if (*bis < *von) {
        a.fehler << "report: --to must not be below --from\n";
        return CliAufruffehler;
    }

    const DruckAuftrag tabellen = tabellenAuftrag(d);
    const QString titel = tabellen.myName.isEmpty() ? DateiName(d.pfad) : tabellen.myName;
    Seitenvorgaben seite;
    if (const int text = GespeicherteDruckOptionen(seite.optionen, seite.papier, seite.quer); text != 0) {
        a.fehler << "report: the stored page margins are not usable: " << StdText(LadeText(text)) << '\n';
        return CliFehlschlag;
    }
    std::vector<Berichtsteil> teile;
    if (tabelle) {
        teile.push_back({tabellen, *von, *bis});
    }
    std::unique_ptr<plotctl::Diagram> chart;
    DruckAuftrag diagrammSeite;
    if (diagramm) {
        chart = zeichneDiagramm(d);
        diagrammSeite = diagrammAuftrag(d, *chart, titel);
        teile.push_back({diagrammSeite, 0, 0});
    }

    QString fehler;
    int seiten = 0;
    if (!schreibePdf(ziel, titel, seite, teile, fehler, seiten)) {
        a.fehler << "report: " << StdText(ziel) << ": " << StdText(fehler) << '\n';
        return CliFehlschlag;
    }
    a.fehler << StdText(ziel) << ": " << seiten << (seiten == 1 ? " page" : " pages") << " written\n";
    return CliErfolg;
}
