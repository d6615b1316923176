#include "Texte.h"

#include <QFile>

static void initRessourcen() {
    Q_INIT_RESOURCE(plotctl_texts);
}

namespace plotctl {

namespace {

QString entschluessele(QStringView roh) {
    QString text;
    text.reserve(roh.size());
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QChar c = roh[i];
        if (c != u'\\' || i + 1 == roh.size()) {
            text.append(c);
            continue;
        }
        const QChar n = roh[++i];
        if (n == u'n') {
            text.append(u'\n');
        } else if (n == u't') {
            text.append(u'\t');
        } else if (n == u'\\') {
            text.append(u'\\');
        } else {
            // Unknown escape: keep it as written rather than change the text silently.
            text.append(c);
            text.append(n);
        }
    }
    return text;
}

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
    QHash<int, QString> texte;
    int zeilenNr = 0;
    for (QStringView zeile : inhalt.split(u'\n')) {
        ++zeilenNr;
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        const QStringView bereinigt = zeile.trimmed();
        if (bereinigt.isEmpty() || bereinigt.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = zeile.indexOf(u'\t');
        bool ok = false;
        const int nummer = tab > 0 ? zeile.left(tab).trimmed().toInt(&ok) : 0;
        if (!ok) {
            if (fehler) {
                fehler->append(zeilenNr);
            }
            continue;
        }
        texte.insert(nummer, entschluessele(zeile.mid(tab + 1)));
    }
    return texte;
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
    static const QHash<int, QString> tabelle = ladeTabellen();
    return tabelle.value(nummer);
}

} // namespace plotctl
