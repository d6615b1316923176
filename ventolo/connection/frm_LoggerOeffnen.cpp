/*
 * A modal dialog that lists the loggers remembered for AnschlussName and searches the bus, or
 * starts a search at once when none are remembered. For each ticked logger it opens a window after
 * checking the logger's ID at its address. In automatic-reading mode it only records the ticked
 * IDs and addresses. g_offen lets the static offen() and schliesseOffenen() reach the live
 * instance. verbindung().LoggerOeffnenAktiv marks searching or opening, and fernabfrage respects
 * that flag. For remote connections a timer polls for a lost line. done() stops the timer, clears
 * the flag and turns a plain close into a Cancel.
 */
#include "connection/frm_LoggerOeffnen.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "base/frm_WaitProgress.h"
#include "choicectl/Logger.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerFensterHost.h"
#include "connection/LoggerSuche.h"
#include "connection/Verbindung.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The lost-line poll of a remote connection.
constexpr int FernabfrageMs = 6000;
// Pause before each logger is checked at its address.
constexpr float PauseVorPruefung = 0.2f;

// QPointer becomes null when the dialog is destroyed, so offen() cannot hand out a dangling
// pointer; it is also cleared after a completed OK.
QPointer<frm_LoggerOeffnen> g_offen;

// The hourglass for the length of a scope.
class Sanduhr {
public:
    // Because restoring happens in the destructor, every early return or exception path restores
    // the cursor; copying is disabled so each set cursor has exactly one restore.
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

bool istRemote() {
    return verbindung().VerbindungRemote;
}

} // namespace

frm_LoggerOeffnen::frm_LoggerOeffnen(LoggerFensterHost& host, QWidget* parent)
    : QDialog(parent), host_(host), Logger1(new Logger(this)), btn_Suchen(new QPushButton(this)),
      chk_Fast(new QCheckBox(this)), btn_Ok(new QPushButton(this)), btn_Cancel(new QPushButton(this)),
      btn_trennen(new QPushButton(this)), lbl_Wait(new QLabel(this)), tmr_RemotePolling(new QTimer(this)) {
    setObjectName(QStringLiteral("frm_LoggerOeffnen"));
    Logger1->setObjectName(QStringLiteral("Logger1"));
    btn_Suchen->setObjectName(QStringLiteral("btn_Suchen"));
    chk_Fast->setObjectName(QStringLiteral("chk_Fast"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_trennen->setObjectName(QStringLiteral("btn_trennen"));
    lbl_Wait->setObjectName(QStringLiteral("lbl_Wait"));
    tmr_RemotePolling->setObjectName(QStringLiteral("tmr_RemotePolling"));
    btn_Ok->setDefault(true);

    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(btn_Suchen);
    knoepfe->addWidget(chk_Fast);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_trennen);
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    auto* raster = new QGridLayout(this);
    raster->addWidget(Logger1, 0, 0);
    raster->addLayout(knoepfe, 0, 1);
    raster->addWidget(lbl_Wait, 1, 0, 1, 2);
    raster->setColumnStretch(0, 1);
    raster->setRowStretch(0, 1);
    lbl_Wait->setWordWrap(true);

    connect(btn_Suchen, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_Suchen_Click);
    connect(btn_Ok, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_Cancel_Click);
    connect(btn_trennen, &QPushButton::clicked, this, &frm_LoggerOeffnen::btn_trennen_Click);
    connect(tmr_RemotePolling, &QTimer::timeout, this, &frm_LoggerOeffnen::fernabfrage);
    g_offen = this;
}

frm_LoggerOeffnen::~frm_LoggerOeffnen() {
    verbindung().LoggerOeffnenAktiv = false;
}

frm_LoggerOeffnen* frm_LoggerOeffnen::offen() {
    // A cancelled dialog no longer counts, even while its window still exists.
    return g_offen && !g_offen->Cancelled ? g_offen.data() : nullptr;
}

void frm_LoggerOeffnen::schliesseOffenen() {
    if (frm_LoggerOeffnen* d = offen()) {
        // Setting Cancelled before reject() makes done() take the plain path without
        // host_.pruefeVerbindung. sucheAbbrechen_ stops a running search at its next abgebrochen
        // check.
        d->Cancelled = true;
        d->sucheAbbrechen_ = true;
        d->reject();
    }
}

void frm_LoggerOeffnen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!geladen_) {
        geladen_ = true;
        laden();
        // The search of an unknown connection starts once the dialog is up.
        QTimer::singleShot(0, this, &frm_LoggerOeffnen::aktivieren);
    }
}

void frm_LoggerOeffnen::laden() {
    setWindowTitle(LadeText(LoggerFuerAutoread ? 23 : 2));
    btn_Suchen->setText(LadeText(219));
    chk_Fast->setText(LadeText(230));
    chk_Fast->setToolTip(LadeText(382) + QStringLiteral(" | ") + LadeText(383));
    btn_Ok->setText(LadeText(200));
    btn_Cancel->setText(LadeText(201));
    btn_trennen->setText(LadeText(221));
    // Disconnecting is offered only on a remote connection and not in automatic-reading mode; the
    // fast option only when Pegelwandler is nonzero.
    btn_trennen->setVisible(istRemote() && !LoggerFuerAutoread);
    chk_Fast->setVisible(verbindung().Pegelwandler != 0);
    Logger1->Init(LadeText(902), LadeText(914));

    liste_.clear();
    GetRecentLoggers(AnschlussName, liste_);
    // With nothing remembered, the search starts by itself from aktivieren() after the first show.
    if (liste_.isEmpty()) {
        verbindung().LoggerOeffnenAktiv = true;
        sofortSuchen_ = true;
    }
    zeigeListe();
    if (istRemote()) {
        // The lost-line poll runs every 6000 ms for remote connections only.
        tmr_RemotePolling->start(FernabfrageMs);
        QApplication::beep();
    } else {
        tmr_RemotePolling->stop();
    }
    resize(sizeHint().expandedTo(QSize(520, 320)));
}

void frm_LoggerOeffnen::aktivieren() {
    Cancelled = false;
    chk_Fast->setChecked(LeseSchnittstellenOption() != 0);
    if (sofortSuchen_) {
        sofortSuchen_ = false;
        suche();
    }
}

void frm_LoggerOeffnen::zeigeListe() {
    Logger1->Clear();
    for (int i = 0; i < liste_.size(); ++i) {
        const LetzterLogger& l = liste_[i];
        // List items count from 1, so item i+1 shows liste_[i]. Its label is the trimmed type plus
        // the ID text, and its names are passed as sub-entries.
        Logger1->AddItem(l.typ.trimmed() + QLatin1Char(' ') + IDText(l.id), static_cast<int>(l.namen.size()),
                         l.namen);
        Logger1->setItem(i + 1, l.markiert);
    }
    Logger1->Refresh();
    btn_Ok->setEnabled(!liste_.isEmpty());
}

void frm_LoggerOeffnen::uebernimmHaken() {
    for (int i = 0; i < liste_.size(); ++i) {
        // Copies the ticks back into liste_, so the saved list and the OK loop see what the user
        // ticked.
        liste_[i].markiert = Logger1->Item(i + 1);
    }
}

void frm_LoggerOeffnen::speichereListe() {
    uebernimmHaken();
    SpeichereLetzteLogger(liste_, static_cast<int>(liste_.size()), AnschlussName);
}

void frm_LoggerOeffnen::warteText(const QString& text) {
    lbl_Wait->setText(text);
    // The progress window is only updated when it already exists and is visible; vorhanden() is
    // checked first so no window is created here.
    if (frm_WaitProgress::vorhanden() && frm_WaitProgress::instanz().isVisible()) {
        frm_WaitProgress::instanz().lbl_Rest()->setText(text);
    }
}

void frm_LoggerOeffnen::btn_Suchen_Click() {
    if (sucht_) {
        return;
    }
    MerkeAktivitaet();
    if (!chk_Fast->isChecked() && !istRemote()) {
        // The bus reset is skipped in fast mode and on remote connections; the same rule applies
        // before opening in btn_Ok_Click.
        SendeBusRuecksetzen();
    }
    SpeichereSchnittstellenOption(chk_Fast->isChecked() ? 1 : 0);
    suche();
}

void frm_LoggerOeffnen::suche() {
    sucht_ = true;
    sucheAbbrechen_ = false;
    verbindung().LoggerOeffnenAktiv = true;
    btn_Ok->setEnabled(false);
    btn_Suchen->setEnabled(false);
    btn_trennen->setEnabled(false);
    // The old list is cleared first, so a search that finds nothing leaves the list empty and OK
    // disabled.
    liste_.clear();
    Logger1->Clear();

    // The shared progress window shows what the search does and lets the
    // user stop it; the bus is asked between repaints.
    frm_WaitProgress& warte = frm_WaitProgress::instanz(this);
    warte.setWindowTitle(windowTitle());
    warte.setShowCancel(true);
    // A 0..0 range makes the Qt progress bar show busy without a percentage; it is reset to 0..100
    // after the search.
    warte.ProgressBar()->setRange(0, 0);
    warte.ProgressBar()->show();
    warte.show();

    LoggerSuchAuftrag auftrag;
    auftrag.wandler = verbindung().Pegelwandler;
    auftrag.schnell = chk_Fast->isChecked();
    auftrag.remote = istRemote();
    auftrag.anschluss = AnschlussName;
    auftrag.titel = windowTitle();
    LoggerSuchAnzeige anzeige;
    anzeige.fortschritt = [this](const QString& text) {
        warteText(text);
        // SucheLogger blocks, so events are processed here to repaint and to deliver clicks on
        // Cancel or the progress window.
        QCoreApplication::processEvents();
    };
    // Captures warte by reference, which holds because the callbacks are used only inside
    // SucheLogger below. Either a stop request from this dialog or Cancel in the progress window
    // ends the search.
    anzeige.abgebrochen = [this, &warte] {
        QCoreApplication::processEvents();
        return sucheAbbrechen_ || warte.Cancel();
    };
    anzeige.liveFensterSchliessen = [this] { host_.schliesseLiveLoggerFenster(); };

    LoggerSuchErgebnis ergebnis;
    {
        // The inner scope restores the cursor before the progress window is hidden.
        Sanduhr sanduhr;
        ergebnis = SucheLogger(auftrag, anzeige);
    }
    warte.ProgressBar()->setRange(0, 100);
    warte.setShowCancel(false);
    warte.hide();
    sucht_ = false;
    verbindung().LoggerOeffnenAktiv = false;
    lbl_Wait->clear();
    btn_Suchen->setEnabled(true);

    // Cancelled is set before reject(), so done() does not ask the host to check the connection
    // again.
    if (auftrag.remote && !verbindung().VerbindungOffen) {
        // The remote search found nobody and the line was given up.
        Cancelled = true;
        reject();
        return;
    }
    liste_ = ergebnis.logger;
    zeigeListe();
    btn_trennen->setEnabled(true);
    // The remembered list is overwritten only by a search that found something.
    if (!liste_.isEmpty()) {
        speichereListe();
    }
}

// Returns Weiter to go on with the next ticked entry, Anhalten to stop the loop, or DialogZeigen
// to show the dialog again. A window already open at the address is just activated; this needs no
// bus access.
frm_LoggerOeffnen::Schritt frm_LoggerOeffnen::oeffne(const LetzterLogger& eintrag) {
    const auto adresse = static_cast<std::int16_t>(eintrag.adresse);
    if (host_.aktiviereLiveLoggerFenster(adresse)) {
        return Schritt::Weiter;
    }
    if (!verbindung().VerbindungOffen) {
        return Schritt::Anhalten;
    }
    Warte(PauseVorPruefung);
    const int wandler = verbindung().Pegelwandler;
    // Except when Pegelwandler is 1, the bus is probed first; a positive probe stops opening with
    // an information message.
    if (wandler != 1) {
        bool tessik = false;
        SondiereTessik(tessik);
        if (tessik) {
            ZeigeMeldung(MitPruefliste(LadeText(747), {751, 752}), Meldungen::Ok, Meldungen::Information,
                         windowTitle());
            Cancelled = true;
            speichereListe();
            return Schritt::Anhalten;
        }
    }
    std::int32_t id = 0;
    const std::int16_t st = LeseID(adresse, id);
    // For status -23 the user chooses: OK skips this entry and the loop goes on, while Cancel
    // returns to the dialog.
    if (st == -23) {
        Cancelled = true;
        const QString text =
            MitPruefliste(eintrag.typ.trimmed() + Doppelpunkt() + LadeText(729), {751, 752, 753, 754});
        if (ZeigeMeldung(text, Meldungen::OkAbbrechen, Meldungen::Information, windowTitle()) !=
            Meldungen::AntwortOk) {
            return Schritt::DialogZeigen;
        }
        return Schritt::Weiter;
    }
    if (st < 0) {
        QString text = MitPruefliste(FehlerText(st), {751, 752, 753, 754});
        // With Pegelwandler 6 and a collision status, the message also asks about the address, for
        // example "… 12?".
        if (wandler == 6 && IstKollision(st)) {
            text += LadeText(756) + QLatin1Char(' ') + QString::number(adresse) +
                    Satzzeichen(QLatin1Char('?')) + QLatin1Char('\n') + LadeText(757) + QLatin1Char('\n');
        }
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Information,
                     eintrag.typ.trimmed() + Doppelpunkt() + LadeText(702));
        Cancelled = true;
        speichereListe();
        return Schritt::Anhalten;
    }
    // The window opens when the ID read matches the stored one, or regardless of ID when only one
    // logger is listed. Otherwise a message names the address and no window opens.
    if (id == eintrag.id || liste_.size() == 1) {
        host_.oeffneLiveLoggerFenster(LoggerFensterTitel(id), adresse);
    } else {
        ZeigeMeldung(LadeText(840) + QLatin1Char(' ') + QString::number(adresse) + QLatin1Char(' ') +
                         LadeText(841),
                     Meldungen::Ok, Meldungen::Information, windowTitle());
    }
    return Schritt::Weiter;
}

void frm_LoggerOeffnen::btn_Ok_Click() {
    // Ignored during a search and while OK is disabled, such as with an empty list.
    if (sucht_ || !btn_Ok->isEnabled()) {
        return;
    }
    MerkeAktivitaet();
    uebernimmHaken();
    {
        Sanduhr sanduhr;
        hide();
        if (!chk_Fast->isChecked() && !istRemote()) {
            SendeBusRuecksetzen();
        }
        // In automatic-reading mode the ticked entries become AutoreadAuswahl in list order, and
        // no window is opened.
        if (LoggerFuerAutoread) {
            AutoreadAuswahl.clear();
            for (const LetzterLogger& l : liste_) {
                if (l.markiert) {
                    AutoreadAuswahl.push_back({l.id, static_cast<std::int16_t>(l.adresse)});
                }
            }
            speichereListe();
            accept();
            return;
        }
        // Raised while opening so the remote poll does not run during the bus accesses.
        verbindung().LoggerOeffnenAktiv = true;
        for (const LetzterLogger& eintrag : liste_) {
            if (!eintrag.markiert) {
                continue;
            }
            const Schritt s = oeffne(eintrag);
            // DialogZeigen brings the dialog back and leaves g_offen set; the remaining ticked
            // entries are not tried.
            if (s == Schritt::DialogZeigen) {
                verbindung().LoggerOeffnenAktiv = false;
                show();
                return;
            }
            if (s == Schritt::Anhalten) {
                // After Anhalten the rest are skipped, but the list is still saved and the dialog
                // accepted.
                break;
            }
        }
        verbindung().LoggerOeffnenAktiv = false;
    }
    speichereListe();
    // The windows now use the connection; this dialog no longer does.
    g_offen = nullptr;
    host_.pruefeVerbindung();
    accept();
}

void frm_LoggerOeffnen::btn_Cancel_Click() {
    if (sucht_) {
        // A running search stops at the next module; the dialog stays.
        sucheAbbrechen_ = true;
        return;
    }
    Cancelled = true;
    host_.pruefeVerbindung();
    reject();
}

void frm_LoggerOeffnen::btn_trennen_Click() {
    if (sucht_) {
        return;
    }
    Cancelled = true;
    // Closes the connection and every live logger window, then ends the dialog as cancelled.
    VerbindungSchliessen();
    host_.schliesseLiveLoggerFenster();
    reject();
}

void frm_LoggerOeffnen::fernabfrage() {
    // Skipped while searching or opening, while the dialog is hidden and while a message box is
    // open, so the poll never interrupts a bus access or a question.
    if (sucht_ || !isVisible() || verbindung().LoggerOeffnenAktiv || meldungOffen()) {
        return;
    }
    if (PruefeVerloreneLeitung()) {
        Cancelled = true;
        host_.schliesseLiveLoggerFenster();
        reject();
    }
}

void frm_LoggerOeffnen::closeEvent(QCloseEvent* event) {
    // Closing during a search is refused and turned into a stop request; the dialog closes
    // normally afterwards.
    if (sucht_) {
        sucheAbbrechen_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frm_LoggerOeffnen::done(int ergebnis) {
    tmr_RemotePolling->stop();
    verbindung().LoggerOeffnenAktiv = false;
    // Accept and already-cancelled closes skip the check here: btn_Ok_Click calls pruefeVerbindung
    // itself, and the cancelling paths either call it or leave it out on purpose.
    if (ergebnis != QDialog::Accepted && !Cancelled) {
        // Escape or the caption's close button are a Cancel.
        Cancelled = true;
        QDialog::done(ergebnis);
        host_.pruefeVerbindung();
        return;
    }
    QDialog::done(ergebnis);
}
