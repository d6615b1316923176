#pragma once

#include "dxsim/Simulator.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A throw-away user profile for automatic reading over simulated buses: the
// settings and state folders where ventolo-cli finds them too
// ($XDG_CONFIG_HOME/Ventolo), a data folder, English texts and default
// regional values, the automatic-reading and connection state cleared, and
// simulated buses entered in the connection list, each under a port number
// of its own (DXLINK_PORTS). The destructor closes the connection, stops the
// buses and clears what it set.
class AutoreadSimProfil {
public:
    // totePort: a port number that is mapped to a device that does not exist
    // (0 for none).
    explicit AutoreadSimProfil(int totePort = 0);
    ~AutoreadSimProfil();
    AutoreadSimProfil(const AutoreadSimProfil&) = delete;
    AutoreadSimProfil& operator=(const AutoreadSimProfil&) = delete;

    bool gueltig() const { return profil_.isValid(); }
    QString pfad() const { return profil_.path(); }
    // The folder for data files and the report.
    const QString& ausgabe() const { return ausgabe_; }

    // Starts a simulated bus, maps the port number to it and enters it in
    // the connection list under `name` (converter 2). Null with the reason
    // in `fehler` when the bus does not start.
    dxsim::Simulator* starteBus(const dxsim::Scenario& szenario, int port, const QString& name,
                                std::string* fehler = nullptr);
    // The same with a built-in scenario, changed by `aendern` before the start.
    dxsim::Simulator* starteBus(const std::string& eingebaut, int port, const QString& name,
                                const std::function<void(dxsim::Scenario&)>& aendern = {},
                                std::string* fehler = nullptr);

    // Buses started from now on begin with their clock frozen at these
    // seconds since 1997-01-01 (nothing: the computer's clock).
    void setzeGeraetezeit(std::optional<std::int64_t> sekunden) { geraetezeit_ = sekunden; }

    // The lines of the report file (autoread().protokoll), without empty ones.
    static QStringList bericht();
    // The file names in a folder, sorted.
    static QStringList dateien(const QString& ordner);

private:
    void setzePorts();

    QTemporaryDir profil_;
    QString ausgabe_;
    QString ports_;
    int totePort_ = 0;
    std::optional<std::int64_t> geraetezeit_;
    std::vector<std::unique_ptr<dxsim::Simulator>> sims_;
};
