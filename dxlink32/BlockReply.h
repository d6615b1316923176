// Memory block replies of the block commands (224, 239, 260, 263): length rules,
// check bytes, count check and decoding into doubles.
#pragma once

#include <cstdint>
#include <functional>

namespace dx {

constexpr uint16_t kWideRangeHeader = 0x3FFF;
constexpr uint16_t kWideRangeAnnounce = 0x4266;
constexpr uint16_t kRawWordsHeader = 0x4265;
constexpr uint16_t kRawPairsHeader = 0x3FE4;

// Bytes of a block reply before the block header group: the status group and the
// group whose data byte is the number of groups that follow.
constexpr int kBlockPrefix = 6;

// Whether a command answers with a memory block.
bool isBlockCommand(int command);

// Header word of a block group as it travels (first byte complemented).
uint16_t blockHeaderWord(const uint8_t* group);

// Number of bytes that follow the header group, from the header word, the group
// count g of the reply and the command.
int blockRestLength(uint16_t header, int groups, int command);

struct BlockCheck {
    int16_t status = 0;
    int length = 0; // whole reply length in bytes once the block is complete
};

// Checks a block reply of `received` bytes (prefix, header group and rest).
// A complete announce header 0x4266 is replaced by the wide-range header in place.
// requestedCount is the count that was put into the request.
BlockCheck checkBlock(uint8_t* reply, int received, int command, int requestedCount);

// Decodes a checked block into values. capacity limits how many doubles are written.
// Returns 0 or -61 (a raw block with an unknown header); groupsOut receives the
// number of values written.
int16_t decodeBlock(const uint8_t* reply, int length, int command, double* values, int capacity,
                    int32_t& groupsOut);

// Reads a block reply whose first kBlockPrefix bytes (or more) are in reply already: reads
// the rest through readMore (which returns the number of bytes it got, or -1),
// checks and decodes it. replyLength is updated to the bytes held. yield runs after
// every decoded group (may be empty).
int16_t completeBlockReply(uint8_t* reply, int capacity, int& replyLength, int command, int requestedCount,
                           const std::function<int(uint8_t*, int)>& readMore, double* values,
                           int valueCapacity, int32_t& groupsOut);

} // namespace dx
