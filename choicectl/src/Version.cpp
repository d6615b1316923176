#include "Version.h"

namespace choicectl {

QString versionsText() {
    QString text =
        QStringLiteral("choicectl.ocx V%1.%2").arg(CHOICECTL_VERSION_MAJOR).arg(CHOICECTL_VERSION_MINOR);
    if (CHOICECTL_VERSION_PATCH != 0) {
        text += QStringLiteral(".%1").arg(CHOICECTL_VERSION_PATCH);
    }
    return text;
}

} // namespace choicectl
