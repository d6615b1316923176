#include "frm_ConfigSprache.h"

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/Texte.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Rows from the top: German, English, French, Czech. The question is loaded by
// absolute number so that each row speaks its own language.
constexpr int kFrageText[4] = {1708, 2708, 5708, 3708};
constexpr int kKnopfText[4] = {0, 1, 2, 4};

} // namespace

frm_ConfigSprache::frm_ConfigSprache(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm_ConfigSprache"));
    setWindowTitle(QStringLiteral("Ventolo"));
    setModal(true);

    auto* raster = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        lbl_Query[i] = new QLabel(LadeTextAbsolut(kFrageText[i]), this);
        lbl_Query[i]->setObjectName(QStringLiteral("lbl_Query_%1").arg(i));
        btn_Language[i] = new QPushButton(LadeTextAbsolut(kKnopfText[i]), this);
        btn_Language[i]->setObjectName(QStringLiteral("btn_Language_%1").arg(i));
        btn_Language[i]->setAutoDefault(false);
        raster->addWidget(lbl_Query[i], i, 0);
        raster->addWidget(btn_Language[i], i, 1);
        connect(btn_Language[i], &QPushButton::clicked, this, [this, i] { waehleSprache(i); });
    }
    setFixedSize(sizeHint());
}

void frm_ConfigSprache::waehleSprache(int index) {
    const std::int16_t alteBasis = Sprachbasis();
    const std::int16_t alteBibliothek = Bibliothekssprache();
    const SprachWahl wahl = SpracheFuerKnopf(index);
    setzeSprachbasis(wahl.basis);
    setzeBibliothekssprache(wahl.bibliothek);

    if (wahl.basis != alteBasis || ErsterStart()) {
        // When the store fails the user has already been told, and announcing a
        // change at the next start would be untrue.
        const bool gespeichert = SpeichereSprache();
        if (gespeichert && !ErsterStart()) {
            // Fetched with the new base: the user reads it in the language just chosen.
            ZeigeMeldung(LadeText(700), Meldungen::Ok, Meldungen::Information, QStringLiteral("Ventolo"));
        }
    }
    if (!ErsterStart()) {
        // Texts already on screen cannot follow a change, so the running program
        // keeps its language until the next start.
        setzeSprachbasis(alteBasis);
        setzeBibliothekssprache(alteBibliothek);
    }
    setzeErsterStart(false);
    accept();
}
