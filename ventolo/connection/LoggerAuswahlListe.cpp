/*
 * Fills a logger picker from open logger windows: for each window it gathers the channel names 1
 * to P_BezeichnerZahl of its document, adds a row labelled by `text` or the caption, ticks it, and
 * refreshes the picker once after all rows.
 */
#include "connection/LoggerAuswahlListe.h"

#include "choicectl/Logger.h"
#include "connection/LiveLoggerFenster.h"
#include "documents/LoggerDokument.h"

#include <QStringList>

void FuelleLoggerAuswahl(Logger& auswahl, const std::vector<LiveLoggerFenster*>& fenster,
                         const std::function<QString(LiveLoggerFenster&)>& text) {
    for (LiveLoggerFenster* f : fenster) {
        const LoggerDokument& d = f->dokument();
        QStringList namen;
        for (std::int32_t k = 1; k <= d.P_BezeichnerZahl(); ++k) {
            namen << d.P_Bezeichner(k);
        }
        auswahl.AddItem(text ? text(*f) : f->titel(), static_cast<int>(namen.size()), namen);
        auswahl.setItem(auswahl.Loggercount(), true);
    }
    auswahl.Refresh();
}
