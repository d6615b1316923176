// The command table of DXTransmit: request and reply shapes and how values travel.
#pragma once

#include <cstdint>

namespace dx {

// How a command's values are sent and decoded.
enum class Kind : uint8_t {
    FrameValue,      // 0, 6, 7: double = value of bytes 4.., 32-bit = decimals
    FrameDecimals,   // 204: 32-bit = decimals
    FrameWrite,      // 1: scaled double into bytes 4.., read back
    Status,          // 3: masked status word
    Ack,             // 4, 13 (after its value), 240, 241
    ReadId,          // 12: bytes 4, 5, 7, 8
    WriteId,         // 13: 32-bit value into bytes 4, 5, 7, 8
    FindId,          // 14: 32-bit ID sent, address of the answering module returned
    Value,           // double = value of bytes 7..
    Decimals,        // 179: 32-bit = decimals of the value of bytes 7..
    Word,            // 32-bit = word of bytes 7, 8 (or 32 bits when extended)
    WordSigned,      // 220
    WriteScaled,     // scaled double, read back and compared
    WriteWord,       // word from the 32-bit argument, compared
    WriteWordSigned, // 221
    Bit7,            // 32
    Flag15,          // 160
    Byte8,           // 203
    Bytes78,         // 208
    Bytes78Write,    // 212
    TwoBytesWrite,   // 213
    Field13Write,    // 227
    Field13,         // 229
    WordOrLong,      // 230
    ReadDate,        // 231, 233, 235
    WriteDate,       // 232, 234
    Select248,       // 248
    Select249,       // 249
    Bytes87,         // 254
    Block,           // 224, 239, 260, 263
};

struct CommandInfo {
    int command;
    int frame;       // frame type (15 for all commands above 14)
    int op;          // operation code byte for frame type 15, else -1
    int requestLen;  // 3, 6, 9 or 12
    int replyLen;    // 3, 6, 9 or 12 (block commands: length of the normal part)
    int extendedLen; // 0 when the module cannot announce a longer reply
    Kind kind;
    int dataByte; // fixed data byte (-1: from an argument)
    bool writesValue;
};

// The entry of a command, or nullptr for a code outside the table.
const CommandInfo* findCommand(int command);

// The read that tells a scaled write its decimal places and value format (0 for other commands).
int decimalsReadFor(int writeCommand);

} // namespace dx
