// Shared fixture of the DXTransmit tests: a port on a scripted pseudo-terminal peer.
#pragma once

#include "PtyPeer.h"
#include "dxlink32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::PtyPeer;
using Bytes = std::vector<uint8_t>;

namespace telegram_test {

inline Bytes T(std::initializer_list<uint8_t> plain) {
    return PtyPeer::telegram(plain);
}

inline Bytes repeat(const Bytes& b, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

constexpr int16_t kPort = 11;

// An exchange that ends a script: a value read from an address no test uses otherwise.
constexpr int16_t kEndAddress = 77;
inline const Bytes kEndRequest = T({77, 0x00});

// A port on a fresh pseudo-terminal, opened with a given converter type.
class TelegramFixture : public ::testing::Test {
protected:
    PtyPeer peer;
    std::filesystem::path tmp;
    int16_t flag = -1;
    double value = 0;
    int32_t value32 = 0;

    void SetUp() override {
        tmp = std::filesystem::temp_directory_path() / ("dxlink32-tel-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("DXLINK_PORTS", ("11=" + peer.slavePath()).c_str(), 1);
    }
    void TearDown() override {
        DXCloseCom();
        ActivateSysInitProtocolLogging(0, 0, DXLINK32_LOGGING_ENABLE_CODE, nullptr, 0);
        peer.stop();
        unsetenv("DXLINK_PORTS");
        std::filesystem::remove_all(tmp);
    }
    void open(int16_t converter = 4) { ASSERT_GT(DXOpenCom(kPort, 9600, converter), 0); }
    // The end marker as the script's last step. Once its reply is back, every byte the library sent
    // before it has reached the peer: received() is complete without waiting for silence, and a
    // telegram too many shows as the marker step receiving the wrong bytes.
    void expectEnd() { peer.expectAndAnswer(kEndRequest, T({77, 0x03, 0x88, 0x64})); }
    void sendEnd() {
        int16_t f = 0;
        double v = 0;
        int32_t v32 = 0;
        EXPECT_EQ(DXTransmit(kEndAddress, 0, &f, &v, &v32), 0) << "the end marker was answered";
    }
    // Runs the script and waits until the peer has played it.
    void finish() {
        EXPECT_TRUE(peer.waitDone(2000));
        for (const auto& f : peer.failures())
            ADD_FAILURE() << f;
    }
};

} // namespace telegram_test

using namespace telegram_test;
