#include "reports/frm_Print.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/frm_WaitProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

namespace {

// The paper sizes offered for PDF output, which has no driver to ask.
const QPageSize::PageSizeId PdfPapiere[] = {QPageSize::A3,        QPageSize::A4,     QPageSize::A5,
                                            QPageSize::B5,        QPageSize::Letter, QPageSize::Legal,
                                            QPageSize::Executive, QPageSize::Tabloid};

constexpr int RollePapierId = Qt::UserRole + 1;

template <class W> W* benannt(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frm_Print::frm_Print(DruckAuftrag auftrag, QWidget* parent) : QDialog(parent), auftrag_(std::move(auftrag)) {
    setObjectName(QStringLiteral("frm_Print"));
    baueOberflaeche();
    leseEinstellungen();
    setWindowTitle(LadeText(3) + Doppelpunkt() + auftrag_.caption);
    chk_Titel_->setToolTip(auftrag_.myName);

    // Every installed printer, then "PDF file", which is always there.
    try {
        const QString standard = QPrinterInfo::defaultPrinterName();
        for (const QString& name : QPrinterInfo::availablePrinterNames()) {
            cmb_Printer_->addItem(name, name);
            if (name == standard) {
                cmb_Printer_->setCurrentIndex(cmb_Printer_->count() - 1);
            }
        }
        cmb_Printer_->addItem(LadeText(613), QString());
        if (standard.isEmpty()) {
            cmb_Printer_->setCurrentIndex(pdfEintrag());
        }
    } catch (const std::exception& e) {
        ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok, Meldungen::Stop,
                     QStringLiteral("Ventolo"));
        btn_Ok_->setEnabled(false);
        lbl_Printer_txt_->setText(QStringLiteral("? ") + LadeText(945));
    }
    PapierformateLesen();
    connect(cmb_Printer_, &QComboBox::currentIndexChanged, this, [this] { druckerGewaehlt(); });

    switch (auftrag_.art) {
    case BerichtLogger:
        btn_All_Click();
        break;
    case BerichtFunktion:
        btn_All_Click();
        chk_Einstellungen_->hide();
        chk_Info_->hide();
        break;
    case BerichtDiagramm:
        frm_TabellenBereich_->hide();
        chk_Statistik_->hide();
        break;
    default:
        btn_Ok_->setEnabled(false);
        break;
    }
    // A picture whose box is ticked but whose file is gone is not printed;
    // an empty file name unticks its box.
    for (auto [box, datei] :
         {std::pair{chk_Kopfbild_, txb_Kopfbild_}, std::pair{chk_Fussbild_, txb_Fussbild_}}) {
        if (datei->text().isEmpty()) {
            box->setChecked(false);
        }
    }
}

frm_Print::~frm_Print() = default;

void frm_Print::baueOberflaeche() {
    auto* haupt = new QVBoxLayout(this);

    auto* drucker = new QHBoxLayout();
    lbl_Printer_txt_ = benannt(new QLabel(LadeText(945), this), "lbl_Printer_txt");
    cmb_Printer_ = benannt(new QComboBox(this), "cmb_Printer");
    cmb_Printer_->setMinimumContentsLength(24);
    drucker->addWidget(lbl_Printer_txt_);
    drucker->addWidget(cmb_Printer_, 1);
    haupt->addLayout(drucker);

    auto* mitte = new QGridLayout();
    frm_Raender_ = benannt(new QGroupBox(LadeText(940), this), "frm_Raender");
    auto* lr = new QGridLayout(frm_Raender_);
    const auto rand = [&](const char* name, int text, int zeile) {
        auto* box = benannt(new QLineEdit(frm_Raender_), name);
        box->setMaximumWidth(60);
        lr->addWidget(new QLabel(LadeText(text), frm_Raender_), zeile, 0);
        lr->addWidget(box, zeile, 1);
        lr->addWidget(new QLabel(QStringLiteral("mm"), frm_Raender_), zeile, 2);
        return box;
    };
    txb_top_ = rand("txb_top", 941, 0);
    txb_bottom_ = rand("txb_bottom", 942, 1);
    txb_left_ = rand("txb_left", 943, 2);
    txb_right_ = rand("txb_right", 944, 3);
    auto* standard = benannt(new QPushButton(LadeText(211), frm_Raender_), "btn_Standard");
    lr->addWidget(standard, 4, 0, 1, 3);
    connect(standard, &QPushButton::clicked, this, [this] {
        txb_top_->setText(QStringLiteral("5"));
        txb_bottom_->setText(QStringLiteral("5"));
        txb_left_->setText(QStringLiteral("15"));
        txb_right_->setText(QStringLiteral("5"));
    });
    mitte->addWidget(frm_Raender_, 0, 0, 2, 1);

    auto* optionen = benannt(new QGroupBox(LadeText(946), this), "frm_Optionen");
    auto* lo = new QVBoxLayout(optionen);
    chk_Titel_ = benannt(new QCheckBox(LadeText(960), optionen), "chk_Titel");
    chk_Remark_ = benannt(new QCheckBox(LadeText(972), optionen), "chk_Remark");
    chk_Einstellungen_ = benannt(new QCheckBox(LadeText(857), optionen), "chk_Einstellungen");
    chk_Info_ = benannt(new QCheckBox(LadeText(315), optionen), "chk_Info");
    chk_Statistik_ = benannt(new QCheckBox(LadeText(527), optionen), "chk_Statistik");
    chk_Printdate_ = benannt(new QCheckBox(LadeText(947), optionen), "chk_Printdate");
    for (QCheckBox* c :
         {chk_Titel_, chk_Remark_, chk_Einstellungen_, chk_Info_, chk_Statistik_, chk_Printdate_}) {
        lo->addWidget(c);
    }
    mitte->addWidget(optionen, 0, 1, 2, 1);

    auto* ausrichtung = benannt(new QGroupBox(LadeText(952), this), "frm_Orientation");
    auto* la = new QVBoxLayout(ausrichtung);
    opt_Orientation_[0] = benannt(new QRadioButton(LadeText(953), ausrichtung), "opt_Orientation_1");
    opt_Orientation_[1] = benannt(new QRadioButton(LadeText(954), ausrichtung), "opt_Orientation_2");
    la->addWidget(opt_Orientation_[0]);
    la->addWidget(opt_Orientation_[1]);
    mitte->addWidget(ausrichtung, 0, 2);

    auto* format = benannt(new QGroupBox(LadeText(994), this), "frm_Format");
    auto* lf = new QVBoxLayout(format);
    Combo1_ = benannt(new QComboBox(format), "Combo1");
    lf->addWidget(Combo1_);
    mitte->addWidget(format, 1, 2);
    haupt->addLayout(mitte);

    auto* bilder = benannt(new QGroupBox(LadeText(890), this), "frm_Bilder");
    auto* lb = new QGridLayout(bilder);
    const auto bild = [&](const char* chk, const char* txb, const char* btn, int text, int zeile,
                          QCheckBox*& box, QLineEdit*& datei, bool kopf) {
        box = benannt(new QCheckBox(LadeText(text), bilder), chk);
        datei = benannt(new QLineEdit(bilder), txb);
        datei->setReadOnly(true);
        auto* knopf = benannt(new QPushButton(LadeText(612), bilder), btn);
        lb->addWidget(box, zeile, 0);
        lb->addWidget(datei, zeile, 1);
        lb->addWidget(knopf, zeile, 2);
        connect(knopf, &QPushButton::clicked, this, [this, kopf] { bildWaehlen(kopf); });
    };
    bild("chk_Kopfbild", "txb_Kopfbild", "btn_Kopfbild", 610, 0, chk_Kopfbild_, txb_Kopfbild_, true);
    bild("chk_Fussbild", "txb_Fussbild", "btn_Fussbild", 611, 1, chk_Fussbild_, txb_Fussbild_, false);
    haupt->addWidget(bilder);

    frm_TabellenBereich_ = benannt(new QGroupBox(LadeText(951), this), "frm_TabellenBereich");
    auto* lt = new QGridLayout(frm_TabellenBereich_);
    txb_ReadStartDate_ = benannt(new QLineEdit(frm_TabellenBereich_), "txb_ReadStartDate");
    txb_ReadStartTime_ = benannt(new QLineEdit(frm_TabellenBereich_), "txb_ReadStartTime");
    txb_ReadStopDate_ = benannt(new QLineEdit(frm_TabellenBereich_), "txb_ReadStopDate");
    txb_ReadStopTime_ = benannt(new QLineEdit(frm_TabellenBereich_), "txb_ReadStopTime");
    lt->addWidget(new QLabel(LadeText(904), frm_TabellenBereich_), 0, 0);
    lt->addWidget(txb_ReadStartDate_, 0, 1);
    lt->addWidget(txb_ReadStartTime_, 0, 2);
    lt->addWidget(new QLabel(LadeText(905), frm_TabellenBereich_), 1, 0);
    lt->addWidget(txb_ReadStopDate_, 1, 1);
    lt->addWidget(txb_ReadStopTime_, 1, 2);
    auto* alle = benannt(new QPushButton(LadeText(212), frm_TabellenBereich_), "btn_All");
    lt->addWidget(alle, 0, 3, 2, 1);
    connect(alle, &QPushButton::clicked, this, &frm_Print::btn_All_Click);
    haupt->addWidget(frm_TabellenBereich_);

    auto* knoepfe = new QHBoxLayout();
    auto* vorschau = benannt(new QPushButton(LadeText(614), this), "btn_Vorschau");
    btn_Ok_ = benannt(new QPushButton(LadeText(200), this), "btn_Ok");
    btn_Ok_->setDefault(true);
    auto* abbrechen = benannt(new QPushButton(LadeText(201), this), "btn_Cancel");
    knoepfe->addWidget(vorschau);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok_);
    knoepfe->addWidget(abbrechen);
    haupt->addLayout(knoepfe);
    connect(vorschau, &QPushButton::clicked, this, &frm_Print::btn_Vorschau_Click);
    connect(btn_Ok_, &QPushButton::clicked, this, &frm_Print::btn_ok_Click);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Print::leseEinstellungen() {
    const Druckeinstellungen d = LeseDruckEinstellungen();
    txb_top_->setText(d.randOben);
    txb_bottom_->setText(d.randUnten);
    txb_left_->setText(d.randLinks);
    txb_right_->setText(d.randRechts);
    opt_Orientation_[d.ausrichtung == 2 ? 1 : 0]->setChecked(true);
    activePapersize_ = d.papierformat;
    chk_Printdate_->setChecked(d.druckdatum == 1);
    chk_Titel_->setChecked(d.titel == 1);
    chk_Remark_->setChecked(d.bemerkung == 1);
    chk_Info_->setChecked(d.info == 1);
    chk_Einstellungen_->setChecked(d.einstellungen == 1);
    chk_Statistik_->setChecked(d.statistik == 1);
    chk_Kopfbild_->setChecked(d.kopfbild == 1);
    chk_Fussbild_->setChecked(d.fussbild == 1);
    txb_Kopfbild_->setText(d.kopfbildDatei);
    txb_Fussbild_->setText(d.fussbildDatei);
}

void frm_Print::speichereEinstellungen() {
    Druckeinstellungen d;
    d.randOben = txb_top_->text();
    d.randUnten = txb_bottom_->text();
    d.randLinks = txb_left_->text();
    d.randRechts = txb_right_->text();
    d.ausrichtung = opt_Orientation_[1]->isChecked() ? 2 : 1;
    d.papierformat = activePapersize_;
    d.druckdatum = chk_Printdate_->isChecked() ? 1 : 0;
    d.titel = chk_Titel_->isChecked() ? 1 : 0;
    d.bemerkung = chk_Remark_->isChecked() ? 1 : 0;
    d.info = chk_Info_->isChecked() ? 1 : 0;
    d.einstellungen = chk_Einstellungen_->isChecked() ? 1 : 0;
    d.statistik = chk_Statistik_->isChecked() ? 1 : 0;
    d.kopfbild = chk_Kopfbild_->isChecked() ? 1 : 0;
    d.fussbild = chk_Fussbild_->isChecked() ? 1 : 0;
    d.kopfbildDatei = txb_Kopfbild_->text();
    d.fussbildDatei = txb_Fussbild_->text();
    SpeichereDruckEinstellungen(d);
}

int frm_Print::pdfEintrag() const {
    return cmb_Printer_->count() - 1;
}

void frm_Print::druckerGewaehlt() {
    PapierformateLesen();
}

void frm_Print::PapierformateLesen() {
    Combo1_->clear();
    QList<QPageSize> groessen;
    const QString name = cmb_Printer_->currentData().toString();
    if (cmb_Printer_->currentIndex() == pdfEintrag() || name.isEmpty()) {
        for (QPageSize::PageSizeId id : PdfPapiere) {
            groessen << QPageSize(id);
        }
    } else {
        groessen = QPrinterInfo::printerInfo(name).supportedPageSizes();
    }
    if (groessen.isEmpty()) {
        if (!AutoreadAusdruck) {
            ZeigeMeldung(LadeText(450), Meldungen::Ok, Meldungen::KeinSymbol, windowTitle());
        }
        return;
    }
    int a4 = -1;
    int gewaehlt = -1;
    for (const QPageSize& g : groessen) {
        Combo1_->addItem(g.name(), g.windowsId());
        Combo1_->setItemData(Combo1_->count() - 1, static_cast<int>(g.id()), RollePapierId);
        if (g.windowsId() == activePapersize_ && gewaehlt < 0) {
            gewaehlt = Combo1_->count() - 1;
        }
        if (g.id() == QPageSize::A4 && a4 < 0) {
            a4 = Combo1_->count() - 1;
        }
    }
    // Neither the stored size nor A4: the printer's first paper.
    Combo1_->setCurrentIndex(gewaehlt >= 0 ? gewaehlt : a4 >= 0 ? a4 : 0);
}

void frm_Print::btn_All_Click() {
    const auto& t = auftrag_.tabelle;
    if (!t || t->datensaetze() <= 0) {
        return;
    }
    txb_ReadStartDate_->setText(BereichDatumText(t->zeit(1)));
    txb_ReadStartTime_->setText(BereichZeitText(t->zeit(1)));
    txb_ReadStopDate_->setText(BereichDatumText(t->zeit(t->datensaetze())));
    txb_ReadStopTime_->setText(BereichZeitText(t->zeit(t->datensaetze())));
}

void frm_Print::bildWaehlen(bool kopf) {
    QLineEdit* box = kopf ? txb_Kopfbild_ : txb_Fussbild_;
    const QString pfad = meldungen().dateiOeffnen(LadeText(610), LadeText(406), box->text());
    if (pfad.isEmpty()) {
        return;
    }
    if (!QFileInfo(pfad).isFile()) {
        ZeigeMeldung(StandardFehlermeldung(53, LadeText(719)), Meldungen::Ok, Meldungen::Ausrufezeichen,
                     LadeText(6));
        return;
    }
    box->setText(pfad);
    (kopf ? chk_Kopfbild_ : chk_Fussbild_)->setChecked(true);
    speichereEinstellungen();
}

DruckOptionen frm_Print::optionen() const {
    DruckOptionen o;
    o.titel = chk_Titel_->isChecked();
    o.bemerkung = chk_Remark_->isChecked();
    o.einstellungen = chk_Einstellungen_->isVisibleTo(this) && chk_Einstellungen_->isChecked();
    o.info = chk_Info_->isVisibleTo(this) && chk_Info_->isChecked();
    o.statistik = chk_Statistik_->isVisibleTo(this) && chk_Statistik_->isChecked();
    o.druckdatum = chk_Printdate_->isChecked();
    if (chk_Kopfbild_->isChecked()) {
        o.kopfbild = txb_Kopfbild_->text();
    }
    if (chk_Fussbild_->isChecked()) {
        o.fussbild = txb_Fussbild_->text();
    }
    return o;
}

bool frm_Print::richteDruckerEin(QPrinter& drucker, bool vorschau) {
    if (cmb_Printer_->currentIndex() == pdfEintrag()) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
    } else {
        drucker.setOutputFormat(QPrinter::NativeFormat);
        drucker.setPrinterName(cmb_Printer_->currentData().toString());
    }
    if (Combo1_->currentIndex() >= 0) {
        activePapersize_ = Combo1_->currentData().toInt();
        drucker.setPageSize(
            QPageSize(static_cast<QPageSize::PageSizeId>(Combo1_->currentData(RollePapierId).toInt())));
    }
    drucker.setPageOrientation(opt_Orientation_[1]->isChecked() ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    // The report places everything itself from the paper's corner.
    drucker.setFullPage(true);
    drucker.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    const QRectF seite = drucker.pageLayout().fullRect(QPageLayout::Millimeter);
    int raender[4] = {};
    int feld = 0;
    const int text =
        RaenderPruefen({txb_top_->text(), txb_bottom_->text(), txb_left_->text(), txb_right_->text()},
                       seite.width(), seite.height(), raender, &feld);
    if (text != 0) {
        if (!AutoreadAusdruck) {
            ZeigeMeldung(LadeText(text), Meldungen::Ok, Meldungen::Information, windowTitle());
        }
        QLineEdit* boxen[4] = {txb_top_, txb_bottom_, txb_left_, txb_right_};
        boxen[feld]->setFocus();
        return false;
    }
    Q_UNUSED(vorschau);
    return true;
}

bool frm_Print::pruefeBereich() {
    if (auftrag_.art != BerichtLogger && auftrag_.art != BerichtFunktion) {
        return true;
    }
    const auto& t = auftrag_.tabelle;
    const TabellenBereich b = TabellenBereichPruefen(
        txb_ReadStartDate_->text(), txb_ReadStartTime_->text(), txb_ReadStopDate_->text(),
        txb_ReadStopTime_->text(), [&t](std::int32_t j) { return t->zeit(j); }, t ? t->datensaetze() : 0);
    if (b.text != 0) {
        if (!AutoreadAusdruck) {
            ZeigeMeldung(b.meldung, Meldungen::Ok, static_cast<Meldungen::Symbol>(b.symbol), windowTitle());
        }
        QLineEdit* box = b.stopFeld ? (b.datumFeld ? txb_ReadStopDate_ : txb_ReadStopTime_)
                                    : (b.datumFeld ? txb_ReadStartDate_ : txb_ReadStartTime_);
        box->setFocus();
        return false;
    }
    start_ = b.start;
    stop_ = b.stop;
    return true;
}

bool frm_Print::druckeAuf(QPrinter& drucker, bool mitFortschritt) {
    DruckOptionen o = optionen();
    int raender[4] = {};
    RaenderPruefen({txb_top_->text(), txb_bottom_->text(), txb_left_->text(), txb_right_->text()}, 1e9, 1e9,
                   raender);
    o.randOben = raender[0];
    o.randUnten = raender[1];
    o.randLinks = raender[2];
    o.randRechts = raender[3];
    Bericht bericht(drucker, o);
    const bool tabelle = auftrag_.art != BerichtDiagramm;
    frm_WaitProgress* w = nullptr;
    if (mitFortschritt && !AutoreadAusdruck) {
        w = &frm_WaitProgress::instanz(parentWidget());
        w->setWindowTitle(LadeText(tabelle ? 254 : 255));
        w->lbl_Rest()->clear();
        w->setShowCancel(tabelle);
        w->ProgressBar()->setVisible(!tabelle);
        w->setzeFortschritt(10);
        w->show();
        QCoreApplication::processEvents();
    }
    const bool ok = bericht.Drucke(auftrag_, start_, stop_, [w](int seite, int) {
        if (w == nullptr) {
            return true;
        }
        w->setWindowTitle(LadeText(254) + Doppelpunkt() + LadeText(948) + QStringLiteral(" ") +
                          QString::number(seite));
        QCoreApplication::processEvents();
        return !w->Cancel();
    });
    if (w != nullptr) {
        w->setzeFortschritt(100);
        w->setShowCancel(false);
        w->hide();
    }
    return ok;
}

void frm_Print::btn_Vorschau_Click() {
    QPrinter drucker(QPrinter::HighResolution);
    if (!richteDruckerEin(drucker, true) || !pruefeBereich()) {
        return;
    }
    QPrintPreviewDialog vorschau(&drucker, this);
    vorschau.setObjectName(QStringLiteral("dlg_Vorschau"));
    vorschau.setWindowTitle(windowTitle());
    connect(&vorschau, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { druckeAuf(*p, false); });
    vorschau.resize(900, 800);
    vorschau.exec();
}

void frm_Print::btn_ok_Click() {
    printSuccessfull_ = false;
    try {
        QPrinter drucker(QPrinter::HighResolution);
        if (!richteDruckerEin(drucker, false)) {
            return;
        }
        if (!pruefeBereich()) {
            return;
        }
        QString ziel;
        if (cmb_Printer_->currentIndex() == pdfEintrag()) {
            ziel = PdfDatei;
            if (ziel.isEmpty() && !AutoreadAusdruck) {
                ziel = meldungen().dateiSpeichern(windowTitle(), LadeText(615),
                                                  DateiTitel(auftrag_.caption) + QStringLiteral(".pdf"));
                if (ziel.isEmpty()) {
                    return;
                }
            }
            // The report is written beside its target and renamed over it
            // once complete, so a failure leaves an old file as it was.
            drucker.setOutputFileName(ziel + QStringLiteral(".part"));
        }
        hide();
        bool ok =
            !(cmb_Printer_->currentIndex() == pdfEintrag() && ziel.isEmpty()) && druckeAuf(drucker, true);
        if (ok && !ziel.isEmpty()) {
            ok = std::rename(QFile::encodeName(ziel + QStringLiteral(".part")).constData(),
                             QFile::encodeName(ziel).constData()) == 0;
        }
        if (!ok && !ziel.isEmpty()) {
            QFile::remove(ziel + QStringLiteral(".part"));
        }
        if (!ok && !AutoreadAusdruck) {
            ZeigeMeldung(LadeText(auftrag_.art == BerichtDiagramm ? 725 : 726), Meldungen::Ok,
                         Meldungen::Ausrufezeichen, windowTitle());
        }
        printSuccessfull_ = ok;
        if (auftrag_.art == BerichtDiagramm && nachDiagrammDruck) {
            nachDiagrammDruck();
        }
        speichereEinstellungen();
        accept();
    } catch (const std::exception& e) {
        if (!AutoreadAusdruck) {
            ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok,
                         Meldungen::Stop, windowTitle());
        }
        reject();
    }
}
