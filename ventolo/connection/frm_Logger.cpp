#include "connection/frm_Logger.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/frm_WaitProgress.h"
#include "connection/KommentarAusVorlage.h"
#include "connection/LiveLogger.h"
#include "documents/DateiOperationen.h"
#include "documents/DatenTabelle.h"
#include "documents/Datendatei.h"
#include "documents/DokumentSchliessen.h"
#include "documents/Export.h"
#include "documents/StatistikAnsicht.h"
#include "documents/frm_ConfigExport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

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
        },
        [this] {
            if (befehlErlaubt()) {
                emit HauptfensterBefehlAngefordert(QStringLiteral("mnu_DEnde"));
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
    baueKopf(haupt);

    register_ = new QTabWidget(this);
    register_->setObjectName(QStringLiteral("Register"));
    haupt->addWidget(register_, 1);
    register_->addTab(baueGeraet(), LadeText(969));
    register_->addTab(baueAufzeichnungen(), LadeText(601));
    register_->addTab(baueDaten(), LadeText(971));
    register_->addTab(baueKommentar(), LadeText(972));
    register_->addTab(baueEinstellungen(), LadeText(857));
    register_->addTab(baueInfo(), LadeText(315));
    statistik_ = new StatistikAnsicht(
        [this] {
            std::vector<StatistikReihe> reihen;
            if (dokument_.DatenGeladen) {
                for (std::int32_t k = 1; k <= dokument_.P_Daten_Serien(); ++k) {
                    reihen.push_back(LoggerStatistikReihe(dokument_, k));
                }
            }
            return reihen;
        },
        register_);
    register_->addTab(statistik_, LadeText(500));

    connect(register_, &QTabWidget::currentChanged, this, [this](int tab) { registerGewechselt(tab); });
    ZeigeTabelle();
}

void frm_Logger::baueKopf(QVBoxLayout* haupt) {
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
}

QWidget* frm_Logger::baueDaten() {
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
    return daten;
}

QWidget* frm_Logger::baueKommentar() {
    auto* kommentar = new QWidget(register_);
    auto* lk = new QVBoxLayout(kommentar);
    txb_Kommentar_ = new QPlainTextEdit(kommentar);
    txb_Kommentar_->setObjectName(QStringLiteral("txb_Kommentar"));
    lk->addWidget(txb_Kommentar_, 1);
    lk->addWidget(baueKommentarvorlage(kommentar));
    connect(txb_Kommentar_, &QPlainTextEdit::textChanged, this, [this] {
        if (!zeigt_) {
            dokument_.KommentarBearbeitet(txb_Kommentar_->toPlainText());
            CheckMenues();
        }
    });
    return kommentar;
}

QWidget* frm_Logger::baueKommentarvorlage(QWidget* kommentar) {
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
    // The boxes show the stored choice before they are connected, so that
    // showing it stores nothing.
    const Kommentarvorlage gespeichert = LeseKommentarVorlage();
    vorlageAutomatisch_->setChecked(gespeichert.automatisch);
    vorlageUeberschreiben_->setChecked(gespeichert.ueberschreiben);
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
    vorlagePfad_->setText(LeseKommentarVorlage().datei);
    connect(vorlagePfad_, &QLineEdit::returnPressed, this, [this] {
        Kommentarvorlage k = LeseKommentarVorlage();
        k.datei = vorlagePfad_->text();
        SpeichereKommentarVorlage(k);
    });
    connect(aendern, &QPushButton::clicked, this, [this] { kommentarvorlageWaehlen(); });
    connect(laden, &QPushButton::clicked, this, [this] { LadeKommentarVorlage(); });
    return vorlage;
}

void frm_Logger::kommentarvorlageWaehlen() {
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
}

QWidget* frm_Logger::baueInfo() {
    auto* info = new QWidget(register_);
    auto* li = new QVBoxLayout(info);
    grd_Info_ = NeuesGitter("grd_Info", info);
    li->addWidget(grd_Info_, 1);
    lbl_Version_ = new QLabel(info);
    lbl_Version_->setObjectName(QStringLiteral("lbl_Version"));
    li->addWidget(lbl_Version_);
    return info;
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
    if (statistik_ != nullptr) {
        statistik_->datenGeaendert();
    }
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

void frm_Logger::setzeAnzeigename(const QString& name) {
    dokument_.setzeMyName(name);
    lbl_MyName_->setText(dokument_.MyName());
    dokument_.Geaendert = false;
    CheckMenues();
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
    if (const std::optional<QString> text = KommentarAusVorlage(vorlagePfad_->text())) {
        txb_Kommentar_->setPlainText(*text);
    }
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

bool frm_Logger::schliessenVorbereiten() {
    const auto& reg = fensterregister().logger;
    const bool autoread = reg.belegt(MyIndex) && reg.satz(MyIndex).AutoreadFenster;
    // A window of the automatic reading stays until that reading ends; a
    // program unload closes it without questions.
    schliessenZugesagt_ =
        entladen_ || DarfLoggerFensterSchliessen(autoread, dokument_.Geaendert, windowTitle(),
                                                 [this] { return mnu_DSpeichern_Click() == 0; });
    return schliessenZugesagt_;
}

void frm_Logger::closeEvent(QCloseEvent* event) {
    if (!schliessenZugesagt_ && !schliessenVorbereiten()) {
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
