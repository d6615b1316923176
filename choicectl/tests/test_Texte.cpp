#include <gtest/gtest.h>

#include "Texte.h"

namespace {

using choicectl::ladeText;
using choicectl::leseTextDatei;

TEST(TextDatei, ReadsEntriesCommentsAndEscapes) {
    QList<int> fehler;
    const auto texte = leseTextDatei(u"# comment\n"
                                     u"1001\tplain text\r\n"
                                     u"\n"
                                     u"1002\tline\\none\\ttab\\\\back\n"
                                     u"  # indented comment\n"
                                     u"1003\tunknown \\q escape and trailing \\\n"
                                     u"no tab here\n"
                                     u"abc\tnot a number\n"
                                     u"1004\t\n",
                                     &fehler);
    EXPECT_EQ(texte.value(1001), QStringLiteral("plain text"));
    EXPECT_EQ(texte.value(1002), QStringLiteral("line\none\ttab\\back"));
    EXPECT_EQ(texte.value(1003), QStringLiteral("unknown \\q escape and trailing \\"));
    EXPECT_TRUE(texte.contains(1004));
    EXPECT_EQ(texte.value(1004), QString());
    EXPECT_EQ(texte.size(), 4);
    EXPECT_EQ(fehler, (QList<int>{7, 8}));
}

TEST(TextDatei, EveryLanguageHasEveryText) {
    for (int basis : {1000, 2000, 3000, 4000, 5000}) {
        for (int nummer : {1, 2}) {
            EXPECT_FALSE(ladeText(basis + nummer).isEmpty()) << basis + nummer;
        }
    }
    EXPECT_EQ(ladeText(2001), QStringLiteral("Select All"));
    EXPECT_EQ(ladeText(1002), QStringLiteral("Alle deaktivieren"));
}

} // namespace
