// Reading a time range of logger memory over a scripted logger.
#include "MemoryRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kNewest = 45000.5; // OLE date of the newest value

// What the memory read asks of a bus besides its telegrams: nothing that the fakes script.
class ScriptedBus : public dx::BusAccess {
public:
    // Each override gives a fixed answer. sleepMs returns at once, so pauses inside a read cost no
    // time. repeatAllowed reports true whatever setRepeatAllowed was given.
    uint32_t lastReplyWord() override { return 0; }
    void sleepMs(int) override {}
    void purge() override {}
    void setRepeatAllowed(bool) override {}
    bool repeatAllowed() const override { return true; }
};

// A logger whose value at index i (0 = oldest) is i, with the read pointer rules
// of the bus: 230 with -1 resets it, with -n moves it n values on, with p >= 0 sets
// it p values back from the newest.
class FakeLogger : public ScriptedBus {
public:
    // Number of stored values. 228 reports it, and 224 refuses any index at or past it with -26.
    int32_t stored = 0;
    // Seconds between values, reported by 225. oldest() divides it by 86400 to step in days.
    int32_t interval = 60;
    // Added to stored once, when 231 answers, and then zeroed, so only the first 231 grows the
    // memory.
    int32_t growAfterNewestTime = 0; // values recorded while the read is prepared
    // When false, 233 is refused with -38.
    bool hasClock = true;
    bool oldProgram = true;          // without a clock: a program that the version rule names as clockless
    // Checked before the switch, so a listed command returns its status with no effect. A failed
    // 230 is logged but never reaches pointerWrites.
    std::map<int, int16_t> failures; // command -> status
    // Compared with the count of 224 requests, so 2 fails the second block. -1 never matches.
    int failBlock = -1;              // 1-based block that fails
    std::vector<std::string> log;
    // The v32 of each 224 that passed the failure and start checks, in order.
    std::vector<int32_t> blockSizes;
    std::vector<int32_t> pointerWrites;

    // Every command is logged as decimal text before any failure is applied, so tests can count
    // requests that failed too.
    int16_t transmit(int, int command, double* value, int32_t& v32, int16_t& flag) override {
        flag = 0;
        log.push_back(std::to_string(command));
        if (auto it = failures.find(command); it != failures.end())
            return it->second;
        switch (command) {
        case 230:
            pointerWrites.push_back(v32);
            // Worked case with stored 250: -1 gives index 0, and 249 gives 250 - 1 - 249 = 0. Any
            // p at or above stored - 1 is clamped to 0, the oldest value. -65536 would add 65536.
            if (v32 == -1)
                pointer = 0;
            else if (v32 < -1)
                pointer += -static_cast<int64_t>(v32);
            else
                pointer = stored - 1 - std::min(v32, stored - 1);
            return 0;
        case 225:
            v32 = interval;
            return 0;
        case 228:
            v32 = stored;
            return 0;
        case 254:
            *value = hasClock || !oldProgram ? 30 : 20;
            v32 = hasClock || !oldProgram ? 0 : 32;
            return 0;
        case 229: // a handheld instrument's state: not busy
            *value = 0;
            v32 = 0;
            return 0;
        case 233:
            if (!hasClock)
                return -38;
            *value = kNewest - 100;
            return 0;
        case 231:
            *value = kNewest;
            // The value is added after the newest time has been answered, as a value recorded
            // while the read is still being prepared.
            stored += growAfterNewestTime;
            growAfterNewestTime = 0;
            return 0;
        case 224: {
            // Counted before the failure and start checks, so failBlock numbers every 224 request,
            // even refused ones.
            ++blocks;
            if (blocks == failBlock)
                return -25;
            // value[0] carries the block's start as an offset from the read pointer. Starts
            // outside 0..65535 get -33.
            const double start = value[0];
            if (start < 0 || start > 65535)
                return -33;
            blockSizes.push_back(v32);
            // Example: with the pointer at 0, the second block of 100 starts at offset 100, so
            // index 100, which holds value 100.
            const int64_t first = pointer + static_cast<int64_t>(start);
            for (int i = 0; i < v32; ++i) {
                // Values already written before the end of memory stay in the buffer when -26 is
                // returned.
                if (first + i >= stored)
                    return -26;
                value[i] = static_cast<double>(first + i);
            }
            return 0;
        }
        default:
            return -30;
        }
    }

    // With stored 250 and interval 60 this is kNewest - 249 * 60 / 86400, about 0.1729 days before
    // the newest.
    double oldest() const { return kNewest - (stored - 1) * interval / 86400.0; }

private:
    // Index of the value at block offset 0. It is int64_t so that moving it on by several windows
    // cannot overflow.
    int64_t pointer = 0;
    int blocks = 0;
};

// status, count and start as readLogger left them, with values cut to the returned count.
struct Read {
    int16_t status;
    int32_t count;
    double start;
    std::vector<double> values;
};

// The buffer keeps at least one element, so data() has room even for a zero or negative count. It
// is filled with -1 so that slots never written stand out. A negative returned count resizes to
// empty.
Read read(FakeLogger& logger, int32_t count, double start) {
    Read r{0, count, start, std::vector<double>(static_cast<size_t>(std::max(count, 1)), -1.0)};
    r.status = dx::readLogger(logger, 3, r.count, r.start, r.values.data());
    r.values.resize(static_cast<size_t>(std::max(r.count, 0)));
    return r;
}

// 300 asked of 250 stored gives -103 with the 250 there are. Pointer writes -1 and then 249 put
// the pointer on index 0, and the blocks are at most 100 values.
TEST(MemoryReadLoggerTest, FewerStoredValuesThanAskedReadsThemAllInThreeBlocks) {
    FakeLogger logger;
    logger.stored = 250;
    const Read r = read(logger, 300, 0.0);
    EXPECT_EQ(r.status, -103);
    ASSERT_EQ(r.count, 250);
    EXPECT_EQ(logger.blockSizes, (std::vector<int32_t>{100, 100, 50}));
    EXPECT_DOUBLE_EQ(r.start, logger.oldest()); // a start before the oldest moves to it
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(r.values[static_cast<size_t>(i)], i);
    EXPECT_EQ(logger.pointerWrites, (std::vector<int32_t>{-1, 249}));
}

TEST(MemoryReadLoggerTest, StartBetweenTwoRecordingInstantsSnapsToTheNearer) {
    struct Case {
        double offsetIntervals;
        int expectedIndex;
    };
    // 10.4 intervals snaps down to index 10 and 10.6 up to 11. 99.0 is the newest value, so only 1
    // of the 5 asked is available, giving -103.
    for (const Case& c : std::vector<Case>{{10.4, 10}, {10.6, 11}, {0.2, 0}, {99.0, 99}}) {
        FakeLogger logger;
        logger.stored = 100;
        const double start = logger.oldest() + c.offsetIntervals * logger.interval / 86400.0;
        const Read r = read(logger, 5, start);
        const int available = 100 - c.expectedIndex;
        EXPECT_EQ(r.status, available < 5 ? -103 : 0) << c.offsetIntervals;
        EXPECT_EQ(r.count, std::min(5, available));
        EXPECT_NEAR(r.start, logger.oldest() + c.expectedIndex * 60 / 86400.0, 1e-9) << c.offsetIntervals;
        ASSERT_FALSE(r.values.empty());
        EXPECT_EQ(r.values[0], c.expectedIndex) << c.offsetIntervals;
    }
}

// Once 231 has answered, stored becomes 51, so a pointer write p lands on index 50 - p. The read
// must count the extra value to still start at 20.
TEST(MemoryReadLoggerTest, ValueRecordedDuringTheReadDoesNotShiftTheValues) {
    FakeLogger logger;
    logger.stored = 50;
    logger.growAfterNewestTime = 1;
    const double oldest = logger.oldest();
    const Read r = read(logger, 10, oldest + 20 * 60 / 86400.0);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 10);
    EXPECT_EQ(r.values.front(), 20);
    EXPECT_EQ(r.values.back(), 29);
}

// 70000 values pass the 65535 start limit of a block. After the first window the pointer is moved
// on with -kPointerWindow. The checked indices lie on both sides of the window edge and of the
// start limit.
TEST(MemoryReadLoggerTest, ReadAcrossThePointerWindowMovesThePointerOn) {
    FakeLogger logger;
    logger.stored = 70000;
    const Read r = read(logger, 70000, 0.0);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 70000);
    EXPECT_EQ(logger.pointerWrites, (std::vector<int32_t>{-1, 69999, -dx::kPointerWindow}));
    for (int i : {0, 65499, 65500, 65535, 65536, 69999})
        EXPECT_EQ(r.values[static_cast<size_t>(i)], i);
}

// All four pairs of program kind and reader are run. In each, start stays 12345 and no newest time
// (231) is asked for.
TEST(MemoryReadLoggerTest, LoggerWithoutClockReadsFromTheOldestValue) {
    // Old programs are known to have no clock; newer ones say so by refusing the clock read.
    for (const bool oldProgram : {true, false}) {
        for (const bool handheld : {false, true}) {
            FakeLogger logger;
            logger.stored = 30;
            logger.hasClock = false;
            logger.oldProgram = oldProgram;
            std::vector<double> values(10, -1.0);
            int32_t count = 10;
            double start = 12345.0;
            const int16_t st = handheld ? dx::kvtReadLogger(logger, 3, 0, count, start, values.data())
                                        : dx::readLogger(logger, 3, count, start, values.data());
            const std::string what = std::string(oldProgram ? "old program" : "clock refused") +
                                     (handheld ? ", handheld without records" : ", logger");
            EXPECT_EQ(st, 0) << what;
            EXPECT_EQ(count, 10) << what;
            for (int i = 0; i < 10; ++i)
                ASSERT_EQ(values[size_t(i)], i) << what;
            EXPECT_DOUBLE_EQ(start, 12345.0) << what;
            EXPECT_EQ(std::count(logger.log.begin(), logger.log.end(), "231"), 0) << what;
        }
    }
}

TEST(MemoryReadLoggerTest, FailuresGiveTheirCodesAndTheNumberOfValidValues) {
    struct Case {
        const char* what;
        std::map<int, int16_t> failures;
        int failBlock;
        int32_t stored, asked;
        int16_t expectedStatus;
        int32_t expectedCount;
    };
    // Statuses of 230, 225 and 228 pass through unchanged, except that a refused preparation (-38)
    // becomes -101. Any failure of 231 or 233 becomes -104, and an empty memory gives -102. A
    // failed block gives -105, with the values of the complete blocks before it counted (100 when
    // block 2 fails).
    const std::vector<Case> cases = {
        {"no answer to the preparation", {{230, -23}}, -1, 50, 10, -23, 0},
        {"preparation refused", {{230, -38}}, -1, 50, 10, -101, 0},
        {"interval unreadable", {{225, -25}}, -1, 50, 10, -25, 0},
        {"count unreadable", {{228, -24}}, -1, 50, 10, -24, 0},
        {"nothing stored", {}, -1, 0, 10, -102, 0},
        {"newest time unreadable", {{231, -23}}, -1, 50, 10, -104, 0},
        {"clock lost on the line", {{233, -23}}, -1, 50, 10, -104, 0},
        {"clock garbled", {{233, -25}}, -1, 50, 10, -104, 0},
        {"second block fails", {}, 2, 500, 300, -105, 100},
        {"first block fails", {}, 1, 500, 300, -105, 0},
        {"negative count", {}, -1, 50, -4, -33, 0},
    };
    for (const Case& c : cases) {
        FakeLogger logger;
        logger.stored = c.stored;
        logger.failures = c.failures;
        logger.failBlock = c.failBlock;
        const Read r = read(logger, c.asked, 0.0);
        EXPECT_EQ(r.status, c.expectedStatus) << c.what;
        EXPECT_EQ(r.count, c.expectedCount) << c.what;
        // Even after a failure, every counted value must be the one stored at its index.
        for (int i = 0; i < r.count; ++i)
            ASSERT_EQ(r.values[static_cast<size_t>(i)], i) << c.what;
    }
}

} // namespace

namespace {

// A handheld instrument with several records of raw words: word i of record r is r * 1000 + i.
class FakeHandheld : public ScriptedBus {
public:
    // Answered by 229 as the number of records, so a record index of 3 or more is past the last.
    int records = 3;
    // Sets the 229 flag. The read reports such a busy instrument as -100.
    bool attention = false;
    // Status of 237. -38 makes the instrument read like a logger, whose 225 then fails with
    // status225.
    int16_t status237 = 0;
    int16_t status238 = 0;
    // Returned by 239 when v32 is 3 and no record is selected yet.
    int16_t status239Select = 0;
    int16_t status225 = -24;
    std::vector<int> addresses;
    std::vector<int32_t> blockCounts;
    // Record chosen by the last 238 that succeeded. It stays -1 until then.
    int selected = -1;

    int16_t transmit(int address, int command, double* value, int32_t& v32, int16_t& flag) override {
        addresses.push_back(address);
        flag = 0;
        switch (command) {
        case 229:
            *value = records;
            v32 = 2;
            flag = attention ? 1 : 0;
            return 0;
        case 237:
            return status237;
        case 238:
            if (status238 == 0)
                selected = v32;
            return status238;
        case 225:
            return status225;
        // Each block's count includes one header group, so v32 - 1 words are written and v32 is
        // lowered by one. Example: record 2, start 100, v32 51 gives words 2100..2149 and v32 50.
        case 239: {
            if (v32 == 3 && selected < 0)
                return status239Select;
            blockCounts.push_back(v32);
            const int start = static_cast<int>(value[0]);
            for (int i = 0; i < v32 - 1; ++i)
                value[i] = selected * 1000 + start + i;
            v32 -= 1;
            return 0;
        }
        default:
            return -30;
        }
    }
};

// Instrument address 27 is sent as 21. 150 words arrive as blocks of 101 and 51, each carrying one
// header group, and all come from record 2.
TEST(MemoryReadLoggerTest, HandheldRecordIsReadInRawWordBlocks) {
    FakeHandheld kvt;
    std::vector<double> values(150, -1.0);
    int32_t count = 150;
    double start = 0;
    EXPECT_EQ(dx::kvtReadLogger(kvt, 27, 2, count, start, values.data()), 0);
    EXPECT_EQ(count, 150);
    for (int a : kvt.addresses)
        EXPECT_EQ(a, 21); // the instrument's address rounded down to ten, plus one
    EXPECT_EQ(kvt.blockCounts, (std::vector<int32_t>{101, 51})); // one header group per block
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(values[size_t(i)], 2000 + i);
}

TEST(MemoryReadLoggerTest, HandheldFailures) {
    struct Case {
        const char* what;
        int32_t record;
        bool attention;
        int16_t status238, status239Select, status237;
        int16_t expected;
    };
    // Record 3 is past the last of the 3 records. The last case fails on 225's default -24 once
    // 237 has been refused. In every case count ends at 0.
    const std::vector<Case> cases = {
        {"instrument busy", 0, true, 0, 0, 0, -100},
        {"record beyond the last", 3, false, 0, 0, 0, -103},
        {"record cannot be selected", 1, false, -38, -38, 0, -102},
        {"without records: reads like a logger", 0, false, 0, 0, -38, -24},
    };
    for (const Case& c : cases) {
        FakeHandheld kvt;
        kvt.attention = c.attention;
        kvt.status238 = c.status238;
        kvt.status239Select = c.status239Select;
        kvt.status237 = c.status237;
        std::vector<double> values(10, -1.0);
        int32_t count = 10;
        double start = 0;
        EXPECT_EQ(dx::kvtReadLogger(kvt, 21, c.record, count, start, values.data()), c.expected) << c.what;
        EXPECT_EQ(count, 0) << c.what;
    }
}

} // namespace
