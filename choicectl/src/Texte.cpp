#include "Texte.h"

#include <QFile>

namespace choicectl {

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
        const QChar naechstes = roh[i + 1];
        if (naechstes == u'n') {
            text.append(u'\n');
        } else if (naechstes == u't') {
            text.append(u'\t');
        } else if (naechstes == u'\\') {
            text.append(u'\\');
        } else {
            // Not an escape we know: keep the backslash so the text is not silently changed.
            text.append(c);
            text.append(naechstes);
        }
        ++i;
    }
    return text;
}

QHash<int, QString> ladeAlleTabellen() {
    QHash<int, QString> alle;
    for (const char* datei : {"de", "en", "cs", "es", "fr"}) {
        QFile f(QStringLiteral(":/choicectl/texts/%1.txt").arg(QLatin1String(datei)));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("choicectl: text table %s is missing", datei);
            continue;
        }
        QList<int> fehler;
        alle.insert(leseTextDatei(QString::fromUtf8(f.readAll()), &fehler));
        for (int zeile : fehler) {
            qWarning("choicectl: text table %s, line %d is not 'number<TAB>text'", datei, zeile);
        }
    }
    return alle;
}

} // namespace

QHash<int, QString> leseTextDatei(QStringView inhalt, QList<int>* fehler) {
    QHash<int, QString> texte;
    int zeilennummer = 0;
    for (QStringView zeile : inhalt.split(u'\n')) {
        ++zeilennummer;
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        if (zeile.trimmed().isEmpty() || zeile.trimmed().startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = zeile.indexOf(u'\t');
        bool ok = false;
        const int nummer = tab > 0 ? zeile.left(tab).trimmed().toInt(&ok) : 0;
        if (!ok) {
            if (fehler) {
                fehler->append(zeilennummer);
            }
            continue;
        }
        texte.insert(nummer, entschluessele(zeile.mid(tab + 1)));
    }
    return texte;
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
    static const QHash<int, QString> tabelle = ladeAlleTabellen();
    return tabelle.value(nummer);
}

} // namespace choicectl
