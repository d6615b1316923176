#include "shell/MDI.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <exception>

#include "autoread/Autoread.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadLauf.h"
#include "autoread/frm_Autoread.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Uhr.h"
#include "base/Zeitzone.h"
#include "base/frm_WaitProgress.h"
#include "connection/NormsignalEingang.h"
#include "connection/Verbindung.h"
#include "connection/frm_ConfigAnschluss.h"
#include "connection/frm_ConfigTLogg.h"
#include "connection/frm_LoggerLesen.h"
#include "connection/frm_LoggerLoeschen.h"
#include "connection/frm_LoggerOeffnen.h"
#include "connection/frm_LoggerStarten.h"
#include "connection/frm_LoggerStoppen.h"
#include "connection/frm_Password.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "documents/frm_Logger.h"
#include "dxlink32.h"
#include "functions/frm_Funktion.h"
#include "shell/Befehlszeile.h"
#include "shell/EinzelInstanz.h"
#include "shell/MdiAnsicht.h"
#include "shell/MdiDateiHost.h"
#include "shell/frm_ConfigSprache.h"
#include "shell/frm_SoftInfo.h"

static void ladeSymbole() {
    Q_INIT_RESOURCE(icons);
}

namespace {

MDI* g_mdi = nullptr;

constexpr int TimerIntervall = 400;
// AktivesLoggerFenster when no live logger window is open.
constexpr std::int16_t KeinLoggerFenster = 256;
// The oldest library whose exports this program relies on.
constexpr int MindestBibliotheksversion = 536;

struct Taste {
    const char* schluessel;
    int tooltip; // text number, 0 for none
    const char* symbol;
};

// The toolbar in its order up to "interface"; nullptr keys are separators.
constexpr Taste Tasten[] = {
    {"open", 310, "open"},       {"save", 311, "save"},         {"print", 316, "print"},
    {nullptr, 0, nullptr},       {"search", 312, "search"},     {"start", 319, "start"},
    {"stop", 318, "stop"},       {"read", 313, "read"},         {"clear", 602, "clear"},
    {nullptr, 0, nullptr},       {"funktion", 320, "funktion"}, {nullptr, 0, nullptr},
    {"diagram", 309, "diagram"}, {nullptr, 0, nullptr},         {"interface", 314, "interface"},
};

struct Panel {
    const char* schluessel;
    int tooltip;
};
constexpr Panel Panels[] = {
    {"time", 300}, {"date", 301}, {"connection", 303}, {"connection2", 0}, {"autoread", 304}};

// Fire-and-forget errors of a step: the step's own rule says they are ignored.
template <class F> void ohneFehler(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

} // namespace

MDI::MDI(QWidget* parent)
    : QMainWindow(parent), area_(new QMdiArea(this)), timer_(new QTimer(this)),
      dateiHost_(std::make_unique<MdiDateiHost>(this)), ansicht_(std::make_unique<MdiAnsicht>(this)) {
    ladeSymbole();
    g_mdi = this;
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("Ventolo"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/ventolo.svg")));
    area_->setObjectName(QStringLiteral("mdiArea"));
    // Every key and mouse press in the program's windows counts as the user's
    // activity for the automatic disconnection of a telephone line.
    qApp->installEventFilter(this);
    setCentralWidget(area_);
    resize(1024, 700);
    baueMenues();
    baueToolbar();
    baueStatusleiste();
    setzeLetzteDateienAnzeige([this](const QStringList& dateien) { ZeigeLetzteDateienImMenue(dateien); });
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        CheckMDIMenues();
        if (auto* d = sub != nullptr ? qobject_cast<frm_Diagramm*>(sub->widget()) : nullptr) {
            d->Form_Activate();
        }
    });

    // The timer runs from the window's creation.
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(TimerIntervall);
    connect(timer_, &QTimer::timeout, this, &MDI::Timer1_Timer);
    timer_->start();
    zeigeVerbindung();
}

MDI::~MDI() {
    if (g_mdi == this) {
        g_mdi = nullptr;
        setzeVerbindungsAnzeige({});
        setzePasswortAbfrage({});
        setzeLetzteDateienAnzeige(nullptr);
    }
}

MDI* MDI::instanz() {
    return g_mdi;
}

DateiFensterHost& MDI::dateiHost() {
    return *dateiHost_;
}

bool MDI::oeffneLiveLoggerFenster(const QString& titel, std::int16_t adresse) {
    const int slot = OeffneLoggerFenster(titel, adresse, false);
    frm_Logger* f = loggerFenster(slot);
    if (f == nullptr) {
        return false;
    }
    if (!f->LoggerOeffnen()) {
        f->Entladen();
        return false;
    }
    CheckMDIMenues();
    return true;
}

bool MDI::aktiviereLiveLoggerFenster(std::int16_t adresse) {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f != nullptr && reg.satz(i).Quelladresse == adresse && adresse != DateiAdresse) {
            for (QMdiSubWindow* sub : area_->subWindowList()) {
                if (sub->widget() == f) {
                    if (sub->isMinimized()) {
                        sub->showNormal();
                    }
                    area_->setActiveSubWindow(sub);
                }
            }
            return true;
        }
    }
    return false;
}

void MDI::schliesseLiveLoggerFenster() {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Logger* f = loggerFenster(i); f != nullptr && reg.satz(i).Quelladresse != DateiAdresse) {
            f->Entladen();
        }
    }
}

void MDI::pruefeVerbindung() {
    CheckSchnittstelle();
    CheckMDIMenues();
}

std::vector<LiveLoggerFenster*> MDI::liveLoggerFenster() {
    std::vector<LiveLoggerFenster*> fenster;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f != nullptr && f->istLiveGeoeffnet()) {
            fenster.push_back(f);
        }
    }
    return fenster;
}

// ---------------------------------------------------------------- building

void MDI::baueMenues() {
    auto neu = [this](QMenu* menue, const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        menue->addAction(a);
        return a;
    };
    mnu_Datei = menuBar()->addMenu(QString());
    mnu_Datei->setObjectName(QStringLiteral("mnu_Datei"));
    connect(neu(mnu_Datei, "mnu_DOeffnen"), &QAction::triggered, this, &MDI::mnu_DOeffnen_Click);
    connect(neu(mnu_Datei, "mnu_DProjektOeffnen"), &QAction::triggered, this,
            &MDI::mnu_DProjektOeffnen_Click);
    connect(neu(mnu_Datei, "mnu_DProjektSpeichern"), &QAction::triggered, this,
            &MDI::mnu_DProjektSpeichern_Click);
    for (int i = 0; i <= 4; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("mnu_DLetzteDatei_%1").arg(i));
        a->setVisible(false);
        if (i == 0) {
            a->setSeparator(true);
        } else {
            connect(a, &QAction::triggered, this, [this, i]() { mnu_DLetzteDatei_Click(i); });
        }
        mnu_Datei->addAction(a);
        mnu_DLetzteDatei[i] = a;
    }
    mnu_Datei->addSeparator();
    connect(neu(mnu_Datei, "mnu_DEnde"), &QAction::triggered, this, &MDI::mnu_DEnde_Click);

    mnu_Logger = menuBar()->addMenu(QString());
    mnu_Logger->setObjectName(QStringLiteral("mnu_Logger"));
    connect(neu(mnu_Logger, "mnu_LOeffnen"), &QAction::triggered, this, &MDI::mnu_LOeffnen_Click);
    baueLoggerBefehle();

    mnu_Konfiguration = menuBar()->addMenu(QString());
    mnu_Konfiguration->setObjectName(QStringLiteral("mnu_Konfiguration"));
    connect(neu(mnu_Konfiguration, "mnu_KSchnittstelle"), &QAction::triggered, this,
            &MDI::mnu_KSchnittstelle_Click);
    connect(neu(mnu_Konfiguration, "mnu_KAutoread"), &QAction::triggered, this, &MDI::mnu_KAutoread_Click);
    connect(neu(mnu_Konfiguration, "mnu_KSprache"), &QAction::triggered, this, &MDI::mnu_KSprache_Click);

    auto* info = new QAction(this);
    info->setObjectName(QStringLiteral("mnu_Info"));
    menuBar()->addAction(info);
    connect(info, &QAction::triggered, this, &MDI::mnu_Info_Click);

    // Every click on a menu counts as user activity.
    for (QMenu* m : {mnu_Datei, mnu_Logger, mnu_Konfiguration}) {
        connect(m, &QMenu::aboutToShow, this, &MDI::merkeAktivitaet);
    }
    connect(menuBar(), &QMenuBar::triggered, this, &MDI::merkeAktivitaet);
}

void MDI::baueToolbar() {
    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    for (const Taste& t : Tasten) {
        if (t.schluessel == nullptr) {
            toolbar_->addSeparator();
            continue;
        }
        auto* a = toolbar_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(t.symbol))),
                                      QString());
        a->setObjectName(QString::fromLatin1(t.schluessel));
    }
    // Entries 16 and 17 push "info" to the right end.
    for (const char* name : {"Spacer16", "Spacer17"}) {
        auto* spacer = new QWidget(toolbar_);
        spacer->setObjectName(QString::fromLatin1(name));
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        toolbar_->addWidget(spacer);
    }
    auto* info = toolbar_->addAction(QIcon(QStringLiteral(":/icons/info.svg")), QString());
    info->setObjectName(QStringLiteral("info"));
    connect(toolbar_, &QToolBar::actionTriggered, this, &MDI::Toolbar1_ButtonClick);
}

void MDI::baueStatusleiste() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(QString::fromLatin1(Panels[i].schluessel));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(TwipsZuPixel(i == 2 || i == 3 ? 1800 : 1100));
        statusBar()->addPermanentWidget(l, i == 2 || i == 3 ? 1 : 0);
        panels_[i] = l;
    }
}

void MDI::setzeTexte() {
    mnu_Datei->setTitle(LadeText(100));
    findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->setText(LadeText(102));
    findChild<QAction*>(QStringLiteral("mnu_DProjektOeffnen"))->setText(LadeText(110));
    findChild<QAction*>(QStringLiteral("mnu_DProjektSpeichern"))->setText(LadeText(111));
    findChild<QAction*>(QStringLiteral("mnu_DEnde"))->setText(LadeText(106));
    mnu_Logger->setTitle(LadeText(160));
    findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->setText(LadeText(161));
    mnu_LRead->setText(LadeText(162));
    mnu_LStart->setText(LadeText(163));
    mnu_LStop->setText(LadeText(164));
    mnu_LLoeschen->setText(LadeText(602));
    mnu_Konfiguration->setTitle(LadeText(150));
    findChild<QAction*>(QStringLiteral("mnu_KSchnittstelle"))->setText(LadeText(151));
    findChild<QAction*>(QStringLiteral("mnu_KAutoread"))->setText(LadeText(153));
    findChild<QAction*>(QStringLiteral("mnu_KSprache"))->setText(LadeText(152));
    findChild<QAction*>(QStringLiteral("mnu_Info"))->setText(LadeText(199));
    for (const Taste& t : Tasten) {
        if (t.schluessel != nullptr) {
            taste(t.schluessel)->setToolTip(LadeText(t.tooltip));
            taste(t.schluessel)->setText(LadeText(t.tooltip));
        }
    }
    taste("info")->setToolTip(LadeText(315));
    taste("info")->setText(LadeText(315));
    for (int i = 0; i < 5; ++i) {
        panels_[i]->setToolTip(Panels[i].tooltip != 0 ? LadeText(Panels[i].tooltip) : QString());
    }
}

QAction* MDI::taste(const char* schluessel) const {
    return toolbar_->findChild<QAction*>(QString::fromLatin1(schluessel), Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------- start-up

void MDI::Laden(const QString& befehlszeile) {
    setWindowTitle(QStringLiteral("Ventolo"));
    beschaeftigt() = Beschaeftigt{};
    beschaeftigt().Startup = true;

    LeseEinstellungen();
    setzeBibliothekssprache(BibliotheksspracheAusBasis(Sprachbasis()));
    StelleFensterWiederHer();

    ZeitzoneLesen();
    AutoreadJobsLaden();

    // "PDF file" is always there, so printing is always possible; the system
    // default printer is remembered when there is one.
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    shell().Standarddrucker = standard.isNull() ? QString() : standard.printerName();
    shell().DruckerVorhanden = true;
    taste("print")->setVisible(shell().DruckerVorhanden);
    beschaeftigt().Startup = false;

    const int bibliothek = GetVersionNumber();
    versionstexte().Bibliothek = DllVersionText(bibliothek);
    if (bibliothek < MindestBibliotheksversion) {
        raise();
        activateWindow();
        ZeigeMeldung(LadeText(701), Meldungen::Ok, Meldungen::Information, QStringLiteral("Ventolo"));
    }

    shell().VersionText = VersionsText(ProgrammVersion());
    shell().FehlerPrefix = LadeText(702) + QLatin1Char(' ');

    setzeTexte();
    taste("save")->setEnabled(false);
    taste("print")->setEnabled(false);
    taste("stop")->setVisible(false);
    taste("start")->setVisible(false);
    taste("read")->setVisible(false);

    show();
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    fensterregister().zuruecksetzen();

    ::ZeigeLetzteDateien();
    shell().StartCountdown = 10;
    MDI_entladen = false;

    try {
        OeffneDateienAusBefehlszeile(befehlszeile);
        CheckMDIMenues();
    } catch (const std::exception& e) {
        ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok,
                     Meldungen::Ausrufezeichen, LadeText(310));
    }
}

void MDI::OeffneDateienAusBefehlszeile(const QString& befehlszeile) {
    for (const QString& datei : DatendateienAusArgumenten(BefehlsZeileAbrufen(befehlszeile, 2))) {
        OeffneDatendatei(datei);
    }
}

void MDI::OeffneDatendatei(const QString& pfad) {
    // Reading the file into a logger window is the data-file subsystem's; it
    // listens here.
    emit DatendateiAngefordert(pfad);
}

void MDI::verbindeEinzelInstanz(EinzelInstanz* instanz) {
    einzelInstanz_ = instanz;
    connect(instanz, &EinzelInstanz::befehlszeileEmpfangen, this, [this](const QString& zeile) {
        if (isMinimized()) {
            showNormal();
        }
        raise();
        activateWindow();
        OeffneDateienAusBefehlszeile(zeile);
    });
}

// ---------------------------------------------------------------- child windows

QMdiSubWindow* MDI::zeigeKind(QWidget* fenster) {
    QMdiSubWindow* sub = area_->addSubWindow(fenster);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    fenster->show();
    sub->show();
    return sub;
}

int MDI::OeffneLoggerFenster(const QString& caption, int adresse, bool automatisch) {
    return richteLoggerFensterEin(FreierLoggerPlatz(), caption, adresse, automatisch);
}

int MDI::LoggerFensterAnlegen(int slot, const QString& caption, int adresse) {
    return richteLoggerFensterEin(fensterregister().logger.platzNehmen(slot), caption, adresse, false);
}

int MDI::richteLoggerFensterEin(int slot, const QString& caption, int adresse, bool automatisch) {
    auto& reg = fensterregister().logger;
    auto& satz = reg.satz(slot);
    satz.Quelladresse = static_cast<std::int16_t>(adresse);
    satz.AutoreadFenster = automatisch;
    satz.Geaendert = false;
    satz.MesswertZaehler = 0;
    auto* f = new frm_Logger(*dateiHost_);
    connect(f, &frm_Logger::zustandGeaendert, this, &MDI::CheckMDIMenues);
    connect(f, &frm_Logger::FunktionsFensterAngefordert, this,
            [this] { OeffneFunktionsFenster(QString(), true, true); });
    connect(f, &frm_Logger::datenNeu, this, [this, f] { LoggerDatenNeu(f->MyIndex); });
    connect(f, &frm_Logger::geschlossen, this, [this](int s) { DiagrammQuelleGeschlossen(QuelleLogger, s); });
    connect(f, &frm_Logger::neuesDiagrammAngefordert, this, &MDI::NeuesDiagramm);
    connect(f, &frm_Logger::LoggerBefehlAngefordert, this, &MDI::LoggerBefehl);
    connect(f, &frm_Logger::NormsignalKonfigurationAngefordert, this,
            [this, f] { NormsignalKonfigurieren(f); });
    connect(f, &frm_Logger::HauptfensterBefehlAngefordert, this, &MDI::HauptfensterBefehl);
    connect(f, &frm_Logger::AnsichtAngefordert, this,
            [this](bool speichern) { speichern ? AnsichtSpeichern() : AnsichtOeffnen(); });
    // A connection lives only as long as a window uses it: after a logger
    // window goes, the connection is checked (once the window is gone).
    connect(f, &QObject::destroyed, this, [this] {
        if (g_mdi == this) {
            QTimer::singleShot(0, this, [this] {
                CheckSchnittstelle();
                CheckMDIMenues();
            });
        }
    });
    f->Filename = adresse == 256 ? caption : QString();
    f->MyIndex = slot;
    f->setProperty("Tag", QString::number(slot));
    f->setWindowTitle(caption);
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    if (adresse == 256 && !sub->isMaximized() && !sub->isMinimized()) {
        sub->resize(TwipsZuPixel(3000), sub->height());
    }
    return slot;
}

int MDI::OeffneFunktionsFenster(const QString& filename, bool bearbeitbar, bool neuAnlegen) {
    auto& reg = fensterregister().funktionen;
    const int slot = FreierFunktionsPlatz();
    auto& satz = reg.satz(slot);
    satz.Bearbeitbar = bearbeitbar;
    satz.NeuAnlegen = neuAnlegen;
    satz.Geaendert = true;
    auto* f = new frm_Funktion(*dateiHost_);
    connect(f, &frm_Funktion::zustandGeaendert, this, &MDI::CheckMDIMenues);
    connect(f, &QObject::destroyed, this, [this] {
        if (g_mdi == this) {
            QTimer::singleShot(0, this, &MDI::CheckMDIMenues);
        }
    });
    connect(f, &frm_Funktion::geschlossen, this,
            [this](int s) { DiagrammQuelleGeschlossen(QuelleFunktion, s); });
    connect(f, &frm_Funktion::HauptfensterBefehlAngefordert, this, &MDI::HauptfensterBefehl);
    connect(f, &frm_Funktion::AnsichtAngefordert, this,
            [this](bool speichern) { speichern ? AnsichtSpeichern() : AnsichtOeffnen(); });
    connect(f, &frm_Funktion::neuesDiagrammAngefordert, this, &MDI::NeuesDiagramm);
    connect(f, &frm_Funktion::LoggerBefehlAngefordert, this, &MDI::LoggerBefehl);
    connect(f, &frm_Funktion::datenNeu, this, [this, f] { FunktionsDatenNeu(f->MyIndex); });
    connect(f, &frm_Funktion::serienEntfernt, this, [this, f](const std::vector<int>& nummern) {
        DiagrammQuelleGeschlossen(QuelleFunktion, f->MyIndex, nummern);
    });
    f->Filename = filename;
    f->MyIndex = slot;
    f->setWindowTitle(filename.isEmpty() ? LadeText(30) + QLatin1Char(' ') + QString::number(slot)
                                         : filename);
    f->setzeMyName(f->windowTitle());
    f->setProperty("Tag", QString::number(slot));
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    if (!sub->isMaximized() && !sub->isMinimized()) {
        sub->resize(std::max(sub->width(), TwipsZuPixel(3500)), sub->height());
    }
    f->CheckMenues();
    if (neuAnlegen) {
        f->Anlegen();
    }
    return slot;
}

int MDI::OeffneDiagrammFenster(const QString& titel) {
    auto& reg = fensterregister().diagramme;
    const int slot = FreierDiagrammPlatz();
    auto* f = new frm_Diagramm(*this);
    f->MyIndex = slot;
    f->setWindowTitle(LadeText(10) + QLatin1Char(' ') + QString::number(slot));
    f->setMyName(titel);
    f->setProperty("Tag", QString::number(slot));
    reg.setzeFenster(slot, f);
    QMdiSubWindow* sub = zeigeKind(f);
    // A chart needs room: two thirds of the main window's area to start
    // with, kept inside that area.
    if (!sub->isMaximized()) {
        const QSize flaeche = area_->viewport()->size();
        sub->resize(std::max(sub->width(), flaeche.width() * 2 / 3),
                    std::max(sub->height(), flaeche.height() * 2 / 3));
        sub->move(std::max(0, std::min(sub->x(), flaeche.width() - sub->width())),
                  std::max(0, std::min(sub->y(), flaeche.height() - sub->height())));
    }
    return slot;
}

frm_Logger* MDI::loggerFenster(int slot) const {
    const auto& reg = fensterregister().logger;
    return reg.belegt(slot) ? qobject_cast<frm_Logger*>(reg.fenster(slot)) : nullptr;
}

frm_Funktion* MDI::funktionsFenster(int slot) const {
    const auto& reg = fensterregister().funktionen;
    return reg.belegt(slot) ? qobject_cast<frm_Funktion*>(reg.fenster(slot)) : nullptr;
}

frm_Diagramm* MDI::diagrammFenster(int slot) const {
    const auto& reg = fensterregister().diagramme;
    return reg.belegt(slot) ? qobject_cast<frm_Diagramm*>(reg.fenster(slot)) : nullptr;
}

QWidget* MDI::aktivesKind() const {
    QMdiSubWindow* sub = area_->currentSubWindow();
    return sub != nullptr ? sub->widget() : nullptr;
}

std::int16_t MDI::AktivesLoggerFenster() const {
    return shell().AktivesLoggerFenster;
}

// ---------------------------------------------------------------- menu and toolbar state

void MDI::CheckMDIMenues() {
    const auto& reg = fensterregister();
    bool diagrammFaehig = false;

    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f == nullptr) {
            continue;
        }
        const LoggerDokument& d = f->dokument();
        if (d.P_Daten_Datensaetze() > 0) {
            diagrammFaehig = true;
        }
        if (reg.logger.satz(i).Quelladresse == DateiAdresse) {
            continue;
        }
    }
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        if (funktionsFenster(i) != nullptr) {
            diagrammFaehig = true;
        }
    }

    // "save" follows the active document's own save item; "print" needs data
    // (a diagram can always be printed).
    QWidget* aktiv = aktivesKind();
    bool speichern = false;
    bool drucken = false;
    if (auto* l = qobject_cast<frm_Logger*>(aktiv); l != nullptr && reg.logger.belegt(l->MyIndex)) {
        speichern = l->mnu_DSpeichern()->isEnabled();
        drucken = l->dokument().P_Daten_Datensaetze() > 0;
    } else if (auto* fu = qobject_cast<frm_Funktion*>(aktiv);
               fu != nullptr && reg.funktionen.belegt(fu->MyIndex)) {
        speichern = fu->mnu_DSpeichern()->isEnabled();
        drucken = fu->P_Daten_Datensaetze() > 0;
    } else if (qobject_cast<frm_Diagramm*>(aktiv) != nullptr) {
        drucken = true;
    }
    taste("save")->setEnabled(speichern);
    taste("print")->setEnabled(drucken);

    zeigeLoggerTasten();
    taste("diagram")->setEnabled(diagrammFaehig);
    // The windows' "create new diagram" follows the key.
    ohneFehler([&] {
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (sub->widget() != nullptr) {
                for (QAction* a :
                     sub->widget()->findChildren<QAction*>(QStringLiteral("mnu_DNeuesDiagramm"))) {
                    a->setEnabled(diagrammFaehig);
                }
            }
        }
    });

    ohneFehler([&] {
        bool funktion = false;
        for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
            if (reg.logger.belegt(i)) {
                frm_Logger* f = loggerFenster(i);
                // A window that cannot be asked counts as having data.
                if (f == nullptr || f->dokument().P_Daten_Datensaetze() > 0) {
                    funktion = true;
                }
            }
        }
        taste("funktion")->setEnabled(funktion);
        // The child windows' "new function window" follows the toolbar key:
        // a logger window shows its Function menu, a function window keeps
        // its own menu and enables the entry.
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (qobject_cast<frm_Logger*>(sub->widget()) != nullptr) {
                if (auto* m = sub->widget()->findChild<QMenu*>(QStringLiteral("mnu_Funktion"))) {
                    m->menuAction()->setVisible(funktion);
                }
            } else if (qobject_cast<frm_Funktion*>(sub->widget()) != nullptr) {
                if (auto* a = sub->widget()->findChild<QAction*>(QStringLiteral("mnu_FNeu"))) {
                    a->setEnabled(funktion);
                }
            }
        }
    });
    ohneFehler([&] {
        if (!verbindung().VerbindungRemote) {
            const QString& text = verbindung().VerbindungText;
            if (text.isEmpty()) {
                panels_[2]->clear();
            } else {
                panels_[2]->setText(
                    QStringLiteral("<img src=\":/icons/verbunden.svg\" width=\"16\" height=\"16\">&nbsp;") +
                    text.toHtmlEscaped());
            }
        }
    });
    ohneFehler([&] { AutoreadAnzeigeAktualisieren(); });
    ohneFehler([&] { taste("print")->setVisible(shell().DruckerVorhanden); });
}

// ---------------------------------------------------------------- logger keys

void MDI::baueLoggerBefehle() {
    mnu_LRead = new QAction(this);
    mnu_LRead->setObjectName(QStringLiteral("mnu_LRead"));
    mnu_LStart = new QAction(this);
    mnu_LStart->setObjectName(QStringLiteral("mnu_LStart"));
    mnu_LStop = new QAction(this);
    mnu_LStop->setObjectName(QStringLiteral("mnu_LStop"));
    mnu_LLoeschen = new QAction(this);
    mnu_LLoeschen->setObjectName(QStringLiteral("mnu_LLoeschen"));
    mnu_Logger->addSeparator();
    mnu_Logger->addActions({mnu_LRead, mnu_LStart, mnu_LStop, mnu_LLoeschen});
    connect(mnu_LRead, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("read")); });
    connect(mnu_LStart, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("start")); });
    connect(mnu_LStop, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("stop")); });
    connect(mnu_LLoeschen, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("clear")); });
}

void MDI::zeigeLoggerTasten() {
    const frm_Logger::LoggerTasten t = frm_Logger::LoggerTastenZustand();
    // The live poll runs while AktivesLoggerFenster names a live logger
    // window: it follows the windows that open and close.
    const auto& reg = fensterregister().logger;
    const auto istLive = [&](int slot) {
        return loggerFenster(slot) != nullptr && reg.satz(slot).Quelladresse != DateiAdresse;
    };
    if (!istLive(shell().AktivesLoggerFenster)) {
        std::int16_t neu = KeinLoggerFenster;
        for (int i = reg.obereGrenze(); i >= 1 && neu == KeinLoggerFenster; --i) {
            if (istLive(i)) {
                neu = static_cast<std::int16_t>(i);
            }
        }
        shell().AktivesLoggerFenster = neu;
    }
    // Keys are written only when they change, so the toolbar does not flicker.
    const auto sichtbar = [](QAction* a, bool wert) {
        if (a->isVisible() != wert) {
            a->setVisible(wert);
        }
    };
    // While logger memory is read nothing else may use the bus.
    const bool frei = !beschaeftigt().LeseAktiv;
    sichtbar(taste("read"), t.lesbar);
    sichtbar(taste("start"), t.live);
    sichtbar(taste("stop"), t.stoppbar);
    sichtbar(mnu_LRead, t.lesbar);
    sichtbar(mnu_LStart, t.live);
    sichtbar(mnu_LStop, t.stoppbar);
    sichtbar(mnu_LLoeschen, t.live);
    for (QAction* a : {taste("read"), taste("start"), taste("stop"), mnu_LRead, mnu_LStart, mnu_LStop}) {
        a->setEnabled(frei);
    }
    taste("clear")->setEnabled(frei && t.loeschbar);
    mnu_LLoeschen->setEnabled(frei && t.loeschbar);
    // The logger windows' own Logger menus follow the same rules.
    for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
        if (frm_Logger* f = loggerFenster(i)) {
            f->ZeigeLoggerBefehle();
        }
    }
    for (int i = 1; i <= fensterregister().funktionen.obereGrenze(); ++i) {
        if (frm_Funktion* f = funktionsFenster(i)) {
            f->ZeigeLoggerBefehle();
        }
    }
}

void MDI::LoggerBefehl(const QString& schluessel) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    toolbarBefehl(schluessel);
}

void MDI::LoggerStarten() {
    frm_LoggerStarten dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerStoppen() {
    frm_LoggerStoppen dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerLoeschen() {
    // Only a logger that holds data and stopped, or one that keeps several
    // recordings, has something to clear.
    bool etwas = false;
    for (LiveLoggerFenster* f : liveLoggerFenster()) {
        const LoggerDokument& d = f->dokument();
        etwas = etwas || (d.LoggerHasData() && d.P_LoggerHalted) || d.Info_LoggerMehrfach;
    }
    if (!etwas) {
        return;
    }
    frm_LoggerLoeschen dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::NormsignalKonfigurieren(frm_Logger* f) {
    NormsignalEingang eingabe;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bereit = NormsignalVorbereiten(*f, eingabe);
    QApplication::restoreOverrideCursor();
    if (!bereit) {
        return;
    }
    frm_ConfigTLogg dialog(eingabe, this);
    dialog.exec();
    if (eingabe.cfg_Changed) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        NormsignalNachlesen(*f);
        QApplication::restoreOverrideCursor();
        f->ZeigeGeraet();
        f->ZeigeEinstellungen();
    }
}

bool MDI::LoggerOeffnenDialogAktiv() const {
    return frm_LoggerOeffnen::offen() != nullptr;
}

void MDI::EntladeLoggerDialoge() {
    frm_LoggerOeffnen::schliesseOffenen();
}

void MDI::CheckSchnittstelle() {
    const auto& reg = fensterregister().logger;
    bool inGebrauch = false;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (loggerFenster(i) != nullptr && reg.satz(i).Quelladresse != 256) {
            inGebrauch = true;
        }
    }
    if (LoggerOeffnenDialogAktiv()) {
        inGebrauch = true;
    }
    verbindung().VerbindungOffen = inGebrauch;
    if (inGebrauch) {
        taste("interface")->setEnabled(false);
    } else {
        VerbindungBeenden();
        taste("interface")->setEnabled(true);
        EntladeLoggerDialoge();
    }
    const bool aktiv = taste("interface")->isEnabled();
    ohneFehler([&] {
        for (QAction* a : findChildren<QAction*>(QStringLiteral("mnu_KSchnittstelle"))) {
            a->setEnabled(aktiv);
        }
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (sub->widget() != nullptr) {
                for (QAction* a :
                     sub->widget()->findChildren<QAction*>(QStringLiteral("mnu_KSchnittstelle"))) {
                    a->setEnabled(aktiv);
                }
            }
        }
    });
}

void MDI::LoggerButtonsAus() {
    const auto& reg = fensterregister().logger;
    std::int16_t aktiv = 256;
    for (int i = reg.obereGrenze(); i >= 1; --i) {
        if (loggerFenster(i) != nullptr && reg.satz(i).Quelladresse != 256) {
            aktiv = static_cast<std::int16_t>(i);
            break;
        }
    }
    shell().AktivesLoggerFenster = aktiv;
    taste("save")->setEnabled(false);
    taste("print")->setEnabled(false);
    taste("clear")->setEnabled(false);
    taste("start")->setVisible(false);
    taste("stop")->setVisible(false);
    taste("read")->setVisible(false);
}

void MDI::LoggerLesenSingleFile(int loggerIndex, int dateiIndex) {
    frm_LoggerLesen dialog(*this, this);
    dialog.SingleFile = true;
    dialog.SF_LoggerIndex = static_cast<std::int16_t>(loggerIndex);
    dialog.SF_FileIndex = static_cast<std::int16_t>(dateiIndex);
    dialog.laden();
    if (!dialog.gelistet().empty()) {
        dialog.btn_Ok_Click();
    }
    CheckMDIMenues();
}

void MDI::LoggerLesen() {
    {
        frm_LoggerLesen dialog(*this, this);
        dialog.exec();
    }
    CheckMDIMenues();
}

// ---------------------------------------------------------------- recent files

void MDI::ZeigeLetzteDateienImMenue(const QStringList& dateien) {
    if (dateien.isEmpty()) {
        return;
    }
    auto zeige = [&](const QList<QAction*>& aktionen) {
        for (QAction* a : aktionen) {
            const QString name = a->objectName();
            const int i = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
            if (i == 0) {
                a->setVisible(true);
            } else if (i <= dateien.size()) {
                a->setText(dateien.at(i - 1));
                a->setVisible(true);
            } else {
                a->setText(QString());
                a->setVisible(false);
            }
        }
    };
    zeige(QList<QAction*>(std::begin(mnu_DLetzteDatei), std::end(mnu_DLetzteDatei)));
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() != nullptr) {
            QList<QAction*> aktionen;
            for (QAction* a : sub->widget()->findChildren<QAction*>()) {
                if (a->objectName().startsWith(QStringLiteral("mnu_DLetzteDatei_"))) {
                    aktionen << a;
                }
            }
            zeige(aktionen);
        }
    }
}

// ---------------------------------------------------------------- commands

void MDI::merkeAktivitaet() {
    MerkeAktivitaet();
}

bool MDI::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        merkeAktivitaet();
    }
    return QMainWindow::eventFilter(objekt, event);
}

void MDI::mnu_DOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    // The file dialog and reading belong to the data-file subsystem.
    emit DatendateiAngefordert(QString());
}

void MDI::mnu_DProjektOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    AnsichtOeffnen();
}

void MDI::mnu_DProjektSpeichern_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    AnsichtSpeichern();
}

void MDI::mnu_DLetzteDatei_Click(int index) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    OeffneDatendatei(mnu_DLetzteDatei[index]->text());
    ::ZeigeLetzteDateien();
}

void MDI::mnu_DEnde_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    if (!DokumentFensterOffen()) {
        close();
    }
}

void MDI::mnu_LOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    ZeigeVerbindungsDialog(true);
}

void MDI::mnu_KSchnittstelle_Click() {
    merkeAktivitaet();
    ZeigeVerbindungsDialog(false);
}

void MDI::mnu_KAutoread_Click() {
    merkeAktivitaet();
    frm_Autoread dialog(this);
    dialog.exec();
    AutoreadAnzeigeAktualisieren();
}

void MDI::mnu_KSprache_Click() {
    merkeAktivitaet();
    frm_ConfigSprache dialog(this);
    dialog.exec();
}

void MDI::mnu_Info_Click() {
    merkeAktivitaet();
    frm_SoftInfo info(this);
    info.exec();
}

void MDI::Toolbar1_ButtonClick(QAction* aktion) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    try {
        toolbarBefehl(aktion->objectName());
    } catch (const std::exception& e) {
        ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok, Meldungen::Stop,
                     QStringLiteral("Ventolo"));
    }
}

void MDI::toolbarBefehl(const QString& schluessel) {
    QWidget* aktiv = aktivesKind();
    if (schluessel == QLatin1String("open")) {
        emit DatendateiAngefordert(QString());
    } else if (schluessel == QLatin1String("save")) {
        if (auto* l = qobject_cast<frm_Logger*>(aktiv)) {
            l->mnu_DSpeichern_Click();
        } else if (auto* f = qobject_cast<frm_Funktion*>(aktiv)) {
            f->mnu_DSpeichern_Click();
        }
    } else if (schluessel == QLatin1String("print")) {
        if (auto* l = qobject_cast<frm_Logger*>(aktiv)) {
            l->mnu_DDrucken_Click();
        } else if (auto* f = qobject_cast<frm_Funktion*>(aktiv)) {
            f->mnu_DDrucken_Click();
        } else if (auto* d = qobject_cast<frm_Diagramm*>(aktiv)) {
            d->mnu_DDrucken_Click();
        }
    } else if (schluessel == QLatin1String("search")) {
        ZeigeVerbindungsDialog(true);
    } else if (schluessel == QLatin1String("interface")) {
        ZeigeVerbindungsDialog(false);
    } else if (schluessel == QLatin1String("info")) {
        frm_SoftInfo info(this);
        info.exec();
    } else if (schluessel == QLatin1String("funktion")) {
        OeffneFunktionsFenster(QString(), true, true);
    } else if (schluessel == QLatin1String("diagram")) {
        NeuesDiagramm();
    } else if (schluessel == QLatin1String("read")) {
        LoggerLesen();
    } else if (schluessel == QLatin1String("start")) {
        LoggerStarten();
    } else if (schluessel == QLatin1String("stop")) {
        LoggerStoppen();
    } else if (schluessel == QLatin1String("clear")) {
        LoggerLoeschen();
    }
}

// ---------------------------------------------------------------- timer

void MDI::Timer1_Timer() {
    try {
        if (shell().StartCountdown > 0) {
            --shell().StartCountdown;
        }
        AutoreadSchritt();
        if (!meldungOffen() && !beschaeftigt().AnsichtLaden) {
            EchtzeitSchritt();
            RemoteSchritt();
        }
        const double jetzt = JetztOle();
        panels_[0]->setText(ZeitText(jetzt));
        panels_[1]->setText(DatumText(jetzt));
    } catch (const std::exception& e) {
        ZeigeMeldung(QStringLiteral("TimerError 0: ") + QString::fromUtf8(e.what()), Meldungen::Ok,
                     Meldungen::Stop, QStringLiteral("Ventolo"));
    }
    if (MDI_entladen) {
        close();
    }
}

void MDI::EchtzeitSchritt() {
    const auto& b = beschaeftigt();
    if (b.Startup || b.LesenStoppenDialog || verbindung().LoggerOeffnenAktiv || b.AnsichtWaehlen ||
        shell().AktivesLoggerFenster == 256) {
        return;
    }
    echtzeit_.budgetMs = static_cast<std::int64_t>(0.95 * TimerIntervall);
    EchtzeitRundeAusfuehren(
        echtzeit_, [] { return Uhr::aktuell().millisekunden(); },
        [this](int i) {
            frm_Logger* f = loggerFenster(i);
            return f == nullptr || f->LeseEchtzeit();
        },
        [this](int i) {
            if (frm_Logger* f = loggerFenster(i)) {
                f->ZeigeMesswerte();
            }
        },
        [this](int i) {
            if (frm_Logger* f = loggerFenster(i)) {
                f->Entladen();
            }
            fensterregister().logger.freigeben(i);
            CheckMDIMenues();
            CheckSchnittstelle();
            if (verbindung().VerbindungOffen && verbindung().VerbindungRemote) {
                PruefeModemLeitung();
            }
        });
}

void MDI::RemoteSchritt() {
    if (!verbindung().VerbindungRemote) {
        return;
    }
    panels_[2]->setText(StatusleistenText());
    if (!verbindung().AutoTrennenAktiv) {
        return;
    }
    panels_[3]->setText(AutoTrennenText());
    AutoTrennenPruefen();
}

void MDI::VerbindungSchliessen() {
    ::VerbindungSchliessen();
}

void MDI::VerbindungBeenden() {
    ::VerbindungBeenden();
}

void MDI::PruefeModemLeitung() {
    ::PruefeModemLeitung();
}

// What the connection shows here: the wait window, the connection panels,
// menus, hourglass, and the password dialog of a remote site.
void MDI::zeigeVerbindung() {
    VerbindungsAnzeige a;
    a.warteZeigen = [this](const QString& titel, const QString& text) {
        frm_WaitProgress& w = frm_WaitProgress::instanz(this);
        w.setWindowTitle(titel);
        w.lbl_Rest()->setText(text);
        w.ProgressBar()->hide();
        w.show();
        QCoreApplication::processEvents();
    };
    a.warteSchliessen = [] {
        if (frm_WaitProgress::vorhanden()) {
            frm_WaitProgress::instanz().hide();
        }
    };
    a.statusText = [this](const QString& text) {
        if (text.isEmpty()) {
            panels_[2]->clear();
        } else {
            panels_[2]->setText(text);
        }
    };
    a.countdownLeeren = [this] { panels_[3]->clear(); };
    a.menuesAktualisieren = [this] { CheckMDIMenues(); };
    a.sanduhr = [](bool an) {
        if (an) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
    a.piep = [] { QApplication::beep(); };
    a.loggerDialogSchliessen = [this] { EntladeLoggerDialoge(); };
    a.fehlerVerschweigen = [] { return autoread().aktiv; };
    setzeVerbindungsAnzeige(std::move(a));
    setzePasswortAbfrage(&frm_Password::Abfragen);
}

// ---------------------------------------------------------------- settings

void MDI::LeseEinstellungen() {
    StartDialoge dialoge;
    dialoge.sprachDialog = [] {
        frm_ConfigSprache dialog;
        dialog.exec();
    };
    dialoge.verbindungsDialog = [this] {
        // A simulated bus started beside the program is offered ready to connect.
        frm_ConfigAnschluss::TrageDemoBusEin();
        ZeigeVerbindungsDialog(false);
    };
    LeseProgrammEinstellungen(dialoge);
}

void MDI::StelleFensterWiederHer() {
    const Fenstereinstellungen f = LeseFensterEinstellungen();
    setWindowState(Qt::WindowNoState);
    resize(TwipsZuPixel(f.breite), TwipsZuPixel(f.hoehe));
    move(TwipsZuPixel(f.links), TwipsZuPixel(f.oben));
    // A stored minimised state reads as normal.
    if (f.zustand == 2) {
        setWindowState(Qt::WindowMaximized);
    }
}

void MDI::SpeichereEinstellungen() {
    Fenstereinstellungen f;
    f.zustand = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // Size and position of the normal window (only written in the normal state).
    const QRect normal = f.zustand == 0 ? geometry() : normalGeometry();
    f.breite = static_cast<int>(std::lround(PixelZuTwips(normal.width())));
    f.hoehe = static_cast<int>(std::lround(PixelZuTwips(normal.height())));
    f.links = static_cast<int>(std::lround(PixelZuTwips(normal.x())));
    f.oben = static_cast<int>(std::lround(PixelZuTwips(normal.y())));
    SpeichereFensterEinstellungen(f);
    SpeichereVerzeichnisse();
    SpeichereOptionen();
}

// ---------------------------------------------------------------- automatic reading

void MDI::AutoreadJobsLaden() {
    LeseAutoreadAuftraege();
}

void MDI::AutoreadAnzeigeAktualisieren() {
    QAction* menue = findChild<QAction*>(QStringLiteral("mnu_KAutoread"));
    if (menue != nullptr) {
        menue->setVisible(true);
    }
    const QString text = AutoreadStatusText();
    // Written only on a change, so the status bar does not flicker every tick.
    if (panels_[4] != nullptr && panels_[4]->text() != text) {
        panels_[4]->setText(text);
        statusBar()->repaint();
    }
}

void MDI::AutoreadBerichtProgrammEnde() {
    ::AutoreadBerichtProgrammEnde();
}

void MDI::ZeigeVerbindungsDialog(bool loggerOeffnen) {
    frm_ConfigAnschluss dialog(isVisible() ? this : nullptr);
    dialog.ShowForOpeningLogger = loggerOeffnen;
    dialog.LoggerFuerAutoread = false;
    dialog.Host = this;
    dialog.exec();
}

// ---------------------------------------------------------------- activation and closing

void MDI::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        AutoreadAnzeigeAktualisieren();
    }
    QMainWindow::changeEvent(event);
}

void MDI::closeEvent(QCloseEvent* event) {
    auto schliesse = [](QObject* fenster) {
        if (auto* w = qobject_cast<QWidget*>(fenster)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                return sub->close();
            }
            return w->close();
        }
        return true;
    };
    auto& reg = fensterregister();
    for (int i = 1; i <= reg.diagramme.obereGrenze(); ++i) {
        if (reg.diagramme.belegt(i)) {
            schliesse(reg.diagramme.fenster(i));
            reg.diagramme.freigeben(i);
        }
    }
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        // A function window whose user cancels its save question keeps the
        // program open, as a logger window does.
        if (reg.funktionen.belegt(i) && !schliesse(reg.funktionen.fenster(i))) {
            event->ignore();
            return;
        }
        reg.funktionen.freigeben(i);
    }
    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        if (reg.logger.belegt(i)) {
            schliesse(reg.logger.fenster(i));
        }
    }

    SpeichereEinstellungen();
    frm_WaitProgress::entladen();
    SetAdditionalDelay(0);
    if (DokumentFensterOffen()) {
        event->ignore();
        return;
    }
    DXCloseCom();
    AutoreadBerichtProgrammEnde();
    timer_->stop();
    event->accept();
}

// ---------------------------------------------------------------- diagrams

std::vector<DiagrammHost::LoggerQuelle> MDI::loggerQuellen() {
    std::vector<LoggerQuelle> quellen;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Logger* f = loggerFenster(i)) {
            quellen.push_back({i, f->windowTitle(), &f->dokument()});
        }
    }
    return quellen;
}

std::vector<DiagrammHost::FunktionsQuelle> MDI::funktionsQuellen() {
    std::vector<FunktionsQuelle> quellen;
    const auto& reg = fensterregister().funktionen;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Funktion* f = funktionsFenster(i)) {
            quellen.push_back({i, f->windowTitle(), &f->Daten()});
        }
    }
    return quellen;
}

void MDI::nachVorne(QWidget* fenster) {
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() == fenster) {
            if (sub->isMinimized()) {
                sub->showNormal();
            }
            area_->setActiveSubWindow(sub);
        }
    }
}

DiagrammHost::Tastenstand MDI::tasten() {
    CheckMDIMenues();
    Tastenstand t;
    t.diagramm = taste("diagram")->isEnabled();
    t.lesen = taste("read")->isVisible();
    t.starten = taste("start")->isVisible();
    t.stoppen = taste("stop")->isVisible();
    t.funktion = taste("funktion")->isEnabled();
    return t;
}

void MDI::diagrammAktiviert() {
    ::ZeigeLetzteDateien();
    LoggerButtonsAus();
    CheckSchnittstelle();
}

void MDI::HauptfensterBefehl(const QString& eintrag) {
    if (const auto b = DiagrammHost::HauptfensterBefehl(eintrag)) {
        befehl(*b);
    }
}

void MDI::befehl(Befehl b, const QString& argument) {
    switch (b) {
    case Befehl::DateiOeffnen:
        mnu_DOeffnen_Click();
        break;
    case Befehl::LetzteDatei:
        if (!beschaeftigt().LeseAktiv) {
            OeffneDatendatei(argument);
            ::ZeigeLetzteDateien();
        }
        break;
    case Befehl::Beenden:
        mnu_DEnde_Click();
        break;
    case Befehl::LoggerOeffnen:
        mnu_LOeffnen_Click();
        break;
    case Befehl::FunktionNeu:
        OeffneFunktionsFenster(QString(), true, true);
        break;
    case Befehl::Schnittstelle:
        mnu_KSchnittstelle_Click();
        break;
    case Befehl::Autoread:
        mnu_KAutoread_Click();
        break;
    case Befehl::Sprache:
        mnu_KSprache_Click();
        break;
    case Befehl::Info:
        mnu_Info_Click();
        break;
    case Befehl::AnordnenV:
        kacheln(true);
        break;
    case Befehl::AnordnenH:
        kacheln(false);
        break;
    case Befehl::AnordnenC:
        area_->cascadeSubWindows();
        break;
    case Befehl::AnordnenI: {
        // Minimised windows in a row along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (sub->isMinimized()) {
                sub->move(x, area_->viewport()->height() - sub->height());
                x += sub->width();
            }
        }
        break;
    }
    case Befehl::AnsichtOeffnen:
        mnu_DProjektOeffnen_Click();
        break;
    case Befehl::AnsichtSpeichern:
        mnu_DProjektSpeichern_Click();
        break;
    }
}

void MDI::kacheln(bool nebeneinander) {
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->isVisible() && !sub->isMinimized()) {
            fenster << sub;
        }
    }
    const int n = static_cast<int>(fenster.size());
    const QRect r = area_->viewport()->rect();
    for (int i = 0; i < n; ++i) {
        fenster[i]->showNormal();
        if (nebeneinander) {
            fenster[i]->setGeometry(r.x() + i * r.width() / n, r.y(), r.width() / n, r.height());
        } else {
            fenster[i]->setGeometry(r.x(), r.y() + i * r.height() / n, r.width(), r.height() / n);
        }
    }
}

void MDI::NeuesDiagramm() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    frm_DiagrammOeffnen dialog(*this, this);
    dialog.DiagrammNeuOeffnen = true;
    dialog.DiagrammIndex = 0;
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerDatenNeu(int slot) {
    frm_Logger* f = loggerFenster(slot);
    if (f == nullptr) {
        return;
    }
    const LoggerDokument& d = f->dokument();
    const std::vector<double> zeiten = LoggerZeiten(d);
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Diagramm* diagramm = diagrammFenster(i)) {
            diagramm->QuelleNeu(
                QuelleLogger, slot,
                [&d](int serie) {
                    return serie >= 1 && serie <= d.P_Daten_Serien() ? LoggerWerte(d, serie)
                                                                     : std::vector<double>{};
                },
                zeiten);
        }
    }
    // The function windows it feeds compute their series again, and the
    // diagrams showing those follow.
    const auto& funktionen = fensterregister().funktionen;
    for (int j = 1; j <= funktionen.obereGrenze(); ++j) {
        frm_Funktion* fu = funktionsFenster(j);
        if (fu == nullptr || !fu->QuellfensterNeuGelesen(slot)) {
            continue;
        }
        FunktionsDatenNeu(j);
    }
    CheckMDIMenues();
}

void MDI::FunktionsDatenNeu(int slot) {
    frm_Funktion* fu = funktionsFenster(slot);
    if (fu == nullptr) {
        return;
    }
    const FunktionsDaten& fd = fu->Daten();
    const std::vector<double>& zeiten = fd.zeiten();
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Diagramm* diagramm = diagrammFenster(i)) {
            diagramm->QuelleNeu(
                QuelleFunktion, slot,
                [&fd](int serie) {
                    return serie >= 1 && serie <= fd.P_Daten_Serien() ? FunktionsWerte(fd, serie)
                                                                      : std::vector<double>{};
                },
                zeiten);
        }
    }
}

void MDI::DiagrammQuelleGeschlossen(int quellArt, int slot, const std::vector<int>& nummern) {
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Diagramm* diagramm = diagrammFenster(i);
        if (diagramm == nullptr || !diagramm->zeigtQuelle(quellArt, slot)) {
            continue;
        }
        if (!diagramm->QuelleEntfernen(quellArt, slot, nummern)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(diagramm->parentWidget())) {
                sub->close();
            } else {
                diagramm->close();
            }
        }
    }
    CheckMDIMenues();
}
