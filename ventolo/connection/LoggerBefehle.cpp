/*
 * Wraps the bus telegrams of the loggers in one function per command. Each call sends one telegram
 * through BusSenden, BusSendenText or busZugang().transmit: a target address, a command code, and
 * an in/out double and int32 that carry the argument and the reply. A non-negative status means
 * success, and only then are outputs copied back. Status -38 stands for an unsupported command and
 * is replaced by a default in some reads. Writes that go through the feedback helpers hand back
 * the value the logger kept, including after the adjusted-value status -44.
 */
#include "connection/LoggerBefehle.h"

#include "base/Globales.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"

#include <array>

namespace {

// One numeric telegram whose in/out arguments the caller does not need.
std::int16_t sende(std::int16_t adresse, std::int16_t befehl, double& wert, std::int32_t& zahl) {
    std::int16_t achtung = 0;
    // The attention flag is dropped here. Callers hand in locals and read wert or zahl back from
    // them after the call.
    return BusSenden(adresse, befehl, achtung, wert, zahl);
}

// Reads one integer reply from the int32 slot. On a negative status `ergebnis` keeps whatever it
// held before.
std::int16_t leseZahl(std::int16_t adresse, std::int16_t befehl, std::int32_t& ergebnis) {
    double wert = 0;
    std::int32_t zahl = 0;
    const std::int16_t status = sende(adresse, befehl, wert, zahl);
    if (status >= 0)
        ergebnis = zahl;
    return status;
}

// The same as leseZahl, but the reply is taken from the double slot.
std::int16_t leseWert(std::int16_t adresse, std::int16_t befehl, double& ergebnis) {
    double wert = 0;
    std::int32_t zahl = 0;
    const std::int16_t status = sende(adresse, befehl, wert, zahl);
    if (status >= 0)
        ergebnis = wert;
    return status;
}

// Sends `zahl` as the argument and discards any reply values; only the status reaches the caller.
std::int16_t schreibeZahl(std::int16_t adresse, std::int16_t befehl, std::int32_t zahl) {
    double wert = 0;
    return sende(adresse, befehl, wert, zahl);
}

// A write whose reply carries the value the logger accepted. The library
// answers -44 when that differs from what was sent but may leave the sent
// value in place; the logger keeps the nearest value it can hold, so that
// value is read back with the matching read command.
std::int16_t schreibeWertMitRueckmeldung(std::int16_t adresse, std::int16_t schreiben, std::int16_t lesen,
                                         double& wert) {
    double v = wert;
    std::int32_t zahl = 0;
    const std::int16_t status = sende(adresse, schreiben, v, zahl);
    if (status >= 0) {
        wert = v;
    } else if (status == -44) {
        double gespeichert = 0;
        // The read-back counts only when its status is exactly 0. Otherwise the value left in the
        // reply slot is used.
        wert = leseWert(adresse, lesen, gespeichert) == 0 ? gespeichert : v;
    }
    return status;
}

// The integer form of schreibeWertMitRueckmeldung. The sent number and the accepted one travel in
// the int32 slot, and the read-back likewise needs status 0.
std::int16_t schreibeZahlMitRueckmeldung(std::int16_t adresse, std::int16_t schreiben, std::int16_t lesen,
                                         std::int32_t& zahl) {
    double wert = 0;
    std::int32_t z = zahl;
    const std::int16_t status = sende(adresse, schreiben, wert, z);
    if (status >= 0) {
        zahl = z;
    } else if (status == -44) {
        std::int32_t gespeichert = 0;
        zahl = leseZahl(adresse, lesen, gespeichert) == 0 ? gespeichert : z;
    }
    return status;
}

// An optional code read: not supported is stored as -38 itself.
std::int16_t leseCodeOptional(std::int16_t adresse, std::int16_t befehl, std::int32_t& code) {
    const std::int16_t status = leseZahl(adresse, befehl, code);
    // Any other failure leaves `code` as it was.
    if (status == -38)
        code = -38;
    return status;
}

// Adds n to a number of `stellen` digits of base `basis` held in digits[0..stellen)
// (most significant first); returns the carry out of the top digit.
int addiereStellen(std::array<int, 8>& ziffern, int von, int bis, int basis, long long n) {
    // Works only on positions [von, bis), starting from the least significant end, and stops as
    // soon as the carry is zero. Example in base 10 with digits 3,9 and n=2: 9+2=11 stores 1 with
    // carry 1, then 3+1=4 with carry 0.
    long long uebertrag = n;
    for (int i = bis - 1; i >= von && uebertrag != 0; --i) {
        const long long summe = ziffern[size_t(i)] + uebertrag;
        ziffern[size_t(i)] = int(summe % basis);
        uebertrag = summe / basis;
    }
    return int(uebertrag);
}

} // namespace

// ---- Identification and structure -------------------------------------

std::int32_t KanalID(std::int32_t ersteID, int kanal) {
    // Channel 1, and any lower number, keeps the first ID unchanged.
    if (kanal <= 1)
        return ersteID;
    // Splits the 32-bit ID into 8 nibbles, with index 0 the most significant.
    std::array<int, 8> ziffern{};
    const std::uint32_t roh = std::uint32_t(ersteID);
    for (int i = 0; i < 8; ++i)
        ziffern[size_t(i)] = int((roh >> (4 * (7 - i))) & 0xF);
    // The trailing run of decimal digits counts in decimal; a carry out of it
    // goes on in hexadecimal through the leading digits.
    int erste = 8;
    // `erste` ends at the first nibble of the trailing run of values 0 to 9. If every nibble is at
    // most 9, erste is 0 and the whole ID counts in decimal.
    while (erste > 0 && ziffern[size_t(erste - 1)] <= 9)
        --erste;
    // Example: first ID 000A9999 and channel 2. The run 9999 plus 1 gives 0000 with carry 1, and
    // the hex part 000A plus 1 gives 000B, so the result is 000B0000. For 000A1298 and channel 3
    // the result is 000A1300.
    const int uebertrag = addiereStellen(ziffern, erste, 8, 10, kanal - 1);
    addiereStellen(ziffern, 0, erste, 16, uebertrag);
    // Packs the nibbles back together. The cast to int32 gives a negative number whenever the top
    // nibble is 8 or more, just as for the input.
    std::uint32_t ergebnis = 0;
    for (int i = 0; i < 8; ++i)
        ergebnis = (ergebnis << 4) | std::uint32_t(ziffern[size_t(i)]);
    return std::int32_t(ergebnis);
}

QString IDText(std::int32_t id) {
    // The unsigned cast prints a negative ID as its 32-bit pattern in 8 zero-padded upper-case hex
    // digits, for example 0x000A1300 as "000A1300".
    return QStringLiteral("%1").arg(std::uint32_t(id), 8, 16, QLatin1Char('0')).toUpper();
}

std::int16_t LeseID(std::int16_t adresse, std::int32_t& id) {
    return leseZahl(adresse, Befehl::ID, id);
}

std::int16_t SetzeAdresse(std::int16_t neueAdresse, std::int32_t id) {
    // The telegram goes to the new address and carries the module's ID as its argument.
    return schreibeZahl(neueAdresse, Befehl::AdresseSetzen, id);
}

std::int16_t LeseAdresseZuID(std::int32_t id, std::int16_t& adresse) {
    double wert = 0;
    std::int32_t zahl = id;
    // Broadcast to all addresses with the ID as the argument. On success the int32 reply holds the
    // address and is narrowed to 16 bits.
    const std::int16_t status = sende(Busadresse::Alle, Befehl::AdresseZuID, wert, zahl);
    if (status >= 0)
        adresse = std::int16_t(zahl);
    return status;
}

std::int16_t SondiereBus() {
    // The same command with argument -1. Only the status is returned.
    return schreibeZahl(Busadresse::Alle, Befehl::AdresseZuID, -1);
}

std::int16_t SondiereTessik(bool& tessikGefunden) {
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = -1;
    const std::int16_t status =
        busZugang().transmit(Busadresse::TessikProbe, Befehl::AdresseZuID, &achtung, &wert, &zahl);
    // Only statuses -23, -32 and -34 count as nothing found. Any other status, other errors
    // included, sets tessikGefunden.
    tessikGefunden = status != -23 && status != -32 && status != -34;
    return status;
}

std::int16_t LeseKanalzahl(std::int16_t adresse, std::int32_t& kanaele) {
    std::int32_t n = 0;
    const std::int16_t status = leseZahl(adresse, Befehl::Kanalzahl, n);
    // An unsupported command still returns -38 to the caller, but the count is set to one channel.
    // Any other failure leaves `kanaele` unchanged, and a reported 0 also becomes one channel.
    if (status == -38) {
        kanaele = 1;
    } else if (status >= 0) {
        // The count travels in one byte, so the -1 of a secondary channel
        // arrives as 255.
        if (n == 255 || n == -1)
            kanaele = SekundaerKanal;
        else
            kanaele = n == 0 ? 1 : n;
    }
    return status;
}

std::int16_t LeseProgrammkennung(std::int16_t adresse, Programmkennung& p) {
    double wert = 0;
    std::int32_t zahl = 0;
    // The version arrives in the double slot and the program code in the int32 slot.
    const std::int16_t status = sende(adresse, Befehl::Programmkennung, wert, zahl);
    if (status >= 0) {
        p.version = wert;
        p.kennung = zahl;
    }
    return status;
}

std::int16_t LeseMasterZustand(double& zustand) {
    // Uses the program-ID command at the master address, but keeps only the double part of the
    // reply.
    return leseWert(Busadresse::Master, Befehl::Programmkennung, zustand);
}

std::int16_t LeseAufzeichnungsanzahl(std::int16_t adresse, std::int32_t& anzahl) {
    return leseZahl(adresse, Befehl::Aufzeichnungen, anzahl);
}

std::int16_t LeseFreieAufzeichnungen(std::int16_t adresse, std::int32_t& frei) {
    return leseZahl(adresse, Befehl::FreieAufzeichnungen, frei);
}

std::int16_t LeseSpeichergroesse(std::int16_t adresse, bool mehrfach, std::int32_t& datensaetze) {
    const std::int16_t status =
        leseZahl(adresse, mehrfach ? Befehl::SpeichergroesseMehrfach : Befehl::Speichergroesse, datensaetze);
    if (status == -38)
        datensaetze = 0;
    return status;
}

// ---- Channel display configuration ------------------------------------

std::int16_t LeseDezimalpunkt(std::int16_t adresse, std::int32_t& dp) {
    return leseZahl(adresse, Befehl::Dezimalpunkt, dp);
}

std::int16_t LeseMessart(std::int16_t adresse, std::int32_t& messart) {
    return leseCodeOptional(adresse, Befehl::Messart, messart);
}

std::int16_t LeseAnzeigeMin(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::AnzeigeMin, wert);
}

std::int16_t LeseAnzeigeMax(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::AnzeigeMax, wert);
}

std::int16_t LeseEinheit(std::int16_t adresse, std::int32_t& einheit) {
    const std::int16_t status = leseZahl(adresse, Befehl::Einheit, einheit);
    // Clears only bit 15 of the reply, so 0x8005 becomes 5.
    if (status >= 0)
        einheit &= ~0x8000;
    return status;
}

std::int16_t SchreibeMessart(std::int16_t adresse, std::int32_t messart) {
    return schreibeZahl(adresse, Befehl::MessartSchreiben, messart);
}

std::int16_t SchreibeEinheit(std::int16_t adresse, std::int32_t einheit) {
    return schreibeZahl(adresse, Befehl::EinheitSchreiben, einheit);
}

std::int16_t SchreibeDezimalpunkt(std::int16_t adresse, std::int32_t dp) {
    return schreibeZahl(adresse, Befehl::DezimalpunktSchreiben, dp);
}

std::int16_t SchreibeAnzeigeMin(std::int16_t adresse, double& wert) {
    // `wert` comes back as the value the logger holds, as described for
    // schreibeWertMitRueckmeldung. The same holds for the other Schreibe functions that take a
    // reference.
    return schreibeWertMitRueckmeldung(adresse, Befehl::AnzeigeMinSchreiben, Befehl::AnzeigeMin, wert);
}

std::int16_t SchreibeAnzeigeMax(std::int16_t adresse, double& wert) {
    return schreibeWertMitRueckmeldung(adresse, Befehl::AnzeigeMaxSchreiben, Befehl::AnzeigeMax, wert);
}

// ---- Measuring range and corrections ----------------------------------

std::int16_t LeseMessbereichMin(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::MessbereichMin, wert);
}

std::int16_t LeseMessbereichMax(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::MessbereichMax, wert);
}

std::int16_t LeseMessbereichEinheit(std::int16_t adresse, std::int32_t& einheit) {
    return leseZahl(adresse, Befehl::MessbereichEinheit, einheit);
}

std::int16_t LeseMessbereichDP(std::int16_t adresse, std::int32_t& dp) {
    return leseZahl(adresse, Befehl::MessbereichDP, dp);
}

std::int16_t LeseMessbereichMessart(std::int16_t adresse, std::int32_t& messart) {
    return leseCodeOptional(adresse, Befehl::MessbereichMessart, messart);
}

std::int16_t LeseOffsetKorrektur(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::Offset, wert);
}

std::int16_t SchreibeOffsetKorrektur(std::int16_t adresse, double& wert) {
    return schreibeWertMitRueckmeldung(adresse, Befehl::OffsetSchreiben, Befehl::Offset, wert);
}

std::int16_t LeseZaehlzeitraum(std::int16_t adresse, double& sekunden) {
    double wert = 0;
    // Reads through the offset command; the period is the reply plus 2048. For example, a reply of
    // -2018 gives 30 seconds.
    const std::int16_t status = leseWert(adresse, Befehl::Offset, wert);
    if (status >= 0)
        sekunden = wert + 2048;
    return status;
}

std::int16_t LeseSteigungKorrektur(std::int16_t adresse, double& prozent) {
    return leseWert(adresse, Befehl::Steigung, prozent);
}

std::int16_t SchreibeSteigungKorrektur(std::int16_t adresse, double& prozent) {
    return schreibeWertMitRueckmeldung(adresse, Befehl::SteigungSchreiben, Befehl::Steigung, prozent);
}

std::int16_t LesePulse(std::int16_t adresse, std::int32_t& pulse) {
    return leseZahl(adresse, Befehl::Pulse, pulse);
}

std::int16_t LeseHoehe(std::int16_t adresse, std::int32_t& meter) {
    return leseZahl(adresse, Befehl::Hoehe, meter);
}

std::int16_t SchreibeHoehe(std::int16_t adresse, std::int32_t& meter) {
    // An altitude the logger adjusts comes back in `meter`, read back with the altitude read
    // command.
    return schreibeZahlMitRueckmeldung(adresse, Befehl::HoeheSchreiben, Befehl::Hoehe, meter);
}

// ---- Alarms --------------------------------------------------------------

std::int16_t LeseAlarmUnten(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::AlarmUnten, wert);
}

std::int16_t LeseAlarmOben(std::int16_t adresse, double& wert) {
    return leseWert(adresse, Befehl::AlarmOben, wert);
}

std::int16_t LeseAlarmVerzoegerung(std::int16_t adresse, std::int32_t& verzoegerung) {
    return leseZahl(adresse, Befehl::AlarmVerzoegerung, verzoegerung);
}

std::int16_t SchreibeAlarmUnten(std::int16_t adresse, double& wert) {
    return schreibeWertMitRueckmeldung(adresse, Befehl::AlarmUntenSchreiben, Befehl::AlarmUnten, wert);
}

std::int16_t SchreibeAlarmOben(std::int16_t adresse, double& wert) {
    return schreibeWertMitRueckmeldung(adresse, Befehl::AlarmObenSchreiben, Befehl::AlarmOben, wert);
}

std::int16_t SchreibeAlarmVerzoegerung(std::int16_t adresse, std::int32_t& verzoegerung) {
    return schreibeZahlMitRueckmeldung(adresse, Befehl::AlarmVerzoegerungSchreiben, Befehl::AlarmVerzoegerung,
                                       verzoegerung);
}

std::int16_t LeseStatuswort(std::int16_t adresse, std::int32_t& statuswort) {
    return leseZahl(adresse, Befehl::Statuswort, statuswort);
}

std::int16_t SchreibeStatuswort(std::int16_t adresse, std::int32_t statuswort) {
    return schreibeZahl(adresse, Befehl::StatuswortSchreiben, statuswort);
}

std::int16_t QuittiereAlarm(std::int16_t adresse) {
    // Acknowledges by writing a status word of 0.
    return SchreibeStatuswort(adresse, 0);
}

std::int16_t LoescheSystemfehler(std::int16_t adresse, std::int32_t statuswort) {
    // Expects the status word as it was read, with SystemfehlerBit set. Subtracting then clears
    // only that bit, and every other bit is written back as it was.
    return SchreibeStatuswort(adresse, statuswort - SystemfehlerBit);
}

std::int16_t LeseMesswert(std::int16_t adresse, Messwert& m) {
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    const std::int16_t status = BusSenden(adresse, Befehl::Messwert, achtung, wert, zahl);
    // `m` is reset and filled from the reply even when the status is negative.
    m = Messwert{};
    m.wert = wert;
    m.dezimalstellen = zahl;
    m.achtung = achtung != 0;
    // The attention flag means the module also has a status to report.
    if (m.achtung && (status >= 0 || status == -36))
        m.statuswortStatus = LeseStatuswort(adresse, m.statuswort);
    return status;
}

// ---- Configuration flags ------------------------------------------------

std::int16_t LeseKonfigFlag(std::int16_t adresse, KonfigFlag flag, bool& gesetzt) {
    // The flag number travels in the double slot. A reply of exactly 1 in the int32 slot means
    // set; any other value means not set.
    double wert = double(flag);
    std::int32_t zahl = 0;
    const std::int16_t status = sende(adresse, Befehl::FlagLesen, wert, zahl);
    if (status >= 0)
        gesetzt = zahl == 1;
    return status;
}

std::int16_t SchreibeKonfigFlag(std::int16_t adresse, KonfigFlag flag, bool& gesetzt) {
    double wert = double(flag);
    // The wanted state goes out as 1 or 0, and `gesetzt` is updated to what the logger echoes.
    std::int32_t zahl = gesetzt ? 1 : 0;
    const std::int16_t status = sende(adresse, Befehl::FlagSchreiben, wert, zahl);
    if (status >= 0)
        gesetzt = zahl == 1;
    return status;
}

std::int16_t LeseRingspeicher(std::int16_t adresse, bool& ring) {
    const std::int16_t status = LeseKonfigFlag(adresse, KonfigFlag::Ringspeicher, ring);
    // A logger without this flag counts as a ring memory, and the call reports success with status
    // 0.
    if (status == -38) {
        ring = true;
        return 0;
    }
    return status;
}

// ---- Recording control and memory ---------------------------------------

std::int16_t LeseZustand(std::int16_t adresse, LoggerZustand& z) {
    double wert = 0;
    std::int32_t zahl = 0;
    const std::int16_t status = sende(adresse, Befehl::Zustand, wert, zahl);
    if (status >= 0) {
        // The state code comes from the int32 slot and the start information from the double slot.
        z.zustand = zahl;
        z.startInfo = wert;
    }
    return status;
}

std::int16_t SetzeZustand(std::int16_t adresse, std::int32_t zustand, double argument) {
    std::int32_t zahl = zustand;
    // The state code goes in the int32 slot and its argument in the double slot.
    return sende(adresse, Befehl::ZustandSetzen, argument, zahl);
}

std::int16_t StoppeAufzeichnung(std::int16_t adresse) {
    return SetzeZustand(adresse, LoggerZustandCode::Gestoppt, 0);
}

std::int16_t LoescheSpeicher(std::int16_t adresse) {
    return SetzeZustand(adresse, LoggerZustandCode::Speicherloeschen, 0);
}

std::int16_t StarteAufzeichnung(std::int16_t adresse, std::int32_t startArt, std::int32_t minuten) {
    // Only the three start kinds are sent. Any other value returns -33 with no telegram.
    if (startArt != LoggerZustandCode::StartNachAlarm && startArt != LoggerZustandCode::StartExtern &&
        startArt != LoggerZustandCode::StartZeit)
        return -33;
    // The minutes travel as the double argument of the state change.
    return SetzeZustand(adresse, startArt, double(minuten));
}

std::int16_t LeseIntervall(std::int16_t adresse, std::int32_t& sekunden) {
    return leseZahl(adresse, Befehl::Intervall, sekunden);
}

std::int16_t SchreibeIntervall(std::int16_t adresse, std::int32_t& sekunden) {
    return schreibeZahlMitRueckmeldung(adresse, Befehl::IntervallSchreiben, Befehl::Intervall, sekunden);
}

std::int16_t LeseDatensaetze(std::int16_t adresse, std::int32_t& anzahl) {
    return leseZahl(adresse, Befehl::Datensaetze, anzahl);
}

std::int16_t LeseLetzteZeit(std::int16_t adresse, double& zeit) {
    return leseWert(adresse, Befehl::LetzteZeit, zeit);
}

std::int16_t SetzeStartzeit(std::int16_t adresse, double startzeit, std::int32_t minuten) {
    // Both arguments are passed by value, so whatever the reply puts in them is discarded.
    return sende(adresse, Befehl::StartzeitSetzen, startzeit, minuten);
}

std::int16_t LeseUhr(std::int16_t adresse, double& zeit) {
    return leseWert(adresse, Befehl::Uhr, zeit);
}

std::int16_t StelleUhr(std::int16_t adresse, double standardzeit) {
    std::int32_t zahl = 0;
    return sende(adresse, Befehl::UhrStellen, standardzeit, zahl);
}

std::int16_t StelleUhrJetzt(std::int16_t adresse) {
    // Converts the current local time to logger time before setting the clock.
    return StelleUhr(adresse, LokalZuLoggerzeit(JetztOle()));
}

std::int16_t LeseBatterie(std::int16_t adresse, std::int32_t& prozent) {
    const std::int16_t status = leseZahl(adresse, Befehl::Batterie, prozent);
    // Clears bit 15 of the reply, as LeseEinheit does.
    if (status >= 0)
        prozent &= ~0x8000;
    return status;
}

std::int16_t SetzeLesePosition(std::int16_t adresse, std::int32_t position) {
    // Uses the same command as PositioniereLesezeiger but discards the reply.
    return schreibeZahl(adresse, Befehl::LesePosition, position);
}

std::int16_t PositioniereLesezeiger(std::int16_t adresse, std::int32_t& offset) {
    double wert = 0;
    std::int32_t zahl = offset;
    // The int32 reply to the position command replaces `offset` only on success.
    const std::int16_t status = sende(adresse, Befehl::LesePosition, wert, zahl);
    if (status >= 0)
        offset = zahl;
    return status;
}

std::int16_t WaehleAufzeichnung(std::int16_t adresse, std::int32_t index) {
    return schreibeZahl(adresse, Befehl::AufzeichnungWaehlen, index);
}

std::int16_t LeseAufzeichnungsInfo(std::int16_t adresse, AufzeichnungsInfo& info) {
    std::array<double, 4> feld{};
    std::int16_t achtung = 0;
    // Passes the first element of a four-double array, with its length in `zahl`, so the reply can
    // fill it. Elements 0 to 2 become the record count, the end time and the interval.
    std::int32_t zahl = std::int32_t(feld.size());
    const std::int16_t status = BusSenden(adresse, Befehl::AufzeichnungsInfo, achtung, feld[0], zahl);
    if (status >= 0) {
        info.datensaetze = feld[0];
        info.endzeit = feld[1];
        info.intervall = feld[2];
    }
    return status;
}

std::int16_t LeseBlock(std::int16_t adresse, std::int32_t start, std::int32_t anzahl,
                       std::vector<double>& werte) {
    werte.clear();
    // A count outside 0 to MaxBlockWerte returns -46 without sending, and `werte` stays empty.
    if (anzahl < 0 || anzahl > MaxBlockWerte)
        return -46;
    // The library fills the array from its first element, which carries the
    // start index in; it needs room for at least one value.
    std::vector<double> feld(size_t(std::max(anzahl, 1)), 0.0);
    feld[0] = double(start);
    std::int16_t achtung = 0;
    std::int32_t zahl = anzahl;
    const std::int16_t status = busZugang().transmit(adresse, Befehl::Block, &achtung, feld.data(), &zahl);
    if (status >= 0) {
        // Copies the number of values the reply reports, limited to 0 to anzahl. A request for 10
        // with a reported 12 copies 10. A request for 0 copies nothing, even though the buffer has
        // one element.
        const auto geliefert = size_t(std::clamp(zahl, 0, anzahl));
        werte.assign(feld.begin(), feld.begin() + std::ptrdiff_t(geliefert));
    }
    return status;
}

// ---- Search and system ---------------------------------------------------

std::int16_t SendeBusRuecksetzen() {
    // The bus reset command here goes to all addresses. The next two functions send the same
    // command to the master and to the assignment address.
    return schreibeZahl(Busadresse::Alle, Befehl::BusRuecksetzen, 0);
}

std::int16_t StarteSysteminitialisierung() {
    return schreibeZahl(Busadresse::Master, Befehl::BusRuecksetzen, 0);
}

std::int16_t VerwerfeAdresszuordnung() {
    return schreibeZahl(Busadresse::Zuordnung, Befehl::BusRuecksetzen, 0);
}

void SendeErstesTelegramm() {
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    // Asks address 1 for a measurement and ignores the result entirely; no status is returned.
    busZugang().transmit(1, Befehl::Messwert, &achtung, &wert, &zahl);
}

// ---- Text commands -------------------------------------------------------

std::int16_t LeseName(std::int16_t adresse, QString& name) {
    std::int16_t achtung = 0;
    std::int16_t laenge = 0;
    QString text;
    const std::int16_t status = BusSendenText(adresse, TextBefehl::NameLesen, achtung, text, laenge);
    // On failure `name` is left unchanged. Any non-negative status is reported as 0.
    if (status < 0)
        return status;
    name = text;
    return 0;
}

std::int16_t SchreibeName(std::int16_t adresse, QString& name) {
    std::int16_t achtung = 0;
    std::int16_t laenge = 0;
    // The name is cut to MaxNamensLaenge characters before sending. Afterwards `name` holds the
    // text as the call left it.
    QString text = name.left(MaxNamensLaenge);
    const std::int16_t status = BusSendenText(adresse, TextBefehl::NameSchreiben, achtung, text, laenge);
    if (status < 0)
        return status;
    name = text;
    return 0;
}
