#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>

#include "portlist/Umgebung.h"

// The device library and the message box as the tests want them: ports 1, 3
// and 5 exist, ports in `defekt` fail to open with -2, every warning is recorded.
struct Attrappe {
    QList<int> ports = {1, 3, 5};
    QSet<int> defekt;
    QList<int> getestet;
    QList<QPair<QString, QString>> meldungen; // title, text

    std::shared_ptr<portlist::Umgebung> umgebung() {
        auto u = std::make_shared<portlist::Umgebung>();
        u->suchePorts = [this] { return ports; };
        u->testePort = [this](int port) {
            getestet.append(port);
            return defekt.contains(port) || port == 0 ? -2 : 0;
        };
        u->fehlerText = [](int code) { return QStringLiteral("library text %1").arg(code); };
        u->warnung = [this](QWidget*, const QString& titel, const QString& text) {
            meldungen.append({titel, text});
        };
        return u;
    }
};
