#pragma once

#include <QString>
#include <cstdint>

// Busy flags of the main window. Each is set by its owner for the length of an
// operation; they keep menus, toolbar, the live poll and the automatic reading
// away while they are set. (The message-box flag is meldungOffen() of Meldungen.h.)
struct Beschaeftigt {
    bool Startup = false;            // start-up running, or a logger window loading
    bool LesenStoppenDialog = false; // a logger read or stop dialog is open
    bool AnsichtWaehlen = false;     // a view file is being chosen
    bool AnsichtLaden = false;       // a view is being restored
    bool LeseAktiv = false;          // a logger memory read is running
    bool LeseAbbrechen = false;      // that read is asked to end after its block (as by its Cancel)
};
Beschaeftigt& beschaeftigt();

// The one connection to the loggers. The connection code owns and fills it;
// the main window reads it for its menus, status bar and auto-disconnect.
// Each thread has its own (the device library's port is per thread too).
struct Verbindungszustand {
    bool VerbindungOffen = false;
    bool VerbindungRemote = false;
    QString VerbindungText;
    std::int16_t Pegelwandler = 0;
    QString ModemInitString;
    QString RemoteName;
    QString AnschlussName;       // name of the connection entry in use, local or remote
    double VerbindungSeit = 0;   // OLE date
    double LetzteAktivitaet = 0; // OLE date of the last user action
    bool AutoTrennenAktiv = false;
    std::int32_t AutoTrennenSekunden = 0;
    QString LetzteVerbindungText;
    bool LoggerOeffnenAktiv = false;
};
Verbindungszustand& verbindung();

// Remaining state of the application shell.
struct Shellzustand {
    bool DruckerVorhanden = false;
    QString Standarddrucker;                 // the system's default printer, empty for none
    std::int16_t AktivesLoggerFenster = 256; // slot of a live logger window, 256 when none
    std::int16_t StartCountdown = 0;         // ticks left after start-up (10 ticks = 4 s)
    QString VersionText;                     // "V7.240" for 7.24.0
    QString FehlerPrefix;                    // text 702 and a blank
};
Shellzustand& shell();

// Version texts of the library and the hosted controls, kept for the about
// window once each is known.
struct Versionstexte {
    QString Bibliothek;     // "DLL-Version 2.20"
    QString Diagramm;       // the chart control
    QString Kurvenauswahl;  // the curve picker
    QString Anschlussliste; // the connection list control
};
Versionstexte& versionstexte();

// The program's own version.
struct Programmversion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
Programmversion ProgrammVersion();

// "V" + major + "." + minor + revision without separator: 7.24.0 -> "V7.240".
QString VersionsText(const Programmversion& v);
// "Ventolo V7.24", with "." + revision when the revision is not 0.
QString ProduktVersion(const Programmversion& v);
// A development build: revision not 0 or major below 1.
bool Entwicklungsversion(const Programmversion& v);
// "DLL-Version " + hex(version / 256) + "." + two-digit hex(version % 256).
QString DllVersionText(int version);

// Error prefix + number + ": " + description, e.g. "Error 13: Type mismatch".
QString StandardFehlermeldung(int nummer, const QString& beschreibung);

// The base layer's process-wide state back to its start: busy flags, this
// thread's connection state, shell state, version texts, the window
// registries, the program settings in memory, the settings folder, the
// recent-files display, the message boxes (none installed), the clock (the
// system's), the time zone (the system's, read on first use), the regional
// values (the defaults, as before start-up reads the system's) and the
// language. Each layer above has its own function that resets its state and
// everything below it; ProgrammZustandZuruecksetzen (shell/Programmzustand.h)
// is the top of that chain.
void BasisZustandZuruecksetzen();

// Current time as an OLE date (days since 1899-12-30) of the program clock.
double JetztOle();
