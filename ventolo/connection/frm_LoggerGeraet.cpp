#include "connection/frm_Logger.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/frm_WaitProgress.h"
#include "connection/FortschrittsLesen.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerLesen.h"
#include "connection/LoggerSteuerung.h"
#include "connection/Speicherlesen.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The device side of the logger window: opening on a live logger, its polls
// and current values, the device and recordings tabs, reading its memory,
// and the recording control and switches.

QWidget* frm_Logger::baueGeraet() {
    auto* geraet = new QWidget(register_);
    geraet->setObjectName(QStringLiteral("tab_Geraet"));
    auto* lg = new QVBoxLayout(geraet);
    frm_Geraet_ = new QFrame(geraet);
    frm_Geraet_->setObjectName(QStringLiteral("frm_Geraet"));
    lg->addWidget(frm_Geraet_);
    lg->addStretch();
    auto* lf = new QVBoxLayout(frm_Geraet_);

    grd_Messungen_ = NeuesGitter("grd_Messungen", frm_Geraet_);
    grd_Messungen_->setRowCount(4);
    grd_Messungen_->setColumnCount(2);
    for (int zeile = 0; zeile < 4; ++zeile) {
        SetzeZelle(grd_Messungen_, zeile, 0, MesswertZeilenText(zeile));
    }
    grd_Messungen_->setRowHidden(0, true);
    grd_Messungen_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_Messungen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Messungen_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    lf->addWidget(grd_Messungen_);

    // The frame widens with its label.
    pic_LoggerMeldung_ = new QFrame(frm_Geraet_);
    pic_LoggerMeldung_->setObjectName(QStringLiteral("pic_LoggerMeldung"));
    pic_LoggerMeldung_->setFrameShape(QFrame::StyledPanel);
    auto* lm = new QHBoxLayout(pic_LoggerMeldung_);
    lbl_LoggerMeldung_ = new QLabel(pic_LoggerMeldung_);
    lbl_LoggerMeldung_->setObjectName(QStringLiteral("lbl_LoggerMeldung"));
    lm->addWidget(lbl_LoggerMeldung_);
    pic_LoggerMeldung_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    lf->addWidget(pic_LoggerMeldung_);

    grd_Logger_ = NeuesGitter("grd_Logger", frm_Geraet_);
    grd_Logger_->setColumnCount(2);
    grd_Logger_->setRowCount(LoggerZeilenMax);
    for (int zeile = 0; zeile < LoggerZeilenMax; ++zeile) {
        SetzeZelle(grd_Logger_, zeile, 0, LoggerZeilenText(zeile));
    }
    grd_Logger_->setRowCount(ZeileAufzeichnungen);
    grd_Logger_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_Logger_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Logger_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    lf->addWidget(grd_Logger_);

    auto* unten = new QHBoxLayout();
    btn_Clock_ = new QPushButton(frm_Geraet_);
    btn_Clock_->setObjectName(QStringLiteral("btn_Clock"));
    btn_Clock_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btn_Clock_->setToolTip(LadeText(585));
    btn_Clock_->setVisible(false);
    connect(btn_Clock_, &QPushButton::clicked, this, [this] { btn_Clock_Click(); });
    lbl_UhrGestellt_ = new QLabel(frm_Geraet_);
    lbl_UhrGestellt_->setObjectName(QStringLiteral("lbl_UhrGestellt"));
    lbl_UhrGestellt_->setVisible(false);
    lbl_cBatterie_ = new QLabel(LadeText(903), frm_Geraet_);
    lbl_cBatterie_->setObjectName(QStringLiteral("lbl_cBatterie"));
    pb_Batterie_ = new QProgressBar(frm_Geraet_);
    pb_Batterie_->setObjectName(QStringLiteral("pb_Batterie"));
    pb_Batterie_->setRange(0, 100);
    pb_Batterie_->setValue(0);
    pb_Batterie_->setTextVisible(false);
    lbl_Batterie_ = new QLabel(frm_Geraet_);
    lbl_Batterie_->setObjectName(QStringLiteral("lbl_Batterie"));
    unten->addWidget(btn_Clock_);
    unten->addWidget(lbl_UhrGestellt_);
    unten->addStretch();
    unten->addWidget(lbl_cBatterie_);
    unten->addWidget(pb_Batterie_);
    unten->addWidget(lbl_Batterie_);
    lf->addLayout(unten);
    return geraet;
}

QWidget* frm_Logger::baueAufzeichnungen() {
    auto* aufzeichnungen = new QWidget(register_);
    auto* la = new QVBoxLayout(aufzeichnungen);
    grd_Aufzeichnungen_ = new QTableWidget(aufzeichnungen);
    grd_Aufzeichnungen_->setObjectName(QStringLiteral("grd_Aufzeichnungen"));
    grd_Aufzeichnungen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Aufzeichnungen_->verticalHeader()->setVisible(false);
    grd_Aufzeichnungen_->setColumnCount(5);
    grd_Aufzeichnungen_->setHorizontalHeaderLabels(
        {LadeText(908), LadeText(907), LadeText(904), LadeText(905), LadeText(956)});
    la->addWidget(grd_Aufzeichnungen_);
    connect(grd_Aufzeichnungen_, &QTableWidget::cellClicked, this, [this](int zeile, int) {
        dokument_.Info_LMA_AufzeichnungsIndex =
            static_cast<std::int16_t>(zeile >= 0 && zeile < grd_Aufzeichnungen_->rowCount() ? zeile : 0);
    });
    connect(grd_Aufzeichnungen_, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) {
        if (zeile >= 0 && zeile < grd_Aufzeichnungen_->rowCount()) {
            AufzeichnungLesen(zeile);
        }
    });
    auto* neuLesen = new QShortcut(QKeySequence(Qt::Key_F5), aufzeichnungen);
    neuLesen->setContext(Qt::WidgetWithChildrenShortcut);
    connect(neuLesen, &QShortcut::activated, this, [this] { AufzeichnungenNeuLesen(); });
    return aufzeichnungen;
}

void frm_Logger::zeigeAufzeichnungen() {
    const int anzahl = dokument_.Info_LoggerMehrfach ? dokument_.Info_LMA_Anzahl : 0;
    grd_Aufzeichnungen_->setRowCount(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        const auto feld = [](const auto& v, int i) { return i < static_cast<int>(v.size()) ? v[i] : 0; };
        SetzeZelle(grd_Aufzeichnungen_, i, 0, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        SetzeZelle(grd_Aufzeichnungen_, i, 1, QString::number(feld(dokument_.AufzeichnungWerte, i)));
        SetzeZelle(grd_Aufzeichnungen_, i, 2, LoggerzeitText(feld(dokument_.AufzeichnungStart, i)));
        SetzeZelle(grd_Aufzeichnungen_, i, 3, LoggerzeitText(feld(dokument_.AufzeichnungEnde, i)));
        SetzeZelle(grd_Aufzeichnungen_, i, 4, DauerText(feld(dokument_.AufzeichnungZyklus, i)));
    }
    grd_Aufzeichnungen_->resizeColumnsToContents();
}

bool frm_Logger::LoggerOeffnen() {
    const auto& reg = fensterregister().logger;
    const bool imRegister = reg.belegt(MyIndex) && reg.fenster(MyIndex) == this;
    const std::int16_t adresse = imRegister ? reg.satz(MyIndex).Quelladresse : dokument_.Kanal(1).Adresse;
    live_->titel = windowTitle();
    live_->automatisch = imRegister && reg.satz(MyIndex).AutoreadFenster;

    QWidget* rahmen =
        parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    rahmen->resize(TwipsZuPixel(4500), TwipsZuPixel(4500));

    // While the window loads, the main window's poll leaves the bus alone.
    const bool ladenVorher = beschaeftigt().Startup;
    beschaeftigt().Startup = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frm_WaitProgress& warten = frm_WaitProgress::instanz(window());
    live_->fortschritt = [&warten](int prozent, const QString& beschriftung) {
        if (!warten.isVisible()) {
            warten.setWindowTitle(beschriftung);
            warten.lbl_Rest()->clear();
            warten.setShowCancel(false);
            warten.ProgressBar()->show();
            warten.show();
        }
        warten.setzeFortschritt(prozent);
    };
    live_->zeigen = [this, rahmen] {
        ZeigeGeraet();
        rahmen->show();
    };
    live_->zustandGelesen = [this] {
        ZeigeGeraet();
        CheckMenues();
    };
    const bool geoeffnet = live_->Oeffnen(adresse);
    live_->fortschritt = {};
    warten.hide();
    QApplication::restoreOverrideCursor();
    beschaeftigt().Startup = ladenVorher;
    if (!geoeffnet) {
        return false;
    }

    liveGeoeffnet_ = true;
    vorlageAutomatisch_->setVisible(true);
    vorlageUeberschreiben_->setVisible(vorlageAutomatisch_->isChecked());
    // Opened on a secondary channel, the window now belongs to the first one.
    if (imRegister) {
        fensterregister().logger.satz(MyIndex).Quelladresse = dokument_.Kanal(1).Adresse;
    }
    register_->setTabVisible(TabGeraet, true);
    register_->setTabText(TabDaten, LadeText(970));
    ZeigeGeraet();
    ZeigeTabelle();
    register_->setCurrentIndex(TabGeraet);
    CheckMenues();
    // The opening size is a start; the device tab of a logger with several
    // channels needs more, and a window that cuts its values off is no use.
    rahmen->resize(rahmen->size().expandedTo(rahmen->sizeHint()));
    return true;
}

bool frm_Logger::LeseEchtzeit() {
    if (zeigtDatei() || dokument_.P_DatenDatei()) {
        SetzeZelle(grd_Logger_, ZeileLoggerzeit, 1, QString());
        return true;
    }
    live_->titel = windowTitle();
    const bool ok = live_->LeseEchtzeit();
    ZeigeGeraet();
    return ok;
}

bool frm_Logger::ZeigeMesswerte() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = live_->ZeigeMesswerte();
    QApplication::restoreOverrideCursor();
    ZeigeGeraet();
    return ok;
}

void frm_Logger::ZeigeGeraet() {
    const GeraeteAnzeige& a = live_->anzeige;
    // The labels above the tabs are the logger's once it has been identified.
    if (liveGeoeffnet_ || dokument_.P_Serien > 0) {
        lbl_ID_->setText(a.id);
        lbl_cType_->setText(a.typBeschriftung);
        lbl_Type_->setText(a.typ);
        lbl_Version_->setText(a.version);
        lbl_MyName_->setText(dokument_.MyName());
    }

    const int kanaele = static_cast<int>(a.kanaele.size());
    grd_Messungen_->setColumnCount(kanaele + 1);
    QFont fett = grd_Messungen_->font();
    fett.setBold(true);
    fett.setPointSize(10);
    for (int k = 0; k < kanaele; ++k) {
        const MesswertSpalte& s = a.kanaele[static_cast<std::size_t>(k)];
        const QString texte[4] = {s.bezeichner, s.wert, s.messart, s.meldung};
        for (int zeile = 0; zeile < 4; ++zeile) {
            SetzeZelle(grd_Messungen_, zeile, k + 1, texte[zeile]);
            grd_Messungen_->item(zeile, k + 1)->setTextAlignment(Qt::AlignCenter);
        }
        grd_Messungen_->item(1, k + 1)->setFont(fett);
        grd_Messungen_->item(3, k + 1)->setForeground(s.meldungRot ? QColor(Qt::red) : QColor(Qt::black));
    }
    grd_Messungen_->setRowHidden(0, !a.namenZeile);
    grd_Messungen_->resizeColumnsToContents();
    grd_Messungen_->resizeRowsToContents();

    lbl_LoggerMeldung_->setText(a.loggerMeldung);
    grd_Logger_->setRowCount(a.loggerZeilen);
    for (int zeile = 0; zeile < a.loggerZeilen; ++zeile) {
        SetzeZelle(grd_Logger_, zeile, 0, LoggerZeilenText(zeile));
        SetzeZelle(grd_Logger_, zeile, 1, a.logger[static_cast<std::size_t>(zeile)]);
    }
    grd_Logger_->resizeColumnsToContents();
    grd_Logger_->resizeRowsToContents();

    btn_Clock_->setVisible(a.uhrKnopf);
    lbl_UhrGestellt_->setText(a.uhrGestellt);
    lbl_UhrGestellt_->setVisible(a.uhrKnopf && !a.uhrGestellt.isEmpty());
    if (pb_Batterie_->value() != a.batterie) {
        pb_Batterie_->setValue(a.batterie);
    }
    lbl_Batterie_->setText(a.batterieText);
    for (QLabel* l : {lbl_cBatterie_, lbl_Batterie_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText,
                   a.batterieWarnung ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
        l->setPalette(p);
    }
    if (!a.keineDaten.isEmpty()) {
        keineDaten_->setText(a.keineDaten);
    }
    if (liveGeoeffnet_) {
        register_->setTabVisible(TabAufzeichnungen, a.aufzeichnungenTab);
    }
}

void frm_Logger::btn_Clock_Click() {
    verbindung().LetzteAktivitaet = JetztOle();
    live_->titel = windowTitle();
    if (live_->UhrStellen()) {
        ZeigeGeraet();
    }
}

void frm_Logger::speicherLesen(double& start, double& stop) {
    live_->titel = windowTitle();
    bool beruehrt = false;
    {
        FortschrittsLesen begleitung(this, FortschrittsLesen::Anlass::Benutzer);
        beruehrt = LLS_LeseLoggerspeicher(*live_, begleitung, start, stop);
    }
    ZeigeEinstellungen();
    if (beruehrt) {
        zeigeGeleseneDaten();
    }
}

void frm_Logger::zeigeGeleseneDaten() {
    txb_Kommentar_->show();
    const Kommentarvorlage k = LeseKommentarVorlage();
    if (k.automatisch && (txb_Kommentar_->toPlainText().trimmed().isEmpty() || k.ueberschreiben)) {
        LadeKommentarVorlage();
    }
    ZeigeTabelle();
    register_->setCurrentIndex(TabDaten);
    CheckMenues();
    emit datenNeu();
    QApplication::beep();
}

void frm_Logger::AufzeichnungLesen(int index) {
    if (!istLiveGeoeffnet() || beschaeftigt().LeseAktiv || index < 0 || index >= dokument_.Info_LMA_Anzahl) {
        return;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    dokument_.Info_LMA_AufzeichnungsIndex = static_cast<std::int16_t>(index);
    register_->setCurrentIndex(TabDaten);
    // Reading replaces the data shown: unsaved data are offered for saving
    // first, as the read dialog does.
    LiveLoggerFenster* selbst = this;
    if (UngesicherteDatenFragen({selbst}) != UngesicherteDaten::Weiter) {
        return;
    }
    auto& b = beschaeftigt();
    const bool dialogVorher = b.LesenStoppenDialog;
    b.LesenStoppenDialog = true;
    b.LeseAktiv = true;
    emit zustandGeaendert();
    live_->titel = windowTitle();
    if (LLS_SetzeFileZeiger(*live_) >= 0) {
        double start = dokument_.P_LoggerStart();
        double stop = dokument_.P_LoggerStopp();
        lesezustand().RestWerte =
            std::int64_t(std::max(LLS_CalcNrOfValuesWanted(dokument_, start, stop), 0)) * dokument_.P_Serien;
        speicherLesen(start, stop);
    }
    b.LeseAktiv = false;
    b.LesenStoppenDialog = dialogVorher;
    CheckMenues();
}

void frm_Logger::AufzeichnungenNeuLesen() {
    if (!istLiveGeoeffnet() || !dokument_.Info_LoggerMehrfach || beschaeftigt().LeseAktiv) {
        return;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    live_->titel = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LLS_AufzeichnungenLesen(*live_);
    QApplication::restoreOverrideCursor();
    zeigeAufzeichnungen();
}

// ---- Recording control and the settings tab's switches ------------------------

frm_Logger::LoggerTasten frm_Logger::LoggerTastenZustand() {
    LoggerTasten t;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        auto* f = reg.belegt(i) ? qobject_cast<frm_Logger*>(reg.fenster(i)) : nullptr;
        if (f == nullptr || reg.satz(i).Quelladresse == DateiAdresse) {
            continue;
        }
        const LoggerDokument& d = f->dokument();
        t.live = true;
        const bool aufzeichnungen = d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0;
        t.lesbar = t.lesbar || d.P_Datensaetze > 0 || aufzeichnungen;
        t.stoppbar = t.stoppbar || (d.LoggerAktiv && !d.P_LoggerHalted);
        t.loeschbar = t.loeschbar || (d.LoggerHasData() && d.P_LoggerHalted);
    }
    return t;
}

void frm_Logger::baueLoggerBefehle(QMenuBar* leiste) {
    loggerMenue_ = BaueLoggerMenue(this, leiste, [this](const QString& schluessel) {
        if (befehlErlaubt()) {
            emit LoggerBefehlAngefordert(schluessel);
        }
    });
    menueLogger_ = loggerMenue_.menue;
    mnu_LRead_ = loggerMenue_.lesen;
    menueLogger_->addSeparator();
    ZeigeLoggerBefehle();
}

void frm_Logger::ZeigeLoggerBefehle() {
    const LoggerTasten t = LoggerTastenZustand();
    loggerMenue_.zeige(t.lesbar, t.live, t.stoppbar);
}

void frm_Logger::baueSchalter(QWidget* tab, QLayout* layout) {
    frm_Schalter_ = new QWidget(tab);
    frm_Schalter_->setObjectName(QStringLiteral("frm_Schalter"));
    auto* l = new QGridLayout(frm_Schalter_);
    l->setContentsMargins(0, 0, 0, 0);
    chk_AlarmHalten_ = new QCheckBox(LadeText(228), frm_Schalter_);
    chk_AlarmHalten_->setObjectName(QStringLiteral("chk_AlarmHalten"));
    btn_AlarmReset_ = new QPushButton(LadeText(229), frm_Schalter_);
    btn_AlarmReset_->setObjectName(QStringLiteral("btn_AlarmReset"));
    chk_LoggerMitTastenStoppen_ = new QCheckBox(LadeText(231), frm_Schalter_);
    chk_LoggerMitTastenStoppen_->setObjectName(QStringLiteral("chk_LoggerMitTastenStoppen"));
    chk_Altitude_Aktivieren_ = new QCheckBox(LadeText(232), frm_Schalter_);
    chk_Altitude_Aktivieren_->setObjectName(QStringLiteral("chk_Altitude_Aktivieren"));
    btn_ConfigNormsignal_ = new QPushButton(LadeText(233), frm_Schalter_);
    btn_ConfigNormsignal_->setObjectName(QStringLiteral("btn_ConfigNormsignal"));
    l->addWidget(chk_AlarmHalten_, 0, 0);
    l->addWidget(btn_AlarmReset_, 0, 1);
    l->addWidget(chk_LoggerMitTastenStoppen_, 1, 0, 1, 2);
    l->addWidget(chk_Altitude_Aktivieren_, 2, 0, 1, 2);
    l->addWidget(btn_ConfigNormsignal_, 3, 0, 1, 2, Qt::AlignLeft);
    l->setColumnStretch(2, 1);
    layout->addWidget(frm_Schalter_);
    connect(chk_AlarmHalten_, &QCheckBox::clicked, this, [this] { chk_AlarmHalten_Click(); });
    connect(chk_LoggerMitTastenStoppen_, &QCheckBox::clicked, this,
            [this] { chk_LoggerMitTastenStoppen_Click(); });
    connect(chk_Altitude_Aktivieren_, &QCheckBox::clicked, this, [this] { chk_Altitude_Aktivieren_Click(); });
    connect(btn_AlarmReset_, &QPushButton::clicked, this, [this] { btn_AlarmReset_Click(); });
    connect(btn_ConfigNormsignal_, &QPushButton::clicked, this, [this] {
        if (befehlErlaubt()) {
            emit NormsignalKonfigurationAngefordert();
        }
    });
    ZeigeSchalter();
}

void frm_Logger::ZeigeSchalter() {
    const GeraeteSchalter& s = live_->schalter;
    const bool live = istLiveGeoeffnet() && s.gelesen;
    chk_AlarmHalten_->setVisible(live && s.AlarmHaltenMoeglich);
    btn_AlarmReset_->setVisible(live && s.AlarmHaltenMoeglich && s.AlarmHalten);
    chk_LoggerMitTastenStoppen_->setVisible(live && s.TastenSperreMoeglich);
    chk_Altitude_Aktivieren_->setVisible(live && s.HoehenKorrekturMoeglich);
    btn_ConfigNormsignal_->setVisible(istLiveGeoeffnet() && live_->stand.NormsignalMoeglich);
    chk_AlarmHalten_->setChecked(s.AlarmHalten);
    chk_LoggerMitTastenStoppen_->setChecked(s.TastenSperre);
    chk_Altitude_Aktivieren_->setChecked(s.HoehenKorrektur);
}

void frm_Logger::schalterGeklickt(QCheckBox* box, int flag) {
    verbindung().LetzteAktivitaet = JetztOle();
    if (!befehlErlaubt()) {
        ZeigeSchalter();
        return;
    }
    live_->titel = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SchalterAendern(*this, static_cast<KonfigFlag>(flag), box->isChecked());
    QApplication::restoreOverrideCursor();
    // The boxes show what the logger holds, whatever was clicked.
    ZeigeGeraet();
    ZeigeSchalter();
}

void frm_Logger::chk_AlarmHalten_Click() {
    schalterGeklickt(chk_AlarmHalten_, static_cast<int>(KonfigFlag::AlarmHalten));
}

void frm_Logger::chk_LoggerMitTastenStoppen_Click() {
    schalterGeklickt(chk_LoggerMitTastenStoppen_, static_cast<int>(KonfigFlag::TastenStoppGesperrt));
}

void frm_Logger::chk_Altitude_Aktivieren_Click() {
    schalterGeklickt(chk_Altitude_Aktivieren_, static_cast<int>(KonfigFlag::Hoehenkorrektur));
}

void frm_Logger::btn_AlarmReset_Click() {
    if (!befehlErlaubt()) {
        return;
    }
    live_->titel = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AlarmZuruecksetzen(*this);
    QApplication::restoreOverrideCursor();
}
