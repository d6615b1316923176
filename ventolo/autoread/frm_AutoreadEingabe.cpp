#include "autoread/frm_AutoreadEingabe.h"

#include "autoread/AutoreadBus.h"
#include "base/Globales.h"
#include "base/Laufzeitfehler.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "connection/LoggerFensterHost.h"
#include "connection/frm_ConfigAnschluss.h"
#include "connection/frm_LoggerOeffnen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

template <typename T> T* benannt(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QLabel* ueberschrift(QWidget* eltern, const char* name) {
    auto* l = benannt(new QLabel(eltern), QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frm_AutoreadEingabe::frm_AutoreadEingabe(bool neuerAuftrag, int editIndex, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Default(neuerAuftrag),
      EditIndex(editIndex), loggerSuche(&frm_AutoreadEingabe::StandardLoggerSuche) {
    setObjectName(QStringLiteral("frm_AutoreadEingabe"));
    baue();
    setzeTexte();
    laden();
}

void frm_AutoreadEingabe::baue() {
    lbl_Name = benannt(new QLabel(this), QStringLiteral("lbl_Name"));
    txb_Name = benannt(new QLineEdit(this), QStringLiteral("txb_Name"));

    lbl_Quelle = ueberschrift(this, "lbl_Quelle");
    lbl_Anschluss = benannt(new QLabel(this), QStringLiteral("lbl_Anschluss"));
    txb_Anschluss = benannt(new QLineEdit(this), QStringLiteral("txb_Anschluss"));
    txb_Anschluss->setReadOnly(true);
    lbl_Logger = benannt(new QLabel(this), QStringLiteral("lbl_Logger"));
    lst_Logger = benannt(new QListWidget(this), QStringLiteral("lst_Logger"));
    btn_Logger = benannt(new QPushButton(this), QStringLiteral("btn_Logger"));

    lbl_Ziel = ueberschrift(this, "lbl_Ziel");
    lbl_Path = benannt(new QLabel(this), QStringLiteral("lbl_Path"));
    txb_Path = benannt(new QLineEdit(this), QStringLiteral("txb_Path"));
    btn_Filename = benannt(new QPushButton(this), QStringLiteral("btn_Filename"));
    for (int k = 0; k < 4; ++k) {
        lbl_File[k] = benannt(new QLabel(this), QStringLiteral("lbl_File_%1").arg(k));
        lbl_Vorschau[k] = benannt(new QLabel(this), QStringLiteral("lbl_Vorschau_%1").arg(k));
    }
    for (int k = 0; k < 3; ++k) {
        lin_Vorschau[k] = benannt(new QFrame(this), QStringLiteral("lin_Vorschau_%1").arg(k));
        lin_Vorschau[k]->setFrameShape(QFrame::VLine);
        lin_Vorschau[k]->setFixedHeight(8);
    }
    txb_File = benannt(new QLineEdit(this), QStringLiteral("txb_File"));
    chk_SingleFile = benannt(new QCheckBox(this), QStringLiteral("chk_SingleFile"));
    chk_Export = benannt(new QCheckBox(this), QStringLiteral("chk_Export"));
    chk_DiagrammDruck = benannt(new QCheckBox(this), QStringLiteral("chk_DiagrammDruck"));

    lbl_Zyklus = ueberschrift(this, "lbl_Zyklus");
    grp_Zyklus = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        opt_Zyklus[k] = benannt(new QRadioButton(this), QStringLiteral("opt_Zyklus_%1").arg(k));
        grp_Zyklus->addButton(opt_Zyklus[k], k);
    }
    lbl_TagImMonat = benannt(new QLabel(this), QStringLiteral("lbl_TagImMonat"));
    cmb_TagImMonat = benannt(new QComboBox(this), QStringLiteral("cmb_TagImMonat"));
    lbl_DesMonats = benannt(new QLabel(this), QStringLiteral("lbl_DesMonats"));
    cmb_Wochentag = benannt(new QComboBox(this), QStringLiteral("cmb_Wochentag"));
    lbl_Um = benannt(new QLabel(this), QStringLiteral("lbl_Um"));
    txb_Uhrzeit = benannt(new QLineEdit(this), QStringLiteral("txb_Uhrzeit"));
    lbl_Uhr = benannt(new QLabel(this), QStringLiteral("lbl_Uhr"));
    grp_AlleDaten = new QButtonGroup(this);
    for (int k = 0; k < 2; ++k) {
        opt_AlleDaten[k] = benannt(new QRadioButton(this), QStringLiteral("opt_AlleDaten_%1").arg(k));
        grp_AlleDaten->addButton(opt_AlleDaten[k], k);
    }
    lbl_Ueberlappung = benannt(new QLabel(this), QStringLiteral("lbl_Ueberlappung"));
    cmb_Ueberlappung = benannt(new QComboBox(this), QStringLiteral("cmb_Ueberlappung"));
    btn_Ok = benannt(new QPushButton(this), QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    btn_Cancel = benannt(new QPushButton(this), QStringLiteral("btn_Cancel"));

    // Layout: name, then the data source, the target files and the cycle,
    // each under its heading, the buttons at the bottom.
    auto* haupt = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    name->addWidget(lbl_Name);
    name->addWidget(txb_Name, 1);
    haupt->addLayout(name);

    haupt->addWidget(lbl_Quelle);
    auto* quelle = new QGridLayout;
    quelle->addWidget(lbl_Anschluss, 0, 0);
    quelle->addWidget(txb_Anschluss, 0, 1);
    quelle->addWidget(lbl_Logger, 1, 0, Qt::AlignTop);
    quelle->addWidget(lst_Logger, 1, 1);
    quelle->addWidget(btn_Logger, 1, 2, Qt::AlignTop);
    lst_Logger->setMaximumHeight(100);
    haupt->addLayout(quelle);

    haupt->addWidget(lbl_Ziel);
    auto* ziel = new QGridLayout;
    ziel->addWidget(lbl_Path, 0, 0);
    ziel->addWidget(txb_Path, 0, 1);
    ziel->addWidget(btn_Filename, 0, 2);
    ziel->addWidget(lbl_File[0], 1, 0);
    ziel->addWidget(txb_File, 1, 1);
    ziel->addWidget(chk_SingleFile, 2, 1, 1, 2);
    ziel->addWidget(chk_Export, 3, 1, 1, 2);
    ziel->addWidget(chk_DiagrammDruck, 4, 1, 1, 2);
    haupt->addLayout(ziel);
    // The preview of the file names: the parts in one row, ticks and
    // captions under them.
    auto* vorschau = new QGridLayout;
    vorschau->setHorizontalSpacing(0);
    for (int k = 0; k < 4; ++k) {
        vorschau->addWidget(lbl_Vorschau[k], 0, k, Qt::AlignLeft);
    }
    for (int k = 0; k < 3; ++k) {
        vorschau->addWidget(lin_Vorschau[k], 1, k, Qt::AlignHCenter);
        vorschau->addWidget(lbl_File[k + 1], 2, k, Qt::AlignHCenter);
    }
    vorschau->setColumnStretch(4, 1);
    haupt->addLayout(vorschau);

    haupt->addWidget(lbl_Zyklus);
    auto* zyklus = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        zyklus->addWidget(opt_Zyklus[k], k, 0);
    }
    auto* tag = new QHBoxLayout;
    tag->addWidget(lbl_TagImMonat);
    tag->addWidget(cmb_TagImMonat);
    tag->addWidget(cmb_Wochentag);
    tag->addWidget(lbl_DesMonats);
    tag->addStretch(1);
    zyklus->addLayout(tag, 0, 1);
    auto* uhrzeit = new QHBoxLayout;
    uhrzeit->addWidget(lbl_Um);
    uhrzeit->addWidget(txb_Uhrzeit);
    uhrzeit->addWidget(lbl_Uhr);
    uhrzeit->addStretch(1);
    zyklus->addLayout(uhrzeit, 1, 1);
    zyklus->addWidget(opt_AlleDaten[0], 3, 0, 1, 2);
    zyklus->addWidget(opt_AlleDaten[1], 4, 0, 1, 2);
    auto* ueberlappung = new QHBoxLayout;
    ueberlappung->addSpacing(20);
    ueberlappung->addWidget(lbl_Ueberlappung);
    ueberlappung->addWidget(cmb_Ueberlappung);
    ueberlappung->addStretch(1);
    zyklus->addLayout(ueberlappung, 5, 0, 1, 2);
    haupt->addLayout(zyklus);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    haupt->addLayout(knoepfe);

    connect(btn_Logger, &QPushButton::clicked, this, &frm_AutoreadEingabe::btn_Logger_Click);
    connect(btn_Filename, &QPushButton::clicked, this, &frm_AutoreadEingabe::btn_Filename_Click);
    connect(btn_Ok, &QPushButton::clicked, this, &frm_AutoreadEingabe::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_AutoreadEingabe::btn_Cancel_Click);
    connect(grp_Zyklus, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an) {
            zyklusGewaehlt();
        }
    });
    connect(grp_AlleDaten, &QButtonGroup::idToggled, this, [this](int, bool an) {
        if (an) {
            datenGewaehlt();
        }
    });
    connect(txb_File, &QLineEdit::textChanged, this, &frm_AutoreadEingabe::aktualisiereVorschau);
    connect(chk_SingleFile, &QCheckBox::toggled, this, &frm_AutoreadEingabe::aktualisiereVorschau);
}

void frm_AutoreadEingabe::setzeTexte() {
    setWindowTitle(LadeText(25));
    lbl_Name->setText(LadeText(934));
    lbl_Quelle->setText(LadeText(917));
    lbl_Anschluss->setText(LadeText(303));
    lbl_Logger->setText(LadeText(955));
    btn_Logger->setText(LadeText(227));
    lbl_Ziel->setText(LadeText(980));
    lbl_Path->setText(LadeText(981));
    btn_Filename->setText(LadeText(222));
    lbl_File[0]->setText(LadeText(982));
    lbl_File[1]->setText(LadeText(982));
    lbl_File[2]->setText(LadeText(919));
    lbl_File[3]->setText(LadeText(909));
    chk_SingleFile->setText(LadeText(867));
    chk_Export->setText(LadeText(866));
    chk_DiagrammDruck->setText(LadeText(588));
    lbl_Zyklus->setText(LadeText(983));
    opt_Zyklus[0]->setText(LadeText(991));
    opt_Zyklus[1]->setText(LadeText(992));
    opt_Zyklus[2]->setText(LadeText(993));
    lbl_TagImMonat->setText(LadeText(984));
    lbl_DesMonats->setText(LadeText(985));
    lbl_Um->setText(LadeText(964));
    lbl_Uhr->setText(LadeText(966));
    opt_AlleDaten[0]->setText(LadeText(986));
    opt_AlleDaten[1]->setText(LadeText(987));
    lbl_Ueberlappung->setText(LadeText(805));
    btn_Ok->setText(LadeText(200));
    btn_Cancel->setText(LadeText(201));

    for (int tag = 1; tag <= 31; ++tag) {
        cmb_TagImMonat->addItem(TagImMonatText(tag));
    }
    cmb_Wochentag->addItems(AutoreadWochentagNamen());
    for (int t = 806; t <= 810; ++t) {
        cmb_Ueberlappung->addItem(LadeText(t));
    }
}

void frm_AutoreadEingabe::laden() {
    btn_Logger->setVisible(Default);
    btn_Logger->setEnabled(!verbindung().VerbindungOffen);
    const AutoreadZustand& z = autoread();
    if (Default || EditIndex < 0 || EditIndex >= z.anzahl) {
        opt_Zyklus[ZyklusMonatlich]->setChecked(true);
        cmb_TagImMonat->setCurrentIndex(0);
        cmb_Wochentag->setCurrentIndex(0);
        txb_Uhrzeit->setText(QStringLiteral("00") + regionalwerte().sTime + QStringLiteral("00"));
        opt_AlleDaten[0]->setChecked(true);
        cmb_Ueberlappung->setCurrentIndex(0);
    } else {
        const AutoreadAuftrag& a = z.auftraege[EditIndex];
        txb_Name->setText(a.name);
        txb_Anschluss->setText(a.anschluss);
        const AutoreadZielTeile teile = AutoreadZielTeilen(a.datei);
        txb_Path->setText(teile.ordner);
        txb_File->setText(teile.praefix);
        chk_SingleFile->setChecked(a.singleFile != 0);
        chk_Export->setChecked(a.exportieren != 0);
        chk_DiagrammDruck->setChecked(a.diagrammDruck != 0);
        logger_ = a.logger;
        const int zyklus = std::clamp(a.zyklus, 0, 2);
        opt_Zyklus[zyklus]->setChecked(true);
        if (zyklus == ZyklusWoechentlich) {
            cmb_Wochentag->setCurrentIndex(std::clamp(a.zyklusTag, 0, 6));
        } else {
            cmb_TagImMonat->setCurrentIndex(std::clamp(a.zyklusTag - 1, 0, 30));
        }
        txb_Uhrzeit->setText(KurzeZeitText(a.zyklusZeit));
        opt_AlleDaten[a.daten == DatenAlle ? 0 : 1]->setChecked(true);
        cmb_Ueberlappung->setCurrentIndex(std::clamp(a.daten - 1, 0, 4));
    }
    zeigeLogger();
    zyklusGewaehlt();
    datenGewaehlt();
    aktualisiereVorschau();
}

void frm_AutoreadEingabe::zeigeLogger() {
    lst_Logger->clear();
    for (const AutoreadLoggerEintrag& l : logger_) {
        lst_Logger->addItem(LoggerKennungText(l.id));
    }
}

void frm_AutoreadEingabe::zyklusGewaehlt() {
    const int zyklus = grp_Zyklus->checkedId();
    const bool monatlich = zyklus == ZyklusMonatlich;
    lbl_TagImMonat->setVisible(monatlich);
    cmb_TagImMonat->setVisible(monatlich);
    lbl_DesMonats->setVisible(monatlich);
    cmb_Wochentag->setVisible(zyklus == ZyklusWoechentlich);
}

void frm_AutoreadEingabe::datenGewaehlt() {
    const bool seitLetztem = opt_AlleDaten[1]->isChecked();
    lbl_Ueberlappung->setVisible(seitLetztem);
    cmb_Ueberlappung->setVisible(seitLetztem);
}

void frm_AutoreadEingabe::aktualisiereVorschau() {
    const bool einzeln = chk_SingleFile->isChecked();
    // The run separates a prefix from the identifier with "_"; without a
    // prefix the name starts with the identifier.
    const QString praefix = txb_File->text();
    lbl_Vorschau[0]->setText(praefix.isEmpty() ? QString() : praefix + QLatin1Char('_'));
    lbl_Vorschau[1]->setText(einzeln ? QStringLiteral("XXXXXXXX") : QStringLiteral("XXXXXXXX__"));
    lbl_Vorschau[2]->setText(einzeln ? QString() : AutoreadDatumsMuster());
    lbl_Vorschau[3]->setText(QStringLiteral(".pv1"));
    lbl_File[3]->setVisible(!einzeln);
    lin_Vorschau[2]->setVisible(!einzeln);
}

namespace {

// The open-loggers dialog only ticks loggers for a job here; it opens no
// window, so its host has nothing to do.
class OhneLoggerFenster : public LoggerFensterHost {
public:
    bool oeffneLiveLoggerFenster(const QString&, std::int16_t) override { return false; }
    bool aktiviereLiveLoggerFenster(std::int16_t) override { return false; }
    void schliesseLiveLoggerFenster() override {}
    void pruefeVerbindung() override {}
    std::vector<LiveLoggerFenster*> liveLoggerFenster() override { return {}; }
};

} // namespace

std::optional<AutoreadLoggerWahl> frm_AutoreadEingabe::StandardLoggerSuche(QWidget* eltern) {
    frm_ConfigAnschluss dialog(eltern);
    dialog.ShowForOpeningLogger = true;
    dialog.LoggerFuerAutoread = true;
    if (dialog.exec() != QDialog::Accepted || dialog.AutoreadAnschlussName.isEmpty()) {
        return std::nullopt;
    }
    const QString name = dialog.AutoreadAnschlussName;
    // The chosen connection is opened as a run opens it (a modem with its
    // saved password), searched in the open-loggers dialog and closed again.
    const std::optional<AutoreadVerbindung> v = AutoreadVerbindungAusListe(name);
    if (!v) {
        return std::nullopt;
    }
    AutoreadBusUmgebung bus(&AutoreadVerbindungAusListe, {});
    bus.setzeZusatzVerzoegerung(v->zusatzVerzoegerung);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int status = 0;
    const bool offen = v->modem ? bus.oeffneModem(*v) : (status = bus.oeffneLokal(*v)) >= 0;
    QApplication::restoreOverrideCursor();
    if (!offen) {
        ZeigeMeldung(LadeText(718) + Doppelpunkt() +
                         (v->modem ? bus.modemFehlerText() : bus.fehlerText(status)),
                     Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(25));
        bus.schliesseVerbindung();
        return std::nullopt;
    }
    OhneLoggerFenster host;
    frm_LoggerOeffnen suche(host, eltern);
    suche.AnschlussName = name;
    suche.LoggerFuerAutoread = true;
    // Without known loggers the dialog searches by itself; otherwise the
    // search starts as soon as it shows, so the list is the bus as it is now.
    QVector<LetzterLogger> bekannt;
    GetRecentLoggers(name, bekannt);
    if (!bekannt.isEmpty()) {
        QTimer::singleShot(0, &suche, [&suche] { suche.btn_Suchen_Click(); });
    }
    const bool gewaehlt = suche.exec() == QDialog::Accepted && !suche.Cancelled;
    bus.schliesseVerbindung();
    if (!gewaehlt) {
        return std::nullopt;
    }
    QVector<AutoreadLoggerEintrag> logger;
    for (const frm_LoggerOeffnen::Auswahl& a : suche.AutoreadAuswahl) {
        logger.push_back({static_cast<std::uint32_t>(a.id), a.adresse, 0.0, 0.0});
    }
    return AutoreadLoggerWahl{name, logger};
}

void frm_AutoreadEingabe::btn_Logger_Click() {
    if (!Default || !loggerSuche) {
        return;
    }
    const std::optional<AutoreadLoggerWahl> wahl = loggerSuche(this);
    if (!wahl) {
        return;
    }
    txb_Anschluss->setText(wahl->anschluss);
    logger_ = wahl->logger.mid(0, MaxAutoreadLogger);
    for (AutoreadLoggerEintrag& l : logger_) {
        l.letzter = 0.0;
        l.letzterErfolgreich = 0.0;
    }
    zeigeLogger();
}

void frm_AutoreadEingabe::btn_Filename_Click() {
    const QString vorschlag = AutoreadZiel(txb_Path->text(), txb_File->text());
    const QString gewaehlt = meldungen().dateiSpeichern(LadeText(6), QString(), vorschlag);
    if (gewaehlt.isEmpty()) {
        return;
    }
    const AutoreadZielTeile teile = AutoreadZielTeilen(QDir::cleanPath(gewaehlt));
    txb_Path->setText(teile.ordner);
    txb_File->setText(teile.praefix);
}

void frm_AutoreadEingabe::warne(int text, QWidget* fokus) {
    ZeigeMeldung(LadeText(text), Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
    if (fokus != nullptr && fokus->isEnabled()) {
        fokus->setFocus();
    }
}

bool frm_AutoreadEingabe::pruefe() {
    if (txb_Name->text().trimmed().isEmpty()) {
        warne(811, txb_Name);
        return false;
    }
    if (!UhrzeitAusText(txb_Uhrzeit->text())) {
        warne(716, txb_Uhrzeit);
        return false;
    }
    if (txb_Anschluss->text().isEmpty()) {
        warne(812, btn_Logger);
        return false;
    }
    const QString pfad = txb_Path->text().trimmed();
    if (pfad.isEmpty()) {
        warne(813, btn_Filename);
        return false;
    }
    if (!QFileInfo(pfad).isDir()) {
        if (ZeigeMeldung(LadeText(705), Meldungen::OkAbbrechen, Meldungen::KeinSymbol, windowTitle()) !=
            Meldungen::AntwortOk) {
            txb_Path->setFocus();
            return false;
        }
        if (!QDir().mkpath(pfad)) {
            ZeigeMeldung(shell().FehlerPrefix + QStringLiteral("76: ") + LaufzeitFehlerText(76),
                         Meldungen::Ok, Meldungen::Ausrufezeichen, windowTitle());
            txb_Path->setFocus();
            return false;
        }
    }
    if (logger_.isEmpty()) {
        warne(812, btn_Logger);
        return false;
    }
    return true;
}

void frm_AutoreadEingabe::btn_Ok_Click() {
    if (!pruefe()) {
        return;
    }
    AutoreadZustand& z = autoread();
    int index = EditIndex;
    if (Default) {
        AutoreadAuftrag neu;
        neu.anschluss = txb_Anschluss->text();
        neu.logger = logger_;
        index = FuegeAutoreadAuftragHinzu(neu);
    }
    if (index < 0 || index >= z.anzahl) {
        // The list filled up meanwhile; the list dialog normally refuses first.
        ZeigeMeldung(LadeText(848) + QString::number(MaxAutoreadAuftraege) + LadeText(849), Meldungen::Ok,
                     Meldungen::Information, windowTitle());
        reject();
        return;
    }
    AutoreadAuftrag& a = z.auftraege[index];
    a.name = txb_Name->text();
    a.datei = AutoreadZiel(txb_Path->text().trimmed(), txb_File->text());
    a.singleFile = chk_SingleFile->isChecked() ? 1 : 0;
    a.exportieren = chk_Export->isChecked() ? 1 : 0;
    a.diagrammDruck = chk_DiagrammDruck->isChecked() ? 1 : 0;
    a.zyklus = grp_Zyklus->checkedId();
    a.zyklusTag =
        a.zyklus == ZyklusWoechentlich ? cmb_Wochentag->currentIndex() : cmb_TagImMonat->currentIndex() + 1;
    a.zyklusZeit = *UhrzeitAusText(txb_Uhrzeit->text());
    a.daten = opt_AlleDaten[0]->isChecked() ? DatenAlle : cmb_Ueberlappung->currentIndex() + 1;
    SetzeNominalzeiten(index);
    SpeichereAutoreadAuftraege();
    accept();
}

void frm_AutoreadEingabe::btn_Cancel_Click() {
    reject();
}
