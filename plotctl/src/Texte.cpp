/*
 * Loads the compiled-in text tables of four languages into one hash, keyed by language base plus
 * text number, on the first request for any text. A missing table or malformed line is reported
 * with qWarning and skipped, so the lookup simply finds no entry.
 */
#include "Texte.h"

#include <QFile>
#include <texttabelle/TextTabelle.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stays outside plotctl.
static void initRessourcen() {
    Q_INIT_RESOURCE(plotctl_texts);
}

namespace plotctl {

namespace {

QHash<int, QString> ladeTabellen() {
    initRessourcen();
    QHash<int, QString> alle;
    for (const char* sprache : {"de", "en", "cs", "fr"}) {
        QFile datei(QStringLiteral(":/plotctl/texts/%1.txt").arg(QLatin1String(sprache)));
        if (!datei.open(QIODevice::ReadOnly)) {
            qWarning("plotctl: text table %s is missing", sprache);
            continue;
        }
        QList<int> fehler;
        alle.insert(leseTextDatei(QString::fromUtf8(datei.readAll()), &fehler));
        for (int zeile : fehler) {
            qWarning("plotctl: text table %s, line %d is not 'number<TAB>text'", sprache, zeile);
        }
    }
    return alle;
}

} // namespace

QHash<int, QString> leseTextDatei(QStringView inhalt, QList<int>* fehler) {
    return texttabelle::leseAlsHash(inhalt, fehler);
}

int sprachBasis(int code) {
    switch (code) {
    case SpracheDeutsch:
    case SpracheEnglisch:
    case SpracheTschechisch:
    case SpracheFranzoesisch:
        return code;
    default:
        return SpracheEnglisch;
    }
}

QString ladeText(int nummer) {
    // The static local is filled once, on the first call, and serves every later lookup.
    static const QHash<int, QString> tabelle = ladeTabellen();
    return tabelle.value(nummer);
}

} // namespace plotctl
