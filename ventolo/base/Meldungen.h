#pragma once

#include <QString>
#include <QStringList>

// The one way logic asks or tells the user something. The forms install the
// real implementation (message boxes, input box, file dialog); tests install
// a scripted one, so logic never needs a display.
class Meldungen {
public:
    // Button sets and answers keep the classic message-box codes, because
    // stored files and callers compare against them.
    enum Knoepfe {
        Ok = 0,
        OkAbbrechen = 1,
        AbbrechenWiederholenIgnorieren = 2,
        JaNeinAbbrechen = 3,
        JaNein = 4,
        WiederholenAbbrechen = 5
    };
    enum Symbol { KeinSymbol = 0, Stop = 16, Frage = 32, Ausrufezeichen = 48, Information = 64 };
    enum Antwort {
        AntwortOk = 1,
        AntwortAbbrechen = 2,
        AntwortAbbruch = 3,
        AntwortWiederholen = 4,
        AntwortIgnorieren = 5,
        AntwortJa = 6,
        AntwortNein = 7
    };

    virtual ~Meldungen() = default;

    // A message box; returns one of Antwort.
    virtual int meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) = 0;

    // An input box; returns false when the user cancelled.
    virtual bool eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                         QString& antwort) = 0;

    // A file dialog. filter uses the "description|pattern|description|pattern"
    // form of the string table. Returns the chosen path, empty when cancelled.
    virtual QString dateiOeffnen(const QString& titel, const QString& filter, const QString& verzeichnis) = 0;
    // The same, where the user may choose several files at once: one answer
    // of dateiOeffnen's form per entry (none when cancelled). Where nobody can
    // choose several, that is dateiOeffnen's one answer.
    virtual QStringList dateienOeffnen(const QString& titel, const QString& filter,
                                       const QString& verzeichnis);
    // `vorschlag` is a proposed file path, or a folder ending in "/" to start
    // in with an empty name.
    virtual QString dateiSpeichern(const QString& titel, const QString& filter, const QString& vorschlag) = 0;

    // The answer that commits to nothing (Cancel, No, Abort; OK for a plain
    // message): what a box answers when nobody can be asked.
    static int vorsichtigsteAntwort(Knoepfe knoepfe);
};

// Buttons and symbol in one value, for the int form of ZeigeMeldung.
constexpr int operator|(Meldungen::Knoepfe k, Meldungen::Symbol s) {
    return int(k) | int(s);
}

// The implementation in force; never null once the program or a test has
// installed one.
Meldungen& meldungen();
void setzeMeldungen(Meldungen* m);
// What setzeMeldungen installed last, nullptr when none (then meldungen()
// answers every question with vorsichtigsteAntwort and logs the text).
Meldungen* installierteMeldungen();

// A message box as the windows show it: the message-open busy flag
// (meldungOffen) is set while it is up, so the main timer leaves the user
// alone meanwhile. The int form takes buttons + symbol added together, the
// classic way (e.g. JaNein | Frage).
int ZeigeMeldung(const QString& text, Meldungen::Knoepfe knoepfe, Meldungen::Symbol symbol,
                 const QString& titel);
int ZeigeMeldung(const QString& text, int knoepfeUndSymbol, const QString& titel);
bool meldungOffen();
