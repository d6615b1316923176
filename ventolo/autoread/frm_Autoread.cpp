#include "autoread/frm_Autoread.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadBenachrichtigungsGruppe.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/frm_AutoreadEingabe.h"
#include "base/Globales.h"
#include "base/Laufzeitfehler.h"
#include "base/Meldungen.h"
#include "base/Texte.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <typename T> T* benannt(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frm_Autoread::frm_Autoread(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      zeigeEditor([](frm_AutoreadEingabe& editor) { editor.exec(); }) {
    setObjectName(QStringLiteral("frm_Autoread"));
    baue();
    setzeTexte();
    fuelleListe(0);
    chk_Aktiv->setChecked(autoread().aktiv);
    txb_BerichtDatei->setText(autoread().protokoll);
    zeigeBericht(false);
}

void frm_Autoread::baue() {
    chk_Aktiv = benannt(new QCheckBox(this), "chk_Aktiv");
    QFont fett = chk_Aktiv->font();
    fett.setBold(true);
    chk_Aktiv->setFont(fett);
    lbl_LoggerListe = benannt(new QLabel(this), "lbl_LoggerListe");
    lst_Loggerliste = benannt(new QListWidget(this), "lst_Loggerliste");
    btn_add = benannt(new QPushButton(this), "btn_add");
    btn_edit = benannt(new QPushButton(this), "btn_edit");
    btn_delete = benannt(new QPushButton(this), "btn_delete");
    lbl_Bericht = benannt(new QLabel(this), "lbl_Bericht");
    lbl_Bericht->setFont(fett);
    lbl_BerichtDatei = benannt(new QLabel(this), "lbl_BerichtDatei");
    txb_BerichtDatei = benannt(new QLineEdit(this), "txb_BerichtDatei");
    btn_Bericht = benannt(new QPushButton(this), "btn_Bericht");
    txb_Bericht = benannt(new QPlainTextEdit(this), "txb_Bericht");
    txb_Bericht->setReadOnly(true);
    txb_Bericht->setLineWrapMode(QPlainTextEdit::NoWrap);
    txb_Bericht->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txb_Bericht->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grp_Benachrichtigung = new AutoreadBenachrichtigungsGruppe(this);
    btn_delete2 = benannt(new QPushButton(this), "btn_delete2");
    btn_Ok = benannt(new QPushButton(this), "btn_Ok");
    btn_Ok->setDefault(true);

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(chk_Aktiv);
    haupt->addWidget(lbl_LoggerListe);
    auto* liste = new QHBoxLayout;
    liste->addWidget(lst_Loggerliste, 1);
    auto* listenKnoepfe = new QVBoxLayout;
    listenKnoepfe->addWidget(btn_add);
    listenKnoepfe->addWidget(btn_edit);
    listenKnoepfe->addWidget(btn_delete);
    listenKnoepfe->addStretch(1);
    liste->addLayout(listenKnoepfe);
    haupt->addLayout(liste, 1);
    haupt->addWidget(lbl_Bericht);
    auto* datei = new QHBoxLayout;
    datei->addWidget(lbl_BerichtDatei);
    datei->addWidget(txb_BerichtDatei, 1);
    datei->addWidget(btn_Bericht);
    haupt->addLayout(datei);
    haupt->addWidget(txb_Bericht, 1);
    haupt->addWidget(grp_Benachrichtigung);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btn_delete2);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_Ok);
    haupt->addLayout(knoepfe);
    resize(640, 680);

    connect(btn_add, &QPushButton::clicked, this, &frm_Autoread::btn_add_Click);
    connect(btn_edit, &QPushButton::clicked, this, &frm_Autoread::btn_edit_Click);
    connect(btn_delete, &QPushButton::clicked, this, &frm_Autoread::btn_delete_Click);
    connect(btn_Bericht, &QPushButton::clicked, this, &frm_Autoread::btn_Bericht_Click);
    connect(btn_delete2, &QPushButton::clicked, this, &frm_Autoread::btn_delete2_Click);
    connect(btn_Ok, &QPushButton::clicked, this, &frm_Autoread::btn_Ok_Click);
    connect(lst_Loggerliste, &QListWidget::itemDoubleClicked, this, [this] { btn_edit_Click(); });
}

void frm_Autoread::setzeTexte() {
    setWindowTitle(LadeText(24));
    chk_Aktiv->setText(LadeText(974));
    lbl_LoggerListe->setText(LadeText(977));
    btn_add->setText(LadeText(223));
    btn_edit->setText(LadeText(224));
    btn_delete->setText(LadeText(225));
    lbl_Bericht->setText(LadeText(978));
    lbl_BerichtDatei->setText(LadeText(979));
    btn_Bericht->setText(LadeText(222));
    btn_delete2->setText(LadeText(226));
    btn_Ok->setText(LadeText(200));
}

void frm_Autoread::fuelleListe(int auswahl) {
    lst_Loggerliste->clear();
    const int anzahl = autoread().anzahl;
    for (int i = 0; i < anzahl; ++i) {
        lst_Loggerliste->addItem(AuftragsBeschreibung(i));
    }
    btn_edit->setEnabled(anzahl > 0);
    btn_delete->setEnabled(anzahl > 0);
    if (anzahl > 0) {
        lst_Loggerliste->setCurrentRow(std::clamp(auswahl, 0, anzahl - 1));
    }
}

void frm_Autoread::dateiFehler(int nummer, const QString& beschreibung) {
    ZeigeMeldung(shell().FehlerPrefix + QString::number(nummer) + QLatin1Char('\n') + beschreibung,
                 Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
}

void frm_Autoread::zeigeBericht(bool fehlerZeigen) {
    QString inhalt;
    QString beschreibung;
    const int nummer = LeseBerichtInhalt(txb_BerichtDatei->text(), inhalt, &beschreibung);
    txb_Bericht->setPlainText(inhalt);
    if (nummer != 0 && fehlerZeigen) {
        dateiFehler(nummer, beschreibung);
    }
}

void frm_Autoread::bearbeite(bool neu, int index) {
    lst_Loggerliste->hide();
    {
        frm_AutoreadEingabe editor(neu, index, this);
        zeigeEditor(editor);
    }
    fuelleListe(neu ? autoread().anzahl - 1 : index);
    lst_Loggerliste->show();
}

void frm_Autoread::btn_add_Click() {
    if (verbindung().VerbindungOffen) {
        ZeigeMeldung(LadeText(844), Meldungen::Ok, Meldungen::Information, windowTitle());
        return;
    }
    if (autoread().anzahl >= MaxAutoreadAuftraege) {
        ZeigeMeldung(LadeText(848) + QString::number(MaxAutoreadAuftraege) + LadeText(849), Meldungen::Ok,
                     Meldungen::Information, windowTitle());
        return;
    }
    bearbeite(true, -1);
}

void frm_Autoread::btn_edit_Click() {
    const int index = lst_Loggerliste->currentRow();
    if (index < 0 || index >= autoread().anzahl) {
        ZeigeMeldung(LadeText(815), Meldungen::Ok, Meldungen::Information, windowTitle());
        return;
    }
    bearbeite(false, index);
}

void frm_Autoread::btn_delete_Click() {
    const int index = lst_Loggerliste->currentRow();
    if (index < 0 || index >= autoread().anzahl) {
        ZeigeMeldung(LadeText(815), Meldungen::Ok, Meldungen::Information, windowTitle());
        return;
    }
    if (ZeigeMeldung(LadeText(814), Meldungen::JaNein, Meldungen::Frage, windowTitle()) !=
        Meldungen::AntwortJa) {
        return;
    }
    LoescheAutoreadAuftrag(index);
    fuelleListe(index);
}

void frm_Autoread::btn_Bericht_Click() {
    const QString gewaehlt = meldungen().dateiSpeichern(LadeText(6), LadeText(401), txb_BerichtDatei->text());
    if (gewaehlt.isEmpty()) {
        return;
    }
    txb_BerichtDatei->setText(gewaehlt);
    autoread().protokoll = gewaehlt;
    zeigeBericht(true);
    SpeichereAutoreadAuftraege();
}

void frm_Autoread::btn_delete2_Click() {
    const QString pfad = txb_BerichtDatei->text();
    if (!pfad.isEmpty() && QFileInfo(pfad).isFile()) {
        if (ZeigeMeldung(LadeText(819), Meldungen::JaNein, Meldungen::Frage, windowTitle()) ==
                Meldungen::AntwortJa &&
            !QFile::remove(pfad)) {
            dateiFehler(75, LaufzeitFehlerText(75));
        }
    }
    zeigeBericht(false);
}

void frm_Autoread::btn_Ok_Click() {
    AutoreadZustand& z = autoread();
    const QString pfad = BerichtPfadMitEndung(txb_BerichtDatei->text().trimmed());
    txb_BerichtDatei->setText(pfad);
    if (!pfad.isEmpty()) {
        const QString ordner = QFileInfo(pfad).absolutePath();
        if (!QFileInfo(ordner).isDir()) {
            if (ZeigeMeldung(LadeText(705), Meldungen::OkAbbrechen, Meldungen::Frage, windowTitle()) !=
                Meldungen::AntwortOk) {
                txb_BerichtDatei->setFocus();
                return;
            }
            if (!QDir().mkpath(ordner)) {
                dateiFehler(76, LaufzeitFehlerText(76));
                txb_BerichtDatei->setFocus();
                return;
            }
        }
    }
    z.protokoll = pfad;
    const bool aktiv = chk_Aktiv->isChecked();
    if (aktiv != z.aktiv) {
        z.aktiv = aktiv;
        AutoreadBerichtAktivierung(aktiv);
        if (aktiv) {
            SetzeAlleZurueck();
            QApplication::beep();
        }
    }
    if (!grp_Benachrichtigung->speichere()) {
        return;
    }
    SpeichereAutoreadAuftraege();
    accept();
}

void frm_Autoread::keyPressEvent(QKeyEvent* event) {
    // The window closes only through OK, so no change to the list is left unstored.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frm_Autoread::closeEvent(QCloseEvent* event) {
    event->ignore();
}
