#include "shell/Befehlszeile.h"

#include <QFileInfo>

QStringList BefehlsZeileAbrufen(const QString& befehlszeile, int maxArgumente) {
    QStringList argumente;
    bool inArgument = false;
    for (const QChar c : befehlszeile) {
        if (c == QLatin1Char('\t')) {
            inArgument = false;
            continue;
        }
        if (!inArgument) {
            if (argumente.size() >= maxArgumente) {
                break;
            }
            argumente.append(QString());
            inArgument = true;
        }
        argumente.last().append(c);
    }
    return argumente;
}

QStringList DatendateienAusArgumenten(const QStringList& argumente) {
    QStringList dateien;
    for (const QString& a : argumente) {
        if (a.size() >= 6 && a.startsWith(QLatin1Char('"')) && a.endsWith(QStringLiteral(".pv1\""))) {
            dateien.append(a.mid(1, a.size() - 2));
        }
    }
    return dateien;
}

QString BefehlszeileAusArgv(const QStringList& argv) {
    QStringList teile;
    for (const QString& a : argv) {
        QString pfad = a;
        const QFileInfo info(a);
        if (!a.isEmpty() && info.exists()) {
            pfad = info.absoluteFilePath();
        }
        teile.append(QLatin1Char('"') + pfad + QLatin1Char('"'));
    }
    return teile.join(QLatin1Char('\t'));
}
