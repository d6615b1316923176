/*
 * Builds the control's modal dialogs on a shared base that sets title and object name, gives a
 * content layout above OK and Cancel, and loads each text by language base plus text number. The
 * derived dialogs only fill that content and read their values back from the widgets through
 * getters. LabelDialog lists every series with its 1-based group and series numbers stored in the
 * item data, keeps the point spinner's range to the chosen series and enables OK only for
 * non-empty text and a point of at least 1.
 */
#include "DiagrammDialoge.h"

#include "Darstellung.h"
#include "DiagrammModell.h"
#include "plotctl/Dezimierung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace plotctl {

// Text numbers are offsets added to the language base, as in DiagrammDialog::text.
void zeigeHinweis(QWidget* eltern, int sprache, int titelNr, int textNr) {
    QMessageBox box(QMessageBox::Information, ladeText(sprache + titelNr), ladeText(sprache + textNr),
                    QMessageBox::Ok, eltern);
    box.setObjectName(QStringLiteral("msg_Hinweis"));
    box.exec();
}

DiagrammDialog::DiagrammDialog(QWidget* eltern, int sprache, int titelNr, const QString& name)
    : QDialog(eltern), sprache_(sprache) {
    setObjectName(name);
    setWindowTitle(text(titelNr));
    auto* layout = new QVBoxLayout(this);
    inhalt_ = new QVBoxLayout;
    layout->addLayout(inhalt_);
    auto* knoepfe = new QDialogButtonBox(this);
    ok_ = knoepfe->addButton(text(T_Ok), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("btn_Ok"));
    // OK is the default button, so Enter accepts the dialog.
    ok_->setDefault(true);
    knoepfe->addButton(text(T_Abbrechen), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btn_Cancel"));
    layout->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// --- label ---

LabelDialog::LabelDialog(QWidget* eltern, const DiagrammModell& modell)
    : DiagrammDialog(eltern, modell.sprache, T_DlgLabel, QStringLiteral("frm_LabelHinzufuegen")),
      modell_(modell), kurve_(new QComboBox(this)), punkt_(new QSpinBox(this)), wert_(new QLabel(this)),
      text_(new QLineEdit(this)) {
    kurve_->setObjectName(QStringLiteral("cmb_Kurve"));
    const auto& gruppen = modell.gruppen();
    for (size_t g = 0; g < gruppen.size(); ++g) {
        for (size_t s = 0; s < gruppen[g].serien.size(); ++s) {
            // Item data holds (group, series), both 1-based, as a QPoint, matching the model's
            // serie(g, s).
            kurve_->addItem(gruppen[g].serien[s].name,
                            QPoint(static_cast<int>(g) + 1, static_cast<int>(s) + 1));
        }
    }
    punkt_->setObjectName(QStringLiteral("spn_Punkt"));
    wert_->setObjectName(QStringLiteral("lbl_Wert"));
    text_->setObjectName(QStringLiteral("txb_Text"));
    auto* form = new QFormLayout;
    form->addRow(text(T_Kurve), kurve_);
    form->addRow(text(T_Punkt), punkt_);
    form->addRow(QString(), wert_);
    form->addRow(text(T_Text), text_);
    inhalt()->addLayout(form);

    // Choosing another series resets range and value of the point, then checks OK again.
    connect(kurve_, &QComboBox::currentIndexChanged, this, [this] {
        waehleKurve();
        pruefe();
    });
    connect(punkt_, &QSpinBox::valueChanged, this, [this] {
        zeigeWert();
        pruefe();
    });
    connect(text_, &QLineEdit::textChanged, this, &LabelDialog::pruefe);
    // Sets up range, value and shown value for the first series before the dialog appears.
    waehleKurve();
    pruefe();
}

int LabelDialog::gruppe() const {
    // With no items the data is invalid and toPoint gives (0, 0) for group and series.
    return kurve_->currentData().toPoint().x();
}
int LabelDialog::serie() const {
    return kurve_->currentData().toPoint().y();
}
int LabelDialog::punkt() const {
    return punkt_->value();
}
QString LabelDialog::beschriftung() const {
    return text_->text();
}

const Serie* LabelDialog::gewaehlt() const {
    return modell_.serie(gruppe(), serie());
}

void LabelDialog::waehleKurve() {
    const Serie* s = gewaehlt();
    const int n = s ? static_cast<int>(s->t.size()) : 0;
    // An empty series gives the range 0..0, which leaves OK disabled; otherwise 1..n, with n
    // counted from the times.
    punkt_->setRange(n > 0 ? 1 : 0, n);
    // With the cursor on, the point nearest to it is preselected; naechsterPunkt returns -1
    // outside the series' time span, which falls back to point 1. A nearest index of 4 gives the
    // value 5.
    const long beiCursor = s && modell_.cursorAn() ? s->naechsterPunkt(modell_.cursorZeit()) : -1;
    punkt_->setValue(beiCursor >= 0 ? static_cast<int>(beiCursor) + 1 : 1);
    zeigeWert();
}

void LabelDialog::zeigeWert() {
    const Serie* s = gewaehlt();
    // The spinner is 1-based; a value outside the series empties the shown value.
    const long i = punkt_->value() - 1;
    if (!s || i < 0 || i >= static_cast<long>(s->t.size())) {
        wert_->clear();
        return;
    }
    wert_->setText(QStringLiteral("%1: %2   %3: %4")
                       .arg(text(T_Zeit), oleText(s->t[i]), text(T_Wert),
                            istLuecke(s->y[i]) ? text(T_KeinWert) : zahlText(s->y[i])));
}

void LabelDialog::pruefe() {
    // Text made only of spaces counts as empty.
    okKnopf()->setEnabled(!text_->text().trimmed().isEmpty() && punkt_->value() >= 1);
}

// --- choice of entries ---

AuswahlDialog::AuswahlDialog(QWidget* eltern, int sprache, const Auswahl& art, const QStringList& eintraege)
    : DiagrammDialog(eltern, sprache, art.titelNr, QLatin1String(art.dialogName)) {
    // Texts and object names come from the Auswahl; each entry gets a tick box, ticked or not as
    // angehaktAmAnfang says.
    inhalt()->addWidget(new QLabel(text(art.aufforderungNr), this));
    liste_ = new QListWidget(this);
    liste_->setObjectName(QLatin1String(art.listenName));
    for (const QString& eintrag : eintraege) {
        (new QListWidgetItem(eintrag, liste_))
            ->setCheckState(art.angehaktAmAnfang ? Qt::Checked : Qt::Unchecked);
    }
    inhalt()->addWidget(liste_);
}

std::vector<int> AuswahlDialog::angehakt() const {
    std::vector<int> positionen;
    // Positions follow list order, which is the order of eintraege, so they index the caller's
    // list directly.
    for (int i = 0; i < liste_->count(); ++i) {
        if (liste_->item(i)->checkState() == Qt::Checked) {
            positionen.push_back(i);
        }
    }
    return positionen;
}

// --- title ---

TitelDialog::TitelDialog(QWidget* eltern, int sprache, const QString& titel)
    : DiagrammDialog(eltern, sprache, T_DlgUmbenennen, QStringLiteral("frm_Umbenennen")),
      titel_(new QLineEdit(titel, this)) {
    titel_->setObjectName(QStringLiteral("txb_Titel"));
    titel_->setMinimumWidth(300);
    auto* form = new QFormLayout;
    form->addRow(text(T_Titel), titel_);
    inhalt()->addLayout(form);
}

QString TitelDialog::titel() const {
    return titel_->text();
}

// --- settings ---

EinstellungenDialog::EinstellungenDialog(QWidget* eltern, const DiagrammModell& modell)
    : DiagrammDialog(eltern, modell.sprache, T_DlgEinstellungen, QStringLiteral("frm_Einstellungen")),
      gitter_(new QCheckBox(text(T_Gitter), this)), messbereich_(new QCheckBox(text(T_Messbereich), this)),
      linienbreite_(new QSpinBox(this)) {
    gitter_->setObjectName(QStringLiteral("chk_Gitter"));
    gitter_->setChecked(modell.gitter);
    messbereich_->setObjectName(QStringLiteral("chk_Messbereich"));
    messbereich_->setChecked(modell.messbereich);
    linienbreite_->setObjectName(QStringLiteral("spn_Linienbreite"));
    // The spinner limits the line width to 1..5; all controls start from the model's current
    // settings.
    linienbreite_->setRange(1, 5);
    linienbreite_->setValue(modell.linienbreite);
    auto* form = new QFormLayout;
    form->addRow(text(T_Linienbreite), linienbreite_);
    inhalt()->addWidget(gitter_);
    inhalt()->addWidget(messbereich_);
    inhalt()->addLayout(form);
}

bool EinstellungenDialog::gitter() const {
    return gitter_->isChecked();
}
bool EinstellungenDialog::messbereich() const {
    return messbereich_->isChecked();
}
int EinstellungenDialog::linienbreite() const {
    return linienbreite_->value();
}

} // namespace plotctl
