// DXTransmit: the command table's commands turned into requests, their replies into the caller's
// values.
#include "Commands.h"
#include "Encoding.h"
#include "Exchange.h"
#include "SerialPort.h"
#include "State.h"
#include "ValueCoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace dx;

namespace {

// How the handheld address takes a command of a frame type of its own: operation op with a data
// byte, a reply of replyLen bytes whose operation echo must be checkedOp (-1: none).
struct HandheldForm {
    uint8_t op;
    uint8_t dataByte;
    int replyLen;
    int checkedOp;
};

// One DXTransmit call: the command's request, its tries and the decoding of its reply.
class Transmitter {
public:
    // The low byte of the address word picks the module and bits 8 to 11 are kept apart; for
    // example 0x03FC gives address 252 (the handheld address) and highByte_ 3.
    Transmitter(ConnectionState& s, int16_t addressWord, int16_t* flag)
        : s_(s), ex_(s, flag), address_(static_cast<uint8_t>(addressWord & 0xFF)),
          highByte_(static_cast<uint8_t>((uint16_t(addressWord) >> 8) & 0x0F)), handheld_(address_ == 252) {}

    int16_t run(int command, double& value, int32_t& value32);
    // The caller's array of doubles, which the block commands fill.
    void setValueArray(double* values) { valueArray_ = values; }

private:
    using Decode = std::function<int16_t(const Reply&)>;
    Shape shapeFor(const CommandInfo& c) const;
    // At the handheld address a frame-15 command travels under the frame type held in bits 8 to 11
    // of the address word, so 0x03FC sends it as frame type 3.
    int frameFor(const CommandInfo& c) const { return c.frame == 15 && handheld_ ? highByte_ : c.frame; }
    // The operation code goes in front of the data, so op 176 with data {0} becomes the data bytes
    // {176, 0}.
    Request frame15(const CommandInfo& c, int op, std::vector<uint8_t> data) const {
        data.insert(data.begin(), static_cast<uint8_t>(op));
        return buildRequest(address_, frameFor(c), data);
    }
    // The request of a read: the operation code with the data byte, or the bare frame type.
    Request readRequest(const CommandInfo& c, uint8_t dataByte) const {
        // Commands with a frame type of their own send no data byte, so dataByte is ignored for
        // them.
        return c.frame == 15 ? frame15(c, c.op, {dataByte}) : buildRequest(address_, c.frame, {});
    }
    int16_t coded(const CommandInfo& c, const Coding& coding, uint8_t dataByte, double& value,
                  int32_t& value32);
    int16_t sendWord(const CommandInfo& c, uint8_t dataByte, uint16_t word, bool echoed, Decoder decode,
                     double& value, int32_t& value32);
    // Reads the decimal places (and the value format) that a scaled write must use.
    int16_t readDecimals(int command, uint8_t dataByte, int& decimals, bool& wide);
    int16_t scaledWrite(const CommandInfo& c, double& value, int32_t& value32);
    int16_t acknowledge(const CommandInfo& c, uint8_t dataByte);
    // A command of a frame type of its own (args as its data bytes); the handheld address takes it
    // as an operation of the address's frame type instead.
    int16_t frameCommand(const CommandInfo& c, const HandheldForm& handheld, std::vector<uint8_t> args,
                         const Decode& decode);
    int16_t readStatus(const CommandInfo& c, int32_t& value32);
    int16_t readId(const CommandInfo& c, int32_t& value32);
    int16_t sendId(const CommandInfo& c, int32_t& value32);
    int16_t movePointer(const CommandInfo& c, double& value, int32_t& value32);
    int16_t writeDate(const CommandInfo& c, double& value);
    int16_t select248(const CommandInfo& c, double& value, int32_t& value32);
    int16_t select249(const CommandInfo& c, double& value, int32_t& value32);
    int16_t readBlock(const CommandInfo& c, double& value, int32_t& value32);

    ConnectionState& s_;
    Exchange ex_;
    uint8_t address_;
    uint8_t highByte_;
    bool handheld_;
    double* valueArray_ = nullptr;
};

Shape Transmitter::shapeFor(const CommandInfo& c) const {
    Shape sh;
    sh.command = c.command;
    sh.address = address_;
    sh.handheld = handheld_;
    sh.frame = frameFor(c);
    // Only frame-15 commands carry an operation code; the others get -1.
    sh.op = c.frame == 15 ? c.op : -1;
    sh.replyLen = c.replyLen;
    sh.extendedLen = c.extendedLen;
    sh.writesValue = c.writesValue;
    sh.block = c.kind == Kind::Block;
    return sh;
}

int16_t Transmitter::coded(const CommandInfo& c, const Coding& coding, uint8_t dataByte, double& value,
                           int32_t& value32) {
    // With no encoder the command is a read: the data byte alone is sent, and the coding's decoder
    // fills value and value32 from the reply.
    if (!coding.encode)
        return ex_.commandTries(readRequest(c, dataByte), shapeFor(c),
                                [&](const Reply& r) { return coding.decode(r, value, value32); });
    uint16_t w = 0;
    // A value the coding cannot encode fails with -33 before any telegram is sent.
    if (!coding.encode(value, value32, w))
        return -33;
    return sendWord(c, dataByte, w, coding.echoesWord, coding.decode, value, value32);
}

int16_t Transmitter::sendWord(const CommandInfo& c, uint8_t dataByte, uint16_t w, bool echoed, Decoder decode,
                              double& value, int32_t& value32) {
    // The request is op, data byte, then the word high byte first; 0x1234 goes as 0x12, 0x34.
    const Request rq = frame15(c, c.op, {dataByte, uint8_t(w >> 8), uint8_t(w)});
    return ex_.commandTries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        // When the coding echoes the word, a reply whose bytes 7 and 8 differ from what was sent
        // fails with -44 before decode runs.
        if (echoed && word78(r.b) != w)
            return -44;
        return decode(r, value, value32);
    });
}

int16_t Transmitter::readDecimals(int command, uint8_t dataByte, int& decimals, bool& wide) {
    // Runs the read paired with this write in the command table; the reply's decimals fix how the
    // value is scaled.
    const CommandInfo& rc = *findCommand(decimalsReadFor(command));
    return ex_.commandTries(readRequest(rc, dataByte), shapeFor(rc), [&](const Reply& r) -> int16_t {
        const int16_t st = decimalsOf(valueOf(r, rc.frame != 15), decimals);
        if (st == 0)
            wide = r.extended;
        return st;
    });
}

int16_t Transmitter::scaledWrite(const CommandInfo& c, double& value, int32_t& value32) {
    const bool frameWrite = c.frame != 15;
    // The data byte comes from the low byte of value32 when the table leaves it open, else 0.
    const uint8_t dataByte = c.dataByte < 0 ? static_cast<uint8_t>(value32 & 0xFF) : 0;
    // 174 and 175 with the 32-bit argument 1 send a fixed word instead of a value.
    if ((c.command == 174 || c.command == 175) && value32 == 1) {
        const Request rq = frame15(c, c.op, {0, 0xFF, 0x00});
        return ex_.commandTries(rq, shapeFor(c),
                                [&](const Reply& r) -> int16_t { return word78(r.b) == 0xFF00 ? 0 : -44; });
    }
    // NaN and infinity are refused before the decimals read, so they cost no bus traffic.
    if (!std::isfinite(value))
        return -33;
    int decimals = 0;
    bool wide = false;
    // The decimals read must come first: the scaling and the choice between 16 and 32 bits both
    // depend on it.
    if (const int16_t st = readDecimals(c.command, dataByte, decimals, wide); st != 0)
        return st;
    if (wide ? !fits32(value, decimals) : !fits16(value, decimals))
        return -33;
    // The count at these decimals is kept so the read-back can be compared as a whole number
    // rather than as a double.
    const int64_t counts = scaleToCounts(value, decimals);
    Request rq;
    Shape sh = shapeFor(c);
    if (wide) {
        const uint32_t w = encode32(value, decimals);
        const uint8_t a = uint8_t(w >> 24), b = uint8_t(w >> 16), cc = uint8_t(w >> 8), d = uint8_t(w);
        // A frame write sends the four bytes alone and expects 9 reply bytes; a frame-15 write
        // puts selector 1 in front and expects 12; in both cases no longer reply is allowed.
        if (frameWrite) {
            rq = buildRequest(address_, c.frame, {a, b, cc, d});
            sh.replyLen = 9;
        } else {
            rq = frame15(c, c.op, {1, a, b, cc, d});
            sh.replyLen = 12;
        }
        sh.extendedLen = 0;
    } else {
        uint8_t h = 0, l = 0;
        encode16(value, decimals, h, l);
        rq = frameWrite ? buildRequest(address_, c.frame, {h, l}) : frame15(c, c.op, {dataByte, h, l});
        // A frame write cannot answer with the extended length, so extendedLen is cleared.
        if (frameWrite)
            sh.extendedLen = 0;
    }
    return ex_.commandTries(rq, sh, [&](const Reply& r) -> int16_t {
        Reply view = r;
        // The read-back is decoded in the format that was written, whatever the reply announces.
        view.extended = wide;
        const Decoded d = valueOf(view, frameWrite);
        if (d.status != 0)
            return d.status;
        // A read-back that scales to a different count at these decimals fails with -44.
        if (scaleToCounts(d.value, decimals) != counts)
            return -44;
        value = d.value;
        // value32 returns the decimals reported by the read-back.
        value32 = d.decimals;
        return 0;
    });
}

int16_t Transmitter::acknowledge(const CommandInfo& c, uint8_t dataByte) {
    const int16_t r =
        ex_.commandTries(readRequest(c, dataByte), shapeFor(c), [](const Reply&) -> int16_t { return 0; });
    // After a successful 240, whatever is still waiting in the port is discarded.
    if (r == 0 && c.command == 240)
        s_.port->purge();
    return r;
}

// Other addresses send args under the command's own frame type. The handheld address puts the
// handheld op and data byte before args, sends under highByte_, and expects the handheld reply
// length and echo; readStatus there sends {115, 0} and expects 9 bytes echoing 115.
int16_t Transmitter::frameCommand(const CommandInfo& c, const HandheldForm& handheld,
                                  std::vector<uint8_t> args, const Decode& decode) {
    Shape sh = shapeFor(c);
    if (!handheld_)
        return ex_.commandTries(buildRequest(address_, c.frame, args), sh, decode);
    sh.op = handheld.checkedOp;
    sh.replyLen = handheld.replyLen;
    args.insert(args.begin(), {handheld.op, handheld.dataByte});
    return ex_.commandTries(buildRequest(address_, highByte_, args), sh, decode);
}

int16_t Transmitter::readStatus(const CommandInfo& c, int32_t& value32) {
    return frameCommand(c, {115, 0, 9, 115}, {}, [&](const Reply& r) -> int16_t {
        // The handheld's 9-byte reply has the status in bytes 7 and 8; otherwise the word is
        // r.b[3] and r.b[4].
        const uint16_t w = handheld_ && r.len >= 9 ? word78(r.b) : uint16_t((r.b[3] << 8) | r.b[4]);
        value32 = statusWordMasked(w);
        return 0;
    });
}

int16_t Transmitter::readId(const CommandInfo& c, int32_t& value32) {
    return frameCommand(c, {124, 0, 12, 124}, {}, [&](const Reply& r) -> int16_t {
        // The handheld reply carries the ID at long4(r.b, 6, 9), while the frame reply has it at
        // long4(r.b, 3, 6).
        value32 = static_cast<int32_t>(handheld_ && r.len >= 12 ? long4(r.b, 6, 9) : long4(r.b, 3, 6));
        return 0;
    });
}

int16_t Transmitter::sendId(const CommandInfo& c, int32_t& value32) {
    // The 32-bit ID is sent high byte first.
    const uint32_t v = static_cast<uint32_t>(value32);
    const std::vector<uint8_t> id = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    if (c.kind == Kind::WriteId)
        return frameCommand(c, {125, 1, 12, 125}, id, [](const Reply&) -> int16_t { return 0; });
    // The answering node puts its ID where the echo would be: bytes 4, 5, 7, 8 of 9.
    return frameCommand(c, {126, 1, 9, -1}, id, [&](const Reply& r) -> int16_t {
        // value32 becomes the complement of reply byte 0, a value from 0 to 255; the handheld form
        // sets no echo check for this reply.
        value32 = static_cast<uint8_t>(~r.b[0]);
        return 0;
    });
}

int16_t Transmitter::movePointer(const CommandInfo& c, double& value, int32_t& value32) {
    // Negative values (-1 resets the read pointer, -n moves it on) travel as 32 bits.
    const uint32_t v = static_cast<uint32_t>(value32);
    // Values up to 65535 go as one echoed word; -1 reaches here as 0xFFFFFFFF and takes the 32-bit
    // path with selector 1.
    if (v <= 65535)
        return sendWord(c, 0, static_cast<uint16_t>(v), true, writtenWord, value, value32);
    const Request rq = frame15(c, c.op, {1, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    Shape sh = shapeFor(c);
    sh.replyLen = 12;
    sh.extendedLen = 0;
    // The 32-bit move succeeds only if long4(r.b, 6, 9) of the 12-byte reply returns the same four
    // bytes.
    return ex_.commandTries(rq, sh,
                            [&](const Reply& r) -> int16_t { return long4(r.b, 6, 9) == v ? 0 : -44; });
}

int16_t Transmitter::writeDate(const CommandInfo& c, double& value) {
    uint32_t secs = 0;
    // A date that oleDateToDeviceSeconds rejects fails with -33 before any telegram.
    if (!oleDateToDeviceSeconds(value, secs))
        return -33;
    const Request rq =
        frame15(c, c.op, {1, uint8_t(secs >> 24), uint8_t(secs >> 16), uint8_t(secs >> 8), uint8_t(secs)});
    return ex_.commandTries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        const uint32_t back = long4(r.b, 6, 9);
        if (back != secs)
            return -44;
        // value is rebuilt from the seconds the device echoed, so the caller gets the date at
        // whole-second resolution.
        value = deviceSecondsToOleDate(back);
        return 0;
    });
}

int16_t Transmitter::select248(const CommandInfo& c, double& value, int32_t& value32) {
    // A value failing wholeIn for 0 to 512 gives -33; 0 to 255 is a plain read with that data
    // byte, and value32 returns bytes 7 and 8 of the reply.
    if (!wholeIn(value, 0, 512))
        return -33;
    const int v = static_cast<int>(value);
    if (v <= 255) {
        const Request rq = frame15(c, c.op, {uint8_t(v)});
        return ex_.commandTries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
            value32 = word78(r.b);
            return 0;
        });
    }
    uint16_t w = 0;
    if (!wordArgument(value32, w))
        return -33;
    // Above 255 the data byte is value minus 256 and value32 supplies the word written; 300 sends
    // data byte 44.
    return sendWord(c, static_cast<uint8_t>(v - 256), w, true, writtenWord, value, value32);
}

int16_t Transmitter::select249(const CommandInfo& c, double& value, int32_t& value32) {
    if (!wholeIn(value, 0, 131072))
        return -33;
    const uint32_t v = static_cast<uint32_t>(value);
    // Up to 65535 selector 0 carries 16 bits; above that selector 1 carries value minus 65536 in
    // 32 bits, so 70000 sends 0, 0, 0x11, 0x70.
    const Request rq = v <= 65535 ? frame15(c, c.op, {0, uint8_t(v >> 8), uint8_t(v)})
                                  : frame15(c, c.op,
                                            {1, uint8_t((v - 65536) >> 24), uint8_t((v - 65536) >> 16),
                                             uint8_t((v - 65536) >> 8), uint8_t(v - 65536)});
    return ex_.commandTries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        // value32 is read from reply bytes 9 and 10, high byte first.
        value32 = (r.b[9] << 8) | r.b[10];
        return 0;
    });
}

int16_t Transmitter::readBlock(const CommandInfo& c, double& value, int32_t& value32) {
    // 260 and 263 request one more than value32; a count outside 0 to 255 gives -46, so value32
    // 255 on 260 fails.
    const int32_t count = c.command == 260 || c.command == 263 ? value32 + 1 : value32;
    if (count < 0 || count > 255)
        return -46;
    if (!wholeIn(value, 0, 65535))
        return -33;
    const uint16_t startWord = static_cast<uint16_t>(value);
    const Request rq = frame15(c, c.op, {uint8_t(count), uint8_t(startWord >> 8), uint8_t(startWord)});
    // The values go into the caller's array, at most as many as it asked for.
    const int capacity = std::max<int32_t>(value32, 1);
    std::vector<double> decoded(static_cast<size_t>(capacity), 0.0);
    int32_t groups = 0;
    Shape sh = shapeFor(c);
    // The block fields of the shape let the exchange decode into the local buffer; the decoder
    // below only copies from it.
    sh.blockCount = count;
    sh.blockValues = decoded.data();
    sh.blockCapacity = capacity;
    sh.blockGroups = &groups;
    return ex_.commandTries(rq, sh, [&](const Reply&) -> int16_t {
        double* out = valueArray_ ? valueArray_ : &value;
        // Values go to the caller's array when there is one, else to value; value then holds the
        // first of them and value32 the group count.
        std::copy(decoded.begin(), decoded.begin() + std::min(groups, capacity), out);
        value = out[0];
        value32 = groups;
        return 0;
    });
}

int16_t Transmitter::run(int command, double& value, int32_t& value32) {
    const CommandInfo* config = findCommand(command);
    // Codes missing from the table give -30 without any telegram.
    if (!config)
        return -30;
    const CommandInfo& c = *config;
    // The data byte is the table's fixed one, or the low byte of value32 when the table leaves it
    // open.
    uint8_t dataByte =
        c.dataByte >= 0 ? static_cast<uint8_t>(c.dataByte) : static_cast<uint8_t>(value32 & 0xFF);
    // 52 and 53 take their data byte from the double.
    if (c.command == 52 || c.command == 53) {
        if (!wholeIn(value, 0, 255))
            return -33;
        dataByte = static_cast<uint8_t>(value);
    }
    // Kinds with an entry in the coding table never reach the switch.
    if (const Coding* coding = codingOf(c.kind))
        return coded(c, *coding, dataByte, value, value32);
    switch (c.kind) {
    case Kind::FrameWrite:
    case Kind::WriteScaled:
        return scaledWrite(c, value, value32);
    case Kind::Ack:
        return acknowledge(c, dataByte);
    case Kind::Status:
        return readStatus(c, value32);
    case Kind::ReadId:
        return readId(c, value32);
    case Kind::WriteId:
    case Kind::FindId:
        return sendId(c, value32);
    case Kind::WordOrLong:
        return movePointer(c, value, value32);
    case Kind::WriteDate:
        return writeDate(c, value);
    case Kind::Select248:
        return select248(c, value, value32);
    case Kind::Select249:
        return select249(c, value, value32);
    case Kind::Block:
        return readBlock(c, value, value32);
    default: // the kinds of the coding table
        // A kind with neither a coding nor a case here also gives -30.
        return -30;
    }
}

} // namespace

extern "C" {

int16_t DXTransmit(int16_t addressWord, int16_t command, int16_t* flag, double* value, int32_t* value32) {
    TelegramCall call(flag);
    if (!call.state)
        return call.status;
    ConnectionState& s = *call.state;
    // Null pointers are replaced by locals so every command can read and write both values.
    double valueDummy = 0;
    int32_t value32Dummy = 0;
    double& v = value ? *value : valueDummy;
    int32_t& v32 = value32 ? *value32 : value32Dummy;
    // The command works on copies, so the caller's values change only on 0 or -36; -41 zeroes them
    // and any other failure leaves them untouched.
    double outValue = v;
    int32_t outValue32 = v32;
    Transmitter tx(s, addressWord, call.flag);
    // Block commands write their values straight into the caller's array through the value
    // pointer.
    tx.setValueArray(value);
    const int16_t result = tx.run(command, outValue, outValue32);
    if (result == 0 || result == -36) {
        v = outValue;
        v32 = outValue32;
    } else if (result == -41) {
        v = 0;
        v32 = 0;
    }
    // The result is kept in the state even when the caller's values were left unchanged.
    s.lastResult = result;
    return result;
}

int32_t GetLastReceivedTransmission(char* buffer) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return status;
    // Copies 12 bytes of the reply buffer into a non-null buffer and returns long4(b, 3, 6) of it;
    // without a state the negative status comes back instead.
    const uint8_t* b = s->replyBuffer.data();
    if (buffer)
        std::memcpy(buffer, b, 12);
    return static_cast<int32_t>(long4(b, 3, 6));
}

} // extern "C"
