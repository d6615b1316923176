#include "autoread/frm_AutoreadQuest.h"

#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Uhr.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

frm_AutoreadQuest::frm_AutoreadQuest(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm_AutoreadQuest"));
    img_Quest = new QLabel(this);
    img_Quest->setObjectName(QStringLiteral("img_Quest"));
    const QIcon frage = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    img_Quest->setPixmap(frage.pixmap(32, 32));
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    lbl_CountDown = new QLabel(this);
    lbl_CountDown->setObjectName(QStringLiteral("lbl_CountDown"));
    btn_Ok = new QPushButton(LadeText(200), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    btn_Cancel = new QPushButton(LadeText(201), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    CountDownTimer = new QTimer(this);
    CountDownTimer->setObjectName(QStringLiteral("CountDownTimer"));
    CountDownTimer->setInterval(AutoreadCountdown::TaktMs);

    connect(btn_Ok, &QPushButton::clicked, this, &frm_AutoreadQuest::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_AutoreadQuest::btn_Cancel_Click);
    connect(CountDownTimer, &QTimer::timeout, this, &frm_AutoreadQuest::CountDownTimer_Timer);

    setWindowTitle(LadeText(24));
    lbl_CountDown->setText(countdown_.anzeige());
    anordnen();
}

void frm_AutoreadQuest::setzeFrage(const QString& titel, const QString& meldung) {
    setWindowTitle(titel);
    Message->setText(meldung);
    anordnen();
}

void frm_AutoreadQuest::anordnen() {
    const int links = TwipsZuPixel(120);
    const int oben = TwipsZuPixel(120);
    img_Quest->adjustSize();
    const int textLinks = links + img_Quest->width() + TwipsZuPixel(240);
    Message->adjustSize();
    lbl_CountDown->adjustSize();
    const int textBreite = std::max(Message->width(), lbl_CountDown->width());
    img_Quest->move(links, oben);
    Message->move(textLinks, oben);
    const int countdownOben = oben + std::max(Message->height(), img_Quest->height()) + TwipsZuPixel(120);
    lbl_CountDown->move(textLinks, countdownOben);

    const QSize knopf = btn_Ok->sizeHint()
                            .expandedTo(btn_Cancel->sizeHint())
                            .expandedTo(QSize(TwipsZuPixel(1200), TwipsZuPixel(375)));
    btn_Ok->resize(knopf);
    btn_Cancel->resize(knopf);
    const int abstand = TwipsZuPixel(100);
    const int knopfOben = countdownOben + lbl_CountDown->height() + TwipsZuPixel(240);
    const int okLinks = textLinks + (textBreite - 2 * knopf.width() - abstand) / 2;
    btn_Ok->move(okLinks, knopfOben);
    btn_Cancel->move(okLinks + knopf.width() + abstand, knopfOben);

    const int breite =
        std::max(textLinks + textBreite + TwipsZuPixel(300), btn_Cancel->geometry().right() + links);
    setFixedSize(breite, knopfOben + knopf.height() + oben);
}

void frm_AutoreadQuest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (startMs_ < 0) {
        startMs_ = Uhr::aktuell().millisekunden();
        CountDownTimer->start();
    }
}

void frm_AutoreadQuest::done(int ergebnis) {
    // Closed in any way (Escape too): no later tick may confirm it.
    CountDownTimer->stop();
    beendet_ = true;
    QDialog::done(ergebnis);
}

void frm_AutoreadQuest::CountDownTimer_Timer() {
    if (beendet_) {
        return;
    }
    if (startMs_ < 0) {
        startMs_ = Uhr::aktuell().millisekunden();
    }
    // Whole seconds on the program clock, rounded so that a tick arriving a
    // little early still counts its second.
    const std::int64_t vergangen = (Uhr::aktuell().millisekunden() - startMs_ + 500) / 1000;
    while (!countdown_.abgelaufen() && AutoreadCountdown::StartSekunden - countdown_.rest() < vergangen) {
        countdown_.tick();
    }
    lbl_CountDown->setText(countdown_.anzeige());
    if (countdown_.abgelaufen()) {
        btn_Ok_Click();
    }
}

void frm_AutoreadQuest::btn_Ok_Click() {
    if (beendet_) {
        return;
    }
    bestaetigt_ = true;
    accept();
}

void frm_AutoreadQuest::btn_Cancel_Click() {
    if (beendet_) {
        return;
    }
    bestaetigt_ = false;
    reject();
}

bool FrageAutoreadStart(QWidget* parent, const QString& titel, const QString& meldung) {
    frm_AutoreadQuest frage(parent);
    frage.setzeFrage(titel, meldung);
    frage.exec();
    return frage.Bestaetigt();
}
