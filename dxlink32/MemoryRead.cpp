#include "MemoryRead.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dx {

namespace {

// Snaps the start onto the recording grid and returns the index of the start value, or
// -104 when the times cannot be read. A logger without a clock is read from its oldest value.
struct StartResult {
    int16_t status = 0;
    int64_t index = 0; // index of the start value counted from the oldest
};

StartResult startIndex(BusAccess& bus, int address, int64_t stored, int32_t interval, double& start) {
    StartResult out;
    double d = 0;
    int32_t v = 0;
    if (bus.transmit(address, 254, d, v) < 0) {
        out.status = -104;
        return out;
    }
    bool withoutClock = v == 32 && d < 21;
    double d233 = 0;
    int32_t v233 = 0;
    const int16_t clock = bus.transmit(address, 233, d233, v233);
    // A logger that refuses its clock has none, so it has no times to snap to either;
    // any other failure leaves the times unknown.
    if (clock == -38)
        withoutClock = true;
    else if (clock < 0) {
        out.status = -104;
        return out;
    }
    if (withoutClock)
        return out;
    double newest = 0;
    int32_t unused = 0;
    if (bus.transmit(address, 231, newest, unused) < 0 || interval <= 0) {
        out.status = -104;
        return out;
    }
    const double oldest = newest - static_cast<double>(stored - 1) * interval / 86400.0;
    if (start < oldest)
        start = oldest;
    out.index = static_cast<int64_t>(std::floor((start - oldest) * 86400.0 / interval + 0.499999999));
    start = oldest + static_cast<double>(out.index) * interval / 86400.0;
    return out;
}

// Blocks of up to 100 values with the block command, moving the pointer window on
// when the start would leave it. Returns 0 or -105 with count set to the values read.
int16_t readBlocks(BusAccess& bus, int address, int command, int32_t& count, double* values) {
    const int32_t wanted = count;
    int64_t shifted = 0;
    std::vector<double> block(kValuesPerBlock + 3);
    for (int32_t done = 0; done < wanted;) {
        const int32_t n = std::min<int32_t>(kValuesPerBlock, wanted - done);
        if (done - shifted >= kPointerWindow) {
            double d = 0;
            int32_t v = -kPointerWindow;
            if (bus.transmit(address, 230, d, v) < 0) {
                count = done;
                return -105;
            }
            shifted += kPointerWindow;
        }
        block[0] = static_cast<double>(done - shifted);
        // A raw-word block spends its first group on the header.
        const int32_t header = command == 239 ? 1 : 0;
        int32_t got = n + header;
        int16_t flag = 0;
        const int16_t st = bus.transmit(address, command, block.data(), got, flag);
        if (st < 0 || got != n) {
            count = done;
            return -105;
        }
        std::copy(block.begin(), block.begin() + n, values + done);
        done += n;
    }
    return 0;
}

// The read that a logger and a single-record instrument share: interval and number of stored
// values, the start snapped onto the recording grid, the read pointer set there and the blocks
// from it. recountAfterStart: a logger keeps recording while the read is prepared, so its number
// of stored values is read again once the start is known.
int16_t readStoredValues(BusAccess& bus, int address, bool recountAfterStart, int32_t& count, double& start,
                         double* values) {
    double d = 0;
    int32_t interval = 0;
    int16_t st = bus.transmit(address, 225, d, interval);
    if (st < 0) {
        count = 0;
        return st;
    }
    int32_t stored = 0;
    st = bus.transmit(address, 228, d, stored);
    if (st < 0) {
        count = 0;
        return st;
    }
    if (stored <= 0) {
        count = 0;
        return -102;
    }
    int16_t result = 0;
    if (stored < count) {
        result = -103;
        count = stored;
    }
    const StartResult sr = startIndex(bus, address, stored, interval, start);
    if (sr.status != 0) {
        count = 0;
        return sr.status;
    }
    int32_t newest = stored;
    if (recountAfterStart) {
        int32_t fresh = 0;
        if (bus.transmit(address, 228, d, fresh) < 0) {
            count = 0;
            return -104;
        }
        // Counted back from the newest value; a value recorded meanwhile moves it up.
        newest = std::max(fresh, stored);
    }
    const int64_t position = static_cast<int64_t>(newest) - 1 - sr.index;
    if (position < 0) {
        count = 0;
        return -104;
    }
    if (position + 1 < count) {
        result = -103;
        count = static_cast<int32_t>(position + 1);
    }
    int32_t pointer = static_cast<int32_t>(position);
    if (bus.transmit(address, 230, d, pointer) < 0) {
        count = 0;
        return -102;
    }
    if (count == 0)
        return result;
    const int16_t blocks = readBlocks(bus, address, 224, count, values);
    return blocks != 0 ? blocks : result;
}

} // namespace

int16_t readLogger(BusAccess& bus, int address, int32_t& count, double& start, double* values) {
    if (count < 0) {
        count = 0;
        return -33;
    }
    double d = 0;
    int32_t v = -1;
    int16_t st = bus.transmit(address, 230, d, v);
    if (st < 0) {
        count = 0;
        return st == -23 ? -23 : -101;
    }
    return readStoredValues(bus, address, true, count, start, values);
}

int16_t kvtReadLogger(BusAccess& bus, int address, int32_t record, int32_t& count, double& start,
                      double* values) {
    const int a = (address / 10) * 10 + 1;
    if (count < 0) {
        count = 0;
        return -33;
    }
    double records = 0;
    int32_t field = 0;
    int16_t flag = 0;
    int16_t st = bus.transmit(a, 229, &records, field, flag);
    if (st < 0) {
        count = 0;
        return st;
    }
    if (flag != 0) {
        count = 0;
        return -100;
    }
    double d = 0;
    int32_t info = 0;
    if (bus.transmit(a, 237, d, info) != 0) {
        // An instrument without several records reads like a logger.
        return readStoredValues(bus, a, false, count, start, values);
    }
    if (record < 0 || record >= static_cast<int32_t>(records)) {
        count = 0;
        return -103;
    }
    int32_t select = record;
    if (bus.transmit(a, 238, d, select) < 0) {
        std::vector<double> scratch(8, 0.0);
        int32_t three = 3;
        int16_t f = 0;
        if (bus.transmit(a, 239, scratch.data(), three, f) < 0) {
            count = 0;
            return -102;
        }
    }
    if (count == 0)
        return 0;
    return readBlocks(bus, a, 239, count, values);
}

} // namespace dx
