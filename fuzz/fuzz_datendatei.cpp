// Feeds arbitrary bytes to every data file reader: none may crash, read out
// of bounds or size memory from an unchecked count, and a file they accept
// must give a document whose arrays match its header.
#include "documents/Datendatei.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const QByteArrayView inhalt(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const auto seite = groesse > 0 && (daten[0] & 1) ? AnsiCodepage::Windows1250 : AnsiCodepage::Windows1252;

    (void)DateiArtAusKopf(inhalt, QStringLiteral("x.pvf"));

    LoggerDokument logger;
    if (LeseLoggerDaten(inhalt, logger, seite).ok()) {
        const auto s = static_cast<std::size_t>(logger.P_Daten_Serien());
        const auto n = static_cast<std::size_t>(logger.P_Daten_Datensaetze());
        if (logger.Werte().size() != s * n || s > MaxDateiSerien) {
            std::abort();
        }
        // What was read must be writable again.
        if (LoggerDatenBytes(logger, seite).isEmpty()) {
            std::abort();
        }
    }

    FunktionsDatei funktion;
    if (LeseFunktionsDaten(inhalt, funktion, seite).ok()) {
        const auto s = static_cast<std::size_t>(funktion.kopf.P_Daten_Serien);
        const auto n = static_cast<std::size_t>(funktion.kopf.P_Daten_Datensaetze);
        if (funktion.werte.size() != s * n || funktion.serien.size() != s) {
            std::abort();
        }
    }

    LoggerDokument alt;
    if (LeseAltDaten(inhalt, alt, seite).ok() &&
        (alt.P_Daten_Serien() != 1 || alt.P_Daten_Datensaetze() > MaxAltDateiWerte)) {
        std::abort();
    }
    return 0;
}
