#include "connection/DemoBus.h"

#include <QtGlobal>

std::optional<DemoVerbindung> LeseDemoVerbindung(const QString& beschreibung) {
    bool portOk = false;
    bool wandlerOk = false;
    DemoVerbindung v;
    v.port = beschreibung.section(QLatin1Char(','), 0, 0).trimmed().toInt(&portOk);
    v.wandler = beschreibung.section(QLatin1Char(','), 1, 1).trimmed().toInt(&wandlerOk);
    // The name is the rest, so it may hold commas of its own.
    v.name = beschreibung.section(QLatin1Char(','), 2).trimmed();
    if (!portOk || !wandlerOk || v.port < 1 || v.wandler < 0 || v.wandler > 10 || v.name.isEmpty()) {
        return std::nullopt;
    }
    return v;
}

std::optional<DemoVerbindung> DemoVerbindungAusUmgebung() {
    return LeseDemoVerbindung(qEnvironmentVariable("VENTOLO_DEMO_CONNECTION"));
}
