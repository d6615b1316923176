#include "CliMeldungen.h"

CliMeldungen::CliMeldungen(std::ostream& aus, bool jaAntworten)
    : aus_(aus), jaAntworten_(jaAntworten), vorher_(installierteMeldungen()) {
    setzeMeldungen(this);
}

CliMeldungen::~CliMeldungen() {
    setzeMeldungen(vorher_);
}

int CliMeldungen::zustimmendeAntwort(Knoepfe knoepfe) {
    switch (knoepfe) {
    case Ok:
    case OkAbbrechen:
        return AntwortOk;
    // Retrying without a person who can fix the cause would only repeat the
    // failure, so --yes goes on past it where it can and gives up otherwise.
    case AbbrechenWiederholenIgnorieren:
        return AntwortIgnorieren;
    case WiederholenAbbrechen:
        return AntwortAbbrechen;
    case JaNeinAbbrechen:
    case JaNein:
        return AntwortJa;
    }
    return AntwortOk;
}

int CliMeldungen::meldung(const QString& text, Knoepfe knoepfe, Symbol, const QString& titel) {
    // Message texts may carry line breaks of their own; they print as they are.
    if (!titel.isEmpty()) {
        aus_ << titel.toStdString() << ": ";
    }
    aus_ << text.toStdString() << '\n';
    if (knoepfe == Ok) {
        return AntwortOk;
    }
    const int antwort = jaAntworten_ ? zustimmendeAntwort(knoepfe) : vorsichtigsteAntwort(knoepfe);
    aus_ << (antwort == vorsichtigsteAntwort(knoepfe) ? "(answered no; --yes answers yes)\n"
                                                      : "(answered yes because of --yes)\n");
    aus_.flush();
    return antwort;
}

bool CliMeldungen::eingabe(const QString& text, const QString& titel, const QString&, QString&) {
    aus_ << (titel.isEmpty() ? std::string() : titel.toStdString() + ": ") << text.toStdString()
         << "\n(no input possible here: cancelled)\n";
    return false;
}

QString CliMeldungen::dateiOeffnen(const QString& titel, const QString&, const QString&) {
    aus_ << titel.toStdString() << " (no file dialog here: cancelled)\n";
    return {};
}

QString CliMeldungen::dateiSpeichern(const QString& titel, const QString&, const QString&) {
    aus_ << titel.toStdString() << " (no file dialog here: cancelled)\n";
    return {};
}
