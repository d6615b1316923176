#pragma once

// A bus that answers from a script: each telegram takes the next answer and
// is recorded with what the program put into it.

#include "connection/BusZugang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

struct BusAntwort {
    std::int16_t status = 0;
    std::optional<double> wert;       // unset: the value stays as sent
    std::optional<std::int32_t> zahl; // unset: the number stays as sent
    std::int16_t achtung = 0;
    std::vector<double> feld;        // block replies: written from the first element on
    std::optional<std::string> text; // text replies: the buffer's new content
};

struct BusAufruf {
    std::int16_t adresse = 0;
    std::int16_t befehl = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    std::string text;        // text telegrams: the buffer as sent
    std::int16_t laenge = 0; // text telegrams: the length as sent
};

class ScriptBus : public BusZugang {
public:
    ScriptBus() : scope_(this) {}

    ScriptBus& dann(BusAntwort a) {
        antworten.push_back(std::move(a));
        return *this;
    }

    std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung, double* wert,
                          std::int32_t* zahl) override {
        aufrufe.push_back({adresse, befehl, *wert, *zahl, {}, 0});
        const BusAntwort a = naechste();
        *achtung = a.achtung;
        if (!a.feld.empty())
            std::copy(a.feld.begin(), a.feld.end(), wert);
        else if (a.wert)
            *wert = *a.wert;
        if (a.zahl)
            *zahl = *a.zahl;
        return a.status;
    }

    std::int16_t transmitString(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                char* puffer, std::int16_t* laenge) override {
        aufrufe.push_back({adresse, befehl, 0, 0, std::string(puffer), *laenge});
        const BusAntwort a = naechste();
        *achtung = a.achtung;
        if (a.text) {
            std::memset(puffer, 0, 257);
            std::memcpy(puffer, a.text->data(), a.text->size());
        }
        *laenge = std::int16_t(std::strlen(puffer));
        return a.status != 0 ? a.status : *laenge;
    }

    std::deque<BusAntwort> antworten;
    std::vector<BusAufruf> aufrufe;

private:
    BusAntwort naechste() {
        if (antworten.empty()) {
            ADD_FAILURE() << "telegram beyond the script";
            return BusAntwort{.status = -23};
        }
        BusAntwort a = antworten.front();
        antworten.pop_front();
        return a;
    }

    BusZugangScope scope_;
};
