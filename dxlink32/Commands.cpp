/*
 * The fixed command table that DXTransmit consults: each entry gives the frame type, operation
 * code, request and reply lengths, the extended reply length, how the value travels, the data byte
 * and whether the command writes. Entries are built by two helpers, one for commands that are
 * their own frame type and one for operations of frame type 15. findCommand looks a code up by
 * linear search, and decimalsReadFor maps a scaled write to the read whose reply gives its decimal
 * places.
 */
#include "Commands.h"

#include <array>
#include <utility>

namespace dx {

namespace {

// The command number doubles as its frame type, with no operation code and data byte 0; F(3, ...)
// sends frame type 3.
constexpr CommandInfo F(int c, int req, int rep, int ext, Kind k, bool w = false) {
    return CommandInfo{c, c, -1, req, rep, ext, k, 0, w};
}
// The operation code is separate from the command number, so several entries share one op: 179
// reuses 176, 260 and 263 reuse 224 and 239, 249 reuses 248, and 261 to 266 reuse 236 or 237 with
// data bytes 1 to 4.
constexpr CommandInfo X(int c, int op, int req, int rep, int ext, Kind k, int data = 0, bool w = false) {
    return CommandInfo{c, 15, op, req, rep, ext, k, data, w};
}

// Each command number appears once, so the first match is the only one; 204 is written out because
// it uses frame type 0, the frame of command 0, while reporting decimals.
const CommandInfo kTable[] = {
    F(0, 3, 6, 9, Kind::FrameValue),
    F(6, 3, 6, 9, Kind::FrameValue),
    F(7, 3, 6, 9, Kind::FrameValue),
    CommandInfo{204, 0, -1, 3, 6, 9, Kind::FrameDecimals, 0, false},
    F(1, 6, 6, 9, Kind::FrameWrite, true),
    F(3, 3, 6, 0, Kind::Status),
    F(4, 3, 3, 0, Kind::Ack),
    F(12, 3, 9, 0, Kind::ReadId),
    F(13, 9, 9, 0, Kind::WriteId, true),
    F(14, 9, 9, 0, Kind::FindId),
    X(22, 2, 6, 9, 12, Kind::Value),
    X(23, 3, 6, 9, 12, Kind::Value),
    X(24, 4, 6, 9, 0, Kind::Word),
    X(25, 5, 6, 9, 0, Kind::Word),
    X(32, 32, 9, 9, 0, Kind::Bit7, 0, true),
    X(42, 18, 6, 9, 0, Kind::Value, -1),
    X(44, 19, 6, 9, 0, Kind::Value, -1),
    X(50, 22, 6, 9, 0, Kind::Value, -1),
    X(43, 18, 9, 9, 0, Kind::WriteScaled, -1, true),
    X(45, 19, 9, 9, 0, Kind::WriteScaled, -1, true),
    X(51, 22, 9, 9, 0, Kind::WriteScaled, -1, true),
    X(52, 23, 6, 9, 0, Kind::Word, -1),
    X(53, 23, 9, 9, 0, Kind::WriteWord, -1, true),
    X(100, 128, 9, 9, 0, Kind::WriteWord, 0, true),
    X(102, 130, 9, 9, 12, Kind::WriteScaled, 0, true),
    X(103, 131, 9, 9, 12, Kind::WriteScaled, 0, true),
    X(104, 132, 9, 9, 0, Kind::WriteWord, 0, true),
    X(105, 133, 9, 9, 0, Kind::WriteWord, 0, true),
    X(160, 160, 9, 9, 0, Kind::Flag15, 0, true),
    X(174, 174, 9, 9, 12, Kind::WriteScaled, 0, true),
    X(175, 175, 9, 9, 12, Kind::WriteScaled, 0, true),
    X(176, 176, 6, 9, 12, Kind::Value),
    X(177, 177, 6, 9, 12, Kind::Value),
    X(179, 176, 6, 9, 12, Kind::Decimals),
    X(178, 178, 6, 9, 12, Kind::Word),
    X(180, 180, 6, 9, 12, Kind::Word),
    X(199, 199, 6, 9, 12, Kind::Word),
    X(202, 202, 6, 9, 12, Kind::Word),
    X(205, 205, 6, 9, 12, Kind::Word),
    X(210, 210, 6, 9, 12, Kind::Word),
    X(218, 218, 6, 9, 12, Kind::Word),
    X(222, 222, 6, 9, 12, Kind::Word),
    X(225, 225, 6, 9, 12, Kind::Word),
    X(237, 237, 6, 9, 12, Kind::Word),
    X(220, 220, 6, 9, 12, Kind::WordSigned),
    X(228, 228, 6, 9, 12, Kind::Word),
    X(236, 236, 6, 9, 12, Kind::Word),
    X(191, 191, 9, 9, 0, Kind::WriteWord, 0, true),
    X(194, 194, 9, 9, 0, Kind::WriteWord, 0, true),
    X(195, 195, 9, 9, 0, Kind::WriteWord, 0, true),
    X(209, 209, 9, 9, 0, Kind::WriteWord, 0, true),
    X(211, 211, 9, 9, 0, Kind::WriteWord, 0, true),
    X(219, 219, 9, 9, 0, Kind::WriteWord, 0, true),
    X(221, 221, 9, 9, 0, Kind::WriteWordSigned, 0, true),
    X(223, 223, 9, 9, 0, Kind::WriteWord, 0, true),
    X(226, 226, 9, 9, 0, Kind::WriteWord, 0, true),
    X(238, 238, 9, 9, 0, Kind::WriteWord, 0, true),
    X(192, 192, 9, 9, 0, Kind::WriteScaled, 0, true),
    X(193, 193, 9, 9, 0, Kind::WriteScaled, 0, true),
    X(215, 215, 9, 9, 0, Kind::WriteScaled, 0, true),
    X(217, 217, 9, 9, 0, Kind::WriteScaled, 0, true),
    X(200, 200, 6, 9, 12, Kind::Value),
    X(201, 201, 6, 9, 12, Kind::Value),
    X(214, 214, 6, 9, 0, Kind::Value),
    X(216, 216, 6, 9, 12, Kind::Value),
    X(203, 203, 6, 9, 0, Kind::Byte8),
    X(208, 208, 6, 9, 0, Kind::Bytes78),
    X(212, 212, 9, 9, 0, Kind::Bytes78Write, 0, true),
    X(213, 213, 9, 9, 0, Kind::TwoBytesWrite, 0, true),
    X(224, 224, 9, 6, 0, Kind::Block, -1),
    X(260, 224, 9, 6, 0, Kind::Block, -1),
    X(239, 239, 9, 6, 0, Kind::Block, -1),
    X(263, 239, 9, 6, 0, Kind::Block, -1),
    X(227, 227, 9, 9, 0, Kind::Field13Write, 0, true),
    X(229, 229, 6, 9, 0, Kind::Field13),
    X(230, 230, 9, 9, 12, Kind::WordOrLong, 0, true),
    X(231, 231, 6, 12, 0, Kind::ReadDate),
    X(233, 233, 6, 12, 0, Kind::ReadDate),
    X(235, 235, 6, 12, 0, Kind::ReadDate),
    X(232, 232, 12, 12, 0, Kind::WriteDate, 1, true),
    X(234, 234, 12, 12, 0, Kind::WriteDate, 1, true),
    X(240, 240, 6, 6, 0, Kind::Ack),
    X(241, 241, 6, 6, 0, Kind::Ack),
    X(248, 248, 6, 9, 0, Kind::Select248, -1, true),
    X(249, 248, 9, 12, 0, Kind::Select249, -1),
    X(254, 254, 6, 9, 0, Kind::Bytes87),
    X(261, 236, 6, 9, 0, Kind::Word, 1),
    X(262, 237, 6, 9, 0, Kind::Word, 1),
    X(264, 236, 6, 9, 12, Kind::Word, 2),
    X(265, 236, 6, 9, 0, Kind::Word, 3),
    X(266, 236, 6, 9, 0, Kind::Word, 4),
};

} // namespace

const CommandInfo* findCommand(int command) {
    // A linear search over the whole table; a code that is not present returns nullptr.
    for (const CommandInfo& c : kTable)
        if (c.command == command)
            return &c;
    return nullptr;
}

// Each listed write is paired with the read that gives its decimals. Any other write gets 0, which
// is itself the frame read of command 0, so 1, 174, 175, 192 and 193 take their decimals from that
// read.
int decimalsReadFor(int writeCommand) {
    constexpr std::pair<int, int> kReads[] = {{43, 42},  {45, 42},   {51, 50},  {102, 22},
                                              {103, 22}, {215, 214}, {217, 216}};
    for (const auto& [write, read] : kReads)
        if (write == writeCommand)
            return read;
    return 0;
}

} // namespace dx
