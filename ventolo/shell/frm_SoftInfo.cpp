#include "shell/frm_SoftInfo.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Zeitzone.h"
#include "dxlink32.h"

namespace {
QString bibliotheksVersion() {
    // Known after start-up; asked directly when the window opens without it.
    if (!versionstexte().Bibliothek.isEmpty()) {
        return versionstexte().Bibliothek;
    }
    return DllVersionText(GetVersionNumber());
}

QString umstellung(double datum) {
    return datum > 0 ? DatumZuText(datum) : QString();
}
} // namespace

frm_SoftInfo::frm_SoftInfo(QWidget* parent, const Programmversion& version)
    : QDialog(parent), Frame1(new QFrame(this)), lbl_Function(new QLabel(Frame1)),
      lbl_Prog(new QLabel(Frame1)), lbl_dll_Version(new QLabel(Frame1)), pic_Construction(new QLabel(Frame1)),
      btn_Ok(new QPushButton(Frame1)) {
    setObjectName(QStringLiteral("frm_SoftInfo"));
    setWindowTitle(LadeText(199).remove(QLatin1Char('&')));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    lbl_Function->setObjectName(QStringLiteral("lbl_Function"));
    lbl_Prog->setObjectName(QStringLiteral("lbl_Prog"));
    lbl_dll_Version->setObjectName(QStringLiteral("lbl_dll_Version"));
    pic_Construction->setObjectName(QStringLiteral("pic_Construction"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setText(LadeText(200));
    btn_Ok->setDefault(true);
    connect(btn_Ok, &QPushButton::clicked, this, &QDialog::accept);

    const bool entwicklung = Entwicklungsversion(version);

    lbl_Function->setText(LadeText(997) + QLatin1Char('\n') + LadeText(998));
    lbl_Prog->setText(ProduktVersion(version));
    QFont gross = lbl_Prog->font();
    gross.setBold(true);
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    lbl_Prog->setFont(gross);

    QStringList zeilen{bibliotheksVersion()};
    const auto& v = versionstexte();
    if (!v.Diagramm.isEmpty()) {
        zeilen << v.Diagramm;
    }
    if (entwicklung) {
        UmstellungsTermine(JetztOle());
        zeilen << QStringLiteral(" DST:") + umstellung(zeitzone().sommerzeitBeginn);
        zeilen << QStringLiteral(" SST:") + umstellung(zeitzone().standardzeitBeginn);
    }
    for (const QString& t : {v.Kurvenauswahl, v.Anschlussliste, verbindung().LetzteVerbindungText}) {
        if (!t.isEmpty()) {
            zeilen << t;
        }
    }
    lbl_dll_Version->setText(zeilen.join(QLatin1Char('\n')));

    // Placement in twips as the window has always been laid out.
    const int rand = TwipsZuPixel(150);
    lbl_Prog->adjustSize();
    lbl_Prog->move(rand, TwipsZuPixel(150));
    lbl_Function->adjustSize();
    lbl_Function->move(rand, lbl_Prog->geometry().bottom() + 1 + TwipsZuPixel(100));
    lbl_dll_Version->adjustSize();
    lbl_dll_Version->move(rand, lbl_Function->geometry().bottom() + 1 + TwipsZuPixel(300));
    int inhaltUnten = lbl_dll_Version->geometry().bottom() + 1;
    if (entwicklung) {
        pic_Construction->setPixmap(QIcon(QStringLiteral(":/icons/baustelle.svg")).pixmap(48, 48));
        pic_Construction->adjustSize();
        pic_Construction->move(rand, inhaltUnten + TwipsZuPixel(50));
        inhaltUnten = pic_Construction->geometry().bottom() + 1;
    } else {
        pic_Construction->hide();
        inhaltUnten += TwipsZuPixel(50);
    }
    btn_Ok->resize(TwipsZuPixel(1200), TwipsZuPixel(375));

    const int innen = TwipsZuPixel(100);
    const int textRechts =
        std::max(lbl_Function->geometry().right(), lbl_Prog->geometry().right()) + 1 + TwipsZuPixel(600);
    const int breite =
        std::max(textRechts, lbl_dll_Version->geometry().right() + 1 + 2 * innen + btn_Ok->width());
    const int hoehe =
        std::max(inhaltUnten, lbl_Function->geometry().bottom() + 1 + 2 * innen + btn_Ok->height());
    Frame1->setGeometry(TwipsZuPixel(150), TwipsZuPixel(100), breite, hoehe);
    btn_Ok->move(breite - innen - btn_Ok->width(), hoehe - innen - btn_Ok->height());
    setFixedSize(Frame1->geometry().right() + 1 + TwipsZuPixel(150), hoehe + TwipsZuPixel(350));
}
