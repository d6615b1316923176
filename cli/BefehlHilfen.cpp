#include "BefehlHilfen.h"

#include "base/OleDatum.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/PortZugriff.h"
#include "documents/AtomareDatei.h"
#include "documents/Codepage.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "dxlink32.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

std::string StdText(const QString& text) {
    return text.toStdString();
}

// ---- options ---------------------------------------------------------------------------------------

std::optional<double> ZeitOption(const QCommandLineParser& p, const QString& name, std::ostream& fehler) {
    if (!p.isSet(name)) {
        return 0.0;
    }
    const QString text = p.value(name).trimmed();
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2})?$"));
    if (!t.isValid() || !form.match(text).hasMatch()) {
        fehler << "--" << StdText(name)
               << " must be a local time like 2026-12-01T06:00 or 2026-12-01T06:00:30, not \""
               << StdText(text) << "\"\n";
        return std::nullopt;
    }
    return ZuOleDatum(t);
}

std::optional<int> GanzeZahl(const QCommandLineParser& p, const QString& name, std::optional<int> vorgabe,
                             int min, int max, std::ostream& fehler) {
    if (!p.isSet(name)) {
        if (!vorgabe) {
            fehler << "missing --" << StdText(name) << '\n';
        }
        return vorgabe;
    }
    bool ok = false;
    const int wert = p.value(name).trimmed().toInt(&ok);
    if (!ok || wert < min || wert > max) {
        fehler << "--" << StdText(name) << " must be a whole number from " << min << " to " << max
               << ", not \"" << StdText(p.value(name)) << "\"\n";
        return std::nullopt;
    }
    return wert;
}

bool LeseBefehlszeile(QCommandLineParser& p, const QStringList& argumente, std::ostream& fehler,
                      qsizetype positionale) {
    if (!p.parse(argumente)) {
        fehler << StdText(p.errorText()) << '\n';
        return false;
    }
    // The first positional argument is the command itself.
    if (p.positionalArguments().size() != positionale + 1) {
        fehler << "wrong number of arguments for " << StdText(argumente.value(1))
               << "; see ventolo-cli help\n";
        return false;
    }
    return true;
}

// ---- the bus ---------------------------------------------------------------------------------------

OffenerPort::~OffenerPort() {
    if (offen_) {
        DXCloseCom();
    }
}

std::int16_t OffenerPort::oeffne(int port, int baud, int wandler) {
    // The library takes 38400 as the code 3840, the other rates as they are.
    const auto code = static_cast<std::int16_t>(baud == 38400 ? 3840 : baud);
    const std::int16_t st =
        DXOpenCom(static_cast<std::int16_t>(port), code, static_cast<std::int16_t>(wandler));
    offen_ = st >= 0;
    wandler_ = wandler;
    return st;
}

void BusOptionen(QCommandLineParser& p) {
    p.addOption({QStringLiteral("port"), {}, QStringLiteral("n")});
    p.addOption({QStringLiteral("baud"), {}, QStringLiteral("rate")});
    p.addOption({QStringLiteral("converter"), {}, QStringLiteral("type")});
}

bool OeffnePort(const QCommandLineParser& p, OffenerPort& port, Ausgaben& a, int& status) {
    const auto nummer = GanzeZahl(p, QStringLiteral("port"), std::nullopt, 1, DXLINK32_MAX_PORT, a.fehler);
    const auto baud = GanzeZahl(p, QStringLiteral("baud"), 9600, 0, 38400, a.fehler);
    const auto wandler = GanzeZahl(p, QStringLiteral("converter"), 2, 0, 10, a.fehler);
    if (!nummer || !baud || !wandler) {
        status = CliAufruffehler;
        return false;
    }
    if (*baud != 4800 && *baud != 9600 && *baud != 19200 && *baud != 38400) {
        a.fehler << "--baud must be 4800, 9600, 19200 or 38400\n";
        status = CliAufruffehler;
        return false;
    }
    const std::int16_t st = port.oeffne(*nummer, *baud, *wandler);
    if (st < 0) {
        // A device this user may not open comes back as "in use" (-2): say what it is.
        const QString zugriff = st == -2 ? PortZugriffText(static_cast<std::int16_t>(*nummer)) : QString();
        a.fehler << "port " << *nummer << ": " << StdText(zugriff.isEmpty() ? FehlerText(st) : zugriff)
                 << '\n';
        status = CliFehlschlag;
        return false;
    }
    return true;
}

std::optional<std::vector<BusFund>> SucheBusModule(int wandler, bool voll, bool alleAdressen, Ausgaben& a) {
    if (voll) {
        // As the open-loggers dialog does before a search without "fast".
        SendeBusRuecksetzen();
    }
    const BusSuchErgebnis e = SucheModule({wandler, voll, alleAdressen});
    if (e.tessikFehlt) {
        a.fehler << StdText(LadeText(748)) << '\n';
        return std::nullopt;
    }
    if (e.tessik) {
        // A Tessik system unit needs its own converter type; searching through
        // it as a plain bus would find nothing sensible.
        a.fehler << StdText(LadeText(747)) << " (use --converter 1)\n";
        return std::nullopt;
    }
    if (!e.ok()) {
        a.fehler << "search: ";
        if (e.fehlerAdresse > 0) {
            a.fehler << "address " << e.fehlerAdresse << ": ";
        }
        a.fehler << StdText(FehlerText(e.status)) << '\n';
        return std::nullopt;
    }
    return e.funde;
}

// ---- stopping --------------------------------------------------------------------------------------

volatile std::sig_atomic_t g_unterbrochen = 0;

extern "C" void Unterbrechen(int) {
    g_unterbrochen = 1;
}

Unterbrechung::Unterbrechung() {
    g_unterbrochen = 0;
    vorher_ = std::signal(SIGINT, Unterbrechen);
}

Unterbrechung::~Unterbrechung() {
    std::signal(SIGINT, vorher_);
}

// ---- data files ------------------------------------------------------------------------------------

namespace {

// Writes bytes to a file so that a failure leaves an old file as it was.
DateiFehler schreibeAtomar(const QString& ziel, const QByteArray& bytes) {
    AtomareDatei datei(ziel);
    if (datei.schreibe(bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        datei.abschliessen();
    }
    return datei.fehler();
}

Dateiinhalt leseDatei(const QString& pfad, LoggerDokument& dokument, FunktionsDatei& funktion, Ausgaben& a) {
    if (!QFileInfo(pfad).isFile()) {
        a.fehler << StdText(pfad) << ": no such file\n";
        return Dateiinhalt::Keiner;
    }
    QFile f(pfad);
    const bool funktionsDatei =
        f.open(QIODevice::ReadOnly) && DateiArtAusKopf(f.read(50), pfad) == DateiFunktion;
    f.close();
    if (funktionsDatei) {
        return FunktionsDateiLesen(pfad, funktion) ? Dateiinhalt::Funktion : Dateiinhalt::Keiner;
    }
    dokument.Filename = pfad;
    return DateiLesen(dokument) ? Dateiinhalt::Logger : Dateiinhalt::Keiner;
}

} // namespace

Dateiinhalt LeseDatendatei(const QString& pfad, LoggerDokument& dokument, FunktionsDatei& funktion,
                           const char* befehl, const char* nichtGetan, Ausgaben& a) {
    const Dateiinhalt inhalt = leseDatei(pfad, dokument, funktion, a);
    if (inhalt == Dateiinhalt::Keiner) {
        a.fehler << befehl << ": " << StdText(pfad) << ' ' << nichtGetan << '\n';
    }
    return inhalt;
}

DateiFehler SpeichereLoggerDatei(const LoggerDokument& dokument, const QString& ziel) {
    DateiFehler fehler;
    const QByteArray bytes = LoggerDatenBytes(dokument, DateiCodepage(), &fehler);
    if (!fehler) {
        fehler = schreibeAtomar(ziel, bytes);
    }
    return fehler;
}
