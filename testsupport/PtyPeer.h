// A scripted far end of a serial line on a pseudo-terminal: it expects request
// bytes, optionally echoes them like a level converter, and answers after a delay.
// Written from the wire formats only, so that tests do not check the library
// against itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PtyPeer {
public:
    struct Step {
        std::vector<uint8_t> expect; // bytes the peer waits for (compared; a difference is a failure)
        std::vector<uint8_t> answer; // bytes sent back after delayMs (empty: stay silent)
        int delayMs = 0;
        bool echo = false;                 // send the received bytes back first, like an echoing converter
        std::optional<size_t> corruptEcho; // index of an echoed byte to flip
        std::vector<uint8_t> echoInstead;  // when not empty, echoed instead of the received bytes
    };

    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // Path of the slave side, the device the library opens.
    const std::string& slavePath() const { return slavePath_; }

    void addStep(Step step);
    // Shorthand: expect a request, answer after a delay.
    void expectAndAnswer(std::vector<uint8_t> request, std::vector<uint8_t> answer, int delayMs = 0);
    // Starts playing the script on a thread; bytes arriving after the last step are only recorded.
    void start();
    // Waits until every step has run (true) or the timeout passed (false).
    bool waitDone(int timeoutMs);
    // Stops the thread (also done by the destructor).
    void stop();

    // Every byte received from the library so far.
    std::vector<uint8_t> received() const;
    // Descriptions of script steps whose bytes did not match or did not arrive.
    std::vector<std::string> failures() const;

    // Wire form of a telegram from its plain data bytes, two per group: the first
    // byte of each group complemented, then the group's check byte.
    static std::vector<uint8_t> telegram(std::initializer_list<uint8_t> plainPairs);
    static std::vector<uint8_t> telegram(const std::vector<uint8_t>& plainPairs);
    // Check byte of a group whose two bytes are given as they travel.
    static uint8_t checkByte(uint8_t x, uint8_t y);

    // Opens the slave path in this process and locks it, like another program that holds the port.
    // Returns the descriptor (close it to release).
    static int holdLikeAnotherProgram(const std::string& path);

private:
    void run();
    bool readExactly(std::vector<uint8_t>& out, size_t count, int timeoutMs);
    void writeAll(const std::vector<uint8_t>& bytes);

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::vector<Step> steps_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable doneCv_;
    bool done_ = false;
    std::vector<uint8_t> received_;
    std::vector<std::string> failures_;
};

} // namespace testsupport
