// The main window's child windows: creating the logger, function and diagram
// windows in their registry slots, finding them again, and arranging them.

#include "shell/MDI.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "base/Globales.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/frm_Logger.h"
#include "diagrams/frm_Diagramm.h"
#include "functions/frm_Funktion.h"
#include "reports/frm_Print.h"
#include "shell/Fensteranordnung.h"
#include "shell/MdiDateiHost.h"

namespace {

// AktivesLoggerFenster when no live logger window is open.
constexpr std::int16_t KeinLoggerFenster = 256;

// The print dialog on a window's report; the logger and function windows ask
// for it, as it lies layers above them.
void zeigeDruckdialog(DruckAuftrag auftrag, QWidget* fenster) {
    frm_Print dialog(std::move(auftrag), fenster->window());
    dialog.exec();
}

// Makes `menue` (a child window's Window menu) list the open child windows of
// `flaeche` below its own entries each time it opens, the active one ticked;
// choosing one brings that window to the front.
void FensterlisteEinrichten(QMenu* menue, QMdiArea* flaeche) {
    QObject::connect(menue, &QMenu::aboutToShow, menue, [menue, flaeche] {
        // The list is rebuilt on every opening, as windows come, go and change their titles.
        for (QAction* a : menue->actions()) {
            if (a->property("Fensterliste").toBool()) {
                menue->removeAction(a);
                a->deleteLater();
            }
        }
        const QList<QMdiSubWindow*> fenster = flaeche->subWindowList(QMdiArea::CreationOrder);
        if (fenster.isEmpty()) {
            return;
        }
        QAction* trenner = menue->addSeparator();
        trenner->setProperty("Fensterliste", true);
        int nummer = 0;
        for (QMdiSubWindow* sub : fenster) {
            ++nummer;
            const QString titel =
                sub->widget() != nullptr ? sub->widget()->windowTitle() : sub->windowTitle();
            // Numbers 1 to 9 take the accelerator, as window lists commonly do.
            const QString text = nummer <= 9 ? QStringLiteral("&%1 %2").arg(nummer).arg(titel)
                                             : QStringLiteral("%1 %2").arg(nummer).arg(titel);
            QAction* a = menue->addAction(text);
            a->setObjectName(QStringLiteral("mnu_AFenster_%1").arg(nummer));
            a->setProperty("Fensterliste", true);
            a->setCheckable(true);
            a->setChecked(sub == flaeche->activeSubWindow());
            QPointer<QMdiSubWindow> ziel(sub);
            QObject::connect(a, &QAction::triggered, flaeche, [flaeche, ziel] {
                if (ziel != nullptr) {
                    flaeche->setActiveSubWindow(ziel);
                }
            });
        }
    });
}

} // namespace

QMdiSubWindow* MDI::zeigeKind(QWidget* fenster) {
    QMdiSubWindow* sub = area_->addSubWindow(fenster);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* fensterMenue = fenster->findChild<QMenu*>(QStringLiteral("mnu_Ansicht"))) {
        FensterlisteEinrichten(fensterMenue, area_);
    }
    fenster->show();
    sub->show();
    return sub;
}

int MDI::OeffneLoggerFenster(const QString& caption, int adresse, bool automatisch) {
    return richteLoggerFensterEin(FreierLoggerPlatz(), caption, adresse, automatisch);
}

int MDI::LoggerFensterAnlegen(int slot, const QString& caption, int adresse) {
    return richteLoggerFensterEin(fensterregister().logger.platzNehmen(slot), caption, adresse, false);
}

int MDI::richteLoggerFensterEin(int slot, const QString& caption, int adresse, bool automatisch) {
    auto& reg = fensterregister().logger;
    auto& satz = reg.satz(slot);
    satz.Quelladresse = static_cast<std::int16_t>(adresse);
    satz.AutoreadFenster = automatisch;
    satz.Geaendert = false;
    satz.MesswertZaehler = 0;
    auto* f = new frm_Logger(*dateiHost_);
    connect(f, &frm_Logger::zustandGeaendert, this, &MDI::CheckMDIMenues);
    connect(f, &frm_Logger::FunktionsFensterAngefordert, this,
            [this] { OeffneFunktionsFenster(QString(), true, true); });
    connect(f, &frm_Logger::datenNeu, this, [this, f] { LoggerDatenNeu(f->MyIndex); });
    connect(f, &frm_Logger::geschlossen, this, [this](int s) { DiagrammQuelleGeschlossen(QuelleLogger, s); });
    connect(f, &frm_Logger::neuesDiagrammAngefordert, this, &MDI::NeuesDiagramm);
    connect(f, &frm_Logger::LoggerBefehlAngefordert, this, &MDI::LoggerBefehl);
    connect(f, &frm_Logger::NormsignalKonfigurationAngefordert, this,
            [this, f] { NormsignalKonfigurieren(f); });
    connect(f, &frm_Logger::HauptfensterBefehlAngefordert, this, &MDI::HauptfensterBefehl);
    connect(f, &frm_Logger::AnsichtAngefordert, this,
            [this](bool speichern) { speichern ? AnsichtSpeichern() : AnsichtOeffnen(); });
    connect(f, &frm_Logger::druckenAngefordert, this, [f] {
        // The settings grid as the window shows it, rows of height 0 left out.
        DruckAuftrag auftrag =
            LoggerDruckauftrag(f->dokument(), f->windowTitle(), f->exportFenster().einstellungsZeilen);
        auftrag.logger.seriennummer = f->seriennummer();
        zeigeDruckdialog(std::move(auftrag), f);
    });
    // A connection lives only as long as a window uses it: after a logger
    // window goes, the connection is checked (once the window is gone).
    connect(f, &QObject::destroyed, this, [this] {
        if (instanz() == this) {
            QTimer::singleShot(0, this, [this] {
                CheckSchnittstelle();
                CheckMDIMenues();
            });
        }
    });
    f->Filename = adresse == 256 ? caption : QString();
    f->MyIndex = slot;
    f->setProperty("Tag", QString::number(slot));
    f->setWindowTitle(caption);
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    if (adresse == 256 && !sub->isMaximized() && !sub->isMinimized()) {
        sub->resize(TwipsZuPixel(3000), sub->height());
    }
    return slot;
}

int MDI::OeffneFunktionsFenster(const QString& filename, bool bearbeitbar, bool neuAnlegen) {
    auto& reg = fensterregister().funktionen;
    const int slot = FreierFunktionsPlatz();
    auto& satz = reg.satz(slot);
    satz.Bearbeitbar = bearbeitbar;
    satz.NeuAnlegen = neuAnlegen;
    satz.Geaendert = true;
    auto* f = new frm_Funktion(*dateiHost_);
    connect(f, &frm_Funktion::zustandGeaendert, this, &MDI::CheckMDIMenues);
    connect(f, &QObject::destroyed, this, [this] {
        if (instanz() == this) {
            QTimer::singleShot(0, this, &MDI::CheckMDIMenues);
        }
    });
    connect(f, &frm_Funktion::geschlossen, this,
            [this](int s) { DiagrammQuelleGeschlossen(QuelleFunktion, s); });
    connect(f, &frm_Funktion::HauptfensterBefehlAngefordert, this, &MDI::HauptfensterBefehl);
    connect(f, &frm_Funktion::AnsichtAngefordert, this,
            [this](bool speichern) { speichern ? AnsichtSpeichern() : AnsichtOeffnen(); });
    connect(f, &frm_Funktion::druckenAngefordert, this,
            [f] { zeigeDruckdialog(FunktionsDruckauftrag(f->Daten(), f->windowTitle(), f->MyName()), f); });
    connect(f, &frm_Funktion::neuesDiagrammAngefordert, this, &MDI::NeuesDiagramm);
    connect(f, &frm_Funktion::LoggerBefehlAngefordert, this, &MDI::LoggerBefehl);
    connect(f, &frm_Funktion::datenNeu, this, [this, f] { FunktionsDatenNeu(f->MyIndex); });
    connect(f, &frm_Funktion::serienEntfernt, this, [this, f](const std::vector<int>& nummern) {
        DiagrammQuelleGeschlossen(QuelleFunktion, f->MyIndex, nummern);
    });
    f->Filename = filename;
    f->MyIndex = slot;
    f->setWindowTitle(filename.isEmpty() ? LadeText(30) + QLatin1Char(' ') + QString::number(slot)
                                         : filename);
    f->setzeMyName(f->windowTitle());
    f->setProperty("Tag", QString::number(slot));
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    if (!sub->isMaximized() && !sub->isMinimized()) {
        sub->resize(std::max(sub->width(), TwipsZuPixel(3500)), sub->height());
    }
    f->CheckMenues();
    if (neuAnlegen) {
        f->Anlegen();
    }
    return slot;
}

int MDI::OeffneDiagrammFenster(const QString& titel) {
    auto& reg = fensterregister().diagramme;
    const int slot = FreierDiagrammPlatz();
    auto* f = new frm_Diagramm(*this);
    f->MyIndex = slot;
    f->setWindowTitle(LadeText(10) + QLatin1Char(' ') + QString::number(slot));
    f->setMyName(titel);
    f->setProperty("Tag", QString::number(slot));
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    // A chart needs room: two thirds of the main window's area to start
    // with, kept inside that area.
    if (!sub->isMaximized()) {
        const QSize flaeche = area_->viewport()->size();
        sub->resize(std::max(sub->width(), flaeche.width() * 2 / 3),
                    std::max(sub->height(), flaeche.height() * 2 / 3));
        sub->move(std::max(0, std::min(sub->x(), flaeche.width() - sub->width())),
                  std::max(0, std::min(sub->y(), flaeche.height() - sub->height())));
    }
    return slot;
}

frm_Logger* MDI::loggerFenster(int slot) const {
    const auto& reg = fensterregister().logger;
    return reg.belegt(slot) ? qobject_cast<frm_Logger*>(reg.fenster(slot)) : nullptr;
}

frm_Funktion* MDI::funktionsFenster(int slot) const {
    const auto& reg = fensterregister().funktionen;
    return reg.belegt(slot) ? qobject_cast<frm_Funktion*>(reg.fenster(slot)) : nullptr;
}

frm_Diagramm* MDI::diagrammFenster(int slot) const {
    const auto& reg = fensterregister().diagramme;
    return reg.belegt(slot) ? qobject_cast<frm_Diagramm*>(reg.fenster(slot)) : nullptr;
}

QWidget* MDI::aktivesKind() const {
    QMdiSubWindow* sub = area_->currentSubWindow();
    return sub != nullptr ? sub->widget() : nullptr;
}

bool MDI::istLiveLoggerFenster(int slot) const {
    return loggerFenster(slot) != nullptr && fensterregister().logger.satz(slot).Quelladresse != DateiAdresse;
}

std::int16_t MDI::hoechstesLiveLoggerFenster() const {
    for (int i = fensterregister().logger.obereGrenze(); i >= 1; --i) {
        if (istLiveLoggerFenster(i)) {
            return static_cast<std::int16_t>(i);
        }
    }
    return KeinLoggerFenster;
}

std::int16_t MDI::AktivesLoggerFenster() const {
    return shell().AktivesLoggerFenster;
}

void MDI::nachVorne(QWidget* fenster) {
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() == fenster) {
            if (sub->isMinimized()) {
                sub->showNormal();
            }
            area_->setActiveSubWindow(sub);
        }
    }
}

void MDI::kacheln(bool nebeneinander) {
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->isVisible() && !sub->isMinimized()) {
            fenster << sub;
        }
    }
    const int n = static_cast<int>(fenster.size());
    const QRect r = area_->viewport()->rect();
    for (int i = 0; i < n; ++i) {
        fenster[i]->showNormal();
        fenster[i]->setGeometry(KachelRechteck(r, i, n, nebeneinander));
    }
}

void MDI::symboleAnordnen() {
    int x = 0;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->isMinimized()) {
            sub->move(x, area_->viewport()->height() - sub->height());
            x += sub->width();
        }
    }
}
