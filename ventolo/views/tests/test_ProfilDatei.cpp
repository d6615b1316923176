/*
 * Tests an INI-style profile reader and writer. ProfilDatei::lesen turns raw bytes into a file
 * object or an empty result. Lookups by section and key return the raw value, a trimmed text or a
 * leading integer, and setze followed by alsBytes produces bytes that lesen reads back. Most cases
 * parse hand-built bytes and compare lookups; the round-trip cases write first, so encoding, line
 * breaks and the 199-character cut are checked in both directions. The rejection cases pin the
 * size and count limits the class exposes as constants.
 */
#include "views/ProfilDatei.h"

#include <gtest/gtest.h>

#include <optional>

// Reading as the profile functions did: case-insensitive names, trimmed
// values, the first of two equal keys, values cut to 199 characters, the
// leading integer of a number.
TEST(ProfilDatei, LiestWieDieProfilfunktionen) {
    // CRLF and bare LF endings are mixed. The later "version" differs from "Version" only in case,
    // so it is a duplicate that must be ignored. The "Pfad" value keeps its own equals sign, so
    // only the first "=" splits a line.
    const QByteArray text = "; comment\r\n"
                            "[MDI]\r\n"
                            "Version = 7.24.0 \r\n"
                            "Top=1234,5\r\n"
                            "Left=-120\r\n"
                            "Name=\"quoted\"\r\n"
                            "Leer=\r\n"
                            "version=second\r\n"
                            "\r\n"
                            "[ logger1 ]\n"
                            "Pfad=/tmp/a=b.pv1\n";
    const auto d = ProfilDatei::lesen(text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text(QStringLiteral("mdi"), QStringLiteral("VERSION")), QStringLiteral("7.24.0"));
    // "1234,5" yields 1234 because parsing stops at the comma, and the missing "Width" key falls
    // back to the given default of -9999.
    EXPECT_EQ(d->zahl(QStringLiteral("MDI"), QStringLiteral("Top"), -9999), 1234);
    EXPECT_EQ(d->zahl(QStringLiteral("MDI"), QStringLiteral("Left"), -9999), -120);
    EXPECT_EQ(d->zahl(QStringLiteral("MDI"), QStringLiteral("Width"), -9999), -9999);
    // text strips the surrounding double quotes that the file stores around "quoted".
    EXPECT_EQ(d->text(QStringLiteral("MDI"), QStringLiteral("Name")), QStringLiteral("quoted"));
    // wert separates an empty value (an empty string) from an absent key (nullopt); callers need
    // this to tell "set to nothing" from "never set".
    EXPECT_EQ(d->wert(QStringLiteral("MDI"), QStringLiteral("Leer")), QString());
    EXPECT_EQ(d->wert(QStringLiteral("MDI"), QStringLiteral("Fehlt")), std::nullopt);
    // The header "[ logger1 ]" is found as "Logger1", so spaces inside the brackets and the case
    // of the name are both ignored.
    EXPECT_EQ(d->text(QStringLiteral("Logger1"), QStringLiteral("Pfad")), QStringLiteral("/tmp/a=b.pv1"));
    EXPECT_FALSE(d->hatAbschnitt(QStringLiteral("Logger2")));
}

// Names that differ only in case are one name, beyond ASCII too; other names stay apart.
TEST(ProfilDatei, NamenOhneUnterschiedDerSchreibung) {
    // The key ends in a character outside the Basic Multilingual Plane, so case folding must
    // handle surrogate pairs and not only single UTF-16 units.
    const auto d =
        ProfilDatei::lesen(QStringLiteral("[Größe Ärger]\nMaß\U0001D400=1\nÜber=2\n[Ab]\nA=3\n").toUtf8());
    ASSERT_TRUE(d);
    struct Fall {
        QString abschnitt, schluessel;
        std::optional<QString> wert;
    };
    // Folding works character by character, so ß never matches "SS". A different astral character
    // must not match. A trailing space in the requested name is not trimmed, so "Ab " misses.
    const Fall faelle[] = {
        {QStringLiteral("GRÖSSE ÄRGER"), QStringLiteral("Über"), std::nullopt}, // ß is not "SS"
        {QStringLiteral("grÖße äRGER"), QStringLiteral("über"), QStringLiteral("2")},
        {QStringLiteral("GRÖßE ÄRGER"), QStringLiteral("MAß\U0001D400"), QStringLiteral("1")},
        {QStringLiteral("Größe Ärger"), QStringLiteral("Maß\U0001D401"), std::nullopt},
        {QStringLiteral("aB"), QStringLiteral("a"), QStringLiteral("3")},
        {QStringLiteral("Ab "), QStringLiteral("A"), std::nullopt},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(d->wert(f.abschnitt, f.schluessel), f.wert)
            << qPrintable(f.abschnitt + u'/' + f.schluessel);
    }
}

TEST(ProfilDatei, FuehrendeZahl) {
    struct Fall {
        const char* text;
        int zahl;
    };
    // Leading spaces and a sign are accepted, text stops the digits, and no digits gives 0. The
    // 14-digit value clamps to 2147483647 instead of overflowing.
    for (const Fall& f : {Fall{"42", 42}, Fall{"  -7x", -7}, Fall{"+3", 3}, Fall{"abc", 0}, Fall{"", 0},
                          Fall{"1234,5", 1234}, Fall{"99999999999999", 2147483647}, Fall{"-", 0}}) {
        EXPECT_EQ(FuehrendeZahl(QString::fromLatin1(f.text)), f.zahl) << f.text;
    }
}

TEST(ProfilDatei, LangeWerteKommenGekuerztZurueck) {
    ProfilDatei d;
    // 300 characters are written in full, and the cut to 199 happens only when they are read back.
    d.setze(QStringLiteral("A"), QStringLiteral("K"), QString(300, QLatin1Char('x')));
    const auto gelesen = ProfilDatei::lesen(d.alsBytes());
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->text(QStringLiteral("A"), QStringLiteral("K")).size(), 199);
}

// Writing and reading back keeps every text, umlauts included; a line break
// in a value cannot split the line.
TEST(ProfilDatei, SchreibenUndLesen) {
    ProfilDatei d;
    d.setze(QStringLiteral("Logger1"), QStringLiteral("Pfad"), QStringLiteral("/home/jürgen/Messung °C.pv1"));
    d.setze(QStringLiteral("Logger1"), QStringLiteral("Name"), QStringLiteral("two\nlines"));
    d.setze(QStringLiteral("MDI"), QStringLiteral("LoggerZahl"), 1);
    // Setting an existing key under different case replaces its value in place, keeping the first
    // spelling "[Logger1]"/"Pfad" and its position, as the prefix check shows.
    d.setze(QStringLiteral("logger1"), QStringLiteral("pfad"), QStringLiteral("/neu.pv1"));
    const QByteArray bytes = d.alsBytes();
    EXPECT_TRUE(bytes.startsWith("[Logger1]\r\nPfad=/neu.pv1\r\n"));
    const auto gelesen = ProfilDatei::lesen(bytes);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->text(QStringLiteral("Logger1"), QStringLiteral("Pfad")), QStringLiteral("/neu.pv1"));
    // The written newline comes back as a space, so the value cannot start a new line.
    EXPECT_EQ(gelesen->text(QStringLiteral("Logger1"), QStringLiteral("Name")), QStringLiteral("two lines"));
    EXPECT_EQ(gelesen->zahl(QStringLiteral("MDI"), QStringLiteral("LoggerZahl"), 0), 1);

    ProfilDatei umlaut;
    umlaut.setze(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("Jürgen"));
    EXPECT_EQ(ProfilDatei::lesen(umlaut.alsBytes())->text(QStringLiteral("A"), QStringLiteral("K")),
              QStringLiteral("Jürgen"));
}

// A file of the Windows program carries its texts in the Windows code page.
TEST(ProfilDatei, NichtUtf8IstDieWindowsCodepage) {
    // 0xFC and 0x80 are not valid UTF-8, so the whole file is read as Windows-1252 and they become
    // ü and €.
    const auto d = ProfilDatei::lesen(QByteArray("[A]\r\nK=J\xfcrgen \x80\r\n"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("Jürgen €"));
}

// Whatever the bytes, the reader answers with a file or with nothing.
TEST(ProfilDatei, BeschaedigteDateienWerdenAbgewiesen) {
    struct Fall {
        const char* name;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {"entry before any section", "K=1\r\n[A]\r\n"},
        {"section without closing bracket", "[A\r\nK=1\r\n"},
        {"line without equals sign", "[A]\r\nnothing here\r\n"},
        {"empty key", "[A]\r\n=1\r\n"},
        {"zero byte", QByteArray("[A]\r\nK=1\0\r\n", 11)},
        {"line too long", "[A]\r\nK=" + QByteArray(ProfilDatei::MaxZeilenBytes + 10, 'x')},
        {"file too large", QByteArray(ProfilDatei::MaxDateiBytes + 1, '\n')},
        {"too many sections",
         [] {
             QByteArray b;
             // The <= loop writes one section more than MaxAbschnitte allows.
             for (int i = 0; i <= ProfilDatei::MaxAbschnitte; ++i) {
                 b += "[S" + QByteArray::number(i) + "]\n";
             }
             return b;
         }()},
        {"too many keys",
         [] {
             QByteArray b = "[S]\n";
             for (int i = 0; i <= ProfilDatei::MaxSchluessel; ++i) {
                 b += "K" + QByteArray::number(i) + "=1\n";
             }
             return b;
         }()},
    };
    for (const Fall& f : faelle) {
        EXPECT_FALSE(ProfilDatei::lesen(f.bytes)) << f.name;
    }
    // Empty input is a valid file with no sections, not a rejection.
    EXPECT_TRUE(ProfilDatei::lesen(QByteArray()));
}
