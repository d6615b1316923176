#include "autoread/AutoreadBus.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Zeitzone.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "documents/AtomareDatei.h"
#include "documents/Codepage.h"
#include "documents/Datendatei.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"
#include "dxlink32.h"
#include "portlist/Vorbelegung.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

// A read that nobody watches: it is never cancelled.
class StilleLeseBegleitung : public LeseBegleitung {
public:
    void einstellungenLesen(LiveLogger& live) override { EinstellungenVorDemLesen(live); }
    void beginnen(const QString&) override {}
    void fortschritt(int, const QString&) override {}
    bool abbruchGewuenscht() override { return false; }
    void beenden() override {}
};

// A logger opened by the run: its document and its device side, no window.
class BusFenster : public AutoreadFenster {
public:
    BusFenster(AutoreadBusUmgebung& umgebung, const QString& titel, int adresse)
        : u_(umgebung), d_(static_cast<std::int16_t>(adresse)), live_(d_) {
        live_.titel = titel;
        live_.automatisch = true;
        offen_ = live_.Oeffnen(static_cast<std::int16_t>(adresse));
        // A logger that keeps several recordings is read from its latest one.
        if (offen_ && d_.Info_LoggerMehrfach && d_.Info_LMA_Anzahl > 0) {
            offen_ = LLS_AufzeichnungenLesen(live_);
            if (offen_) {
                d_.Info_LMA_AufzeichnungsIndex = static_cast<std::int16_t>(d_.Info_LMA_Anzahl - 1);
                offen_ = LLS_SetzeFileZeiger(live_) >= 0;
            }
        }
    }

    bool selbstGeschlossen() const override { return !offen_; }
    int datensaetze() const override { return d_.P_Datensaetze; }
    double zykluszeit() const override { return d_.P_Zykluszeit; }

    std::optional<double> fruehesteZeit() override {
        d_.LLS_ReadStartTime = 0;
        if (!LLS_CalcReadStartTime(live_)) {
            return std::nullopt;
        }
        return LoggerzeitZuLokal(d_.LoggerStart);
    }

    double loggerStart() const override { return d_.P_LoggerStart(); }
    double loggerStopp() const override { return d_.P_LoggerStopp(); }

    AutoreadLesung lese(double start, double stop) override {
        Lesezustand& z = lesezustand();
        std::int64_t werte = std::max(LLS_CalcNrOfValuesWanted(d_, std::max(start, d_.P_LoggerStart()),
                                                               std::min(stop, d_.P_LoggerStopp())),
                                      0);
        if (d_.LoggerMaxDatensaetze > 0) {
            werte = std::min<std::int64_t>(werte, d_.LoggerMaxDatensaetze);
        }
        z.RestWerte = werte * d_.P_Serien;
        std::unique_ptr<LeseBegleitung> begleitung = u_.leseBegleitung();
        LLS_LeseLoggerspeicher(live_, *begleitung, start, stop);
        return {z.LeseAbgebrochen, z.LeseFehlercode};
    }

    bool geaendert() const override {
        return d_.Geaendert && d_.DatenGeladen && d_.P_Daten_Datensaetze() > 0;
    }
    void setzeGeaendert(bool geaendert) override { d_.Geaendert = geaendert; }
    int datenSerien() const override { return d_.P_Daten_Serien(); }
    int datenDatensaetze() const override { return d_.DatenGeladen ? d_.P_Daten_Datensaetze() : 0; }
    double letzteDatenZeit() const override { return d_.P_Daten_T(d_.P_Daten_Datensaetze()); }

    int speichere(const QString& datei) override {
        // Written beside the target and renamed over it: a failure leaves an
        // older file of a single-file job as it was.
        DateiFehler fehler;
        const QByteArray bytes = LoggerDatenBytes(d_, DateiCodepage(), &fehler);
        if (!fehler) {
            AtomareDatei ziel(datei);
            if (ziel.schreibe(bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
                ziel.abschliessen();
            }
            fehler = ziel.fehler();
        }
        if (fehler) {
            return fehler.nummer;
        }
        datei_ = datei;
        d_.Geaendert = false;
        return 0;
    }

    bool exportiere(const QString& datei, QString& fehler) override {
        LoggerExportFenster fenster;
        fenster.titel = live_.titel;
        const ExportErgebnis e = SchreibeLoggerExport(d_, fenster, LeseExportOptionen(), datei);
        if (!e.ok) {
            fehler = ExportFehlertext(e);
        }
        return e.ok;
    }

    bool druckeDiagramm(int serie, const QString& titel, QString& fehler) override {
        if (!u_.diagrammDruck()) {
            return false;
        }
        return u_.diagrammDruck()(d_, datei_, serie, titel, fehler);
    }

    void schliesse() override {}

private:
    AutoreadBusUmgebung& u_;
    LoggerDokument d_;
    LiveLogger live_;
    bool offen_ = false;
    QString datei_;
};

} // namespace

AutoreadBusUmgebung::AutoreadBusUmgebung(AutoreadVerbindungsliste liste, AutoreadDiagrammDruck druck)
    : liste_(std::move(liste)), druck_(std::move(druck)) {}

bool AutoreadBusUmgebung::verbindungOffen() const {
    return verbindung().VerbindungOffen;
}

QString AutoreadBusUmgebung::gewaehlteVerbindung() const {
    return verbindung().AnschlussName;
}

std::optional<AutoreadVerbindung> AutoreadBusUmgebung::waehleVerbindung(const QString& name) {
    return liste_ ? liste_(name) : std::nullopt;
}

void AutoreadBusUmgebung::setzeZusatzVerzoegerung(int ms) {
    SetAdditionalDelay(static_cast<std::int16_t>(std::clamp(ms, 0, 32767)));
}

int AutoreadBusUmgebung::oeffneLokal(const AutoreadVerbindung& v) {
    const std::int16_t status =
        VerbindungOeffnenLokal(static_cast<std::int16_t>(v.port), static_cast<std::int16_t>(v.wandler));
    if (status >= 0 && verbindung().VerbindungOffen) {
        verbindung().Pegelwandler = static_cast<std::int16_t>(v.wandler);
        verbindung().AnschlussName = v.name;
    }
    return status;
}

bool AutoreadBusUmgebung::oeffneModem(const AutoreadVerbindung& v) {
    verbindung().ModemInitString = v.initString;
    verbindung().Pegelwandler = static_cast<std::int16_t>(v.wandler);
    RemoteParameter p;
    p.port = static_cast<std::int16_t>(v.port);
    p.wandler = static_cast<std::int16_t>(v.wandler);
    p.telefonnummer = v.telefon;
    p.name = v.name;
    p.autoTrennen = v.abheben;
    p.autoTrennenMinuten = v.minuten;
    p.meldungenZeigen = false;
    p.gespeichertesPasswort = true;
    p.passwort.lesen = [&v] { return v.passwort; };
    // The run never changes a saved password.
    p.passwort.schreiben = [](const GeheimerText&) {};
    const std::int16_t status = VerbindungOeffnenRemote(p);
    if (status >= 0 && verbindung().VerbindungOffen) {
        verbindung().AnschlussName = v.name;
        return true;
    }
    return false;
}

void AutoreadBusUmgebung::schliesseVerbindung() {
    VerbindungSchliessen();
}

QString AutoreadBusUmgebung::fehlerText(int code) const {
    return FehlerText(static_cast<std::int16_t>(code));
}

QString AutoreadBusUmgebung::modemFehlerText() const {
    const QString text = verbindung().LetzteVerbindungText.trimmed();
    return text.isEmpty() ? FehlerText(-1) : text;
}

int AutoreadBusUmgebung::leseKennung(int adresse) {
    // A memory read that lost the telephone line closed the connection: the
    // loggers after it are out of reach, and their lines say why.
    if (!verbindung().VerbindungOffen) {
        return -53;
    }
    std::int32_t id = 0;
    const std::int16_t status = LeseID(static_cast<std::int16_t>(adresse), id);
    return status < 0 ? status : 0;
}

std::unique_ptr<AutoreadFenster> AutoreadBusUmgebung::oeffneLoggerFenster(const QString& titel, int adresse) {
    return std::make_unique<BusFenster>(*this, titel, adresse);
}

std::unique_ptr<LeseBegleitung> AutoreadBusUmgebung::leseBegleitung() {
    return std::make_unique<StilleLeseBegleitung>();
}

std::optional<AutoreadVerbindung> AutoreadVerbindungAusListe(const QString& name) {
    const auto g =
        portlist::LeseVerbindung(name, verbindungsSpeicherDatei(),
                                 portlist::keyringPasswortSpeicher(
                                     einstellungsOrdner() + QStringLiteral("/ConnectionsStore.passwords")));
    if (!g) {
        return std::nullopt;
    }
    AutoreadVerbindung v;
    v.name = g->name;
    v.port = g->port;
    v.wandler = g->converter;
    v.modem = g->remote;
    v.telefon = g->number;
    v.abheben = g->offHookEnabled;
    v.minuten = g->offHookTime;
    v.zusatzVerzoegerung = g->additionalDelay;
    v.initString = g->remoteInitString;
    v.passwort = g->password;
    return v;
}

// ---- the lock --------------------------------------------------------------------------

struct AutoreadSperre::Daten {
    QLockFile datei{AutoreadSperre::pfad()};
};

AutoreadSperre::AutoreadSperre() : d_(std::make_unique<Daten>()) {
    // A runner that crashed leaves its lock; the process id in it shows that
    // nobody holds it any more, so it is taken over at once.
    d_->datei.setStaleLockTime(0);
}

AutoreadSperre::~AutoreadSperre() = default;

QString AutoreadSperre::pfad() {
    QString ordner = qEnvironmentVariable("XDG_STATE_HOME");
    if (ordner.isEmpty()) {
        ordner = QDir::homePath() + QStringLiteral("/.local/state");
    }
    ordner += QStringLiteral("/ventolo");
    QDir().mkpath(ordner);
    return ordner + QStringLiteral("/autoread.lock");
}

bool AutoreadSperre::nehmen() {
    return d_->datei.isLocked() || d_->datei.tryLock(0);
}

bool AutoreadSperre::gehalten() const {
    return d_->datei.isLocked();
}

qint64 AutoreadSperre::halter() const {
    qint64 pid = 0;
    QString host, app;
    return d_->datei.getLockInfo(&pid, &host, &app) ? pid : 0;
}
