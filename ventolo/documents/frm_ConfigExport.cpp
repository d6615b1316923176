#include "documents/frm_ConfigExport.h"

#include "base/OleDatum.h"
#include "base/Texte.h"
#include "base/Uhr.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString name(const char* basis, int index) {
    return QString::fromLatin1(basis) + QLatin1Char('_') + QString::number(index);
}

QGroupBox* rahmen(const char* objektName, int textNummer, QWidget* eltern) {
    auto* r = new QGroupBox(LadeText(textNummer) + QLatin1Char(' '), eltern);
    r->setObjectName(QString::fromLatin1(objektName));
    return r;
}

} // namespace

frm_ConfigExport::frm_ConfigExport(const QString& fensterTitel, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ConfigExport"));
    setWindowTitle(ExportDialogTitel(fensterTitel));
    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    haupt->addLayout(oben);

    auto* links = new QVBoxLayout;
    oben->addLayout(links);
    QGroupBox* dp = rahmen("frm_DP", 920, this);
    auto* dpLayout = new QVBoxLayout(dp);
    opt_DP_[1] = new QRadioButton(LadeText(926), dp);
    opt_DP_[2] = new QRadioButton(LadeText(927), dp);
    for (int i : {1, 2}) {
        opt_DP_[i]->setObjectName(name("opt_DP", i));
        dpLayout->addWidget(opt_DP_[i]);
    }
    links->addWidget(dp);

    QGroupBox* ze = rahmen("frm_ZE", 924, this);
    auto* zeLayout = new QVBoxLayout(ze);
    chk_ZE_CR_ = new QCheckBox(QStringLiteral("CR"), ze);
    chk_ZE_CR_->setObjectName(QStringLiteral("chk_ZE_CR"));
    chk_ZE_LF_ = new QCheckBox(QStringLiteral("LF"), ze);
    chk_ZE_LF_->setObjectName(QStringLiteral("chk_ZE_LF"));
    zeLayout->addWidget(chk_ZE_CR_);
    zeLayout->addWidget(chk_ZE_LF_);
    links->addWidget(ze);

    QGroupBox* tz = rahmen("frm_TZ", 921, this);
    auto* tzLayout = new QVBoxLayout(tz);
    const int tzTexte[] = {926, 922, 925, 923};
    for (int i = 0; i < 4; ++i) {
        opt_TZ_[i] = new QRadioButton(LadeText(tzTexte[i]), tz);
        opt_TZ_[i]->setObjectName(name("opt_TZ", i));
        tzLayout->addWidget(opt_TZ_[i]);
        // The text example shows the separator between date and time.
        connect(opt_TZ_[i], &QRadioButton::clicked, this, &frm_ConfigExport::zeigeBeispiele);
    }
    oben->addWidget(tz);

    QGroupBox* datum = rahmen("frm_Datum", 928, this);
    auto* datumLayout = new QGridLayout(datum);
    const QString datumTexte[] = {LadeText(929) + QStringLiteral(", Unix"), LadeText(929), LadeText(930)};
    for (int i = 0; i < 3; ++i) {
        opt_Datum_[i] = new QRadioButton(datumTexte[i], datum);
        opt_Datum_[i]->setObjectName(name("opt_Datum", i));
        beispiel_[i] = new QLabel(datum);
        beispiel_[i]->setObjectName(name("lbl_Datum", i));
        datumLayout->addWidget(opt_Datum_[i], i, 0);
        datumLayout->addWidget(beispiel_[i], i, 1);
    }
    haupt->addWidget(datum);

    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(LadeText(200), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btn_Ok"));
    ok->setDefault(true);
    QPushButton* abbrechen = knoepfe->addButton(LadeText(201), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("btn_Cancel"));
    connect(ok, &QPushButton::clicked, this, &frm_ConfigExport::btn_Ok_Click);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    haupt->addWidget(knoepfe);

    zeigeOptionen(LeseExportOptionen());
}

std::optional<ExportOptionen> frm_ConfigExport::Bestaetigen(const QString& fensterTitel, QWidget* parent) {
    frm_ConfigExport dialog(fensterTitel, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.gewaehlteOptionen();
}

void frm_ConfigExport::zeigeOptionen(const ExportOptionen& o) {
    opt_DP_[o.dezimalpunkt == 1 ? 1 : 2]->setChecked(true);
    opt_TZ_[static_cast<std::size_t>(std::clamp(o.spaltentrenner, 0, 3))]->setChecked(true);
    chk_ZE_CR_->setChecked((o.zeilenende & 1) != 0);
    chk_ZE_LF_->setChecked((o.zeilenende & 2) != 0);
    opt_Datum_[static_cast<std::size_t>(DatumsOption(o))]->setChecked(true);
    zeigeBeispiele();
}

ExportOptionen frm_ConfigExport::gewaehlteOptionen() const {
    ExportOptionen o;
    o.dezimalpunkt = opt_DP_[1]->isChecked() ? 1 : 2;
    for (int i = 0; i < 4; ++i) {
        if (opt_TZ_[static_cast<std::size_t>(i)]->isChecked()) {
            o.spaltentrenner = i;
        }
    }
    o.zeilenende = (chk_ZE_CR_->isChecked() ? 1 : 0) + (chk_ZE_LF_->isChecked() ? 2 : 0);
    for (int i = 0; i < 3; ++i) {
        if (opt_Datum_[static_cast<std::size_t>(i)]->isChecked()) {
            SetzeDatumsOption(o, i);
        }
    }
    return o;
}

void frm_ConfigExport::zeigeBeispiele() {
    const ExportOptionen o = gewaehlteOptionen();
    const double jetzt = ZuOleDatum(Uhr::aktuell().jetzt());
    for (int i = 0; i < 3; ++i) {
        beispiel_[static_cast<std::size_t>(i)]->setText(DatumsBeispiel(i, o, jetzt));
    }
}

void frm_ConfigExport::btn_Ok_Click() {
    // A store that fails has shown its own message; the export still runs
    // with what the user chose.
    SpeichereExportOptionen(gewaehlteOptionen());
    accept();
}
