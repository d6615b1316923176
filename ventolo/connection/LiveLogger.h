#pragma once

// The device side of a logger window on a live logger: identifying the
// logger, reading its properties, state and extended information into the
// window's document, the poll of clock, stored values and state, and the
// current values. What the window shows of it is kept as texts in
// GeraeteAnzeige, which the window only puts on screen. Questions and
// messages go through Meldungen (a window of the automatic reading shows
// none); telegrams go through the command layer.

#include "documents/LoggerDokument.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Working state of a live logger window besides its document.
struct LiveLoggerStand {
    // The start information the two start texts were last built for.
    std::optional<double> StartInfoWert;
    QString StartZeitText;  // start time: short date, "at", long time
    QString StartHeuteText; // today, "at", the time of day
    // Counts state reads; a battery read is due when it is above 9.
    std::int16_t BatterieZaehler = 0;
    bool NormsignalMoeglich = false; // program identifier 75: normalised-signal input
    double UhrAbgefragtUm = 0;       // local time of the last clock read, 0 = unknown
    double UhrWert = 0;              // the clock at that moment, local time, 0 = unknown
    std::int16_t PollZaehler = 0;    // polls since the last full state read
    bool StartLaeuft = false;        // a start of the recording is being carried out
    bool ErweitertGelesen = false;   // the info tab's extended information is read
};

// The switches of a live logger's settings tab: which configuration flags
// the logger reports, and their states as last read or set.
struct GeraeteSchalter {
    bool gelesen = false;                 // read since the last change of the logger's state
    bool AlarmHaltenMoeglich = false;     // flag 0 can be read
    bool AlarmHalten = false;             // an alarm is held after its condition has gone
    bool TastenSperreMoeglich = false;    // flag 47 can be read
    bool TastenSperre = false;            // the logger's keys cannot stop the recording
    bool HoehenKorrekturMoeglich = false; // flag 32 of the altitude channel can be read
    bool HoehenKorrektur = false;         // sea-level correction active
    std::int16_t HoehenAdresse = 0;       // the channel that carries the altitude
};

// One channel's column of grd_Messungen.
struct MesswertSpalte {
    QString bezeichner; // row 0
    QString wert;       // row 1, the current value
    QString messart;    // row 2
    QString meldung;    // row 3, "ok" or the status message
    bool meldungRot = false;
};

// Rows of grd_Logger.
enum LoggerZeile : int {
    ZeileLoggerzeit = 0,
    ZeileIntervall,
    ZeileDatensaetze,
    ZeileErster,
    ZeileLetzter,
    ZeileSpeicher,
    ZeileAufzeichnungen,
    LoggerZeilenMax
};

// The texts of the "Device" tab and of the labels above the tabs.
struct GeraeteAnzeige {
    QString id;              // lbl_ID: all channel IDs joined by " - "
    QString typBeschriftung; // lbl_cType: "Type", empty when the type name is blank
    QString typ;             // lbl_Type
    QString version;         // lbl_Version
    bool namenZeile = false; // grd_Messungen row 0: the logger keeps names
    std::vector<MesswertSpalte> kanaele = std::vector<MesswertSpalte>(1);
    QString loggerMeldung; // lbl_LoggerMeldung
    std::array<QString, LoggerZeilenMax> logger;
    int loggerZeilen = ZeileAufzeichnungen; // 7 with the recordings row
    int batterie = 0;                       // pb_Batterie, 0..100
    QString batterieText;                   // lbl_Batterie
    bool batterieWarnung = false;           // battery labels red
    bool uhrKnopf = false;                  // btn_Clock visible
    QString uhrGestellt;                    // lbl_UhrGestellt: when the clock key last set the clock
    QString keineDaten;                     // the data tab's "no data" label; empty: as it is
    bool aufzeichnungenTab = false;         // the "Recordings" tab is shown
};

// Captions of grd_Logger's rows (texts 901, 956, 907, 904, 905, 957, 601).
QString LoggerZeilenText(int zeile);
// Captions of grd_Messungen's rows (texts 914, 343, 343, 906).
QString MesswertZeilenText(int zeile);

// The extended-information grid (grd_Info): two caption columns, then one
// column per channel; eight rows.
struct InfoGitter {
    static constexpr int Zeilen = 8;
    std::vector<std::array<QString, Zeilen>> spalten; // caption columns 0 and 1, then the channels
    std::array<bool, Zeilen> zeileSichtbar{};
};
// From the document alone, so that it serves live and file windows: the
// display range of every channel, the measuring range where it differs, and
// the corrections or the pulse-counter scaling where they were read.
InfoGitter InfoErweitertTexte(const LoggerDokument& d);

// Interfaces (adapter modules) carry an ID whose top twelve bits are 381h or 981h.
bool IstSchnittstellenID(std::int32_t id);
// The decimal-coded ID of the preceding channel (05212350 -> 05212349).
std::int32_t VorigeKanalID(std::int32_t id);

class LiveLogger {
public:
    explicit LiveLogger(LoggerDokument& dokument);

    // The window's caption: title of its messages.
    QString titel;
    // A window of the automatic reading asks nothing and shows no message.
    bool automatisch = false;
    // The wait window while the logger is opened: bar in percent, caption.
    std::function<void(int prozent, const QString& beschriftung)> fortschritt;
    // Opening, after the properties are read: the window shows itself.
    std::function<void()> zeigen;
    // After every state read: the window recomputes its menus.
    std::function<void()> zustandGelesen;

    LiveLoggerStand stand;
    GeraeteAnzeige anzeige;
    GeraeteSchalter schalter;

    // The window's document, which every reading of this logger fills.
    LoggerDokument& dokument() { return d_; }
    const LoggerDokument& dokument() const { return d_; }

    // Identifies the logger at this address and reads its properties,
    // state and current values into the document. False when the window
    // cannot stay (FormSollEntladenWerden is then set).
    bool Oeffnen(std::int16_t adresse);

    // Channel count (back to the first channel when opened on a secondary
    // one), status, program, ID, memory, and each channel's address and
    // display configuration. Stops at the first unexpected error.
    bool LoggerIdentifizieren();
    // Interval, memory kind, names, the window's name, automatic clock
    // setting and the clock check. False after an error.
    bool LeseEigenschaften();
    // State, recordings, stored values, first and last value, battery.
    // Errors show only in the state label.
    void LeseLoggerZustand();
    // Unit and measuring-kind texts of every channel.
    void ZeigeEigenschaften();
    // grd_Logger's value column from the document.
    void ZeigeLoggerinfo();
    // The state text of state s with start information v; also sets
    // P_LoggerHalted.
    QString ZustandsText(std::int32_t s, double v);
    // The measuring range and corrections of every channel.
    bool Register_InfoErweitertLesen();

    // One poll: clock (read at most every 30 s), stored values every fourth
    // poll, the whole state every eleventh. False after the message that
    // the logger is lost.
    bool LeseEchtzeit();
    // The current value and status of every channel; false when the logger
    // does not answer.
    bool ZeigeMesswerte();
    // Sets the logger clock to the computer's (btn_Clock); not while logger
    // memory is read. False when nothing was set.
    bool UhrStellen();

    // ---- The settings tab (LiveLoggerEinstellungen.cpp) ----
    // Reads the alarm limits and delay, the altitude and (interfaces only)
    // the corrections of every channel, with a write of each value just read
    // telling whether it can be changed now, and the switches. Sets
    // EinstellungenGeladen; false after an error, which has been shown.
    bool Register_EinstellungenLesen();

private:
    std::int16_t adresse() const;

    // ---- The steps of LoggerIdentifizieren, each false after its error was shown ----
    // From the opened address back to the first channel, with its count.
    bool ersterKanalSuchen(std::int16_t& erste, std::int32_t& kanaele);
    // A system error in the status word is cleared when the user agrees;
    // `antwort` carries the answer from one channel to the next.
    bool systemfehlerPruefen(std::int16_t kanalAdresse, int& antwort, const QString& lesenSchritt,
                             const QString& ruecksetzenSchritt);
    bool programmkennungLesen(std::int16_t erste);
    // The ID with the type and version texts, recordings and memory size.
    bool kennungUndSpeicherLesen(std::int16_t erste, std::int32_t& id);
    // Channel k's address and display configuration.
    bool kanalLesen(std::int32_t k, std::int32_t kanalID);

    // The logger clock in local time: read, or extrapolated from the last
    // read within 30 s. Status -38 for a logger without clock.
    std::int16_t leseUhr(double& lokal);
    // Shows the clock read's outcome; false when the connection is lost.
    bool zeigeUhr(std::int16_t status, double lokal);
    bool schrittFehler(std::int16_t status, const QString& schritt);
    void meldung(const QString& text, int symbol, const QString& titelText);
    int frage(const QString& text, int knoepfe, int symbol, const QString& titelText);
    bool verloren();
    void zustandAbbrechen(std::int16_t status);
    void fortschrittMelden(int prozent);
    QString datensaetzeText(std::int32_t n) const;

    LoggerDokument& d_;
    QString oeffnenText_;
};
