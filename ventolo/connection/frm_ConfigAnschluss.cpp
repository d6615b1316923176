#include "connection/frm_ConfigAnschluss.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <exception>

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/DemoBus.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/LoggerFensterHost.h"
#include "connection/LoggerSuche.h"
#include "connection/Verbindung.h"
#include "connection/frm_LoggerOeffnen.h"
#include "dxlink32.h"
#include "portlist/Vorbelegung.h"

namespace {
Connections::Optionen standardOptionen() {
    Connections::Optionen o;
    o.speicherPfad = verbindungsSpeicherDatei();
    // Saved modem passwords: the keyring, else a private file beside the list.
    o.passwoerter = portlist::keyringPasswortSpeicher(einstellungsOrdner() +
                                                      QStringLiteral("/ConnectionsStore.passwords"));
    return o;
}

// The converter kind of a direct USB device: no bus search, one logger.
constexpr int DirektesGeraet = 9;

// Opens the chosen entry's connection; the library's status.
std::int16_t oeffneGewaehlteVerbindung(Connections* liste) {
    const auto port = static_cast<std::int16_t>(liste->GetPort());
    const auto wandler = static_cast<std::int16_t>(liste->GetConverter());
    if (!liste->GetConnectionIsRemote()) {
        return VerbindungOeffnenLokal(port, wandler);
    }
    RemoteParameter p;
    p.port = port;
    p.wandler = wandler;
    p.telefonnummer = liste->GetNumber();
    p.name = liste->GetName();
    p.autoTrennen = liste->GetAutoOffHookEnabled();
    p.autoTrennenMinuten = liste->GetAutoOffHookTime();
    p.meldungenZeigen = true;
    p.gespeichertesPasswort = false;
    p.passwort.lesen = [liste] { return liste->GetPasswordSaved(); };
    p.passwort.schreiben = [liste](const GeheimerText& passwort) { liste->SetPasswordSaved(passwort); };
    return VerbindungOeffnenRemote(p);
}
} // namespace

frm_ConfigAnschluss::frm_ConfigAnschluss(QWidget* parent) : frm_ConfigAnschluss(standardOptionen(), parent) {}

bool frm_ConfigAnschluss::TrageDemoBusEin() {
    const auto demo = DemoVerbindungAusUmgebung();
    if (!demo) {
        return false;
    }
    const Connections::Optionen o = standardOptionen();
    return portlist::TrageVerbindungEin(demo->name, demo->port, demo->wandler, o.speicherPfad, o.passwoerter);
}

frm_ConfigAnschluss::frm_ConfigAnschluss(Connections::Optionen optionen, QWidget* parent)
    : QDialog(parent), connections_(new Connections(std::move(optionen), this)),
      btn_Ok(new QPushButton(this)), btn_Cancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("frm_ConfigAnschluss"));
    connections_->setObjectName(QStringLiteral("Connections1"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Ok->setDefault(true);
    connect(btn_Ok, &QPushButton::clicked, this, &frm_ConfigAnschluss::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_ConfigAnschluss::btn_Cancel_Click);

    connect(connections_, &Connections::ItemDelete, this,
            [](const QString& name) { LoescheLetzteLogger(name); });
    connect(connections_, &Connections::ItemChangeName, this, [this](const QString& alt, const QString& neu) {
        VerlegeLetzteLogger(alt, neu);
        okFreigeben();
    });
    connect(connections_, &Connections::Change, this, [this]() {
        okFreigeben();
        connections_->update();
    });
    connect(connections_, &Connections::DblClick, this, &frm_ConfigAnschluss::btn_Ok_Click);
}

void frm_ConfigAnschluss::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!geladen_) {
        geladen_ = true;
        laden();
    }
    // Activation runs once the dialog is up, so a dialog that closes itself
    // at once still behaves as one that was shown.
    QTimer::singleShot(0, this, &frm_ConfigAnschluss::aktivieren);
}

void frm_ConfigAnschluss::laden() {
    try {
        connections_->SetLanguage(Sprachbasis());
        connections_->SetZentor(false);
        const bool autoread = LoggerFuerAutoread;
        const bool oeffnen = ShowForOpeningLogger && !LoggerFuerAutoread;
        setWindowTitle(LadeText(autoread ? 22 : oeffnen ? 20 : 21));
        btn_Ok->setText(LadeText(oeffnen ? 220 : 200));
        btn_Cancel->setText(LadeText(201));
        connections_->setEditButtons(!autoread && !oeffnen);

        // The list on the left, the buttons at its right: Cancel at the
        // bottom with OK 100 twips above it, or OK in Cancel's place.
        const int rand = TwipsZuPixel(120);
        // Roomy enough for a connection name with its port to show whole.
        const QSize liste =
            connections_->sizeHint().expandedTo(QSize(TwipsZuPixel(5400), TwipsZuPixel(3000)));
        connections_->setGeometry(rand, rand, liste.width(), liste.height());
        const QSize knopf(TwipsZuPixel(1215), TwipsZuPixel(375));
        const int x = connections_->geometry().right() + 1 + rand;
        const int unten = connections_->geometry().bottom() + 1 - knopf.height();
        btn_Cancel->setGeometry(x, unten, knopf.width(), knopf.height());
        if (autoread) {
            btn_Cancel->hide();
            btn_Ok->setGeometry(btn_Cancel->geometry());
        } else {
            btn_Cancel->show();
            btn_Ok->setGeometry(x, unten - TwipsZuPixel(100) - knopf.height(), knopf.width(), knopf.height());
        }
        setFixedSize(x + knopf.width() + rand, connections_->geometry().bottom() + 1 + rand);
        okFreigeben();
        versionstexte().Anschlussliste = connections_->VersionString();
    } catch (const std::exception& e) {
        ZeigeMeldung(LadeText(702) + QStringLiteral(" 0: ") + QString::fromUtf8(e.what()), Meldungen::Ok,
                     Meldungen::Stop, QStringLiteral("frm_CFGConnLoad"));
    }
}

QString frm_ConfigAnschluss::GewaehlteVerbindung(int* port) {
    Connections liste(standardOptionen());
    if (port != nullptr) {
        *port = liste.ItemCount() > 0 ? liste.GetPort() : 0;
    }
    return liste.ItemCount() > 0 ? liste.GetName() : QString();
}

std::int16_t frm_ConfigAnschluss::OeffneVerbindungNachName(const QString& name, bool& gefunden) {
    gefunden = true;
    if (verbindung().VerbindungOffen && verbindung().AnschlussName.compare(name, Qt::CaseInsensitive) == 0) {
        return 0;
    }
    Connections liste(standardOptionen());
    if (liste.ItemCount() == 0) {
        gefunden = name.isEmpty();
        return -1;
    }
    if (!name.isEmpty() && !liste.SetConnection(name)) {
        gefunden = false;
        // The chosen entry as the list holds it now.
        liste.SetConnection(liste.GetName());
    }
    // A connection open under another name serves the loggers of this one too.
    if (verbindung().VerbindungOffen) {
        return 0;
    }
    SetAdditionalDelay(liste.GetAdditionalDelay());
    verbindung().ModemInitString = liste.GetRemoteInitString();
    const auto wandler = static_cast<std::int16_t>(liste.GetConverter());
    const std::int16_t status =
        name.isEmpty() ? VerbindungOeffnenLokal(static_cast<std::int16_t>(liste.GetPort()), wandler)
                       : oeffneGewaehlteVerbindung(&liste);
    verbindung().Pegelwandler = wandler;
    if (status >= 0 && verbindung().VerbindungOffen) {
        verbindung().AnschlussName = liste.GetName();
    }
    return status;
}

void frm_ConfigAnschluss::okFreigeben() {
    btn_Ok->setEnabled(connections_->ItemCount() >= 1);
}

void frm_ConfigAnschluss::aktivieren() {
    if (!isVisible() || !ShowForOpeningLogger || LoggerFuerAutoread) {
        return;
    }
    if (verbindung().VerbindungRemote || LiveLoggerFensterOffen()) {
        // A connection is already in use: no new choice, straight on to the
        // loggers of that connection.
        hide();
        if (verbindung().Pegelwandler == DirektesGeraet) {
            QApplication::beep();
        } else {
            oeffneLogger(verbindung().AnschlussName);
        }
        reject();
        return;
    }
    // Only the first activation chooses by itself; after a failed OK the user decides.
    if (connections_->ItemCount() == 1 && !selbstGewaehlt_) {
        selbstGewaehlt_ = true;
        btn_Ok_Click();
    }
}

void frm_ConfigAnschluss::btn_Ok_Click() {
    if (!btn_Ok->isEnabled()) {
        return;
    }
    try {
        connections_->SettingsSave();
        hide();
        QCoreApplication::processEvents();
        if (ShowForOpeningLogger) {
            if (LoggerFuerAutoread) {
                AutoreadAnschlussName = connections_->GetName();
            }
            std::int16_t status = 0;
            if (!LoggerFuerAutoread) {
                // A connection still open here has no user left (else the
                // dialog would not have asked): the chosen one replaces it,
                // so its converter and delay never act on the old port.
                if (verbindung().VerbindungOffen) {
                    VerbindungSchliessen();
                }
                SetAdditionalDelay(connections_->GetAdditionalDelay());
                verbindung().ModemInitString = connections_->GetRemoteInitString();
                status = oeffneGewaehlteVerbindung(connections_);
                verbindung().Pegelwandler = static_cast<std::int16_t>(connections_->GetConverter());
                if (status >= 0 && verbindung().VerbindungOffen) {
                    verbindung().AnschlussName = connections_->GetName();
                }
            } else {
                SetAdditionalDelay(connections_->GetAdditionalDelay());
                verbindung().ModemInitString = connections_->GetRemoteInitString();
                verbindung().Pegelwandler = static_cast<std::int16_t>(connections_->GetConverter());
            }
            if (!LoggerFuerAutoread && status >= 0 && verbindung().VerbindungOffen) {
                if (verbindung().Pegelwandler == DirektesGeraet) {
                    oeffneDirektesGeraet();
                } else {
                    oeffneLogger(connections_->GetName());
                }
            }
        }
        accept();
    } catch (const std::exception& e) {
        ZeigeMeldung(QString::fromUtf8(e.what()) + QStringLiteral(": 0"), Meldungen::Ok, Meldungen::Stop,
                     QStringLiteral("ConfigAnschluss.btn_Ok"));
        show();
    }
}

void frm_ConfigAnschluss::btn_Cancel_Click() {
    if (connections_->ItemCount() > 0 && Host != nullptr) {
        Host->pruefeVerbindung();
    }
    QCoreApplication::processEvents();
    reject();
}

void frm_ConfigAnschluss::oeffneLogger(const QString& anschluss) {
    if (Host == nullptr) {
        return;
    }
    frm_LoggerOeffnen dialog(*Host, parentWidget());
    dialog.AnschlussName = anschluss;
    dialog.LoggerFuerAutoread = LoggerFuerAutoread;
    dialog.exec();
}

void frm_ConfigAnschluss::oeffneDirektesGeraet() {
    if (Host == nullptr) {
        return;
    }
    verbindung().LoggerOeffnenAktiv = true;
    std::int32_t id = 0;
    const std::int16_t st = LeseID(1, id);
    if (st >= 0) {
        Host->oeffneLiveLoggerFenster(LoggerFensterTitel(id), 1);
    } else if (st == -23) {
        ZeigeMeldung(MitPruefliste(LadeText(729), {751, 752, 753}), Meldungen::OkAbbrechen,
                     Meldungen::Ausrufezeichen, LadeText(2));
    } else {
        ZeigeMeldung(MitPruefliste(FehlerText(st), {751, 752, 753}), Meldungen::Ok, Meldungen::Ausrufezeichen,
                     LadeText(2));
    }
    verbindung().LoggerOeffnenAktiv = false;
    Host->pruefeVerbindung();
}
