#pragma once

#include <QString>
#include <functional>
#include <vector>

class Logger;
class LiveLoggerFenster;

// Fills a logger picker with open live loggers, one row each with its channel
// names ("---" for a logger that keeps none), every row ticked. `text` gives
// a row's logger column; by default the window caption.
void FuelleLoggerAuswahl(Logger& auswahl, const std::vector<LiveLoggerFenster*>& fenster,
                         const std::function<QString(LiveLoggerFenster&)>& text = {});
