/*
 * A diagram window wraps a plotctl::Diagram chart under its own menu bar. The constructor lays out
 * the window, builds the menus and ties the chart's toggle, series and close signals to the menu
 * check marks and to Form_Activate. Most menu commands first pass befehlErlaubt and then go to the
 * host or straight to the chart. Logger and function windows feed the chart through ZeigeDiagramm,
 * QuelleNeu and QuelleEntfernen, which find series by the (kind, slot) pair the chart stores per
 * series. Bulk changes set the chart's Updating flag and then restore the earlier value, so a
 * caller that set it itself keeps control. The window's registry slot MyIndex is freed on close
 * and again checked on destruction.
 */
#include "diagrams/frm_Diagramm.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "diagrams/DiagrammHost.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "reports/frm_Print.h"

#include <plotctl/Diagram.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

frm_Diagramm::frm_Diagramm(DiagrammHost& host, QWidget* parent)
    : QWidget(parent), host_(host), diagram_(new plotctl::Diagram(this)), leiste_(new QMenuBar(this)) {
    setObjectName(QStringLiteral("frm_Diagramm"));
    // Closing deletes the widget, so the destructor runs after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    diagram_->setObjectName(QStringLiteral("Diagram1"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // As the layout's menu bar, the bar sits above the chart, and stretch 1 lets the chart take
    // the rest of the window.
    l->setMenuBar(leiste_);
    l->addWidget(diagram_, 1);
    leiste_->setObjectName(QStringLiteral("mnu_Leiste"));
    resize(640, 420);

    diagram_->SetLanguage(Sprachbasis());
    versionstexte().Diagramm = diagram_->VersionText();
    // The connects below use mnu_DCursor_, mnu_DLegende_ and mnu_DSymbole_, which baueMenues
    // creates, so it must run before them.
    baueMenues();

    connect(diagram_, &plotctl::Diagram::AddSeriesRequested, this,
            [this] { mnu_DKurvenHinzufuegen_Click(); });
    // A series change from the chart's own controls updates menu visibility as well.
    connect(diagram_, &plotctl::Diagram::SeriesChanged, this, [this] { CheckMenues(); });
    connect(diagram_, &plotctl::Diagram::CursorToggled, mnu_DCursor_, &QAction::setChecked);
    connect(diagram_, &plotctl::Diagram::LegendToggled, mnu_DLegende_, &QAction::setChecked);
    connect(diagram_, &plotctl::Diagram::SymbolsToggled, mnu_DSymbole_, &QAction::setChecked);
    // When the chart asks to close, Form_Activate sees CloseRequested and closes the window.
    connect(diagram_, &plotctl::Diagram::CloseRequestedChanged, this, [this] {
        if (diagram_->CloseRequested()) {
            Form_Activate();
        }
    });
}

frm_Diagramm::~frm_Diagramm() {
    auto& reg = fensterregister().diagramme;
    // The slot is freed only while the registry still holds this window at MyIndex, so a slot that
    // another window took over after closeEvent freed it is left alone.
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

QAction* frm_Diagramm::aktion(QMenu* menue, const char* name, int text) {
    auto* a = menue->addAction(LadeText(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Only a call with beiLesen false can be refused. With true, the call only stamps LetzteAktivitaet
// and returns true.
bool frm_Diagramm::befehlErlaubt(bool beiLesen) const {
    if (!beiLesen && beschaeftigt().LeseAktiv) {
        return false;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    return true;
}

void frm_Diagramm::baueMenues() {
    using B = DiagrammHost::Befehl;
    // Wraps a menu action so that it runs a host command, gated by befehlErlaubt. beiLesen true
    // lets the command run during a memory read.
    const auto befehl = [this](QAction* a, B b, bool beiLesen = false) {
        connect(a, &QAction::triggered, this, [this, b, beiLesen] {
            if (befehlErlaubt(beiLesen)) {
                host_.befehl(b);
            }
        });
    };

    QMenu* datei = leiste_->addMenu(LadeText(100));
    datei->setObjectName(QStringLiteral("mnu_Datei"));
    befehl(aktion(datei, "mnu_DOeffnen", 102), B::DateiOeffnen);
    connect(aktion(datei, "mnu_DSchliessen", 105), &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            // Inside an MDI area the QMdiSubWindow frame is closed, which also closes this widget.
            // Otherwise the widget closes itself.
            if (auto* sub = parentWidget(); sub != nullptr && sub->inherits("QMdiSubWindow")) {
                sub->close();
            } else {
                close();
            }
        }
    });
    datei->addSeparator();
    befehl(aktion(datei, "mnu_DProjektOeffnen", 110), B::AnsichtOeffnen);
    befehl(aktion(datei, "mnu_DProjektSpeichern", 111), B::AnsichtSpeichern);
    datei->addSeparator();
    mnu_DDrucken_ = aktion(datei, "mnu_DDrucken", 107);
    connect(mnu_DDrucken_, &QAction::triggered, this, [this] { mnu_DDrucken_Click(); });
    const QStringList letzte = LetzteDateien();
    // Index 0 is the separator, shown only if there are recent files. Entries
    // 1..AnzahlLetzteDateien are always created, and an entry past the list's end gets an empty
    // text from value() and stays hidden. For example, with 2 files and a limit of 4, entries 3
    // and 4 are hidden.
    for (int i = 0; i <= AnzahlLetzteDateien; ++i) {
        QAction* eintrag = nullptr;
        if (i == 0) {
            eintrag = datei->addSeparator();
            eintrag->setVisible(!letzte.isEmpty());
        } else {
            eintrag = datei->addAction(letzte.value(i - 1));
            eintrag->setVisible(i <= letzte.size());
            connect(eintrag, &QAction::triggered, this, [this, eintrag] {
                if (befehlErlaubt()) {
                    // The entry's text when clicked names the file for the host.
                    host_.befehl(B::LetzteDatei, eintrag->text());
                }
            });
        }
        eintrag->setObjectName(QStringLiteral("mnu_DLetzteDatei_%1").arg(i));
    }
    datei->addSeparator();
    befehl(aktion(datei, "mnu_DEnde", 106), B::Beenden);

    QMenu* logger = leiste_->addMenu(LadeText(160));
    logger->setObjectName(QStringLiteral("mnu_Logger"));
    mnu_LOeffnen_ = aktion(logger, "mnu_LOeffnen", 161);
    befehl(mnu_LOeffnen_, B::LoggerOeffnen);

    // Kept as a member so CheckMenues can hide the whole Function menu through its menuAction.
    mnu_Funktion_ = leiste_->addMenu(LadeText(140));
    mnu_Funktion_->setObjectName(QStringLiteral("mnu_Funktion"));
    mnu_FNeu_ = aktion(mnu_Funktion_, "mnu_FNeu", 141);
    befehl(mnu_FNeu_, B::FunktionNeu);

    QMenu* diagramm = leiste_->addMenu(LadeText(180));
    diagramm->setObjectName(QStringLiteral("mnu_Diagramm"));
    mnu_DNeuesDiagramm_ = aktion(diagramm, "mnu_DNeuesDiagramm", 181);
    connect(mnu_DNeuesDiagramm_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            // DiagrammIndex 0 makes the dialog create a new diagram window instead of adding to
            // this one.
            frm_DiagrammOeffnen dialog(host_, window());
            dialog.DiagrammNeuOeffnen = true;
            dialog.DiagrammIndex = 0;
            dialog.exec();
        }
    });
    connect(aktion(diagramm, "mnu_DUmbenennen", 190), &QAction::triggered, this, [this] {
        if (befehlErlaubt(true)) {
            diagram_->Rename();
        }
    });
    diagramm->addSeparator();
    mnu_DCursor_ = aktion(diagramm, "mnu_DCursor", 189);
    mnu_DLegende_ = aktion(diagramm, "mnu_DLegende", 182);
    mnu_DSymbole_ = aktion(diagramm, "mnu_DSymbole", 183);
    mnu_DToolbar_ = aktion(diagramm, "mnu_DToolbar", 193);
    for (QAction* a : {mnu_DCursor_, mnu_DLegende_, mnu_DSymbole_, mnu_DToolbar_}) {
        a->setCheckable(true);
    }
    // The check marks follow the chart's state through its toggle events.
    connect(mnu_DCursor_, &QAction::triggered, this, [this] {
        // befehlErlaubt(true) never refuses, so here it only records the user's activity.
        befehlErlaubt(true);
        diagram_->ToggleCursor();
        // The mark is set from the chart's state after the toggle, not from the action's own
        // checked state.
        mnu_DCursor_->setChecked(diagram_->CursorOn());
    });
    connect(mnu_DLegende_, &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->ToggleLegend();
        mnu_DLegende_->setChecked(diagram_->LegendOn());
    });
    connect(mnu_DSymbole_, &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->ToggleSymbols();
        mnu_DSymbole_->setChecked(diagram_->SymbolsOn());
    });
    // The toolbar starts visible. The chart has no toolbar toggle signal here, so this mark
    // follows only the menu.
    mnu_DToolbar_->setChecked(true);
    diagram_->setToolbarVisible(true);
    // an is the action's new checked state after the click.
    connect(mnu_DToolbar_, &QAction::triggered, this, [this](bool an) {
        befehlErlaubt(true);
        diagram_->setToolbarVisible(an);
    });
    diagramm->addSeparator();
    connect(aktion(diagramm, "mnu_DZoomAlles", 184), &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->ZoomAll();
    });
    connect(aktion(diagramm, "mnu_DZoomZurueck", 185), &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->ZoomBack();
    });
    diagramm->addSeparator();
    connect(aktion(diagramm, "mnu_DKurvenHinzufuegen", 187), &QAction::triggered, this,
            [this] { mnu_DKurvenHinzufuegen_Click(); });
    connect(aktion(diagramm, "mnu_DKurvenLoeschen", 188), &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->RemoveSeriesDialog();
        CheckMenues();
    });
    diagramm->addSeparator();
    connect(aktion(diagramm, "mnu_DLabelHinzufuegen", 191), &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->AddLabel();
        CheckMenues();
    });
    mnu_DLabelsLoeschen_ = aktion(diagramm, "mnu_DLabelsLoeschen", 192);
    connect(mnu_DLabelsLoeschen_, &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->RemoveLabels();
        CheckMenues();
    });
    diagramm->addSeparator();
    connect(aktion(diagramm, "mnu_DSettings", 186), &QAction::triggered, this, [this] {
        befehlErlaubt(true);
        diagram_->ShowSettings();
    });

    // Main-window menu entries are mapped to host commands. Entries HauptfensterBefehl gives no
    // command for do nothing, and these entries skip the befehlErlaubt gate.
    BaueHauptfensterMenues(this, leiste_, [this](const QString& eintrag) {
        if (const auto b = DiagrammHost::HauptfensterBefehl(eintrag)) {
            host_.befehl(*b);
        }
    });

    // Initial marks from the chart's state, for options not changed since it was created.
    mnu_DCursor_->setChecked(diagram_->CursorOn());
    mnu_DLegende_->setChecked(diagram_->LegendOn());
    mnu_DSymbole_->setChecked(diagram_->SymbolsOn());
}

QString frm_Diagramm::MyName() const {
    return diagram_->Titel();
}

void frm_Diagramm::setMyName(const QString& name) {
    diagram_->setTitel(name);
}

int frm_Diagramm::NumGroups() const {
    return diagram_->NumGroups();
}

int frm_Diagramm::NumSeries(int gruppe) const {
    return diagram_->NumSeries(gruppe);
}

bool frm_Diagramm::Zoomed(int gruppe) const {
    return diagram_->Zoomed(gruppe);
}

bool frm_Diagramm::ZoomedX() const {
    return diagram_->ZoomedX();
}

double frm_Diagramm::Tmin() const {
    return diagram_->Tmin();
}

double frm_Diagramm::Tmax() const {
    return diagram_->Tmax();
}

double frm_Diagramm::Ymin(int achse) const {
    return diagram_->Ymin(achse);
}

double frm_Diagramm::Ymax(int achse) const {
    return diagram_->Ymax(achse);
}

// QuellFormArt, QuellModul and QuellKanal return the quellArt, quellSlot and quellSerie stored
// with a series when ZeigeDiagramm added it.
int frm_Diagramm::QuellFormArt(int gruppe, int serie) const {
    return diagram_->SourceKind(gruppe, serie);
}

int frm_Diagramm::QuellModul(int gruppe, int serie) const {
    return diagram_->SourceWindow(gruppe, serie);
}

int frm_Diagramm::QuellKanal(int gruppe, int serie) const {
    return diagram_->SourceChannel(gruppe, serie);
}

bool frm_Diagramm::Zoom(int achse, double tmin, double tmax, double ymin, double ymax) {
    return diagram_->Zoom(achse, tmin, tmax, ymin, ymax);
}

bool frm_Diagramm::ZoomErweitert(int achse, double tmin, double tmax, double ymin, double ymax) {
    return diagram_->ZoomExtended(achse, tmin, tmax, ymin, ymax);
}

bool frm_Diagramm::ZeigeDiagramm(const DiagrammReihe& r) {
    // The earlier Updating value is restored at the end. When the open dialog has already set
    // Updating, it stays set until the dialog resets it.
    const bool updating = diagram_->Updating();
    diagram_->setUpdating(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hinzu = diagram_->AddSeries(r.name, r.quellArt, r.quellSlot, r.quellSerie, r.zeiten, r.werte,
                                           r.einheit, r.messart, r.bereich, r.bereichMin, r.bereichMax);
    show();
    // A function series rescales even when AddSeries refused it.
    if (hinzu || r.quellArt == QuelleFunktion) {
        diagram_->ZoomAll();
    }
    diagram_->setUpdating(updating);
    QApplication::restoreOverrideCursor();
    CheckMenues();
    return hinzu;
}

void frm_Diagramm::QuelleNeu(int quellArt, int slot, const std::function<std::vector<double>(int)>& werte,
                             const std::vector<double>& zeiten) {
    // A set collects series numbers, so a series shown in several groups has its values fetched
    // from werte only once.
    std::set<int> serien;
    for (int g = 1; g <= diagram_->NumGroups(); ++g) {
        for (int s = 1; s <= diagram_->NumSeries(g); ++s) {
            if (diagram_->SourceKind(g, s) == quellArt && diagram_->SourceWindow(g, s) == slot) {
                serien.insert(diagram_->SourceChannel(g, s));
            }
        }
    }
    // With no series of this source in the chart, nothing is recomputed or redrawn.
    if (serien.empty()) {
        return;
    }
    const bool updating = diagram_->Updating();
    diagram_->setUpdating(true);
    for (int s : serien) {
        const std::vector<double> y = werte(s);
        diagram_->UpdateSeries(quellArt, slot, s, zeiten, y);
    }
    diagram_->setUpdating(updating);
    // A zoomed time axis keeps its zoom and is only redrawn. Otherwise the view rescales to all
    // data.
    if (!diagram_->ZoomedX()) {
        diagram_->ZoomAll();
        diagram_->Refresh();
    } else {
        diagram_->Redraw();
    }
}

bool frm_Diagramm::zeigtQuelle(int quellArt, int slot) const {
    for (int g = 1; g <= diagram_->NumGroups(); ++g) {
        for (int s = 1; s <= diagram_->NumSeries(g); ++s) {
            if (diagram_->SourceKind(g, s) == quellArt && diagram_->SourceWindow(g, s) == slot) {
                return true;
            }
        }
    }
    return false;
}

bool frm_Diagramm::QuelleEntfernen(int quellArt, int slot, const std::vector<int>& nummern) {
    // A chart with no groups counts as empty, so the result is false.
    bool leer = diagram_->NumGroups() == 0;
    // From the back, so the numbers of the series still to look at stay valid.
    for (int g = diagram_->NumGroups(); g >= 1; --g) {
        for (int s = diagram_->NumSeries(g); s >= 1; --s) {
            if (diagram_->SourceKind(g, s) != quellArt || diagram_->SourceWindow(g, s) != slot) {
                continue;
            }
            const int nr = diagram_->SourceChannel(g, s);
            // An empty nummern removes every series of this source. Each removal sets leer from
            // RemoveSeries, so the last removal decides.
            if (nummern.empty() || std::find(nummern.begin(), nummern.end(), nr) != nummern.end()) {
                leer = !diagram_->RemoveSeries(g, s);
            } else {
                // A kept series moves down by the number of removed series below it. For example,
                // with nummern {2,4}, series 5 becomes 3 and series 3 becomes 2.
                const auto davor =
                    std::count_if(nummern.begin(), nummern.end(), [nr](int n) { return n < nr; });
                diagram_->SetSourceChannel(g, s, nr - static_cast<int>(davor));
            }
        }
    }
    CheckMenues();
    return !leer;
}

// New Diagram and the Function menu follow the host's state, Delete Labels shows only if the chart
// has labels, and Print shows only if a printer exists.
void frm_Diagramm::CheckMenues() {
    const DiagrammHost::Tastenstand t = host_.tasten();
    mnu_DNeuesDiagramm_->setEnabled(t.diagramm);
    mnu_DLabelsLoeschen_->setVisible(diagram_->HasLabels());
    mnu_DDrucken_->setVisible(shell().DruckerVorhanden);
    mnu_Funktion_->menuAction()->setVisible(t.funktion);
}

void frm_Diagramm::Form_Activate() {
    if (diagram_->CloseRequested()) {
        // After closing, the early return skips telling the host that the window was activated.
        schliessen_ = true;
        if (auto* sub = parentWidget(); sub != nullptr && sub->inherits("QMdiSubWindow")) {
            sub->close();
        } else {
            close();
        }
        return;
    }
    host_.diagrammAktiviert();
    CheckMenues();
    diagram_->Activated();
}

DruckAuftrag frm_Diagramm::Druckauftrag() {
    DruckAuftrag a;
    a.art = BerichtDiagramm;
    a.caption = windowTitle();
    a.myName = MyName();
    // The windows of the chart's series, each once, in the chart's order.
    std::vector<std::pair<int, int>> quellen;
    // Sources are collected without duplicates, in order of first appearance across groups and
    // series.
    for (int g = 1; g <= diagram_->NumGroups(); ++g) {
        for (int s = 1; s <= diagram_->NumSeries(g); ++s) {
            const std::pair<int, int> q{diagram_->SourceKind(g, s), diagram_->SourceWindow(g, s)};
            if (std::find(quellen.begin(), quellen.end(), q) == quellen.end()) {
                quellen.push_back(q);
            }
        }
    }
    // A source slot with no matching host window adds no header. A function source gets a header
    // with only its caption and logger false.
    const auto logger = host_.loggerQuellen();
    const auto funktionen = host_.funktionsQuellen();
    for (const auto& [art, slot] : quellen) {
        if (art == QuelleLogger) {
            for (const auto& l : logger) {
                if (l.slot == slot) {
                    a.quellen.push_back(LoggerKopfAus(*l.dokument, l.caption));
                }
            }
        } else {
            for (const auto& f : funktionen) {
                if (f.slot == slot) {
                    LoggerKopf k;
                    k.caption = f.caption;
                    k.logger = false;
                    a.quellen.push_back(k);
                }
            }
        }
    }
    // The lambda captures this, so it draws from this window's chart when the print dialog calls
    // it.
    a.diagramm = [this](QPainter& p, double links, double oben, double breite, double hoehe) {
        // The title is the report's own line; the chart leaves it out.
        const QString titel = diagram_->Titel();
        // The title is cleared only while printing and then restored, so the screen title is
        // unchanged afterwards.
        diagram_->setTitel(QString());
        const bool ok = diagram_->PrintToDestination(&p, links, oben, breite, hoehe);
        diagram_->setTitel(titel);
        return ok;
    };
    return a;
}

void frm_Diagramm::mnu_DDrucken_Click() {
    if (!befehlErlaubt()) {
        return;
    }
    frm_Print dialog(Druckauftrag(), window());
    // The dialog calls this after printing the diagram, so the on-screen chart is redrawn.
    dialog.nachDiagrammDruck = [this] { diagram_->Redraw(); };
    dialog.exec();
}

void frm_Diagramm::mnu_DKurvenHinzufuegen_Click() {
    if (!befehlErlaubt()) {
        return;
    }
    frm_DiagrammOeffnen dialog(host_, window());
    dialog.DiagrammNeuOeffnen = false;
    // MyIndex tells the dialog to add curves to this window instead of opening a new one.
    dialog.DiagrammIndex = MyIndex;
    dialog.exec();
    // The dialog may have added series or opened windows, so menu states are refreshed.
    CheckMenues();
}

void frm_Diagramm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The chart gets the new language base, and the event then goes on to QWidget.
        diagram_->SetLanguage(Sprachbasis());
    }
    QWidget::changeEvent(event);
}

void frm_Diagramm::closeEvent(QCloseEvent* event) {
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& reg = fensterregister().diagramme;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
    // The close is accepted in every case.
    event->accept();
}
