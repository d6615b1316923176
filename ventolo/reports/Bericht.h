#pragma once

#include "documents/Statistik.h"
#include "reports/Druckdaten.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPageSize;
class QPagedPaintDevice;
class QPainter;

// Kinds of report, by the kind of window printed.
enum BerichtArt : int { KeinBericht = 0, BerichtLogger = 1, BerichtDiagramm = 2, BerichtFunktion = 3 };

// Draws a chart as vectors into [links, oben, breite, hoehe] millimetres
// from the device's origin (the paper's corner); false when it failed.
using DiagrammZeichner =
    std::function<bool(QPainter& painter, double links, double oben, double breite, double hoehe)>;

// Everything a report prints of one window.
struct DruckAuftrag {
    int art = KeinBericht;
    QString caption;
    QString myName;                              // the title line
    LoggerKopf logger;                           // logger table: serial number, type, comment, grids
    std::shared_ptr<const DruckTabelle> tabelle; // table reports
    std::vector<LoggerKopf> quellen;             // diagram report: the windows of its series
    DiagrammZeichner diagramm;                   // diagram report
    std::vector<StatistikReihe> statistik;       // table reports: the series for the statistics section
};

// What a logger window prints of its document: caption, title line, the
// settings grid's shown rows, the information grid and the table.
DruckAuftrag LoggerDruckauftrag(const LoggerDokument& d, const QString& caption,
                                DruckGitter einstellungen = {});
// What a function window prints: its table under its title line.
DruckAuftrag FunktionsDruckauftrag(const FunktionsDaten& d, const QString& caption, const QString& myName);

// The options of the print dialog.
struct DruckOptionen {
    int randOben = 5, randUnten = 5, randLinks = 15, randRechts = 5; // millimetres
    bool titel = true;
    bool bemerkung = true;
    bool einstellungen = false;
    bool info = false;
    bool statistik = false; // table reports: the statistics of the printed records after the table
    bool druckdatum = true;
    QString kopfbild; // picture files, empty when none is printed
    QString fussbild;
    QString schrift; // the printer's font family; empty for the default
};

// The print dialog's stored options, paper and orientation, for printing
// without the dialog (automatic reading, ventolo-cli): 0, or the number of the
// text that says why the stored margins do not fit the paper.
int GespeicherteDruckOptionen(DruckOptionen& o, QPageSize& papier, bool& quer);

// A printed report on a paged device whose origin is the paper's corner
// (a QPrinter in full-page mode, a QPdfWriter without margins). Lengths are
// millimetres inside the margins, y running down from the top margin.
class Bericht {
public:
    Bericht(QPagedPaintDevice& geraet, DruckOptionen optionen);
    ~Bericht();
    Bericht(const Bericht&) = delete;
    Bericht& operator=(const Bericht&) = delete;

    // Printable width and height.
    double breite() const { return breite_; }
    double hoehe() const { return hoehe_; }

    // Several reports into one document: beginnen() opens the device,
    // each Drucke() then starts on a new page, beenden() closes it. A
    // Drucke() outside of them opens and closes the device itself.
    bool beginnen();
    void beenden();

    // Prints the window's report: a table of records start..stop (1-based)
    // or the diagram page. `weiter` hears each new page number and the
    // percentage done and returns false to stop (after the current block).
    // False when painting failed; `fehler` then tells why.
    bool Drucke(const DruckAuftrag& auftrag, std::int32_t start, std::int32_t stop,
                const std::function<bool(int seite, int prozent)>& weiter = {});
    QString fehler() const { return fehler_; }
    int seiten() const { return seite_; }

    // The common header of every page for this window; returns the header's
    // end and the footer's start.
    void Header(const DruckAuftrag& auftrag, double& kopfEnde, double& fussAnfang);

    // The widest printed text of a grid's column in the general font; -1 for
    // an empty grid.
    double SpaltenbreiteErmitteln(const DruckGitter& gitter, int spalte);

    QFont SetPrinterFont_Titel() const;
    QFont SetPrinterFont_Allgemein() const;
    QFont SetPrinterFont_Tabelle() const;
    QFont SetPrinterFont_Kommentar() const;

    // Layout facts of the last table page, for tests and the preview: the
    // row height and the rows per page.
    double zeilenHoehe() const { return zeilenHoehe_; }
    int zeilenProSeite() const { return zeilenProSeite_; }

private:
    bool tabelle(const DruckAuftrag& auftrag, std::int32_t start, std::int32_t stop,
                 const std::function<bool(int, int)>& weiter);
    bool diagrammSeite(const DruckAuftrag& auftrag);
    // The statistics of the records from `von` to `bis` (logger time), on
    // pages of their own after the table; series beside each other as far
    // as the width allows.
    void statistikSeiten(const DruckAuftrag& auftrag, double von, double bis);
    void loggerInfo(const LoggerKopf& k, double& y, bool kommentar);
    void gitter(const DruckGitter& g, double& y, double versatz);
    void neueSeite();
    void seitenNummer();
    // Text with its top at (x, y) millimetres.
    void text(double x, double y, const QString& t);
    void textRechts(double xRechts, double y, const QString& t);
    void linie(double x1, double y1, double x2, double y2);
    double textBreite(const QString& t) const;
    double TH() const; // height of "W" in the current font
    void schrift(const QFont& f);
    double px(double mm) const;

    QPagedPaintDevice& geraet_;
    DruckOptionen opt_;
    std::unique_ptr<QPainter> painter_;
    QImage kopfbild_, fussbild_;
    double breite_ = 0, hoehe_ = 0;
    double dpi_ = 72;
    int seite_ = 0;
    double zeilenHoehe_ = 0;
    int zeilenProSeite_ = 0;
    QString fehler_;
};
