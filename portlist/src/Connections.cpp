/*
 * Implements the connections control, which owns the store, the merged environment, the list
 * widget and three buttons. The constructor reads the current connection and the list into memory.
 * The add, edit and delete buttons change only that copy; the file is written only by
 * SettingsSave, SetConnection or SetPasswordSaved. Most Get methods read section "Selected" from
 * the file on every call. GetAdditionalDelay and GetRemoteInitString answer from the in-memory
 * current connection instead. Problems with the password store are reported only while the control
 * is visible.
 */
#include "portlist/Connections.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <choicectl/Anschluesse.h>

#include "Allgemeines.h"
#include "frm_Edit.h"
#include "portlist/Speicher.h"
#include "twips/Twips.h"
#include "ventolo_version.h"

using portlist::Verbindung;

namespace {

// A length of the control's layout, given in twips, at the widget's resolution.
int inPixel(const QWidget* w, int wert) {
    // The vertical resolution serves both axes, so widths and heights of the layout scale alike.
    return twips::zuPixel(wert, w->logicalDpiY());
}

constexpr int ListenRand = 60; // twips left of and above the list

} // namespace

// Private state: the store, the environment, the texts, the child widgets, the in-memory list with
// its current connection, and whether the buttons are shown.
struct Connections::Daten {
    std::unique_ptr<portlist::VerbindungsSpeicher> speicher;
    std::shared_ptr<portlist::Umgebung> umgebung;
    portlist::Texte texte;
    Anschluesse* liste = nullptr;
    QPushButton* btn_add = nullptr;
    QPushButton* btn_edit = nullptr;
    QPushButton* btn_delete = nullptr;
    QList<Verbindung> eintraege;
    Verbindung aktuell;
    bool editButtons = true;

    // Position in `eintraege` of the entry with that name (the last one), -1 when none.
    int eintragMitNamen(const QString& name) const {
        // The search runs backwards, so with duplicate names the last entry wins, matching what
        // Liste_SucheName reports.
        for (int i = static_cast<int>(eintraege.size()) - 1; i >= 0; --i) {
            if (eintraege[i].name == name) {
                return i;
            }
        }
        return -1;
    }
};

Connections::Connections(QWidget* parent) : Connections(Optionen{}, parent) {}

Connections::Connections(Optionen optionen, QWidget* parent) : QWidget(parent), d(std::make_unique<Daten>()) {
    const QString pfad = optionen.speicherPfad.isEmpty() ? portlist::VerbindungsSpeicher::standardPfad()
                                                         : optionen.speicherPfad;
    auto passwoerter =
        optionen.passwoerter
            ? optionen.passwoerter
            : portlist::keyringPasswortSpeicher(portlist::VerbindungsSpeicher::standardPasswortPfad());
    d->speicher = std::make_unique<portlist::VerbindungsSpeicher>(pfad, std::move(passwoerter));

    // The caller's environment is copied, and only the members it left empty are filled from the
    // standard set.
    auto umgebung = optionen.umgebung ? *optionen.umgebung : portlist::Umgebung{};
    const portlist::Umgebung standard = portlist::Umgebung::standard();
    if (!umgebung.suchePorts) {
        umgebung.suchePorts = standard.suchePorts;
        // Only the real ports are judged by the real device nodes.
        if (!umgebung.gesperrt) {
            umgebung.gesperrt = standard.gesperrt;
        }
    }
    if (!umgebung.testePort) {
        umgebung.testePort = standard.testePort;
    }
    if (!umgebung.fehlerText) {
        umgebung.fehlerText = standard.fehlerText;
    }
    if (!umgebung.warnung) {
        umgebung.warnung = standard.warnung;
    }
    d->umgebung = std::make_shared<portlist::Umgebung>(std::move(umgebung));

    // The list and the buttons must exist before SetLanguage below, which sets their texts and
    // lays them out.
    d->liste = new Anschluesse(this);
    d->liste->setObjectName(QStringLiteral("Anschluesse1"));
    d->btn_add = new QPushButton(this);
    d->btn_add->setObjectName(QStringLiteral("btn_add"));
    d->btn_edit = new QPushButton(this);
    d->btn_edit->setObjectName(QStringLiteral("btn_edit"));
    d->btn_delete = new QPushButton(this);
    d->btn_delete->setObjectName(QStringLiteral("btn_delete"));
    connect(d->btn_add, &QPushButton::clicked, this, &Connections::hinzufuegen);
    connect(d->btn_edit, &QPushButton::clicked, this, &Connections::bearbeiten);
    connect(d->btn_delete, &QPushButton::clicked, this, &Connections::loeschen);
    connect(d->liste, &Anschluesse::Change, this, &Connections::Change);
    connect(d->liste, &Anschluesse::DblClick, this, &Connections::DblClick);

    setMinimumSize(inPixel(this, 3000), inPixel(this, 2000));
    // Starts in English; the host may switch the language later through SetLanguage.
    SetLanguage(2000);

    // The current connection is read before the list, so Liste_Zeigen can select it.
    d->aktuell = d->speicher->leseAktuelle();
    d->eintraege = d->speicher->leseListe();
    Liste_Zeigen();
    resize(sizeHint());
}

Connections::~Connections() = default;

QString Connections::VersionString() const {
    QString text =
        QStringLiteral("portlist.ocx V%1.%2").arg(VENTOLO_VERSION_MAJOR).arg(VENTOLO_VERSION_MINOR);
    // The patch number is appended only when it is not zero.
    if (VENTOLO_VERSION_PATCH != 0) {
        text += QStringLiteral(".%1").arg(VENTOLO_VERSION_PATCH);
    }
    return text;
}

QString Connections::GetName() const {
    return d->speicher->aktuellerText(QStringLiteral("Name"), QString());
}

QString Connections::GetNumber() const {
    return d->speicher->aktuellerText(QStringLiteral("Number"), QString());
}

GeheimerText Connections::GetPasswordSaved() const {
    return d->speicher->aktuellesPasswort();
}

bool Connections::GetAutoOffHookEnabled() const {
    return d->speicher->aktuellerSchalter(QStringLiteral("OffHookEnabled"), false);
}

int Connections::GetAutoOffHookTime() const {
    // The defaults 10, 6 and 2 apply when the key is missing, and they are the same as the
    // defaults of Verbindung.
    return d->speicher->aktuelleZahl(QStringLiteral("OffHookTime"), 10);
}

int Connections::GetConverter() const {
    return d->speicher->aktuelleZahl(QStringLiteral("Converter"), 6);
}

bool Connections::GetConnectionIsRemote() const {
    return d->speicher->aktuellerSchalter(QStringLiteral("ConnectionIsRemote"), false);
}

int Connections::GetPort() const {
    return d->speicher->aktuelleZahl(QStringLiteral("Port"), 2);
}

int Connections::GetAdditionalDelay() const {
    // Answers from the in-memory current connection, which may not yet be written to the file.
    return d->aktuell.additionalDelay;
}

QString Connections::GetRemoteInitString() const {
    return d->aktuell.remoteInitString;
}

void Connections::SetPasswordSaved(const GeheimerText& Passwort) {
    d->aktuell.pwc = Passwort;
    // Only the last list entry with the current name gets the password, the same one
    // eintragMitNamen finds everywhere else.
    const int eintrag = d->eintragMitNamen(d->aktuell.name);
    if (eintrag >= 0) {
        d->eintraege[eintrag].pwc = Passwort;
    }
    SettingsSave();
}

void Connections::Liste_Zeigen() {
    // Rebuilds the whole list from the in-memory entries and keeps their order, so a list row and
    // an `eintraege` position match.
    d->liste->Clear();
    for (const Verbindung& v : d->eintraege) {
        d->liste->AddItem(portlist::eintragsText(v), v.remote);
    }
    const int position = Liste_SucheName(d->aktuell.name);
    // An empty list gets no selection.
    if (d->liste->ListCount() > 0) {
        d->liste->setListIndex(position);
    }
    // Edit and delete need a selected row, so they are enabled only while the list has entries.
    d->btn_edit->setEnabled(d->liste->ListCount() > 0);
    d->btn_delete->setEnabled(d->liste->ListCount() > 0);
}

int Connections::Liste_SucheName(const QString& Name) const {
    int gefunden = 0;
    // Every row is compared and a later match replaces an earlier one, so the last match is
    // returned.
    for (int p = 0; p < d->liste->ListCount(); ++p) {
        if (d->liste->List(p) == Name) {
            gefunden = p;
        }
    }
    return gefunden;
}

void Connections::SetLanguage(int LanCode) {
    d->texte.setzeSprache(LanCode);
    // Texts 302 to 304 are the captions of the buttons and 501 to 503 their tool tips.
    d->btn_add->setText(d->texte.text(302));
    d->btn_edit->setText(d->texte.text(303));
    d->btn_delete->setText(d->texte.text(304));
    d->btn_add->setToolTip(d->texte.text(501));
    d->btn_edit->setToolTip(d->texte.text(502));
    d->btn_delete->setToolTip(d->texte.text(503));
    d->liste->setToolTip(d->texte.text(500));
    // New captions change the buttons' preferred height, so the layout is redone.
    ordneAn();
}

void Connections::SetZentor(bool IsZentor) {
    d->texte.setzeZentor(IsZentor);
    // Re-applies the current language so the captions take on the new wording at once.
    SetLanguage(d->texte.basis());
}

bool Connections::SettingsSave() {
    bool ok = false;
    // With no entries, current is passed as null, so section "Selected" is removed from the file.
    if (d->eintraege.isEmpty()) {
        ok = d->speicher->schreibe(nullptr, d->eintraege);
    } else {
        const int eintrag = d->eintragMitNamen(d->liste->List(d->liste->ListIndex()));
        // When no entry matches the selected row, the in-memory current connection is stored
        // unchanged.
        if (eintrag >= 0) {
            d->aktuell = d->eintraege[eintrag];
        }
        ok = d->speicher->schreibe(&d->aktuell, d->eintraege);
    }
    // Store problems are reported after every write.
    meldePasswortProbleme();
    return ok;
}

int Connections::ItemCount() const {
    return d->liste->ListCount();
}

bool Connections::EditButtons() const {
    return d->editButtons;
}

void Connections::setEditButtons(bool Wert) {
    d->editButtons = Wert;
    ordneAn();
}

bool Connections::SetConnection(const QString& ConnectionName) {
    // A name that is not in the list fails instead of quietly choosing the first entry.
    const int eintrag = d->eintragMitNamen(ConnectionName);
    if (eintrag < 0) {
        return false;
    }
    d->aktuell = d->eintraege[eintrag];
    const bool ok = d->speicher->schreibeAktuelle(d->aktuell);
    meldePasswortProbleme();
    return ok;
}

QSize Connections::sizeHint() const {
    return {inPixel(this, 3000), inPixel(this, 2000)};
}

void Connections::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ordneAn();
}

void Connections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Problems found while the store was read are reported once the list is on screen.
    QTimer::singleShot(0, this, &Connections::meldePasswortProbleme);
}

void Connections::meldePasswortProbleme() {
    // A hidden control may serve an unattended reading: the report waits until it is shown.
    if (!isVisible()) {
        return;
    }
    for (const portlist::PasswortDateiProblem& p : d->speicher->nimmPasswortProbleme()) {
        // Text 408 names only the file when it could not be moved; text 407 also names the copy
        // the damaged file was moved to. Text 405 is the title.
        const QString text =
            p.kopie.isEmpty() ? d->texte.text(408).arg(p.datei) : d->texte.text(407).arg(p.datei, p.kopie);
        d->umgebung->warnung(this, d->texte.text(405), text);
    }
}

void Connections::hinzufuegen() {
    // The dialog gets the existing entries through neu.
    portlist::frm_Edit dialog(d->texte, *d->umgebung, this);
    dialog.neu(d->eintraege);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Verbindung neu = dialog.ergebnis();
    // A new connection starts without a saved password and without extra settings.
    neu.pwc = GeheimerText();
    neu.additionalDelay = 0;
    neu.remoteInitString.clear();
    d->eintraege.append(neu);
    // The new entry becomes current and is selected by Liste_Zeigen, but the file is written only
    // by a later SettingsSave.
    d->aktuell = neu;
    Liste_Zeigen();
    emit Change();
}

void Connections::bearbeiten() {
    // With no rows there is no selection to edit.
    if (d->liste->ListCount() == 0) {
        return;
    }
    const QString alterName = d->liste->List(d->liste->ListIndex());
    const int eintrag = d->eintragMitNamen(alterName);
    if (eintrag < 0) {
        return;
    }
    portlist::frm_Edit dialog(d->texte, *d->umgebung, this);
    // bearbeite may refuse the entry, and then no dialog is shown.
    if (!dialog.bearbeite(d->eintraege, eintrag)) {
        return;
    }
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    d->eintraege[eintrag] = dialog.ergebnis();
    d->aktuell = d->eintraege[eintrag];
    Liste_Zeigen();
    // Change is emitted only when the dialog reports a change; a rename is reported separately by
    // comparing the selected row's text before and after.
    if (dialog.geaendert()) {
        emit Change();
    }
    const QString neuerName = d->liste->List(d->liste->ListIndex());
    if (neuerName != alterName) {
        emit ItemChangeName(alterName, neuerName);
    }
}

void Connections::loeschen() {
    if (d->liste->ListCount() == 0) {
        return;
    }
    const int eintrag = d->eintragMitNamen(d->liste->List(d->liste->ListIndex()));
    if (eintrag < 0) {
        return;
    }
    const QString name = d->eintraege[eintrag].name;
    d->eintraege.removeAt(eintrag);
    // After a delete the first entry becomes current; when the list is now empty, the current
    // connection keeps its old value.
    if (!d->eintraege.isEmpty()) {
        d->aktuell = d->eintraege.first();
    }
    Liste_Zeigen();
    emit Change();
    // Change comes before ItemDelete, and both come after the list is redrawn.
    emit ItemDelete(name);
}

void Connections::ordneAn() {
    const int links = inPixel(this, ListenRand);
    const int oben = inPixel(this, ListenRand);
    // Widths are clamped at 0 so a control narrower than its margins does not pass negative sizes.
    const int breite = qMax(0, width() - 2 * links);
    for (QPushButton* knopf : {d->btn_add, d->btn_edit, d->btn_delete}) {
        knopf->setVisible(d->editButtons);
    }
    if (!d->editButtons) {
        // Without buttons the list fills the control and leaves 100 twips below it.
        d->liste->setGeometry(links, oben, breite, qMax(0, height() - oben - inPixel(this, 100)));
        return;
    }
    const int knopfHoehe = d->btn_add->sizeHint().height();
    // The list leaves one and a half button heights below it for the buttons. Example with 4 px
    // margins: height 133 and button height 24 give a list height of 133 − 36 − 4 = 93.
    const int listenHoehe = qMax(0, height() - knopfHoehe * 3 / 2 - oben);
    d->liste->setGeometry(links, oben, breite, listenHoehe);
    // Continuing the example, the buttons start at 4 + 93 + 6 = 103 and end at 127, which leaves a
    // quarter button height below them.
    const int knopfTop = oben + listenHoehe + knopfHoehe / 4;
    // The three buttons share the list width equally; a remainder of 1 or 2 pixels stays empty at
    // the right.
    const int knopfBreite = breite / 3;
    int x = links;
    for (QPushButton* knopf : {d->btn_add, d->btn_edit, d->btn_delete}) {
        knopf->setGeometry(x, knopfTop, knopfBreite, knopfHoehe);
        x += knopfBreite;
    }
}
