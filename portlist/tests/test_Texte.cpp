#include <gtest/gtest.h>

#include "Allgemeines.h"

namespace {

TEST(Texte, ZentorReplacesTheProductNames) {
    portlist::Texte texte;
    EXPECT_EQ(texte.text(218), QStringLiteral("Sarnel, ... + Tessik"));
    texte.setzeZentor(true);
    EXPECT_EQ(texte.text(218), QStringLiteral("Sarnel, ... + Zentor Knoten"));
    EXPECT_EQ(texte.angepasst(QStringLiteral("DRAVIX bus, Dravix, Varnok and Varnok")),
              QStringLiteral("ZENBUS bus, Dravix, Zentor Master and Zentor Master"));
}

TEST(Texte, LanguagesAndLibraryOffsets) {
    struct Fall {
        int lanCode;
        int basis;
        int bibliothek;
        const char* text402;
    };
    const Fall faelle[] = {
        {1000, 1000, 0, "Eintrag bereits vorhanden: "},
        {2000, 2000, 4096, "An entry with this name already exists: "},
        {3000, 3000, 8192, "Položka již existuje: "},
        {5000, 5000, 16384, "L'entrée existe déjà\u00A0: "},
        {4000, 2000, 4096, "An entry with this name already exists: "},
        {0, 2000, 4096, "An entry with this name already exists: "},
    };
    portlist::Texte texte;
    for (const Fall& f : faelle) {
        texte.setzeSprache(f.lanCode);
        EXPECT_EQ(texte.basis(), f.basis) << f.lanCode;
        EXPECT_EQ(texte.bibliotheksSprache(), f.bibliothek) << f.lanCode;
        EXPECT_EQ(texte.text(402), QString::fromUtf8(f.text402)) << f.lanCode;
    }
    // Every number of the table exists in every language.
    for (int basis : {1000, 2000, 3000, 5000}) {
        texte.setzeSprache(basis);
        for (int n :
             {200, 201, 202, 203, 204, 205, 206, 207, 209, 210, 211, 212, 213, 215, 216, 217, 218, 300, 301,
              302, 303, 304, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 500, 501, 502, 503}) {
            EXPECT_FALSE(texte.text(n).isEmpty()) << basis + n;
        }
    }
}

} // namespace
