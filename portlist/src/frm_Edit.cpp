#include "frm_Edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "Bilder.h"

namespace portlist {

namespace {

// Converter options in the order the dialog shows them.
constexpr int WandlerTypen[] = {6, 7, 0, 1, 9};

const QString ErlaubteZeichen = QStringLiteral("0123456789() -/,!W^");

template <typename T> T* benannt(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

} // namespace

frm_Edit::frm_Edit(const Texte& texte, const Umgebung& umgebung, QWidget* parent)
    : QDialog(parent), texte_(texte), umgebung_(umgebung) {
    setObjectName(QStringLiteral("frm_Edit"));
    setModal(true);
    baueAuf();
    setzeTexte();
}

void frm_Edit::baueAuf() {
    auto* haupt = new QVBoxLayout(this);

    artGruppe_ = new QButtonGroup(this);
    auto* art = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        opt_remote[i] = benannt(new QRadioButton(this), QStringLiteral("opt_remote_%1").arg(i));
        img_remote[i] = benannt(new QLabel(this), QStringLiteral("img_remote_%1").arg(i));
        img_remote[i]->setPixmap(artBild(this, i == 1));
        img_remote[i]->installEventFilter(this);
        artGruppe_->addButton(opt_remote[i], i);
        art->addWidget(img_remote[i], i, 0);
        art->addWidget(opt_remote[i], i, 1);
    }
    art->setColumnStretch(1, 1);
    haupt->addLayout(art);
    connect(artGruppe_, &QButtonGroup::idClicked, this, [this](int id) { artGewaehlt(id == 1); });

    auto* lokal = new QHBoxLayout;
    lbl_LocName = benannt(new QLabel(this), QStringLiteral("lbl_LocName"));
    txb_LocName = benannt(new QLineEdit(this), QStringLiteral("txb_LocName"));
    lokal->addWidget(lbl_LocName);
    lokal->addWidget(txb_LocName, 1);
    haupt->addLayout(lokal);

    frm_Number = benannt(new QGroupBox(this), QStringLiteral("frm_Number"));
    auto* nummer = new QGridLayout(frm_Number);
    lbl_Name = benannt(new QLabel(frm_Number), QStringLiteral("lbl_Name"));
    txb_Name = benannt(new QLineEdit(frm_Number), QStringLiteral("txb_Name"));
    lbl_Number = benannt(new QLabel(frm_Number), QStringLiteral("lbl_Number"));
    txb_Number = benannt(new QLineEdit(frm_Number), QStringLiteral("txb_Number"));
    nummer->addWidget(lbl_Name, 0, 0);
    nummer->addWidget(txb_Name, 0, 1);
    nummer->addWidget(lbl_Number, 1, 0);
    nummer->addWidget(txb_Number, 1, 1);
    haupt->addWidget(frm_Number);

    auto* portZeile = new QHBoxLayout;
    frm_Port = benannt(new QGroupBox(this), QStringLiteral("frm_Port"));
    auto* port = new QVBoxLayout(frm_Port);
    cmb_ComPorts = benannt(new QComboBox(frm_Port), QStringLiteral("cmb_ComPorts"));
    port->addWidget(cmb_ComPorts);
    portZeile->addWidget(frm_Port, 1);
    pic_local = benannt(new QLabel(this), QStringLiteral("pic_local"));
    pic_local->setPixmap(artBild(this, false));
    pic_remote = benannt(new QLabel(this), QStringLiteral("pic_remote"));
    pic_remote->setPixmap(artBild(this, true));
    portZeile->addWidget(pic_local);
    portZeile->addWidget(pic_remote);
    haupt->addLayout(portZeile);

    auto* wandlerZeile = new QHBoxLayout;
    frm_Converter = benannt(new QGroupBox(this), QStringLiteral("frm_Converter"));
    auto* wandler = new QVBoxLayout(frm_Converter);
    wandlerGruppe_ = new QButtonGroup(this);
    for (int typ : WandlerTypen) {
        auto* option = benannt(new QRadioButton(frm_Converter), QStringLiteral("opt_Converter_%1").arg(typ));
        wandlerGruppe_->addButton(option, typ);
        wandler->addWidget(option);
        opt_Converter[typ] = option;
    }
    connect(wandlerGruppe_, &QButtonGroup::idClicked, this, [this] { wandlerGewaehlt(); });
    wandlerZeile->addWidget(frm_Converter, 1);
    pic_Varnok = benannt(new QLabel(this), QStringLiteral("pic_Varnok"));
    pic_Tessik = benannt(new QLabel(this), QStringLiteral("pic_Tessik"));
    pic_Wexa = benannt(new QLabel(this), QStringLiteral("pic_Wexa"));
    auto* bilder = new QVBoxLayout;
    for (QLabel* bild : {pic_Varnok, pic_Tessik, pic_Wexa}) {
        bilder->addWidget(bild);
    }
    bilder->addStretch();
    wandlerZeile->addLayout(bilder);
    haupt->addLayout(wandlerZeile);

    frm_OffHook = benannt(new QFrame(this), QStringLiteral("frm_OffHook"));
    auto* offHook = new QHBoxLayout(frm_OffHook);
    offHook->setContentsMargins(0, 0, 0, 0);
    chk_OffHook = benannt(new QCheckBox(frm_OffHook), QStringLiteral("chk_OffHook"));
    txb_min = benannt(new QLineEdit(QStringLiteral("10"), frm_OffHook), QStringLiteral("txb_min"));
    txb_min->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lbl_min = benannt(new QLabel(frm_OffHook), QStringLiteral("lbl_min"));
    offHook->addWidget(chk_OffHook);
    offHook->addWidget(txb_min);
    offHook->addWidget(lbl_min, 1);
    connect(chk_OffHook, &QCheckBox::toggled, txb_min, &QWidget::setEnabled);
    haupt->addWidget(frm_OffHook);

    lbl_AdditionalSettings = benannt(new QLabel(this), QStringLiteral("lbl_AdditionalSettings"));
    lbl_AdditionalSettings->setWordWrap(true);
    haupt->addWidget(lbl_AdditionalSettings);

    auto* knoepfe = new QHBoxLayout;
    btn_Ok = benannt(new QPushButton(this), QStringLiteral("btn_Ok"));
    btn_Cancel = benannt(new QPushButton(this), QStringLiteral("btn_Cancel"));
    btn_Ok->setDefault(true);
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    haupt->addLayout(knoepfe);
    connect(btn_Ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Edit::setzeTexte() {
    btn_Ok->setText(texte_.text(300));
    btn_Cancel->setText(texte_.text(301));
    opt_remote[0]->setText(texte_.text(209));
    opt_remote[1]->setText(texte_.text(210));
    frm_Number->setTitle(texte_.text(202));
    lbl_LocName->setText(texte_.text(206));
    lbl_Name->setText(texte_.text(206));
    lbl_Number->setText(texte_.text(207));
    frm_Port->setTitle(texte_.text(203));
    frm_Converter->setTitle(texte_.text(205));
    chk_OffHook->setText(texte_.text(212));
    lbl_min->setText(texte_.text(213));
    for (auto& [typ, option] : opt_Converter) {
        option->setText(texte_.wandlerText(typ));
    }
    pic_Varnok->setPixmap(wandlerBild(texte_.angepasst(QStringLiteral("Varnok"))));
    pic_Tessik->setPixmap(wandlerBild(texte_.angepasst(QStringLiteral("Tessik"))));
    pic_Wexa->setPixmap(wandlerBild(QStringLiteral("Wexa")));
}

void frm_Edit::fuellePorts() {
    cmb_ComPorts->clear();
    const QList<int> ports = umgebung_.suchePorts ? umgebung_.suchePorts() : QList<int>();
    for (int port : ports) {
        const QString name = QStringLiteral("COM%1").arg(port);
        // A port this user may not open stays choosable (the group may be granted later),
        // but says so, with the remedy as its tool tip.
        const auto sperre = umgebung_.gesperrt ? umgebung_.gesperrt(port) : std::nullopt;
        cmb_ComPorts->addItem(sperre ? texte_.text(409).arg(name) : name, port);
        if (sperre) {
            cmb_ComPorts->setItemData(cmb_ComPorts->count() - 1, sperreText(*sperre), Qt::ToolTipRole);
        }
    }
    if (cmb_ComPorts->count() > 0) {
        cmb_ComPorts->setCurrentIndex(0);
    }
}

void frm_Edit::neu(const QList<Verbindung>& liste) {
    liste_ = liste;
    index_ = -1;
    geaendert_ = false;
    setWindowTitle(texte_.text(200));
    fuellePorts();
    for (int i = 0; i < 2; ++i) {
        opt_remote[i]->setVisible(true);
        opt_remote[i]->setEnabled(true);
        img_remote[i]->setVisible(true);
    }
    opt_remote[0]->setChecked(true);
    txb_LocName->clear();
    txb_Name->clear();
    txb_Number->clear();
    opt_Converter[6]->setChecked(true);
    chk_OffHook->setChecked(true);
    txb_min->setText(QStringLiteral("10"));
    txb_min->setEnabled(true);
    lbl_AdditionalSettings->clear();
    lbl_AdditionalSettings->hide();
    artGewaehlt(false);
    wandlerGewaehlt();
}

bool frm_Edit::bearbeite(const QList<Verbindung>& liste, int index) {
    if (index < 0 || index >= liste.size()) {
        return false;
    }
    liste_ = liste;
    index_ = index;
    geaendert_ = false;
    const Verbindung& v = liste_[index_];

    const int status = umgebung_.testePort(v.port);
    if (status < 0) {
        umgebung_.warnung(parentWidget(), texte_.text(201), fehlerMitCode(status, v.port));
        return false;
    }

    setWindowTitle(texte_.text(201));
    fuellePorts();
    int portIndex = cmb_ComPorts->findData(v.port);
    if (portIndex < 0) {
        // The port answered the test but is not in the search result: keep it choosable.
        cmb_ComPorts->addItem(QStringLiteral("COM%1").arg(v.port), v.port);
        portIndex = cmb_ComPorts->count() - 1;
    }
    cmb_ComPorts->setCurrentIndex(portIndex);

    const auto wandler = opt_Converter.find(v.converter);
    if (wandler != opt_Converter.end()) {
        wandler->second->setChecked(true);
    } else {
        // A type the dialog does not offer: no option is checked, OK then takes 0.
        wandlerGruppe_->setExclusive(false);
        for (auto& [typ, option] : opt_Converter) {
            option->setChecked(false);
        }
        wandlerGruppe_->setExclusive(true);
    }
    txb_LocName->setText(v.name);
    txb_Name->setText(v.name);
    txb_Number->setText(v.remote ? v.number : QString());
    chk_OffHook->setChecked(v.offHookEnabled);
    txb_min->setText(QString::number(v.offHookTime));
    txb_min->setEnabled(v.offHookEnabled);

    QString zusatz;
    if (v.additionalDelay > 0) {
        zusatz = QStringLiteral("additional timeout %1ms.").arg(v.additionalDelay);
    }
    if (!v.remoteInitString.isEmpty()) {
        zusatz += QStringLiteral(" Remote Init String: ") + v.remoteInitString;
    }
    lbl_AdditionalSettings->setText(zusatz);
    lbl_AdditionalSettings->setVisible(!zusatz.isEmpty());

    // An existing entry keeps its kind: only that option and picture are shown.
    const int art = v.remote ? 1 : 0;
    opt_remote[art]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        opt_remote[i]->setVisible(i == art);
        img_remote[i]->setVisible(i == art);
    }
    artGewaehlt(v.remote);
    wandlerGewaehlt();
    return true;
}

void frm_Edit::artGewaehlt(bool remote) {
    opt_remote[remote ? 1 : 0]->setChecked(true);
    // The name typed for one kind is kept when the user switches to the other.
    if (remote && txb_Name->text().isEmpty()) {
        txb_Name->setText(txb_LocName->text());
    } else if (!remote && txb_LocName->text().isEmpty()) {
        txb_LocName->setText(txb_Name->text());
    }
    lbl_LocName->setVisible(!remote);
    txb_LocName->setVisible(!remote);
    frm_Number->setVisible(remote);
    frm_OffHook->setVisible(remote);
    frm_Port->setTitle(texte_.text(remote ? 204 : 203));
    frm_Converter->setTitle(texte_.text(remote ? 211 : 205));
    opt_Converter[7]->setEnabled(!remote);
    if (remote && opt_Converter[7]->isChecked()) {
        // The echo converter cannot sit behind a modem; fall back to the plain one.
        opt_Converter[6]->setChecked(true);
    }
    opt_Converter[0]->setText(remote ? texte_.angepasst(QStringLiteral("Varnok MC (Vers.>=V3.1)"))
                                     : texte_.wandlerText(0));
    pic_local->setVisible(!remote);
    pic_remote->setVisible(remote);
    wandlerGewaehlt();
}

void frm_Edit::wandlerGewaehlt() {
    const int typ = wandlerGruppe_->checkedId();
    pic_Varnok->setVisible(typ == 0);
    pic_Tessik->setVisible(typ == 1);
    pic_Wexa->setVisible(typ != 0 && typ != 1);
}

QString frm_Edit::sperreText(const Umgebung::Sperre& sperre) const {
    return texte_.text(410).arg(sperre.geraet,
                                sperre.gruppe.isEmpty() ? QStringLiteral("dialout") : sperre.gruppe,
                                sperre.benutzer.isEmpty() ? QStringLiteral("$USER") : sperre.benutzer);
}

QString frm_Edit::fehlerMitCode(int status, int port) const {
    // The library reports a device this user may not open like one in use (-2).
    if (status == -2 && umgebung_.gesperrt) {
        if (const auto sperre = umgebung_.gesperrt(port)) {
            return sperreText(*sperre);
        }
    }
    return texte_.text(405) + QStringLiteral(" %1: ").arg(status) +
           umgebung_.fehlerText(status + texte_.bibliotheksSprache());
}

bool frm_Edit::fehler(QWidget* feld, const QString& text) {
    umgebung_.warnung(this, texte_.text(201), text);
    if (feld) {
        feld->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void frm_Edit::ok() {
    // 1. The port must open.
    const int port = cmb_ComPorts->currentIndex() >= 0 ? cmb_ComPorts->currentData().toInt() : 0;
    const int status = umgebung_.testePort(port);
    if (status < 0) {
        fehler(cmb_ComPorts, fehlerMitCode(status, port));
        return;
    }

    // 2. The converter.
    const int wandler = qMax(0, wandlerGruppe_->checkedId());

    // 3. Name and number.
    const bool remote = opt_remote[1]->isChecked();
    QLineEdit* namensFeld = remote ? txb_Name : txb_LocName;
    const QString name = namensFeld->text().trimmed();
    if (name.isEmpty() || name.contains(u'[')) {
        fehler(namensFeld, texte_.text(400));
        return;
    }
    QString nummer = QStringLiteral("0");
    if (remote) {
        nummer = txb_Number->text().trimmed();
        if (nummer.isEmpty()) {
            fehler(txb_Number, texte_.text(401));
            return;
        }
        for (QChar c : nummer) {
            if (!ErlaubteZeichen.contains(c)) {
                fehler(txb_Number, texte_.text(401) + u'\n' + texte_.text(403));
                return;
            }
        }
    } else {
        txb_Name->setText(name);
    }

    // 4. Minutes of the automatic close: a whole number from 1 to 300.
    static const QRegularExpression ganzeZahl(QStringLiteral("^[0-9]{1,9}$"));
    const QString minutenText = txb_min->text().trimmed();
    const int minuten = ganzeZahl.match(minutenText).hasMatch() ? minutenText.toInt() : 0;
    if (minuten < 1 || minuten > 300) {
        fehler(txb_min->isEnabled() && txb_min->isVisible() ? txb_min : nullptr, texte_.text(406));
        return;
    }

    // 5. Names are unique in the list.
    for (int i = 0; i < liste_.size(); ++i) {
        if (i != index_ && liste_[i].name == name) {
            fehler(namensFeld, texte_.text(402) + name);
            return;
        }
    }

    // 6. Take the values.
    Verbindung v = index_ >= 0 ? liste_[index_] : Verbindung{};
    v.name = name;
    v.converter = wandler;
    v.port = port;
    v.number = nummer;
    v.remote = remote;
    v.offHookEnabled = chk_OffHook->isChecked();
    v.offHookTime = minuten;
    if (index_ >= 0) {
        const Verbindung& alt = liste_[index_];
        geaendert_ = alt.port != v.port || alt.converter != v.converter || alt.remote != v.remote ||
                     alt.number != v.number || alt.name != v.name || alt.offHookEnabled != v.offHookEnabled ||
                     alt.offHookTime != v.offHookTime;
    } else {
        geaendert_ = true;
    }
    ergebnis_ = v;
    accept();
}

bool frm_Edit::eventFilter(QObject* watched, QEvent* event) {
    // A click on a kind's picture chooses that kind, as its option does.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 2; ++i) {
            if (watched == img_remote[i] && opt_remote[i]->isEnabled() && opt_remote[i]->isVisible()) {
                artGewaehlt(i == 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace portlist
