#pragma once

#include "autoread/AutoreadBenachrichtigung.h"

#include <QDBusConnection>

// A notification on the user's desktop through the session bus's
// notification service (org.freedesktop.Notifications). Only the running
// program offers it: a runner without a desktop has nobody to show it to.
class DesktopKanal : public BenachrichtigungsKanal {
public:
    explicit DesktopKanal(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}
    QString name() const override { return QStringLiteral("desktop"); }
    QString titel() const override;
    bool sende(const AutoreadMeldung& m, QString& fehler) override;

private:
    QDBusConnection bus_;
};
