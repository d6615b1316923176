#pragma once

#include "documents/LoggerDokument.h"

#include <QString>
#include <functional>

// True when "save" writes straight to the file the document came from: a file
// document whose path does not contain ".PVF" (any case). Old-format files
// and live documents are saved through "save as", so an old file is never
// overwritten in its own format's place.
bool SpeichertDirekt(const LoggerDokument& dokument);

// Whether a logger window may close (close box, File "close", program end).
// A window of the automatic reading refuses without a question. A modified
// document asks text 722 (Yes, No, Cancel; the window caption as title): Yes
// calls speichern, which returns true when the document was saved, and the
// window closes only then; No closes without saving; Cancel keeps it open.
bool DarfLoggerFensterSchliessen(bool autoreadFenster, bool geaendert, const QString& titel,
                                 const std::function<bool()>& speichern);
