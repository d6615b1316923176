#pragma once

#include <QString>

class AnsichtHost;

// Saving and restoring the arrangement of all windows as a view file. Dialogs
// and messages go through Meldungen; the windows through the host.

// The save dialog, then the view of the open windows written to the chosen
// file. 0, 2 when the dialog was cancelled, or the error number (shown).
int AnsichtSpeichern(AnsichtHost& host);

// The open dialog, then AnsichtLaden; a file that is no view file is told.
void AnsichtOeffnen(AnsichtHost& host);

// Closes all child windows and restores the view in the file at pfad. True
// when the file is no view file (nothing was closed then).
bool AnsichtLaden(AnsichtHost& host, const QString& pfad);
