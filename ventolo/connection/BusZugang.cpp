#include "connection/BusZugang.h"

#include "base/Globales.h"

#include <dxlink32.h>

#include <QByteArray>
#include <array>
#include <cstring>

namespace {

class BibliothekZugang : public BusZugang {
public:
    std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung, double* wert,
                          std::int32_t* zahl) override {
        return DXTransmit(adresse, befehl, achtung, wert, zahl);
    }
    std::int16_t transmitString(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                char* puffer, std::int16_t* laenge) override {
        return DXTransmitString(adresse, befehl, achtung, puffer, laenge);
    }
};

BusZugang* installiert = nullptr;

bool beendetWiederholung(std::int16_t status) {
    return status >= 0 || status == -38 || status == -36 || status == -44;
}

constexpr int TextPufferGroesse = 257;
constexpr int MaxTextLaenge = 255;

} // namespace

BusZugang& busZugang() {
    static BibliothekZugang bibliothek;
    return installiert ? *installiert : bibliothek;
}

void setzeBusZugang(BusZugang* zugang) {
    installiert = zugang;
}

BusZugang* installierterBusZugang() {
    return installiert;
}

std::int16_t BusSenden(std::int16_t adresse, std::int16_t befehl, std::int16_t& achtung, double& wert,
                       std::int32_t& zahl) {
    const double wertVorher = wert;
    const std::int32_t zahlVorher = zahl;
    std::int16_t status = busZugang().transmit(adresse, befehl, &achtung, &wert, &zahl);
    if (beendetWiederholung(status) || !verbindung().VerbindungRemote)
        return status;
    for (int versuch = 0; versuch < 2; ++versuch) {
        wert = wertVorher;
        zahl = zahlVorher;
        status = busZugang().transmit(adresse, befehl, &achtung, &wert, &zahl);
        if (beendetWiederholung(status))
            break;
    }
    return status;
}

std::int16_t BusSendenText(std::int16_t adresse, std::int16_t befehl, std::int16_t& achtung, QString& text,
                           std::int16_t& laenge) {
    // Only a written text goes out; a read starts from an empty buffer.
    QByteArray ausgang;
    if (befehl == 2)
        ausgang = text.left(MaxTextLaenge).toLatin1();
    const std::int16_t laengeVorher = befehl == 2 ? std::int16_t(ausgang.size()) : laenge;

    std::array<char, TextPufferGroesse> puffer{};
    const auto versuch = [&]() {
        puffer.fill(0);
        std::memcpy(puffer.data(), ausgang.constData(), size_t(ausgang.size()));
        laenge = laengeVorher;
        return busZugang().transmitString(adresse, befehl, &achtung, puffer.data(), &laenge);
    };

    std::int16_t status = versuch();
    if (status < 0 && status != -38 && verbindung().VerbindungRemote) {
        for (int wiederholung = 0; wiederholung < 3 && status < 0; ++wiederholung)
            status = versuch();
    }
    puffer.back() = 0;
    text = QString::fromLatin1(puffer.data(), qsizetype(strnlen(puffer.data(), MaxTextLaenge)));
    return status;
}

bool IstVerbindungVerloren(std::int16_t status) {
    return status == -23 || status == -22 || status == -37;
}

bool IstKollision(std::int16_t status) {
    return status == -26 || status == -25 || status == -24 || status == -14;
}
