/*
 * Supplies the control's translated texts: the five language files are read from Qt resources
 * once, on the first ladeText call, into one hash keyed by number with the language base included,
 * and sprachBasis maps a host's language code to such a base.
 */
#include "Texte.h"

#include <QFile>
#include <texttabelle/TextTabelle.h>

namespace choicectl {

namespace {

QHash<int, QString> ladeAlleTabellen() {
    QHash<int, QString> alle;
    for (const char* datei : {"de", "en", "cs", "es", "fr"}) {
        QFile f(QStringLiteral(":/choicectl/texts/%1.txt").arg(QLatin1String(datei)));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("choicectl: text table %s is missing", datei);
            continue;
        }
        QList<int> fehler;
        // Merged in list order; a number found in two files keeps the later file's text.
        alle.insert(leseTextDatei(QString::fromUtf8(f.readAll()), &fehler));
        for (int zeile : fehler) {
            qWarning("choicectl: text table %s, line %d is not 'number<TAB>text'", datei, zeile);
        }
    }
    return alle;
}

} // namespace

QHash<int, QString> leseTextDatei(QStringView inhalt, QList<int>* fehler) {
    return texttabelle::leseAlsHash(inhalt, fehler);
}

int sprachBasis(int lanCode) {
    switch (lanCode) {
    case SpracheDeutsch:
    case SpracheEnglisch:
    case SpracheTschechisch:
    case SpracheSpanisch:
    case SpracheFranzoesisch:
        return lanCode;
    default:
        return SpracheEnglisch;
    }
}

QString ladeText(int nummer) {
    // Built once on first use, so a file missing then stays missing for the process's lifetime.
    static const QHash<int, QString> tabelle = ladeAlleTabellen();
    return tabelle.value(nummer);
}

} // namespace choicectl
