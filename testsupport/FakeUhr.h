#pragma once

#include "base/Uhr.h"

// A clock for tests: time stands still until the test moves it, and a wait
// (schlafe, Warte) moves it by the waited time instead of sleeping. It
// installs itself on construction and puts the previous clock back when
// destroyed.
class FakeUhr : public Uhr {
public:
    // Starts at the given local time (default 2024-01-15 12:00:00).
    explicit FakeUhr(const QDateTime& start = QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
    ~FakeUhr() override;
    FakeUhr(const FakeUhr&) = delete;
    FakeUhr& operator=(const FakeUhr&) = delete;

    QDateTime jetzt() const override { return jetzt_; }
    std::int64_t millisekunden() const override { return ms_; }
    void schlafe(int ms) override;

    // Moves both the civil time and the monotonic count forward.
    void vorstellen(std::int64_t ms);
    // Sets the civil time only (as when the user changes the system clock).
    void stelle(const QDateTime& t) { jetzt_ = t; }

    // Sum of all waits so far, and how many there were.
    std::int64_t geschlafen() const { return geschlafen_; }
    int schlafAufrufe() const { return schlafAufrufe_; }

private:
    Uhr* vorher_ = nullptr;
    QDateTime jetzt_;
    std::int64_t ms_ = 1'000'000;
    std::int64_t geschlafen_ = 0;
    int schlafAufrufe_ = 0;
};
