#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one instance per user. The first start listens on a
// local socket; a later start hands its command-line text over to it and ends.
class EinzelInstanz : public QObject {
    Q_OBJECT
public:
    // The server name for this user (so two users on one machine do not meet).
    static QString standardName();

    explicit EinzelInstanz(const QString& serverName = standardName(), QObject* parent = nullptr);
    ~EinzelInstanz() override;

    // Hands `befehlszeile` to a running instance. Returns true when one took
    // it (this start should end), false when none answered.
    bool uebergebeAnLaufendeInstanz(const QString& befehlszeile, int wartezeitMs = 2000);

    // Starts listening as the first instance. A socket left behind by a
    // crashed instance is removed first. Returns false when listening failed.
    bool werdeErsteInstanz();

    bool istErsteInstanz() const;
    QString serverName() const { return name_; }

signals:
    // A later start handed over its command-line text.
    void befehlszeileEmpfangen(const QString& befehlszeile);

private:
    void neueVerbindung();

    QString name_;
    QLocalServer* server_ = nullptr;
};
