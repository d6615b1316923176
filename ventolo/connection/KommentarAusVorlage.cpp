#include "connection/KommentarAusVorlage.h"

#include <QFile>
#include <QStringList>

std::optional<QString> KommentarAusVorlage(const QString& pfad) {
    if (pfad.isEmpty() || !QFile::exists(pfad)) {
        return std::nullopt;
    }
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    QString text;
    const QStringList zeilen = QString::fromLocal8Bit(datei.readAll()).split(QLatin1Char('\n'));
    for (const QString& zeile : zeilen) {
        if (zeile.trimmed().isEmpty()) {
            continue;
        }
        for (QString feld : zeile.split(QLatin1Char(','))) {
            feld = feld.trimmed();
            if (feld.size() >= 2 && feld.startsWith(QLatin1Char('"')) && feld.endsWith(QLatin1Char('"'))) {
                feld = feld.mid(1, feld.size() - 2);
            }
            text += feld + QStringLiteral("\r\n");
        }
    }
    return text;
}
