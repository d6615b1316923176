#include "base/Meldungen.h"

#include <QtGlobal>

namespace {

// Without a user interface (command-line use, or before the forms install
// theirs) a question must never be taken as consent: every box answers with
// its most cautious button and the text goes to the log.
class OhneOberflaeche : public Meldungen {
public:
    int meldung(const QString& text, Knoepfe knoepfe, Symbol, const QString& titel) override {
        qWarning("%s: %s", qUtf8Printable(titel), qUtf8Printable(text));
        return vorsichtigsteAntwort(knoepfe);
    }
    bool eingabe(const QString&, const QString&, const QString&, QString&) override { return false; }
    QString dateiOeffnen(const QString&, const QString&, const QString&) override { return {}; }
    QString dateiSpeichern(const QString&, const QString&, const QString&) override { return {}; }
};

OhneOberflaeche& ohneOberflaeche() {
    static OhneOberflaeche m;
    return m;
}

Meldungen* g_meldungen = nullptr;
bool g_meldungOffen = false;

} // namespace

QStringList Meldungen::dateienOeffnen(const QString& titel, const QString& filter,
                                      const QString& verzeichnis) {
    const QString datei = dateiOeffnen(titel, filter, verzeichnis);
    return datei.isEmpty() ? QStringList() : QStringList{datei};
}

int Meldungen::vorsichtigsteAntwort(Knoepfe knoepfe) {
    switch (knoepfe) {
    case Ok:
        return AntwortOk;
    case OkAbbrechen:
    case JaNeinAbbrechen:
    case WiederholenAbbrechen:
        return AntwortAbbrechen;
    case AbbrechenWiederholenIgnorieren:
        return AntwortAbbruch;
    case JaNein:
        return AntwortNein;
    }
    return AntwortAbbrechen;
}

Meldungen& meldungen() {
    return g_meldungen ? *g_meldungen : ohneOberflaeche();
}

void setzeMeldungen(Meldungen* m) {
    g_meldungen = m;
}

Meldungen* installierteMeldungen() {
    return g_meldungen;
}

bool meldungOffen() {
    return g_meldungOffen;
}

int ZeigeMeldung(const QString& text, Meldungen::Knoepfe knoepfe, Meldungen::Symbol symbol,
                 const QString& titel) {
    // Nested boxes (a box shown from a timer while another is open) must not
    // clear the flag of the outer one.
    const bool vorher = g_meldungOffen;
    g_meldungOffen = true;
    struct Zuruecksetzen {
        bool wert;
        ~Zuruecksetzen() { g_meldungOffen = wert; }
    } zurueck{vorher};
    return meldungen().meldung(text, knoepfe, symbol, titel);
}

int ZeigeMeldung(const QString& text, int knoepfeUndSymbol, const QString& titel) {
    int k = knoepfeUndSymbol & 0x7;
    if (k > Meldungen::WiederholenAbbrechen) {
        k = Meldungen::Ok;
    }
    int s = knoepfeUndSymbol & 0x70;
    if (s != Meldungen::Stop && s != Meldungen::Frage && s != Meldungen::Ausrufezeichen &&
        s != Meldungen::Information) {
        s = Meldungen::KeinSymbol;
    }
    return ZeigeMeldung(text, static_cast<Meldungen::Knoepfe>(k), static_cast<Meldungen::Symbol>(s), titel);
}
