#pragma once

#include <QString>
#include <memory>

#include "portlist/Umgebung.h"
#include "portlist/portlist_export.h"

namespace portlist {

// Adds a local connection to the store unless an entry of that name exists, so
// that a host can offer a known bus (such as the simulated demo bus) before the
// user has configured anything. The entry becomes the current connection when
// there is none yet. An empty path and a null password store mean the user's
// own. Returns true when the entry was added.
PORTLIST_EXPORT bool TrageVerbindungEin(const QString& name, int port, int converter,
                                        const QString& speicherPfad = QString(),
                                        std::shared_ptr<PasswortSpeicher> passwoerter = nullptr);

} // namespace portlist
