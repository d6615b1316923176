#include "connection/frm_ConfigTLogg.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString zahlText(double wert, std::int32_t dp) {
    QString text = QString::number(wert, 'f', std::clamp(dp, 0, 8));
    return text.replace(QLatin1Char('.'), regionalwerte().sDecimal);
}

} // namespace

frm_ConfigTLogg::frm_ConfigTLogg(NormsignalEingang& eingabe, QWidget* parent)
    : QDialog(parent), e_(eingabe), cmb_Dezimalpunkt(new QComboBox(this)),
      txb_AnzeigeVon(new QLineEdit(this)), txb_AnzeigeBis(new QLineEdit(this)), lbl_MessVon(new QLabel(this)),
      lbl_MessBis(new QLabel(this)), cmb_Einheit(new QComboBox(this)), cmb_Messart(new QComboBox(this)),
      btn_Ok(new QPushButton(LadeText(200), this)) {
    setObjectName(QStringLiteral("frm_ConfigTLogg"));
    setWindowTitle(LadeText(233));
    cmb_Dezimalpunkt->setObjectName(QStringLiteral("cmb_Dezimalpunkt"));
    txb_AnzeigeVon->setObjectName(QStringLiteral("txb_AnzeigeVon"));
    txb_AnzeigeBis->setObjectName(QStringLiteral("txb_AnzeigeBis"));
    lbl_MessVon->setObjectName(QStringLiteral("lbl_MessVon"));
    lbl_MessBis->setObjectName(QStringLiteral("lbl_MessBis"));
    cmb_Einheit->setObjectName(QStringLiteral("cmb_Einheit"));
    cmb_Messart->setObjectName(QStringLiteral("cmb_Messart"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(false);
    btn_Ok->setAutoDefault(false);

    auto* raster = new QGridLayout(this);
    raster->addWidget(new QLabel(LadeText(920), this), 0, 0);
    raster->addWidget(cmb_Dezimalpunkt, 0, 1);
    raster->addWidget(new QLabel(LadeText(862) + QLatin1Char(' ') + LadeText(938), this), 1, 0);
    raster->addWidget(txb_AnzeigeVon, 1, 1);
    raster->addWidget(lbl_MessVon, 1, 2);
    raster->addWidget(new QLabel(LadeText(862) + QLatin1Char(' ') + LadeText(937), this), 2, 0);
    raster->addWidget(txb_AnzeigeBis, 2, 1);
    raster->addWidget(lbl_MessBis, 2, 2);
    raster->addWidget(new QLabel(LadeText(990), this), 3, 0);
    raster->addWidget(cmb_Einheit, 3, 1, 1, 2);
    raster->addWidget(new QLabel(LadeText(865), this), 4, 0);
    raster->addWidget(cmb_Messart, 4, 1, 1, 2);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    raster->addLayout(knoepfe, 5, 0, 1, 3);

    e_.cfg_Changed = false;
    cmb_Dezimalpunkt->addItems(
        {QStringLiteral("XXXX"), QStringLiteral("XXX.X"), QStringLiteral("XX.XX"), QStringLiteral("X.XXX")});
    cmb_Dezimalpunkt->setCurrentIndex(std::clamp(e_.cfg_AnzDP, 0, 3));
    for (const CodeText& c : Einheitenliste()) {
        cmb_Einheit->addItem(c.text, c.code);
    }
    for (const CodeText& c : Messartenliste()) {
        cmb_Messart->addItem(c.text, c.code);
    }
    waehle(cmb_Einheit, e_.cfg_AnzEinheit);
    waehle(cmb_Messart, e_.cfg_AnzMessart);
    const auto entspricht = [this](double wert) {
        return QLatin1Char('(') + LadeText(620) + QLatin1Char(' ') + zahlText(wert, e_.cfg_MessDP) +
               QLatin1Char(' ') + e_.cfg_MessEinheit + QLatin1Char(')');
    };
    lbl_MessVon->setText(entspricht(e_.cfg_MessMin));
    lbl_MessBis->setText(entspricht(e_.cfg_MessMax));
    zeigeBereich();

    connect(cmb_Messart, &QComboBox::activated, this, [this] {
        if (!NormsignalMessartAendern(e_, cmb_Messart->currentData().toInt(), windowTitle())) {
            waehle(cmb_Messart, e_.cfg_AnzMessart);
        }
    });
    connect(cmb_Einheit, &QComboBox::activated, this, [this] {
        if (!NormsignalEinheitAendern(e_, cmb_Einheit->currentData().toInt(), windowTitle())) {
            waehle(cmb_Einheit, e_.cfg_AnzEinheit);
        }
    });
    connect(cmb_Dezimalpunkt, &QComboBox::activated, this, [this](int dp) {
        if (dp != e_.cfg_AnzDP) {
            NormsignalDezimalpunktAendern(e_, dp, windowTitle());
        }
        cmb_Dezimalpunkt->setCurrentIndex(std::clamp(e_.cfg_AnzDP, 0, 3));
        zeigeBereich();
    });
    connect(txb_AnzeigeVon, &QLineEdit::editingFinished, this,
            [this] { anzeigeGrenzeGeaendert(txb_AnzeigeVon, true); });
    connect(txb_AnzeigeBis, &QLineEdit::editingFinished, this,
            [this] { anzeigeGrenzeGeaendert(txb_AnzeigeBis, false); });
    connect(btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frm_ConfigTLogg::waehle(QComboBox* liste, std::int32_t code) {
    liste->setCurrentIndex(liste->findData(code));
}

void frm_ConfigTLogg::zeigeBereich() {
    txb_AnzeigeVon->setText(zahlText(e_.cfg_AnzMin, e_.cfg_AnzDP));
    txb_AnzeigeBis->setText(zahlText(e_.cfg_AnzMax, e_.cfg_AnzDP));
}

void frm_ConfigTLogg::anzeigeGrenzeGeaendert(QLineEdit* feld, bool minimum) {
    QString text = feld->text().trimmed();
    text.replace(regionalwerte().sDecimal, QStringLiteral("."));
    bool zahl = false;
    const double wert = text.toDouble(&zahl);
    const double bisher = minimum ? e_.cfg_AnzMin : e_.cfg_AnzMax;
    if (zahl && wert != bisher) {
        if (minimum) {
            NormsignalAnzeigeMinAendern(e_, wert, windowTitle());
        } else {
            NormsignalAnzeigeMaxAendern(e_, wert, windowTitle());
        }
    }
    zeigeBereich();
}
