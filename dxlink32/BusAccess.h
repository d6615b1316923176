// The bus as the search and memory-reading code sees it: one telegram at a time,
// plus waits and purges. The library's implementation sends through DXTransmit;
// tests put a scripted bus in its place.
#pragma once

#include <cstdint>

namespace dx {

class BusAccess {
public:
    virtual ~BusAccess() = default;
    // One DXTransmit exchange; value may point to an array for the block commands.
    // flag receives the attention bit of the reply.
    virtual int16_t transmit(int addressWord, int command, double* value, int32_t& value32,
                             int16_t& flag) = 0;
    int16_t transmit(int addressWord, int command, double& value, int32_t& value32) {
        int16_t flag = 0;
        return transmit(addressWord, command, &value, value32, flag);
    }
    // Bytes 4, 5, 7, 8 of the last reply as one big-endian number.
    virtual uint32_t lastReplyWord() = 0;
    virtual void sleepMs(int ms) = 0;
    virtual void purge() = 0;
    // Whether telegrams are tried only once (the repeat-allowed switch cleared).
    virtual void setRepeatAllowed(bool allowed) = 0;
    virtual bool repeatAllowed() const = 0;
};

} // namespace dx
