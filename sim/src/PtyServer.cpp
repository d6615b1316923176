// The serving side of Simulator: the pseudo-terminal, the read loop on its own thread, telegram
// framing, the converter echo, reply latency, byte pacing, a USB converter's latency timer and fault
// injection.
#include "dxsim/Simulator.h"

#include "Bus.h"
#include "Modem.h"
#include "Wire.h"

#include <QDateTime>
#include <QTimeZone>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <random>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace dxsim {

namespace {

int64_t monoMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t localStandardDeviceTime() {
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const int offset = QTimeZone::systemTimeZone().standardTimeOffset(utc);
    return utc.toSecsSinceEpoch() + offset - kEpoch1997Utc;
}

// Bytes that arrive more than this apart belong to different telegrams.
constexpr int kFrameGapMs = 40;

// What one USB packet of a full-speed FTDI converter carries: 64 bytes less its two status bytes.
constexpr size_t kUsbPacketBytes = 62;

} // namespace

bool converterEchoes(int type) {
    return type == 3 || type == 5 || type == 7 || type == 9 || type == 10;
}

uint32_t channelId(uint32_t firstId, int k) {
    // The serial part is decimal-coded: read the hex digits as a decimal number.
    uint64_t dec = 0;
    for (int i = 7; i >= 0; --i)
        dec = dec * 10 + ((firstId >> (4 * i)) & 0xF);
    dec += uint64_t(k - 1);
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        out |= uint32_t(dec % 10) << (4 * i);
        dec /= 10;
    }
    return out;
}

struct Simulator::Impl {
    Scenario scenario;
    mutable std::mutex mu;
    std::unique_ptr<Bus> bus;
    std::unique_ptr<Modem> modem;
    std::optional<int64_t> fixedTime;
    std::function<void(const std::string&)> sink;
    std::vector<std::string> log;
    std::mt19937 rng{1};

    int master = -1;
    int slave = -1;
    int wake[2] = {-1, -1};
    std::string path;
    std::thread thread;
    std::atomic<bool> running{false};

    std::vector<uint8_t> rx;
    int64_t rxLastMs = 0;
    bool lineOpen = false;
    int requestsSeen = 0;
    bool unplugged = false;
    // Requests of the current modem connection, for the remote site's hang-up.
    uint64_t dropConnection = 0;
    int connectionRequests = 0;
    // Realism switches, read by the serving thread without taking the lock.
    std::atomic<bool> pacing{false};
    std::atomic<int> baud{9600};
    std::atomic<int> latencyMs{2};
    std::atomic<int> usbLatencyMs{0};
    std::chrono::steady_clock::time_point nextByte{};

    int64_t deviceNow() const { return fixedTime ? *fixedTime : localStandardDeviceTime(); }

    void addLog(const std::string& line) {
        // Called with mu held.
        if (log.size() > 5000)
            log.erase(log.begin(), log.begin() + 1000);
        log.push_back(line);
        if (sink)
            sink(line);
    }

    // Hands bytes to the PC's side of the terminal as they are.
    void deliver(const uint8_t* p, size_t n) {
        size_t i = 0;
        while (i < n && running) {
            ssize_t w = ::write(master, p + i, n - i);
            if (w > 0) {
                i += size_t(w);
            } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd pf{master, POLLOUT, 0};
                ::poll(&pf, 1, 50);
            } else {
                return;
            }
        }
    }

    std::chrono::nanoseconds byteTime() const {
        return std::chrono::nanoseconds(int64_t(10'000'000'000LL / std::max(baud.load(), 1)));
    }
    bool paced() const { return pacing.load() && baud.load() > 0; }

    void writeOut(const uint8_t* p, size_t n) {
        if (const int held = usbLatencyMs.load(); held > 0) {
            writeThroughUsb(p, n, held);
            return;
        }
        if (!paced()) {
            deliver(p, n);
            return;
        }
        for (size_t i = 0; i < n && running; ++i) {
            auto now = std::chrono::steady_clock::now();
            if (nextByte < now)
                nextByte = now;
            else
                std::this_thread::sleep_until(nextByte);
            nextByte += byteTime();
            deliver(p + i, 1);
        }
    }

    // A USB converter collects what the line brings and passes it on in packets: a full one at
    // once, the rest only when its latency timer has run out after the last byte came in.
    void writeThroughUsb(const uint8_t* p, size_t n, int heldMs) {
        size_t i = 0;
        for (; n - i >= kUsbPacketBytes && running; i += kUsbPacketBytes) {
            crossLine(kUsbPacketBytes);
            deliver(p + i, kUsbPacketBytes);
        }
        if (i == n || !running)
            return;
        crossLine(n - i);
        std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        deliver(p + i, n - i);
    }

    // With pacing, waits until `count` more bytes have crossed the line into the converter.
    void crossLine(size_t count) {
        if (!paced())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (nextByte < now)
            nextByte = now;
        nextByte += byteTime() * int64_t(count);
        std::this_thread::sleep_until(nextByte);
    }

    void answer(const Request& req, int64_t now) {
        std::vector<uint8_t> out;
        int latency;
        {
            std::lock_guard lock(mu);
            latency = latencyMs.load();
            const FaultConfig& f = scenario.faults;
            if (f.unplugAfter >= 0 && ++requestsSeen > f.unplugAfter) {
                addLog("fault: the converter was unplugged");
                unplugged = true;
                return;
            }
            std::uniform_real_distribution<double> u(0.0, 1.0);
            bool hangUp = false;
            if (modem && modem->state() == Modem::State::Online) {
                if (modem->connections() != dropConnection) {
                    dropConnection = modem->connections();
                    connectionRequests = 0;
                }
                ++connectionRequests;
                hangUp = (f.modemDropAfter >= 0 && connectionRequests > f.modemDropAfter) ||
                         (f.modemDropRate > 0 && u(rng) < f.modemDropRate);
            }
            if (f.persistentBreak) {
                out = {0x00};
                addLog("break on the line");
            } else {
                auto replies = bus->handle(req, deviceNow(), now);
                if (!replies.empty() && f.collideAddress == req.address()) {
                    std::vector<uint8_t> ghost = replies[0];
                    for (size_t i = 3; i < ghost.size(); ++i)
                        if (i % 3 != 2)
                            ghost[i] ^= uint8_t(rng() & 0xFF);
                    replies.push_back(ghost);
                }
                if (replies.size() > 1)
                    addLog(fmt::format("{} modules answer at once", replies.size()));
                out = collide(replies);
                if (!out.empty() && f.lossRate > 0 && u(rng) < f.lossRate) {
                    addLog("fault: reply lost");
                    out.clear();
                }
                if (!out.empty() && f.corruptRate > 0 && u(rng) < f.corruptRate) {
                    size_t at = rng() % out.size();
                    out[at] ^= uint8_t(1u << (rng() % 8));
                    addLog(fmt::format("fault: byte {} corrupted", at + 1));
                }
                if (f.byteErrorRate > 0) {
                    for (size_t at = 0; at < out.size(); ++at) {
                        if (u(rng) < f.byteErrorRate) {
                            // Any change of the byte, one bit or several, as line noise gives.
                            out[at] ^= uint8_t(1 + rng() % 255);
                            addLog(fmt::format("fault: noise on byte {}", at + 1));
                        }
                    }
                }
            }
            addLog(fmt::format("request to {} frame {} op {} ({} bytes) -> {}", int(req.address()),
                               int(req.frameType()), int(req.opcode()), req.length,
                               out.empty() ? std::string("no answer") : hex(out)));
            if (hangUp) {
                // The carrier goes somewhere inside the reply: what came before it reaches the PC,
                // then the modem's own words.
                out.resize(out.empty() ? 0 : rng() % out.size());
                addLog(fmt::format("fault: the remote site hung up after {} bytes of the reply", out.size()));
                Modem::Output said;
                modem->remoteHungUp(said);
                out.insert(out.end(), said.toPc.begin(), said.toPc.end());
                rx.clear();
            }
        }
        if (out.empty())
            return;
        if (const int rate = baud.load(); pacing.load() && rate > 0) {
            // The request itself spent its line time on the wire before the module could answer.
            nextByte =
                std::max(nextByte, std::chrono::steady_clock::now() +
                                       std::chrono::microseconds(int64_t(req.length) * 10'000'000 / rate));
        }
        if (latency > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(latency));
        writeOut(out.data(), out.size());
    }

    void feedBus(const uint8_t* p, size_t n, int64_t now) {
        if (n == 0)
            return;
        if (converterEchoes(scenario.converter))
            writeOut(p, n);
        if (!rx.empty() && now - rxLastMs > kFrameGapMs) {
            std::lock_guard lock(mu);
            addLog("incomplete telegram dropped: " + hex(rx));
            rx.clear();
        }
        rx.insert(rx.end(), p, p + n);
        rxLastMs = now;
        processFrames(now);
    }

    void processFrames(int64_t now) {
        while (!rx.empty()) {
            Request req;
            ParseError e = parseRequest(rx, req);
            if (e == ParseError::None) {
                rx.erase(rx.begin(), rx.begin() + req.length);
                answer(req, now);
                continue;
            }
            if (e == ParseError::Incomplete) {
                if (now - rxLastMs > kFrameGapMs) {
                    std::lock_guard lock(mu);
                    addLog("incomplete telegram dropped: " + hex(rx));
                    rx.clear();
                }
                return;
            }
            // A module cannot tell where a damaged telegram ends; it waits for the line to go quiet.
            std::lock_guard lock(mu);
            addLog(std::string(e == ParseError::BadLength ? "invalid length code" : "check byte error") +
                   ", telegram ignored: " + hex(rx));
            rx.clear();
            return;
        }
    }

    void handleModemOutput(Modem::Output& out, int64_t now) {
        if (!out.toPc.empty())
            writeOut(reinterpret_cast<const uint8_t*>(out.toPc.data()), out.toPc.size());
        if (!out.toBus.empty())
            feedBus(out.toBus.data(), out.toBus.size(), now);
        out = {};
    }

    void serve() {
        uint8_t buf[512];
        while (running) {
            int timeout = 100;
            int64_t now = monoMs();
            if (!rx.empty())
                timeout = int(std::clamp<int64_t>(rxLastMs + kFrameGapMs + 1 - now, 0, timeout));
            if (modem) {
                int64_t d;
                {
                    std::lock_guard lock(mu);
                    d = modem->nextDeadline();
                }
                if (d >= 0)
                    timeout = int(std::clamp<int64_t>(d - now, 0, timeout));
            }
            pollfd fds[2] = {{master, POLLIN, 0}, {wake[0], POLLIN, 0}};
            int rc = ::poll(fds, 2, timeout);
            if (!running)
                break;
            now = monoMs();
            bool dropped = rc > 0 && (fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN);
            if (rc > 0 && (fds[0].revents & POLLIN)) {
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) {
                    lineOpen = true;
                    if (modem) {
                        Modem::Output out;
                        {
                            std::lock_guard lock(mu);
                            modem->receive(buf, size_t(n), now, out);
                        }
                        handleModemOutput(out, now);
                    } else {
                        feedBus(buf, size_t(n), now);
                    }
                } else if (n < 0 && errno == EIO) {
                    dropped = true;
                }
            }
            if (unplugged) {
                // The device goes with its master side; the PC's descriptor is hung up.
                ::close(master);
                master = -1;
                return;
            }
            if (dropped) {
                // Nobody holds the slave side: the PC closed the port, which drops DTR on a real
                // line. Wait for the next open without spinning.
                if (lineOpen) {
                    std::lock_guard lock(mu);
                    addLog("the PC closed the line");
                    if (modem)
                        modem->lineDropped();
                    rx.clear();
                }
                lineOpen = false;
                pollfd w{wake[0], POLLIN, 0};
                ::poll(&w, 1, 20);
                continue;
            }
            if (modem) {
                Modem::Output out;
                {
                    std::lock_guard lock(mu);
                    modem->tick(now, out);
                }
                handleModemOutput(out, now);
            }
            if (!rx.empty())
                processFrames(now);
        }
    }
};

Simulator::Simulator(Scenario scenario) : d_(std::make_unique<Impl>()) {
    d_->scenario = std::move(scenario);
    d_->rng.seed(d_->scenario.faults.seed);
    d_->pacing = d_->scenario.pacing;
    d_->baud = d_->scenario.baud;
    d_->latencyMs = d_->scenario.latencyMs;
    d_->usbLatencyMs = d_->scenario.usbLatencyMs;
}

Simulator::~Simulator() {
    stop();
}

namespace {
std::unique_ptr<Simulator> make(std::optional<Scenario> s) {
    return s ? std::make_unique<Simulator>(std::move(*s)) : nullptr;
}
} // namespace

std::unique_ptr<Simulator> Simulator::fromFile(const std::string& path, std::string* error) {
    return make(loadScenarioFile(path, error));
}

std::unique_ptr<Simulator> Simulator::fromJson(const std::string& json, std::string* error) {
    return make(parseScenario(json, "scenario", error));
}

std::unique_ptr<Simulator> Simulator::builtIn(const std::string& name, std::string* error) {
    return make(builtInScenario(name, error));
}

const Scenario& Simulator::scenario() const {
    return d_->scenario;
}

bool Simulator::start(std::string* error) {
    if (d_->running)
        return true;
    char name[256] = {0};
    if (::openpty(&d_->master, &d_->slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // The slave side is left to the PC: closing it drops the line (a modem hangs up), and it can
    // be opened again as often as needed while the simulator runs.
    termios tio{};
    ::tcgetattr(d_->slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(d_->slave, TCSANOW, &tio);
    ::close(d_->slave);
    d_->slave = -1;
    ::fcntl(d_->master, F_SETFL, ::fcntl(d_->master, F_GETFL) | O_NONBLOCK);
    if (::pipe(d_->wake) != 0) {
        if (error)
            *error = std::string("cannot create a pipe: ") + std::strerror(errno);
        ::close(d_->master);
        ::close(d_->slave);
        d_->master = d_->slave = -1;
        return false;
    }
    d_->path = name;
    {
        std::lock_guard lock(d_->mu);
        auto logFn = [this](const std::string& s) { d_->addLog(s); };
        d_->bus = std::make_unique<Bus>(d_->scenario, d_->deviceNow(), logFn);
        if (d_->scenario.modem)
            d_->modem = std::make_unique<Modem>(*d_->scenario.modem, logFn);
        d_->addLog(fmt::format("scenario '{}' on {}", d_->scenario.name, d_->path));
    }
    d_->running = true;
    d_->thread = std::thread([this] { d_->serve(); });
    return true;
}

void Simulator::stop() {
    if (!d_->running && !d_->thread.joinable())
        return;
    d_->running = false;
    if (d_->wake[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t w = ::write(d_->wake[1], &c, 1);
    }
    if (d_->thread.joinable())
        d_->thread.join();
    for (int* fd : {&d_->master, &d_->slave, &d_->wake[0], &d_->wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

bool Simulator::running() const {
    return d_->running;
}
std::string Simulator::slavePath() const {
    return d_->path;
}

void Simulator::setPacing(bool on, int baud) {
    std::lock_guard lock(d_->mu);
    d_->scenario.pacing = on;
    if (baud > 0)
        d_->scenario.baud = baud;
    d_->pacing = on;
    d_->baud = d_->scenario.baud;
}

void Simulator::setLatencyMs(int ms) {
    std::lock_guard lock(d_->mu);
    d_->scenario.latencyMs = std::max(ms, 0);
    d_->latencyMs = d_->scenario.latencyMs;
}

void Simulator::setUsbLatencyMs(int ms) {
    std::lock_guard lock(d_->mu);
    d_->scenario.usbLatencyMs = std::clamp(ms, 0, kMaxUsbLatencyMs);
    d_->usbLatencyMs = d_->scenario.usbLatencyMs;
}

void Simulator::setFaults(const FaultConfig& faults) {
    std::lock_guard lock(d_->mu);
    d_->scenario.faults = faults;
    d_->rng.seed(faults.seed);
    // A drop count set while a connection stands counts from now.
    d_->dropConnection = d_->modem ? d_->modem->connections() : 0;
    d_->connectionRequests = 0;
}

void Simulator::setDeviceTime(std::optional<int64_t> seconds) {
    std::lock_guard lock(d_->mu);
    d_->fixedTime = seconds;
}

void Simulator::setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(d_->mu);
    d_->sink = std::move(sink);
}

std::vector<std::string> Simulator::logLines() const {
    std::lock_guard lock(d_->mu);
    return d_->log;
}

bool Simulator::externalStart(int address) {
    std::lock_guard lock(d_->mu);
    if (!d_->bus)
        return false;
    Logger* l = d_->bus->loggerAt(address);
    if (!l)
        return false;
    l->externalStart(d_->deviceNow());
    return true;
}

int Simulator::loggerState(int address) {
    std::lock_guard lock(d_->mu);
    Logger* l = d_->bus ? d_->bus->loggerAt(address) : nullptr;
    return l ? int(l->state(d_->deviceNow())) : -1;
}

int64_t Simulator::loggerStoredValues(int address) {
    std::lock_guard lock(d_->mu);
    Logger* l = d_->bus ? d_->bus->loggerAt(address) : nullptr;
    return l ? l->storedValues(d_->deviceNow()) : -1;
}

std::optional<LoggerSnapshot> Simulator::loggerSnapshot(int address) {
    std::lock_guard lock(d_->mu);
    Logger* l = d_->bus ? d_->bus->loggerAt(address) : nullptr;
    if (!l)
        return std::nullopt;
    LoggerSnapshot s = l->snapshot(d_->deviceNow());
    s.id = l->channelIdOf(0);
    return s;
}

std::vector<double> Simulator::recordedValues(int address, int channel, size_t newest) {
    std::lock_guard lock(d_->mu);
    Logger* l = d_->bus ? d_->bus->loggerAt(address) : nullptr;
    std::vector<double> out;
    if (l)
        for (const Value& v : l->recordedValues(channel, d_->deviceNow(), newest))
            out.push_back(v.toDouble());
    return out;
}

std::optional<ChannelConfig> Simulator::channelSettings(int address, int channel) {
    std::lock_guard lock(d_->mu);
    Logger* l = d_->bus ? d_->bus->loggerAt(address) : nullptr;
    if (!l || channel < 0 || channel >= l->channelCount())
        return std::nullopt;
    return l->channelSettings(channel);
}

int Simulator::moduleAddress(int index, int channel) const {
    std::lock_guard lock(d_->mu);
    return d_->bus ? d_->bus->addressOf(index, channel) : -1;
}

} // namespace dxsim
