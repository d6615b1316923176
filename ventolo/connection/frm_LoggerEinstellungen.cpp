#include "connection/frm_Logger.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerSteuerung.h"
#include "documents/StatistikAnsicht.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// The settings tab of the logger window: its grid, read from a live logger
// when first shown, and the edit box that writes a changed value back.

namespace {

QFrame* legendeEinstellungen(QWidget* eltern, const QColor& editierbarFarbe, const QColor& festFarbe) {
    auto* rahmen = new QFrame(eltern);
    rahmen->setObjectName(QStringLiteral("frm_Legende_1"));
    auto* l = new QHBoxLayout(rahmen);
    const auto muster = [rahmen](const QString& text, const QColor& farbe) {
        auto* label = new QLabel(text, rahmen);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, farbe);
        label->setPalette(p);
        return label;
    };
    auto* editierbar = muster(LadeText(380), editierbarFarbe);
    auto* fest = muster(LadeText(381), festFarbe);
    l->addWidget(editierbar);
    l->addWidget(fest);
    l->addStretch();
    return rahmen;
}

} // namespace

void frm_Logger::einstellungenLesen() {
    if (!istLiveGeoeffnet()) {
        return;
    }
    live_->titel = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    live_->Register_EinstellungenLesen();
    QApplication::restoreOverrideCursor();
    ZeigeGeraet();
    ZeigeSchalter();
    Register_EinstellungenZeigeWerte();
}

QWidget* frm_Logger::baueEinstellungen() {
    auto* einstellungen = new QWidget(register_);
    einstellungen->setObjectName(QStringLiteral("tab_Einstellungen"));
    auto* le = new QVBoxLayout(einstellungen);
    grd_Einstellungen_ = NeuesGitter("grd_Einstellungen", einstellungen);
    grd_Einstellungen_->setSelectionMode(QAbstractItemView::NoSelection);
    grd_Einstellungen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Einstellungen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Einstellungen_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    le->addWidget(grd_Einstellungen_);
    baueSchalter(einstellungen, le);
    // Cells that cannot be edited have the read-only colour of the settings.
    const std::uint32_t bgr = LeseFensterEinstellungen().nurLeseFarbe;
    QPalette p = grd_Einstellungen_->palette();
    p.setColor(QPalette::Base, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    grd_Einstellungen_->setPalette(p);
    legende_[1] = legendeEinstellungen(einstellungen, txb_Kommentar_->palette().color(QPalette::Base),
                                       p.color(QPalette::Base));
    le->addWidget(legende_[1]);
    le->addStretch();

    // The edit box lies over the edited cell.
    txb_Edit_ = new QLineEdit(grd_Einstellungen_->viewport());
    txb_Edit_->setObjectName(QStringLiteral("txb_Edit"));
    txb_Edit_->setMaxLength(40);
    txb_Edit_->hide();
    // A cell takes the edit box when the mouse is released over it.
    connect(grd_Einstellungen_, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grd_Einstellungen_MouseUp(zeile, spalte); });
    // Enter, or leaving the box for another control of the window (see
    // eventFilter); another application taking the focus is no leaving.
    connect(txb_Edit_, &QLineEdit::returnPressed, this, [this] { txb_Edit_Schreiben(); });
    txb_Edit_->installEventFilter(this);

    einstellungsEditor_.aendernVorbereiten = [this] { return einstellungAendernVorbereiten(); };
    return einstellungen;
}

void frm_Logger::einstellungenErstmalsLesen() {
    if (!liveGeoeffnet_ || zeigtDatei() || (dokument_.EinstellungenGeladen && live_->schalter.gelesen)) {
        return;
    }
    einstellungenLesen();
}

void frm_Logger::Register_EinstellungenZeigeWerte() {
    einstellungenZeichnen_ = true;
    // The alarm limits may have changed, and the excursions with them.
    if (statistik_ != nullptr) {
        statistik_->datenGeaendert();
    }
    const bool live = liveGeoeffnet_ && !dokument_.P_DatenDatei();
    einstellungsGitter_ = EinstellungenTexte(dokument_, live);
    const EinstellungsGitter& g = einstellungsGitter_;
    grd_Einstellungen_->setColumnCount(static_cast<int>(g.spalten.size()));
    grd_Einstellungen_->setRowCount(EinstellungsZeilen);
    for (int spalte = 0; spalte < static_cast<int>(g.spalten.size()); ++spalte) {
        for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
            SetzeZelle(grd_Einstellungen_, zeile, spalte,
                       g.spalten[static_cast<std::size_t>(spalte)][static_cast<std::size_t>(zeile)]);
            if (spalte > 0) {
                grd_Einstellungen_->item(zeile, spalte)->setTextAlignment(Qt::AlignCenter);
            }
        }
    }
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        grd_Einstellungen_->setRowHidden(zeile, !g.zeileSichtbar[static_cast<std::size_t>(zeile)]);
    }
    grd_Einstellungen_->resizeColumnsToContents();
    grd_Einstellungen_->resizeRowsToContents();
    // The grid is exactly as large as its cells; the tab grows with it.
    int breite = 2 * grd_Einstellungen_->frameWidth();
    for (int spalte = 0; spalte < grd_Einstellungen_->columnCount(); ++spalte) {
        grd_Einstellungen_->setColumnWidth(spalte,
                                           grd_Einstellungen_->columnWidth(spalte) + TwipsZuPixel(100));
        breite += grd_Einstellungen_->columnWidth(spalte);
    }
    int hoehe = 2 * grd_Einstellungen_->frameWidth();
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        if (!grd_Einstellungen_->isRowHidden(zeile)) {
            hoehe += grd_Einstellungen_->rowHeight(zeile);
        }
    }
    grd_Einstellungen_->setFixedSize(breite, hoehe);
    // A file window has no editable cells to explain.
    legende_[1]->setVisible(live && programmeinstellungen().legenden);
    einstellungenZeichnen_ = false;
    Register_EinstellungenZeigeFarben();
    ZeigeEinstellungen();
}

void frm_Logger::Register_EinstellungenZeigeFarben() {
    const QColor editierbar = txb_Kommentar_->palette().color(QPalette::Base);
    const QColor fest = grd_Einstellungen_->palette().color(QPalette::Base);
    const EinstellungsGitter& g = einstellungsGitter_;
    for (int spalte = 0; spalte < grd_Einstellungen_->columnCount(); ++spalte) {
        for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
            QTableWidgetItem* zelle = grd_Einstellungen_->item(zeile, spalte);
            const auto s = static_cast<std::size_t>(spalte);
            const bool edit = s < g.editierbar.size() && g.editierbar[s][static_cast<std::size_t>(zeile)];
            if (zelle != nullptr) {
                zelle->setBackground(edit ? editierbar : fest);
            }
        }
    }
}

void frm_Logger::grd_Einstellungen_MouseUp(int zeile, int spalte) {
    verbindung().LetzteAktivitaet = JetztOle();
    const auto s = static_cast<std::size_t>(spalte);
    const bool editierbar = zeile >= 0 && zeile < EinstellungsZeilen &&
                            s < einstellungsGitter_.editierbar.size() &&
                            einstellungsGitter_.editierbar[s][static_cast<std::size_t>(zeile)];
    QTableWidgetItem* zelle = grd_Einstellungen_->item(zeile, spalte);
    if (!editierbar || zelle == nullptr) {
        txb_Edit_Verbergen();
        return;
    }
    editKanal_ = spalte;
    editZeile_ = zeile;
    txb_Edit_->setGeometry(grd_Einstellungen_->visualItemRect(zelle).adjusted(1, 1, -1, -1));
    txb_Edit_->setText(zelle->text());
    txb_Edit_->show();
    txb_Edit_->selectAll();
    // A message box still open keeps the focus until it has closed.
    QTimer::singleShot(0, txb_Edit_, [this] {
        if (editKanal_ > 0 && !meldungOffen()) {
            txb_Edit_->setFocus();
        }
    });
}

void frm_Logger::txb_Edit_Schreiben() {
    if (editKanal_ <= 0 || einstellungenZeichnen_ || meldungOffen()) {
        return;
    }
    // The box loses the focus when another tab is chosen: that writes nothing.
    if (register_->currentIndex() != TabEinstellungen) {
        txb_Edit_Verbergen();
        return;
    }
    const std::int32_t kanal = editKanal_;
    const int zeile = editZeile_;
    // Nothing more is written from this box, whatever the write shows.
    editKanal_ = 0;
    live_->titel = windowTitle();
    const EinstellungsEditor::Ergebnis r = einstellungsEditor_.Schreiben(kanal, zeile, txb_Edit_->text());
    txb_Edit_->setText(r.text);
    txb_Edit_->hide();
    if (r.nameGeaendert) {
        ZeigeGeraet();
    }
    Register_EinstellungenZeigeWerte();
}

bool frm_Logger::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == txb_Edit_ && ereignis->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) {
            txb_Edit_Schreiben();
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void frm_Logger::txb_Edit_Verbergen() {
    editKanal_ = 0;
    if (txb_Edit_ != nullptr) {
        txb_Edit_->hide();
    }
}

bool frm_Logger::einstellungAendernVorbereiten() {
    return EinstellungAendernVorbereiten(*this);
}
