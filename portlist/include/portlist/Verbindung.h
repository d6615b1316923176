#pragma once

#include <QString>

#include "sicher/GeheimerText.h"

namespace portlist {

// One logger connection; the current connection is one more of these.
struct Verbindung {
    QString name;
    QString number;
    bool remote = false;
    int port = 2;
    int converter = 6;
    int additionalDelay = 0;
    QString remoteInitString;
    bool offHookEnabled = false;
    int offHookTime = 10;
    GeheimerText pwc;

    bool operator==(const Verbindung&) const = default;
};

} // namespace portlist
