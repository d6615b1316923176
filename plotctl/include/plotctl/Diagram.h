#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>
#include <span>

#include "plotctl/plotctl_export.h"

class QPainter;
class QPrinter;

namespace plotctl {

// Chart of time series grouped by unit and measuring kind, one value axis per group.
//
// Numbering: groups, series within a group, labels and the points of a series all count from 1.
// Times are OLE dates (days since 1899-12-30, the fraction is the time of day); the x axis shows
// them as the date and clock time they stand for. A value of 1e308 is a gap in the line.
// A series remembers its source: kind (0 logger window, 1 function window), window slot and the
// series number inside that window.
class PLOTCTL_EXPORT Diagram : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Titel READ Titel WRITE setTitel)
    Q_PROPERTY(bool Updating READ Updating WRITE setUpdating)
    Q_PROPERTY(bool ToolbarVisible READ ToolbarVisible WRITE setToolbarVisible)
    Q_PROPERTY(bool CursorOn READ CursorOn)
    Q_PROPERTY(bool LegendOn READ LegendOn)
    Q_PROPERTY(bool SymbolsOn READ SymbolsOn)
    Q_PROPERTY(bool ZoomedX READ ZoomedX)
    Q_PROPERTY(double Tmin READ Tmin)
    Q_PROPERTY(double Tmax READ Tmax)
    Q_PROPERTY(int LabelCount READ LabelCount)
    Q_PROPERTY(bool HasLabels READ HasLabels)
    Q_PROPERTY(bool CloseRequested READ CloseRequested)
    Q_PROPERTY(QString VersionText READ VersionText)

public:
    explicit Diagram(QWidget* parent = nullptr);
    ~Diagram() override;

    // --- series ---
    // Adds a series; it joins the group of its unit and measuring kind or opens a new one.
    // With `bereich` set and min < max, [min, max] is the series' measuring range, which the
    // value axis uses when the settings ask for it. False for a negative count or a count
    // beyond the arrays.
    Q_INVOKABLE bool AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie, int anzahl,
                               const QVector<double>& zeiten, const QVector<double>& werte,
                               const QString& einheit, const QString& messart, bool bereich,
                               double bereichMin, double bereichMax);
    bool AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie,
                   std::span<const double> zeiten, std::span<const double> werte, const QString& einheit,
                   const QString& messart, bool bereich, double bereichMin, double bereichMax);
    // Gives every series of that source the new data; false when none has that source.
    Q_INVOKABLE bool UpdateSeries(int quellArt, int quellSlot, int quellSerie, int anzahl,
                                  const QVector<double>& zeiten, const QVector<double>& werte);
    bool UpdateSeries(int quellArt, int quellSlot, int quellSerie, std::span<const double> zeiten,
                      std::span<const double> werte);
    // Removes one series (an emptied group goes too); false when the chart is empty afterwards.
    Q_INVOKABLE bool RemoveSeries(int gruppe, int serie);

    Q_INVOKABLE int NumGroups() const;
    Q_INVOKABLE int NumSeries(int gruppe) const;
    Q_INVOKABLE int SourceKind(int gruppe, int serie) const;
    Q_INVOKABLE int SourceWindow(int gruppe, int serie) const;
    Q_INVOKABLE int SourceChannel(int gruppe, int serie) const;
    // The series' number in its source window, when series before it left that window.
    Q_INVOKABLE void SetSourceChannel(int gruppe, int serie, int quellSerie);
    // Name, unit and measuring kind of a series; empty for one that does not exist.
    Q_INVOKABLE QString SeriesName(int gruppe, int serie) const;
    Q_INVOKABLE QString GroupUnit(int gruppe) const;
    Q_INVOKABLE QString GroupKind(int gruppe) const;

    QString Titel() const;
    void setTitel(const QString& titel);
    bool Updating() const;
    void setUpdating(bool an);

    // --- zoom ---
    Q_INVOKABLE void ZoomAll();
    // Returns to the view before the last zoom; false when there was none.
    Q_INVOKABLE bool ZoomBack();
    // Shows [tmin, tmax] on the time axis and [ymin, ymax] on the group's value axis.
    Q_INVOKABLE bool Zoom(int gruppe, double tmin, double tmax, double ymin, double ymax);
    // As Zoom, but a time range reaching beyond the data is cut to the data, and an empty value
    // range is widened around its value.
    Q_INVOKABLE bool ZoomExtended(int gruppe, double tmin, double tmax, double ymin, double ymax);
    double Tmin() const;
    double Tmax() const;
    Q_INVOKABLE double Ymin(int gruppe) const;
    Q_INVOKABLE double Ymax(int gruppe) const;
    Q_INVOKABLE bool Zoomed(int gruppe) const;
    bool ZoomedX() const;
    // Number of views ZoomBack can return to.
    Q_INVOKABLE int ZoomDepth() const;

    // --- toggles ---
    bool ToolbarVisible() const;
    void setToolbarVisible(bool an);
    bool CursorOn() const;
    bool LegendOn() const;
    bool SymbolsOn() const;
    Q_INVOKABLE void ToggleCursor();
    Q_INVOKABLE void ToggleLegend();
    Q_INVOKABLE void ToggleSymbols();
    Q_INVOKABLE void SetSymbols(bool an);

    // Cursor position (OLE date) and the value of a series under it (1e308 when there is none).
    Q_INVOKABLE double CursorTime() const;
    Q_INVOKABLE void SetCursorTime(double zeit);
    Q_INVOKABLE double CursorValue(int gruppe, int serie) const;
    // The text shown beside the cursor: its time and one line per series.
    Q_INVOKABLE QString CursorText() const;

    // --- labels ---
    int LabelCount() const;
    Q_INVOKABLE int LabelGroup(int index) const;
    Q_INVOKABLE int LabelSeries(int index) const;
    Q_INVOKABLE int LabelPoint(int index) const;
    Q_INVOKABLE QString LabelText(int index) const;
    Q_INVOKABLE bool SetLabel(int gruppe, int serie, qint32 punkt, const QString& text);
    bool HasLabels() const;

    // --- the control's own dialogs (modal); true when the user confirmed ---
    Q_INVOKABLE bool AddLabel();
    Q_INVOKABLE bool RemoveLabels();
    Q_INVOKABLE bool RemoveSeriesDialog();
    Q_INVOKABLE bool Rename();
    Q_INVOKABLE bool ShowSettings();

    // Language base: 1000 German, 2000 English, 3000 Czech, 5000 French; others fall back to English.
    Q_INVOKABLE void SetLanguage(int basis);
    Q_INVOKABLE int Language() const;
    // A text of the control's table in the current language.
    Q_INVOKABLE QString Text(int nummer) const;

    // Host notifications: the window became active / new live data arrived.
    Q_INVOKABLE void Activated();
    Q_INVOKABLE void Refresh();
    bool CloseRequested() const;
    QString VersionText() const;

    // Settings that the settings dialog edits.
    Q_INVOKABLE bool GridOn() const;
    Q_INVOKABLE void SetGrid(bool an);
    Q_INVOKABLE int LineWidth() const;
    Q_INVOKABLE void SetLineWidth(int breite);
    Q_INVOKABLE bool RangeScaling() const;
    Q_INVOKABLE void SetRangeScaling(bool an);

    // Draws the chart as vectors into [left, top, width, height], in millimetres from the origin
    // of the painter's device (the printable area's corner on a printer). The painter stays open;
    // its state is restored. False for an inactive painter or an empty area.
    bool PrintToDestination(QPainter* painter, double left, double top, double width, double height);
    // The same on a printer that nobody paints on yet: opens and finishes one page.
    bool PrintToDestination(QPrinter* drucker, double left, double top, double width, double height);

    // Columns the last redraw reduced its series to, and the points drawn (for tests and benchmarks).
    int DecimationColumns() const;
    Q_INVOKABLE int DrawnPoints(int gruppe, int serie) const;
    // Switches min/max reduction of long series off (benchmarks compare both ways).
    void SetDecimation(bool an);
    // Redraws now unless Updating is set.
    Q_INVOKABLE void Redraw();

signals:
    void AddSeriesRequested();
    void SeriesChanged();
    void CursorToggled(bool an);
    void SymbolsToggled(bool an);
    void LegendToggled(bool an);
    void CloseRequestedChanged();
    // The title changed (Rename or the Titel property), e.g. for the host's caption.
    void TitleChanged(const QString& titel);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    friend struct Impl;
};

} // namespace plotctl
