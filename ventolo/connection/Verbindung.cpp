#include "connection/Verbindung.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Uhr.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/PortZugriff.h"
#include "connection/Speicherlesen.h"
#include "documents/DokumentTexte.h"

#include <dxlink32.h>

#include <QByteArray>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

VerbindungsAnzeige& anzeige() {
    static VerbindungsAnzeige a;
    return a;
}

PasswortAbfrage& abfrage() {
    static PasswortAbfrage a;
    return a;
}

const QString Titel = QStringLiteral("Ventolo");

// Image numbers of the connection panel.
constexpr int BildRemote = 12;
constexpr int BildLokal = 13;

constexpr std::int16_t PasswortGefordert = -57;
constexpr std::int16_t KeinModulAntwortet = -23;
constexpr double SekundenProTag = 86400.0;

// The library writes the modem's answer back into the buffer it got, up to
// about 220 bytes; this leaves room to spare.
constexpr int ModemPufferGroesse = 512;
using ModemPuffer = std::array<char, ModemPufferGroesse>;

// A text as the modem gets it: one byte per character, zero-terminated,
// cut so that the library's appended carriage return and answer still fit.
ModemPuffer alsPuffer(const QString& text) {
    ModemPuffer puffer{};
    const QByteArray bytes = text.left(200).toLatin1();
    std::memcpy(puffer.data(), bytes.constData(), size_t(bytes.size()));
    return puffer;
}

// A secret as the modem gets it: its characters as single bytes (ones that
// have none become "?"), without any Qt text in between.
ModemPuffer alsPuffer(const GeheimerText& text) {
    ModemPuffer puffer{};
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    std::size_t aus = 0;
    for (qsizetype i = 0; i < n && aus < 200;) {
        char32_t z = u[i];
        int folge = z < 0x80 ? 0 : z < 0xE0 ? 1 : z < 0xF0 ? 2 : 3;
        z = folge == 0 ? z : folge == 1 ? (z & 0x1F) : folge == 2 ? (z & 0x0F) : (z & 0x07);
        ++i;
        for (; folge > 0 && i < n; --folge, ++i) {
            z = (z << 6) | (u[i] & 0x3F);
        }
        // Characters beyond the first plane count twice, as they do in a Qt text.
        puffer[aus++] = z < 0x100 ? char(z) : '?';
        if (z >= 0x10000 && aus < 200) {
            puffer[aus++] = '?';
        }
    }
    return puffer;
}

QString ausPuffer(const ModemPuffer& puffer) {
    return QString::fromLatin1(puffer.data(), qsizetype(strnlen(puffer.data(), puffer.size() - 1)));
}

// A password does not linger in memory longer than its call.
void loesche(ModemPuffer& puffer) {
    volatile char* p = puffer.data();
    for (size_t i = 0; i < puffer.size(); ++i)
        p[i] = 0;
}

template <class F, class... A> void rufe(const F& f, A&&... a) {
    if (f)
        f(std::forward<A>(a)...);
}

// Hourglass for the length of a scope.
class Sanduhr {
public:
    Sanduhr() { rufe(anzeige().sanduhr, true); }
    ~Sanduhr() { rufe(anzeige().sanduhr, false); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

QString letzteVerbindung(const QString& antwort) {
    return LadeText(428) + antwort;
}

// The converter-6 bus wakes up from a series of probes: until a module
// answers, modules collide, or a second has gone by.
void weckeBus() {
    const std::int64_t beginn = Uhr::aktuell().millisekunden();
    for (;;) {
        std::int16_t achtung = 0;
        double wert = 0;
        std::int32_t zahl = -1;
        const std::int16_t status = BusSenden(255, 14, achtung, wert, zahl);
        if (status == 0 || IstKollision(status))
            return;
        if (Uhr::aktuell().millisekunden() - beginn > 1000)
            return;
    }
}

} // namespace

void VerbindungsZustandZuruecksetzen() {
    BasisZustandZuruecksetzen();
    // The documents layer keeps one holder, its text lookups, and no reset
    // of its own; the first layer above it puts them back.
    setzeBibliotheksTexte();
    lesezustand() = {};
    anzeige() = {};
    abfrage() = {};
    setzeBusZugang(nullptr);
}

void setzeVerbindungsAnzeige(VerbindungsAnzeige a) {
    anzeige() = std::move(a);
}

void setzePasswortAbfrage(PasswortAbfrage a) {
    abfrage() = std::move(a);
}

GeheimerText GespeichertesPasswort(const PasswortZugang& zugang) {
    if (!zugang.lesen)
        return GeheimerText();
    GeheimerText text = zugang.lesen();
    return text == QByteArrayView("0") ? GeheimerText() : std::move(text);
}

std::int16_t PasswortEingeben(const GeheimerText& passwort, bool speichern, const PasswortZugang& zugang) {
    rufe(zugang.schreiben, speichern ? passwort : GeheimerText());
    ModemPuffer puffer = alsPuffer(passwort);
    std::int16_t status = 0;
    {
        Sanduhr sanduhr;
        status = DXModemEnterPassword(puffer.data());
    }
    loesche(puffer);
    if (status != 0)
        ZeigeMeldung(FehlerText(status), Meldungen::Ok, Meldungen::Ausrufezeichen, Titel);
    return status;
}

void PasswortAbbrechen() {
    ModemPuffer puffer{};
    DXModemEnterPassword(puffer.data());
}

std::int16_t VerbindungOeffnenLokal(std::int16_t port, std::int16_t wandler) {
    auto& v = verbindung();
    if (v.VerbindungOffen)
        return 0;
    v.VerbindungOffen = true;

    const QString portText = QStringLiteral("COM") + QString::number(port);
    rufe(anzeige().warteZeigen, LadeText(267) + portText, QString());
    rufe(anzeige().statusBild, BildLokal);

    const std::int16_t status = DXOpenCom(port, 4800, wandler);
    if (status < 0) {
        rufe(anzeige().warteSchliessen);
        if (!(anzeige().fehlerVerschweigen && anzeige().fehlerVerschweigen())) {
            QString text = LadeText(718) + Doppelpunkt() + FehlerText(status);
            // The library reports a device this user may not open like one in use
            // (-2); the hints about other programs would then send the user astray.
            const QString zugriff = status == -2 ? PortZugriffText(port) : QString();
            if (!zugriff.isEmpty()) {
                text = LadeText(718) + QStringLiteral("\n\n") + zugriff;
            } else if (status == -2 || status == -3) {
                text += QStringLiteral("\n\n") + LadeText(751) + QLatin1Char('\n') + LadeText(761) +
                        QLatin1Char('\n') + LadeText(762);
            }
            ZeigeMeldung(text, Meldungen::Ok, Meldungen::Ausrufezeichen, Titel);
        }
        v.VerbindungOffen = false;
        v.VerbindungText.clear();
        rufe(anzeige().statusBild, 0);
        return status;
    }

    v.VerbindungRemote = false;
    v.VerbindungText = portText;
    if (wandler == 0)
        v.VerbindungText += QStringLiteral(" (Varnok)");
    else if (wandler == 1)
        v.VerbindungText += QStringLiteral(" (Tessik)");
    if (wandler == 6)
        weckeBus();
    rufe(anzeige().warteSchliessen);
    rufe(anzeige().statusText, v.VerbindungText);
    rufe(anzeige().menuesAktualisieren);
    return status;
}

std::int16_t VerbindungOeffnenRemote(const RemoteParameter& p) {
    auto& v = verbindung();
    Sanduhr sanduhr;
    try {
        rufe(anzeige().warteZeigen, LadeText(264) + p.name, LadeText(270));
        v.RemoteName.clear();

        if (!v.ModemInitString.trimmed().isEmpty()) {
            ModemPuffer init = alsPuffer(v.ModemInitString);
            const std::int16_t status = DXModemInitString(p.port, init.data());
            if (status == -51) {
                rufe(anzeige().warteSchliessen);
                if (p.meldungenZeigen)
                    ZeigeMeldung(QStringLiteral("\n") + FehlerText(status) + ausPuffer(init), Meldungen::Ok,
                                 Meldungen::Ausrufezeichen, Titel);
                return status;
            }
            if (status < 0 && p.meldungenZeigen) {
                ZeigeMeldung(LadeText(706) + QLatin1Char('\n') + FehlerText(status) + QLatin1Char('\n') +
                                 ausPuffer(init),
                             Meldungen::Ok, Meldungen::Ausrufezeichen, Titel);
            }
        }

        ModemPuffer waehlen = alsPuffer(QStringLiteral("ATDT") + p.telefonnummer);
        v.VerbindungSeit = JetztOle();
        rufe(anzeige().statusBild, BildRemote);
        rufe(anzeige().statusText, QString());

        std::int16_t status = DXModemOpenCom(p.port, p.wandler, waehlen.data());
        const QString antwort = ausPuffer(waehlen);
        v.RemoteName = p.name;
        v.VerbindungSeit = JetztOle() - 3.0 / SekundenProTag;
        v.AutoTrennenAktiv = p.autoTrennen;
        v.AutoTrennenSekunden = p.autoTrennenMinuten * 60;

        if (status >= 0 || status == PasswortGefordert) {
            if (status == PasswortGefordert) {
                if (p.gespeichertesPasswort) {
                    ModemPuffer passwort = alsPuffer(GespeichertesPasswort(p.passwort));
                    status = DXModemEnterPassword(passwort.data());
                    loesche(passwort);
                    if (status < 0) {
                        // A refused login does not keep the telephone line.
                        v.LetzteVerbindungText = letzteVerbindung(antwort);
                        VerbindungSchliessen();
                        rufe(anzeige().warteSchliessen);
                        return status;
                    }
                } else {
                    rufe(anzeige().warteSchliessen);
                    rufe(anzeige().piep);
                    bool angemeldet = false;
                    if (abfrage()) {
                        // The user types while the dialog is up: no hourglass meanwhile.
                        rufe(anzeige().sanduhr, false);
                        angemeldet = abfrage()(p.passwort);
                        rufe(anzeige().sanduhr, true);
                    } else {
                        // Nobody can be asked: the modem is told to give up.
                        PasswortAbbrechen();
                    }
                    if (!angemeldet) {
                        v.LetzteVerbindungText = letzteVerbindung(antwort);
                        VerbindungSchliessen();
                        return PasswortGefordert;
                    }
                    status = 0;
                }
            }
            v.LetzteAktivitaet = JetztOle();
            std::int16_t achtung = 0;
            double wert = 0;
            std::int32_t zahl = 0;
            busZugang().transmit(1, 0, &achtung, &wert, &zahl);
            v.LetzteVerbindungText = letzteVerbindung(antwort);
            v.VerbindungText = QStringLiteral("COM") + QString::number(p.port);
            v.VerbindungRemote = true;
            v.VerbindungOffen = true;
            rufe(anzeige().statusText, StatusleistenText());
            rufe(anzeige().menuesAktualisieren);
        } else {
            v.LetzteVerbindungText = letzteVerbindung(antwort);
            rufe(anzeige().warteSchliessen);
            if (p.meldungenZeigen)
                ZeigeMeldung(antwort + QLatin1Char('\n') + FehlerText(status), Meldungen::Ok,
                             Meldungen::Ausrufezeichen, Titel);
            VerbindungSchliessen();
        }
        rufe(anzeige().warteSchliessen);
        return status;
    } catch (const std::exception&) {
        rufe(anzeige().warteSchliessen);
        VerbindungSchliessen();
        return -1;
    }
}

void VerbindungSchliessen() {
    auto& v = verbindung();
    // Every step runs even when one before it fails.
    try {
        rufe(anzeige().countdownLeeren);
    } catch (...) {
    }
    v.VerbindungRemote = false;
    v.VerbindungOffen = false;
    DXCloseCom();
    v.VerbindungText.clear();
    v.RemoteName.clear();
    v.AnschlussName.clear();
    try {
        rufe(anzeige().statusBild, 0);
        rufe(anzeige().statusText, QString());
        rufe(anzeige().menuesAktualisieren);
    } catch (...) {
    }
}

void VerbindungBeenden() {
    auto& v = verbindung();
    if (v.VerbindungRemote) {
        std::int16_t leitung = 0;
        {
            Sanduhr sanduhr;
            leitung = DXModemCheckLine();
        }
        if (leitung == 0 && ZeigeMeldung(LadeText(733), Meldungen::JaNein, Meldungen::Frage, Titel) ==
                                Meldungen::AntwortNein) {
            v.VerbindungOffen = true;
            return;
        }
    }
    VerbindungSchliessen();
}

QString StatusleistenText() {
    const auto& v = verbindung();
    if (!v.VerbindungRemote)
        return v.VerbindungText;
    return LadeText(269) + v.RemoteName + Doppelpunkt() + ZeitText(JetztOle() - v.VerbindungSeit);
}

std::int64_t LeerlaufSekunden() {
    return std::llround((JetztOle() - verbindung().LetzteAktivitaet) * SekundenProTag);
}

QString AutoTrennenText() {
    return LadeText(409) + DauerText(verbindung().AutoTrennenSekunden - LeerlaufSekunden());
}

bool AutoTrennenPruefen() {
    const auto& v = verbindung();
    if (!v.VerbindungRemote || !v.AutoTrennenAktiv)
        return false;
    if (v.AutoTrennenSekunden >= LeerlaufSekunden())
        return false;
    VerbindungSchliessen();
    rufe(anzeige().loggerDialogSchliessen);
    const double jetzt = JetztOle();
    ZeigeMeldung(LadeText(792) + QLatin1Char('\n') + DatumText(jetzt) + QLatin1Char(' ') + ZeitText(jetzt),
                 Meldungen::Ok, Meldungen::KeinSymbol, Titel);
    return true;
}

void MerkeAktivitaet() {
    verbindung().LetzteAktivitaet = JetztOle();
}

bool PruefeVerloreneLeitung() {
    const auto& v = verbindung();
    if (!v.VerbindungOffen || !v.VerbindungRemote)
        return false;
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = -1;
    if (BusSenden(255, 14, achtung, wert, zahl) != KeinModulAntwortet)
        return false;
    const std::int16_t leitung = DXModemCheckLine();
    bool schliessen = false;
    if (leitung >= -54 && leitung <= -51) {
        ZeigeMeldung(LadeText(843), Meldungen::Ok, Meldungen::Ausrufezeichen, Titel);
        schliessen = true;
    } else {
        schliessen = ZeigeMeldung(LadeText(842), Meldungen::OkAbbrechen, Meldungen::Frage, Titel) ==
                     Meldungen::AntwortOk;
    }
    if (!schliessen)
        return false;
    VerbindungSchliessen();
    rufe(anzeige().loggerDialogSchliessen);
    return true;
}

void PruefeModemLeitung() {
    const auto& v = verbindung();
    if (v.VerbindungOffen && v.VerbindungRemote && DXModemCheckLine() < 0)
        VerbindungBeenden();
}

int WerteProBlockFuer(std::int16_t wandler, bool remote) {
    if (wandler == 0)
        return 40;
    if (wandler == 1)
        return 140;
    return remote ? 250 : 255;
}

QString LadezeitText(std::int64_t anzahl, int werteProBlock, bool remote) {
    if (anzahl <= 0)
        return QStringLiteral("-");
    std::int64_t sekunden = static_cast<std::int64_t>(0.0068125 * double(anzahl + 1)) + 1;
    if (remote && werteProBlock > 0) {
        // Rounding half to even, as the estimate has always rounded.
        sekunden += static_cast<std::int64_t>(std::nearbyint(double(anzahl) / werteProBlock * 0.3));
    }
    return DauerText(sekunden);
}

QString LadezeitText(std::int64_t anzahl) {
    const auto& v = verbindung();
    return LadezeitText(anzahl, WerteProBlockFuer(v.Pegelwandler, v.VerbindungRemote), v.VerbindungRemote);
}
