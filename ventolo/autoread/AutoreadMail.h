#pragma once

#include "autoread/AutoreadBenachrichtigung.h"

#include <QByteArray>
#include <QDateTime>

// E-mail through the user's SMTP server (libcurl): one mail per message,
// to every recipient at once. Without encryption only a server on this
// computer is used, so that neither password nor facts cross a network in
// clear text.
class MailKanal : public BenachrichtigungsKanal {
public:
    MailKanal(MailEinstellungen einstellungen, GeheimerText passwort, int wartezeitMs = 60000);
    QString name() const override { return QStringLiteral("mail"); }
    QString titel() const override;
    bool sende(const AutoreadMeldung& m, QString& fehler) override;

private:
    MailEinstellungen e_;
    GeheimerText passwort_;
    int wartezeitMs_;
};

// The mail as it goes to the server: headers (the subject encoded for any
// language) and the message as UTF-8 text in base64 lines.
QByteArray MailText(const MailEinstellungen& e, const AutoreadMeldung& m, const QDateTime& zeit);

// True for a name or address of this computer.
bool IstLoopbackServer(const QString& server);
