/*
 * A modal dialog for choosing which open live loggers to read, and whether to read all of their
 * data or only a time range. The constructor builds the widgets and raises the shared
 * LesenStoppenDialog busy flag. laden() runs on the first show, or is called directly for a
 * reading without a window. It fills the tick list from liste_ and pre-fills the range. Ticking,
 * switching options and editing a field all lead to ladeInfoBerechnen(), which sets the info label
 * and whether OK is enabled. OK checks the range, asks about unsaved data and then reads the
 * ticked windows. done() lowers the busy flag again, but only if this dialog raised it.
 */
#include "connection/frm_LoggerLesen.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "choicectl/Logger.h"
#include "connection/LiveLogger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerAuswahlListe.h"
#include "connection/LoggerFensterHost.h"
#include "connection/Speicherlesen.h"
#include "documents/LoggerDokument.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a named line edit owned by the dialog through its Qt parent; beschriftung below does the
// same for labels.
QLineEdit* feld(const char* name, QWidget* eltern) {
    auto* f = new QLineEdit(eltern);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QLabel* beschriftung(const QString& name, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setObjectName(name);
    return l;
}

} // namespace

frm_LoggerLesen::frm_LoggerLesen(LoggerFensterHost& host, QWidget* parent)
    : QDialog(parent), host_(host), Logger1(new Logger(this)), txb_StartDate(feld("txb_StartDate", this)),
      txb_StartTime(feld("txb_StartTime", this)), txb_StoppDate(feld("txb_StoppDate", this)),
      txb_StoppTime(feld("txb_StoppTime", this)), lbl_vom(beschriftung(QStringLiteral("lbl_vom"), this)),
      lbl_bis(beschriftung(QStringLiteral("lbl_bis"), this)),
      lbl_LoadInfo(beschriftung(QStringLiteral("lbl_LoadInfo"), this)), btn_Ok(new QPushButton(this)),
      btn_Cancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("frm_LoggerLesen"));
    Logger1->setObjectName(QStringLiteral("Logger1"));
    // Index 0 is "all data" (alleDaten() just reads its checked state) and index 1 is "range";
    // lbl_um holds the two "at" labels for the start row and the stop row.
    for (int i = 0; i < 2; ++i) {
        opt_Bereich[i] = new QRadioButton(this);
        opt_Bereich[i]->setObjectName(QStringLiteral("opt_Bereich_%1").arg(i));
        lbl_um[i] = beschriftung(QStringLiteral("lbl_um_%1").arg(i), this);
    }
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Ok->setDefault(true);
    opt_Bereich[0]->setChecked(true);

    auto* bereich = new QGridLayout;
    bereich->addWidget(opt_Bereich[0], 0, 0, 1, 4);
    bereich->addWidget(opt_Bereich[1], 1, 0, 1, 4);
    bereich->addWidget(lbl_vom, 2, 0);
    bereich->addWidget(txb_StartDate, 2, 1);
    bereich->addWidget(lbl_um[0], 2, 2);
    bereich->addWidget(txb_StartTime, 2, 3);
    bereich->addWidget(lbl_bis, 3, 0);
    bereich->addWidget(txb_StoppDate, 3, 1);
    bereich->addWidget(lbl_um[1], 3, 2);
    bereich->addWidget(txb_StoppTime, 3, 3);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(Logger1, 1);
    haupt->addLayout(bereich);
    haupt->addWidget(lbl_LoadInfo);
    haupt->addLayout(knoepfe);

    connect(btn_Ok, &QPushButton::clicked, this, &frm_LoggerLesen::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_LoggerLesen::btn_Cancel_Click);
    for (QRadioButton* o : opt_Bereich) {
        // Toggling fires once for the button that turns off and once for the one that turns on, so
        // reacting only to `an` runs optionGewechselt once per switch.
        connect(o, &QRadioButton::toggled, this, [this](bool an) {
            if (an) {
                optionGewechselt();
            }
        });
    }
    for (QLineEdit* f : {txb_StartDate, txb_StartTime, txb_StoppDate, txb_StoppTime}) {
        // textEdited comes only from typing, never from setText, so the flag marks real user
        // edits; editingFinished then recalculates only when such an edit happened.
        connect(f, &QLineEdit::textEdited, this, [this] { feldGeaendert_ = true; });
        connect(f, &QLineEdit::editingFinished, this, &frm_LoggerLesen::feldVerlassen);
    }
    // The order matters: zeitbereichVorbelegen sets BereichAnfang for the newly ticked set, and
    // ladeInfoBerechnen uses that value.
    connect(Logger1, &Logger::Change, this, [this] {
        zeitbereichVorbelegen();
        ladeInfoBerechnen();
    });

    // The main window's poll leaves the loggers alone while the dialog is up.
    busyGesetzt_ = !beschaeftigt().LesenStoppenDialog;
    // busyGesetzt_ is false when another dialog already held the flag; in that case neither done()
    // nor the destructor clears it, so the flag stays raised for its owner.
    beschaeftigt().LesenStoppenDialog = true;
}

frm_LoggerLesen::~frm_LoggerLesen() {
    // Only reached when done() never ran, because done() resets busyGesetzt_ after clearing the
    // flag.
    if (busyGesetzt_) {
        beschaeftigt().LesenStoppenDialog = false;
    }
}

void frm_LoggerLesen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // laden() returns at once after its first run, so later shows keep the current ticks and
    // fields.
    laden();
}

void frm_LoggerLesen::done(int ergebnis) {
    // The flag is lowered as soon as the dialog closes, not when it is destroyed, so the main
    // window's poll resumes immediately.
    if (busyGesetzt_) {
        beschaeftigt().LesenStoppenDialog = false;
        busyGesetzt_ = false;
    }
    QDialog::done(ergebnis);
}

void frm_LoggerLesen::laden() {
    if (geladen_) {
        return;
    }
    geladen_ = true;
    Cancel = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(LadeText(17));
    opt_Bereich[0]->setText(LadeText(962));
    opt_Bereich[1]->setText(LadeText(963));
    lbl_vom->setText(LadeText(904));
    lbl_bis->setText(LadeText(905));
    lbl_um[0]->setText(LadeText(964));
    lbl_um[1]->setText(LadeText(964));
    btn_Ok->setText(LadeText(200));
    btn_Cancel->setText(LadeText(201));
    btn_Ok->setEnabled(false);
    Logger1->Init(LadeText(902), LadeText(914));

    liste_.clear();
    // With the connection closed, liste_ stays empty, the tick list is empty and OK stays
    // disabled.
    if (verbindung().VerbindungOffen) {
        std::vector<LiveLoggerFenster*> kandidaten;
        for (LiveLoggerFenster* f : host_.liveLoggerFenster()) {
            // In SingleFile mode only the window in slot SF_LoggerIndex is a candidate; otherwise
            // every live window is.
            if (!SingleFile || f->fensterIndex() == SF_LoggerIndex) {
                kandidaten.push_back(f);
            }
        }
        if (SingleFile) {
            for (LiveLoggerFenster* f : kandidaten) {
                LoggerDokument& d = f->dokument();
                // Loggers with several recordings are pointed at recording SF_FileIndex before the
                // readable windows are picked and the range is computed.
                if (d.Info_LoggerMehrfach) {
                    d.Info_LMA_AufzeichnungsIndex = SF_FileIndex;
                }
            }
        }
        liste_ = LesbareLoggerFenster(kandidaten);
        // Every listed logger starts ticked: the recordings the range
        // pre-filling selects are the ones the list names.
        ZeitbereichVorbelegen(liste_, SingleFile ? SF_FileIndex : -1);
    }
    Logger1->Clear();
    // The label of each list entry comes from LeseListenText, which is also used for the
    // one-logger title below.
    FuelleLoggerAuswahl(*Logger1, liste_, [](LiveLoggerFenster& f) { return LeseListenText(f); });
    zeitbereichVorbelegen();
    ladeInfoBerechnen();

    if (liste_.size() == 1) {
        // One logger: its range is what there is to choose.
        Logger1->hide();
        opt_Bereich[0]->hide();
        opt_Bereich[1]->hide();
        opt_Bereich[1]->setChecked(true);
        setWindowTitle(LadeText(17) + QStringLiteral(": ") + LeseListenText(*liste_.front()));
    }
    // Needed on the normal path, because option 0 was already checked in the constructor and so
    // emitted no toggled signal.
    optionGewechselt();
    btn_Ok->setEnabled(!liste_.empty() && btn_Ok->isEnabled());
    QApplication::restoreOverrideCursor();
    adjustSize();
}

std::vector<LiveLoggerFenster*> frm_LoggerLesen::angehakt() const {
    std::vector<LiveLoggerFenster*> a;
    for (std::size_t i = 0; i < liste_.size(); ++i) {
        // Logger1 items count from 1. For example, with three listed windows and items 1 and 3
        // ticked, the result is liste_[0] and liste_[2].
        if (Logger1->Item(int(i) + 1)) {
            a.push_back(liste_[i]);
        }
    }
    return a;
}

LeseFelder frm_LoggerLesen::felder() const {
    return {txb_StartDate->text(), txb_StartTime->text(), txb_StoppDate->text(), txb_StoppTime->text()};
}

bool frm_LoggerLesen::alleDaten() const {
    return opt_Bereich[0]->isChecked();
}

void frm_LoggerLesen::zeitbereichVorbelegen() {
    // The fields first show "---", which stays when the ticked loggers give no range (b.vorhanden
    // false); BereichAnfang and BereichEnde take b's values either way.
    for (QLineEdit* f : {txb_StartDate, txb_StartTime, txb_StoppDate, txb_StoppTime}) {
        f->setText(QStringLiteral("---"));
    }
    const LeseBereich b = ZeitbereichVorbelegen(angehakt(), SingleFile ? SF_FileIndex : -1);
    if (b.vorhanden) {
        txb_StartDate->setText(DatumText(b.anfang));
        txb_StartTime->setText(ZeitText(b.anfang));
        txb_StoppDate->setText(DatumText(b.ende));
        txb_StoppTime->setText(ZeitText(b.ende));
    }
    BereichAnfang = b.anfang;
    BereichEnde = b.ende;
    feldGeaendert_ = false;
}

void frm_LoggerLesen::ladeInfoBerechnen() {
    // The message box below can take focus from a time field, and the resulting editingFinished
    // would re-enter this method; the flag makes such a call return at once.
    if (rechnet_) {
        return;
    }
    rechnet_ = true;
    const LadeInfo info =
        LadeInfoBerechnen(angehakt(), alleDaten(), felder(), BereichAnfang, static_cast<int>(liste_.size()));
    feldGeaendert_ = false;
    // During a reading without a window the dialog is not visible, so field errors there produce
    // no message box.
    if (info.feldFehler != 0 && isVisible()) {
        ZeigeMeldung(LadeText(info.feldFehler), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
    }
    btn_Ok->setEnabled(info.okAktiv);
    lbl_LoadInfo->setText(info.text);
    rechnet_ = false;
}

void frm_LoggerLesen::optionGewechselt() {
    const bool bereich = !alleDaten();
    for (QLineEdit* f : {txb_StartDate, txb_StartTime, txb_StoppDate, txb_StoppTime}) {
        f->setEnabled(bereich);
    }
    ladeInfoBerechnen();
}

void frm_LoggerLesen::feldVerlassen() {
    if (feldGeaendert_) {
        ladeInfoBerechnen();
    }
}

// The range checks apply only with the range option; "all data" goes straight to the ticked
// windows.
void frm_LoggerLesen::btn_Ok_Click() {
    verbindung().LetzteAktivitaet = JetztOle();
    const LeseFelder f = felder();
    const bool alle = alleDaten();
    if (!alle) {
        // A nonzero result is the text number of the error message to show; the dialog stays open
        // for correction.
        const int fehler = BereichPruefen(f);
        if (fehler != 0) {
            ZeigeMeldung(LadeText(fehler), Meldungen::Ok, Meldungen::Ausrufezeichen,
                         QStringLiteral("Ventolo"));
            return;
        }
        // A start earlier than BereichAnfang is refused with a message naming that earliest time,
        // and focus returns to the start date.
        if (StartVorBereich(f, BereichAnfang)) {
            ZeigeMeldung(LadeText(709) + DatumText(BereichAnfang) + QLatin1Char(' ') +
                             ZeitText(BereichAnfang) + LadeText(710),
                         Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
            txb_StartDate->setFocus();
            return;
        }
    }
    const std::vector<LiveLoggerFenster*> auswahl = angehakt();
    if (auswahl.empty()) {
        // Nothing ticked: OK does nothing and the dialog stays open.
        return;
    }
    // The dialog is hidden while the unsaved-data question and the reading run. LeseAktiv marks
    // the reading as busy until each branch below clears it.
    hide();
    beschaeftigt().LeseAktiv = true;
    switch (UngesicherteDatenFragen(auswahl)) {
    // Abbrechen ends the whole dialog. DialogZeigen brings the dialog back for another choice.
    // Weiter goes on to read.
    case UngesicherteDaten::Abbrechen:
        beschaeftigt().LeseAktiv = false;
        reject();
        return;
    case UngesicherteDaten::DialogZeigen:
        beschaeftigt().LeseAktiv = false;
        show();
        return;
    case UngesicherteDaten::Weiter:
        break;
    }
    ladeInfoBerechnen();
    // The start and stop times are built from the fields even for "all data". The recording index
    // is -1 unless in SingleFile mode. DatumZeitAusFeldern takes the time before the date.
    AngehakteLoggerLesen(auswahl, alle, DatumZeitAusFeldern(f.startZeit, f.startDatum),
                         DatumZeitAusFeldern(f.stoppZeit, f.stoppDatum), SingleFile ? SF_FileIndex : -1);
    beschaeftigt().LeseAktiv = false;
    accept();
}

void frm_LoggerLesen::btn_Cancel_Click() {
    // Cancel tells the caller that the user gave up; reject() goes through done(), which lowers
    // the busy flag.
    Cancel = true;
    reject();
}

void frm_LoggerLesen::CancelDownload() {
    btn_Cancel_Click();
}
