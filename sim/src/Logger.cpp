/*
 * Simulates one data logger answering requests. handle() converts the caller's clock to logger
 * time, advances the state machine through refresh(), maps the request to a command code for the
 * unsupported and lock checks, and then dispatches by frame type. Frame-15 requests go first to
 * handleChannel for per-channel settings, names and block reads. They then go to handleLoggerWide
 * for flags, interval, start/stop, clock and multi-recording commands, but only on channel 0 or
 * for opcodes 32 and 160. Recordings live in recordings_, and the last one grows while
 * liveRecording_ is set. Block reads and pointer commands act on the recording chosen by
 * selected_. Recorded values are never stored: each read regenerates them from the seed, the
 * channel and the sequence number.
 */
#include "Logger.h"

#include <algorithm>
#include <cmath>

namespace dxsim {

namespace {

using Groups = std::vector<std::array<uint8_t, 2>>;

// Builds a frame-type-15 reply: the address with a status byte whose length counts 3 bytes per
// group, the opcode with extension byte e, then the data groups. With no data the length is 6,
// with one group 9, with two groups 12.
Reply frame15(uint8_t addr, uint8_t op, uint8_t e, const Groups& data, bool attention = false) {
    int len = int(2 + data.size()) * 3;
    Reply r;
    r.groups.push_back({addr, statusByte(15, len, attention)});
    r.groups.push_back({op, e});
    r.groups.insert(r.groups.end(), data.begin(), data.end());
    return r;
}

// Sends the low 16 bits of w, high byte first; callers pass w >> 16 to get the upper half.
std::array<uint8_t, 2> wordBytes(uint32_t w) {
    return {uint8_t(w >> 8), uint8_t(w)};
}

Reply wordReply(uint8_t addr, uint8_t op, uint16_t w) {
    return frame15(addr, op, 0, {wordBytes(w)});
}

// Counts above 16 bits travel in the extended 12-byte reply.
Reply intReply(uint8_t addr, uint8_t op, int64_t v) {
    // A negative value also takes the long form. Its two's-complement bits are sent as 32 bits, so
    // -1 goes out as FFFF FFFF with extension byte 1.
    if (v >= 0 && v <= 0xFFFF)
        return wordReply(addr, op, uint16_t(v));
    uint32_t u = uint32_t(v);
    return frame15(addr, op, 1, {wordBytes(u >> 16), wordBytes(u)});
}

// Uses the short form with extension byte 0 when the value fits 16 bits; otherwise it sends the
// four encode32Read bytes with extension byte 1.
Reply valueReply(uint8_t addr, uint8_t op, const Value& v) {
    if (v.fits16())
        return frame15(addr, op, 0, {encode16(v)});
    auto b = encode32Read(v);
    return frame15(addr, op, 1, {{b[0], b[1]}, {b[2], b[3]}});
}

// Times before zero are sent as 0. The time always takes two groups, yet it keeps extension byte
// 0, unlike intReply's long form.
Reply timeReply(uint8_t addr, uint8_t op, int64_t seconds) {
    uint32_t s = uint32_t(std::max<int64_t>(seconds, 0));
    return frame15(addr, op, 0, {wordBytes(s >> 16), wordBytes(s)});
}

// Echo of a write: the same word or 32-bit value in a reply as long as the request.
Reply echoReply(const Request& r, uint8_t addr) {
    // The data bytes are read from b[7], b[8] and, in 12-byte requests, b[10], b[11]. Any other
    // length echoes the opcode alone.
    if (r.length == 12)
        return frame15(addr, r.opcode(), 1, {{r.b[7], r.b[8]}, {r.b[10], r.b[11]}});
    if (r.length == 9)
        return frame15(addr, r.opcode(), 0, {{r.b[7], r.b[8]}});
    return frame15(addr, r.opcode(), 0, {});
}

// Rounds t down to a multiple of interval, also for negative t. With interval 60 and t = -70: (-70
// % 60 + 60) % 60 = 50, so the result is -120. A non-positive interval returns t unchanged.
int64_t alignDown(int64_t t, int interval) {
    return interval > 0 ? t - ((t % interval) + interval) % interval : t;
}

} // namespace

// Ring memory is on when it is configured directly or through flag 49, but never together with
// multiple recordings. Flag 49 is then rewritten below to match the result.
Logger::Logger(const LoggerConfig& config, int64_t now)
    : config_(config), interval_(std::max(1, config.interval)),
      ring_((config.ringMemory || (config.flags.count(49) && config.flags.at(49))) && !config.multiRecording),
      flags_(config.flags) {
    // A logger without channels gets one default channel, so channel 0 exists for the logger-wide
    // commands.
    if (config_.channels.empty())
        config_.channels.push_back(ChannelConfig{});
    for (const auto& c : config_.channels) {
        ChannelState st;
        st.config = c;
        // Names are cut to 16 characters, which is the room the eight two-character name words
        // (opcodes 144..151) address.
        st.name = c.name.substr(0, 16);
        channels_.push_back(st);
    }
    // Only bit 0x1000 of the configured status word survives. statusWord ORs it into channel 0,
    // and command 128 can clear it.
    systemError_ = config.statusWord & 0x1000;
    flags_[49] = ring_ ? 1 : 0;
    const int64_t t = now;
    // The history is how long before now the recording started, in seconds; 1.5 days gives 129600.
    const int64_t history = int64_t(config.historyDays * 86400.0);
    // The configured earlier recordings are rebuilt as frozen ones, each ending endHoursAgo and
    // aligned to its own interval. With 10 values, interval 60 and an aligned end of 1200, t0 =
    // 1200 - 9*60 = 660.
    if (config.multiRecording) {
        for (const auto& rs : config.recordings) {
            Recording rec;
            rec.interval = std::max(1, rs.interval);
            int64_t end = alignDown(t - int64_t(rs.endHoursAgo * 3600.0), rec.interval);
            rec.t0 = end - (rs.values - 1) * rec.interval;
            rec.capacity = std::max<int64_t>(rs.values, 1);
            rec.frozen = std::max<int64_t>(rs.values, 0);
            recordings_.push_back(rec);
        }
    }
    // Recording starts the live recording history seconds ago. Stopped and Halted keep a frozen
    // recording of that history only when history is positive. The waiting states start
    // startInMinutes from now.
    switch (config.state) {
    case LoggerState::Recording:
        beginRecording(alignDown(t - history, interval_));
        break;
    case LoggerState::Stopped:
    case LoggerState::Halted:
        if (history > 0) {
            beginRecording(alignDown(t - history, interval_));
            // Freezing at t fixes the stored count, so this recording never grows even though its
            // t0 lies in the past.
            recordings_.back().freeze(t);
            liveRecording_ = false;
        }
        // This assignment comes after beginRecording, which switches the state to Recording
        // itself.
        state_ = config.state;
        break;
    case LoggerState::WaitAlarm:
    case LoggerState::WaitExternal:
    case LoggerState::Timed:
        state_ = config.state;
        startAt_ = t + int64_t(config.startInMinutes) * 60;
        break;
    }
}

// An explicit channel address wins. Otherwise channels number up from the logger's address, so
// base 10 gives channel 2 the address 12.
int Logger::initialAddress(int channel) const {
    const auto& c = config_.channels[size_t(channel)];
    return c.address ? *c.address : config_.address + channel;
}

// Returns null when no recording exists or the last one is frozen. Only this recording can still
// grow or be frozen by a stop.
Recording* Logger::live() {
    return liveRecording_ && !recordings_.empty() ? &recordings_.back() : nullptr;
}

// A selected_ of -1, or any index out of range, means the last recording.
Recording* Logger::selected() {
    if (recordings_.empty())
        return nullptr;
    if (selected_ < 0 || selected_ >= int(recordings_.size()))
        return &recordings_.back();
    return &recordings_[size_t(selected_)];
}

// Gives the capacity left after the frozen recordings, never below 0. A live last recording is not
// counted.
int64_t Logger::freeCapacity(int64_t t) const {
    int64_t used = 0;
    for (size_t i = 0; i < recordings_.size(); ++i)
        if (!(liveRecording_ && i + 1 == recordings_.size()))
            used += recordings_[i].stored(t);
    return std::max<int64_t>(config_.capacity - used, 0);
}

// Without multi-recording the old recording is dropped. Each start resets the selection, the read
// pointer and the external trigger. The new recording gets the full capacity, or with
// multi-recording only what the others leave.
void Logger::beginRecording(int64_t t0) {
    if (!config_.multiRecording)
        recordings_.clear();
    Recording rec;
    rec.t0 = t0;
    rec.interval = interval_;
    rec.ring = ring_;
    // Cleared before freeCapacity runs so that the previous last recording counts as used.
    liveRecording_ = false;
    rec.capacity = config_.multiRecording ? freeCapacity(t0) : config_.capacity;
    recordings_.push_back(rec);
    liveRecording_ = true;
    selected_ = -1;
    pointerSet_ = false;
    state_ = LoggerState::Recording;
    externalTriggered_ = false;
}

// Every public entry calls this first, so state changes happen lazily whenever the logger is
// queried.
void Logger::refresh(int64_t t) {
    switch (state_) {
    case LoggerState::Timed:
        // A timed start begins at startAt_, not at t, so values due between the planned start and
        // this query count as recorded.
        if (t >= startAt_)
            beginRecording(startAt_);
        break;
    case LoggerState::WaitAlarm:
        // Only channel 0 is checked, and only once startAt_ has passed.
        if (t >= startAt_ && !alarmActive(0, t))
            beginRecording(t);
        break;
    case LoggerState::WaitExternal:
        if (externalTriggered_)
            beginRecording(t);
        break;
    default:
        break;
    }
    // When the live recording reports full at t, it is frozen there and the logger halts. This
    // also covers a start made in the switch above.
    if (state_ == LoggerState::Recording) {
        if (auto* rec = live(); rec && rec->full(t)) {
            rec->freeze(t);
            liveRecording_ = false;
            state_ = LoggerState::Halted;
        }
    }
}

// Only marks the trigger; the recording starts only if the logger is in WaitExternal. In other
// states the mark stays set until a start command or beginRecording clears it.
void Logger::externalStart(int64_t now) {
    externalTriggered_ = true;
    refresh(loggerTime(now));
}

LoggerState Logger::state(int64_t now) {
    refresh(loggerTime(now));
    return state_;
}

int64_t Logger::storedValues(int64_t now) {
    refresh(loggerTime(now));
    // Counts the last recording, frozen or live, not the selected one.
    return recordings_.empty() ? 0 : recordings_.back().stored(loggerTime(now));
}

LoggerSnapshot Logger::snapshot(int64_t now) {
    const int64_t t = loggerTime(now);
    refresh(t);
    LoggerSnapshot s;
    s.state = int(state_);
    s.interval = interval_;
    s.ringMemory = ring_;
    s.clock = t;
    // startAt_ is reported only in the waiting states and is 0 otherwise.
    s.startAt = (state_ == LoggerState::Timed || state_ == LoggerState::WaitAlarm ||
                 state_ == LoggerState::WaitExternal)
                    ? startAt_
                    : 0;
    s.storedValues = recordings_.empty() ? 0 : recordings_.back().stored(t);
    s.recordings = int(recordings_.size());
    s.flags = flags_;
    return s;
}

std::vector<Value> Logger::recordedValues(int channel, int64_t now, size_t newest) {
    const int64_t t = loggerTime(now);
    refresh(t);
    std::vector<Value> out;
    // Reads the last recording regardless of selection. An invalid channel or no recording gives
    // an empty vector.
    if (recordings_.empty() || channel < 0 || channel >= channelCount())
        return out;
    const Recording& rec = recordings_.back();
    const auto& c = channels_[size_t(channel)].config;
    const int64_t stored = rec.stored(t);
    // A newest value above the stored count is capped, so the default maximum returns every stored
    // value.
    const int64_t count = newest < uint64_t(stored) ? int64_t(newest) : stored;
    out.reserve(size_t(count));
    // Sequence numbers run from firstSeq up to firstSeq + stored, and each value is dated t0 + seq
    // * interval. In a ring recording firstSeq grows as old values are overwritten.
    for (int64_t end = rec.firstSeq(t) + stored, seq = end - count; seq < end; ++seq) {
        Value v = recordedValue(c, config_.seed, channel, seq, rec.t0 + seq * rec.interval);
        v.dp = c.dp;
        out.push_back(v);
    }
    return out;
}

bool Logger::holdsData(int64_t t) const {
    // Any recording with a stored value counts, frozen ones included.
    for (const auto& r : recordings_)
        if (r.stored(t) > 0)
            return true;
    return false;
}

bool Logger::running() const {
    // The waiting states count as running along with Recording; Stopped and Halted do not.
    return state_ == LoggerState::Recording || state_ == LoggerState::WaitAlarm ||
           state_ == LoggerState::WaitExternal || state_ == LoggerState::Timed;
}

bool Logger::alarmActive(int channel, int64_t t) const {
    const auto& c = channels_[size_t(channel)].config;
    // A sensor error counts as an alarm. Otherwise the current curve value is compared with the
    // limits, and random error values are ignored.
    if (c.sensorError)
        return true;
    double v = curveValue(c, config_.seed, channel, t).toDouble();
    return v > c.alarmHigh || v < c.alarmLow;
}

// Builds the channel's status bits from the current curve value, without random errors.
uint16_t Logger::statusWord(int channel, int64_t t) {
    auto& ch = channels_[size_t(channel)];
    const auto& c = ch.config;
    uint16_t w = 0;
    if (c.sensorError) {
        w |= 0x0400;
    } else {
        double v = curveValue(c, config_.seed, channel, t).toDouble();
        if (v > c.alarmHigh)
            w |= 0x0001;
        if (v < c.alarmLow)
            w |= 0x0002;
        if (v > c.displayMax)
            w |= 0x0004;
        if (v < c.displayMin)
            w |= 0x0008;
        if (v > c.rangeMax)
            w |= 0x0100;
        if (v < c.rangeMin)
            w |= 0x0200;
    }
    // With flag 0 set, the alarm bits 0x0001 and 0x0002 are latched on every call. An alarm stays
    // visible after the value recovers, until command 128 clears it.
    if (flags_[0])
        ch.heldAlarms |= w & 0x0003;
    w |= ch.heldAlarms;
    if (channel == 0)
        w |= systemError_;
    // A battery below 20 sets bit 15 on every channel.
    if (config_.battery < 20)
        w |= 0x8000;
    return w;
}

// Gives the command number used by the unsupported set and the lock check. Non-15 frames use their
// frame type, frame-15 requests their opcode with the renumbering below.
int Logger::commandCode(const Request& r) const {
    uint8_t ft = r.frameType();
    if (ft != 15)
        return ft;
    switch (r.opcode()) {
    case 2:
        return 22;
    case 3:
        return 23;
    case 4:
        return 24;
    case 5:
        return 25;
    case 128:
        return 100;
    case 130:
        return 102;
    case 131:
        return 103;
    case 132:
        return 104;
    case 133:
        return 105;
    case 236:
        if (r.length == 9)
            return 1236; // raw memory read
        // A data byte d other than 0 becomes 260 + d, so d = 2 gives 262, the same code as opcode
        // 237 with data byte 1.
        return r.dataByte() == 0 ? 236 : 260 + r.dataByte();
    case 237:
        return r.dataByte() == 1 ? 262 : 237;
    default:
        if (r.opcode() >= 144 && r.opcode() <= 151)
            return 1001; // text read
        if (r.opcode() >= 152 && r.opcode() <= 159)
            return 1002; // text write
        return r.opcode();
    }
}

std::optional<Reply> Logger::handle(const Request& r, int channel, uint8_t addr, int64_t now) {
    const int64_t t = loggerTime(now);
    refresh(t);
    const int cmd = commandCode(r);
    // Checked before any dispatch, so a command in the unsupported set is refused even if a
    // handler exists for it.
    if (config_.unsupported.count(cmd))
        return negativeAck(addr);
    // Like the real loggers, settings that change the meaning of recorded data are refused while
    // the logger records or holds data; the PC then offers to clear it first.
    const bool configWrite = cmd == 160 || (cmd >= 191 && cmd <= 195);
    // Command 226 (interval) is refused only while running. Flag writes (160) and 191..195 are
    // also refused while any recording holds data.
    if (config_.lockSettings && ((configWrite && (running() || holdsData(t))) || (cmd == 226 && running())))
        return negativeAck(addr);
    // The caller must pass a valid channel index; it is used unchecked.
    auto& ch = channels_[size_t(channel)];
    switch (r.frameType()) {
    case 0: { // current value (also command 204: its decimal places)
        Value v = curveValue(ch.config, config_.seed, channel, t);
        // Now and then the sensor delivers an error value, as often as it does in the memory.
        const uint64_t glitch = mix64(uint64_t(t / 10) ^ uint64_t(channel) << 48) % 1000000;
        // errorRate is a probability: 0.001 fires when glitch < 1000, about one read in a
        // thousand.
        if (ch.config.sensorError || double(glitch) < ch.config.errorRate * 1000000.0)
            v = Value::errorValue(10);
        v.dp = ch.config.dp;
        // This statusWord call also latches held alarms. Any set bit, low battery included, raises
        // the attention flag.
        bool attention = statusWord(channel, t) != 0;
        Reply rep;
        // The 16-bit form has length 6 with one group; the 32-bit form has length 9 with two
        // groups.
        if (v.fits16()) {
            rep.groups.push_back({addr, statusByte(0, 6, attention)});
            rep.groups.push_back(encode16(v));
        } else {
            auto b = encode32Read(v);
            rep.groups.push_back({addr, statusByte(0, 9, attention)});
            rep.groups.push_back({b[0], b[1]});
            rep.groups.push_back({b[2], b[3]});
        }
        return rep;
    }
    case 3: {
        uint16_t w = statusWord(channel, t);
        return Reply{{{addr, statusByte(3, 6, false)}, wordBytes(w)}};
    }
    case 4:
        return positiveAck(addr);
    case 12: {
        uint32_t id = channelIdOf(channel);
        return Reply{{{addr, statusByte(12, 9, false)}, wordBytes(id >> 16), wordBytes(id)}};
    }
    case 15:
        break;
    default:
        return negativeAck(addr);
    }
    // Channel commands are tried for any channel; nullopt means the opcode is not a channel
    // command.
    if (auto rep = handleChannel(r, channel, addr, t))
        return rep;
    // Settings of the whole logger belong to its first channel; the configuration flags are also
    // reached through the channel they concern (flag 32 through the altitude channel).
    if (channel != 0 && r.opcode() != 32 && r.opcode() != 160)
        return negativeAck(addr);
    if (auto rep = handleLoggerWide(r, addr, t))
        return rep;
    return negativeAck(addr);
}

// Decodes a 16-bit (length 9) or 32-bit (length 12) value, clamps it to [lo, hi], rounds it to dp
// decimals and stores the rounded number in target. The reply echoes the stored value in the
// request's form. Writing 12.345 with dp 1 and limits 0..10 stores 10.0.
std::optional<Reply> Logger::writeValue(const Request& r, uint8_t addr, double& target, int dp, double lo,
                                        double hi) {
    std::optional<Value> in;
    if (r.length == 12)
        in = decode32Write(r.dword());
    else if (r.length == 9)
        in = decode16(r.b[7], r.b[8]);
    // A failed decode or any other length is refused, and target keeps its value.
    if (!in)
        return negativeAck(addr);
    double v = std::clamp(in->toDouble(), lo, hi);
    Value stored = Value::fromDouble(v, dp);
    target = stored.toDouble();
    if (r.length == 12) {
        auto b = encode32Read(stored);
        return frame15(addr, r.opcode(), 1, {{b[0], b[1]}, {b[2], b[3]}});
    }
    return frame15(addr, r.opcode(), 0, {encode16(stored)});
}

std::optional<Reply> Logger::handleChannel(const Request& r, int channel, uint8_t addr, int64_t t) {
    auto& ch = channels_[size_t(channel)];
    auto& c = ch.config;
    auto value = [&](double v) { return valueReply(addr, r.opcode(), Value::fromDouble(v, c.dp)); };
    const uint8_t op = r.opcode();
    // Name read: opcode 144 + k returns characters 2k + 1 and 2k, in that order. Bytes past the
    // name's end read as 0.
    if (op >= 144 && op <= 151) {
        if (!config_.names)
            return negativeAck(addr);
        size_t k = size_t(op - 144);
        auto at = [&](size_t i) -> uint8_t { return i < ch.name.size() ? uint8_t(ch.name[i]) : 0; };
        return frame15(addr, op, 0, {{at(2 * k + 1), at(2 * k)}});
    }
    // Name write: the name is padded to 16 NULs, b[8] goes to position 2k and b[7] to 2k + 1, then
    // the name is cut at the first NUL. Writing a NUL into an early word therefore drops
    // everything after it.
    if (op >= 152 && op <= 159) {
        if (!config_.names || r.length != 9)
            return negativeAck(addr);
        size_t k = size_t(op - 152);
        std::string buf = ch.name;
        buf.resize(16, '\0');
        buf[2 * k] = char(r.b[8]);
        buf[2 * k + 1] = char(r.b[7]);
        ch.name = buf.substr(0, buf.find('\0'));
        return frame15(addr, op, 0, {{r.b[7], r.b[8]}});
    }
    switch (op) {
    case 2:
        return value(c.alarmLow);
    case 3:
        return value(c.alarmHigh);
    case 4:
        return wordReply(addr, op, uint16_t(c.alarmDelay));
    case 130:
        // Alarm limits are clamped to the display limits, while display limits (192, 193) are
        // clamped to the measuring range. Narrowing a range later does not move limits already
        // stored.
        return writeValue(r, addr, c.alarmLow, c.dp, c.displayMin, c.displayMax);
    case 131:
        return writeValue(r, addr, c.alarmHigh, c.dp, c.displayMin, c.displayMax);
    case 132:
        if (r.length != 9)
            return negativeAck(addr);
        // The alarm delay is capped at 3600.
        c.alarmDelay = std::min<int>(r.word(), 3600);
        return wordReply(addr, op, uint16_t(c.alarmDelay));
    case 128: { // status word: held alarms and the system error are cleared by writing them away
        if (r.length != 9)
            return negativeAck(addr);
        uint16_t w = r.word();
        // Only held bits that are also set in the written word are kept, so writing 0 clears every
        // held alarm.
        ch.heldAlarms &= w;
        if (channel == 0 && !(w & 0x1000))
            systemError_ = 0;
        return wordReply(addr, op, w);
    }
    case 176:
        return value(c.rangeMin);
    case 177:
        return value(c.rangeMax);
    case 178:
        return wordReply(addr, op, uint16_t(c.unit));
    case 180:
        return wordReply(addr, op, uint16_t(c.measuringKind));
    case 199:
        return wordReply(addr, op, uint16_t(c.measuringKind));
    case 200:
        return value(c.displayMin);
    case 201:
        return value(c.displayMax);
    case 202:
        return wordReply(addr, op, uint16_t(0x8000 | c.unit));
    case 191:
    case 194:
    case 195: {
        if (r.length != 9)
            return negativeAck(addr);
        // The written values are capped at kind 251, unit 193 and 3 decimal places, and the reply
        // echoes the stored value.
        int w = r.word();
        if (op == 191)
            c.measuringKind = std::min(w, 251);
        else if (op == 194)
            c.unit = std::min(w, 193);
        else
            c.dp = std::min(w, 3);
        return wordReply(addr, op, uint16_t(op == 191 ? c.measuringKind : op == 194 ? c.unit : c.dp));
    }
    case 192:
        return writeValue(r, addr, c.displayMin, c.dp, c.rangeMin, c.rangeMax);
    case 193:
        return writeValue(r, addr, c.displayMax, c.dp, c.rangeMin, c.rangeMax);
    case 214:
        // Slope is always read and written with one decimal and kept within 50..150; curveValue
        // treats it as a percentage.
        return valueReply(addr, op, Value::fromDouble(c.slope, 1));
    case 215:
        return writeValue(r, addr, c.slope, 1, 50.0, 150.0);
    case 216:
        // On a pulse channel, 216 reports interval_ - 2048 instead of the offset.
        if (c.pulses)
            return valueReply(addr, op, Value::fromDouble(double(interval_ - 2048), 0));
        return value(c.offset);
    case 217:
        return writeValue(r, addr, c.offset, c.dp, -100.0, 100.0);
    case 218:
        if (!c.pulses)
            return negativeAck(addr);
        // The pulse count may exceed 16 bits, hence intReply.
        return intReply(addr, op, *c.pulses);
    case 220:
        if (!c.altitude)
            return negativeAck(addr);
        // Altitude is sent as a signed 16-bit word, and writes are clamped to -500..9000.
        return wordReply(addr, op, uint16_t(int16_t(*c.altitude)));
    case 221:
        if (!c.altitude || r.length != 9)
            return negativeAck(addr);
        c.altitude = std::clamp<int>(int16_t(r.word()), -500, 9000);
        return wordReply(addr, op, uint16_t(int16_t(*c.altitude)));
    case 208: {
        // Channel 0 reports the channel count in the low byte; other channels answer FFFF.
        if (channel == 0)
            return frame15(addr, op, 0, {{0, uint8_t(channels_.size())}});
        return frame15(addr, op, 0, {{0xFF, 0xFF}});
    }
    case 254:
        return frame15(addr, op, 0, {{uint8_t(config_.programId), uint8_t(config_.version)}});
    case 224:
        // Each channel reads its own values, but the pointer and the selection are shared by all
        // channels.
        return readBlock(r, channel, addr, t);
    case 240:
        return frame15(addr, op, 0, {});
    default:
        return std::nullopt;
    }
}

// Reached only for channel 0, except for opcodes 32 and 160.
std::optional<Reply> Logger::handleLoggerWide(const Request& r, uint8_t addr, int64_t t) {
    const uint8_t op = r.opcode();
    switch (op) {
    case 32: { // read a configuration flag
        if (r.length != 9)
            return negativeAck(addr);
        int flag = r.word();
        // The count() check keeps unknown flags out of the map; they read as off. The reply puts
        // the state in bit 7 of the first byte and the flag's low byte second.
        int state = flags_.count(flag) ? flags_[flag] : 0;
        return frame15(addr, op, 0, {{uint8_t(state ? 0x80 : 0), uint8_t(flag & 0xFF)}});
    }
    case 160: { // write a configuration flag: bit 15 is the new state
        if (r.length != 9)
            return negativeAck(addr);
        uint16_t w = r.word();
        int flag = w & 0x7FFF;
        int state = (w >> 15) & 1;
        // Any flag number is accepted and stored.
        flags_[flag] = state;
        // Flag 49 switches ring memory at once, the live recording included, unless
        // multi-recording is on. In that case only the stored flag changes.
        if (flag == 49 && !config_.multiRecording) {
            ring_ = state != 0;
            if (auto* rec = live())
                rec->ring = ring_;
        }
        return wordReply(addr, op, uint16_t(flag | (flags_[flag] ? 0x8000 : 0)));
    }
    case 203:
        // The battery level is clamped to 0..100.
        return frame15(addr, op, 0, {{0, uint8_t(std::clamp(config_.battery, 0, 100))}});
    case 225:
        return intReply(addr, op, interval_);
    case 226: {
        if (r.length != 9 || r.word() == 0)
            return negativeAck(addr);
        int w = r.word();
        // Long intervals are kept in whole minutes.
        interval_ = w > 3600 ? std::min((w + 30) / 60 * 60, 65520) : w;
        return wordReply(addr, op, uint16_t(interval_));
    }
    case 228:
        // Counts the last recording, not the selected one.
        return intReply(addr, op, recordings_.empty() ? 0 : recordings_.back().stored(t));
    case 229: {
        int v = 0;
        // The state goes in bits 13..15 with a 13-bit count below it. While recording, the count
        // is seconds to the next value: t0 0, interval 60 and t 130 give 60 - 10 = 50. While
        // waiting, it is minutes to the start, rounded up.
        if (state_ == LoggerState::Recording) {
            if (auto* rec = live()) {
                int64_t since = (t - rec->t0) % rec->interval;
                v = int(rec->interval - since);
            }
        } else if (state_ == LoggerState::Timed || state_ == LoggerState::WaitAlarm ||
                   state_ == LoggerState::WaitExternal) {
            v = startAt_ > t ? int((startAt_ - t + 59) / 60) : 0;
        }
        v = std::clamp(v, 0, 8191);
        return wordReply(addr, op, uint16_t(int(state_) << 13 | v));
    }
    case 227: {
        if (r.length != 9)
            return negativeAck(addr);
        // The top three bits are the command code, which also becomes the new state for starts;
        // the low 13 bits are minutes until the start.
        int code = r.word() >> 13;
        int minutes = r.word() & 0x1FFF;
        bool running = state_ == LoggerState::Recording;
        // With flag 48 set, every code is refused while recording, and erasing (code 7) is refused
        // in any state.
        if (flags_[48] && (running || code == 7))
            return negativeAck(addr);
        // Code 0 stops recording and keeps the frozen recording.
        if (code == 0) {
            if (auto* rec = live())
                rec->freeze(t);
            liveRecording_ = false;
            state_ = LoggerState::Stopped;
        } else if (code == 7) {
            recordings_.clear();
            liveRecording_ = false;
            selected_ = -1;
            pointerSet_ = false;
            state_ = LoggerState::Stopped;
        } else if (code == 2 || code == 4 || code == 6) {
            if (config_.multiRecording) {
                if (auto* rec = live())
                    rec->freeze(t);
                liveRecording_ = false;
                // The previous live recording is frozen even when the new start is then refused
                // for lack of slots or room.
                if (int(recordings_.size()) >= config_.maxRecordings || freeCapacity(t) <= 0)
                    return negativeAck(addr);
            } else {
                recordings_.clear();
                liveRecording_ = false;
            }
            startAt_ = t + int64_t(minutes) * 60;
            // With 0 minutes and a real-time clock, a future start planned by command 232 replaces
            // startAt_. The plan is discarded either way.
            if (minutes == 0 && plannedStart_ && *plannedStart_ > t && config_.realTimeClock)
                startAt_ = *plannedStart_;
            plannedStart_.reset();
            externalTriggered_ = false;
            state_ = LoggerState(code);
            refresh(t);
        } else {
            return negativeAck(addr);
        }
        return wordReply(addr, op, r.word());
    }
    case 230:
        return setPointer(r, addr, t);
    case 231: {
        if (!config_.realTimeClock)
            return negativeAck(addr);
        // While waiting, this returns the planned start; otherwise it returns the newest stored
        // value's time. It is refused when nothing is stored.
        if (state_ == LoggerState::Timed || state_ == LoggerState::WaitAlarm ||
            state_ == LoggerState::WaitExternal)
            return timeReply(addr, op, startAt_);
        if (recordings_.empty() || recordings_.back().stored(t) == 0)
            return negativeAck(addr);
        return timeReply(addr, op, recordings_.back().newestTime(t));
    }
    case 233:
        if (!config_.realTimeClock)
            return negativeAck(addr);
        return timeReply(addr, op, t);
    case 232:
    case 234:
        if (!config_.realTimeClock || r.length != 12)
            return negativeAck(addr);
        // 232 plans the next start for command 227. 234 adjusts clockOffset_ so that
        // loggerTime(now) equals the written seconds from then on.
        if (op == 232)
            plannedStart_ = int64_t(r.dword());
        else
            clockOffset_ += int64_t(r.dword()) - t;
        return echoReply(r, addr);
    case 236: {
        if (r.length != 6)
            return negativeAck(addr);
        int db = r.dataByte();
        // Data byte 0 gives the total capacity (single recording only); data byte 2 gives the free
        // capacity (multi-recording only).
        if (db == 0)
            return config_.multiRecording ? negativeAck(addr) : intReply(addr, op, config_.capacity);
        if (db == 2 && config_.multiRecording)
            return intReply(addr, op, freeCapacity(t));
        return negativeAck(addr);
    }
    case 237: {
        if (!config_.multiRecording)
            return negativeAck(addr);
        int n = int(recordings_.size());
        // Data byte 1 gives the free recording slots; any other data byte gives the recording
        // count.
        if (r.dataByte() == 1)
            return wordReply(addr, op, uint16_t(std::max(config_.maxRecordings - n, 0)));
        return wordReply(addr, op, uint16_t(n));
    }
    case 238: {
        if (!config_.multiRecording || r.length != 9)
            return negativeAck(addr);
        // The index is signed: -1 selects the last recording again. Any selection resets the
        // pointer flag.
        int idx = int16_t(r.word());
        if (idx < -1 || idx >= int(recordings_.size()))
            return negativeAck(addr);
        selected_ = idx;
        pointerSet_ = false;
        return wordReply(addr, op, r.word());
    }
    case 239:
        if (!config_.multiRecording)
            return negativeAck(addr);
        return recordingInfo(r, addr, t);
    default:
        return std::nullopt;
    }
}

// Sets pointer_, the sequence number readBlock uses as index 0. n counts back from the newest
// value and is capped at the oldest. With first 100 and 50 stored, n = 10 gives pointer_ = 100 +
// 49 - 10 = 139.
Reply Logger::setPointer(const Request& r, uint8_t addr, int64_t t) {
    Recording* rec = selected();
    const int64_t stored = rec ? rec->stored(t) : 0;
    const int64_t first = rec ? rec->firstSeq(t) : 0;
    int64_t n;
    if (r.length == 12)
        n = int32_t(r.dword());
    else if (r.length == 9)
        n = r.word() == 0xFFFF ? -1 : int64_t(r.word());
    else
        return negativeAck(addr);
    if (n == -1) {
        pointer_ = first; // reset: index 0 is the oldest value
        // pointerSet_ stays false, so readBlock moves the pointer up to the oldest value if a ring
        // overwrites it.
        pointerSet_ = false;
        return echoReply(r, addr);
    }
    if (n < -1) {
        // The move keeps pointerSet_ unchanged and is not bounded; readBlock refuses blocks past
        // the newest value.
        pointer_ += -n; // move the window towards newer values
        return echoReply(r, addr);
    }
    int64_t p = stored > 0 ? std::min<int64_t>(n, stored - 1) : 0;
    pointer_ = first + stored - 1 - p;
    pointerSet_ = true;
    // The reply carries the capped index p, not the requested n.
    if (r.length == 12)
        return frame15(addr, r.opcode(), 1, {wordBytes(uint32_t(p) >> 16), wordBytes(uint32_t(p))});
    return wordReply(addr, r.opcode(), uint16_t(p));
}

// Reads up to count values of the selected recording, starting at pointer_ plus the request's word
// offset.
Reply Logger::readBlock(const Request& r, int channel, uint8_t addr, int64_t t) {
    Recording* rec = selected();
    const int count = r.dataByte();
    if (!rec || r.length != 9 || count == 0)
        return negativeAck(addr);
    // Without an explicit setPointer, the pointer follows the oldest value as a ring overwrites
    // it.
    if (!pointerSet_ && pointer_ < rec->firstSeq(t))
        pointer_ = rec->firstSeq(t);
    const int64_t end = rec->firstSeq(t) + rec->stored(t);
    const int64_t seq0 = pointer_ + r.word();
    // Near the newest value fewer values are returned; a start at or past it is refused.
    const int64_t n = std::min<int64_t>(count, end - seq0);
    if (n <= 0)
        return negativeAck(addr);
    const auto& c = channels_[size_t(channel)].config;
    const auto valuesFrom = [&](int64_t k) {
        std::vector<Value> values;
        values.reserve(size_t(k));
        for (int64_t seq = seq0; seq < seq0 + k; ++seq) {
            Value v = recordedValue(c, config_.seed, channel, seq, rec->t0 + seq * rec->interval);
            v.dp = c.dp;
            values.push_back(v);
        }
        return values;
    };
    // In the plain layout the extension byte carries the number of values.
    if (!c.threeWordHeader)
        return frame15(addr, r.opcode(), uint8_t(n), encodeBlock(valuesFrom(n), c.dp, c.wideRange));

    // The count byte names groups, not values: a block near the newest value shrinks until
    // its values are there, and a value that needs the wide-range form changes the layout.
    bool wide = c.wideRange;
    // The loop starts from count groups and drops groups until all the block's values exist. If a
    // value needs the wide form, it repeats once in the wide layout: 6 groups hold 3 plain or 5
    // wide values.
    for (;;) {
        int g = count;
        while (g >= 3 && headeredBlockValues(g, wide) > end - seq0)
            --g;
        // Below 3 groups the read is refused.
        if (g < 3)
            return negativeAck(addr);
        const std::vector<Value> values = valuesFrom(headeredBlockValues(g, wide));
        if (!wide && !fitsPlainBlock(values)) {
            wide = true;
            continue;
        }
        // The header holds the stored count, capped to 16 bits, and the time of the block's first
        // value in seconds.
        const uint16_t number = uint16_t(std::min<int64_t>(rec->stored(t), 0xFFFF));
        const uint32_t seconds = uint32_t(std::max<int64_t>(rec->t0 + seq0 * rec->interval, 0));
        return frame15(addr, r.opcode(), uint8_t(g),
                       encodeHeaderedBlock(values, c.dp, wide, number, seconds));
    }
}

// Returns count groups: a fixed first group, then the stored count, the newest value's time as low
// and high words, and the interval. Any further groups are zero, and with nothing stored the time
// is t0.
Reply Logger::recordingInfo(const Request& r, uint8_t addr, int64_t t) {
    Recording* rec = selected();
    const int count = r.dataByte();
    if (!rec || r.length != 9 || count == 0)
        return negativeAck(addr);
    const int64_t stored = rec->stored(t);
    const uint32_t end = uint32_t(std::max<int64_t>(stored > 0 ? rec->newestTime(t) : rec->t0, 0));
    const std::vector<uint32_t> words = {uint32_t(std::min<int64_t>(stored, 0xFFFF)), end & 0xFFFF, end >> 16,
                                         uint32_t(rec->interval)};
    Groups g{{0x42, 0x65}};
    for (int i = 1; i < count; ++i)
        g.push_back(wordBytes(size_t(i - 1) < words.size() ? words[size_t(i - 1)] : 0));
    return frame15(addr, r.opcode(), uint8_t(count), g);
}

} // namespace dxsim
