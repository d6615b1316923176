/*
 * Tests the text tables: how leseTextDatei parses number-tab-text lines, how sprachBasis maps
 * language codes to table bases, and that the four built-in resource tables hold the same set of
 * texts.
 */
#include "Texte.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace plotctl;

TEST(Texte, DateiformatMitKommentarenEscapesUndFehlzeilen) {
    QList<int> fehler;
    const auto texte = leseTextDatei(u"# Kommentar\n"
                                     u"2001\tZoom all\r\n"
                                     u"\n"
                                     u"2002\tzwei\\nZeilen\\tmit Tab \\\\ und \\x\n"
                                     u"kaputt ohne Nummer\n"
                                     u"2003 kein Tab\n"
                                     u"  # eingerueckter Kommentar\n"
                                     u"2004\t\n",
                                     &fehler);
    EXPECT_EQ(texte.value(2001), "Zoom all");
    EXPECT_EQ(texte.value(2002), "zwei\nZeilen\tmit Tab \\ und \\x");
    EXPECT_TRUE(texte.contains(2004));
    EXPECT_EQ(texte.value(2004), "");
    EXPECT_EQ(texte.size(), 3);
    EXPECT_EQ(fehler, (QList<int>{5, 6}));
}

TEST(Texte, SprachbasenUndRueckfall) {
    struct Fall {
        int code, basis;
    };
    // 1000, 2000, 3000 and 5000 are bases in their own right; 4000, 0 and 1001 fall back to 2000.
    for (const Fall f : {Fall{1000, 1000}, Fall{2000, 2000}, Fall{3000, 3000}, Fall{5000, 5000},
                         Fall{4000, 2000}, Fall{0, 2000}, Fall{1001, 2000}}) {
        EXPECT_EQ(sprachBasis(f.code), f.basis) << f.code;
    }
}

// Every text exists in all four languages, and no table has a line the reader skips.
TEST(Texte, AlleTabellenSindVollstaendig) {
    QHash<QString, QHash<int, QString>> tabellen;
    for (const char* sprache : {"de", "en", "cs", "fr"}) {
        QFile datei(QStringLiteral(":/plotctl/texts/%1.txt").arg(QLatin1String(sprache)));
        // Called before opening the resource file so the tables are registered.
        ladeText(0); // makes sure the tables are registered
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << sprache;
        QList<int> fehler;
        tabellen[sprache] = leseTextDatei(QString::fromUtf8(datei.readAll()), &fehler);
        EXPECT_TRUE(fehler.isEmpty()) << sprache;
    }
    const std::pair<const char*, int> basen[] = {{"de", 1000}, {"en", 2000}, {"cs", 3000}, {"fr", 5000}};
    // English is the reference: each English key, as an offset from 2000, must have a non-empty
    // text at the same offset in every language, and equal table sizes then rule out extra keys.
    for (auto it = tabellen["en"].cbegin(); it != tabellen["en"].cend(); ++it) {
        const int nr = it.key() - 2000;
        for (const auto& [sprache, basis] : basen) {
            EXPECT_FALSE(tabellen[sprache].value(basis + nr).isEmpty()) << sprache << " lacks " << nr;
        }
    }
    for (const auto& [sprache, basis] : basen) {
        EXPECT_EQ(tabellen[sprache].size(), tabellen["en"].size()) << sprache;
        // ladeText must return the same text for T_Ok as the parsed file holds.
        EXPECT_EQ(ladeText(basis + T_Ok), tabellen[sprache].value(basis + T_Ok));
    }
}

} // namespace
