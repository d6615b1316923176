#pragma once

#include "autoread/AutoreadLauf.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Notifications after an automatic-reading run: each excursion beyond an
// alarm limit that a job's data file holds and that was not told before, and
// each logger or job that failed, go out through the channels the user set.
// What was told is kept in a small record in the settings folder, so that an
// excursion is never told twice; a message a channel could not deliver is
// written to the report and kept there for the next run.

// How the connection to the mail server is protected.
enum class MailSicherheit { Keine = 0, StartTls = 1, Tls = 2 };

// E-mail through an SMTP server; the password is kept in the password store
// (LeseMailPasswort), never with these.
struct MailEinstellungen {
    bool an = false;
    QString server;
    int port = 587;
    MailSicherheit sicherheit = MailSicherheit::StartTls;
    QString benutzer; // empty: no authentication
    QString absender;
    QStringList empfaenger;
};

// The user's choices (section "AutoreadNotify" of the settings file).
struct BenachrichtigungsEinstellungen {
    QString befehl; // a command run once per message; empty for none
    MailEinstellungen mail;
    bool desktop = false; // a desktop notification, from the running program only
};
BenachrichtigungsEinstellungen LeseBenachrichtigungsEinstellungen();
// False after the settings store's message when it cannot be written.
bool SpeichereBenachrichtigungsEinstellungen(const BenachrichtigungsEinstellungen& e);

// The mail password in the password store the connection list uses; nothing
// when none is stored.
std::optional<GeheimerText> LeseMailPasswort();
// An empty text removes the stored password. False when the store refused.
bool SpeichereMailPasswort(const GeheimerText& passwort);

// One thing to tell, with its facts as texts ready for a message or a
// command's environment (times in local civil time, ISO form).
struct AutoreadMeldung {
    QString schluessel; // logger + series + limit + start of an excursion; empty for a failure
    QString auftrag;    // job name
    QString datei;      // data file, empty when none was written
    QString logger;     // identifier (8 hex digits), empty when the job failed before a logger
    QString reihe;      // series name
    QString grenze;     // "upper" or "lower"
    QString grenzwert, wert, wertZeit, beginn, ende; // value texts with their unit; ISO times
    QString fehler;                                  // the report's failure text
    QString betreff;                                 // a short title
    QString text;                                    // the whole message in the user's language
    bool istFehler() const { return !fehler.isEmpty(); }
};

// A way to tell the user. sende() is called on the thread that delivers.
class BenachrichtigungsKanal {
public:
    virtual ~BenachrichtigungsKanal() = default;
    // Its name as stored with a message waiting for it.
    virtual QString name() const = 0;
    // Its name as the report line about a failed delivery shows it.
    virtual QString titel() const = 0;
    // False with the reason in fehler (in the user's language).
    virtual bool sende(const AutoreadMeldung& m, QString& fehler) = 0;
};

// The user's command, split as a command line (the user's own text, never
// data) and run with the facts in VENTOLO_* environment variables; a status
// other than 0 counts as not delivered.
class BefehlsKanal : public BenachrichtigungsKanal {
public:
    explicit BefehlsKanal(QString befehl, int wartezeitMs = 60000);
    QString name() const override { return QStringLiteral("command"); }
    QString titel() const override;
    bool sende(const AutoreadMeldung& m, QString& fehler) override;

private:
    QString befehl_;
    int wartezeitMs_;
};

// The channels the settings ask for; the desktop only where `mitDesktop`
// (the running program).
std::vector<std::unique_ptr<BenachrichtigungsKanal>>
KanaeleAusEinstellungen(const BenachrichtigungsEinstellungen& e, bool mitDesktop = false);

// The record of what was told: $settings/AutoreadNotified.json.
QString BenachrichtigungsProtokollDatei();

// Collects the outcomes of one pass (from the ports' threads) and, after the
// pass, tells what is new.
class AutoreadBenachrichtigung {
public:
    void ergebnis(const AutoreadErgebnis& e);
    // Tells every new message and every one still waiting from an earlier
    // run through the channels, records what went out and writes a report
    // line for each failed delivery. Returns the number of failed deliveries.
    int zustellen(const std::vector<BenachrichtigungsKanal*>& kanaele);
    // The same through the channels the stored settings ask for.
    int zustellen(bool mitDesktop = false);

private:
    std::mutex sperre_;
    std::vector<AutoreadMeldung> meldungen_;
};

// The messages of the excursions in a logger's data file.
std::vector<AutoreadMeldung> UeberschreitungsMeldungen(const QString& auftrag, std::uint32_t logger,
                                                       const QString& datei);
