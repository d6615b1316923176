#pragma once

#include "documents/LoggerDokument.h"
#include "functions/FunktionsDefinition.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What a printed report shows of a window: its header information and, for
// a table, the headings and cell texts of its series.

// A grid as the header prints it: its rows (of row height above 0), cells
// by column.
using DruckGitter = std::vector<QStringList>;

// The logger information a header prints: the serial number as the window's
// ID label shows it, type and firmware version, the comment, and the rows of
// the settings and extended information grids.
struct LoggerKopf {
    QString caption;
    bool logger = true; // false: a function window (only its caption is printed)
    QString seriennummer;
    QString typ;
    double progVersion = 0.0;
    QString kommentar;
    DruckGitter einstellungen;
    DruckGitter info;
};

// From a document alone, as a data file window shows it: the extended
// information grid is built from the document; the settings grid is what
// the caller passes.
LoggerKopf LoggerKopfAus(const LoggerDokument& d, const QString& caption, DruckGitter einstellungen = {});
// "5.3" for 53: whole part of v / 10, ".", the rest.
QString DruckVersionText(double progVersion);

// The table of a report.
class DruckTabelle {
public:
    virtual ~DruckTabelle() = default;
    virtual std::int32_t serien() const = 0;
    virtual std::int32_t datensaetze() const = 0;
    // Time of record j (1..N), in logger time.
    virtual double zeit(std::int32_t j) const = 0;
    // The heading rows of a series (one or two; every series has as many).
    virtual QStringList kopf(std::int32_t serie) const = 0;
    virtual QString wert(std::int32_t serie, std::int32_t j) const = 0;
};

// A logger document's table: with channel names two heading rows (the name
// and "[unit]"), else one ("[unit]"); values by the series' decimal places
// or the error marker's text. The document must outlive the table.
std::unique_ptr<DruckTabelle> LoggerTabelle(const LoggerDokument& d);
// A function window's table: measuring kind and "[unit]".
std::unique_ptr<DruckTabelle> FunktionsTabelle(const FunktionsDaten& d);

// ---- Checks of the print dialog's input ---------------------------------------------------

// The page margins as typed (top, bottom, left, right). 0 when valid and
// the margins are set in whole millimetres; else the text to show: 711 for
// a box that is no number or negative (`feld` tells which, 0..3), 712 when
// the margins leave no printable range on a page of that size.
int RaenderPruefen(const QStringList& texte, double seitenBreite, double seitenHoehe, int raender[4],
                   int* feld = nullptr);

// The result of checking the table range: 0 and the record range, or the
// text to show with its symbol (a Meldungen::Symbol) and the whole message.
struct TabellenBereich {
    int text = 0;
    int symbol = 0;
    QString meldung;
    bool datumFeld = false; // the date box (rather than the time box) gets the focus
    bool stopFeld = false;  // the stop boxes (rather than the start boxes)
    std::int32_t start = 0;
    std::int32_t stop = 0;
};
// Date and time boxes of start and stop in local time, the records' times
// (1..n, ascending, logger time).
TabellenBereich TabellenBereichPruefen(const QString& startDatum, const QString& startZeit,
                                       const QString& stopDatum, const QString& stopZeit,
                                       const std::function<double(std::int32_t)>& zeit, std::int32_t n);
// What "all data" writes into the boxes for a record time: the date as the
// fixed date text and the time of day, in local time.
QString BereichDatumText(double loggerzeit);
QString BereichZeitText(double loggerzeit);

// Wraps a text to a width: paragraphs at line breaks; a paragraph wider
// than the width is broken after the last blank or hyphen that keeps the
// line within it, else inside the word. `breite` measures a text.
QStringList TextUmbrechen(const QString& text, double maxBreite,
                          const std::function<double(const QString&)>& breite);
