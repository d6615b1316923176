#include "shell/MdiAnsicht.h"

#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Twips.h"
#include "base/frm_WaitProgress.h"
#include "connection/frm_ConfigAnschluss.h"
#include "connection/frm_Logger.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"
#include "functions/frm_Funktion.h"
#include "shell/MDI.h"
#include "views/AnsichtAblauf.h"

#include <plotctl/Diagram.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

namespace {

int twips(int pixel) {
    return static_cast<int>(std::lround(PixelZuTwips(pixel)));
}

QMdiSubWindow* rahmen(QWidget* fenster) {
    return fenster != nullptr ? qobject_cast<QMdiSubWindow*>(fenster->parentWidget()) : nullptr;
}

// The rectangle moved and, where it must, shrunk into the area, so that a
// window saved on a larger screen comes back where the user can reach it.
QRect inFlaeche(QRect r, const QRect& flaeche) {
    r.setWidth(std::clamp(r.width(), 1, std::max(1, flaeche.width())));
    r.setHeight(std::clamp(r.height(), 1, std::max(1, flaeche.height())));
    r.moveLeft(std::clamp(r.left(), flaeche.left(), flaeche.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), flaeche.top(), flaeche.bottom() + 1 - r.height()));
    return r;
}

QRect ausPlatz(const FensterPlatz& p, const QRect& bisher) {
    // Values the file does not have, or that no window can have, keep the current ones.
    const auto px = [](const std::optional<int>& twips, int vorgabe, int grenze) {
        return twips && *twips >= grenze ? TwipsZuPixel(*twips) : vorgabe;
    };
    return {px(p.links, bisher.x(), -9998), px(p.oben, bisher.y(), -9998), px(p.breite, bisher.width(), 1),
            px(p.hoehe, bisher.height(), 1)};
}

} // namespace

// ---------------------------------------------------------------- the main window's commands

void MDI::AnsichtOeffnen() {
    ::AnsichtOeffnen(*ansicht_);
    CheckSchnittstelle();
    CheckMDIMenues();
}

void MDI::AnsichtSpeichern() {
    ::AnsichtSpeichern(*ansicht_);
}

// ---------------------------------------------------------------- saving

FensterPlatz MdiAnsicht::platzVon(QWidget* fenster) const {
    FensterPlatz p;
    QWidget* w = rahmen(fenster) != nullptr ? rahmen(fenster) : fenster;
    p.zustand = w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0;
    const QRect r = p.zustand == 0 ? w->geometry() : w->normalGeometry();
    p.links = twips(r.x());
    p.oben = twips(r.y());
    p.breite = twips(r.width());
    p.hoehe = twips(r.height());
    return p;
}

FensterPlatz MdiAnsicht::hauptfensterPlatz() {
    return platzVon(mdi_);
}

std::vector<AnsichtLogger> MdiAnsicht::loggerFenster() {
    std::vector<AnsichtLogger> liste;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Logger* f = mdi_->loggerFenster(i);
        if (f == nullptr) {
            continue;
        }
        const LoggerDokument& d = f->dokument();
        AnsichtLogger l;
        l.slot = i;
        l.name = d.MyName();
        if (f->zeigtDatei()) {
            l.pfad = f->windowTitle();
            l.adresse = d.P_Basisadresse();
        } else {
            l.adresse = reg.satz(i).Quelladresse;
        }
        auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("Register"));
        l.tab = tabs != nullptr ? tabs->currentIndex() : 0;
        l.daten = d.P_Daten_Datensaetze();
        l.platz = platzVon(f);
        l.mehrfach = d.Info_LoggerMehrfach;
        l.mehrfachNr = d.Info_LMA_AufzeichnungsIndex;
        liste.push_back(l);
    }
    return liste;
}

std::vector<AnsichtFunktion> MdiAnsicht::funktionsFenster() {
    std::vector<AnsichtFunktion> liste;
    const auto& reg = fensterregister().funktionen;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Funktion* f = mdi_->funktionsFenster(i);
        if (f == nullptr) {
            continue;
        }
        AnsichtFunktion a;
        a.slot = i;
        if (f->P_Daten_Datei()) {
            a.pfad = f->windowTitle();
        } else {
            a.name = f->MyName();
            for (std::int32_t j = 1; j <= f->P_Daten_Serien(); ++j) {
                a.reihen.push_back(f->Daten().serie(j).definition);
            }
        }
        auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("Register"));
        a.tab = tabs != nullptr ? tabs->currentIndex() : 0;
        a.daten = f->P_Daten_Datensaetze();
        a.platz = platzVon(f);
        liste.push_back(a);
    }
    return liste;
}

std::vector<AnsichtDiagramm> MdiAnsicht::diagrammFenster() {
    std::vector<AnsichtDiagramm> liste;
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Diagramm* f = mdi_->diagrammFenster(i);
        if (f == nullptr) {
            continue;
        }
        const plotctl::Diagram* c = f->Diagram1();
        AnsichtDiagramm g;
        g.platz = platzVon(f);
        g.toolbar = c->ToolbarVisible();
        bool gezoomt = false;
        for (int gruppe = 1; gruppe <= c->NumGroups(); ++gruppe) {
            for (int s = 1; s <= c->NumSeries(gruppe); ++s) {
                g.kurven.push_back({c->SourceWindow(gruppe, s), c->SourceChannel(gruppe, s),
                                    c->SourceKind(gruppe, s) == QuelleFunktion ? 1 : 0});
            }
            // A zoomed time axis is kept with each group's range at the time.
            if (c->Zoomed(gruppe) || c->ZoomedX()) {
                gezoomt = true;
                g.zooms.push_back({gruppe, c->Ymin(gruppe), c->Ymax(gruppe)});
            }
        }
        if (gezoomt || c->ZoomedX()) {
            g.xmin = AnsichtDatumText(c->Tmin());
            g.xmax = AnsichtDatumText(c->Tmax());
        }
        g.name = f->MyName();
        g.cursor = c->CursorOn();
        g.legende = c->LegendOn();
        g.symbole = c->SymbolsOn();
        g.xall = !c->ZoomedX();
        for (int l = 1; l <= std::min(c->LabelCount(), AnsichtMaxLabels); ++l) {
            g.labels.push_back({c->LabelText(l), c->LabelGroup(l), c->LabelSeries(l), c->LabelPoint(l)});
        }
        liste.push_back(g);
    }
    return liste;
}

QString MdiAnsicht::verbindungsName() {
    if (verbindung().VerbindungOffen && !verbindung().AnschlussName.isEmpty()) {
        return verbindung().AnschlussName;
    }
    return frm_ConfigAnschluss::GewaehlteVerbindung();
}

int MdiAnsicht::verbindungsPort() {
    int port = 0;
    frm_ConfigAnschluss::GewaehlteVerbindung(&port);
    return port;
}

// ---------------------------------------------------------------- restoring

void MdiAnsicht::platziere(QWidget* fenster, const FensterPlatz& platz) {
    QMdiSubWindow* sub = rahmen(fenster);
    if (sub == nullptr) {
        return;
    }
    if (platz.zustand == 1) {
        sub->showMinimized();
        return;
    }
    if (platz.zustand == 2) {
        sub->showMaximized();
        return;
    }
    sub->showNormal();
    sub->setGeometry(inFlaeche(ausPlatz(platz, sub->geometry()), mdi_->mdiArea()->viewport()->rect()));
}

void MdiAnsicht::hauptfensterPlatzieren(const FensterPlatz& platz) {
    if (platz.zustand == 1) {
        mdi_->showMinimized();
        return;
    }
    if (platz.zustand == 2) {
        mdi_->showMaximized();
        return;
    }
    mdi_->showNormal();
    QScreen* schirm = mdi_->screen() != nullptr ? mdi_->screen() : QGuiApplication::primaryScreen();
    QRect r = ausPlatz(platz, mdi_->geometry());
    if (schirm != nullptr) {
        r = inFlaeche(r, schirm->availableGeometry());
    }
    mdi_->resize(r.size());
    mdi_->move(r.topLeft());
}

bool MdiAnsicht::schliesse(QWidget* fenster) {
    QMdiSubWindow* sub = rahmen(fenster);
    return sub != nullptr ? sub->close() : fenster->close();
}

bool MdiAnsicht::alleFensterSchliessen() {
    auto& reg = fensterregister();
    // Windows that may refuse (their user keeps unsaved data) go first, so a
    // refusal leaves the diagrams as they were.
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        if (frm_Funktion* f = mdi_->funktionsFenster(i); f != nullptr && !schliesse(f)) {
            return false;
        }
    }
    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        if (frm_Logger* f = mdi_->loggerFenster(i); f != nullptr && !schliesse(f)) {
            return false;
        }
    }
    for (int i = 1; i <= reg.diagramme.obereGrenze(); ++i) {
        if (frm_Diagramm* f = mdi_->diagrammFenster(i)) {
            schliesse(f);
        }
    }
    // The closed windows are deleted before their slots are taken again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (reg.logger.irgendeinBelegt() || reg.funktionen.irgendeinBelegt()) {
        return false;
    }
    reg.logger.zuruecksetzen();
    reg.funktionen.zuruecksetzen();
    reg.diagramme.zuruecksetzen();
    // No window uses the connection any more: it closes.
    mdi_->CheckSchnittstelle();
    return true;
}

std::int16_t MdiAnsicht::verbindungOeffnen(const QString& name, bool& gefunden) {
    return frm_ConfigAnschluss::OeffneVerbindungNachName(name, gefunden);
}

int MdiAnsicht::liveLoggerFensterOeffnen(int slot, const QString& caption, std::int16_t adresse) {
    const int platz = mdi_->LoggerFensterAnlegen(slot, caption, adresse);
    frm_Logger* f = mdi_->loggerFenster(platz);
    if (f == nullptr) {
        return 0;
    }
    if (!f->LoggerOeffnen()) {
        f->Entladen();
        return 0;
    }
    shell().AktivesLoggerFenster = static_cast<std::int16_t>(platz);
    mdi_->CheckMDIMenues();
    return platz;
}

int MdiAnsicht::loggerDateiOeffnen(const QString& pfad) {
    const QString caption = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    const int slot = mdi_->OeffneLoggerFenster(caption, DateiAdresse, false);
    frm_Logger* f = mdi_->loggerFenster(slot);
    if (f == nullptr) {
        return 0;
    }
    if (!f->DateiLaden()) {
        f->Entladen();
        return 0;
    }
    return slot;
}

void MdiAnsicht::loggerNameSetzen(int slot, const QString& name) {
    if (frm_Logger* f = mdi_->loggerFenster(slot)) {
        f->setzeAnzeigename(name);
        fensterregister().logger.satz(slot).Geaendert = false;
    }
}

void MdiAnsicht::loggerFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) {
    frm_Logger* f = mdi_->loggerFenster(slot);
    if (f == nullptr) {
        return;
    }
    auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    if (tabs != nullptr && tab >= 0 && tab < tabs->count() && tabs->isTabVisible(tab)) {
        tabs->setCurrentIndex(tab);
    }
    platziere(f, platz);
}

bool MdiAnsicht::loggerHatDaten(int slot) {
    frm_Logger* f = mdi_->loggerFenster(slot);
    return f != nullptr && f->dokument().P_Daten_Datensaetze() > 0;
}

void MdiAnsicht::loggerLesen() {
    mdi_->LoggerLesen();
}

int MdiAnsicht::funktionsDateiOeffnen(const QString& pfad) {
    const QString caption = QDir::cleanPath(QFileInfo(pfad).absoluteFilePath());
    const int slot = mdi_->OeffneFunktionsFenster(caption, false, false);
    frm_Funktion* f = mdi_->funktionsFenster(slot);
    if (f == nullptr) {
        return 0;
    }
    if (!f->DateiLaden()) {
        funktionsFensterSchliessen(slot);
        return 0;
    }
    return slot;
}

int MdiAnsicht::funktionsFensterAnlegen() {
    return mdi_->OeffneFunktionsFenster(QString(), true, false);
}

int MdiAnsicht::funktionsReiheHinzufuegen(int slot, const FunktionsDefinition& definition) {
    frm_Funktion* f = mdi_->funktionsFenster(slot);
    return f != nullptr ? f->SerieHinzufuegen(definition) : 794;
}

void MdiAnsicht::funktionsNameSetzen(int slot, const QString& name) {
    if (frm_Funktion* f = mdi_->funktionsFenster(slot)) {
        f->setzeMyName(name);
    }
}

void MdiAnsicht::funktionsFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) {
    frm_Funktion* f = mdi_->funktionsFenster(slot);
    if (f == nullptr) {
        return;
    }
    auto* tabs = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    if (tabs != nullptr && tab >= 0 && tab < tabs->count()) {
        tabs->setCurrentIndex(tab);
    }
    platziere(f, platz);
}

void MdiAnsicht::funktionsFensterSchliessen(int slot) {
    frm_Funktion* f = mdi_->funktionsFenster(slot);
    if (f == nullptr) {
        return;
    }
    // A window that could not be rebuilt holds nothing worth asking about.
    fensterregister().funktionen.freigeben(slot);
    QWidget* w = rahmen(f) != nullptr ? static_cast<QWidget*>(rahmen(f)) : f;
    w->hide();
    w->deleteLater();
}

int MdiAnsicht::diagrammAnlegen(const QString& titel) {
    return mdi_->OeffneDiagrammFenster(titel);
}

void MdiAnsicht::diagrammPlatzieren(int slot, const FensterPlatz& platz) {
    if (frm_Diagramm* f = mdi_->diagrammFenster(slot)) {
        platziere(f, platz);
    }
}

void MdiAnsicht::diagrammZeichnen(int slot, bool an) {
    if (frm_Diagramm* f = mdi_->diagrammFenster(slot)) {
        f->Diagram1()->setUpdating(!an);
        if (an) {
            f->Diagram1()->Refresh();
        }
    }
}

bool MdiAnsicht::diagrammReiheHinzufuegen(int slot, int art, int quellSlot, int serie, double& erst,
                                          double& letzt) {
    frm_Diagramm* d = mdi_->diagrammFenster(slot);
    if (d == nullptr) {
        return false;
    }
    DiagrammReihe reihe;
    if (art == QuelleFunktion) {
        frm_Funktion* f = mdi_->funktionsFenster(quellSlot);
        if (f == nullptr || f->P_Daten_Datensaetze() <= 0 || serie < 1 || serie > f->P_Daten_Serien()) {
            return false;
        }
        reihe = FunktionsReihe(f->Daten(), f->windowTitle(), quellSlot, serie);
    } else {
        frm_Logger* f = mdi_->loggerFenster(quellSlot);
        if (f == nullptr) {
            return false;
        }
        const LoggerDokument& doc = f->dokument();
        if (doc.P_Daten_Datensaetze() <= 0 || serie < 1 || serie > doc.P_Daten_Serien()) {
            return false;
        }
        reihe = LoggerReihe(doc, quellSlot, serie);
    }
    if (reihe.zeiten.empty() || !d->ZeigeDiagramm(reihe)) {
        return false;
    }
    erst = reihe.zeiten.front();
    letzt = reihe.zeiten.back();
    return true;
}

bool MdiAnsicht::diagrammHatReihen(int slot) {
    frm_Diagramm* f = mdi_->diagrammFenster(slot);
    return f != nullptr && (f->NumSeries(1) > 0 || f->NumSeries(2) > 0);
}

void MdiAnsicht::diagrammOptionen(int slot, bool cursor, bool legende, bool symbole, bool toolbar) {
    frm_Diagramm* f = mdi_->diagrammFenster(slot);
    if (f == nullptr) {
        return;
    }
    plotctl::Diagram* c = f->Diagram1();
    if (c->CursorOn() != cursor) {
        c->ToggleCursor();
    }
    if (c->LegendOn() != legende) {
        c->ToggleLegend();
    }
    c->SetSymbols(symbole);
    c->setToolbarVisible(toolbar);
    if (auto* menue = f->findChild<QAction*>(QStringLiteral("mnu_DToolbar"))) {
        menue->setChecked(toolbar);
    }
}

void MdiAnsicht::diagrammZoom(int slot, int gruppe, double tmin, double tmax, double ymin, double ymax) {
    if (frm_Diagramm* f = mdi_->diagrammFenster(slot)) {
        f->ZoomErweitert(gruppe, tmin, tmax, ymin, ymax);
    }
}

void MdiAnsicht::diagrammLabel(int slot, int gruppe, int serie, int punkt, const QString& text) {
    if (frm_Diagramm* f = mdi_->diagrammFenster(slot)) {
        f->Diagram1()->SetLabel(gruppe, serie, punkt, text);
        f->CheckMenues();
    }
}

void MdiAnsicht::diagrammSchliessen(int slot) {
    if (frm_Diagramm* f = mdi_->diagrammFenster(slot)) {
        schliesse(f);
    }
}

void MdiAnsicht::fortschritt(const QString& titel, int prozent) {
    frm_WaitProgress& w = frm_WaitProgress::instanz(mdi_);
    w.setWindowTitle(titel);
    w.lbl_Rest()->clear();
    w.ProgressBar()->show();
    w.ProgressBar()->setRange(0, 100);
    w.ProgressBar()->setValue(prozent);
    w.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MdiAnsicht::fortschrittSchliessen() {
    if (frm_WaitProgress::vorhanden()) {
        frm_WaitProgress::instanz().hide();
    }
}
