#include "autoread/AutoreadDesktop.h"

#include "base/Texte.h"

#include <QDBusMessage>
#include <QVariantMap>

QString DesktopKanal::titel() const {
    return LadeText(565);
}

bool DesktopKanal::sende(const AutoreadMeldung& m, QString& fehler) {
    QDBusMessage aufruf = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Critical and without a time limit: an excursion or a failed job stays
    // on the screen until the user has seen it.
    const uchar kritisch = 2;
    const int nieAblaufen = 0;
    aufruf << QStringLiteral("Ventolo") << 0U << QStringLiteral("ventolo") << m.betreff << m.text
           << QStringList() << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(kritisch)}}
           << nieAblaufen;
    const QDBusMessage antwort = bus_.call(aufruf, QDBus::Block, 10000);
    if (antwort.type() == QDBusMessage::ErrorMessage) {
        fehler = LadeText(566).arg(antwort.errorMessage());
        return false;
    }
    return true;
}
