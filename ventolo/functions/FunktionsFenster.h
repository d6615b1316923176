#pragma once

#include "documents/Export.h"
#include "documents/Statistik.h"
#include "functions/FunktionsDefinition.h"
#include "functions/FunktionsQuelle.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class DateiFensterHost;
class LoggerDokument;

// What a function window needs of the program around it, so that it never
// reaches into the main window: the logger windows whose series feed it, the
// other function windows, and the file windows.
class FunktionsFensterHost {
public:
    // A logger window in use, with its document (owned by the window).
    struct LoggerFenster {
        std::int32_t index = 0;
        QString titel;
        const LoggerDokument* dokument = nullptr;
    };

    virtual ~FunktionsFensterHost() = default;
    virtual std::vector<LoggerFenster> loggerFenster() const = 0;
    // True when a function window in use other than slot `ausser`, loaded
    // from a function file, has the caption pfad.
    virtual bool anderesFunktionsDateiFensterZeigt(const QString& pfad, int ausser) const = 0;
    // Opens a new, empty function window that asks for its first function.
    virtual void neuesFunktionsFenster() = 0;
    // Opens, activates and checks the file windows (File > Open, recent files).
    virtual DateiFensterHost& dateien() = 0;
    // The export options dialog for the window captioned `titel`: the
    // confirmed (and stored) options, nothing when the user cancelled.
    virtual std::optional<ExportOptionen> exportOptionenBestaetigen(const QString& titel) = 0;
};

// The sources of the open logger windows, as the arithmetic reads them. Every
// lookup asks the host afresh: a logger window may close while a dialog of
// the function window is open.
class QuellenVerzeichnis {
public:
    explicit QuellenVerzeichnis(const FunktionsFensterHost& host) : host_(host) {}

    // Logger windows in use that hold data, in index order.
    std::vector<FunktionsFensterHost::LoggerFenster> mitDaten() const;
    // The window in use with this index; nothing when it is gone.
    std::optional<FunktionsFensterHost::LoggerFenster> fenster(std::int32_t index) const;
    // Index of the window in use with this caption holding data, -1 when none.
    std::int32_t fensterMitTitel(const QString& titel) const;
    // A series as a source; nullptr when the window or series is gone.
    const FunktionsQuelle* quelle(const QuellenVerweis& verweis);
    QuellenSuche suche();
    // True when every source window of the definition is still open under
    // the caption it had when the series was defined.
    bool quellenOffen(const FunktionsDefinition& definition) const;

private:
    const FunktionsFensterHost& host_;
    std::vector<std::unique_ptr<LoggerQuelle>> quellen_;
};

// One entry of the curve picker for series `serie` of a logger document: its
// channel name (or "---"), " [", its unit and "]".
QString KurvenEintrag(const LoggerDokument& dokument, std::int32_t serie);

// The name proposed for a moving mean over a series of this kind.
QString MittelwertName(const QString& messart);

// The entries of the series chooser: "Nr." + number + ": " + name + " " + unit.
QStringList SerienAuswahlTexte(const FunktionsDaten& daten);

// The unit as the table's header shows it: "[" unit "]", or nothing.
QString EinheitKopf(const QString& einheit);

// What the function window's menus and toolbar allow.
struct FunktionsMenues {
    bool speichern = false;
    bool speichernUnter = false;
    bool exportieren = false;
    bool drucken = false;
    bool hinzufuegen = false;
    bool bearbeiten = false;
    bool entfernen = true;
    friend bool operator==(const FunktionsMenues&, const FunktionsMenues&) = default;
};
// Save while modified; save as, export and print while there are records;
// add and edit only in a window whose functions can be computed; remove always.
FunktionsMenues FunktionsMenueZustand(bool geaendert, std::int32_t datensaetze, bool bearbeitbar);

// The series of a function window as the export and the printer read them.
class FunktionsReihen : public ExportReihen {
public:
    FunktionsReihen(const FunktionsDaten& daten, QString titel, QString kommentar)
        : daten_(daten), titel_(std::move(titel)), kommentar_(std::move(kommentar)) {}
    QString titel() const override { return titel_; }
    QString kommentar() const override { return kommentar_; }
    std::int32_t serien() const override { return daten_.P_Daten_Serien(); }
    std::int32_t datensaetze() const override { return daten_.P_Daten_Datensaetze(); }
    double zeit(std::int32_t j) const override { return daten_.P_Daten_T(j); }
    double wert(std::int32_t serie, std::int32_t j) const override { return daten_.P_Daten_Y(serie, j); }
    QString name(std::int32_t serie) const override { return daten_.P_Daten_Messart(serie); }
    QString einheit(std::int32_t serie) const override { return daten_.P_Daten_Einheit(serie); }

private:
    const FunktionsDaten& daten_;
    QString titel_;
    QString kommentar_;
};

// Series `serie` of a function window for the statistics: derived series
// have no alarm limits. The data must outlive the result.
StatistikReihe FunktionsStatistikReihe(const FunktionsDaten& daten, std::int32_t serie);

// Writes the window's function file (name, comment, series) to pfad; 0 or
// the error number after its message was shown.
int FunktionsDateiSchreiben(const FunktionsDaten& daten, const QString& name, const QString& kommentar,
                            const QString& pfad);

// Save-as of a function window: asks for the path (proposing the caption,
// less its ".pv1"/".pvf" ending for a window loaded from a file) until no
// other function window loaded from a file shows it (text 728), then writes.
// On success caption becomes the path. 0, DateiAbgebrochen or the error number.
int FunktionsDateiSpeichernUnter(const FunktionsFensterHost& host, const FunktionsDaten& daten,
                                 const QString& name, const QString& kommentar, QString& caption, int slot);

// The table of a function window: record number, date and time (local civil
// time), then one column per series; the header shows name and "[unit]".
class FunktionsTabellenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FunktionsTabellenModell(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The data shown (not owned). Call again after they changed.
    void zeige(const FunktionsDaten* daten);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString zellText(int zeile, int spalte) const;
    // The two header lines of a column: name (or the column's caption) and unit.
    QStringList kopfZeilen(int spalte) const;

    static constexpr int ErsteSerienSpalte = 3;

private:
    const FunktionsDaten* daten_ = nullptr;
};
