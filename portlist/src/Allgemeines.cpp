/*
 * Holds the helpers the control shares: the list text of an entry and its reverse, and the
 * language texts. Texte keeps a language base and the Zentor switch. Its text method adds the base
 * to a text number, looks the sum up in one table built once from the four language resources, and
 * passes the result through angepasst. So basis 1000 and text 302 read key 1302.
 */
#include "Allgemeines.h"

#include <QFile>
#include <texttabelle/TextTabelle.h>

namespace portlist {

namespace {

// Built on first use and kept for the process; a function-local static is initialised once even
// when several threads call in.
const QHash<int, QString>& tabelle() {
    static const QHash<int, QString> alle = [] {
        QHash<int, QString> t;
        for (const char* sprache : {"de", "en", "cs", "fr"}) {
            QFile f(QStringLiteral(":/portlist/texts/%1.txt").arg(QLatin1String(sprache)));
            // A missing resource only warns; its keys then stay absent and text() answers an empty
            // string for them.
            if (!f.open(QIODevice::ReadOnly)) {
                qWarning("portlist: text table %s is missing", sprache);
                continue;
            }
            // All languages share one hash because their keys already carry the language base; on
            // a duplicate key the file read later wins.
            t.insert(leseTextDatei(QString::fromUtf8(f.readAll())));
        }
        return t;
    }();
    return alle;
}

} // namespace

QString eintragsText(const Verbindung& v) {
    // Example: name "Lab", port 3 gives "Lab [COM3]".
    return QStringLiteral("%1 [COM%2]").arg(v.name).arg(v.port);
}

QString nameAusEintrag(const QString& eintrag) {
    const qsizetype klammer = eintrag.indexOf(QStringLiteral(" ["));
    // Cuts at the first " [": "Lab [COM3]" gives "Lab", and a name that itself holds " [" is cut
    // there too.
    return klammer < 0 ? eintrag : eintrag.left(klammer);
}

QHash<int, QString> leseTextDatei(QStringView inhalt) {
    QList<int> fehler;
    const QHash<int, QString> texte = texttabelle::leseAlsHash(inhalt, &fehler);
    // Bad lines are only reported; the lines that could be read are still returned.
    for (int zeile : fehler) {
        qWarning("portlist: text table line %d is not 'number<TAB>text'", zeile);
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
        // Any other code falls back to English, e.g. 4000 gives base 2000.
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
        // The default also covers base 2000, the only other value setzeSprache leaves.
        return 4096;
    }
}

QString Texte::text(int n) const {
    return angepasst(tabelle().value(basis_ + n));
}

QString Texte::angepasst(QString text) const {
    // Without the Zentor switch the text is returned unchanged.
    if (zentor_) {
        text.replace(QStringLiteral("DRAVIX"), QStringLiteral("ZENBUS"));
        text.replace(QStringLiteral("Tessik"), QStringLiteral("Zentor Knoten"));
        text.replace(QStringLiteral("Varnok"), QStringLiteral("Zentor Master"));
    }
    return text;
}

QString Texte::wandlerText(int typ) const {
    if (zentor_) {
        // With Zentor on, types 6, 7, 0 and 1 get fixed captions that bypass the table; any other
        // type falls through to the normal captions below.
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
        // Types without a table text, such as 9, get this fixed caption in every language.
        return QStringLiteral("Ulmar ");
    }
}

} // namespace portlist
