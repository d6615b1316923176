// The dxsim program's options: what is served, and how a wrong command line is refused.
#include "CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

using namespace dxsim;

namespace {

CommandLine parse(const std::vector<const char*>& args) {
    QStringList list{QStringLiteral("dxsim")};
    for (const char* a : args)
        list.append(QString::fromUtf8(a));
    return parseCommandLine(list);
}

const std::string kUsageStart = "usage: dxsim [options] SCENARIO\n";

TEST(CommandLine, WrongCommandLinesAreRefusedWithStatus2AndAMessage) {
    struct Case {
        std::vector<const char*> args;
        std::string err; // the whole message, or its first line when the usage follows
        bool usageFollows;
    };
    const Case cases[] = {
        {{"--port"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--port", "0", "demo"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--port", "4097", "demo"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--port", "12abc", "demo"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--port", "", "demo"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--port", "-5", "demo"}, "dxsim: --port needs a number from 1 to 4096\n", false},
        {{"--baud", "299", "demo"}, "dxsim: --baud needs a number from 300 to 115200\n", false},
        {{"demo", "--baud"}, "dxsim: --baud needs a number from 300 to 115200\n", false},
        {{"--latency", "-1", "demo"}, "dxsim: --latency needs a number from 0 to 10000\n", false},
        {{"--usb-latency", "256", "demo"}, "dxsim: --usb-latency needs a number from 0 to 255\n", false},
        {{"--seed", "4294967296", "demo"}, "dxsim: --seed needs a number from 0 to 4294967295\n", false},
        {{"--corrupt", "1.5", "demo"}, "dxsim: --corrupt needs a number from 0 to 1\n", false},
        {{"--loss", "x", "demo"}, "dxsim: --loss needs a number from 0 to 1\n", false},
        {{"--collide", "256", "demo"}, "dxsim: --collide needs a number from 0 to 255\n", false},
        {{"--ports-file"}, "dxsim: --ports-file needs a file name\n", false},
        {{"--bogus", "demo"}, "dxsim: unknown option --bogus\n", true},
        {{"-x", "demo"}, "dxsim: unknown option -x\n", true},
        {{"demo", "extra"}, "dxsim: only one scenario can be served\n", false},
        {{"--quiet"}, "", true},
    };
    const std::string usage = parse({"--help"}).out;
    ASSERT_EQ(usage.rfind(kUsageStart, 0), 0u);
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + ' ';
        SCOPED_TRACE(line);
        const CommandLine r = parse(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err + (c.usageFollows ? usage : ""));
    }
}

TEST(CommandLine, HelpGoesToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const CommandLine r = parse({option});
        EXPECT_FALSE(r.options) << option;
        EXPECT_EQ(r.exitStatus, 0) << option;
        EXPECT_EQ(r.out.rfind(kUsageStart, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("  --collide ADDR      a second module answers at this address\n"),
                  std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, EveryOptionReachesTheProgram) {
    const CommandLine r = parse({"--port",
                                 "99",
                                 "--ports-file",
                                 "/tmp/my ports",
                                 "--pace",
                                 "--baud",
                                 "19200",
                                 "--latency",
                                 "5",
                                 "--usb-latency",
                                 "16",
                                 "--seed",
                                 "7",
                                 "--corrupt",
                                 "0.05",
                                 "--loss",
                                 "0.1",
                                 "--noise",
                                 "0.01",
                                 "--collide",
                                 "3",
                                 "--break",
                                 "--modem-drop-after",
                                 "12",
                                 "--modem-drop",
                                 "0.25",
                                 "--quiet",
                                 "my bus.json"});
    ASSERT_TRUE(r.options) << r.err;
    const ProgramOptions& o = *r.options;
    EXPECT_EQ(o.scenario, "my bus.json");
    EXPECT_EQ(o.port, 99);
    EXPECT_EQ(o.portsFile, "/tmp/my ports");
    EXPECT_TRUE(o.pace);
    EXPECT_EQ(o.baud, 19200);
    EXPECT_EQ(o.latencyMs, 5);
    EXPECT_EQ(o.usbLatencyMs, 16);
    ASSERT_TRUE(o.faults);
    EXPECT_EQ(o.faults->seed, 7u);
    EXPECT_DOUBLE_EQ(o.faults->corruptRate, 0.05);
    EXPECT_DOUBLE_EQ(o.faults->lossRate, 0.1);
    EXPECT_DOUBLE_EQ(o.faults->byteErrorRate, 0.01);
    EXPECT_EQ(o.faults->collideAddress, 3);
    EXPECT_TRUE(o.faults->persistentBreak);
    EXPECT_EQ(o.faults->modemDropAfter, 12);
    EXPECT_DOUBLE_EQ(o.faults->modemDropRate, 0.25);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");

    // Without options the scenario's own settings stay, and no fault is injected.
    const CommandLine plain = parse({"demo"});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->port, -1);
    EXPECT_EQ(plain.options->portsFile, "");
    EXPECT_FALSE(plain.options->pace);
    EXPECT_EQ(plain.options->baud, 0);
    EXPECT_EQ(plain.options->latencyMs, -1);
    EXPECT_EQ(plain.options->usbLatencyMs, -1);
    EXPECT_FALSE(plain.options->faults);
    EXPECT_FALSE(plain.options->quiet);

    // A single fault option switches fault injection on with the default seed.
    const CommandLine seedZero = parse({"--seed", "0", "demo"});
    ASSERT_TRUE(seedZero.options);
    ASSERT_TRUE(seedZero.options->faults);
    EXPECT_EQ(seedZero.options->faults->seed, FaultConfig{}.seed);
    EXPECT_EQ(seedZero.options->faults->lossRate, 0.0);
}

} // namespace
