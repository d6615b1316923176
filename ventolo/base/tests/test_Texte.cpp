#include "base/Texte.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

// Readable failure output for texts.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Restores the process-wide language after each test.
class TexteTest : public ::testing::Test {
protected:
    void SetUp() override {
        basis_ = Sprachbasis();
        bibliothek_ = Bibliothekssprache();
    }
    void TearDown() override {
        setzeSprachbasis(basis_);
        setzeBibliothekssprache(bibliothek_);
    }

private:
    std::int16_t basis_ = 0;
    std::int16_t bibliothek_ = 0;
};

QMap<int, QString> leseDatei(const QString& pfad, QStringList* fehler, bool* gefunden) {
    (void)LadeTextAbsolut(0); // registers the compiled-in tables
    QFile f(pfad);
    *gefunden = f.open(QIODevice::ReadOnly);
    return *gefunden ? LeseTextTabelle(f.readAll(), 2, 999, fehler) : QMap<int, QString>{};
}

QString liste(const std::vector<int>& nummern) {
    QStringList s;
    for (int n : nummern) {
        s << QString::number(n);
    }
    return s.join(u' ');
}

} // namespace

// ---- file format ----

TEST(TextTabelle, ParsesEntriesEscapesAndKeepsBlanks) {
    const QByteArray datei = "\xEF\xBB\xBF# heading\n"
                             "\n"
                             "   \n"
                             "2\tConnect Loggers\n"
                             "251\tSearching for loggers on \n"
                             "752\t       - cable\r\n"
                             "10\tline\\nbreak\\rcr\\ttab\\\\slash\n"
                             "11\tC:\\path\\x and 50%\n"
                             "12\tends in backslash\\\n"
                             "13\t\n"
                             "14\tÄrger ü ß\ttab inside";
    QStringList fehler;
    const auto t = LeseTextTabelle(datei, 2, 999, &fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
    const std::vector<std::pair<int, QString>> erwartet = {
        {2, QStringLiteral("Connect Loggers")},
        {251, QStringLiteral("Searching for loggers on ")},
        {752, QStringLiteral("       - cable")},
        {10, QStringLiteral("line\nbreak\rcr\ttab\\slash")},
        {11, QStringLiteral("C:\\path\\x and 50%")},
        {12, QStringLiteral("ends in backslash\\")},
        {13, QString()},
        {14, QStringLiteral("Ärger ü ß\ttab inside")},
    };
    EXPECT_EQ(t.size(), qsizetype(erwartet.size()));
    for (const auto& [n, text] : erwartet) {
        ASSERT_TRUE(t.contains(n)) << n;
        EXPECT_EQ(t.value(n), text) << n;
    }
}

TEST(TextTabelle, ReportsBadLinesAndKeepsFirstOfRepeats) {
    struct Fall {
        const char* zeile;
        const char* meldungEnthaelt;
    };
    const Fall faelle[] = {
        {"no tab here", "no number and TAB"},
        {"\tstarts with tab", "no number and TAB"},
        {"12a\ttext", "bad number"},
        {" 12\ttext", "bad number"},
        {"-5\ttext", "bad number"},
        {"1\tbelow range", "outside 2..999"},
        {"1000\tabove range", "outside 2..999"},
        {"5\tsecond", "appears twice"},
    };
    for (const Fall& f : faelle) {
        QStringList fehler;
        const auto t = LeseTextTabelle(QByteArray("5\tfirst\n") + f.zeile + "\n", 2, 999, &fehler);
        ASSERT_EQ(fehler.size(), 1) << f.zeile;
        EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("line 2:"))) << fehler[0].toStdString();
        EXPECT_TRUE(fehler[0].contains(QLatin1String(f.meldungEnthaelt))) << fehler[0].toStdString();
        EXPECT_EQ(t.size(), 1) << f.zeile;
        EXPECT_EQ(t.value(5), QStringLiteral("first")) << f.zeile;
    }
}

// ---- the compiled-in tables ----

TEST(TextTabelle, EveryCompiledFileParsesCleanly) {
    for (const QString& pfad : {QStringLiteral(":/texte/neutral.txt"), QStringLiteral(":/texte/eng.txt"),
                                QStringLiteral(":/texte/deu.txt"), QStringLiteral(":/texte/cze.txt"),
                                QStringLiteral(":/texte/fra.txt")}) {
        (void)LadeTextAbsolut(0); // registers the compiled-in tables
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << pfad.toStdString() << " is not compiled in";
            continue;
        }
        QStringList fehler;
        const bool neutral = pfad.endsWith(QLatin1String("neutral.txt"));
        LeseTextTabelle(f.readAll(), neutral ? 0 : 2, 999, &fehler);
        EXPECT_TRUE(fehler.isEmpty()) << pfad.toStdString() << ":\n" << fehler.join(u'\n').toStdString();
    }
}

TEST(TextTabelle, EnglishHoldsEveryNumberOfTheBlock) {
    const std::vector<std::pair<int, int>> bereiche = {
        {2, 7},     {10, 12},   {14, 25},   {30, 36},   {50, 74},   {100, 100}, {102, 107}, {109, 111},
        {140, 145}, {150, 153}, {160, 165}, {170, 174}, {180, 193}, {199, 201}, {211, 212}, {219, 233},
        {250, 271}, {300, 304}, {306, 324}, {330, 332}, {340, 344}, {380, 383}, {401, 406}, {409, 428},
        {430, 437}, {440, 443}, {445, 448}, {450, 450}, {452, 456}, {460, 495}, {500, 566}, {580, 588},
        {600, 608}, {610, 615}, {620, 620}, {670, 681}, {700, 706}, {708, 759}, {761, 763}, {769, 819},
        {840, 874}, {880, 886}, {890, 890}, {900, 914}, {917, 994}, {997, 998}};
    QSet<int> soll;
    for (auto [von, bis] : bereiche) {
        for (int n = von; n <= bis; ++n) {
            soll.insert(n);
        }
    }
    bool gefunden = false;
    const auto eng = leseDatei(QStringLiteral(":/texte/eng.txt"), nullptr, &gefunden);
    ASSERT_TRUE(gefunden);
    std::vector<int> fehlend, zuviel;
    for (int n = 2; n <= 999; ++n) {
        if (soll.contains(n) && !eng.contains(n)) {
            fehlend.push_back(n);
        }
        if (!soll.contains(n) && eng.contains(n)) {
            zuviel.push_back(n);
        }
    }
    EXPECT_TRUE(fehlend.empty()) << "missing in eng.txt: " << liste(fehlend).toStdString();
    EXPECT_TRUE(zuviel.empty()) << "not part of the block: " << liste(zuviel).toStdString();
}

// Every translation holds exactly the numbers of the English block.
TEST(TextTabelle, TranslationsHoldTheNumbersOfTheEnglishBlock) {
    bool gefunden = false;
    const auto eng = leseDatei(QStringLiteral(":/texte/eng.txt"), nullptr, &gefunden);
    ASSERT_TRUE(gefunden);
    for (const char* name : {"deu", "cze", "fra"}) {
        const QString pfad = QStringLiteral(":/texte/%1.txt").arg(QLatin1String(name));
        const auto t = leseDatei(pfad, nullptr, &gefunden);
        if (!gefunden) {
            ADD_FAILURE() << pfad.toStdString() << " is not compiled in";
            continue;
        }
        std::vector<int> fehlend, zuviel;
        for (auto it = eng.cbegin(); it != eng.cend(); ++it) {
            if (!t.contains(it.key())) {
                fehlend.push_back(it.key());
            }
        }
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            if (!eng.contains(it.key())) {
                zuviel.push_back(it.key());
            }
        }
        EXPECT_TRUE(fehlend.empty()) << name << ".txt lacks: " << liste(fehlend).toStdString();
        EXPECT_TRUE(zuviel.empty()) << name
                                    << ".txt has numbers English lacks: " << liste(zuviel).toStdString();
    }
}

// Texts are glued together by the callers ("searching for loggers at " + name,
// check-list lines indented under "Please check:"), and file-dialog filters
// are split at "|": a translation must keep the blanks at either end and the
// patterns, or messages run words together and dialogs lose their filters.
TEST(TextTabelle, TranslationsKeepBlanksAtTheEndsAndFilterPatterns) {
    bool gefunden = false;
    const auto eng = leseDatei(QStringLiteral(":/texte/eng.txt"), nullptr, &gefunden);
    ASSERT_TRUE(gefunden);
    const auto fuehrend = [](const QString& t) { return t.startsWith(u' '); };
    const auto folgend = [](const QString& t) { return t.endsWith(u' '); };
    for (const char* name : {"deu", "cze", "fra"}) {
        const auto t =
            leseDatei(QStringLiteral(":/texte/%1.txt").arg(QLatin1String(name)), nullptr, &gefunden);
        if (!gefunden) {
            continue; // reported by the completeness check
        }
        for (auto it = eng.cbegin(); it != eng.cend(); ++it) {
            const int n = it.key();
            if (!t.contains(n)) {
                continue;
            }
            const QString& e = it.value();
            const QString& u = t.value(n);
            EXPECT_EQ(fuehrend(u), fuehrend(e)) << name << " " << n << ": \"" << u.toStdString() << '"';
            EXPECT_EQ(folgend(u), folgend(e)) << name << " " << n << ": \"" << u.toStdString() << '"';
            if (n >= 401 && n <= 406) {
                const QStringList ep = e.split(u'|');
                const QStringList up = u.split(u'|');
                ASSERT_EQ(up.size(), ep.size()) << name << " " << n;
                for (qsizetype i = 1; i < ep.size(); i += 2) {
                    EXPECT_EQ(up[i], ep[i]) << name << " " << n;
                }
            }
        }
    }
}

// Words that follow a count hold their forms separated by "|" (Zahlform), at
// most as many as the language has. Any other "|" outside the file-dialog
// filters would show on screen as it is.
TEST(TextTabelle, OnlyCountedWordsHoldFormsAndAtMostTheLanguagesNumber) {
    // The file dialogs' filters: "description|pattern|description|pattern".
    const auto istDateifilter = [](int n) { return (n >= 401 && n <= 406) || n == 615; };
    const QSet<int> gezaehlt = {852, 869, 874, 900};
    const std::pair<const char*, int> sprachen[] = {{"eng", 2}, {"deu", 2}, {"cze", 3}, {"fra", 2}};
    for (const auto& [name, hoechstens] : sprachen) {
        bool gefunden = false;
        const auto t =
            leseDatei(QStringLiteral(":/texte/%1.txt").arg(QLatin1String(name)), nullptr, &gefunden);
        ASSERT_TRUE(gefunden) << name;
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            const int n = it.key();
            const QStringList formen = it.value().split(u'|');
            if (gezaehlt.contains(n)) {
                EXPECT_LE(formen.size(), hoechstens) << name << " " << n;
                for (const QString& f : formen) {
                    EXPECT_FALSE(f.trimmed().isEmpty()) << name << " " << n;
                }
            } else if (!istDateifilter(n)) {
                EXPECT_EQ(formen.size(), 1) << name << " " << n << ": \"" << it.value().toStdString() << '"';
            }
        }
    }
}

TEST(TextTabelle, NeutralAndQuestionTextsAsQuoted) {
    const std::vector<std::pair<int, QString>> erwartet = {
        {0, QStringLiteral("Deutsch / German / Německy / Allemand")},
        {1, QStringLiteral("English / Englisch / Anglicky / Anglais")},
        {2, QStringLiteral("Français / French / Französisch / Francouzsky")},
        {4, QStringLiteral("Česky / Czech / Tschechisch / Tchèque")},
        {1708, QStringLiteral("Bitte wählen Sie die Sprache:")},
        {2708, QStringLiteral("Please select a language:")},
        {3708, QStringLiteral("Prosím zvolte jazyk:")},
        {5708, QStringLiteral("Veuillez choisir la langue\u00A0:")},
    };
    for (const auto& [n, text] : erwartet) {
        EXPECT_TRUE(TextVorhanden(n)) << n;
        EXPECT_EQ(LadeTextAbsolut(n), text) << n;
    }
}

// ---- lookup ----

TEST_F(TexteTest, LadeTextAddsTheCurrentBase) {
    for (std::int16_t basis : {BasisDeutsch, BasisEnglisch, BasisTschechisch, BasisFranzoesisch}) {
        setzeSprachbasis(basis);
        for (int n : {2, 100, 700, 998}) {
            EXPECT_EQ(LadeText(n), LadeTextAbsolut(basis + n)) << basis << " " << n;
            EXPECT_FALSE(LadeText(n).startsWith(QLatin1String("[text"))) << basis << " " << n;
        }
    }
    setzeSprachbasis(BasisEnglisch);
    EXPECT_EQ(LadeText(700), QStringLiteral("The changes will take effect after the program is restarted."));
    EXPECT_EQ(LadeText(251), QStringLiteral("Searching for loggers on "));
    EXPECT_EQ(LadeText(401), QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
}

// 748 was once missing in French, and the lookup then showed the English text.
TEST_F(TexteTest, FrenchHasItsOwnWordingOf748) {
    setzeSprachbasis(BasisFranzoesisch);
    EXPECT_TRUE(TextVorhanden(5748));
    EXPECT_EQ(LadeText(748), QStringLiteral("Attention, Tessik n'a pas été détecté\u202F!"));
}

TEST_F(TexteTest, NumbersMissingEverywhereGiveAVisibleMarker) {
    setzeSprachbasis(BasisDeutsch);
    EXPECT_EQ(LadeText(1), QStringLiteral("[text 1001]"));
    EXPECT_EQ(LadeText(999), QStringLiteral("[text 1999]"));
    EXPECT_EQ(LadeTextAbsolut(3), QStringLiteral("[text 3]"));
    EXPECT_EQ(LadeTextAbsolut(-7), QStringLiteral("[text -7]"));
    EXPECT_FALSE(TextVorhanden(2001));
}

// ---- language codes ----

TEST(Sprache, CodeToBase) {
    const std::vector<std::pair<QString, std::int16_t>> faelle = {
        {QStringLiteral("DEU"), 1000},
        {QStringLiteral("ENG"), 2000},
        {QStringLiteral("CZ"), 3000},
        {QStringLiteral("FRA"), 5000},
        {QStringLiteral("XYZ"), 2000},
        {QStringLiteral("NONE"), 2000},
        {QString(), 2000},
        {QStringLiteral("deu"), 2000},
        {QStringLiteral("CZE"), 2000},
    };
    for (const auto& [code, basis] : faelle) {
        EXPECT_EQ(SprachbasisAusCode(code), basis) << code.toStdString();
    }
}

TEST(Sprache, BaseToCodeAndLibraryOffset) {
    struct Fall {
        std::int16_t basis;
        const char* code;
        std::int16_t bibliothek;
    };
    const Fall faelle[] = {
        {1000, "DEU", 0},     {2000, "ENG", 4096}, {3000, "CZ", 8192},
        {5000, "FRA", 16384}, {4000, "ENG", 4096}, {0, "ENG", 4096},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(SprachcodeAusBasis(f.basis), QLatin1String(f.code)) << f.basis;
        EXPECT_EQ(BibliotheksspracheAusBasis(f.basis), f.bibliothek) << f.basis;
    }
}

TEST(Sprache, ButtonIndexToLanguage) {
    struct Fall {
        int index;
        std::int16_t basis;
        std::int16_t bibliothek;
    };
    const Fall faelle[] = {{0, 1000, 0},    {1, 2000, 4096}, {2, 5000, 16384},
                           {3, 3000, 8192}, {4, 2000, 4096}, {-1, 2000, 4096}};
    for (const Fall& f : faelle) {
        const SprachWahl w = SpracheFuerKnopf(f.index);
        EXPECT_EQ(w.basis, f.basis) << f.index;
        EXPECT_EQ(w.bibliothek, f.bibliothek) << f.index;
    }
}
