#include "functions/frm_Funktion.h"

#include "base/Einstellungen.h"
#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "base/Zeitzone.h"
#include "connection/frm_Logger.h"
#include "documents/DateiOperationen.h"
#include "documents/Datendatei.h"
#include "documents/DokumentSchliessen.h"
#include "documents/Export.h"
#include "documents/StatistikAnsicht.h"
#include "functions/FunktionsFenster.h"
#include "functions/frm_FunktionKurvenauswahl.h"
#include "functions/frm_FunktionsEingabe.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

enum Tab { TabDaten = 0, TabKommentar };

constexpr int MaxNameLaenge = 40;

// An unexpected failure of a series computation, as the window reports it.
void zeigeFehler(const std::exception& e) {
    const bool speicher = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
    const int nummer = speicher ? FehlerNichtGenugSpeicher : FehlerUngueltigerAufruf;
    const QString beschreibung = speicher ? dateiFehler(nummer).beschreibung : QString::fromUtf8(e.what());
    ZeigeMeldung(beschreibung + QLatin1Char('\r') + LadeText(702) + QLatin1Char(' ') +
                     QString::number(nummer),
                 Meldungen::Ok, Meldungen::Ausrufezeichen, QString());
}

} // namespace

frm_Funktion::frm_Funktion(FunktionsFensterHost& host, QWidget* parent)
    : QWidget(parent), host_(host), tabelle_(new FunktionsTabellenModell(this)) {
    setObjectName(QStringLiteral("frm_Funktion"));
    setAttribute(Qt::WA_DeleteOnClose);
    baueOberflaeche();
    baueMenues();
    zeigeDaten();
}

frm_Funktion::~frm_Funktion() {
    auto& reg = fensterregister().funktionen;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

void frm_Funktion::baueMenues() {
    auto* leiste = new QMenuBar(this);
    leiste->setObjectName(QStringLiteral("mnu_Leiste"));
    const DateiMenue datei = BaueDateiMenue(
        this, leiste,
        [this](const QString& pfad) {
            if (befehlErlaubt()) {
                DateiOeffnen(host_.dateien(), pfad);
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
    neu_ = NeueAktion(this, "mnu_FNeu", LadeText(141));
    umbenennen_ = NeueAktion(this, "mnu_FUmbenennen", LadeText(142));
    hinzufuegen_ = NeueAktion(this, "mnu_FAdd", LadeText(143));
    bearbeiten_ = NeueAktion(this, "mnu_FEdit", LadeText(144));
    entfernen_ = NeueAktion(this, "mnu_FDelete", LadeText(145));

    connect(oeffnen_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            DateiOeffnenDialog(host_.dateien());
        }
    });
    connect(speichern_, &QAction::triggered, this, [this] { mnu_DSpeichern_Click(); });
    connect(speichernUnter_, &QAction::triggered, this, [this] { mnu_DSpeichernUnter_Click(); });
    connect(schliessen_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
                sub->close();
            } else {
                close();
            }
        }
    });
    connect(drucken_, &QAction::triggered, this, [this] { mnu_DDrucken_Click(); });
    connect(export_, &QAction::triggered, this, [this] { mnu_DExport_Click(); });
    connect(neu_, &QAction::triggered, this, [this] {
        if (befehlErlaubt()) {
            host_.neuesFunktionsFenster();
        }
    });
    for (QAction* a : {umbenennen_, tasteName_}) {
        connect(a, &QAction::triggered, this, [this] { mnu_FUmbenennen_Click(); });
    }
    for (QAction* a : {hinzufuegen_, tasteAdd_}) {
        connect(a, &QAction::triggered, this, [this] { mnu_FAdd_Click(); });
    }
    for (QAction* a : {bearbeiten_, tasteEdit_}) {
        connect(a, &QAction::triggered, this, [this] { mnu_FEdit_Click(); });
    }
    for (QAction* a : {entfernen_, tasteRemove_}) {
        connect(a, &QAction::triggered, this, [this] { mnu_FDelete_Click(); });
    }

    // The Logger menu's entries run the main window's read, start and stop,
    // shown like its toolbar keys; the legends entry is the logger window's own.
    loggerMenue_ = BaueLoggerMenue(this, leiste, [this](const QString& schluessel) {
        if (befehlErlaubt()) {
            emit LoggerBefehlAngefordert(schluessel);
        }
    });
    ZeigeLoggerBefehle();
    mnu_Funktion_ = leiste->addMenu(LadeText(140));
    mnu_Funktion_->setObjectName(QStringLiteral("mnu_Funktion"));
    mnu_Funktion_->addAction(neu_);
    mnu_Funktion_->addSeparator();
    mnu_Funktion_->addActions({umbenennen_, hinzufuegen_, bearbeiten_, entfernen_});
    BaueDiagrammMenue(this, leiste, [this] {
        if (befehlErlaubt()) {
            emit neuesDiagrammAngefordert();
        }
    });
    BaueHauptfensterMenues(this, leiste,
                           [this](const QString& eintrag) { emit HauptfensterBefehlAngefordert(eintrag); });
    layout()->setMenuBar(leiste);
}

void frm_Funktion::ZeigeLoggerBefehle() {
    const frm_Logger::LoggerTasten t = frm_Logger::LoggerTastenZustand();
    loggerMenue_.zeige(t.lesbar, t.live, t.stoppbar);
}

void frm_Funktion::baueOberflaeche() {
    auto* haupt = new QVBoxLayout(this);
    // The window never gets smaller than its table needs.
    haupt->setSizeConstraint(QLayout::SetMinimumSize);

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto taste = [this](const char* name, int text, int tipp) {
        QAction* a = toolbar_->addAction(LadeText(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(LadeText(tipp));
        return a;
    };
    tasteName_ = taste("Name", 453, 321);
    toolbar_->addSeparator();
    tasteAdd_ = taste("Add", 454, 322);
    tasteEdit_ = taste("Edit", 455, 323);
    tasteRemove_ = taste("Remove", 456, 324);
    haupt->addWidget(toolbar_);

    lbl_MyName_ = new QLabel(this);
    lbl_MyName_->setObjectName(QStringLiteral("lbl_MyName"));
    QFont fett = lbl_MyName_->font();
    fett.setBold(true);
    lbl_MyName_->setFont(fett);
    haupt->addWidget(lbl_MyName_);

    register_ = new QTabWidget(this);
    register_->setObjectName(QStringLiteral("Register"));
    haupt->addWidget(register_, 1);

    auto* daten = new QWidget(register_);
    daten->setObjectName(QStringLiteral("frm_Daten"));
    auto* ld = new QVBoxLayout(daten);
    grd_DatenInfo_ = new QTableWidget(3, 2, daten);
    grd_DatenInfo_->setObjectName(QStringLiteral("grd_DatenInfo"));
    grd_DatenInfo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_DatenInfo_->horizontalHeader()->setVisible(false);
    grd_DatenInfo_->verticalHeader()->setVisible(false);
    SetzeZelle(grd_DatenInfo_, 0, 0, LadeText(907));
    SetzeZelle(grd_DatenInfo_, 1, 0, LadeText(904));
    SetzeZelle(grd_DatenInfo_, 2, 0, LadeText(905));
    grd_DatenInfo_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_DatenInfo_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    ld->addWidget(grd_DatenInfo_);
    grd_Daten_ = new QTableView(daten);
    grd_Daten_->setObjectName(QStringLiteral("grd_Daten"));
    grd_Daten_->setModel(tabelle_);
    grd_Daten_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One record per arrow click, the last records reachable at the end.
    grd_Daten_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grd_Daten_->verticalHeader()->setVisible(false);
    grd_Daten_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grd_Daten_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    ld->addWidget(grd_Daten_, 1);
    register_->addTab(daten, LadeText(971));

    auto* kommentar = new QWidget(register_);
    auto* lk = new QVBoxLayout(kommentar);
    txb_Kommentar_ = new QPlainTextEdit(kommentar);
    txb_Kommentar_->setObjectName(QStringLiteral("txb_Kommentar"));
    lk->addWidget(txb_Kommentar_, 1);
    register_->addTab(kommentar, LadeText(972));

    statistik_ = new StatistikAnsicht(
        [this] {
            std::vector<StatistikReihe> reihen;
            for (std::int32_t k = 1; k <= daten_.P_Daten_Serien(); ++k) {
                reihen.push_back(FunktionsStatistikReihe(daten_, k));
            }
            return reihen;
        },
        register_);
    register_->addTab(statistik_, LadeText(500));

    // A right click anywhere in the window opens the Function menu; the
    // comment box gives up its own edit menu for it.
    txb_Kommentar_->setContextMenuPolicy(Qt::NoContextMenu);
    txb_Kommentar_->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    toolbar_->setContextMenuPolicy(Qt::NoContextMenu);

    connect(txb_Kommentar_, &QPlainTextEdit::textChanged, this, [this] {
        if (!zeigt_) {
            setzeGeaendert(true);
        }
    });
}

void frm_Funktion::setzeMyName(const QString& name) {
    myName_ = name.left(MaxNameLaenge);
    lbl_MyName_->setText(myName_);
}

QString frm_Funktion::Kommentar() const {
    return txb_Kommentar_->toPlainText();
}

bool frm_Funktion::befehlErlaubt() const {
    if (beschaeftigt().LeseAktiv) {
        return false;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    return true;
}

void frm_Funktion::setzeGeaendert(bool geaendert) {
    geaendert_ = geaendert;
    CheckMenues();
}

void frm_Funktion::CheckMenues() {
    const FunktionsMenues m = FunktionsMenueZustand(geaendert_, P_Daten_Datensaetze(), daten_.Bearbeitbar());
    speichern_->setEnabled(m.speichern);
    speichernUnter_->setEnabled(m.speichernUnter);
    export_->setEnabled(m.exportieren);
    drucken_->setEnabled(m.drucken);
    drucken_->setVisible(shell().DruckerVorhanden);
    for (QAction* a : {hinzufuegen_, tasteAdd_}) {
        a->setEnabled(m.hinzufuegen);
    }
    for (QAction* a : {bearbeiten_, tasteEdit_}) {
        a->setEnabled(m.bearbeiten);
    }
    for (QAction* a : {entfernen_, tasteRemove_}) {
        a->setEnabled(m.entfernen);
    }
    auto& reg = fensterregister().funktionen;
    if (reg.belegt(MyIndex) && reg.fenster(MyIndex) == this) {
        reg.satz(MyIndex).Geaendert = geaendert_;
    }
    emit zustandGeaendert();
}

void frm_Funktion::zeigeDaten() {
    tabelle_->zeige(&daten_);
    statistik_->datenGeaendert();
    const std::int32_t n = P_Daten_Datensaetze();
    const bool daten = P_Daten_Serien() > 0;
    SetzeZelle(grd_DatenInfo_, 0, 1, daten ? QString::number(n) : QString());
    SetzeZelle(grd_DatenInfo_, 1, 1, daten && n > 0 ? LoggerzeitText(daten_.Kopf().DatenStart) : QString());
    SetzeZelle(grd_DatenInfo_, 2, 1, daten && n > 0 ? LoggerzeitText(daten_.Kopf().DatenEnde) : QString());
    grd_DatenInfo_->resizeColumnsToContents();
    grd_DatenInfo_->resizeRowsToContents();
    grd_Daten_SpaltenFormatieren(0);
}

void frm_Funktion::grd_Daten_SpaltenFormatieren(std::int32_t serie) {
    const QFontMetrics schrift(grd_Daten_->font());
    const QFontMetrics kopfSchrift(grd_Daten_->horizontalHeader()->font());
    const int reserve = TwipsZuPixel(100);
    const auto breite = [&](int spalte) {
        int b = 0;
        for (const QString& t : tabelle_->kopfZeilen(spalte)) {
            b = std::max(b, kopfSchrift.horizontalAdvance(t));
        }
        // Every value counts: a short sample would cut off a rare long error text.
        for (int zeile = 0; zeile < tabelle_->rowCount(); ++zeile) {
            b = std::max(b, schrift.horizontalAdvance(tabelle_->zellText(zeile, spalte)));
        }
        return b + reserve;
    };
    const int serien = P_Daten_Serien();
    if (serie == 0 || serien == 1) {
        for (int spalte = 0; spalte < FunktionsTabellenModell::ErsteSerienSpalte; ++spalte) {
            grd_Daten_->resizeColumnToContents(spalte);
        }
    }
    for (int s = 1; s <= serien; ++s) {
        if (serie == 0 || s == serie) {
            const int spalte = FunktionsTabellenModell::ErsteSerienSpalte + s - 1;
            grd_Daten_->setColumnWidth(spalte, breite(spalte));
        }
    }
    grd_Daten_->horizontalHeader()->setMinimumHeight(2 * kopfSchrift.height() + 6);

    // The window is widened until the whole table shows.
    int tabelle =
        2 * grd_Daten_->frameWidth() + grd_Daten_->verticalScrollBar()->sizeHint().width() + TwipsZuPixel(50);
    for (int spalte = 0; spalte < tabelle_->columnCount(); ++spalte) {
        tabelle += grd_Daten_->columnWidth(spalte);
    }
    tabelle = std::min(tabelle, TwipsZuPixel(14000));
    grd_Daten_->setMinimumWidth(tabelle);
    // The table's new minimum reaches the layouts only with the next event
    // round; then the frame grows around the window's new minimum.
    QTimer::singleShot(0, this, [this] {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub == nullptr || sub->isMaximized() || sub->isMinimized()) {
            return;
        }
        const QMargins m = sub->contentsMargins();
        const QMargins innen = layout()->contentsMargins();
        const QSize noetig(
            register_->minimumSizeHint().width() + innen.left() + innen.right() + m.left() + m.right(), 0);
        sub->resize(sub->size().expandedTo(noetig));
    });
}

bool frm_Funktion::DateiLaden() {
    FunktionsDatei datei;
    if (!FunktionsDateiLesen(Filename, datei)) {
        return false;
    }
    if (!daten_.ausDatei(datei)) {
        ZeigeMeldung(StandardFehlermeldung(FehlerDateiende, dateiFehler(FehlerDateiende).beschreibung),
                     Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(310));
        return false;
    }
    zeigt_ = true;
    if (!datei.name.trimmed().isEmpty()) {
        setzeMyName(datei.name.trimmed());
    }
    txb_Kommentar_->setPlainText(datei.kommentar);
    zeigt_ = false;
    zeigeDaten();
    setzeGeaendert(false);
    return true;
}

void frm_Funktion::Anlegen() {
    mnu_FAdd_Click();
    // Also when the program was too busy to ask: an empty window must not stay.
    if (P_Daten_Serien() == 0) {
        entladen();
    }
}

void frm_Funktion::mnu_FAdd_Click() {
    if (!befehlErlaubt() || !daten_.Bearbeitbar()) {
        return;
    }
    QuellenVerzeichnis quellen(host_);
    std::int32_t zeitQuelle = -1;
    if (P_Daten_Serien() > 0) {
        zeitQuelle = quellen.fensterMitTitel(daten_.serie(1).definition.quellTitel);
        if (zeitQuelle < 0) {
            ZeigeMeldung(LadeText(800), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
            return;
        }
    }
    frm_FunktionsEingabe eingabe(quellen, zeitQuelle, nullptr, this);
    eingabe.setWindowTitle(LadeText(P_Daten_Serien() > 0 ? 32 : 35));
    if (eingabe.exec() == QDialog::Accepted) {
        try {
            const int text = daten_.SeriesAdd(eingabe.definition(), quellen.suche());
            if (text != 0) {
                ZeigeMeldung(LadeText(text), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
            }
        } catch (const std::exception& e) {
            zeigeFehler(e);
        }
        zeigeDaten();
    }
    if (P_Daten_Serien() == 0) {
        entladen();
        return;
    }
    setzeGeaendert(true);
}

int frm_Funktion::SerieHinzufuegen(FunktionsDefinition definition) {
    QuellenVerzeichnis quellen(host_);
    const auto fenster =
        definition.quellen.empty() ? std::nullopt : quellen.fenster(definition.quellen.front().fenster);
    if (!daten_.Bearbeitbar() || !fenster) {
        return 800;
    }
    definition.quellTitel = fenster->titel;
    const int text = daten_.SeriesAdd(definition, quellen.suche());
    if (text == 0) {
        zeigeDaten();
        setzeGeaendert(true);
    }
    return text;
}

void frm_Funktion::mnu_FEdit_Click() {
    if (!befehlErlaubt() || !daten_.Bearbeitbar() || P_Daten_Serien() == 0) {
        return;
    }
    std::int32_t serie = 1;
    if (P_Daten_Serien() > 1) {
        frm_FunktionKurvenauswahl auswahl(SerienAuswahlTexte(daten_), false, LadeText(33), this);
        if (auswahl.exec() != QDialog::Accepted || auswahl.gewaehlt().empty()) {
            return;
        }
        GewaehlteKurve = auswahl.gewaehlt();
        serie = GewaehlteKurve.front();
    }
    const FunktionsDefinition alt = daten_.serie(serie).definition;
    QuellenVerzeichnis quellen(host_);
    if (!quellen.quellenOffen(alt)) {
        ZeigeMeldung(LadeText(800), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
        return;
    }
    frm_FunktionsEingabe eingabe(quellen, P_Daten_Serien() > 1 ? ZeitQuelle() : -1, &alt, this);
    eingabe.setWindowTitle(LadeText(33));
    if (eingabe.exec() != QDialog::Accepted) {
        return;
    }
    try {
        const int text = daten_.SeriesEdit(serie, eingabe.definition(), quellen.suche());
        if (text != 0) {
            ZeigeMeldung(LadeText(text), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
            return;
        }
    } catch (const std::exception& e) {
        zeigeFehler(e);
        return;
    }
    zeigeDaten();
    setzeGeaendert(true);
    emit datenNeu();
}

void frm_Funktion::mnu_FDelete_Click() {
    if (!befehlErlaubt() || P_Daten_Serien() == 0) {
        return;
    }
    frm_FunktionKurvenauswahl auswahl(SerienAuswahlTexte(daten_), true, LadeText(34), this);
    if (auswahl.exec() != QDialog::Accepted) {
        return;
    }
    GewaehlteKurve = auswahl.gewaehlt();
    daten_.SeriesDelete(GewaehlteKurve);
    zeigeDaten();
    emit serienEntfernt(GewaehlteKurve);
    if (P_Daten_Serien() == 0) {
        entladen();
        return;
    }
    setzeGeaendert(true);
}

void frm_Funktion::mnu_FUmbenennen_Click() {
    if (!befehlErlaubt()) {
        return;
    }
    QString antwort;
    if (!meldungen().eingabe(LadeText(31), windowTitle(), myName_, antwort)) {
        return;
    }
    if (!antwort.isEmpty() && antwort != myName_) {
        setzeMyName(antwort);
        setzeGeaendert(true);
    }
}

int frm_Funktion::mnu_DSpeichern_Click() {
    if (!befehlErlaubt()) {
        return DateiAbgebrochen;
    }
    if (Filename.isEmpty()) {
        return mnu_DSpeichernUnter_Click();
    }
    const int ergebnis = FunktionsDateiSchreiben(daten_, myName_, Kommentar(), Filename);
    if (ergebnis == 0) {
        setzeGeaendert(false);
    }
    return ergebnis;
}

int frm_Funktion::mnu_DSpeichernUnter_Click() {
    if (!befehlErlaubt()) {
        return DateiAbgebrochen;
    }
    QString caption = windowTitle();
    const int ergebnis = FunktionsDateiSpeichernUnter(host_, daten_, myName_, Kommentar(), caption, MyIndex);
    if (ergebnis == 0) {
        setWindowTitle(caption);
        Filename = caption;
        setzeGeaendert(false);
    }
    return ergebnis;
}

void frm_Funktion::mnu_DExport_Click() {
    if (!befehlErlaubt() || P_Daten_Datensaetze() <= 0) {
        return;
    }
    const std::optional<ExportOptionen> optionen = host_.exportOptionenBestaetigen(windowTitle());
    if (!optionen) {
        return;
    }
    const FunktionsReihen reihen(daten_, windowTitle(), Kommentar());
    DateiExportieren(reihen, *optionen);
}

bool frm_Funktion::QuellfensterNeuGelesen(int loggerFenster) {
    if (!daten_.Bearbeitbar() || P_Daten_Serien() == 0) {
        return false;
    }
    QuellenVerzeichnis quellen(host_);
    const auto fenster = quellen.fenster(loggerFenster);
    if (!fenster) {
        return false;
    }
    std::vector<std::int32_t> neu;
    try {
        neu = daten_.SeriesUpdate(loggerFenster, fenster->titel, quellen.suche());
    } catch (const std::exception& e) {
        zeigeFehler(e);
    }
    if (neu.empty()) {
        return false;
    }
    zeigeDaten();
    // What the window shows is no longer what was saved.
    setzeGeaendert(true);
    return true;
}

void frm_Funktion::entladen() {
    if (entladen_) {
        return;
    }
    entladen_ = true;
    QTimer::singleShot(0, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->close();
        } else {
            close();
        }
    });
}

void frm_Funktion::contextMenuEvent(QContextMenuEvent* event) {
    verbindung().LetzteAktivitaet = JetztOle();
    mnu_Funktion_->popup(event->globalPos());
}

void frm_Funktion::mnu_DDrucken_Click() {
    if (beschaeftigt().LeseAktiv || daten_.P_Daten_Datensaetze() <= 0) {
        return;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    emit druckenAngefordert();
}

bool frm_Funktion::schliessenVorbereiten() {
    schliessenZugesagt_ = P_Daten_Serien() <= 0 || !geaendert_ ||
                          DarfLoggerFensterSchliessen(false, true, windowTitle(),
                                                      [this] { return mnu_DSpeichern_Click() == 0; });
    return schliessenZugesagt_;
}

void frm_Funktion::closeEvent(QCloseEvent* event) {
    if (!schliessenZugesagt_ && !schliessenVorbereiten()) {
        event->ignore();
        return;
    }
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& reg = fensterregister().funktionen;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
    event->accept();
    emit geschlossen(MyIndex);
}
