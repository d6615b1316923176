// The modem in front of the bus, scenario files and the dxsim program.
#include "SimFixture.h"

#include <cstdio>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>

using namespace dxsim;
using pc::Bytes;

namespace {

Scenario modemBus() {
    Scenario s;
    s.latencyMs = 0;
    LoggerConfig l;
    l.id = 0x05212345;
    l.address = 1;
    l.channels = {constantChannel("T", 21.5, 1)};
    s.loggers = {l};
    ModemConfig m;
    m.connectDelayMs = 30;
    m.numbers["0301234"] = DialTarget{true, PasswordPrompt::Long, "geheim"};
    m.numbers["0305555"] = DialTarget{true, PasswordPrompt::Short, "1234"};
    m.numbers["0309999"] = DialTarget{false, PasswordPrompt::None, ""};
    m.numbers["0307777"] = DialTarget{true, PasswordPrompt::None, ""};
    s.modem = m;
    return s;
}

const Bytes kValueRead{0xFE, 0x00, 0x3D};

} // namespace

TEST_F(SimTest, ModemDialWithLongPasswordPrompt) {
    start(modemBus());
    line->send("ATS12=1S2=43E0X3\r");
    EXPECT_NE(line->readText("OK\r\n").find("\r\nOK\r\n"), std::string::npos);
    line->send("AT&Q\r");
    EXPECT_NE(line->readText("\r\n", 300).find("OK"), std::string::npos);
    line->send("ATXYZ!\r");
    EXPECT_NE(line->readText("ERROR\r\n").find("ERROR"), std::string::npos);

    // Not online yet: a bus telegram goes nowhere.
    EXPECT_TRUE(line->exchange(kValueRead, 6, 150).empty());

    line->send("ATDT 030/1234\r");
    std::string dial = line->readText("PASSWORD:");
    EXPECT_NE(dial.find("CONNECT 9600"), std::string::npos) << dial;
    EXPECT_NE(dial.find("REMOTE PASSWORD:"), std::string::npos) << dial;

    // Wrong password first: each character is echoed masked, the answer is an error.
    for (char c : std::string("falsch")) {
        line->send(std::string(1, c));
        EXPECT_EQ(line->read(1, 500), Bytes{'*'});
    }
    line->send("\r");
    EXPECT_NE(line->readText("ERROR\r\n").find("ERROR"), std::string::npos);
    for (char c : std::string("geheim")) {
        line->send(std::string(1, c));
        EXPECT_EQ(line->read(1, 500), Bytes{'*'});
    }
    line->send("\r");
    EXPECT_EQ(line->readText("OK\r\n"), "\r\nOK\r\n");

    // Online: the bus answers through the modem.
    EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);

    // Line check: "+++" after the guard time gives OK, ATO goes back online. The escape needs the
    // guard time (S12=1: 20 ms) of silence before it, so the pause is part of the protocol.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    line->send("+++");
    EXPECT_EQ(line->readText("OK\r\n", 500), "\r\nOK\r\n");
    line->send("ATO\r");
    EXPECT_NE(line->readText("CONNECT 9600\r\n").find("CONNECT"), std::string::npos);
    EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);

    // Hang up; again the guard time of silence before the escape.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    line->send("+++");
    line->readText("OK\r\n", 500);
    line->send("ATH0\r");
    EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    line->send("ATO\r");
    EXPECT_NE(line->readText("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);
}

TEST_F(SimTest, RemoteSiteHangsUpAfterTheGivenRequestsOfEachConnection) {
    Scenario s = modemBus();
    s.faults.modemDropAfter = 2;
    start(std::move(s));
    line->send("ATE0\r");
    line->readText("OK\r\n");
    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        line->send("ATD0307777\r");
        EXPECT_NE(line->readText("CONNECT 9600\r\n").find("CONNECT"), std::string::npos);
        // The count starts again with every connection.
        EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);
        EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);
        // The third request gets at most a part of its reply, then the modem's own words.
        line->send(kValueRead);
        const std::string said = line->readText("NO CARRIER\r\n");
        ASSERT_NE(said.find("\r\nNO CARRIER\r\n"), std::string::npos) << said;
        EXPECT_LT(said.size(), 6u + 14u);
        // Back in command mode: the loggers are out of reach, the modem answers commands.
        EXPECT_TRUE(line->exchange(kValueRead, 6, 150).empty());
        line->send("\rAT\r");
        EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    }

    // A drop set while a connection stands counts from then; a share of 1 drops at once.
    sim->setFaults({});
    line->send("ATD0307777\r");
    line->readText("CONNECT 9600\r\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);
    sim->setFaults({.modemDropAfter = 1});
    EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);
    line->send(kValueRead);
    EXPECT_NE(line->readText("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);
    sim->setFaults({.modemDropRate = 1.0});
    line->send("ATD0307777\r");
    line->readText("CONNECT 9600\r\n");
    line->send(kValueRead);
    EXPECT_NE(line->readText("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);
}

TEST_F(SimTest, ModemShortPromptAndFailedDials) {
    start(modemBus());
    line->send("ATE0\r");
    line->readText("OK\r\n");

    line->send("ATD0309999\r");
    EXPECT_NE(line->readText("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);
    line->send("ATD0300000\r");
    EXPECT_NE(line->readText("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);

    line->send("ATD0305555\r");
    std::string dial = line->readText("EINGEBEN\r");
    EXPECT_NE(dial.find("CONNECT"), std::string::npos);
    EXPECT_NE(dial.find("PASSWORT EINGEBEN\r"), std::string::npos);
    line->send("1234\r");
    EXPECT_NE(line->readText("IAM 80").find("IAM 80"), std::string::npos);
    line->send("AT+XTR=2\r");
    EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    line->send("AT+XMOD\r");
    EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    EXPECT_EQ(line->exchange(kValueRead, 6).size(), 6u);

    // Closing the port drops the line: after reopening, the modem is in command mode again.
    line.reset();
    ASSERT_TRUE(waitForLog("modem: DTR dropped"));
    line = std::make_unique<pc::Line>(sim->slavePath());
    ASSERT_TRUE(line->ok());
    line->send("AT\r");
    EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    EXPECT_TRUE(line->exchange(kValueRead, 6, 150).empty());
}

TEST_F(SimTest, ModemWithoutRegisterSupportAndBusBytesThatLookLikeEscape) {
    auto s = modemBus();
    s.modem->acceptsRegisters = false;
    start(s);
    line->send("ATS12=1S2=43E0X3\r");
    EXPECT_NE(line->readText("ERROR\r\n").find("ERROR"), std::string::npos);
    line->send("ATE0X3\r");
    EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
    line->send("ATD0307777\r");
    EXPECT_NE(line->readText("CONNECT 9600\r\n").find("CONNECT"), std::string::npos);
    // Without the guard time (still 1 s here) "+++" is bus data, not an escape: the bus drops it as
    // a damaged telegram, the modem stays online and the next telegram is answered.
    line->send("+++");
    ASSERT_TRUE(waitForLog(": 2B 2B 2B"));
    auto reply = line->exchange(kValueRead, 6);
    EXPECT_EQ(reply.size(), 6u) << hexOf(reply);
}

TEST(Scenario, MalformedFilesNameLineAndProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"{\n \"loggers\": [\n", "t.json:3:1: "},
        {"{\n \"loggers\": [ { \"id\": \"05212345\", \"adress\": 3 } ]\n}",
         "t.json:2:35: unknown key 'adress'"},
        {"{\n \"loggers\": [\n  { \"id\": \"0521234\" }\n ]\n}",
         "t.json:3:11: 'id' must be a text of 8 hexadecimal"},
        {"{ \"loggers\": [ { \"id\": \"05212345\",\n  \"channels\": [ { \"dp\": 7 } ] } ] }",
         "t.json:2:25: 'dp' must be between 0 and 3"},
        {"{ \"converter\": 11 }", "t.json:1:16: 'converter' must be between 0 and 10"},
        {"{ \"usbLatencyMs\": 256 }", "'usbLatencyMs' must be between 0 and 255"},
        {"{ \"baud\": 1200 }", "'baud' must be 2400, 4800, 9600, 19200 or 38400"},
        {"{ \"loggers\": [ { \"id\": \"05212345\", \"state\": \"running\" } ] }", "'state' must be one of"},
        {"{ \"loggers\": [ { \"id\": \"05212345\", \"node\": \"05800001\" } ] }", "no bus node with this ID"},
        {"{ \"loggers\": [ { \"address\": 4 } ] }", "a logger needs an 'id'"},
        {"{ \"modem\": { \"numbers\": { \"123\": { \"prompt\": \"long\" } } } }",
         "a password prompt needs a 'password'"},
        {"[1, 2]", "t.json:1:1: an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScenario(c.json, "t.json", &error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    std::string error;
    EXPECT_FALSE(loadScenarioFile("/nonexistent/x.json", &error));
    EXPECT_NE(error.find("/nonexistent/x.json"), std::string::npos);
}

TEST(Scenario, FullScenarioAndDemo) {
    std::string error;
    auto s = parseScenario(R"({
      "name": "t", "converter": 1, "baud": 19200, "pacing": true, "latencyMs": 5, "usbLatencyMs": 16,
      "faults": { "seed": 7, "lossRate": 0.1, "modemDropAfter": 40, "modemDropRate": 0.5 },
      "master": { "state": 30 },
      "nodes": [ { "id": "05800001", "address": 5 } ],
      "loggers": [ { "id": "05212345", "address": 2, "node": "05800001", "branch": 2,
                     "flags": { "49": 1, "48": 0 }, "unsupported": [199],
                     "multiRecording": true, "recordings": [ { "values": 10, "interval": 60 } ],
                     "channels": [ { "name": "Feuchte", "curve": "humidity" }, { "address": 30 } ] } ],
      "modem": { "numbers": { "030-1234": { "prompt": "short", "password": "x" } } }
    })",
                           "t.json", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->converter, 1);
    EXPECT_EQ(s->usbLatencyMs, 16);
    EXPECT_EQ(s->faults.seed, 7u);
    EXPECT_EQ(s->faults.modemDropAfter, 40);
    EXPECT_DOUBLE_EQ(s->faults.modemDropRate, 0.5);
    EXPECT_EQ(s->masterState, 30);
    ASSERT_EQ(s->loggers.size(), 1u);
    EXPECT_EQ(s->loggers[0].node, "05800001");
    EXPECT_EQ(s->loggers[0].flags.at(49), 1);
    EXPECT_EQ(s->loggers[0].channels[0].unit, 10);
    EXPECT_EQ(*s->loggers[0].channels[1].address, 30);
    EXPECT_TRUE(s->modem->numbers.count("0301234"));

    auto demo = builtInScenario("demo", &error);
    ASSERT_TRUE(demo) << error;
    ASSERT_EQ(demo->loggers.size(), 3u);
    EXPECT_EQ(demo->loggers[0].channels.size(), 2u);
    EXPECT_TRUE(demo->loggers[0].realTimeClock);
    EXPECT_FALSE(demo->loggers[1].realTimeClock);
    EXPECT_TRUE(demo->loggers[2].multiRecording);
    EXPECT_FALSE(builtInScenario("nothing", &error));
    EXPECT_FALSE(Simulator::fromJson("{ \"loggers\": 1 }", &error));
    EXPECT_NE(error.find("'loggers' must be a list"), std::string::npos) << error;
    EXPECT_TRUE(Simulator::builtIn("demo", &error));
}

TEST_F(SimTest, DemoBusAnswers) {
    std::string error;
    auto demo = builtInScenario("demo", &error);
    ASSERT_TRUE(demo) << error;
    start(*demo);
    // The two-channel logger holds four weeks at 15 min, its channels at 1 and 2.
    auto b = ask(pc::command(1, 228), 9);
    EXPECT_EQ(b[7] << 8 | b[8], 28 * 96 + 1);
    b = ask(pc::request(2, 12), 9);
    EXPECT_EQ((Bytes{b[4], b[5], b[7], b[8]}), (Bytes{0x05, 0x21, 0x23, 0x46}));
    // The logger without a clock refuses the clock; the multi-recording one keeps three.
    EXPECT_EQ(line->exchange(pc::command(3, 233), 12).size(), 3u);
    b = ask(pc::command(4, 237), 9);
    EXPECT_EQ(b[8], 3);
}

#ifdef DXSIM_BINARY
TEST(Program, ServesUntilTerminatedAndWritesThePortsEntry) {
    std::string portsFile = ::testing::TempDir() + "dxsim_ports_test.conf";
    std::remove(portsFile.c_str());
    std::string cmd = std::string(DXSIM_BINARY) + " --quiet --port 99 --ports-file " + portsFile + " demo";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(out[1]);
    // Standard output reaches the pipe in one flush, after the ports entry has been written: the
    // slave path arriving is the moment the entry can be read.
    std::string slavePath;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (slavePath.find('\n') == std::string::npos) {
        int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            break;
        char buf[256];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        slavePath.append(buf, size_t(n));
    }
    slavePath = slavePath.substr(0, slavePath.find('\n'));
    std::string entry;
    std::getline(std::ifstream(portsFile), entry);
    EXPECT_EQ(entry, "99=" + slavePath);
    // No ASSERT before the kill: a failure must not leave the program serving.
    const bool served = entry.rfind("99=/dev/pts/", 0) == 0;
    EXPECT_TRUE(served) << entry;
    if (served) {
        pc::Line line(entry.substr(3));
        EXPECT_TRUE(line.ok());
        EXPECT_EQ(line.exchange({0xFE, 0x00, 0x3D}, 6).size(), 6u);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::ifstream(portsFile).good()) << "the entry is removed on exit";
}
#endif

TEST_F(SimTest, EveryBuiltInScenarioLoadsAndServes) {
    for (const auto& name : builtInScenarioNames()) {
        SCOPED_TRACE(name);
        std::string error;
        auto s = builtInScenario(name, &error);
        ASSERT_TRUE(s) << error;
        start(*s);
        if (s->modem) {
            line->send("AT\r");
            EXPECT_NE(line->readText("OK\r\n").find("OK"), std::string::npos);
        } else {
            // Every shipped bus has a logger at address 1 that answers a value read.
            EXPECT_EQ(line->exchange({0xFE, 0x00, 0x3D}, 6).size(), 6u);
        }
        TearDown();
    }
}
