#pragma once

// The vocabulary of logger commands: one function per command the program
// sends, with the arguments put where the logger expects them and the
// replies decoded. Every function returns the library status (0 success,
// negative error, -38 "not supported" for optional commands) and leaves the
// messages to its callers. Telegrams go through BusSenden/BusSendenText
// (retries of a remote connection) unless noted.

#include <QString>
#include <cstdint>
#include <vector>

// Special bus addresses.
namespace Busadresse {
inline constexpr std::int16_t Alle = 255;         // any module answers
inline constexpr std::int16_t Master = 254;       // the Varnok system master
inline constexpr std::int16_t Zuordnung = 251;    // address assignment by ID
inline constexpr std::int16_t Werk = 0;           // modules never given an address
inline constexpr std::int16_t TessikProbe = 4092; // low byte 252, high byte 15
} // namespace Busadresse

// Command numbers of DXTransmit as the loggers understand them.
namespace Befehl {
enum : std::int16_t {
    Messwert = 0,
    Statuswort = 3,
    ID = 12,
    AdresseSetzen = 13,
    AdresseZuID = 14,
    AlarmUnten = 22,
    AlarmOben = 23,
    AlarmVerzoegerung = 24,
    FlagLesen = 32,
    StatuswortSchreiben = 100,
    AlarmUntenSchreiben = 102,
    AlarmObenSchreiben = 103,
    AlarmVerzoegerungSchreiben = 104,
    FlagSchreiben = 160,
    MessbereichMin = 176,
    MessbereichMax = 177,
    MessbereichEinheit = 178,
    MessbereichDP = 179,
    MessbereichMessart = 180,
    MessartSchreiben = 191,
    AnzeigeMinSchreiben = 192,
    AnzeigeMaxSchreiben = 193,
    EinheitSchreiben = 194,
    DezimalpunktSchreiben = 195,
    Messart = 199,
    AnzeigeMin = 200,
    AnzeigeMax = 201,
    Einheit = 202,
    Batterie = 203,
    Dezimalpunkt = 204,
    Kanalzahl = 208,
    Steigung = 214,
    SteigungSchreiben = 215,
    Offset = 216,
    OffsetSchreiben = 217,
    Pulse = 218,
    Hoehe = 220,
    HoeheSchreiben = 221,
    Block = 224,
    Intervall = 225,
    IntervallSchreiben = 226,
    ZustandSetzen = 227,
    Datensaetze = 228,
    Zustand = 229,
    LesePosition = 230,
    LetzteZeit = 231,
    StartzeitSetzen = 232,
    Uhr = 233,
    UhrStellen = 234,
    Speichergroesse = 236,
    Aufzeichnungen = 237,
    AufzeichnungWaehlen = 238,
    // The selected recording's data sets, end time and interval come decoded
    // only from the headed form of the memory block (239 alone gives raw words).
    AufzeichnungsInfo = 263,
    BusRuecksetzen = 240,
    Programmkennung = 254,
    FreieAufzeichnungen = 262,
    SpeichergroesseMehrfach = 264,
};
} // namespace Befehl

// Text commands of DXTransmitString.
namespace TextBefehl {
enum : std::int16_t { NameLesen = 1, NameSchreiben = 2 };
}

// Configuration flags, addressed by number.
enum class KonfigFlag : std::int16_t {
    AlarmHalten = 0,          // an alarm is held after its condition has gone
    Hoehenkorrektur = 32,     // sea-level correction (on the altitude channel)
    TastenStoppGesperrt = 47, // the logger's keys cannot stop the recording
    NichtStoppbar = 48,       // the PC cannot stop or restart the recording
    Ringspeicher = 49,        // the oldest values are overwritten
};

// States of command 229/227.
namespace LoggerZustandCode {
enum : std::int32_t {
    Gestoppt = 0,
    Aufzeichnung = 1,
    StartNachAlarm = 2,
    StartExtern = 4,
    StartZeit = 6,
    Speicherloeschen = 7, // written with 227: clear the memory
    Angehalten = 7,       // read with 229: the memory is full, the logger halted
};
}

// Bit 12 of the status word: the system error "Fe 7".
inline constexpr std::int32_t SystemfehlerBit = 0x1000;
// A value of command 0 above this is an error value 100000000 + n.
inline constexpr double MesswertFehlerGrenze = 13056.0;
inline constexpr double BibliothekFehlerwert = 100000000.0;
// The same error in recorded data and documents is 16352 + n.
inline constexpr double GespeicherterFehlerwertBasis = 16352.0;

// ---- Identification and structure (the logger's first channel) ----------

// The ID of channel k (1-based) of a logger whose first channel has ersteID:
// the serial part is decimal-coded, so the hexadecimal digits count in
// decimal. Digits that are not decimal (a type byte A..F) keep counting in
// hexadecimal.
std::int32_t KanalID(std::int32_t ersteID, int kanal);
// Bits 20 to 27: the device type byte.
inline int TypByte(std::int32_t id) {
    return int((std::uint32_t(id) >> 20) & 0xFF);
}
// 8 hexadecimal digits with leading zeros, upper case.
QString IDText(std::int32_t id);

std::int16_t LeseID(std::int16_t adresse, std::int32_t& id);
// Command 13 to the address the module with this ID shall take (or 251).
std::int16_t SetzeAdresse(std::int16_t neueAdresse, std::int32_t id);
// Command 14 to 255: the address of the module with this ID.
std::int16_t LeseAdresseZuID(std::int32_t id, std::int16_t& adresse);
// Command 14 to 255 with ID -1: wakes the modules and checks the line.
std::int16_t SondiereBus();
// Command 14 with ID -1 to 4092, sent directly: any status but -23, -32 and
// -34 means a Tessik system unit answered.
std::int16_t SondiereTessik(bool& tessikGefunden);

// Command 208: 0 counts as one channel; -1 (one byte 255 on the bus) marks a
// secondary channel of a multi-channel logger. Not supported (-38): one channel.
std::int16_t LeseKanalzahl(std::int16_t adresse, std::int32_t& kanaele);
inline constexpr std::int32_t SekundaerKanal = -1;

// Command 254: version in tenths (52 is 5.2) and program identifier.
struct Programmkennung {
    double version = 0;
    std::int32_t kennung = 0;
};
std::int16_t LeseProgrammkennung(std::int16_t adresse, Programmkennung& p);
// Command 254 to 254: state of the Varnok system master.
std::int16_t LeseMasterZustand(double& zustand);
// The master can initialise the system only when it answered with 16 or more.
inline bool MasterInitialisierbar(std::int16_t status, double zustand) {
    return status >= 0 && zustand >= 16;
}

// Command 237; success marks a logger keeping several recordings.
std::int16_t LeseAufzeichnungsanzahl(std::int16_t adresse, std::int32_t& anzahl);
// Command 262 (multi-recording loggers).
std::int16_t LeseFreieAufzeichnungen(std::int16_t adresse, std::int32_t& frei);
// Command 264 for a multi-recording logger, else 236 (optional): memory
// size in data sets; 0 when not supported (status -38 is passed back).
std::int16_t LeseSpeichergroesse(std::int16_t adresse, bool mehrfach, std::int32_t& datensaetze);

// ---- Channel display configuration (the channel's own address) ------------

std::int16_t LeseDezimalpunkt(std::int16_t adresse, std::int32_t& dp);
// Optional; not supported stores -38 (shown as "---").
std::int16_t LeseMessart(std::int16_t adresse, std::int32_t& messart);
std::int16_t LeseAnzeigeMin(std::int16_t adresse, double& wert);
std::int16_t LeseAnzeigeMax(std::int16_t adresse, double& wert);
// Optional; bit 15 (a flag) cleared.
std::int16_t LeseEinheit(std::int16_t adresse, std::int32_t& einheit);
std::int16_t SchreibeMessart(std::int16_t adresse, std::int32_t messart);
std::int16_t SchreibeEinheit(std::int16_t adresse, std::int32_t einheit);
std::int16_t SchreibeDezimalpunkt(std::int16_t adresse, std::int32_t dp);
// The value becomes what the logger accepted (see the writes below).
std::int16_t SchreibeAnzeigeMin(std::int16_t adresse, double& wert);
std::int16_t SchreibeAnzeigeMax(std::int16_t adresse, double& wert);

// ---- Measuring range and corrections (channel address; optional) ---------

std::int16_t LeseMessbereichMin(std::int16_t adresse, double& wert);
std::int16_t LeseMessbereichMax(std::int16_t adresse, double& wert);
std::int16_t LeseMessbereichEinheit(std::int16_t adresse, std::int32_t& einheit);
std::int16_t LeseMessbereichDP(std::int16_t adresse, std::int32_t& dp);
// Not supported stores -38.
std::int16_t LeseMessbereichMessart(std::int16_t adresse, std::int32_t& messart);
std::int16_t LeseOffsetKorrektur(std::int16_t adresse, double& wert);
std::int16_t SchreibeOffsetKorrektur(std::int16_t adresse, double& wert);
// Pulse counters (type byte 32h) answer command 216 with the counting time
// span minus 2048 seconds.
inline constexpr int TypBytePulszaehler = 0x32;
std::int16_t LeseZaehlzeitraum(std::int16_t adresse, double& sekunden);
std::int16_t LeseSteigungKorrektur(std::int16_t adresse, double& prozent);
std::int16_t SchreibeSteigungKorrektur(std::int16_t adresse, double& prozent);
std::int16_t LesePulse(std::int16_t adresse, std::int32_t& pulse);
// Success marks the channel that carries the altitude.
std::int16_t LeseHoehe(std::int16_t adresse, std::int32_t& meter);
std::int16_t SchreibeHoehe(std::int16_t adresse, std::int32_t& meter);

// ---- Alarms (channel address; optional) ------------------------------------

std::int16_t LeseAlarmUnten(std::int16_t adresse, double& wert);
std::int16_t LeseAlarmOben(std::int16_t adresse, double& wert);
std::int16_t LeseAlarmVerzoegerung(std::int16_t adresse, std::int32_t& verzoegerung);
// Writes with read-back. -44 means the logger stored the nearest value it
// can hold; the argument then holds that stored value (read back from the
// logger when the library did not deliver it) and the status stays -44.
std::int16_t SchreibeAlarmUnten(std::int16_t adresse, double& wert);
std::int16_t SchreibeAlarmOben(std::int16_t adresse, double& wert);
std::int16_t SchreibeAlarmVerzoegerung(std::int16_t adresse, std::int32_t& verzoegerung);

std::int16_t LeseStatuswort(std::int16_t adresse, std::int32_t& statuswort);
std::int16_t SchreibeStatuswort(std::int16_t adresse, std::int32_t statuswort);
inline bool HatSystemfehler(std::int32_t statuswort) {
    return (statuswort & SystemfehlerBit) != 0;
}
// Writing 0 releases a held alarm.
std::int16_t QuittiereAlarm(std::int16_t adresse);
// Writing the status word minus 4096 clears the system error "Fe 7".
std::int16_t LoescheSystemfehler(std::int16_t adresse, std::int32_t statuswort);

// Command 0, and command 3 after it when the reply carried the attention flag.
struct Messwert {
    double wert = 0;
    std::int32_t dezimalstellen = 0;
    bool achtung = false;
    std::int16_t statuswortStatus = 0; // status of command 3; not read without attention
    std::int32_t statuswort = 0;

    // An error value 100000000 + n (the read then returns -36).
    bool istFehlerwert() const { return wert > MesswertFehlerGrenze; }
    // The same error as recorded data stores it: 16352 + n.
    double gespeicherterFehlerwert() const {
        return wert - BibliothekFehlerwert + GespeicherterFehlerwertBasis;
    }
};
std::int16_t LeseMesswert(std::int16_t adresse, Messwert& m);

// ---- Configuration flags (first channel; flag 32 on the altitude channel) -

std::int16_t LeseKonfigFlag(std::int16_t adresse, KonfigFlag flag, bool& gesetzt);
// The logger's answer (the state now set) comes back in gesetzt.
std::int16_t SchreibeKonfigFlag(std::int16_t adresse, KonfigFlag flag, bool& gesetzt);
// Flag 49; a logger that cannot report it (-38) has ring memory: that is an
// answer, so the status is then 0.
std::int16_t LeseRingspeicher(std::int16_t adresse, bool& ring);

// ---- Recording control and memory (first channel) --------------------------

struct LoggerZustand {
    std::int32_t zustand = 0;
    double startInfo = 0; // start time or minutes until the start (per logger kind)
};
std::int16_t LeseZustand(std::int16_t adresse, LoggerZustand& z);
// Command 227 with a new state and its argument.
std::int16_t SetzeZustand(std::int16_t adresse, std::int32_t zustand, double argument);
std::int16_t StoppeAufzeichnung(std::int16_t adresse);
std::int16_t LoescheSpeicher(std::int16_t adresse);
// startArt 2 (after an alarm), 4 (external), 6 (timed), minutes until the
// start. -38 from a multi-recording logger: its memory is full.
std::int16_t StarteAufzeichnung(std::int16_t adresse, std::int32_t startArt, std::int32_t minuten);

std::int16_t LeseIntervall(std::int16_t adresse, std::int32_t& sekunden);
// The argument becomes the interval the logger accepted.
std::int16_t SchreibeIntervall(std::int16_t adresse, std::int32_t& sekunden);
std::int16_t LeseDatensaetze(std::int16_t adresse, std::int32_t& anzahl);
// Real-time loggers: time of the newest value, or the planned start while
// waiting (OLE date, standard time).
std::int16_t LeseLetzteZeit(std::int16_t adresse, double& zeit);
// Real-time loggers before a timed start.
std::int16_t SetzeStartzeit(std::int16_t adresse, double startzeit, std::int32_t minuten);
// Any failure marks a logger without clock.
std::int16_t LeseUhr(std::int16_t adresse, double& zeit);
// zeit in local standard time.
std::int16_t StelleUhr(std::int16_t adresse, double standardzeit);
// The program clock's now, converted to standard time.
std::int16_t StelleUhrJetzt(std::int16_t adresse);
// Percent; bit 15 (a flag) cleared.
std::int16_t LeseBatterie(std::int16_t adresse, std::int32_t& prozent);

// -1 resets the read position, a negative n moves it back by n values.
std::int16_t SetzeLesePosition(std::int16_t adresse, std::int32_t position);
inline std::int16_t RuecksetzeLesePosition(std::int16_t adresse) {
    return SetzeLesePosition(adresse, -1);
}
// Points the read position `offset` values back from the newest one; offset
// becomes the position the logger took (it may hold fewer values).
std::int16_t PositioniereLesezeiger(std::int16_t adresse, std::int32_t& offset);
// Recording index from 0; -1 selects all.
std::int16_t WaehleAufzeichnung(std::int16_t adresse, std::int32_t index);

struct AufzeichnungsInfo {
    double datensaetze = 0;
    double endzeit = 0;   // OLE date
    double intervall = 0; // seconds
};
std::int16_t LeseAufzeichnungsInfo(std::int16_t adresse, AufzeichnungsInfo& info);

// Block read: `anzahl` (at most 255) values from index `start`, sent
// directly (the memory read keeps its own retry rule). werte receives the
// values delivered.
inline constexpr std::int32_t MaxBlockWerte = 255;
std::int16_t LeseBlock(std::int16_t adresse, std::int32_t start, std::int32_t anzahl,
                       std::vector<double>& werte);

// ---- Search and system ---------------------------------------------------

// Command 240 to 255: before and after a search, and when fast search is off.
std::int16_t SendeBusRuecksetzen();
// Command 240 to 254: starts the Varnok master's system initialisation.
std::int16_t StarteSysteminitialisierung();
// Command 240 to 251: an address assignment is abandoned.
std::int16_t VerwerfeAdresszuordnung();
// The first telegram after a dial (command 0 to address 1), sent directly;
// its result does not matter.
void SendeErstesTelegramm();

// ---- Text commands -----------------------------------------------------

// -38: the logger keeps no names.
std::int16_t LeseName(std::int16_t adresse, QString& name);
// A logger keeps 16 characters; name becomes what the logger took back.
inline constexpr int MaxNamensLaenge = 16;
std::int16_t SchreibeName(std::int16_t adresse, QString& name);
