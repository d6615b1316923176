/*
 * Builds one hash of every string, keyed by absolute number, from the text files compiled in as
 * resources, and answers lookups against it with an English fallback. The hash is built lazily on
 * the first lookup. The neutral file fills 0..999, and each language file is read as 2..999 and
 * shifted by its base. Parse errors are only logged as warnings. The current language base and
 * library offset are separate atomics that choose which block LadeText reads; changing them never
 * rebuilds the hash.
 */
#include "base/Texte.h"

#include <QFile>
#include <QHash>
#include <QtGlobal>
#include <atomic>
#include <texttabelle/TextTabelle.h>

// The resources live in this static library; referencing their initialiser
// here keeps the linker from dropping them.
static void ladeTexteRessourcen() {
    Q_INIT_RESOURCE(texte);
}

namespace {

constexpr std::int16_t StartSprachbasis = BasisEnglisch;
constexpr std::int16_t StartBibliothekssprache = BibliothekEnglisch;

// Each setting is its own atomic, so a reader between two setter calls may see one value already
// changed and the other not.
std::atomic<std::int16_t> g_sprachbasis{StartSprachbasis};
std::atomic<std::int16_t> g_bibliothekssprache{StartBibliothekssprache};
std::atomic<bool> g_ersterStart{false};

// The blocks cover base+2..base+999 and never overlap, so the order only affects the order of
// warnings; nothing fills 4000..4999.
constexpr std::int16_t kBasen[] = {BasisDeutsch, BasisEnglisch, BasisTschechisch, BasisFranzoesisch};

// A resource that cannot be opened yields empty bytes, which parse to no entries, so that language
// falls back to English.
QByteArray leseRessource(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        return {};
    }
    return datei.readAll();
}

// All texts by absolute number, built once on first use.
const QHash<int, QString>& tabelle() {
    // Function-local static: built once, the first caller does the work, and later callers get the
    // finished hash.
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
            // Example: the line "708<TAB>..." in eng.txt becomes key 2708; numbers 0 and 1 in a
            // language file are rejected and reported.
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
    // An unknown base gives an empty path, which fails to open and so adds nothing.
    default:
        return {};
    }
}

QString EntschluesseleText(QStringView roh) {
    return texttabelle::entschluessele(roh);
}

QMap<int, QString> LeseTextTabelle(const QByteArray& inhalt, int minNummer, int maxNummer,
                                   QStringList* fehler) {
    // Line errors are only gathered when fehler is given; otherwise zeilenfehler stays empty and
    // the loop never dereferences the null pointer.
    QList<texttabelle::Zeilenfehler> zeilenfehler;
    const QMap<int, QString> ergebnis =
        texttabelle::lese(QString::fromUtf8(inhalt), minNummer, maxNummer, fehler ? &zeilenfehler : nullptr);
    for (const auto& f : zeilenfehler) {
        fehler->append(QStringLiteral("line %1: %2").arg(f.zeile).arg(f.was));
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
        // Example: 3708 missing gives imBlock 708, then 2708 is tried. Numbers below 1000 get no
        // fallback and go straight to the marker.
        const int imBlock = nummer % 1000;
        const auto englisch = h.constFind(BasisEnglisch + imBlock);
        if (englisch != h.cend()) {
            return englisch.value();
        }
    }
    return QStringLiteral("[text %1]").arg(nummer);
}

QString LadeText(int nummer) {
    // Example: with base 5000, text 708 is looked up as 5708.
    return LadeTextAbsolut(nummer + Sprachbasis());
}

std::int16_t Sprachbasis() {
    return g_sprachbasis.load();
}
void setzeSprachbasis(std::int16_t basis) {
    g_sprachbasis.store(basis);
}
std::optional<std::int16_t> BibliotheksTextcode(std::int32_t code) {
    // Codes of one language occupy twelve bits; the language sits above them.
    constexpr std::int32_t HoechsterCode = 0xFFF;
    // The check keeps the sum within int16: the largest result is 4095 + 16384 = 20479.
    if (code < 0 || code > HoechsterCode) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(code + Bibliothekssprache());
}

std::int16_t Bibliothekssprache() {
    return g_bibliothekssprache.load();
}
void setzeBibliothekssprache(std::int16_t offset) {
    g_bibliothekssprache.store(offset);
}
void SpracheZuruecksetzen() {
    g_sprachbasis.store(StartSprachbasis);
    g_bibliothekssprache.store(StartBibliothekssprache);
    g_ersterStart.store(false);
}
bool ErsterStart() {
    return g_ersterStart.load();
}
void setzeErsterStart(bool ersterStart) {
    g_ersterStart.store(ersterStart);
}

// The comparison is case-sensitive, so "deu" gives English.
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

// The button order (German, English, French, Czech) differs from the base order, and index 1 falls
// to the default.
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
