#pragma once

#include "autoread/AutoreadBus.h"

// The diagram printout of an automatic reading, the same in the program and
// in ventolo-cli: the chart of one series, drawn as the diagram window draws
// it, on a report page of the print settings. It goes to the system's
// default printer when there is one and `aufDrucker` is set; otherwise to a
// PDF file beside the data file (data file name, "_" + series number,
// ".pdf"). Charts are widgets: call it on the thread of the application
// object.
AutoreadDiagrammDruck AutoreadDiagrammDrucker(bool aufDrucker);

// The PDF file a series of a data file is printed to without a printer.
QString AutoreadDiagrammPdf(const QString& datei, int serie);
