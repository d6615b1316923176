#include "functions/frm_FunktionKurvenauswahl.h"

#include "base/Texte.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

frm_FunktionKurvenauswahl::frm_FunktionKurvenauswahl(const QStringList& eintraege, bool mehrfach,
                                                     const QString& titel, QWidget* parent)
    : QDialog(parent), mehrfach_(mehrfach), lst_Einfach_(new QListWidget(this)),
      lst_Mehrfach_(new QListWidget(this)), btn_Ok_(new QPushButton(LadeText(200), this)) {
    setObjectName(QStringLiteral("frm_FunktionKurvenauswahl"));
    setWindowTitle(titel);
    lst_Einfach_->setObjectName(QStringLiteral("lst_Einfach"));
    lst_Mehrfach_->setObjectName(QStringLiteral("lst_Mehrfach"));
    lst_Einfach_->setSelectionMode(QAbstractItemView::SingleSelection);
    lst_Mehrfach_->setSelectionMode(QAbstractItemView::MultiSelection);
    btn_Ok_->setObjectName(QStringLiteral("btn_Ok"));
    auto* abbrechen = new QPushButton(LadeText(201), this);
    abbrechen->setObjectName(QStringLiteral("btn_Cancel"));

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(lst_Einfach_);
    haupt->addWidget(lst_Mehrfach_);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok_);
    knoepfe->addWidget(abbrechen);
    haupt->addLayout(knoepfe);

    liste()->addItems(eintraege);
    lst_Einfach_->setVisible(!mehrfach_);
    lst_Mehrfach_->setVisible(mehrfach_);
    for (QListWidget* l : {lst_Einfach_, lst_Mehrfach_}) {
        connect(l, &QListWidget::itemSelectionChanged, this, &frm_FunktionKurvenauswahl::pruefeOk);
        connect(l, &QListWidget::itemDoubleClicked, this, [this] {
            if (!liste()->selectedItems().isEmpty()) {
                accept();
            }
        });
    }
    connect(btn_Ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    pruefeOk();
}

QListWidget* frm_FunktionKurvenauswahl::liste() const {
    return mehrfach_ ? lst_Mehrfach_ : lst_Einfach_;
}

void frm_FunktionKurvenauswahl::pruefeOk() {
    btn_Ok_->setEnabled(!liste()->selectedItems().isEmpty());
}

std::vector<std::int32_t> frm_FunktionKurvenauswahl::gewaehlt() const {
    std::vector<std::int32_t> positionen;
    for (int i = 0; i < liste()->count(); ++i) {
        if (liste()->item(i)->isSelected()) {
            positionen.push_back(i + 1);
        }
    }
    return positionen;
}
