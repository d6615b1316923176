#include "ScriptedMeldungen.h"

#include <gtest/gtest.h>

ScriptedMeldungen::ScriptedMeldungen() : vorher_(installierteMeldungen()) {
    setzeMeldungen(this);
}

ScriptedMeldungen::~ScriptedMeldungen() {
    setzeMeldungen(vorher_);
}

void ScriptedMeldungen::antworte(Antwort antwort) {
    antworten_.push_back(antwort);
}

void ScriptedMeldungen::gibEin(std::optional<QString> text) {
    eingaben_.push_back(std::move(text));
}

void ScriptedMeldungen::waehleDatei(const QString& pfad) {
    dateien_.push_back(pfad);
}

std::vector<ScriptedMeldungen::Eintrag> ScriptedMeldungen::meldungenNur() const {
    std::vector<Eintrag> r;
    for (const auto& e : protokoll_) {
        if (e.art == Art::Meldung) {
            r.push_back(e);
        }
    }
    return r;
}

int ScriptedMeldungen::meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) {
    Eintrag e;
    e.art = Art::Meldung;
    e.text = text;
    e.titel = titel;
    e.knoepfe = knoepfe;
    e.symbol = symbol;
    std::optional<int> antwort;
    if (beiMeldung) {
        antwort = beiMeldung(e);
    }
    if (!antwort) {
        if (knoepfe == Ok) {
            antwort = AntwortOk;
        } else if (!antworten_.empty()) {
            antwort = antworten_.front();
            antworten_.pop_front();
        } else {
            ADD_FAILURE() << "unexpected question without a scripted answer: \"" << text.toStdString()
                          << "\" (title \"" << titel.toStdString() << "\")";
            antwort = vorsichtigsteAntwort(knoepfe);
        }
    }
    e.antwort = *antwort;
    protokoll_.push_back(e);
    return *antwort;
}

bool ScriptedMeldungen::eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                                QString& antwort) {
    Eintrag e;
    e.art = Art::Eingabe;
    e.text = text;
    e.titel = titel;
    e.vorgabe = vorgabe;
    std::optional<QString> wahl;
    if (eingaben_.empty()) {
        ADD_FAILURE() << "unexpected input box without a scripted answer: \"" << text.toStdString() << "\"";
    } else {
        wahl = eingaben_.front();
        eingaben_.pop_front();
    }
    e.antwort = wahl ? 1 : 0;
    protokoll_.push_back(e);
    if (!wahl) {
        return false;
    }
    antwort = *wahl;
    return true;
}

QString ScriptedMeldungen::datei(Art art, const QString& titel, const QString& filter,
                                 const QString& vorgabe) {
    Eintrag e;
    e.art = art;
    e.titel = titel;
    e.filter = filter;
    e.vorgabe = vorgabe;
    QString wahl;
    if (dateien_.empty()) {
        ADD_FAILURE() << "unexpected file dialog without a scripted answer: \"" << titel.toStdString()
                      << "\"";
    } else {
        wahl = dateien_.front();
        dateien_.pop_front();
    }
    e.antwort = wahl.isEmpty() ? 0 : 1;
    protokoll_.push_back(e);
    return wahl;
}

QString ScriptedMeldungen::dateiOeffnen(const QString& titel, const QString& filter,
                                        const QString& verzeichnis) {
    return datei(Art::DateiOeffnen, titel, filter, verzeichnis);
}

QString ScriptedMeldungen::dateiSpeichern(const QString& titel, const QString& filter,
                                          const QString& vorschlag) {
    return datei(Art::DateiSpeichern, titel, filter, vorschlag);
}
