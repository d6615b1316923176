#include "FakeUhr.h"

FakeUhr::FakeUhr(const QDateTime& start) : vorher_(Uhr::installiert()), jetzt_(start) {
    Uhr::setze(this);
}

FakeUhr::~FakeUhr() {
    Uhr::setze(vorher_);
}

void FakeUhr::schlafe(int ms) {
    ++schlafAufrufe_;
    if (ms > 0) {
        geschlafen_ += ms;
        vorstellen(ms);
    }
}

void FakeUhr::vorstellen(std::int64_t ms) {
    ms_ += ms;
    jetzt_ = jetzt_.addMSecs(ms);
}
