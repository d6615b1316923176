// A simulator on a pseudo-terminal with a frozen device clock, and the PC's end of the line.
#pragma once

#include "PtyClient.h"
#include "dxsim/Simulator.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// 2027-01-01 00:00 in device seconds (since 1997-01-01).
constexpr int64_t kDeviceTime = 946080000;

inline dxsim::ChannelConfig constantChannel(const std::string& name, double value, int dp) {
    dxsim::ChannelConfig c;
    c.name = name;
    c.curve = dxsim::Curve::Constant;
    c.base = value;
    c.dp = dp;
    return c;
}

class SimTest : public ::testing::Test {
protected:
    void start(dxsim::Scenario s) {
        sim = std::make_unique<dxsim::Simulator>(std::move(s));
        sim->setDeviceTime(kDeviceTime);
        {
            std::lock_guard lock(logMu_);
            logSeen_.clear();
        }
        sim->setLogSink([this](const std::string& entry) {
            std::lock_guard lock(logMu_);
            logSeen_.push_back(entry);
            logCv_.notify_all();
        });
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        line = std::make_unique<pc::Line>(sim->slavePath());
        ASSERT_TRUE(line->ok());
    }
    void TearDown() override {
        line.reset();
        if (sim)
            sim->stop();
    }
    // Sends a request and decodes the reply of the expected length (fails on a bad check byte).
    pc::Bytes ask(const pc::Bytes& req, size_t replyLength) {
        auto wire = line->exchange(req, replyLength);
        EXPECT_EQ(wire.size(), replyLength) << "reply: " << hexOf(wire);
        auto b = pc::decode(wire);
        EXPECT_TRUE(b) << "reply with a wrong check byte: " << hexOf(wire);
        return b.value_or(pc::Bytes(replyLength + 1024, 0));
    }
    // Waits until the simulator has logged a line containing `text` since start(): the event a test
    // can see of what happens inside the simulator. False when nothing came within timeoutMs.
    bool waitForLog(const std::string& text, int timeoutMs = 2000) {
        std::unique_lock lock(logMu_);
        return logCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return std::any_of(logSeen_.begin(), logSeen_.end(), [&](const std::string& entry) {
                return entry.find(text) != std::string::npos;
            });
        });
    }
    static std::string hexOf(const pc::Bytes& b) {
        std::string s;
        char buf[4];
        for (uint8_t x : b) {
            std::snprintf(buf, sizeof buf, "%02X ", x);
            s += buf;
        }
        return s;
    }

private:
    // Declared before the simulator, whose serving thread writes to them until it is stopped.
    std::mutex logMu_;
    std::condition_variable logCv_;
    std::vector<std::string> logSeen_;

protected:
    std::unique_ptr<dxsim::Simulator> sim;
    std::unique_ptr<pc::Line> line;
};
