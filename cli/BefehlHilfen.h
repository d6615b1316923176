#pragma once

// What several commands share: their options, the open port and the bus
// search, Ctrl-C, and reading and writing data files.

#include "Befehle.h"
#include "Cli.h"
#include "connection/BusSuche.h"
#include "documents/DateiFehler.h"

#include <QCommandLineParser>
#include <QString>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LoggerDokument;
struct FunktionsDatei;

// A text for the output streams.
std::string StdText(const QString& text);

// ---- options ---------------------------------------------------------------------------------------

// A number option that must be present (or has a default) and lie in a range;
// nullopt after a message when it is missing or wrong.
std::optional<int> GanzeZahl(const QCommandLineParser& p, const QString& name, std::optional<int> vorgabe,
                             int min, int max, std::ostream& fehler);

// A time option in local time (2026-12-01T06:00[:ss]) as an OLE date; 0.0
// when it is not given; nullopt after a message when it is malformed.
std::optional<double> ZeitOption(const QCommandLineParser& p, const QString& name, std::ostream& fehler);

// Parses a command's options and checks that `positionale` arguments follow
// the command; false after a message when they are wrong.
bool LeseBefehlszeile(QCommandLineParser& p, const QStringList& argumente, std::ostream& fehler,
                      qsizetype positionale);

// ---- the bus ---------------------------------------------------------------------------------------

// The port stays open for the life of the object.
class OffenerPort {
public:
    OffenerPort() = default;
    ~OffenerPort();
    OffenerPort(const OffenerPort&) = delete;
    OffenerPort& operator=(const OffenerPort&) = delete;

    std::int16_t oeffne(int port, int baud, int wandler);
    int wandler() const { return wandler_; }

private:
    bool offen_ = false;
    int wandler_ = 0;
};

// The options that name the port: --port, --baud, --converter.
void BusOptionen(QCommandLineParser& p);

// Opens the port the options name; false after a message when that fails,
// with the exit status in `status`.
bool OeffnePort(const QCommandLineParser& p, OffenerPort& port, Ausgaben& a, int& status);

// The search of the open-loggers dialog; nullopt after a message when it failed.
std::optional<std::vector<BusFund>> SucheBusModule(int wandler, bool voll, bool alleAdressen, Ausgaben& a);

// ---- stopping --------------------------------------------------------------------------------------

// Set by Ctrl-C (and by SIGTERM where a command asks for it).
extern volatile std::sig_atomic_t g_unterbrochen;

extern "C" void Unterbrechen(int signalNummer);

// Ctrl-C during a reading stops it after the block under way.
class Unterbrechung {
public:
    Unterbrechung();
    ~Unterbrechung();
    Unterbrechung(const Unterbrechung&) = delete;
    Unterbrechung& operator=(const Unterbrechung&) = delete;

private:
    void (*vorher_)(int) = SIG_DFL;
};

// ---- data files ------------------------------------------------------------------------------------

enum class Dateiinhalt { Keiner, Logger, Funktion };

// Reads a data file the way the program opens one: a file of derived series
// (a function window's) into `funktion`, any other as a logger file into
// `dokument`. Returns Keiner after the messages have said what went wrong and
// a last line "<befehl>: <pfad> <nichtGetan>".
Dateiinhalt LeseDatendatei(const QString& pfad, LoggerDokument& dokument, FunktionsDatei& funktion,
                           const char* befehl, const char* nichtGetan, Ausgaben& a);

// Saves a logger document as a data file in the current layout, so that a
// failure leaves an old file as it was.
DateiFehler SpeichereLoggerDatei(const LoggerDokument& dokument, const QString& ziel);
