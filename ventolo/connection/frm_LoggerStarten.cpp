#include "connection/frm_LoggerStarten.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "choicectl/Logger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerAuswahlListe.h"
#include "connection/LoggerFensterHost.h"
#include "connection/LoggerStart.h"
#include "documents/LoggerDokument.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The lines that join the start time to its three options: the chosen
// option's line in the window text colour, 3 pixels wide, the others grey
// and thin.
class StartLinien : public QWidget {
public:
    StartLinien(QWidget* von, QRadioButton* const* optionen, QWidget* eltern)
        : QWidget(eltern), von_(von), optionen_(optionen) {
        setObjectName(QStringLiteral("lin_Start"));
        setFixedWidth(24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int x = width() / 2;
        const int oben = mapFromGlobal(von_->mapToGlobal(QPoint(0, von_->height()))).y();
        // The chosen line goes on top.
        for (int runde = 0; runde < 2; ++runde) {
            for (int i = 0; i < 3; ++i) {
                QRadioButton* o = optionen_[i];
                const bool gewaehlt = o->isChecked();
                if (!o->isVisible() || gewaehlt != (runde == 1)) {
                    continue;
                }
                const int y = mapFromGlobal(o->mapToGlobal(QPoint(0, o->height() / 2))).y();
                p.setPen(QPen(palette().color(gewaehlt ? QPalette::WindowText : QPalette::PlaceholderText),
                              gewaehlt ? 3 : 1));
                p.drawLine(x, oben, x, y);
                p.drawLine(x, y, width(), y);
            }
        }
    }

private:
    QWidget* von_;
    QRadioButton* const* optionen_;
};

namespace {

constexpr int TimerMs = 400;
constexpr std::int32_t VorgabeIntervall = 900;

QString kurzeZeit(double ole) {
    return ZeitText(ole).left(5);
}

QLabel* nurLesen(const char* name, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAutoFillBackground(true);
    const std::uint32_t bgr = LeseFensterEinstellungen().nurLeseFarbe;
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    l->setPalette(p);
    return l;
}

} // namespace

frm_LoggerStarten::frm_LoggerStarten(LoggerFensterHost& host, QWidget* parent)
    : QDialog(parent), host_(host), logger_(host.liveLoggerFenster()), Logger1(new Logger(this)),
      lbl_at(new QLabel(this)), txb_StartDate(new QLineEdit(this)), txb_StartTime(new QLineEdit(this)),
      lbl_cLoggerTime(new QLabel(this)), lbl_LoggerDate(nurLesen("lbl_LoggerDate", this)),
      lbl_LoggerTime(nurLesen("lbl_LoggerTime", this)), frm_Cycle(new QGroupBox(this)),
      txb_CycleTime(new QLineEdit(frm_Cycle)), lbl_Zeitraum(new QLabel(frm_Cycle)),
      frm_Memory(new QGroupBox(this)), btn_Ok(new QPushButton(this)), btn_Cancel(new QPushButton(this)),
      StartTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("frm_LoggerStarten"));
    setWindowTitle(LadeText(16));
    Logger1->setObjectName(QStringLiteral("Logger1"));
    lbl_at->setObjectName(QStringLiteral("lbl_at"));
    txb_StartDate->setObjectName(QStringLiteral("txb_StartDate"));
    txb_StartTime->setObjectName(QStringLiteral("txb_StartTime"));
    lbl_cLoggerTime->setObjectName(QStringLiteral("lbl_cLoggerTime"));
    frm_Cycle->setObjectName(QStringLiteral("frm_Cycle"));
    txb_CycleTime->setObjectName(QStringLiteral("txb_CycleTime"));
    lbl_Zeitraum->setObjectName(QStringLiteral("lbl_Zeitraum"));
    frm_Memory->setObjectName(QStringLiteral("frm_Memory"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    StartTimer->setObjectName(QStringLiteral("StartTimer"));

    const int startTexte[3] = {681, 676, 677};
    for (int i = 0; i < 3; ++i) {
        opt_Start[i] = new QRadioButton(LadeText(startTexte[i]), this);
        opt_Start[i]->setObjectName(QStringLiteral("opt_Start_%1").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        opt_Memory[i] = new QRadioButton(LadeText(958 + i), frm_Memory);
        opt_Memory[i]->setObjectName(QStringLiteral("opt_Memory_%1").arg(i));
    }
    auto* uhr0 = new QLabel(LadeText(966) + QLatin1Char(','), this);
    uhr0->setObjectName(QStringLiteral("lbl_Uhr_0"));
    auto* uhr1 = new QLabel(LadeText(966), this);
    uhr1->setObjectName(QStringLiteral("lbl_Uhr_1"));
    lbl_at->setText(LadeText(680) + QLatin1Char(' ') + LadeText(965) + QLatin1Char(' '));
    lbl_cLoggerTime->setText(LadeText(300));
    frm_Cycle->setTitle(LadeText(956));
    frm_Cycle->setToolTip(LadeText(956));
    txb_CycleTime->setToolTip(LadeText(956));
    lbl_Zeitraum->setToolTip(LadeText(912));
    frm_Memory->setTitle(LadeText(957));
    btn_Ok->setText(LadeText(200));
    btn_Cancel->setText(LadeText(201));
    btn_Ok->setDefault(true);

    // Layout: the list, the start time with its options, the computer's
    // time, interval and memory, the buttons.
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(Logger1, 1);
    auto* start = new QGridLayout();
    start->addWidget(lbl_at, 0, 0);
    start->addWidget(txb_StartDate, 0, 1);
    start->addWidget(txb_StartTime, 0, 2);
    start->addWidget(uhr0, 0, 3);
    linien_ = new StartLinien(txb_StartDate, opt_Start, this);
    start->addWidget(linien_, 1, 0, 3, 1, Qt::AlignRight);
    for (int i = 0; i < 3; ++i) {
        start->addWidget(opt_Start[i], 1 + i, 1, 1, 3);
    }
    start->addWidget(lbl_cLoggerTime, 4, 0);
    start->addWidget(lbl_LoggerDate, 4, 1);
    start->addWidget(lbl_LoggerTime, 4, 2);
    start->addWidget(uhr1, 4, 3);
    start->setColumnStretch(4, 1);
    haupt->addLayout(start);
    auto* unten = new QHBoxLayout();
    auto* zyklus = new QVBoxLayout(frm_Cycle);
    zyklus->addWidget(txb_CycleTime);
    zyklus->addWidget(lbl_Zeitraum);
    auto* speicher = new QVBoxLayout(frm_Memory);
    speicher->addWidget(opt_Memory[0]);
    speicher->addWidget(opt_Memory[1]);
    unten->addWidget(frm_Cycle, 1);
    unten->addWidget(frm_Memory, 1);
    haupt->addLayout(unten);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    haupt->addLayout(knoepfe);

    // The open live loggers, with their channel names.
    Logger1->Init(LadeText(902), LadeText(914));
    FuelleLoggerAuswahl(*Logger1, logger_);
    Logger1->setVisible(logger_.size() > 1);

    const bool extern_ = ExternerStartMoeglich(logger_);
    opt_Start[2]->setVisible(extern_);
    opt_Start[0]->setChecked(true);
    const LoggerDokument* erster = logger_.empty() ? nullptr : &logger_.front()->dokument();
    txb_CycleTime->setText(
        DauerText(erster != nullptr && erster->P_Zykluszeit > 0 ? erster->P_Zykluszeit : VorgabeIntervall));
    opt_Memory[erster != nullptr && !erster->LoggerRingMemory ? 1 : 0]->setChecked(true);
    btn_Ok->setEnabled(!logger_.empty());
    setzeStartAufJetzt();
    zeigeZeitraum();

    connect(txb_CycleTime, &QLineEdit::textChanged, this, [this] { zeigeZeitraum(); });
    connect(txb_StartDate, &QLineEdit::textEdited, this, [this] { startGetippt_ = true; });
    connect(txb_StartTime, &QLineEdit::textEdited, this, [this] { startGetippt_ = true; });
    for (QRadioButton* o : opt_Start) {
        connect(o, &QRadioButton::toggled, linien_, qOverload<>(&QWidget::update));
    }
    connect(btn_Ok, &QPushButton::clicked, this, &frm_LoggerStarten::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(StartTimer, &QTimer::timeout, this, &frm_LoggerStarten::StartTimer_Timer);
    // The first tick comes at once, then every 400 ms.
    QTimer::singleShot(1, this, &frm_LoggerStarten::StartTimer_Timer);
    StartTimer->start(TimerMs);
}

void frm_LoggerStarten::setzeStartAufJetzt() {
    const double jetzt = JetztAufMinute();
    txb_StartDate->setText(DatumText(jetzt));
    txb_StartTime->setText(kurzeZeit(jetzt));
}

void frm_LoggerStarten::zeigeZeitraum() {
    lbl_Zeitraum->setText(SpeicherbarerZeitraum(logger_, txb_CycleTime->text()));
}

void frm_LoggerStarten::StartTimer_Timer() {
    const double jetzt = JetztOle();
    lbl_LoggerDate->setText(DatumText(jetzt));
    lbl_LoggerTime->setText(ZeitText(jetzt));
    if (startGetippt_ || PruefeDatumZeit(txb_StartTime->text(), txb_StartDate->text()) != 0) {
        return;
    }
    if (DatumZeitAusFeldern(txb_StartTime->text(), txb_StartDate->text()) < JetztAufMinute()) {
        setzeStartAufJetzt();
    }
}

void frm_LoggerStarten::btn_Ok_Click() {
    // A window that closed meanwhile (its logger was lost) is left out.
    const std::vector<LiveLoggerFenster*> offen = host_.liveLoggerFenster();
    std::vector<StartLogger> liste;
    std::vector<int> zeilen;
    for (std::size_t i = 0; i < logger_.size(); ++i) {
        if (std::find(offen.begin(), offen.end(), logger_[i]) != offen.end()) {
            liste.push_back({logger_[i], Logger1->Item(int(i) + 1)});
            zeilen.push_back(int(i) + 1);
        }
    }
    StartEingabe e;
    e.datum = txb_StartDate->text();
    e.zeit = txb_StartTime->text();
    e.intervall = txb_CycleTime->text();
    e.bedingung = opt_Start[0]->isChecked()   ? StartBedingung::Sofort
                  : opt_Start[1]->isChecked() ? StartBedingung::NachAlarm
                  : opt_Start[2]->isChecked() ? StartBedingung::Extern
                                              : StartBedingung::Keine;
    e.ringspeicher = opt_Memory[0]->isChecked();

    StartDialogRueckruf rueckruf;
    rueckruf.zeigen = [this](bool sichtbar) { setVisible(sichtbar); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StartErgebnis r = StarteLogger(liste, e, rueckruf);
    QApplication::restoreOverrideCursor();

    for (std::size_t i = 0; i < liste.size(); ++i) {
        Logger1->setItem(zeilen[i], liste[i].markiert);
    }
    if (r.intervall > 0) {
        txb_CycleTime->setText(DauerText(r.intervall));
    }
    switch (r.ausgang) {
    case StartAusgang::Gestartet:
        accept();
        break;
    case StartAusgang::Geschlossen:
        reject();
        break;
    case StartAusgang::DatumFalsch:
        txb_StartDate->setFocus();
        break;
    case StartAusgang::ZeitFalsch:
        txb_StartTime->setFocus();
        break;
    case StartAusgang::IntervallFalsch:
        txb_CycleTime->setFocus();
        break;
    case StartAusgang::Abgebrochen:
        break;
    }
}
