#pragma once

// The one tear-down and set-up of the process-wide state: every holder the
// program keeps back to what it is when the process starts, layer by layer
// from automatic reading down to the base. A test calls it before it builds
// a main window or installs a fake clock, scripted message boxes or a bus,
// and after it is done. A holder added to a layer gets its line in that
// layer's reset, in the list below and in the reset test of the shell logic.
//
// The holders, by layer and the reset that owns them:
//   automatic reading (AutoreadZustandZuruecksetzen): autoread() (jobs, report
//     file, active, running, postponed), the first day of the week
//     (setzeAutoreadErsterWochentag; back to the system locale's)
//   connection (VerbindungsZustandZuruecksetzen): the connection's display
//     (setzeVerbindungsAnzeige) and password prompt (setzePasswortAbfrage),
//     none; the read state lesezustand() of this thread; the bus access
//     (setzeBusZugang; back to the device library); and for the documents
//     layer below, which has no reset of its own, the document texts
//     (setzeDokumentTexte; back to the device library's, setzeBibliotheksTexte)
//   base (BasisZustandZuruecksetzen): beschaeftigt(), verbindung() of this
//     thread, shell(), versionstexte(), fensterregister(),
//     programmeinstellungen(); the settings folder (setzeEinstellungsOrdner;
//     back to the default folder); the recent-files display
//     (setzeLetzteDateienAnzeige; none); the message boxes (setzeMeldungen;
//     none installed, as before main() installs the real ones); the clock
//     (Uhr::setze; the system clock); the time zone (setzeZeitzone; the
//     system zone, read on first use); the regional values
//     (setzeRegionalwerte; the defaults, until start-up reads the system's);
//     the language (setzeSprachbasis, setzeBibliothekssprache,
//     setzeErsterStart; English, not the first start)
//
// Not reset here, because they follow the lifetime of a window rather than
// of the process, and windows are out of reach of the program's logic: the
// main window (MDI), the open-loggers dialog (frm_LoggerOeffnen::offen) and
// the shared progress window (frm_WaitProgress, unloaded when the main window
// closes). The message-box flag meldungOffen() is set only while a box is up.
// Connection and read state are kept per thread; the reset clears the calling
// thread's.
void ProgrammZustandZuruecksetzen();
