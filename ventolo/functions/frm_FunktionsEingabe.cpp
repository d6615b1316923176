#include "functions/frm_FunktionsEingabe.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "documents/LoggerDokument.h"
#include "functions/Funktionen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <choicectl/Kurven.h>

namespace {

constexpr int MaxTextLaenge = 40;

QFrame* trennlinie(QWidget* eltern) {
    auto* linie = new QFrame(eltern);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

} // namespace

frm_FunktionsEingabe::frm_FunktionsEingabe(QuellenVerzeichnis& quellen, std::int32_t zeitQuelle,
                                           const FunktionsDefinition* bearbeiten, QWidget* parent)
    : QDialog(parent), quellen_(quellen), bearbeiten_(bearbeiten != nullptr) {
    setObjectName(QStringLiteral("frm_FunktionsEingabe"));
    for (const auto& f : quellen_.mitDaten()) {
        if (zeitQuelle < 0 || f.index == zeitQuelle) {
            fenster_.push_back(f);
        }
    }

    auto* haupt = new QVBoxLayout(this);
    auto* kopf = new QFormLayout();
    cmb_Funktion_ = new QComboBox(this);
    cmb_Funktion_->setObjectName(QStringLiteral("cmb_Funktion"));
    for (int typ = 0; typ < FunktionsAnzahl(); ++typ) {
        cmb_Funktion_->addItem(FunktionsName(typ));
    }
    kopf->addRow(LadeText(989), cmb_Funktion_);
    haupt->addLayout(kopf);
    lbl_Beschreibung_ = new QLabel(this);
    lbl_Beschreibung_->setObjectName(QStringLiteral("lbl_Beschreibung"));
    haupt->addWidget(lbl_Beschreibung_);
    haupt->addWidget(trennlinie(this));

    // Pickers and constants change with the type; they live in this area.
    quellenBereich_ = new QWidget(this);
    quellenLayout_ = new QVBoxLayout(quellenBereich_);
    quellenLayout_->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(quellenBereich_);
    haupt->addWidget(trennlinie(this));

    auto* fuss = new QFormLayout();
    txb_Name_ = new QLineEdit(this);
    txb_Name_->setObjectName(QStringLiteral("txb_Name"));
    txb_Name_->setMaxLength(MaxTextLaenge);
    txb_Einheit_ = new QLineEdit(this);
    txb_Einheit_->setObjectName(QStringLiteral("txb_Einheit"));
    txb_Einheit_->setMaxLength(MaxTextLaenge);
    // Room for a proposed name without scrolling it.
    txb_Name_->setMinimumWidth(txb_Name_->fontMetrics().averageCharWidth() * 28);
    cmb_DP_ = new QComboBox(this);
    cmb_DP_->setObjectName(QStringLiteral("cmb_DP"));
    cmb_DP_->addItem(QStringLiteral("0 (X)"));
    for (int n = 1; n <= 8; ++n) {
        cmb_DP_->addItem(QString::number(n) + QStringLiteral(" (X") + regionalwerte().sDecimal +
                         QString(n, QLatin1Char('X')) + QLatin1Char(')'));
    }
    cmb_DP_->setCurrentIndex(1);
    fuss->addRow(LadeText(934), txb_Name_);
    fuss->addRow(LadeText(990), txb_Einheit_);
    fuss->addRow(LadeText(988), cmb_DP_);
    haupt->addLayout(fuss);

    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    btn_Ok_ = new QPushButton(LadeText(200), this);
    btn_Ok_->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok_->setDefault(true);
    auto* abbrechen = new QPushButton(LadeText(201), this);
    abbrechen->setObjectName(QStringLiteral("btn_Cancel"));
    knoepfe->addWidget(btn_Ok_);
    knoepfe->addWidget(abbrechen);
    haupt->addLayout(knoepfe);
    haupt->setSizeConstraint(QLayout::SetFixedSize);

    connect(txb_Name_, &QLineEdit::textEdited, this, [this] { nameGetippt_ = true; });
    connect(txb_Einheit_, &QLineEdit::textEdited, this, [this] { nameGetippt_ = true; });
    connect(btn_Ok_, &QPushButton::clicked, this, &frm_FunktionsEingabe::btn_Ok_Click);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmb_Funktion_, &QComboBox::currentIndexChanged, this, [this] { FunktionZeigen(); });

    if (bearbeiten != nullptr) {
        cmb_Funktion_->setCurrentIndex(bearbeiten->typ);
        FunktionZeigen();
        txb_Name_->setText(bearbeiten->name);
        txb_Einheit_->setText(bearbeiten->einheit);
        cmb_DP_->setCurrentIndex(std::clamp(bearbeiten->dp, 0, 8));
        for (std::size_t i = 0; i < konstanten_.size() && i < bearbeiten->konstanten.size(); ++i) {
            konstanten_[i]->setText(KonstantenText(bearbeiten->konstanten[i]));
        }
        for (std::size_t i = 0; i < kurven_.size() && i < bearbeiten->quellen.size(); ++i) {
            waehle(static_cast<int>(i), bearbeiten->quellen[i]);
        }
    } else {
        FunktionZeigen();
    }
    pruefeOk();
}

void frm_FunktionsEingabe::FunktionZeigen() {
    const int typ = cmb_Funktion_->currentIndex();
    if (typ < 0 || typ == gezeigterTyp_) {
        return;
    }
    gezeigterTyp_ = typ;
    zeigt_ = true;
    lbl_Beschreibung_->setText(FunktionsBeschreibung(typ).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (!bearbeiten_) {
        txb_Einheit_->setText(FunktionsEinheit(typ));
        txb_Name_->setText(FunktionsMessart(typ));
        nameGetippt_ = false;
    }

    // The old pickers and boxes go at once, so that nothing finds them by name.
    const auto leeren = [](QLayout* layout, const auto& selbst) -> void {
        while (layout->count() > 0) {
            QLayoutItem* item = layout->takeAt(0);
            if (QLayout* innen = item->layout()) {
                selbst(innen, selbst);
            }
            delete item->widget();
            delete item;
        }
    };
    leeren(quellenLayout_, leeren);
    kurven_.clear();
    konstanten_.clear();

    for (int i = 0; i < QuellenAnzahl(typ); ++i) {
        auto* beschriftung = new QLabel(QuellenName(typ, i), quellenBereich_);
        beschriftung->setObjectName(QStringLiteral("lbl_Quelle_%1").arg(i));
        quellenLayout_->addWidget(beschriftung);
        auto* picker = new Kurven(quellenBereich_);
        picker->setObjectName(QStringLiteral("Kurven_%1").arg(i));
        picker->Init(Sprachbasis(), LadeText(902), LadeText(914));
        picker->setSingleSelect(true);
        for (const auto& f : fenster_) {
            QStringList eintraege;
            const std::int32_t serien =
                std::min<std::int32_t>(f.dokument->P_Daten_Serien(), Kurven::MaxKurven);
            for (std::int32_t s = 1; s <= serien; ++s) {
                eintraege << KurvenEintrag(*f.dokument, s);
            }
            picker->AddItem(f.titel, static_cast<int>(serien), eintraege);
        }
        quellenLayout_->addWidget(picker);
        kurven_.push_back(picker);
        connect(picker, &Kurven::Change, this, [this, i] {
            quelleGewaehlt(i);
            pruefeOk();
        });
    }
    auto* konstantenForm = new QFormLayout();
    for (int i = 0; i < KonstantenAnzahl(typ); ++i) {
        auto* box = new QLineEdit(quellenBereich_);
        box->setObjectName(QStringLiteral("txb_Konstante_%1").arg(i));
        if (!bearbeiten_) {
            box->setText(KonstantenVorgabe(typ, i));
        }
        auto* beschriftung = new QLabel(KonstantenName(typ, i), quellenBereich_);
        konstantenForm->addRow(beschriftung, box);
        konstanten_.push_back(box);
    }
    quellenLayout_->addLayout(konstantenForm);
    zeigt_ = false;
    pruefeOk();
}

QuellenVerweis frm_FunktionsEingabe::gewaehlt(int picker) const {
    const Kurven* k = kurven_[static_cast<std::size_t>(picker)];
    for (int l = 1; l <= k->Loggercount(); ++l) {
        for (int s = 1; s <= k->Kurvencount(l); ++s) {
            if (k->Item(l, s)) {
                return {fenster_[static_cast<std::size_t>(l - 1)].index, s};
            }
        }
    }
    return {};
}

void frm_FunktionsEingabe::waehle(int picker, const QuellenVerweis& verweis) {
    for (std::size_t l = 0; l < fenster_.size(); ++l) {
        if (fenster_[l].index == verweis.fenster) {
            kurven_[static_cast<std::size_t>(picker)]->setItem(static_cast<int>(l + 1), verweis.serie, true);
        }
    }
}

void frm_FunktionsEingabe::pruefeOk() {
    bool alle = !kurven_.empty();
    for (int i = 0; i < static_cast<int>(kurven_.size()); ++i) {
        alle = alle && gewaehlt(i).gewaehlt();
    }
    btn_Ok_->setEnabled(alle);
}

void frm_FunktionsEingabe::quelleGewaehlt(int picker) {
    // A mean keeps the kind and unit of what it averages, unless the user
    // already wrote a name or unit of his own.
    if (zeigt_ || bearbeiten_ || nameGetippt_ || picker != 0 ||
        cmb_Funktion_->currentIndex() != FunktionMittelwert) {
        return;
    }
    const QuellenVerweis v = gewaehlt(0);
    const auto f = quellen_.fenster(v.fenster);
    if (!f || v.serie > f->dokument->P_Daten_Serien()) {
        txb_Einheit_->setText(QStringLiteral("xy"));
        txb_Name_->setText(QStringLiteral("xy"));
        return;
    }
    txb_Einheit_->setText(f->dokument->P_Daten_Einheit(v.serie));
    txb_Name_->setText(MittelwertName(f->dokument->P_Daten_Messart(v.serie)).left(MaxTextLaenge));
}

void frm_FunktionsEingabe::btn_Ok_Click() {
    FunktionsEingabe eingabe;
    eingabe.typ = cmb_Funktion_->currentIndex();
    for (QLineEdit* k : konstanten_) {
        eingabe.konstantenTexte << k->text();
    }
    for (int i = 0; i < static_cast<int>(kurven_.size()); ++i) {
        eingabe.quellen.push_back(gewaehlt(i));
    }
    eingabe.dp = cmb_DP_->currentIndex();
    eingabe.name = txb_Name_->text();
    eingabe.einheit = txb_Einheit_->text();
    FunktionsDefinition definition;
    const EingabePruefung p = FunktionsEingabeBestaetigen(eingabe, quellen_.suche(), definition);
    if (!p.ok()) {
        if (p.konstante >= 0 && p.konstante < static_cast<int>(konstanten_.size())) {
            konstanten_[static_cast<std::size_t>(p.konstante)]->setFocus();
        }
        return;
    }
    definition_ = definition;
    accept();
}
