#include "connection/frm_Logger.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Zeitzone.h"
#include "base/frm_WaitProgress.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerLesen.h"
#include "connection/LoggerSteuerung.h"
#include "connection/Speicherlesen.h"
#include "documents/DateiOperationen.h"
#include "documents/DatenTabelle.h"
#include "documents/Datendatei.h"
#include "documents/DokumentSchliessen.h"
#include "documents/Export.h"
#include "documents/frm_ConfigExport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

enum Tab { TabGeraet = 0, TabAufzeichnungen, TabDaten, TabKommentar, TabEinstellungen, TabInfo };

QFrame* legendeDaten(QWidget* eltern) {
    auto* rahmen = new QFrame(eltern);
    rahmen->setObjectName(QStringLiteral("frm_Legende_0"));
    auto* l = new QVBoxLayout(rahmen);
    const auto zeile = [&](const QString& farbe, const QString& vergleich, int grenze) {
        auto* z = new QHBoxLayout();
        auto* probe = new QLabel(QStringLiteral("1234"), rahmen);
        probe->setStyleSheet(QStringLiteral("color: %1").arg(farbe));
        z->addWidget(probe);
        z->addWidget(new QLabel(
            LadeText(343) + vergleich + LadeText(936) + QLatin1Char(' ') + LadeText(grenze), rahmen));
        z->addStretch();
        l->addLayout(z);
    };
    zeile(QStringLiteral("red"), QStringLiteral(" >= "), 937);
    zeile(QStringLiteral("blue"), QStringLiteral(" <= "), 938);
    return rahmen;
}

QFrame* legendeEinstellungen(QWidget* eltern, const QColor& editierbarFarbe, const QColor& festFarbe) {
    auto* rahmen = new QFrame(eltern);
    rahmen->setObjectName(QStringLiteral("frm_Legende_1"));
    auto* l = new QHBoxLayout(rahmen);
    const auto muster = [rahmen](const QString& text, const QColor& farbe) {
        auto* label = new QLabel(text, rahmen);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, farbe);
        label->setPalette(p);
        return label;
    };
    auto* editierbar = muster(LadeText(380), editierbarFarbe);
    auto* fest = muster(LadeText(381), festFarbe);
    l->addWidget(editierbar);
    l->addWidget(fest);
    l->addStretch();
    return rahmen;
}

// The shared progress window with a caption, shown at the first report of a
// long read or write and hidden again when the operation is over.
class FortschrittAnzeige {
public:
    FortschrittAnzeige(int textNummer, QWidget* eltern) : text_(textNummer), eltern_(eltern) {}
    ~FortschrittAnzeige() {
        if (gezeigt_) {
            frm_WaitProgress::instanz().hide();
            QApplication::restoreOverrideCursor();
        }
    }
    FortschrittAnzeige(const FortschrittAnzeige&) = delete;
    FortschrittAnzeige& operator=(const FortschrittAnzeige&) = delete;

    Fortschritt melder() {
        return [this](int prozent) {
            frm_WaitProgress& w = frm_WaitProgress::instanz(eltern_);
            if (!gezeigt_) {
                gezeigt_ = true;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                w.setWindowTitle(LadeText(text_));
                w.lbl_Rest()->clear();
                w.setShowCancel(false);
                w.ProgressBar()->show();
                w.show();
            }
            w.setzeFortschritt(prozent);
        };
    }

private:
    int text_;
    QWidget* eltern_;
    bool gezeigt_ = false;
};

// A memory reading of this window: the shared progress window with its
// Cancel button, modal so that nothing else moves while values come in, and
// the events serviced between blocks so that the window repaints and Cancel
// takes effect within one block.
class FensterLeseBegleitung : public LeseBegleitung {
public:
    explicit FensterLeseBegleitung(QWidget* fenster) : fenster_(fenster) {}
    ~FensterLeseBegleitung() override { beenden(); }
    FensterLeseBegleitung(const FensterLeseBegleitung&) = delete;
    FensterLeseBegleitung& operator=(const FensterLeseBegleitung&) = delete;

    void einstellungenLesen(LiveLogger& live) override { EinstellungenVorDemLesen(live); }
    void beginnen(const QString& beschriftung) override {
        // Like the Cancel button, a request to end applies to the read it meets.
        beschaeftigt().LeseAbbrechen = false;
        frm_WaitProgress& w = frm_WaitProgress::instanz(fenster_->window());
        w.setWindowTitle(beschriftung);
        w.lbl_Rest()->clear();
        w.setShowCancel(true);
        w.ProgressBar()->show();
        w.setzeFortschritt(0);
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        if (!gezeigt_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        gezeigt_ = true;
        QCoreApplication::processEvents();
    }
    void fortschritt(int prozent, const QString& rest) override {
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.setzeFortschritt(prozent);
        w.lbl_Rest()->setText(rest);
    }
    bool abbruchGewuenscht() override {
        QCoreApplication::processEvents();
        return beschaeftigt().LeseAbbrechen ||
               (frm_WaitProgress::vorhanden() && frm_WaitProgress::instanz().Cancel());
    }
    void beenden() override {
        if (!gezeigt_) {
            return;
        }
        gezeigt_ = false;
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.hide();
        w.setWindowModality(Qt::NonModal);
        w.setShowCancel(false);
        QApplication::restoreOverrideCursor();
        fenster_->activateWindow();
    }

private:
    QWidget* fenster_;
    bool gezeigt_ = false;
};

} // namespace

frm_Logger::frm_Logger(DateiFensterHost& dateien, QWidget* parent)
    : QWidget(parent), dateien_(dateien), live_(std::make_unique<LiveLogger>(dokument_)),
      tabelle_(new DatenTabelle(this)), einstellungsEditor_(*live_, dokument_) {
    setObjectName(QStringLiteral("frm_Logger"));
    setAttribute(Qt::WA_DeleteOnClose);
    baueOberflaeche();
    baueMenues();
}

frm_Logger::~frm_Logger() {
    auto& reg = fensterregister().logger;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

void frm_Logger::baueMenues() {
    auto* leiste = new QMenuBar(this);
    leiste->setObjectName(QStringLiteral("mnu_Leiste"));
    const DateiMenue datei = BaueDateiMenue(
        this, leiste,
        [this](const QString& pfad) {
            if (befehlErlaubt()) {
                DateiOeffnen(dateien_, pfad);
                ZeigeLetzteDateien();
            }
        },
        [this](bool speichern) {
            if (befehlErlaubt()) {
                emit AnsichtAngefordert(speichern);
            }
        });
    oeffnen_ = datei.oeffnen;
    speichern_ = datei.speichern;
    speichernUnter_ = datei.speichernUnter;
    schliessen_ = datei.schliessen;
    drucken_ = datei.drucken;
    export_ = datei.exportieren;
    legenden_ = NeueAktion(this, "mnu_LLegenden", LadeText(165));
    legenden_->setCheckable(true);
    speichern_->setEnabled(false);
    speichernUnter_->setEnabled(false);
    drucken_->setEnabled(false);
    export_->setEnabled(false);

    connect(oeffnen_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            DateiOeffnenDialog(dateien_);
        }
    });
    connect(speichern_, &QAction::triggered, this, [this] { mnu_DSpeichern_Click(); });
    connect(speichernUnter_, &QAction::triggered, this, [this] { mnu_DSpeichernUnter_Click(); });
    connect(schliessen_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            if (auto* sub = parentWidget(); sub != nullptr && sub->inherits("QMdiSubWindow")) {
                sub->close();
            } else {
                close();
            }
        }
    });
    connect(drucken_, &QAction::triggered, this, [this] { mnu_DDrucken_Click(); });
    connect(export_, &QAction::triggered, this, [this] { mnu_DExport_Click(); });
    connect(legenden_, &QAction::triggered, this, [this] { mnu_LLegenden_Click(); });

    baueLoggerBefehle(leiste);
    menueLogger_->addAction(legenden_);

    // Shown by the main window while a logger window holds data to derive from.
    auto* funktion = leiste->addMenu(LadeText(140));
    funktion->setObjectName(QStringLiteral("mnu_Funktion"));
    funktion->menuAction()->setVisible(false);
    QAction* neueFunktion = NeueAktion(this, "mnu_FNeu", LadeText(141));
    funktion->addAction(neueFunktion);
    connect(neueFunktion, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            emit FunktionsFensterAngefordert();
        }
    });

    neuesDiagramm_ = BaueDiagrammMenue(this, leiste, [this] {
        if (befehlErlaubt()) {
            emit neuesDiagrammAngefordert();
        }
    });
    BaueHauptfensterMenues(this, leiste,
                           [this](const QString& eintrag) { emit HauptfensterBefehlAngefordert(eintrag); });
    layout()->setMenuBar(leiste);
}

void frm_Logger::baueOberflaeche() {
    auto* haupt = new QVBoxLayout(this);
    // The window never gets smaller than its contents need.
    haupt->setSizeConstraint(QLayout::SetMinimumSize);
    lbl_MyName_ = new QLabel(this);
    lbl_MyName_->setObjectName(QStringLiteral("lbl_MyName"));
    QFont fett = lbl_MyName_->font();
    fett.setBold(true);
    lbl_MyName_->setFont(fett);
    haupt->addWidget(lbl_MyName_);

    auto* kennung = new QGridLayout();
    auto* lbl_cID = new QLabel(LadeText(919), this);
    lbl_cID->setObjectName(QStringLiteral("lbl_cID"));
    lbl_ID_ = new QLabel(this);
    lbl_ID_->setObjectName(QStringLiteral("lbl_ID"));
    lbl_cType_ = new QLabel(LadeText(918), this);
    lbl_cType_->setObjectName(QStringLiteral("lbl_cType"));
    lbl_Type_ = new QLabel(this);
    lbl_Type_->setObjectName(QStringLiteral("lbl_Type"));
    kennung->addWidget(lbl_cID, 0, 0);
    kennung->addWidget(lbl_ID_, 0, 1);
    kennung->addWidget(lbl_cType_, 1, 0);
    kennung->addWidget(lbl_Type_, 1, 1);
    kennung->setColumnStretch(2, 1);
    haupt->addLayout(kennung);

    register_ = new QTabWidget(this);
    register_->setObjectName(QStringLiteral("Register"));
    haupt->addWidget(register_, 1);

    register_->addTab(baueGeraet(), LadeText(969));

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
    register_->addTab(aufzeichnungen, LadeText(601));

    auto* daten = new QWidget(register_);
    auto* ld = new QVBoxLayout(daten);
    grd_DatenInfo_ = NeuesGitter("grd_DatenInfo", daten);
    grd_DatenInfo_->setRowCount(3);
    grd_DatenInfo_->setColumnCount(2);
    SetzeZelle(grd_DatenInfo_, 0, 0, LadeText(907));
    SetzeZelle(grd_DatenInfo_, 1, 0, LadeText(904));
    SetzeZelle(grd_DatenInfo_, 2, 0, LadeText(905));
    grd_DatenInfo_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_DatenInfo_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    ld->addWidget(grd_DatenInfo_);
    keineDaten_ = new QLabel(LadeText(778), daten);
    keineDaten_->setObjectName(QStringLiteral("lbl_KeineDaten"));
    ld->addWidget(keineDaten_);
    grd_Daten_ = new QTableView(daten);
    grd_Daten_->setObjectName(QStringLiteral("grd_Daten"));
    grd_Daten_->setModel(tabelle_);
    grd_Daten_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Daten_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grd_Daten_->verticalHeader()->setVisible(false);
    grd_Daten_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ld->addWidget(grd_Daten_, 1);
    legende_[0] = legendeDaten(daten);
    ld->addWidget(legende_[0]);
    register_->addTab(daten, LadeText(971));

    auto* kommentar = new QWidget(register_);
    auto* lk = new QVBoxLayout(kommentar);
    txb_Kommentar_ = new QPlainTextEdit(kommentar);
    txb_Kommentar_->setObjectName(QStringLiteral("txb_Kommentar"));
    lk->addWidget(txb_Kommentar_, 1);
    auto* vorlage = new QGroupBox(LadeText(604), kommentar);
    vorlage->setObjectName(QStringLiteral("frm_Kommentarvorlage"));
    auto* lv = new QHBoxLayout(vorlage);
    vorlagePfad_ = new QLineEdit(vorlage);
    vorlagePfad_->setObjectName(QStringLiteral("txb_Vorlage"));
    auto* aendern = new QPushButton(LadeText(612), vorlage);
    aendern->setObjectName(QStringLiteral("cmd_VorlageAendern"));
    auto* laden = new QPushButton(LadeText(608), vorlage);
    laden->setObjectName(QStringLiteral("cmd_VorlageLaden"));
    lv->addWidget(vorlagePfad_, 1);
    lv->addWidget(aendern);
    lv->addWidget(laden);
    auto* lvv = new QVBoxLayout();
    vorlageAutomatisch_ = new QCheckBox(LadeText(605), vorlage);
    vorlageAutomatisch_->setObjectName(QStringLiteral("chk_VorlageAutomatisch"));
    vorlageAutomatisch_->setToolTip(LadeText(606));
    vorlageUeberschreiben_ = new QCheckBox(LadeText(607), vorlage);
    vorlageUeberschreiben_->setObjectName(QStringLiteral("chk_VorlageUeberschreiben"));
    lvv->addWidget(vorlageAutomatisch_);
    lvv->addWidget(vorlageUeberschreiben_);
    lv->addLayout(lvv);
    lk->addWidget(vorlage);
    {
        const Kommentarvorlage k = LeseKommentarVorlage();
        vorlageAutomatisch_->setChecked(k.automatisch);
        vorlageUeberschreiben_->setChecked(k.ueberschreiben);
    }
    // Only a live document reads data, so only it offers the automatic load.
    vorlageAutomatisch_->setVisible(false);
    vorlageUeberschreiben_->setVisible(false);
    connect(vorlageAutomatisch_, &QCheckBox::toggled, this, [this](bool an) {
        Kommentarvorlage k = LeseKommentarVorlage();
        k.automatisch = an;
        SpeichereKommentarVorlage(k);
        vorlageUeberschreiben_->setVisible(an && vorlageAutomatisch_->isVisible());
    });
    connect(vorlageUeberschreiben_, &QCheckBox::toggled, this, [](bool an) {
        Kommentarvorlage k = LeseKommentarVorlage();
        k.ueberschreiben = an;
        SpeichereKommentarVorlage(k);
    });
    register_->addTab(kommentar, LadeText(972));
    vorlagePfad_->setText(LeseKommentarVorlage().datei);

    connect(txb_Kommentar_, &QPlainTextEdit::textChanged, this, [this] {
        if (!zeigt_) {
            dokument_.KommentarBearbeitet(txb_Kommentar_->toPlainText());
            CheckMenues();
        }
    });
    connect(vorlagePfad_, &QLineEdit::returnPressed, this, [this] {
        Kommentarvorlage k = LeseKommentarVorlage();
        k.datei = vorlagePfad_->text();
        SpeichereKommentarVorlage(k);
    });
    connect(aendern, &QPushButton::clicked, this, [this] {
        const QString pfad = meldungen().dateiOeffnen(LadeText(604), LadeText(401), vorlagePfad_->text());
        if (pfad.isEmpty()) {
            return;
        }
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            ZeigeMeldung(StandardFehlermeldung(FehlerDateiNichtGefunden, datei.errorString()), Meldungen::Ok,
                         Meldungen::Ausrufezeichen, LadeText(6));
            return;
        }
        vorlagePfad_->setText(pfad);
        Kommentarvorlage k = LeseKommentarVorlage();
        k.datei = pfad;
        SpeichereKommentarVorlage(k);
    });
    connect(laden, &QPushButton::clicked, this, [this] { LadeKommentarVorlage(); });

    register_->addTab(baueEinstellungen(), LadeText(857));

    auto* info = new QWidget(register_);
    auto* li = new QVBoxLayout(info);
    grd_Info_ = NeuesGitter("grd_Info", info);
    li->addWidget(grd_Info_, 1);
    lbl_Version_ = new QLabel(info);
    lbl_Version_->setObjectName(QStringLiteral("lbl_Version"));
    li->addWidget(lbl_Version_);
    register_->addTab(info, LadeText(315));

    connect(register_, &QTabWidget::currentChanged, this, [this](int tab) { registerGewechselt(tab); });
    ZeigeTabelle();
}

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
    btn_Clock_->setVisible(false);
    connect(btn_Clock_, &QPushButton::clicked, this, [this] { btn_Clock_Click(); });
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
    unten->addStretch();
    unten->addWidget(lbl_cBatterie_);
    unten->addWidget(pb_Batterie_);
    unten->addWidget(lbl_Batterie_);
    lf->addLayout(unten);
    return geraet;
}

bool frm_Logger::befehlErlaubt() const {
    if (beschaeftigt().LeseAktiv) {
        return false;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    return true;
}

bool frm_Logger::zeigtDatei() const {
    const auto& reg = fensterregister().logger;
    return reg.gueltig(MyIndex) && reg.satz(MyIndex).Quelladresse == DateiAdresse;
}

bool frm_Logger::DateiLaden() {
    dokument_.Filename = Filename;
    dokument_.MyIndex = static_cast<std::int16_t>(MyIndex);
    bool gelesen = false;
    {
        FortschrittAnzeige anzeige(257, window());
        gelesen = DateiLesen(dokument_, anzeige.melder());
    }
    if (!gelesen) {
        return false;
    }
    FILE_ZeigeDaten();
    return true;
}

void frm_Logger::FILE_ZeigeDaten() {
    zeigt_ = true;
    lbl_MyName_->setText(dokument_.MyName());
    lbl_ID_->setText(dokument_.IDAnzeigeText());
    lbl_Type_->setText(dokument_.P_LoggerTyp);
    txb_Kommentar_->setPlainText(dokument_.Kommentar());
    // A file document shows no device and no recordings.
    const bool live = !dokument_.P_DatenDatei();
    register_->setTabVisible(TabGeraet, live);
    register_->setTabVisible(TabAufzeichnungen, live && dokument_.Info_LoggerMehrfach);
    register_->setTabText(TabDaten, LadeText(live ? 970 : 971));
    lbl_Version_->setText(LadeText(935) + Doppelpunkt() + dokument_.ProgVersionText());
    zeigeAufzeichnungen();
    Register_EinstellungenZeigeWerte();
    ZeigeTabelle();
    register_->setCurrentIndex(TabDaten);
    zeigt_ = false;
    dokument_.Geaendert = false;
    CheckMenues();
    emit datenNeu();
}

void frm_Logger::zeigeDatenInfo() {
    const std::int32_t n = dokument_.P_Daten_Datensaetze();
    QString anzahl = QString::number(n);
    if (dokument_.DatenAusAufzeichnung && dokument_.DatenAufzeichnung >= 0) {
        anzahl += QStringLiteral(" (") + LadeText(600) + QStringLiteral(" #") +
                  QStringLiteral("%1").arg(dokument_.DatenAufzeichnung + 1, 2, 10, QLatin1Char('0')) +
                  QLatin1Char(')');
    }
    SetzeZelle(grd_DatenInfo_, 0, 1, anzahl);
    SetzeZelle(grd_DatenInfo_, 1, 1, n > 0 ? LoggerzeitText(dokument_.Kopf().DatenStart) : QString());
    SetzeZelle(grd_DatenInfo_, 2, 1, n > 0 ? LoggerzeitText(dokument_.Kopf().DatenEnde) : QString());
    grd_DatenInfo_->resizeColumnsToContents();
    grd_DatenInfo_->resizeRowsToContents();
}

void frm_Logger::ZeigeTabelle() {
    const bool daten = dokument_.DatenGeladen;
    tabelle_->zeige(&dokument_);
    grd_DatenInfo_->setVisible(daten);
    grd_Daten_->setVisible(daten);
    keineDaten_->setVisible(!daten);
    if (!daten) {
        legende_[0]->setVisible(false);
        return;
    }
    zeigeDatenInfo();
    grd_Daten_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grd_Daten_->resizeColumnsToContents();
    // However small the window, the table keeps its header and a few records
    // in view; the tab control's minimum follows from it.
    grd_Daten_->setMinimumHeight(grd_Daten_->horizontalHeader()->sizeHint().height() +
                                 3 * grd_Daten_->verticalHeader()->defaultSectionSize() +
                                 2 * grd_Daten_->frameWidth() +
                                 grd_Daten_->horizontalScrollBar()->sizeHint().height());
    const bool legenden = programmeinstellungen().legenden;
    legende_[0]->setVisible(legenden);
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

void frm_Logger::CheckMenues() {
    const bool daten = dokument_.P_Daten_Datensaetze() > 0;
    speichern_->setEnabled(daten && dokument_.Geaendert);
    speichernUnter_->setEnabled(daten);
    export_->setEnabled(daten);
    drucken_->setVisible(shell().DruckerVorhanden);
    drucken_->setEnabled(daten);
    const bool legenden = programmeinstellungen().legenden;
    legenden_->setChecked(legenden);
    const bool live = !dokument_.P_DatenDatei();
    legende_[0]->setVisible(legenden && dokument_.DatenGeladen && (!live || dokument_.LoggerHasData()));
    legende_[1]->setVisible(legenden && live);
    ZeigeLoggerBefehle();
    auto& reg = fensterregister().logger;
    if (reg.belegt(MyIndex) && reg.fenster(MyIndex) == this) {
        reg.satz(MyIndex).Geaendert = dokument_.Geaendert;
    }
    emit zustandGeaendert();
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

void frm_Logger::setzeAnzeigename(const QString& name) {
    dokument_.setzeMyName(name);
    lbl_MyName_->setText(dokument_.MyName());
    dokument_.Geaendert = false;
    CheckMenues();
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

void frm_Logger::ZeigeEinstellungen() {
    const InfoGitter g = InfoErweitertTexte(dokument_);
    grd_Info_->setColumnCount(static_cast<int>(g.spalten.size()));
    grd_Info_->setRowCount(InfoGitter::Zeilen);
    for (int spalte = 0; spalte < static_cast<int>(g.spalten.size()); ++spalte) {
        for (int zeile = 0; zeile < InfoGitter::Zeilen; ++zeile) {
            SetzeZelle(grd_Info_, zeile, spalte,
                       g.spalten[static_cast<std::size_t>(spalte)][static_cast<std::size_t>(zeile)]);
        }
    }
    for (int zeile = 0; zeile < InfoGitter::Zeilen; ++zeile) {
        grd_Info_->setRowHidden(zeile, !g.zeileSichtbar[static_cast<std::size_t>(zeile)]);
    }
    grd_Info_->resizeColumnsToContents();
}

void frm_Logger::btn_Clock_Click() {
    verbindung().LetzteAktivitaet = JetztOle();
    live_->titel = windowTitle();
    live_->UhrStellen();
}

void frm_Logger::registerGewechselt(int tab) {
    verbindung().LetzteAktivitaet = JetztOle();
    if (tab == TabAufzeichnungen) {
        if (istLiveGeoeffnet() && dokument_.Info_LoggerMehrfach && !dokument_.Info_LMA_InfosGeladen &&
            !beschaeftigt().LeseAktiv) {
            AufzeichnungenNeuLesen();
        }
        zeigeAufzeichnungen();
    }
    if (tab != TabEinstellungen) {
        txb_Edit_Verbergen();
    }
    if (tab == TabEinstellungen || tab == TabInfo) {
        einstellungenErstmalsLesen();
    }
    // The extended information is read once, when the info tab is first shown.
    if (tab == TabInfo && liveGeoeffnet_ && !live_->stand.ErweitertGelesen) {
        live_->titel = windowTitle();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        live_->stand.ErweitertGelesen = live_->Register_InfoErweitertLesen();
        QApplication::restoreOverrideCursor();
        ZeigeEinstellungen();
    }
}

int frm_Logger::mnu_DSpeichern_Click() {
    if (!befehlErlaubt()) {
        return DateiAbgebrochen;
    }
    QString caption = windowTitle();
    FortschrittAnzeige anzeige(253, window());
    const int ergebnis = DateiSpeichern(dateien_, dokument_, caption, MyIndex, anzeige.melder());
    setWindowTitle(caption);
    CheckMenues();
    return ergebnis;
}

int frm_Logger::mnu_DSpeichernUnter_Click() {
    // Refused while busy: nothing was written, so a closing window must stay.
    if (!befehlErlaubt()) {
        return DateiAbgebrochen;
    }
    QString caption = windowTitle();
    FortschrittAnzeige anzeige(253, window());
    const int ergebnis = DateiSpeichernUnter(dateien_, dokument_, caption, MyIndex, anzeige.melder());
    setWindowTitle(caption);
    CheckMenues();
    return ergebnis;
}

namespace {

// The rows of a grid that the window shows, cell by cell, as the export
// and the printed report write them.
std::vector<QStringList> sichtbareZeilen(const QTableWidget* gitter) {
    std::vector<QStringList> zeilen;
    for (int z = 0; z < gitter->rowCount(); ++z) {
        if (gitter->isRowHidden(z) || gitter->rowHeight(z) <= 0) {
            continue;
        }
        QStringList zellen;
        for (int s = 0; s < gitter->columnCount(); ++s) {
            const QTableWidgetItem* item = gitter->item(z, s);
            zellen.append(item != nullptr ? item->text() : QString());
        }
        zeilen.push_back(zellen);
    }
    return zeilen;
}

} // namespace

QString frm_Logger::seriennummer() const {
    return lbl_ID_->text();
}

void frm_Logger::mnu_DDrucken_Click() {
    if (!befehlErlaubt() || dokument_.P_Daten_Datensaetze() <= 0) {
        return;
    }
    emit druckenAngefordert();
}

LoggerExportFenster frm_Logger::exportFenster() const {
    LoggerExportFenster fenster;
    fenster.titel = windowTitle();
    fenster.einstellungsZeilen = sichtbareZeilen(grd_Einstellungen_);
    fenster.infoZeilen = sichtbareZeilen(grd_Info_);
    return fenster;
}

void frm_Logger::mnu_DExport_Click() {
    if (!befehlErlaubt() || dokument_.P_Daten_Datensaetze() <= 0) {
        return;
    }
    const std::optional<ExportOptionen> optionen = frm_ConfigExport::Bestaetigen(windowTitle(), this);
    if (!optionen) {
        return;
    }
    FortschrittAnzeige anzeige(252, window());
    DateiExportierenUnter(dokument_, exportFenster(), *optionen, [melder = anzeige.melder()](int prozent) {
        melder(prozent);
        return true;
    });
}

void frm_Logger::mnu_LLegenden_Click() {
    verbindung().LetzteAktivitaet = JetztOle();
    programmeinstellungen().legenden = !programmeinstellungen().legenden;
    SpeichereOptionen();
    // The legends setting is the program's: every logger window follows it.
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (auto* f = qobject_cast<frm_Logger*>(reg.fenster(i))) {
            f->CheckMenues();
        }
    }
    if (reg.fenster(MyIndex) != this) {
        CheckMenues();
    }
}

void frm_Logger::LadeKommentarVorlage() {
    const QString pfad = vorlagePfad_->text();
    if (pfad.isEmpty() || !QFile::exists(pfad)) {
        return;
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QString text;
    const QStringList zeilen = QString::fromLocal8Bit(datei.readAll()).split(QLatin1Char('\n'));
    for (const QString& zeile : zeilen) {
        if (zeile.trimmed().isEmpty()) {
            continue;
        }
        for (QString feld : zeile.split(QLatin1Char(','))) {
            feld = feld.trimmed();
            if (feld.size() >= 2 && feld.startsWith(QLatin1Char('"')) && feld.endsWith(QLatin1Char('"'))) {
                feld = feld.mid(1, feld.size() - 2);
            }
            text += feld + QStringLiteral("\r\n");
        }
    }
    txb_Kommentar_->setPlainText(text);
}

void frm_Logger::speicherLesen(double& start, double& stop) {
    live_->titel = windowTitle();
    bool beruehrt = false;
    {
        FensterLeseBegleitung begleitung(this);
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

void frm_Logger::Entladen() {
    entladen_ = true;
    if (auto* sub = parentWidget(); sub != nullptr && sub->inherits("QMdiSubWindow")) {
        sub->close();
    } else {
        close();
    }
}

void frm_Logger::contextMenuEvent(QContextMenuEvent* event) {
    verbindung().LetzteAktivitaet = JetztOle();
    menueLogger_->popup(event->globalPos());
}

void frm_Logger::closeEvent(QCloseEvent* event) {
    const auto& reg = fensterregister().logger;
    const bool autoread = reg.belegt(MyIndex) && reg.satz(MyIndex).AutoreadFenster;
    // A window of the automatic reading stays until that reading ends; a
    // program unload closes it without questions.
    if (!entladen_ && !DarfLoggerFensterSchliessen(autoread, dokument_.Geaendert, windowTitle(),
                                                   [this] { return mnu_DSpeichern_Click() == 0; })) {
        event->ignore();
        return;
    }
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& register_ = fensterregister().logger;
    if (MyIndex > 0 && register_.fenster(MyIndex) == this) {
        register_.freigeben(MyIndex);
    }
    event->accept();
    emit geschlossen(MyIndex);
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

void frm_Logger::einstellungenLesen() {
    if (!istLiveGeoeffnet()) {
        return;
    }
    live_->titel = windowTitle();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    live_->Register_EinstellungenLesen();
    QApplication::restoreOverrideCursor();
    ZeigeGeraet();
    ZeigeSchalter();
    Register_EinstellungenZeigeWerte();
}

// ---- The settings tab ------------------------------------------------------------

QWidget* frm_Logger::baueEinstellungen() {
    auto* einstellungen = new QWidget(register_);
    einstellungen->setObjectName(QStringLiteral("tab_Einstellungen"));
    auto* le = new QVBoxLayout(einstellungen);
    grd_Einstellungen_ = NeuesGitter("grd_Einstellungen", einstellungen);
    grd_Einstellungen_->setSelectionMode(QAbstractItemView::NoSelection);
    grd_Einstellungen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Einstellungen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Einstellungen_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    le->addWidget(grd_Einstellungen_);
    baueSchalter(einstellungen, le);
    // Cells that cannot be edited have the read-only colour of the settings.
    const std::uint32_t bgr = LeseFensterEinstellungen().nurLeseFarbe;
    QPalette p = grd_Einstellungen_->palette();
    p.setColor(QPalette::Base, QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)));
    grd_Einstellungen_->setPalette(p);
    legende_[1] = legendeEinstellungen(einstellungen, txb_Kommentar_->palette().color(QPalette::Base),
                                       p.color(QPalette::Base));
    le->addWidget(legende_[1]);
    le->addStretch();

    // The edit box lies over the edited cell.
    txb_Edit_ = new QLineEdit(grd_Einstellungen_->viewport());
    txb_Edit_->setObjectName(QStringLiteral("txb_Edit"));
    txb_Edit_->setMaxLength(40);
    txb_Edit_->hide();
    // A cell takes the edit box when the mouse is released over it.
    connect(grd_Einstellungen_, &QTableWidget::cellClicked, this,
            [this](int zeile, int spalte) { grd_Einstellungen_MouseUp(zeile, spalte); });
    // Enter, or leaving the box for another control of the window (see
    // eventFilter); another application taking the focus is no leaving.
    connect(txb_Edit_, &QLineEdit::returnPressed, this, [this] { txb_Edit_Schreiben(); });
    txb_Edit_->installEventFilter(this);

    einstellungsEditor_.aendernVorbereiten = [this] { return einstellungAendernVorbereiten(); };
    return einstellungen;
}

void frm_Logger::einstellungenErstmalsLesen() {
    if (!liveGeoeffnet_ || zeigtDatei() || (dokument_.EinstellungenGeladen && live_->schalter.gelesen)) {
        return;
    }
    einstellungenLesen();
}

void frm_Logger::Register_EinstellungenZeigeWerte() {
    einstellungenZeichnen_ = true;
    const bool live = liveGeoeffnet_ && !dokument_.P_DatenDatei();
    einstellungsGitter_ = EinstellungenTexte(dokument_, live);
    const EinstellungsGitter& g = einstellungsGitter_;
    grd_Einstellungen_->setColumnCount(static_cast<int>(g.spalten.size()));
    grd_Einstellungen_->setRowCount(EinstellungsZeilen);
    for (int spalte = 0; spalte < static_cast<int>(g.spalten.size()); ++spalte) {
        for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
            SetzeZelle(grd_Einstellungen_, zeile, spalte,
                       g.spalten[static_cast<std::size_t>(spalte)][static_cast<std::size_t>(zeile)]);
            if (spalte > 0) {
                grd_Einstellungen_->item(zeile, spalte)->setTextAlignment(Qt::AlignCenter);
            }
        }
    }
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        grd_Einstellungen_->setRowHidden(zeile, !g.zeileSichtbar[static_cast<std::size_t>(zeile)]);
    }
    grd_Einstellungen_->resizeColumnsToContents();
    grd_Einstellungen_->resizeRowsToContents();
    // The grid is exactly as large as its cells; the tab grows with it.
    int breite = 2 * grd_Einstellungen_->frameWidth();
    for (int spalte = 0; spalte < grd_Einstellungen_->columnCount(); ++spalte) {
        grd_Einstellungen_->setColumnWidth(spalte,
                                           grd_Einstellungen_->columnWidth(spalte) + TwipsZuPixel(100));
        breite += grd_Einstellungen_->columnWidth(spalte);
    }
    int hoehe = 2 * grd_Einstellungen_->frameWidth();
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        if (!grd_Einstellungen_->isRowHidden(zeile)) {
            hoehe += grd_Einstellungen_->rowHeight(zeile);
        }
    }
    grd_Einstellungen_->setFixedSize(breite, hoehe);
    // A file window has no editable cells to explain.
    legende_[1]->setVisible(live && programmeinstellungen().legenden);
    einstellungenZeichnen_ = false;
    Register_EinstellungenZeigeFarben();
    ZeigeEinstellungen();
}

void frm_Logger::Register_EinstellungenZeigeFarben() {
    const QColor editierbar = txb_Kommentar_->palette().color(QPalette::Base);
    const QColor fest = grd_Einstellungen_->palette().color(QPalette::Base);
    const EinstellungsGitter& g = einstellungsGitter_;
    for (int spalte = 0; spalte < grd_Einstellungen_->columnCount(); ++spalte) {
        for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
            QTableWidgetItem* zelle = grd_Einstellungen_->item(zeile, spalte);
            const auto s = static_cast<std::size_t>(spalte);
            const bool edit = s < g.editierbar.size() && g.editierbar[s][static_cast<std::size_t>(zeile)];
            if (zelle != nullptr) {
                zelle->setBackground(edit ? editierbar : fest);
            }
        }
    }
}

void frm_Logger::grd_Einstellungen_MouseUp(int zeile, int spalte) {
    verbindung().LetzteAktivitaet = JetztOle();
    const auto s = static_cast<std::size_t>(spalte);
    const bool editierbar = zeile >= 0 && zeile < EinstellungsZeilen &&
                            s < einstellungsGitter_.editierbar.size() &&
                            einstellungsGitter_.editierbar[s][static_cast<std::size_t>(zeile)];
    QTableWidgetItem* zelle = grd_Einstellungen_->item(zeile, spalte);
    if (!editierbar || zelle == nullptr) {
        txb_Edit_Verbergen();
        return;
    }
    editKanal_ = spalte;
    editZeile_ = zeile;
    txb_Edit_->setGeometry(grd_Einstellungen_->visualItemRect(zelle).adjusted(1, 1, -1, -1));
    txb_Edit_->setText(zelle->text());
    txb_Edit_->show();
    txb_Edit_->selectAll();
    // A message box still open keeps the focus until it has closed.
    QTimer::singleShot(0, txb_Edit_, [this] {
        if (editKanal_ > 0 && !meldungOffen()) {
            txb_Edit_->setFocus();
        }
    });
}

void frm_Logger::txb_Edit_Schreiben() {
    if (editKanal_ <= 0 || einstellungenZeichnen_ || meldungOffen()) {
        return;
    }
    // The box loses the focus when another tab is chosen: that writes nothing.
    if (register_->currentIndex() != TabEinstellungen) {
        txb_Edit_Verbergen();
        return;
    }
    const std::int32_t kanal = editKanal_;
    const int zeile = editZeile_;
    // Nothing more is written from this box, whatever the write shows.
    editKanal_ = 0;
    live_->titel = windowTitle();
    const EinstellungsEditor::Ergebnis r = einstellungsEditor_.Schreiben(kanal, zeile, txb_Edit_->text());
    txb_Edit_->setText(r.text);
    txb_Edit_->hide();
    if (r.nameGeaendert) {
        ZeigeGeraet();
    }
    Register_EinstellungenZeigeWerte();
}

bool frm_Logger::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == txb_Edit_ && ereignis->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) {
            txb_Edit_Schreiben();
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void frm_Logger::txb_Edit_Verbergen() {
    editKanal_ = 0;
    if (txb_Edit_ != nullptr) {
        txb_Edit_->hide();
    }
}

bool frm_Logger::einstellungAendernVorbereiten() {
    return EinstellungAendernVorbereiten(*this);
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
