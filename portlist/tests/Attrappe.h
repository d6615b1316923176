#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>

#include "portlist/Umgebung.h"

// The device library and the message box as the tests want them: ports 1, 3
// and 5 exist, ports in `defekt` fail to open with -2 (those in `ohneRecht` too, as
// devices this user may not open), every warning is recorded.
struct Attrappe {
    QList<int> ports = {1, 3, 5};
    QSet<int> defekt;
    QSet<int> ohneRecht;
    QList<int> getestet;
    QList<QPair<QString, QString>> meldungen; // title, text

    std::shared_ptr<portlist::Umgebung> umgebung() {
        auto u = std::make_shared<portlist::Umgebung>();
        u->suchePorts = [this] { return ports; };
        u->testePort = [this](int port) {
            getestet.append(port);
            return defekt.contains(port) || ohneRecht.contains(port) || port == 0 ? -2 : 0;
        };
        u->gesperrt = [this](int port) -> std::optional<portlist::Umgebung::Sperre> {
            if (!ohneRecht.contains(port)) {
                return std::nullopt;
            }
            return portlist::Umgebung::Sperre{QStringLiteral("/dev/ttyUSB%1").arg(port - 33),
                                              QStringLiteral("dialout"), QStringLiteral("anna")};
        };
        u->fehlerText = [](int code) { return QStringLiteral("library text %1").arg(code); };
        u->warnung = [this](QWidget*, const QString& titel, const QString& text) {
            meldungen.append({titel, text});
        };
        return u;
    }
};
