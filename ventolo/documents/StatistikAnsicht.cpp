#include "documents/StatistikAnsicht.h"

#include "base/Texte.h"
#include "documents/StatistikTexte.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

StatistikAnsicht::StatistikAnsicht(std::function<std::vector<StatistikReihe>()> reihen, QWidget* parent)
    : QWidget(parent), reihen_(std::move(reihen)) {
    setObjectName(QStringLiteral("frm_Statistik"));
    auto* layout = new QVBoxLayout(this);
    auto* zeile = new QHBoxLayout();
    auto* beschriftung = new QLabel(LadeText(528), this);
    txt_Aktivierungsenergie_ = new QDoubleSpinBox(this);
    txt_Aktivierungsenergie_->setObjectName(QStringLiteral("txt_Aktivierungsenergie"));
    txt_Aktivierungsenergie_->setDecimals(3);
    txt_Aktivierungsenergie_->setRange(1.0, 1000.0);
    txt_Aktivierungsenergie_->setValue(GespeicherteAktivierungsenergie());
    beschriftung->setBuddy(txt_Aktivierungsenergie_);
    zeile->addWidget(beschriftung);
    zeile->addWidget(txt_Aktivierungsenergie_);
    zeile->addStretch(1);
    layout->addLayout(zeile);

    grd_Statistik_ = new QTableWidget(this);
    grd_Statistik_->setObjectName(QStringLiteral("grd_Statistik"));
    grd_Statistik_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Statistik_->verticalHeader()->setVisible(false);
    layout->addWidget(grd_Statistik_, 1);

    connect(txt_Aktivierungsenergie_, &QDoubleSpinBox::editingFinished, this, [this] {
        if (txt_Aktivierungsenergie_->value() != GespeicherteAktivierungsenergie()) {
            SpeichereAktivierungsenergie(txt_Aktivierungsenergie_->value());
        }
        berechne();
    });
}

void StatistikAnsicht::datenGeaendert() {
    veraltet_ = true;
    if (isVisible()) {
        berechne();
    }
}

void StatistikAnsicht::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another window may have changed the stored activation energy.
    const double gespeichert = GespeicherteAktivierungsenergie();
    if (txt_Aktivierungsenergie_->value() != gespeichert) {
        txt_Aktivierungsenergie_->setValue(gespeichert);
        veraltet_ = true;
    }
    if (veraltet_) {
        berechne();
    }
}

void StatistikAnsicht::berechne() {
    veraltet_ = false;
    const std::vector<StatistikReihe> reihen = reihen_();
    StatistikBereich bereich;
    bereich.aktivierungsenergie = txt_Aktivierungsenergie_->value();
    std::vector<ReihenStatistik> werte;
    werte.reserve(reihen.size());
    for (const StatistikReihe& r : reihen) {
        werte.push_back(BerechneStatistik(r, bereich));
    }
    const std::vector<QStringList> gitter = StatistikGitter(reihen, werte);
    const int spalten = gitter.empty() ? 0 : static_cast<int>(gitter.front().size());
    grd_Statistik_->clear();
    grd_Statistik_->setColumnCount(spalten);
    grd_Statistik_->setRowCount(gitter.empty() ? 0 : static_cast<int>(gitter.size()) - 1);
    if (!gitter.empty()) {
        grd_Statistik_->setHorizontalHeaderLabels(gitter.front());
    }
    for (std::size_t z = 1; z < gitter.size(); ++z) {
        for (int s = 0; s < gitter[z].size(); ++s) {
            grd_Statistik_->setItem(static_cast<int>(z - 1), s, new QTableWidgetItem(gitter[z][s]));
        }
    }
    grd_Statistik_->resizeColumnsToContents();
}
