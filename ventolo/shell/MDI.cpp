// The main window's construction, its start-up (Laden) with the settings it
// reads and writes, and the user activity it notes for the telephone line.

#include "shell/MDI.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QTimer>
#include <cmath>
#include <exception>

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Zeitzone.h"
#include "connection/Verbindung.h"
#include "connection/frm_ConfigAnschluss.h"
#include "diagrams/frm_Diagramm.h"
#include "dxlink32.h"
#include "shell/Befehlszeile.h"
#include "shell/EinzelInstanz.h"
#include "shell/MdiAnsicht.h"
#include "shell/MdiDateiHost.h"
#include "shell/frm_ConfigSprache.h"

static void ladeSymbole() {
    Q_INIT_RESOURCE(icons);
}

namespace {

MDI* g_mdi = nullptr;

// The oldest library whose exports this program relies on.
constexpr int MindestBibliotheksversion = 536;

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
    starteTimer();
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

void MDI::Laden(const QString& befehlszeile) {
    setWindowTitle(QStringLiteral("Ventolo"));
    beschaeftigt() = Beschaeftigt{};
    beschaeftigt().Startup = true;

    LeseEinstellungen();
    setzeBibliothekssprache(BibliotheksspracheAusBasis(Sprachbasis()));
    StelleFensterWiederHer();

    ZeitzoneLesen();
    AutoreadJobsLaden();

    ermittleDrucker();
    beschaeftigt().Startup = false;

    pruefeBibliothek();
    shell().VersionText = VersionsText(ProgrammVersion());
    shell().FehlerPrefix = LadeText(702) + QLatin1Char(' ');

    zeigeStartzustand();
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

void MDI::ermittleDrucker() {
    // "PDF file" is always there, so printing is always possible; the system
    // default printer is remembered when there is one.
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    shell().Standarddrucker = standard.isNull() ? QString() : standard.printerName();
    shell().DruckerVorhanden = true;
    taste("print")->setVisible(shell().DruckerVorhanden);
}

void MDI::pruefeBibliothek() {
    const int bibliothek = GetVersionNumber();
    versionstexte().Bibliothek = DllVersionText(bibliothek);
    if (bibliothek < MindestBibliotheksversion) {
        raise();
        activateWindow();
        ZeigeMeldung(LadeText(701), Meldungen::Ok, Meldungen::Information, QStringLiteral("Ventolo"));
    }
}

void MDI::zeigeStartzustand() {
    setzeTexte();
    taste("save")->setEnabled(false);
    taste("print")->setEnabled(false);
    taste("stop")->setVisible(false);
    taste("start")->setVisible(false);
    taste("read")->setVisible(false);

    show();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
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

void MDI::merkeAktivitaet() {
    MerkeAktivitaet();
}

bool MDI::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        merkeAktivitaet();
    }
    return QMainWindow::eventFilter(objekt, event);
}

void MDI::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        AutoreadAnzeigeAktualisieren();
    }
    QMainWindow::changeEvent(event);
}
