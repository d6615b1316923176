#include "Texte.h"

#include <QFile>
#include <QHash>
#include <QtGlobal>
#include <atomic>

// The resources live in this static library; referencing their initialiser
// here keeps the linker from dropping them.
static void ladeTexteRessourcen() {
    Q_INIT_RESOURCE(texte);
}

namespace {

std::atomic<std::int16_t> g_sprachbasis{BasisEnglisch};
std::atomic<std::int16_t> g_bibliothekssprache{BibliothekEnglisch};
std::atomic<bool> g_ersterStart{false};

constexpr std::int16_t kBasen[] = {BasisDeutsch, BasisEnglisch, BasisTschechisch, BasisFranzoesisch};

QByteArray leseRessource(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        return {};
    }
    return datei.readAll();
}

// All texts by absolute number, built once on first use.
const QHash<int, QString>& tabelle() {
    static const QHash<int, QString> alle = [] {
        ladeTexteRessourcen();
        QHash<int, QString> h;
        QStringList fehler;
        const auto neutral =
            LeseTextTabelle(leseRessource(QStringLiteral(":/texte/neutral.txt")), 0, 999, &fehler);
        for (auto it = neutral.cbegin(); it != neutral.cend(); ++it) {
            h.insert(it.key(), it.value());
        }
        for (std::int16_t basis : kBasen) {
            const auto block = LeseTextTabelle(leseRessource(TabellenDatei(basis)), 2, 999, &fehler);
            for (auto it = block.cbegin(); it != block.cend(); ++it) {
                h.insert(basis + it.key(), it.value());
            }
        }
        for (const QString& f : fehler) {
            qWarning("string table: %s", qUtf8Printable(f));
        }
        return h;
    }();
    return alle;
}

} // namespace

QString TabellenDatei(std::int16_t basis) {
    switch (basis) {
    case BasisDeutsch:
        return QStringLiteral(":/texte/deu.txt");
    case BasisEnglisch:
        return QStringLiteral(":/texte/eng.txt");
    case BasisTschechisch:
        return QStringLiteral(":/texte/cze.txt");
    case BasisFranzoesisch:
        return QStringLiteral(":/texte/fra.txt");
    default:
        return {};
    }
}

QString EntschluesseleText(QStringView roh) {
    QString text;
    text.reserve(roh.size());
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QChar c = roh[i];
        if (c == u'\\' && i + 1 < roh.size()) {
            const QChar n = roh[i + 1];
            if (n == u'n') {
                text += u'\n';
                ++i;
                continue;
            }
            if (n == u'r') {
                text += u'\r';
                ++i;
                continue;
            }
            if (n == u't') {
                text += u'\t';
                ++i;
                continue;
            }
            if (n == u'\\') {
                text += u'\\';
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

QMap<int, QString> LeseTextTabelle(const QByteArray& inhalt, int minNummer, int maxNummer,
                                   QStringList* fehler) {
    QMap<int, QString> ergebnis;
    QString alles = QString::fromUtf8(inhalt);
    if (alles.startsWith(QChar(0xFEFF))) {
        alles.remove(0, 1);
    }
    const auto melde = [fehler](int zeile, const QString& was) {
        if (fehler) {
            fehler->append(QStringLiteral("line %1: %2").arg(zeile).arg(was));
        }
    };
    const QStringList zeilen = alles.split(u'\n');
    for (qsizetype z = 0; z < zeilen.size(); ++z) {
        QStringView zeile = zeilen[z];
        const int zeilenNr = int(z) + 1;
        // A real carriage return inside a text is written as \r, so a trailing
        // one can only come from a CRLF file.
        if (zeile.endsWith(u'\r')) {
            zeile.chop(1);
        }
        if (zeile.trimmed().isEmpty() || zeile.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = zeile.indexOf(u'\t');
        if (tab <= 0) {
            melde(zeilenNr, QStringLiteral("no number and TAB"));
            continue;
        }
        const QStringView ziffern = zeile.left(tab);
        bool ok = true;
        for (QChar c : ziffern) {
            ok = ok && c >= u'0' && c <= u'9';
        }
        const int nummer = ok && ziffern.size() <= 6 ? ziffern.toInt(&ok) : -1;
        if (!ok || nummer < 0) {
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
        ergebnis.insert(nummer, EntschluesseleText(zeile.mid(tab + 1)));
    }
    return ergebnis;
}

bool TextVorhanden(int absoluteNummer) {
    return tabelle().contains(absoluteNummer);
}

QString LadeTextAbsolut(int nummer) {
    const auto& h = tabelle();
    const auto it = h.constFind(nummer);
    if (it != h.cend()) {
        return it.value();
    }
    // A gap in one language block is filled from the English block, which is
    // complete; the number within the block is the same in every language.
    if (nummer >= 1000) {
        const int imBlock = nummer % 1000;
        const auto englisch = h.constFind(BasisEnglisch + imBlock);
        if (englisch != h.cend()) {
            return englisch.value();
        }
    }
    return QStringLiteral("[text %1]").arg(nummer);
}

QString LadeText(int nummer) {
    return LadeTextAbsolut(nummer + Sprachbasis());
}

std::int16_t Sprachbasis() {
    return g_sprachbasis.load();
}
void setzeSprachbasis(std::int16_t basis) {
    g_sprachbasis.store(basis);
}
std::int16_t Bibliothekssprache() {
    return g_bibliothekssprache.load();
}
void setzeBibliothekssprache(std::int16_t offset) {
    g_bibliothekssprache.store(offset);
}
bool ErsterStart() {
    return g_ersterStart.load();
}
void setzeErsterStart(bool ersterStart) {
    g_ersterStart.store(ersterStart);
}

std::int16_t SprachbasisAusCode(const QString& code) {
    if (code == QLatin1String("DEU")) {
        return BasisDeutsch;
    }
    if (code == QLatin1String("CZ")) {
        return BasisTschechisch;
    }
    if (code == QLatin1String("FRA")) {
        return BasisFranzoesisch;
    }
    return BasisEnglisch;
}

QString SprachcodeAusBasis(std::int16_t basis) {
    switch (basis) {
    case BasisDeutsch:
        return QStringLiteral("DEU");
    case BasisTschechisch:
        return QStringLiteral("CZ");
    case BasisFranzoesisch:
        return QStringLiteral("FRA");
    default:
        return QStringLiteral("ENG");
    }
}

std::int16_t BibliotheksspracheAusBasis(std::int16_t basis) {
    switch (basis) {
    case BasisDeutsch:
        return BibliothekDeutsch;
    case BasisTschechisch:
        return BibliothekTschechisch;
    case BasisFranzoesisch:
        return BibliothekFranzoesisch;
    default:
        return BibliothekEnglisch;
    }
}

SprachWahl SpracheFuerKnopf(int index) {
    switch (index) {
    case 0:
        return {BasisDeutsch, BibliothekDeutsch};
    case 2:
        return {BasisFranzoesisch, BibliothekFranzoesisch};
    case 3:
        return {BasisTschechisch, BibliothekTschechisch};
    default:
        return {BasisEnglisch, BibliothekEnglisch};
    }
}
