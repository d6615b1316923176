#pragma once

#include <QString>

namespace choicectl {

// "choicectl.ocx V" + major + "." + minor, and "." + revision when it is not 0:
// the form the hosts show in their about window.
QString versionsText();

} // namespace choicectl
