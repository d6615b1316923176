#pragma once

#include "base/Meldungen.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A Meldungen for tests: answers come from queues the test fills beforehand,
// and every box, input box and file dialog is recorded so the test can check
// what the user would have seen. It installs itself on construction and puts
// back the previous implementation when destroyed.
//
// A plain message (OK only) needs no scripted answer and never takes one from
// the queue. A question with nothing queued fails the running test and gets
// the most cautious answer.
class ScriptedMeldungen : public Meldungen {
public:
    enum class Art { Meldung, Eingabe, DateiOeffnen, DateiSpeichern };

    struct Eintrag {
        Art art = Art::Meldung;
        QString text; // message text, or the prompt of an input box
        QString titel;
        Knoepfe knoepfe = Ok;
        Symbol symbol = KeinSymbol;
        QString vorgabe; // input default, start folder or proposed file name
        QString filter;  // file dialogs only
        int antwort = 0; // what the box answered (Antwort code; 1/0 for input and files)
    };

    ScriptedMeldungen();
    ~ScriptedMeldungen() override;
    ScriptedMeldungen(const ScriptedMeldungen&) = delete;
    ScriptedMeldungen& operator=(const ScriptedMeldungen&) = delete;

    // Queue the answer to the next question (a box with more than OK).
    void antworte(Antwort antwort);
    // Queue the next input box's answer; std::nullopt means the user cancels.
    void gibEin(std::optional<QString> text);
    // Queue the next file dialog's choice; an empty path means cancel.
    void waehleDatei(const QString& pfad);

    // Called for every message box before the queue is consulted; a value
    // returned answers the box (lets a test look at the program's state while
    // the box is "open").
    std::function<std::optional<int>(const Eintrag&)> beiMeldung;

    const std::vector<Eintrag>& protokoll() const { return protokoll_; }
    std::vector<Eintrag> meldungenNur() const; // only the message boxes
    const Eintrag* letzte() const { return protokoll_.empty() ? nullptr : &protokoll_.back(); }
    void leeren() { protokoll_.clear(); }

    // True when every queued answer was used.
    bool allesVerbraucht() const { return antworten_.empty() && eingaben_.empty() && dateien_.empty(); }

    int meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) override;
    bool eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                 QString& antwort) override;
    QString dateiOeffnen(const QString& titel, const QString& filter, const QString& verzeichnis) override;
    QString dateiSpeichern(const QString& titel, const QString& filter, const QString& vorschlag) override;

private:
    QString datei(Art art, const QString& titel, const QString& filter, const QString& vorgabe);

    Meldungen* vorher_ = nullptr;
    std::deque<Antwort> antworten_;
    std::deque<std::optional<QString>> eingaben_;
    std::deque<QString> dateien_;
    std::vector<Eintrag> protokoll_;
};
