#pragma once

#include <QString>
#include <optional>

// A simulated bus that the start script offers as a ready connection on a
// fresh profile, described in the environment variable VENTOLO_DEMO_CONNECTION
// as "port,converter,name" (for example "99,2,Demo bus (simulated)").
struct DemoVerbindung {
    int port = 0;
    int wandler = 0;
    QString name;
};

// Parses the description; nothing for a missing or malformed one.
std::optional<DemoVerbindung> LeseDemoVerbindung(const QString& beschreibung);

// The description from the environment, if any.
std::optional<DemoVerbindung> DemoVerbindungAusUmgebung();
