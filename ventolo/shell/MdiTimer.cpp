// The main window's 400 ms timer: the start countdown, automatic reading, the
// live poll of the logger windows, the remote line's status and automatic
// disconnection, and the clock in the status bar.

#include "shell/MDI.h"

#include <QLabel>
#include <QTimer>
#include <exception>

#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Uhr.h"
#include "connection/Verbindung.h"
#include "connection/frm_Logger.h"

namespace {

constexpr int TimerIntervall = 400;

} // namespace

void MDI::starteTimer() {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(TimerIntervall);
    connect(timer_, &QTimer::timeout, this, &MDI::Timer1_Timer);
    timer_->start();
}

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
