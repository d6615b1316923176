// Plays arbitrary bytes as everything a modem and the remote site answer to
// a whole session: initialisation, dial, password, line check and hang-up.
// No answer may crash the dialogue, make it wait without end or hand the
// caller more than its answer buffer holds. Time is virtual: a read that
// finds no byte lets its whole time-out pass at once.
#include "Modem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class SpielModem : public dx::ModemLine {
public:
    SpielModem(const std::uint8_t* daten, std::size_t groesse) : daten_(daten), groesse_(groesse) {}

    int write(const std::string& bytes) override {
        ++schreibvorgaenge;
        return static_cast<int>(bytes.size());
    }
    int read(char* puffer, int anzahl, int timeoutMs) override {
        if (anzahl < 0 || timeoutMs < 0)
            std::abort();
        int n = 0;
        while (n < anzahl && pos_ < groesse_)
            puffer[n++] = static_cast<char>(daten_[pos_++]);
        if (n < anzahl)
            uhr_ += static_cast<std::uint32_t>(timeoutMs) + 1;
        ++lesevorgaenge;
        // Every read either consumes input or lets time pass, so each wait
        // ends; a dialogue that loops without end shows as a run-away count.
        if (lesevorgaenge > 100000)
            std::abort();
        return n;
    }
    void purge() override {}
    std::uint32_t nowMs() override { return ++uhr_; }
    void pauseMs(int ms) override { uhr_ += static_cast<std::uint32_t>(ms); }

    int schreibvorgaenge = 0;
    int lesevorgaenge = 0;

private:
    const std::uint8_t* daten_;
    std::size_t groesse_;
    std::size_t pos_ = 0;
    std::uint32_t uhr_ = 1000;
};

// The answers a caller gets back must fit its buffer (about 220 bytes).
void pruefe(const std::string& antwort) {
    if (antwort.size() > 219)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    SpielModem modem(daten, groesse);
    std::string antwort;
    pruefe((dx::modemInitDialogue(modem, "AT&F\r\n", antwort), antwort));

    dx::ModemSession sitzung;
    const std::int16_t gewaehlt = dx::modemDial(modem, "ATDT0301234\r", sitzung, antwort);
    pruefe(antwort);
    if (gewaehlt == -57 && !sitzung.passwordPrompt)
        std::abort();
    if (gewaehlt == -57) {
        dx::modemEnterPassword(modem, "geheim\r", sitzung, antwort);
        pruefe(antwort);
    }
    (void)dx::modemCheckLine(modem);
    dx::modemHangUp(modem);
    return 0;
}
