#include "AutoreadSimProfil.h"

#include "autoread/Autoread.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"
#include "portlist/Umgebung.h"
#include "portlist/Vorbelegung.h"

#include <QDir>
#include <QFile>

AutoreadSimProfil::AutoreadSimProfil(int totePort) : totePort_(totePort) {
    if (!profil_.isValid()) {
        return;
    }
    qputenv("XDG_CONFIG_HOME", profil_.path().toUtf8());
    qputenv("XDG_STATE_HOME", profil_.path().toUtf8());
    // Saved passwords go to the private file, never to a desktop keyring.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    setzeEinstellungsOrdner(profil_.path() + QStringLiteral("/Ventolo"));
    QDir().mkpath(einstellungsOrdner());
    ausgabe_ = profil_.path() + QStringLiteral("/daten");
    QDir().mkpath(ausgabe_);
    setzeSprachbasis(BasisEnglisch);
    setzeBibliothekssprache(BibliothekEnglisch);
    setzeRegionalwerte(Regionalwerte{});
    setzeAutoreadErsterWochentag(Qt::Monday);
    shell().FehlerPrefix = QStringLiteral("Error ");
    shell().StartCountdown = 0;
    verbindung() = Verbindungszustand{};
    autoread() = AutoreadZustand{};
    setzeVerbindungsAnzeige({});
    setzePorts();
}

AutoreadSimProfil::~AutoreadSimProfil() {
    VerbindungSchliessen();
    for (auto& s : sims_) {
        s->stop();
    }
    qunsetenv("DXLINK_PORTS");
    autoread() = AutoreadZustand{};
    verbindung() = Verbindungszustand{};
    setzeEinstellungsOrdner(QString());
}

dxsim::Simulator* AutoreadSimProfil::starteBus(const dxsim::Scenario& szenario, int port, const QString& name,
                                               std::string* fehler) {
    auto sim = std::make_unique<dxsim::Simulator>(szenario);
    if (geraetezeit_) {
        sim->setDeviceTime(geraetezeit_);
    }
    if (!sim->start(fehler)) {
        return nullptr;
    }
    ports_ += (ports_.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(port) +
              QLatin1Char('=') + QString::fromStdString(sim->slavePath());
    setzePorts();
    portlist::TrageVerbindungEin(name, port, 2, verbindungsSpeicherDatei(),
                                 portlist::dateiPasswortSpeicher(
                                     einstellungsOrdner() + QStringLiteral("/ConnectionsStore.passwords")));
    sims_.push_back(std::move(sim));
    return sims_.back().get();
}

dxsim::Simulator* AutoreadSimProfil::starteBus(const std::string& eingebaut, int port, const QString& name,
                                               const std::function<void(dxsim::Scenario&)>& aendern,
                                               std::string* fehler) {
    auto s = dxsim::builtInScenario(eingebaut, fehler);
    if (!s) {
        return nullptr;
    }
    if (aendern) {
        aendern(*s);
    }
    return starteBus(*s, port, name, fehler);
}

void AutoreadSimProfil::setzePorts() {
    QString ports = ports_;
    if (totePort_ > 0) {
        ports += (ports.isEmpty() ? QString() : QStringLiteral(",")) +
                 QStringLiteral("%1=/dev/ventolo-gibt-es-nicht").arg(totePort_);
    }
    qputenv("DXLINK_PORTS", ports.toUtf8());
}

QStringList AutoreadSimProfil::bericht() {
    QFile f(autoread().protokoll);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList AutoreadSimProfil::dateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files, QDir::Name);
}
