/*
 * Checks and decodes block replies made of 3-byte groups, each two data bytes followed by a check
 * byte. completeBlockReply reads the rest of a partial reply through readMore into a buffer of its
 * own and calls checkBlock, then decodeBlock on the same buffer. checkBlock validates length,
 * check bytes and the group count, and may rewrite the header group in place. decodeBlock then
 * picks a value layout from the command and the header word.
 */
#include "BlockReply.h"

#include "Decoding.h"
#include "Encoding.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace dx {

namespace {

uint16_t wordAt(const uint8_t* reply, int group) {
    // Group 0 is the header group right after the prefix; group g starts 3*g bytes further on.
    return blockHeaderWord(reply + kBlockPrefix + 3 * group);
}

double oleTimeOf(uint16_t low, uint16_t high) {
    return deviceSecondsToOleDate((static_cast<uint32_t>(high) << 16) | low);
}

bool hasThreeWordHeader(int command) {
    return command == 260 || command == 263;
}

} // namespace

bool isBlockCommand(int command) {
    return command == 224 || command == 239 || command == 260 || command == 263;
}

uint16_t blockHeaderWord(const uint8_t* group) {
    // The first byte is sent inverted, so it is flipped back before becoming the high byte.
    return static_cast<uint16_t>((static_cast<uint8_t>(~group[0]) << 8) | group[1]);
}

// Gives the bytes after the first group. A plain block with 5 groups has 12 more bytes. A wide
// block with 3 groups under command 224 has 12, which is five groups, two more than the count.
// Under another command with 5 groups it has 24.
int blockRestLength(uint16_t header, int groups, int command) {
    if (header == kWideRangeAnnounce || header == kWideRangeHeader) {
        if (command != 224 && groups > 4)
            return groups * 6 - 9;
        return groups * 3 + 3;
    }
    return groups * 3 - 3;
}

BlockCheck checkBlock(uint8_t* reply, int received, int command, int requestedCount) {
    BlockCheck out;
    if (received < kBlockPrefix + 3) {
        out.status = -24;
        return out;
    }
    // reply[4] carries the announced group count that the length and requestedCount are checked
    // against.
    const int groups = reply[4];
    const uint16_t header = blockHeaderWord(reply + kBlockPrefix);
    const int full = kBlockPrefix + 3 + blockRestLength(header, groups, command);
    if (received == full) {
        out.length = full;
    } else if (header == kWideRangeAnnounce && received == full - 6) {
        // A plain block whose first value happens to look like the announce word.
        out.length = full - 6;
    } else {
        out.status = -24;
        return out;
    }
    // The length includes the prefix, and every triple from byte 0 is checked, prefix included.
    if (out.length % 3 != 0) {
        out.status = -24;
        return out;
    }
    for (int i = 0; i < out.length; i += 3) {
        if (checkByte(reply[i], reply[i + 1]) != reply[i + 2]) {
            out.status = -25;
            return out;
        }
    }
    if (groups != requestedCount) {
        out.status = requestedCount == 0 ? -44 : -26;
        return out;
    }
    // Only a full-length announce block is rewritten to carry kWideRangeHeader, with a fresh check
    // byte, so that decodeBlock takes the wide path. The shorter plain case is left unchanged.
    if (header == kWideRangeAnnounce && out.length == full) {
        reply[kBlockPrefix] = static_cast<uint8_t>(~(kWideRangeHeader >> 8));
        reply[kBlockPrefix + 1] = kWideRangeHeader & 0xFF;
        reply[kBlockPrefix + 2] = checkByte(reply[kBlockPrefix], reply[kBlockPrefix + 1]);
    }
    return out;
}

int16_t decodeBlock(const uint8_t* reply, int length, int command, double* values, int capacity,
                    int32_t& groupsOut) {
    groupsOut = 0;
    // This count includes the header group.
    const int groups = (length - kBlockPrefix) / 3;
    const uint16_t header = wordAt(reply, 0);
    int n = 0;
    // Values beyond capacity are dropped silently, and n counts only the stored ones.
    auto put = [&](double v) {
        if (n < capacity)
            values[n++] = v;
    };
    auto putHeaderWords = [&](int first) {
        // A number, then a device time as low and high word.
        if (first + 2 >= groups)
            return first + 3;
        put(wordAt(reply, first));
        put(oleTimeOf(wordAt(reply, first + 1), wordAt(reply, first + 2)));
        return first + 3;
    };

    if (command == 224 || command == 260) {
        if (header == kWideRangeHeader) {
            // Group 1 holds the decimals, so wide values start at group 2, or at group 5 after a
            // three-word header.
            const int decimals = groups > 1 ? wordAt(reply, 1) : 0;
            int g = 2;
            if (hasThreeWordHeader(command))
                g = putHeaderWords(g);
            for (; g < groups; ++g) {
                put(decodeWideBlockWord(static_cast<int16_t>(wordAt(reply, g)), decimals));
                std::this_thread::yield();
            }
        } else {
            // Plain blocks have no header group, so group 0 is already a value.
            int g = 0;
            if (hasThreeWordHeader(command))
                g = putHeaderWords(g);
            for (; g < groups; ++g) {
                const uint8_t* p = reply + kBlockPrefix + 3 * g;
                put(decodePlainBlockWord(static_cast<uint8_t>(~p[0]), p[1]));
                std::this_thread::yield();
            }
        }
    } else if (header == kRawWordsHeader) {
        int g = 1;
        if (hasThreeWordHeader(command))
            g = putHeaderWords(g);
        for (; g < groups; ++g) {
            put(wordAt(reply, g));
            std::this_thread::yield();
        }
    } else if (header == kRawPairsHeader) {
        int g = 1;
        // A 32-bit value from groups 1 (low) and 2 (high), then a time from groups 3 and 4.
        if (g + 1 < groups)
            put((static_cast<uint32_t>(wordAt(reply, g + 1)) << 16) | wordAt(reply, g));
        g += 2;
        if (g + 1 < groups)
            put(oleTimeOf(wordAt(reply, g), wordAt(reply, g + 1)));
        g += 2;
        for (; g < groups; ++g) {
            put(wordAt(reply, g));
            std::this_thread::yield();
        }
    } else {
        return -61;
    }
    // groupsOut reports stored values, not groups received.
    groupsOut = n;
    return 0;
}

int16_t completeBlockReply(uint8_t* reply, int capacity, int& replyLength, int command, int requestedCount,
                           const std::function<int(uint8_t*, int)>& readMore, double* values,
                           int valueCapacity, int32_t& groupsOut) {
    groupsOut = 0;
    if (replyLength < kBlockPrefix || capacity < kBlockPrefix + 3)
        return -24;
    if (replyLength < kBlockPrefix + 3) {
        // The header group is needed before the full length can be computed.
        const int want = kBlockPrefix + 3 - replyLength;
        const int got = readMore(reply + replyLength, want);
        if (got > 0)
            replyLength += got;
        if (got < want)
            return -24;
    }
    const uint16_t header = blockHeaderWord(reply + kBlockPrefix);
    const int full = kBlockPrefix + 3 + blockRestLength(header, reply[4], command);
    // The longest block (255 wide groups with a three-word header) exceeds the
    // state's reply buffer, so the block is assembled here.
    std::vector<uint8_t> whole(static_cast<size_t>(std::max(full, replyLength)));
    std::memcpy(whole.data(), reply, static_cast<size_t>(replyLength));
    int have = replyLength;
    if (full > have) {
        // Only one further read is made; if it comes up short, checkBlock returns -24.
        const int got = readMore(whole.data() + have, full - have);
        if (got > 0)
            have += got;
    }
    const BlockCheck check = checkBlock(whole.data(), have, command, requestedCount);
    // Only up to capacity is copied back, but decoding uses the whole block, including any
    // rewritten header.
    const int keep = std::min(have, capacity);
    std::memcpy(reply, whole.data(), static_cast<size_t>(keep));
    replyLength = keep;
    if (check.status != 0)
        return check.status;
    return decodeBlock(whole.data(), check.length, command, values, valueCapacity, groupsOut);
}

} // namespace dx
