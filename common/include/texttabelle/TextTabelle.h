#pragma once

// The string-table file format shared by every component: one entry per line,
// "number<TAB>text". Blank lines and lines whose first non-blank character is
// '#' are ignored; a trailing CR (a CRLF file) is dropped; in the text \n, \r,
// \t and \\ are escapes and everything else, unknown escapes included, is
// literal, so blanks at either end of a text survive. Header-only, so that
// libraries which link nothing of ours can use it.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <limits>

namespace texttabelle {

struct Zeilenfehler {
    int zeile; // counted from 1
    QString was;
};

inline QString entschluessele(QStringView roh) {
    QString text;
    text.reserve(roh.size());
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QChar c = roh[i];
        if (c == u'\\' && i + 1 < roh.size()) {
            const QChar n = roh[i + 1];
            const QChar ersatz = n == u'n'    ? QChar(u'\n')
                                 : n == u'r'  ? QChar(u'\r')
                                 : n == u't'  ? QChar(u'\t')
                                 : n == u'\\' ? QChar(u'\\')
                                              : QChar();
            if (!ersatz.isNull()) {
                text += ersatz;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

// Reads a table. Lines without a number and TAB, numbers outside
// [minNummer, maxNummer] and repeated numbers are reported in fehler and left
// out (a repeat keeps the first text).
inline QMap<int, QString> lese(QStringView inhalt, int minNummer, int maxNummer,
                               QList<Zeilenfehler>* fehler = nullptr) {
    QMap<int, QString> ergebnis;
    if (inhalt.startsWith(QChar(0xFEFF))) {
        inhalt = inhalt.mid(1);
    }
    const auto melde = [fehler](int zeile, const QString& was) {
        if (fehler) {
            fehler->append({zeile, was});
        }
    };
    int zeilenNr = 0;
    for (QStringView zeile : inhalt.split(u'\n')) {
        ++zeilenNr;
        // A real carriage return inside a text is written as \r, so a trailing
        // one can only come from a CRLF file.
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        const QStringView bereinigt = zeile.trimmed();
        if (bereinigt.isEmpty() || bereinigt.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = zeile.indexOf(u'\t');
        if (tab <= 0) {
            melde(zeilenNr, QStringLiteral("no number and TAB"));
            continue;
        }
        const QStringView ziffern = zeile.left(tab);
        bool ok = ziffern.size() <= 9;
        for (QChar c : ziffern) {
            ok = ok && c >= u'0' && c <= u'9';
        }
        const int nummer = ok ? ziffern.toInt(&ok) : -1;
        if (!ok) {
            melde(zeilenNr, QStringLiteral("bad number \"%1\"").arg(ziffern.toString()));
            continue;
        }
        if (nummer < minNummer || nummer > maxNummer) {
            melde(zeilenNr,
                  QStringLiteral("number %1 outside %2..%3").arg(nummer).arg(minNummer).arg(maxNummer));
            continue;
        }
        if (ergebnis.contains(nummer)) {
            melde(zeilenNr, QStringLiteral("number %1 appears twice").arg(nummer));
            continue;
        }
        ergebnis.insert(nummer, entschluessele(zeile.mid(tab + 1)));
    }
    return ergebnis;
}

// The same for tables looked up by absolute number without a range, reporting
// only the numbers of the lines left out.
inline QHash<int, QString> leseAlsHash(QStringView inhalt, QList<int>* fehlerZeilen = nullptr) {
    QList<Zeilenfehler> fehler;
    const QMap<int, QString> gelesen = lese(inhalt, 0, std::numeric_limits<int>::max(), &fehler);
    if (fehlerZeilen) {
        for (const Zeilenfehler& f : fehler) {
            fehlerZeilen->append(f.zeile);
        }
    }
    QHash<int, QString> texte;
    texte.reserve(gelesen.size());
    for (auto it = gelesen.cbegin(); it != gelesen.cend(); ++it) {
        texte.insert(it.key(), it.value());
    }
    return texte;
}

} // namespace texttabelle
