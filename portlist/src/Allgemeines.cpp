#include "Allgemeines.h"

#include <QFile>

namespace portlist {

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
        const QChar naechstes = roh[++i];
        if (naechstes == u'n') {
            text.append(u'\n');
        } else if (naechstes == u't') {
            text.append(u'\t');
        } else if (naechstes == u'\\') {
            text.append(u'\\');
        } else {
            text.append(c);
            text.append(naechstes);
        }
    }
    return text;
}

const QHash<int, QString>& tabelle() {
    static const QHash<int, QString> alle = [] {
        QHash<int, QString> t;
        for (const char* sprache : {"de", "en", "cs", "fr"}) {
            QFile f(QStringLiteral(":/portlist/texts/%1.txt").arg(QLatin1String(sprache)));
            if (!f.open(QIODevice::ReadOnly)) {
                qWarning("portlist: text table %s is missing", sprache);
                continue;
            }
            t.insert(leseTextDatei(QString::fromUtf8(f.readAll())));
        }
        return t;
    }();
    return alle;
}

} // namespace

QString eintragsText(const Verbindung& v) {
    return QStringLiteral("%1 [COM%2]").arg(v.name).arg(v.port);
}

QString nameAusEintrag(const QString& eintrag) {
    const qsizetype klammer = eintrag.indexOf(QStringLiteral(" ["));
    return klammer < 0 ? eintrag : eintrag.left(klammer);
}

QHash<int, QString> leseTextDatei(QStringView inhalt) {
    QHash<int, QString> texte;
    for (QStringView zeile : inhalt.split(u'\n')) {
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        if (zeile.trimmed().isEmpty() || zeile.trimmed().startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = zeile.indexOf(u'\t');
        bool ok = false;
        const int nummer = tab > 0 ? zeile.left(tab).trimmed().toInt(&ok) : 0;
        if (ok) {
            texte.insert(nummer, entschluessele(zeile.mid(tab + 1)));
        } else {
            qWarning("portlist: text line without number and tab: %s", qPrintable(zeile.toString()));
        }
    }
    return texte;
}

void Texte::setzeSprache(int lanCode) {
    switch (lanCode) {
    case 1000:
    case 2000:
    case 3000:
    case 5000:
        basis_ = lanCode;
        break;
    default:
        basis_ = 2000;
    }
}

int Texte::bibliotheksSprache() const {
    switch (basis_) {
    case 1000:
        return 0;
    case 3000:
        return 8192;
    case 5000:
        return 16384;
    default:
        return 4096;
    }
}

QString Texte::text(int n) const {
    return angepasst(tabelle().value(basis_ + n));
}

QString Texte::angepasst(QString text) const {
    if (zentor_) {
        text.replace(QStringLiteral("DRAVIX"), QStringLiteral("ZENBUS"));
        text.replace(QStringLiteral("Tessik"), QStringLiteral("Zentor Knoten"));
        text.replace(QStringLiteral("Varnok"), QStringLiteral("Zentor Master"));
    }
    return text;
}

QString Texte::wandlerText(int typ) const {
    if (zentor_) {
        switch (typ) {
        case 6:
            return QStringLiteral("Zentor Wandler");
        case 7:
            return QStringLiteral("Zevevoved Uvev");
        case 0:
            return QStringLiteral("Zentor Master x");
        case 1:
            return QStringLiteral("Zentor Wandler, ... + Zentor Knoten");
        default:
            break;
        }
    }
    switch (typ) {
    case 6:
        return text(215);
    case 7:
        return text(216);
    case 0:
        return text(217);
    case 1:
        return text(218);
    default:
        return QStringLiteral("Ulmar ");
    }
}

} // namespace portlist
