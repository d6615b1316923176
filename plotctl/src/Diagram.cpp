/*
 * Puts a toolbar above the plot view and routes every public call through the private Impl, which
 * owns the model, the toolbar and the view. Each changing member first alters the model, then
 * refreshes the view: neuAufbauen after series or labels came or went, ansichtGeaendert after a
 * zoom, a plain neuZeichnen for style or cursor changes, and zustandAnzeigen to set the toolbar's
 * checked and enabled marks from the model. Groups, series and labels are numbered from 1 and
 * mapped onto 0-based containers only after a validity check. The dialog members build their lists
 * from the public getters and apply the results through the public setters.
 */
#include "plotctl/Diagram.h"

#include "DiagrammAnsicht.h"
#include "DiagrammDialoge.h"
#include "DiagrammModell.h"
#include "Drucken.h"
#include "Texte.h"
#include "plotctl/Dezimierung.h"
#include "ventolo_version.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>

namespace plotctl {

// The control: its toolbar over the view of the model; every member changes the model, then
// brings view and toolbar up to date.
struct Diagram::Impl {
    Diagram* q;
    // Declared before ansicht, so it is constructed first and is complete when passed to the
    // view's constructor; moving it below ansicht would hand the view an unconstructed model.
    DiagrammModell modell;
    QToolBar* leiste;
    DiagrammAnsicht ansicht;
    // Set only by the close action; nothing in this file clears it again, so CloseRequested stays
    // true once asked.
    bool schliessenAngefordert = false;

    // Null until the Diagram constructor creates them; zustandAnzeigen and aktionenBeschriften
    // dereference them, so neither may run earlier.
    QAction *aZoomAlles = nullptr, *aZoomZurueck = nullptr, *aCursor = nullptr, *aLegende = nullptr,
            *aSymbole = nullptr, *aKurveHinzu = nullptr, *aKurvenLoeschen = nullptr, *aLabelHinzu = nullptr,
            *aLabelsLoeschen = nullptr, *aUmbenennen = nullptr, *aEinstellungen = nullptr,
            *aSchliessen = nullptr;

    // The toolbar gets the widget as its Qt parent, which deletes it; the view receives the
    // zustandAnzeigen callback so it can refresh the toolbar itself.
    explicit Impl(Diagram* diagramm)
        : q(diagramm), leiste(new QToolBar(diagramm)),
          ansicht(diagramm, modell, [this] { zustandAnzeigen(); }) {}

    QString text(int nr) const { return modell.text(nr); }

    // Runs on construction and after every language change; each action shows the same table text
    // as its label and its tool tip.
    void aktionenBeschriften() {
        const std::pair<QAction*, int> liste[] = {{aZoomAlles, T_ZoomAlles},
                                                  {aZoomZurueck, T_ZoomZurueck},
                                                  {aCursor, T_Cursor},
                                                  {aLegende, T_Legende},
                                                  {aSymbole, T_Symbole},
                                                  {aKurveHinzu, T_KurveHinzufuegen},
                                                  {aKurvenLoeschen, T_KurvenLoeschen},
                                                  {aLabelHinzu, T_LabelHinzufuegen},
                                                  {aLabelsLoeschen, T_LabelsLoeschen},
                                                  {aUmbenennen, T_Umbenennen},
                                                  {aEinstellungen, T_Einstellungen},
                                                  {aSchliessen, T_Schliessen}};
        for (const auto& [aktion, nr] : liste) {
            aktion->setText(text(nr));
            aktion->setToolTip(text(nr));
        }
    }

    // ZoomBack is enabled only while there is zoom history, and LabelsLoeschen only while labels
    // exist.
    void zustandAnzeigen() {
        aCursor->setChecked(modell.cursorAn());
        aLegende->setChecked(modell.legendeAn);
        aSymbole->setChecked(modell.symboleAn);
        aZoomZurueck->setEnabled(modell.zoomTiefe() > 0);
        aLabelsLoeschen->setEnabled(!modell.labels().empty());
        ansicht.mausModusAnwenden();
    }

    // After series came or went, or labels went.
    void neuAufbauen() {
        ansicht.aufbauen();
        zustandAnzeigen();
        ansicht.neuZeichnen();
    }

    // After the view moved.
    void ansichtGeaendert() {
        ansicht.neuZeichnen();
        zustandAnzeigen();
    }
};

// The toolbar sits above the plot, which takes all extra height (stretch 1), with no margins or
// spacing between them.
Diagram::Diagram(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->leiste->setObjectName(QStringLiteral("tbr_Diagramm"));
    d->leiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(d->leiste);
    layout->addWidget(d->ansicht.plot(), 1);

    // Creates a text-only toolbar action with the given object name; its visible text is filled in
    // later by aktionenBeschriften.
    auto aktion = [this](const char* name, bool umschaltbar, auto funktion) {
        QAction* a = d->leiste->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setCheckable(umschaltbar);
        // Checkable actions flip their own mark before triggering; the handler sets it from the state.
        connect(a, &QAction::triggered, this, funktion);
        return a;
    };
    d->aZoomAlles = aktion("act_ZoomAlles", false, [this] { ZoomAll(); });
    d->aZoomZurueck = aktion("act_ZoomZurueck", false, [this] { ZoomBack(); });
    d->leiste->addSeparator();
    d->aCursor = aktion("act_Cursor", true, [this] { ToggleCursor(); });
    d->aLegende = aktion("act_Legende", true, [this] { ToggleLegend(); });
    d->aSymbole = aktion("act_Symbole", true, [this] { ToggleSymbols(); });
    d->leiste->addSeparator();
    d->aKurveHinzu = aktion("act_KurveHinzufuegen", false, [this] { emit AddSeriesRequested(); });
    d->aKurvenLoeschen = aktion("act_KurvenLoeschen", false, [this] { RemoveSeriesDialog(); });
    d->aLabelHinzu = aktion("act_LabelHinzufuegen", false, [this] { AddLabel(); });
    d->aLabelsLoeschen = aktion("act_LabelsLoeschen", false, [this] { RemoveLabels(); });
    d->aUmbenennen = aktion("act_Umbenennen", false, [this] { Rename(); });
    d->aEinstellungen = aktion("act_Einstellungen", false, [this] { ShowSettings(); });
    d->leiste->addSeparator();
    // Close does not close the widget; it only sets the flag and emits CloseRequestedChanged.
    d->aSchliessen = aktion("act_Schliessen", false, [this] {
        d->schliessenAngefordert = true;
        emit CloseRequestedChanged();
    });

    // Labels and marks need every action, so these calls come after all of them are created.
    d->aktionenBeschriften();
    d->zustandAnzeigen();
    d->ansicht.aufbauen();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Diagram::~Diagram() = default;

// --- series ---

bool Diagram::AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie, int anzahl,
                        const QVector<double>& zeiten, const QVector<double>& werte, const QString& einheit,
                        const QString& messart, bool bereich, double bereichMin, double bereichMax) {
    // anzahl picks a prefix: with 5-element arrays and anzahl 3 only the first three points are
    // used; a negative or too large count fails before any span is built.
    if (anzahl < 0 || anzahl > zeiten.size() || anzahl > werte.size()) {
        return false;
    }
    return AddSeries(name, quellArt, quellSlot, quellSerie, std::span(zeiten.constData(), anzahl),
                     std::span(werte.constData(), anzahl), einheit, messart, bereich, bereichMin, bereichMax);
}

bool Diagram::AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie,
                        std::span<const double> zeiten, std::span<const double> werte, const QString& einheit,
                        const QString& messart, bool bereich, double bereichMin, double bereichMax) {
    // The span overload's own check; the QVector path always passes equal lengths.
    if (zeiten.size() != werte.size()) {
        return false;
    }
    Serie s;
    s.name = name;
    s.art = quellArt;
    s.slot = quellSlot;
    s.nr = quellSerie;
    s.setzeDaten(zeiten, werte);
    s.bereich = bereich;
    s.bereichMin = bereichMin;
    s.bereichMax = bereichMax;
    // The model places the series in its group; a rebuild and SeriesChanged follow because the set
    // of series changed.
    d->modell.serieHinzufuegen(std::move(s), einheit, messart);
    d->neuAufbauen();
    emit SeriesChanged();
    return true;
}

bool Diagram::UpdateSeries(int quellArt, int quellSlot, int quellSerie, int anzahl,
                           const QVector<double>& zeiten, const QVector<double>& werte) {
    if (anzahl < 0 || anzahl > zeiten.size() || anzahl > werte.size()) {
        return false;
    }
    return UpdateSeries(quellArt, quellSlot, quellSerie, std::span(zeiten.constData(), anzahl),
                        std::span(werte.constData(), anzahl));
}

bool Diagram::UpdateSeries(int quellArt, int quellSlot, int quellSerie, std::span<const double> zeiten,
                           std::span<const double> werte) {
    if (zeiten.size() != werte.size()) {
        return false;
    }
    // Only data change here, so the view is told of new data and redrawn, without a rebuild or
    // SeriesChanged; nothing is drawn when no series matched.
    const bool gefunden = d->modell.serienAktualisieren(quellArt, quellSlot, quellSerie, zeiten, werte);
    if (gefunden) {
        d->ansicht.datenGeaendert();
        d->ansicht.neuZeichnen();
    }
    return gefunden;
}

bool Diagram::RemoveSeries(int gruppe, int serie) {
    // Invalid numbers leave the chart as it was, yet the result still reports whether any group
    // remains, not whether something was removed.
    if (!d->modell.serieEntfernen(gruppe, serie)) {
        return !d->modell.gruppen().empty();
    }
    d->neuAufbauen();
    emit SeriesChanged();
    return !d->modell.gruppen().empty();
}

int Diagram::NumGroups() const {
    return static_cast<int>(d->modell.gruppen().size());
}

int Diagram::NumSeries(int gruppe) const {
    // Group numbers map to index gruppe-1 only after gruppeGueltig; an invalid group gives 0 here,
    // as GroupUnit and GroupKind give an empty string.
    return d->modell.gruppeGueltig(gruppe) ? static_cast<int>(d->modell.gruppen()[gruppe - 1].serien.size())
                                           : 0;
}

int Diagram::SourceKind(int gruppe, int serie) const {
    const Serie* s = d->modell.serie(gruppe, serie);
    // -1 marks a series that does not exist; the other source getters do the same.
    return s ? s->art : -1;
}

int Diagram::SourceWindow(int gruppe, int serie) const {
    const Serie* s = d->modell.serie(gruppe, serie);
    return s ? s->slot : -1;
}

int Diagram::SourceChannel(int gruppe, int serie) const {
    const Serie* s = d->modell.serie(gruppe, serie);
    return s ? s->nr : -1;
}

void Diagram::SetSourceChannel(int gruppe, int serie, int quellSerie) {
    // Only the stored number changes; nothing is redrawn, and an unknown series is ignored.
    if (Serie* s = d->modell.serie(gruppe, serie)) {
        s->nr = quellSerie;
    }
}

QString Diagram::SeriesName(int gruppe, int serie) const {
    const Serie* s = d->modell.serie(gruppe, serie);
    return s ? s->name : QString();
}

QString Diagram::GroupUnit(int gruppe) const {
    return d->modell.gruppeGueltig(gruppe) ? d->modell.gruppen()[gruppe - 1].einheit : QString();
}

QString Diagram::GroupKind(int gruppe) const {
    return d->modell.gruppeGueltig(gruppe) ? d->modell.gruppen()[gruppe - 1].messart : QString();
}

QString Diagram::Titel() const {
    return d->modell.titel;
}

void Diagram::setTitel(const QString& titel) {
    // An unchanged title returns early, with no redraw and no TitleChanged.
    if (titel == d->modell.titel) {
        return;
    }
    d->modell.titel = titel;
    d->ansicht.titelAnwenden();
    d->ansicht.neuZeichnen();
    emit TitleChanged(titel);
}

bool Diagram::Updating() const {
    return d->ansicht.updating();
}

void Diagram::setUpdating(bool an) {
    if (an == d->ansicht.updating()) {
        return;
    }
    d->ansicht.setUpdating(an);
    // Redrawn after each switch, so turning Updating off shows what changed in the meantime.
    d->ansicht.neuZeichnen();
}

// --- zoom ---

void Diagram::ZoomAll() {
    d->modell.zoomAlles();
    d->ansichtGeaendert();
}

bool Diagram::ZoomBack() {
    if (!d->modell.zoomZurueck()) {
        return false;
    }
    d->ansichtGeaendert();
    return true;
}

bool Diagram::Zoom(int gruppe, double tmin, double tmax, double ymin, double ymax) {
    // A rejected zoom leaves the view untouched and reports false; ZoomBack and ZoomExtended
    // follow the same pattern.
    if (!d->modell.zoom(gruppe, tmin, tmax, ymin, ymax)) {
        return false;
    }
    d->ansichtGeaendert();
    return true;
}

bool Diagram::ZoomExtended(int gruppe, double tmin, double tmax, double ymin, double ymax) {
    if (!d->modell.zoomErweitert(gruppe, tmin, tmax, ymin, ymax)) {
        return false;
    }
    d->ansichtGeaendert();
    return true;
}

double Diagram::Tmin() const {
    return d->modell.aktuell().tmin;
}
double Diagram::Tmax() const {
    return d->modell.aktuell().tmax;
}

double Diagram::Ymin(int gruppe) const {
    // An invalid group reads as 0.0; aktuell().y holds one range per group, indexed from 0.
    return d->modell.gruppeGueltig(gruppe) ? d->modell.aktuell().y[gruppe - 1].min : 0.0;
}

double Diagram::Ymax(int gruppe) const {
    return d->modell.gruppeGueltig(gruppe) ? d->modell.aktuell().y[gruppe - 1].max : 0.0;
}

bool Diagram::Zoomed(int gruppe) const {
    // A positive stufeY marks the group's value axis as zoomed, as a positive stufeX does for the
    // time axis.
    return d->modell.gruppeGueltig(gruppe) && d->modell.aktuell().stufeY[gruppe - 1] > 0;
}
bool Diagram::ZoomedX() const {
    return d->modell.aktuell().stufeX > 0;
}
int Diagram::ZoomDepth() const {
    return d->modell.zoomTiefe();
}

// --- toggles ---

bool Diagram::ToolbarVisible() const {
    // isHidden reflects the explicit setVisible call, whereas isVisible would also be false while
    // the control itself is not yet shown.
    return !d->leiste->isHidden();
}
void Diagram::setToolbarVisible(bool an) {
    d->leiste->setVisible(an);
}
bool Diagram::CursorOn() const {
    return d->modell.cursorAn();
}
bool Diagram::LegendOn() const {
    return d->modell.legendeAn;
}
bool Diagram::SymbolsOn() const {
    return d->modell.symboleAn;
}

void Diagram::ToggleCursor() {
    // The state is read back from the model after toggling, so the toolbar mark and the signal
    // agree with it.
    d->modell.cursorUmschalten();
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
    emit CursorToggled(d->modell.cursorAn());
}

void Diagram::ToggleLegend() {
    d->modell.legendeAn = !d->modell.legendeAn;
    d->ansicht.stilAnwenden();
    // The toolbar mark is synced from the model rather than left to the action's own flip.
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
    emit LegendToggled(d->modell.legendeAn);
}

void Diagram::ToggleSymbols() {
    SetSymbols(!d->modell.symboleAn);
}

void Diagram::SetSymbols(bool an) {
    // Even when the value is unchanged the mark is resynced, since an action may have flipped it;
    // no signal or redraw follows.
    if (an == d->modell.symboleAn) {
        d->zustandAnzeigen();
        return;
    }
    d->modell.symboleAn = an;
    d->ansicht.stilAnwenden();
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
    emit SymbolsToggled(an);
}

double Diagram::CursorTime() const {
    return d->modell.cursorZeit();
}

void Diagram::SetCursorTime(double zeit) {
    // Redraws only when setzeCursorZeit reports a change.
    if (d->modell.setzeCursorZeit(zeit)) {
        d->ansicht.neuZeichnen();
    }
}

double Diagram::CursorValue(int gruppe, int serie) const {
    const Serie* s = d->modell.serie(gruppe, serie);
    // A missing series gives the gap value 1e308, the same value returned when no data lie under
    // the cursor.
    return s ? d->modell.cursorWert(*s) : LueckenWert;
}

QString Diagram::CursorText() const {
    return d->modell.cursorText();
}

// --- labels ---

int Diagram::LabelCount() const {
    return static_cast<int>(d->modell.labels().size());
}

int Diagram::LabelGroup(int index) const {
    // Label indices run from 1 to LabelCount; outside that range the getters return 0 or an empty
    // text.
    return index >= 1 && index <= LabelCount() ? d->modell.labels()[index - 1].gruppe : 0;
}

int Diagram::LabelSeries(int index) const {
    return index >= 1 && index <= LabelCount() ? d->modell.labels()[index - 1].serie : 0;
}

int Diagram::LabelPoint(int index) const {
    return index >= 1 && index <= LabelCount() ? d->modell.labels()[index - 1].punkt : 0;
}

QString Diagram::LabelText(int index) const {
    return index >= 1 && index <= LabelCount() ? d->modell.labels()[index - 1].text : QString();
}

bool Diagram::SetLabel(int gruppe, int serie, qint32 punkt, const QString& text) {
    if (!d->modell.setzeLabel(gruppe, serie, punkt, text)) {
        return false;
    }
    // Syncs the toolbar so that removing labels becomes possible once the first label exists.
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
    return true;
}

bool Diagram::HasLabels() const {
    return !d->modell.labels().empty();
}

// --- dialogs ---

bool Diagram::AddLabel() {
    // Without series there is nothing to label: a hint appears in the current language, and the
    // result is false.
    if (d->modell.gruppen().empty()) {
        zeigeHinweis(this, d->modell.sprache, T_DlgLabel, T_KeineKurven);
        return false;
    }
    LabelDialog dlg(this, d->modell);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    // The result is SetLabel's, so a dialog choice that the model rejects still returns false.
    return SetLabel(dlg.gruppe(), dlg.serie(), dlg.punkt(), dlg.beschriftung());
}

bool Diagram::RemoveLabels() {
    if (d->modell.labels().empty()) {
        zeigeHinweis(this, d->modell.sprache, T_DlgLabelsLoeschen, T_KeineLabels);
        return false;
    }
    QStringList eintraege;
    for (int i = 1; i <= LabelCount(); ++i) {
        // Example: label "Peak" at point 42 of series "T1" is listed as Peak (T1, 42).
        eintraege << QStringLiteral("%1 (%2, %3)")
                         .arg(LabelText(i), SeriesName(LabelGroup(i), LabelSeries(i)))
                         .arg(LabelPoint(i));
    }
    AuswahlDialog dlg(this, d->modell.sprache, LabelAuswahl, eintraege);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    const bool geloescht = d->modell.labelsEntfernen(dlg.angehakt());
    // Rebuilt even when nothing was removed; the result is the model's answer.
    d->neuAufbauen();
    return geloescht;
}

bool Diagram::RemoveSeriesDialog() {
    if (d->modell.gruppen().empty()) {
        zeigeHinweis(this, d->modell.sprache, T_DlgKurvenLoeschen, T_KeineKurven);
        return false;
    }
    QStringList eintraege;
    // kurven maps each list row to its group and series numbers, so the dialog's row indices can
    // be turned back into them.
    std::vector<std::pair<int, int>> kurven;
    for (int g = 1; g <= NumGroups(); ++g) {
        for (int s = 1; s <= NumSeries(g); ++s) {
            eintraege << QStringLiteral("%1 [%2]").arg(SeriesName(g, s), GroupUnit(g));
            kurven.emplace_back(g, s);
        }
    }
    AuswahlDialog dlg(this, d->modell.sprache, KurvenAuswahl, eintraege);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    // From the last one backwards, so the numbers of the ones still to remove stay valid.
    const std::vector<int> angehakt = dlg.angehakt();
    // Removing a series can empty its group, which then goes and renumbers later groups; the
    // reverse walk relies on the checked rows arriving in ascending order.
    for (auto i = angehakt.rbegin(); i != angehakt.rend(); ++i) {
        RemoveSeries(kurven[*i].first, kurven[*i].second);
    }
    // True when any row was checked, not whether each removal succeeded.
    return !angehakt.empty();
}

bool Diagram::Rename() {
    TitelDialog dlg(this, d->modell.sprache, d->modell.titel);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    // Goes through setTitel, so an unchanged title causes no signal.
    setTitel(dlg.titel());
    return true;
}

bool Diagram::ShowSettings() {
    EinstellungenDialog dlg(this, d->modell);
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    // Applied through the public setters, so each does its own view update; SetRangeScaling acts
    // only when its value changes.
    SetGrid(dlg.gitter());
    SetLineWidth(dlg.linienbreite());
    SetRangeScaling(dlg.messbereich());
    return true;
}

// --- language and host notifications ---

void Diagram::SetLanguage(int basis) {
    // The base is normalised by sprachBasis before the toolbar texts and the chart are redone.
    d->modell.sprache = sprachBasis(basis);
    d->aktionenBeschriften();
    d->ansicht.neuZeichnen();
}

int Diagram::Language() const {
    return d->modell.sprache;
}
QString Diagram::Text(int nummer) const {
    return d->text(nummer);
}

void Diagram::Activated() {
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
}

void Diagram::Refresh() {
    // The model catches up with its data first, then the view learns of the new data, the toolbar
    // is synced and the chart is drawn.
    d->modell.datenNachfuehren();
    d->ansicht.datenGeaendert();
    d->zustandAnzeigen();
    d->ansicht.neuZeichnen();
}

bool Diagram::CloseRequested() const {
    return d->schliessenAngefordert;
}

QString Diagram::VersionText() const {
    // Both versions are compile-time macros, so the text is fixed at run time.
    return QStringLiteral("plotctl %1 (QCustomPlot %2)")
        .arg(QStringLiteral(VENTOLO_VERSION), QStringLiteral(QCUSTOMPLOT_VERSION_STR));
}

bool Diagram::GridOn() const {
    return d->modell.gitter;
}

void Diagram::SetGrid(bool an) {
    d->modell.gitter = an;
    // The grid needs a rebuild of the view, not only a style update.
    d->ansicht.aufbauen();
    d->ansicht.neuZeichnen();
}

int Diagram::LineWidth() const {
    return d->modell.linienbreite;
}

void Diagram::SetLineWidth(int breite) {
    // Clamped to 1..5: 0 becomes 1 and 9 becomes 5.
    d->modell.linienbreite = std::clamp(breite, 1, 5);
    d->ansicht.stilAnwenden();
    d->ansicht.neuZeichnen();
}

bool Diagram::RangeScaling() const {
    return d->modell.messbereich;
}

void Diagram::SetRangeScaling(bool an) {
    if (an == d->modell.messbereich) {
        return;
    }
    d->modell.messbereich = an;
    // Rescales to the whole data only when no axis is zoomed, so a zoom the user chose is kept.
    if (!d->modell.irgendwoGezoomt()) {
        ZoomAll();
    }
}

// --- printing ---

bool Diagram::PrintToDestination(QPainter* painter, double left, double top, double width, double height) {
    // Both printing overloads hand the view to druckeDiagramm, which does the drawing.
    return druckeDiagramm(d->ansicht, painter, left, top, width, height);
}

bool Diagram::PrintToDestination(QPrinter* drucker, double left, double top, double width, double height) {
    return druckeDiagramm(d->ansicht, drucker, left, top, width, height);
}

int Diagram::DecimationColumns() const {
    return d->ansicht.dezimierungsSpalten();
}

int Diagram::DrawnPoints(int gruppe, int serie) const {
    return d->ansicht.gezeichnetePunkte(gruppe, serie);
}

void Diagram::SetDecimation(bool an) {
    // Takes effect at once: the chart is redrawn with or without reduction.
    d->ansicht.setDezimierung(an);
    d->ansicht.neuZeichnen();
}

void Diagram::Redraw() {
    d->ansicht.neuZeichnen();
}

} // namespace plotctl
