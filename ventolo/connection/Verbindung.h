#pragma once

// The one connection to the loggers: opening it locally or through a modem,
// closing it, its texts in the status bar, automatic disconnection of an idle
// telephone line and noticing a lost one. The state itself is
// verbindung() (base/Globales.h); this module is the only one that opens or
// closes the port.

#include "sicher/GeheimerText.h"

#include <QString>
#include <cstdint>
#include <functional>

// What the connection shows in the windows. The main window installs it; in
// tests and without a window every member may stay empty.
struct VerbindungsAnzeige {
    // The wait window with a caption and a label text (progress bar hidden).
    std::function<void(const QString& titel, const QString& text)> warteZeigen;
    std::function<void()> warteSchliessen;
    // Picture of the connection panel: 12 remote, 13 local, 0 none.
    std::function<void(int bild)> statusBild;
    // Text of the connection panel.
    std::function<void(const QString& text)> statusText;
    // Clears the panel of the automatic-disconnection countdown.
    std::function<void()> countdownLeeren;
    // Menus and toolbar follow the connection state.
    std::function<void()> menuesAktualisieren;
    // Hourglass on (true) or off.
    std::function<void(bool)> sanduhr;
    std::function<void()> piep;
    // The logger-opening dialog goes away with the connection.
    std::function<void()> loggerDialogSchliessen;
    // True while failures to open must not be shown (automatic reading is on).
    std::function<bool()> fehlerVerschweigen;
};
void setzeVerbindungsAnzeige(VerbindungsAnzeige anzeige);

// The saved modem password of the connection entry in use. Kept by the
// connection list (keyring or a private file); in memory only in buffers that
// are wiped when released.
struct PasswortZugang {
    std::function<GeheimerText()> lesen;
    std::function<void(const GeheimerText&)> schreiben;
};

// The password dialog: shown modally when the remote site asks for a
// password; returns whether the login succeeded. Its OK and Cancel go through
// PasswortEingeben and PasswortAbbrechen below.
using PasswortAbfrage = std::function<bool(const PasswortZugang& zugang)>;
void setzePasswortAbfrage(PasswortAbfrage abfrage);

// A stored text that means "no password saved": empty or "0".
GeheimerText GespeichertesPasswort(const PasswortZugang& zugang);

// The password dialog's OK: stores the password (or an empty text when it is
// not to be saved) and sends it to the modem. Returns the modem's status; a
// failure is shown as FehlerText with a warning.
std::int16_t PasswortEingeben(const GeheimerText& passwort, bool speichern, const PasswortZugang& zugang);
// The dialog's Cancel: an empty password goes to the modem so it gives up.
void PasswortAbbrechen();

// The connection layer's process-wide state (and that of the layers below)
// back to its start: no display, no password dialog, this thread's read
// state, the real bus access, the device library's document texts, and the
// base layer's state (connection closed in memory).
void VerbindungsZustandZuruecksetzen();

// Opens the serial port with a level converter. Does nothing (0) when a
// connection is already open. Failures are shown (unless automatic reading is
// on) and leave the connection closed. Returns the library's status.
std::int16_t VerbindungOeffnenLokal(std::int16_t port, std::int16_t wandler);

struct RemoteParameter {
    std::int16_t port = 0;
    std::int16_t wandler = 0; // converter at the remote site
    QString telefonnummer;
    QString name;
    bool autoTrennen = false;
    int autoTrennenMinuten = 0;
    bool meldungenZeigen = true;        // false: automatic reading, no message boxes
    bool gespeichertesPasswort = false; // true: send the saved password without asking
    PasswortZugang passwort;
};
// Initialises the modem (ModemInitString), dials and logs in. Returns the
// library's status; a failure leaves the port closed.
std::int16_t VerbindungOeffnenRemote(const RemoteParameter& p);

// Closes unconditionally (a modem hangs up).
void VerbindungSchliessen();
// Closes, but asks first when a telephone line is still up; the user may keep it.
void VerbindungBeenden();

// "Error " + status with sign + ": " + the library's text.
// (FehlerText itself lives in DravixTexte.h.)

// Panel 3 of the status bar: the local connection's text, or for a remote one
// "connected to " + name + ": " + time connected as a time of day.
QString StatusleistenText();
// Panel 4 of a remote connection with automatic disconnection: the countdown.
QString AutoTrennenText();
// Whole seconds since the last user operation (rounded).
std::int64_t LeerlaufSekunden();
// One timer step of an open remote connection: when the idle time exceeds the
// limit the connection is closed and the user told. True when it was closed.
bool AutoTrennenPruefen();
// Every user operation in the program's windows.
void MerkeAktivitaet();

// The lost-line poll of the open-loggers dialog: probes the bus and, when no
// module answers, checks the telephone line and closes the connection when it
// is gone (or the user says so). True when the connection was closed.
bool PruefeVerloreneLeitung();
// After a failed live read on a remote connection: a line that does not
// answer ends the connection (asking while it is still up).
void PruefeModemLeitung();

// Values per block telegram of the connection in use.
int WerteProBlockFuer(std::int16_t wandler, bool remote);
// Estimated time to read n values, as a duration text; "-" for none.
QString LadezeitText(std::int64_t anzahl, int werteProBlock, bool remote);
QString LadezeitText(std::int64_t anzahl);
