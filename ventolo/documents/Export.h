#pragma once

#include "base/Einstellungen.h"
#include "documents/DateiFehler.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class LoggerDokument;

// Export of a logger window or a function window as delimited text for
// spreadsheets. Everything written is single-byte text in the program's ANSI
// code page, because the importing programs expect that, and goes through a
// temporary file that replaces the target only when it is complete. Quotes
// inside texts are doubled, and a number whose decimal comma is also the
// column separator is quoted, so that no column falls apart.

// How date-times are written: two quoted columns (short date, long time),
// one quoted "YYYY-MM-DD HH:MM:SS" column, or the OLE date as a number.
enum class Datumsform { Text, Unix, Zahl };

// The options of one export. The first five fields are the stored export
// settings; the rest choose a part of the data and are not stored.
struct ExportOptionen {
    int spaltentrenner = 2; // 0 ",", 1 TAB, 2 ";", 3 blank
    int dezimalpunkt = 2;   // 1 ",", 2 "."
    int zeilenende = 3;     // 1 CR + 2 LF, 0 none
    bool datumText = true;
    bool datumUnix = false;

    // Records vonDatensatz..bisDatensatz (1-based; bisDatensatz 0 = the last).
    std::int32_t vonDatensatz = 1;
    std::int32_t bisDatensatz = 0;
    // Series to write, in this order (1-based); empty = all.
    std::vector<std::int32_t> serien;

    QByteArray trenner() const;
    QChar dezimalzeichen() const;
    QByteArray zeilenendeText() const;
    // The unix form wins when both flags are set, as the dialog shows it.
    Datumsform datumsform() const;

    static ExportOptionen aus(const Exporteinstellungen& e);
    Exporteinstellungen einstellungen() const;
};

// The stored options (defaults from the settings store and the regional
// decimal sign); saving shows the settings store's own message on failure.
ExportOptionen LeseExportOptionen();
bool SpeichereExportOptionen(const ExportOptionen& optionen);

// ---- What the options dialog needs ---------------------------------------------------

// "Export: " + caption.
QString ExportDialogTitel(const QString& fensterTitel);
// The date option of the dialog: 0 unix, 1 text, 2 number.
int DatumsOption(const ExportOptionen& optionen);
void SetzeDatumsOption(ExportOptionen& optionen, int option);
// The example shown beside date option 0..2 for the local time `jetzt`; a TAB
// separator is shown as eight blanks.
QString DatumsBeispiel(int option, const ExportOptionen& optionen, double jetzt);

// ---- Number texts -------------------------------------------------------------------

// A number as printed to a text file: " 42 ", "-3,5 ", with the regional
// decimal sign.
QString GedruckteZahl(double wert);

// ---- Writing --------------------------------------------------------------------------

// Called with the percentage done whenever it changes; returning false
// cancels the export (the target stays as it was).
using ExportFortschritt = std::function<bool(int prozent)>;

struct ExportErgebnis {
    bool ok = false;
    bool abgebrochen = false; // cancelled: no message is due
    DateiFehler fehler;       // set when neither ok nor cancelled
    QString hinweis;          // a refusal that is no file error (nothing to export)
};

// What the logger window adds to its document: its caption and the visible
// rows of its settings grid and its extended information grid, cell by cell.
struct LoggerExportFenster {
    QString titel;
    std::vector<QStringList> einstellungsZeilen;
    std::vector<QStringList> infoZeilen;
};

// The series of a function window as the export reads them; the function
// window implements it. Times are local standard time like a document's.
class ExportReihen {
public:
    virtual ~ExportReihen() = default;
    virtual QString titel() const = 0;
    virtual QString kommentar() const = 0;
    virtual std::int32_t serien() const = 0;
    virtual std::int32_t datensaetze() const = 0;
    virtual double zeit(std::int32_t j) const = 0;
    virtual double wert(std::int32_t serie, std::int32_t j) const = 0;
    virtual QString name(std::int32_t serie) const = 0;
    virtual QString einheit(std::int32_t serie) const = 0;
};

// Writes the export file and nothing else (no message).
ExportErgebnis SchreibeLoggerExport(const LoggerDokument& dokument, const LoggerExportFenster& fenster,
                                    const ExportOptionen& optionen, const QString& datei,
                                    const ExportFortschritt& fortschritt = {});
ExportErgebnis SchreibeFunktionsExport(const ExportReihen& reihen, const ExportOptionen& optionen,
                                       const QString& datei, const ExportFortschritt& fortschritt = {});

// The text a failed export reports ("Error 61: Disk full", or the refusal);
// empty after a success or a cancel.
QString ExportFehlertext(const ExportErgebnis& ergebnis);

// Writes the logger export; true on success. A failure other than a cancel is
// shown (exclamation icon, caption as title) unless `stumm` is set, as for the
// automatic reading, and its text goes to *fehlertext.
bool DateiExport(const LoggerDokument& dokument, const LoggerExportFenster& fenster, const QString& datei,
                 const ExportOptionen& optionen, bool stumm = false, QString* fehlertext = nullptr,
                 const ExportFortschritt& fortschritt = {});

// Asks for the target file (cancel ends silently), then DateiExport.
bool DateiExportierenUnter(const LoggerDokument& dokument, const LoggerExportFenster& fenster,
                           const ExportOptionen& optionen, const ExportFortschritt& fortschritt = {});

// The function window's export: file dialog and writing in one; a failure
// other than a cancel is shown with the window caption as title.
bool DateiExportieren(const ExportReihen& reihen, const ExportOptionen& optionen,
                      const ExportFortschritt& fortschritt = {});
