// Reading scenario files: JSON through QJsonDocument, checked field by field, with every problem
// reported as file:line:column so that a user can find it.
#include "dxsim/Simulator.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <set>

namespace dxsim {

namespace {

struct Pos {
    int line = 1, col = 1;
};

// Finds where each value of a (valid) JSON text starts, by path ("loggers[0].channels[1].dp").
class PositionIndex {
public:
    explicit PositionIndex(const std::string& text) : s_(text) { value(""); }
    Pos at(const std::string& path) const {
        auto it = pos_.find(path);
        return it == pos_.end() ? Pos{} : it->second;
    }

private:
    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            adv();
    }
    void adv() {
        if (s_[i_] == '\n') {
            ++line_;
            col_ = 1;
        } else if ((static_cast<unsigned char>(s_[i_]) & 0xC0) != 0x80) {
            ++col_;
        }
        ++i_;
    }
    std::string str() {
        std::string out;
        adv(); // opening quote
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                adv();
                if (i_ < s_.size() && s_[i_] != 'u')
                    out += s_[i_];
            } else {
                out += s_[i_];
            }
            adv();
        }
        if (i_ < s_.size())
            adv();
        return out;
    }
    void value(const std::string& path) {
        ws();
        if (i_ >= s_.size())
            return;
        pos_[path] = Pos{line_, col_};
        char c = s_[i_];
        if (c == '{') {
            adv();
            for (;;) {
                ws();
                if (i_ >= s_.size() || s_[i_] == '}')
                    break;
                if (s_[i_] == ',') {
                    adv();
                    continue;
                }
                Pos keyPos{line_, col_};
                std::string key = str();
                pos_[(path.empty() ? key : path + "." + key) + "#key"] = keyPos;
                ws();
                if (i_ < s_.size() && s_[i_] == ':')
                    adv();
                value(path.empty() ? key : path + "." + key);
            }
            if (i_ < s_.size())
                adv();
        } else if (c == '[') {
            adv();
            int n = 0;
            for (;;) {
                ws();
                if (i_ >= s_.size() || s_[i_] == ']')
                    break;
                if (s_[i_] == ',') {
                    adv();
                    continue;
                }
                value(path + "[" + std::to_string(n++) + "]");
            }
            if (i_ < s_.size())
                adv();
        } else if (c == '"') {
            str();
        } else {
            while (i_ < s_.size() && !std::strchr(",}] \t\r\n", s_[i_]))
                adv();
        }
    }

    const std::string& s_;
    size_t i_ = 0;
    int line_ = 1, col_ = 1;
    std::map<std::string, Pos> pos_;
};

class Reader {
public:
    Reader(const std::string& text, std::string origin) : index_(text), origin_(std::move(origin)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    void fail(const std::string& path, const std::string& msg, bool atKey = false) {
        if (!error_.empty())
            return;
        Pos p = index_.at(atKey ? path + "#key" : path);
        error_ = fmt::format("{}:{}:{}: {}{}", origin_, p.line, p.col, msg,
                             path.empty() ? std::string() : " (at " + path + ")");
    }

    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    void checkKeys(const QJsonObject& o, const std::string& path, std::initializer_list<const char*> keys) {
        std::set<std::string> allowed(keys.begin(), keys.end());
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.count(it.key().toStdString()))
                fail(join(path, it.key().toStdString()),
                     fmt::format("unknown key '{}'", it.key().toStdString()), true);
    }

    template <typename T>
    void integer(const QJsonObject& o, const std::string& path, const char* key, T& out, double lo,
                 double hi) {
        if (!o.contains(key))
            return;
        std::string p = join(path, key);
        QJsonValue v = o.value(key);
        double d = v.toDouble();
        if (!v.isDouble() || d != std::floor(d))
            return fail(p, fmt::format("'{}' must be a whole number", key));
        if (d < lo || d > hi)
            return fail(p, fmt::format("'{}' must be between {} and {}", key, lo, hi));
        out = T(d);
    }

    void number(const QJsonObject& o, const std::string& path, const char* key, double& out, double lo = -1e9,
                double hi = 1e9) {
        if (!o.contains(key))
            return;
        std::string p = join(path, key);
        QJsonValue v = o.value(key);
        if (!v.isDouble())
            return fail(p, fmt::format("'{}' must be a number", key));
        if (v.toDouble() < lo || v.toDouble() > hi)
            return fail(p, fmt::format("'{}' must be between {} and {}", key, lo, hi));
        out = v.toDouble();
    }

    void boolean(const QJsonObject& o, const std::string& path, const char* key, bool& out) {
        if (!o.contains(key))
            return;
        if (!o.value(key).isBool())
            return fail(join(path, key), fmt::format("'{}' must be true or false", key));
        out = o.value(key).toBool();
    }

    void text(const QJsonObject& o, const std::string& path, const char* key, std::string& out) {
        if (!o.contains(key))
            return;
        if (!o.value(key).isString())
            return fail(join(path, key), fmt::format("'{}' must be a text", key));
        out = o.value(key).toString().toStdString();
    }

    // IDs are written as 8 hexadecimal digits ("05212345").
    void id(const QJsonObject& o, const std::string& path, const char* key, uint32_t& out) {
        if (!o.contains(key))
            return;
        std::string p = join(path, key);
        QString s = o.value(key).toString();
        bool ok = false;
        uint v = s.toUInt(&ok, 16);
        if (!o.value(key).isString() || !ok || s.size() != 8)
            return fail(p, fmt::format("'{}' must be a text of 8 hexadecimal digits", key));
        out = v;
    }

    template <typename E>
    void choice(const QJsonObject& o, const std::string& path, const char* key, E& out,
                const std::map<std::string, E>& names) {
        if (!o.contains(key))
            return;
        std::string s = o.value(key).toString().toStdString();
        auto it = names.find(s);
        if (it == names.end()) {
            std::string list;
            for (const auto& [n, e] : names)
                list += (list.empty() ? "" : ", ") + n;
            return fail(join(path, key), fmt::format("'{}' must be one of {}", key, list));
        }
        out = it->second;
    }

    QJsonArray array(const QJsonObject& o, const std::string& path, const char* key) {
        if (o.contains(key) && !o.value(key).isArray())
            fail(join(path, key), fmt::format("'{}' must be a list", key));
        return o.value(key).toArray();
    }

    QJsonObject object(const QJsonValue& v, const std::string& path) {
        if (!v.isObject())
            fail(path, "an object { ... } is expected here");
        return v.toObject();
    }

private:
    PositionIndex index_;
    std::string origin_;
    std::string error_;
};

ChannelConfig readChannel(Reader& r, const QJsonObject& o, const std::string& path) {
    ChannelConfig c;
    r.checkKeys(o, path,
                {"name",     "address",       "curve",      "base",        "amplitude",      "dp",
                 "unit",     "measuringKind", "displayMin", "displayMax",  "rangeMin",       "rangeMax",
                 "alarmLow", "alarmHigh",     "alarmDelay", "offset",      "slope",          "altitude",
                 "pulses",   "wideRange",     "errorRate",  "sensorError", "threeWordHeader"});
    r.text(o, path, "name", c.name);
    if (QString::fromStdString(c.name).toLatin1().size() > 16)
        r.fail(Reader::join(path, "name"), "'name' may have at most 16 characters");
    c.name = QString::fromStdString(c.name).toLatin1().toStdString();
    if (o.contains("address")) {
        int a = 0;
        r.integer(o, path, "address", a, 0, 239);
        c.address = a;
    }
    r.choice(o, path, "curve", c.curve,
             std::map<std::string, Curve>{{"temperature", Curve::Temperature},
                                          {"humidity", Curve::Humidity},
                                          {"constant", Curve::Constant},
                                          {"ramp", Curve::Ramp}});
    if (o.value("curve").toString() == "humidity") {
        c.base = 55, c.amplitude = 15, c.unit = 10, c.measuringKind = 10;
        c.displayMin = c.rangeMin = 0, c.displayMax = c.rangeMax = 100, c.alarmLow = 20, c.alarmHigh = 80;
    }
    r.number(o, path, "base", c.base);
    r.number(o, path, "amplitude", c.amplitude);
    r.integer(o, path, "dp", c.dp, 0, 3);
    r.integer(o, path, "unit", c.unit, 0, 193);
    r.integer(o, path, "measuringKind", c.measuringKind, 0, 251);
    r.number(o, path, "displayMin", c.displayMin);
    r.number(o, path, "displayMax", c.displayMax);
    r.number(o, path, "rangeMin", c.rangeMin);
    r.number(o, path, "rangeMax", c.rangeMax);
    r.number(o, path, "alarmLow", c.alarmLow);
    r.number(o, path, "alarmHigh", c.alarmHigh);
    r.integer(o, path, "alarmDelay", c.alarmDelay, 0, 65535);
    r.number(o, path, "offset", c.offset);
    r.number(o, path, "slope", c.slope, 0, 1000);
    if (o.contains("altitude")) {
        int a = 0;
        r.integer(o, path, "altitude", a, -500, 9000);
        c.altitude = a;
    }
    if (o.contains("pulses")) {
        double p = 0;
        r.integer(o, path, "pulses", p, 0, 4294967295.0);
        c.pulses = uint32_t(p);
    }
    r.boolean(o, path, "wideRange", c.wideRange);
    r.boolean(o, path, "threeWordHeader", c.threeWordHeader);
    r.number(o, path, "errorRate", c.errorRate, 0, 1);
    r.boolean(o, path, "sensorError", c.sensorError);
    return c;
}

LoggerConfig readLogger(Reader& r, const QJsonObject& o, const std::string& path) {
    LoggerConfig l;
    r.checkKeys(o, path,
                {"id",          "address",    "channels", "programId",      "version",       "realTimeClock",
                 "capacity",    "ringMemory", "interval", "state",          "historyDays",   "startInMinutes",
                 "names",       "battery",    "flags",    "multiRecording", "maxRecordings", "recordings",
                 "unsupported", "statusWord", "node",     "branch",         "seed",          "lockSettings"});
    if (!o.contains("id"))
        r.fail(path, "a logger needs an 'id'");
    r.id(o, path, "id", l.id);
    r.integer(o, path, "address", l.address, 0, 239);
    if (o.contains("channels")) {
        QJsonArray ch = r.array(o, path, "channels");
        if (ch.isEmpty() || ch.size() > 10)
            r.fail(Reader::join(path, "channels"), "a logger has 1 to 10 channels");
        l.channels.clear();
        for (int i = 0; i < ch.size(); ++i) {
            std::string p = fmt::format("{}.channels[{}]", path, i);
            l.channels.push_back(readChannel(r, r.object(ch[i], p), p));
        }
    }
    r.integer(o, path, "programId", l.programId, 0, 255);
    r.integer(o, path, "version", l.version, 0, 255);
    r.boolean(o, path, "realTimeClock", l.realTimeClock);
    r.integer(o, path, "capacity", l.capacity, 1, 1e9);
    r.boolean(o, path, "ringMemory", l.ringMemory);
    r.integer(o, path, "interval", l.interval, 1, 65535);
    r.choice(o, path, "state", l.state,
             std::map<std::string, LoggerState>{{"stopped", LoggerState::Stopped},
                                                {"recording", LoggerState::Recording},
                                                {"waitAlarm", LoggerState::WaitAlarm},
                                                {"waitExternal", LoggerState::WaitExternal},
                                                {"timed", LoggerState::Timed},
                                                {"halted", LoggerState::Halted}});
    r.number(o, path, "historyDays", l.historyDays, 0, 36500);
    r.integer(o, path, "startInMinutes", l.startInMinutes, 0, 8191);
    r.boolean(o, path, "names", l.names);
    r.integer(o, path, "battery", l.battery, 0, 100);
    if (o.contains("flags")) {
        QJsonObject f = r.object(o.value("flags"), Reader::join(path, "flags"));
        for (auto it = f.begin(); it != f.end(); ++it) {
            std::string p = Reader::join(path, "flags." + it.key().toStdString());
            bool ok = false;
            int n = it.key().toInt(&ok);
            if (!ok || n < 0 || n > 32767) {
                r.fail(p, "flag names are numbers 0 to 32767");
                continue;
            }
            int v = 0;
            r.integer(f, Reader::join(path, "flags"), it.key().toStdString().c_str(), v, 0, 1);
            l.flags[n] = v;
        }
    }
    r.boolean(o, path, "multiRecording", l.multiRecording);
    r.integer(o, path, "maxRecordings", l.maxRecordings, 1, 255);
    QJsonArray recs = r.array(o, path, "recordings");
    for (int i = 0; i < recs.size(); ++i) {
        std::string p = fmt::format("{}.recordings[{}]", path, i);
        QJsonObject ro = r.object(recs[i], p);
        r.checkKeys(ro, p, {"values", "interval", "endHoursAgo"});
        RecordingConfig rs;
        r.integer(ro, p, "values", rs.values, 0, 1e9);
        r.integer(ro, p, "interval", rs.interval, 1, 65535);
        r.number(ro, p, "endHoursAgo", rs.endHoursAgo, 0, 1e6);
        l.recordings.push_back(rs);
    }
    if (!l.recordings.empty() && !l.multiRecording)
        r.fail(Reader::join(path, "recordings"), "'recordings' needs \"multiRecording\": true");
    QJsonArray uns = r.array(o, path, "unsupported");
    for (int i = 0; i < uns.size(); ++i) {
        if (!uns[i].isDouble())
            r.fail(fmt::format("{}.unsupported[{}]", path, i), "command codes are numbers");
        l.unsupported.insert(uns[i].toInt());
    }
    r.integer(o, path, "statusWord", l.statusWord, 0, 65535);
    r.boolean(o, path, "lockSettings", l.lockSettings);
    if (o.contains("node")) {
        uint32_t node = 0;
        r.id(o, path, "node", node);
        l.node = fmt::format("{:08X}", node);
    }
    r.integer(o, path, "branch", l.branch, 1, 13);
    r.integer(o, path, "seed", l.seed, 0, 4294967295.0);
    return l;
}

} // namespace

std::optional<Scenario> parseScenario(const std::string& json, const std::string& origin,
                                      std::string* error) {
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &pe);
    if (pe.error != QJsonParseError::NoError) {
        int line = 1, col = 1;
        for (int i = 0; i < pe.offset && i < int(json.size()); ++i) {
            if (json[size_t(i)] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        if (error)
            *error = fmt::format("{}:{}:{}: {}", origin, line, col, pe.errorString().toStdString());
        return std::nullopt;
    }
    Reader r(json, origin);
    QJsonObject root = r.object(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(), "");
    Scenario s;
    r.checkKeys(root, "",
                {"name", "converter", "baud", "pacing", "latencyMs", "usbLatencyMs", "faults", "master",
                 "loggers", "nodes", "modem", "comment"});
    r.text(root, "", "name", s.name);
    r.integer(root, "", "converter", s.converter, 0, 10);
    if (root.contains("baud")) {
        r.integer(root, "", "baud", s.baud, 300, 115200);
        static const std::set<int> rates{2400, 4800, 9600, 19200, 38400};
        if (!rates.count(s.baud))
            r.fail("baud", "'baud' must be 2400, 4800, 9600, 19200 or 38400");
    }
    r.boolean(root, "", "pacing", s.pacing);
    r.integer(root, "", "latencyMs", s.latencyMs, 0, 10000);
    r.integer(root, "", "usbLatencyMs", s.usbLatencyMs, 0, kMaxUsbLatencyMs);
    if (root.contains("faults")) {
        QJsonObject f = r.object(root.value("faults"), "faults");
        r.checkKeys(f, "faults",
                    {"seed", "corruptRate", "lossRate", "byteErrorRate", "persistentBreak", "collideAddress",
                     "modemDropAfter", "modemDropRate"});
        r.integer(f, "faults", "seed", s.faults.seed, 0, 4294967295.0);
        r.number(f, "faults", "corruptRate", s.faults.corruptRate, 0, 1);
        r.number(f, "faults", "lossRate", s.faults.lossRate, 0, 1);
        r.number(f, "faults", "byteErrorRate", s.faults.byteErrorRate, 0, 1);
        r.boolean(f, "faults", "persistentBreak", s.faults.persistentBreak);
        r.integer(f, "faults", "collideAddress", s.faults.collideAddress, -1, 255);
        r.integer(f, "faults", "modemDropAfter", s.faults.modemDropAfter, -1, 1000000);
        r.number(f, "faults", "modemDropRate", s.faults.modemDropRate, 0, 1);
    }
    if (root.contains("master")) {
        if (root.value("master").isBool()) {
            s.master = root.value("master").toBool();
        } else {
            QJsonObject m = r.object(root.value("master"), "master");
            r.checkKeys(m, "master", {"state", "initMs"});
            s.master = true;
            r.integer(m, "master", "state", s.masterState, 0, 255);
            r.integer(m, "master", "initMs", s.masterInitMs, 0, 600000);
        }
    }
    QJsonArray loggers = r.array(root, "", "loggers");
    for (int i = 0; i < loggers.size(); ++i) {
        std::string p = fmt::format("loggers[{}]", i);
        s.loggers.push_back(readLogger(r, r.object(loggers[i], p), p));
        s.loggers.back().seed += uint32_t(i) * 7919u;
    }
    QJsonArray nodes = r.array(root, "", "nodes");
    for (int i = 0; i < nodes.size(); ++i) {
        std::string p = fmt::format("nodes[{}]", i);
        QJsonObject no = r.object(nodes[i], p);
        r.checkKeys(no, p, {"id", "address", "property", "initialChannel"});
        NodeConfig n;
        if (!no.contains("id"))
            r.fail(p, "a bus node needs an 'id'");
        r.id(no, p, "id", n.id);
        r.integer(no, p, "address", n.address, 0, 239);
        r.integer(no, p, "property", n.property, 0, 255);
        r.integer(no, p, "initialChannel", n.initialChannel, 1, 15);
        s.nodes.push_back(n);
    }
    for (size_t i = 0; i < s.loggers.size(); ++i) {
        const auto& node = s.loggers[i].node;
        if (node.empty())
            continue;
        bool found = false;
        for (const auto& n : s.nodes)
            found = found || fmt::format("{:08X}", n.id) == node;
        if (!found)
            r.fail(fmt::format("loggers[{}].node", i), "no bus node with this ID in 'nodes'");
    }
    if (root.contains("modem")) {
        QJsonObject m = r.object(root.value("modem"), "modem");
        r.checkKeys(m, "modem", {"numbers", "acceptsRegisters", "connectDelayMs", "connectBaud"});
        ModemConfig ms;
        r.boolean(m, "modem", "acceptsRegisters", ms.acceptsRegisters);
        r.integer(m, "modem", "connectDelayMs", ms.connectDelayMs, 0, 120000);
        r.integer(m, "modem", "connectBaud", ms.connectBaud, 300, 115200);
        QJsonObject nums = r.object(m.value("numbers"), "modem.numbers");
        for (auto it = nums.begin(); it != nums.end(); ++it) {
            std::string p = "modem.numbers." + it.key().toStdString();
            QJsonObject t = r.object(it.value(), p);
            r.checkKeys(t, p, {"answers", "prompt", "password"});
            DialTarget dt;
            r.boolean(t, p, "answers", dt.answers);
            r.choice(t, p, "prompt", dt.prompt,
                     std::map<std::string, PasswordPrompt>{{"none", PasswordPrompt::None},
                                                           {"long", PasswordPrompt::Long},
                                                           {"longGerman", PasswordPrompt::LongGerman},
                                                           {"short", PasswordPrompt::Short}});
            r.text(t, p, "password", dt.password);
            if (dt.prompt != PasswordPrompt::None && dt.password.empty())
                r.fail(p, "a password prompt needs a 'password'");
            std::string digits;
            for (QChar c : it.key())
                if (c.isDigit())
                    digits += char(c.toLatin1());
            if (digits.empty())
                r.fail(p, "a telephone number needs digits");
            ms.numbers[digits] = dt;
        }
        s.modem = ms;
    }
    if (r.failed()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return s;
}

std::optional<Scenario> loadScenarioFile(const std::string& path, std::string* error) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fmt::format("{}: cannot read the file: {}", path, f.errorString().toStdString());
        return std::nullopt;
    }
    return parseScenario(f.readAll().toStdString(), path, error);
}

std::vector<std::string> builtInScenarioNames() {
    return {"demo", "nodes", "varnok", "modem"};
}

std::optional<Scenario> builtInScenario(const std::string& name, std::string* error) {
    QFile f(QString::fromStdString(":/dxsim/scenarios/" + name + ".json"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fmt::format("no built-in scenario '{}'", name);
        return std::nullopt;
    }
    return parseScenario(f.readAll().toStdString(), name + ".json", error);
}

} // namespace dxsim
