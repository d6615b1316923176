#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class LiveLoggerFenster;

// What the connection's dialogs need of the main window: windows on live
// loggers and the check whether anything still uses the connection.
class LoggerFensterHost {
public:
    virtual ~LoggerFensterHost() = default;
    // Opens a window on the logger at this address, which identifies the
    // logger and reads its state; false when it could not and closed again.
    virtual bool oeffneLiveLoggerFenster(const QString& titel, std::int16_t adresse) = 0;
    // Brings the window on the live logger at this address to the front;
    // false when there is none.
    virtual bool aktiviereLiveLoggerFenster(std::int16_t adresse) = 0;
    // Closes every window attached to a logger (data-file windows stay).
    virtual void schliesseLiveLoggerFenster() = 0;
    // The connection closes when nothing uses it any more; menus and toolbar
    // follow.
    virtual void pruefeVerbindung() = 0;
    // The windows on live loggers that are open and identified, in the order
    // of their slots.
    virtual std::vector<LiveLoggerFenster*> liveLoggerFenster() = 0;
};
