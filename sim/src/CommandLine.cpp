#include "CommandLine.h"

#include <ventolo_version.h>

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>

namespace dxsim {

namespace {

const char* const kUsage =
    "usage: dxsim [options] SCENARIO\n"
    "  SCENARIO            a scenario file (JSON), or a built-in one: demo, nodes, varnok, modem\n"
    "  --port N            write the entry \"N=<slave path>\" for DXLINK_PORTS\n"
    "  --ports-file FILE   write that entry to FILE instead of standard output\n"
    "  --pace              pace every byte at the line speed (10 bits per byte)\n"
    "  --baud N            line speed for pacing (default: the scenario's)\n"
    "  --latency MS        reply latency in milliseconds\n"
    "  --usb-latency MS    deliver as a USB converter with this latency timer: full packets of\n"
    "                      62 bytes at once, the rest MS milliseconds after its last byte (0..255)\n"
    "  --seed N            seed of the fault injection\n"
    "  --corrupt RATE      share of replies with a corrupted byte (0..1)\n"
    "  --loss RATE         share of replies that are lost (0..1)\n"
    "  --noise RATE        share of reply bytes garbled, each on its own (0..1)\n"
    "  --collide ADDR      a second module answers at this address\n"
    "  --break             a break persists on the line\n"
    "  --unplug-after N    the line goes away after N requests, as an unplugged USB converter\n"
    "  --modem-drop-after N  the remote site hangs up after N requests of a modem connection\n"
    "  --modem-drop RATE   the remote site hangs up at a request with this probability (0..1)\n"
    "  --quiet             no log on standard error\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "The slave path of the pseudo-terminal is printed on standard output; the simulator serves\n"
    "until SIGINT, SIGTERM or SIGHUP. Exit status: 0 after a stop signal, --help or --version,\n"
    "1 when the scenario or the terminal fails, 2 for a wrong command line.\n";

// The whole text must be a number: "12abc" or "" is refused, as are values out of range.
std::optional<double> number(const QString& text, double lo, double hi) {
    const QByteArray bytes = text.toLocal8Bit();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(bytes.constData(), &end);
    if (errno != 0 || end == bytes.constData() || *end != '\0' || !(v >= lo && v <= hi))
        return std::nullopt;
    return v;
}

CommandLine refused(std::string message, bool withUsage = false) {
    CommandLine c;
    c.exitStatus = 2;
    c.err = std::move(message);
    if (withUsage)
        c.err += kUsage;
    return c;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    struct NumberOption {
        QCommandLineOption option;
        double lo, hi;
    };
    const NumberOption port{{QStringLiteral("port"), {}, QStringLiteral("N")}, 1, 4096};
    const NumberOption baud{{QStringLiteral("baud"), {}, QStringLiteral("N")}, 300, 115200};
    const NumberOption latency{{QStringLiteral("latency"), {}, QStringLiteral("MS")}, 0, 10000};
    const NumberOption usbLatency{
        {QStringLiteral("usb-latency"), {}, QStringLiteral("MS")}, 0, kMaxUsbLatencyMs};
    const NumberOption seed{{QStringLiteral("seed"), {}, QStringLiteral("N")}, 0, 4294967295.0};
    const NumberOption corrupt{{QStringLiteral("corrupt"), {}, QStringLiteral("RATE")}, 0, 1};
    const NumberOption loss{{QStringLiteral("loss"), {}, QStringLiteral("RATE")}, 0, 1};
    const NumberOption noise{{QStringLiteral("noise"), {}, QStringLiteral("RATE")}, 0, 1};
    const NumberOption collide{{QStringLiteral("collide"), {}, QStringLiteral("ADDR")}, 0, 255};
    const NumberOption unplug{{QStringLiteral("unplug-after"), {}, QStringLiteral("N")}, 0, 1000000};
    const NumberOption dropAfter{{QStringLiteral("modem-drop-after"), {}, QStringLiteral("N")}, 0, 1000000};
    const NumberOption dropRate{{QStringLiteral("modem-drop"), {}, QStringLiteral("RATE")}, 0, 1};
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption portsFile(QStringLiteral("ports-file"), {}, QStringLiteral("FILE"));
    const QCommandLineOption pace(QStringLiteral("pace"));
    const QCommandLineOption lineBreak(QStringLiteral("break"));
    const QCommandLineOption quiet(QStringLiteral("quiet"));

    QCommandLineParser p;
    // "-quiet" is the option quiet, not the letters q, u, i, e, t.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions({help, version, portsFile, pace, lineBreak, quiet});
    const NumberOption* numberOptions[] = {&port, &baud,  &latency, &usbLatency, &seed,      &corrupt,
                                           &loss, &noise, &collide, &unplug,     &dropAfter, &dropRate};
    auto numberMessage = [](const NumberOption& n) {
        return fmt::format("dxsim: --{} needs a number from {} to {}\n",
                           n.option.names().constFirst().toStdString(), n.lo, n.hi);
    };
    for (const NumberOption* n : numberOptions)
        p.addOption(n->option);

    if (!p.parse(arguments)) {
        // A value option at the very end lacks its value: say what it needs.
        const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
        for (const NumberOption* n : numberOptions)
            if (last == QStringLiteral("--") + n->option.names().constFirst())
                return refused(numberMessage(*n));
        if (last == QStringLiteral("--ports-file"))
            return refused("dxsim: --ports-file needs a file name\n");
        // Named as typed ("--bogus", "-x"), not as the parser's bare name.
        const QStringList unknown = p.unknownOptionNames();
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString& a = arguments[i];
            const QString name = a.section(u'=', 0, 0).remove(QRegularExpression(QStringLiteral("^--?")));
            if (a.startsWith(u'-') && unknown.contains(name))
                return refused(fmt::format("dxsim: unknown option {}\n", a.toStdString()), true);
        }
        return refused(fmt::format("dxsim: {}\n", p.errorText().toStdString()), true);
    }
    if (p.isSet(help)) {
        CommandLine c;
        c.out = kUsage;
        return c;
    }
    if (p.isSet(version)) {
        CommandLine c;
        c.out = "dxsim " VENTOLO_VERSION "\n";
        return c;
    }

    ProgramOptions o;
    std::optional<CommandLine> wrong;
    auto value = [&](const NumberOption& n) -> double {
        const std::optional<double> v = number(p.value(n.option), n.lo, n.hi);
        if (!v && !wrong)
            wrong = refused(numberMessage(n));
        return v.value_or(0);
    };
    auto fault = [&]() -> FaultConfig& {
        if (!o.faults)
            o.faults = FaultConfig{};
        return *o.faults;
    };
    if (p.isSet(port.option))
        o.port = int(value(port));
    if (p.isSet(portsFile))
        o.portsFile = QFile::encodeName(p.value(portsFile)).toStdString();
    o.pace = p.isSet(pace);
    if (p.isSet(baud.option))
        o.baud = int(value(baud));
    if (p.isSet(latency.option))
        o.latencyMs = int(value(latency));
    if (p.isSet(usbLatency.option))
        o.usbLatencyMs = int(value(usbLatency));
    if (p.isSet(seed.option))
        fault().seed = uint32_t(value(seed));
    if (p.isSet(corrupt.option))
        fault().corruptRate = value(corrupt);
    if (p.isSet(loss.option))
        fault().lossRate = value(loss);
    if (p.isSet(noise.option))
        fault().byteErrorRate = value(noise);
    if (p.isSet(collide.option))
        fault().collideAddress = int(value(collide));
    if (p.isSet(unplug.option))
        fault().unplugAfter = int(value(unplug));
    if (p.isSet(dropAfter.option))
        fault().modemDropAfter = int(value(dropAfter));
    if (p.isSet(dropRate.option))
        fault().modemDropRate = value(dropRate);
    if (p.isSet(lineBreak))
        fault().persistentBreak = true;
    o.quiet = p.isSet(quiet);
    if (wrong)
        return *wrong;
    // Seed 0 is taken as the default seed.
    if (o.faults && !o.faults->seed)
        o.faults->seed = FaultConfig{}.seed;

    const QStringList positional = p.positionalArguments();
    if (positional.isEmpty())
        return refused({}, true);
    if (positional.size() > 1)
        return refused("dxsim: only one scenario can be served\n");
    o.scenario = QFile::encodeName(positional.constFirst()).toStdString();

    CommandLine c;
    c.options = std::move(o);
    return c;
}

} // namespace dxsim
