#pragma once

// The bus simulator behind port 12, with a private profile and log folder,
// opened at 9600 baud with the plain converter; the port and the simulator
// go again after the test.
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class SimPortFixture : public ::testing::Test {
protected:
    static constexpr int64_t kDeviceTime = 946080000; // 2027-01-01 00:00 on the device clock

    std::unique_ptr<dxsim::Simulator> sim;
    std::filesystem::path tmp;

    void startSim(std::unique_ptr<dxsim::Simulator> s, const std::string& error) {
        sim = std::move(s);
        ASSERT_TRUE(sim) << error;
        sim->setDeviceTime(kDeviceTime);
        std::string startError;
        ASSERT_TRUE(sim->start(&startError)) << startError;
        tmp = std::filesystem::temp_directory_path() / ("dxlink32-sim-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        setenv("DXLINK_PORTS", ("12=" + sim->slavePath()).c_str(), 1);
        ASSERT_GT(DXOpenCom(12, 9600, 2), 0);
    }

    void TearDown() override {
        DXCloseCom();
        if (sim)
            sim->stop();
        unsetenv("DXLINK_PORTS");
        if (!tmp.empty())
            std::filesystem::remove_all(tmp);
    }
};
