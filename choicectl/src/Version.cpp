/*
 * Builds the version text the controls report from the build's version macros.
 */
#include "Version.h"

#include "ventolo_version.h"

namespace choicectl {

QString versionsText() {
    QString text =
        QStringLiteral("choicectl.ocx V%1.%2").arg(VENTOLO_VERSION_MAJOR).arg(VENTOLO_VERSION_MINOR);
    // E.g. major 3, minor 2: patch 0 gives V3.2, patch 1 gives V3.2.1.
    if (VENTOLO_VERSION_PATCH != 0) {
        text += QStringLiteral(".%1").arg(VENTOLO_VERSION_PATCH);
    }
    return text;
}

} // namespace choicectl
