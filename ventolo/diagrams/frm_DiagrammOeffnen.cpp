/*
 * A dialog that picks curves from logger and function windows and either opens a new diagram
 * window (DiagrammIndex 0) or adds them to the window in slot DiagrammIndex. The caller sets
 * DiagrammNeuOeffnen and DiagrammIndex before exec. Laden runs at first show and fills the Kurven
 * picker with one group per source that has data. It records each group's (kind, slot) in gruppen_
 * in the same order, so picker group g maps to gruppen_[g-1]. btn_Ok_Click builds a DiagrammReihe
 * for each checked curve, opens the target window on the first series found, adds the series under
 * one Updating bracket and shows progress.
 */
#include "diagrams/frm_DiagrammOeffnen.h"

#include "base/Globales.h"
#include "base/Texte.h"
#include "base/frm_WaitProgress.h"
#include "diagrams/DiagrammHost.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"

#include <choicectl/Kurven.h>
#include <plotctl/Diagram.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frm_DiagrammOeffnen::frm_DiagrammOeffnen(DiagrammHost& host, QWidget* parent)
    : QDialog(parent), host_(host), kurven_(new Kurven(this)), txt_Name_(new QLabel(LadeText(934), this)),
      txb_Name_(new QLineEdit(this)), btn_Ok_(new QPushButton(LadeText(200), this)) {
    setObjectName(QStringLiteral("frm_DiagrammOeffnen"));
    kurven_->setObjectName(QStringLiteral("Kurven1"));
    txt_Name_->setObjectName(QStringLiteral("txt_Name"));
    txb_Name_->setObjectName(QStringLiteral("txb_Name"));
    btn_Ok_->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok_->setDefault(true);
    auto* abbrechen = new QPushButton(LadeText(201), this);
    abbrechen->setObjectName(QStringLiteral("btn_Cancel"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(kurven_, 1);
    auto* name = new QHBoxLayout();
    name->addWidget(txt_Name_);
    name->addWidget(txb_Name_, 1);
    l->addLayout(name);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok_);
    knoepfe->addWidget(abbrechen);
    l->addLayout(knoepfe);

    connect(btn_Ok_, &QPushButton::clicked, this, &frm_DiagrammOeffnen::btn_Ok_Click);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

frm_DiagrammOeffnen::~frm_DiagrammOeffnen() = default;

// Loading waits for the first show, so DiagrammIndex, set after construction, is already in
// effect. geladen_ keeps later shows from loading again.
void frm_DiagrammOeffnen::showEvent(QShowEvent* event) {
    if (!geladen_) {
        geladen_ = true;
        Laden();
    }
    QDialog::showEvent(event);
}

void frm_DiagrammOeffnen::Laden() {
    // Text 11 titles a new diagram and text 12 titles adding curves. An existing window's name
    // cannot be edited.
    setWindowTitle(LadeText(DiagrammIndex == 0 ? 11 : 12));
    txb_Name_->setReadOnly(DiagrammIndex != 0);
    if (DiagrammIndex == 0) {
        txb_Name_->setText(LadeText(10) + QLatin1Char(' ') + QString::number(NaechsterDiagrammPlatz()));
    } else if (frm_Diagramm* d = host_.diagrammFenster(DiagrammIndex)) {
        txb_Name_->setText(d->windowTitle());
    }
    kurven_->Init(Sprachbasis(), LadeText(902), LadeText(914));
    versionstexte().Kurvenauswahl = kurven_->VersionString();

    QStringList logger, funktionen;
    gruppen_.clear();
    for (const auto& q : host_.loggerQuellen()) {
        // Sources without a document or without records get no group, so they never enter gruppen_
        // and the mapping stays aligned.
        if (q.dokument == nullptr || q.dokument->P_Daten_Datensaetze() <= 0) {
            continue;
        }
        QStringList eintraege;
        // The picker holds ten curves per group.
        const int serien = std::min(q.dokument->P_Daten_Serien(), Kurven::MaxKurven);
        for (int s = 1; s <= serien; ++s) {
            eintraege << q.dokument->P_Bezeichner(s) + QStringLiteral(" [") + q.dokument->P_Daten_Einheit(s) +
                             QLatin1Char(']');
        }
        kurven_->AddItem(q.caption, serien, eintraege);
        gruppen_.emplace_back(QuelleLogger, q.slot);
        logger << q.caption;
    }
    for (const auto& q : host_.funktionsQuellen()) {
        // A function source also needs at least one series.
        if (q.daten == nullptr || q.daten->P_Daten_Datensaetze() <= 0 || q.daten->P_Daten_Serien() <= 0) {
            continue;
        }
        QStringList eintraege;
        const int serien = std::min(q.daten->P_Daten_Serien(), Kurven::MaxKurven);
        for (int s = 1; s <= serien; ++s) {
            eintraege << q.daten->P_Daten_Messart(s) + QStringLiteral(" [") + q.daten->P_Daten_Einheit(s) +
                             QLatin1Char(']');
        }
        kurven_->AddItem(q.caption, serien, eintraege);
        gruppen_.emplace_back(QuelleFunktion, q.slot);
        funktionen << q.caption;
    }
    // Every curve starts checked.
    for (int g = 1; g <= kurven_->Loggercount(); ++g) {
        for (int k = 1; k <= kurven_->Kurvencount(g); ++k) {
            kurven_->setItem(g, k, true);
        }
    }
    if (DiagrammIndex == 0) {
        txb_Name_->setText(DiagrammNamensVorschlag(NaechsterDiagrammPlatz(), logger, funktionen));
    }
    // With no source offered, OK stays disabled and only Cancel closes.
    btn_Ok_->setEnabled(!gruppen_.empty());
    adjustSize();
}

void frm_DiagrammOeffnen::btn_Ok_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog is hidden while the series are built, and accept below ends it.
    hide();
    int angekreuzt = 0;
    for (int g = 1; g <= kurven_->Loggercount(); ++g) {
        for (int k = 1; k <= kurven_->Kurvencount(g); ++k) {
            angekreuzt += kurven_->Item(g, k) ? 1 : 0;
        }
    }
    // With nothing checked, no window is opened and the dialog just accepts.
    if (angekreuzt > 0) {
        frm_WaitProgress& w = frm_WaitProgress::instanz(parentWidget());
        w.setWindowTitle(LadeText(258));
        w.lbl_Rest()->clear();
        w.setShowCancel(false);
        w.ProgressBar()->show();
        w.setzeFortschritt(10);
        w.show();
        // Null for a new diagram. The window is then opened only when the first series is actually
        // found.
        frm_Diagramm* diagramm = DiagrammIndex != 0 ? host_.diagrammFenster(DiagrammIndex) : nullptr;
        bool updatingGesetzt = false;
        bool updatingVorher = false;
        int fertig = 0;
        const auto logger = host_.loggerQuellen();
        const auto funktionen = host_.funktionsQuellen();
        for (int g = 1; g <= kurven_->Loggercount(); ++g) {
            const auto [art, slot] = gruppen_[static_cast<std::size_t>(g - 1)];
            for (int k = 1; k <= kurven_->Kurvencount(g); ++k) {
                if (!kurven_->Item(g, k)) {
                    continue;
                }
                DiagrammReihe reihe;
                bool gefunden = false;
                if (art == QuelleLogger) {
                    for (const auto& q : logger) {
                        // The loop does not stop at a match, so if several sources share a slot,
                        // the last one wins.
                        if (q.slot == slot) {
                            reihe = LoggerReihe(*q.dokument, slot, k);
                            gefunden = true;
                        }
                    }
                } else {
                    for (const auto& q : funktionen) {
                        if (q.slot == slot) {
                            reihe = FunktionsReihe(*q.daten, q.caption, slot, k);
                            gefunden = true;
                        }
                    }
                }
                if (!gefunden) {
                    continue;
                }
                if (diagramm == nullptr) {
                    // The host opens a window named from the name field and returns its slot,
                    // which replaces DiagrammIndex.
                    DiagrammIndex = host_.OeffneDiagrammFenster(txb_Name_->text());
                    diagramm = host_.diagrammFenster(DiagrammIndex);
                    if (diagramm == nullptr) {
                        break;
                    }
                }
                w.setWindowTitle(diagramm->windowTitle() + QStringLiteral(": ") + LadeText(258));
                host_.nachVorne(diagramm);
                // Updating is saved from the window once and held true for the whole batch. The
                // nested ZeigeDiagramm calls restore it to true, so the chart is drawn once at the
                // end.
                if (!updatingGesetzt) {
                    updatingGesetzt = true;
                    updatingVorher = diagramm->Diagram1()->Updating();
                    diagramm->Diagram1()->setUpdating(true);
                }
                diagramm->ZeigeDiagramm(reihe);
                ++fertig;
                // The bar runs from 10 to 98. For example, with 4 checked curves it shows 32, 54,
                // 76 and 98. Curves that are skipped leave it short of 98.
                w.setzeFortschritt(10 + fertig * 88 / angekreuzt);
            }
        }
        // The earlier Updating value is restored, and one ZoomAll rescales to all the added data.
        if (diagramm != nullptr && updatingGesetzt) {
            diagramm->Diagram1()->setUpdating(updatingVorher);
            diagramm->Diagram1()->ZoomAll();
        }
        w.hide();
    }
    QApplication::restoreOverrideCursor();
    accept();
}
