#include "AutoreadTestProfil.h"
#include "autoread/AutoreadBericht.h"

#include <QDir>

namespace {

using AutoreadBericht = AutoreadTestProfil;

QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(AutoreadBericht, AllgemeinesDatumsformat) {
    EXPECT_EQ(AllgemeinesDatum(ole(2024, 3, 1, 7, 5, 9)), QStringLiteral("01.03.2024 07:05:09"));
    EXPECT_EQ(AllgemeinesDatum(ole(2024, 3, 1)), QStringLiteral("01.03.2024"));
    EXPECT_EQ(AllgemeinesDatum(uhrzeit(14, 30)), QStringLiteral("14:30:00"));
    Regionalwerte r;
    r.iDate = 0;
    r.sDate = QStringLiteral("/");
    setzeRegionalwerte(r);
    EXPECT_EQ(AllgemeinesDatum(ole(2024, 3, 1, 7, 5, 9)), QStringLiteral("03/01/2024 07:05:09"));
}

TEST_F(AutoreadBericht, ZeilenWerdenAngehaengt) {
    const QString pfad = profil_.filePath(QStringLiteral("bericht.txt"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alte Zeile\n");
    }
    autoread().protokoll = pfad;
    EXPECT_EQ(SchreibeBericht(QStringLiteral("zweite Zeile äö")), 0);
    uhr_.vorstellen(61'000);
    EXPECT_EQ(SchreibeBericht(BerichtZeile(QStringLiteral("dritte"))), 0);
    EXPECT_EQ(inhalt(pfad),
              QByteArray("alte Zeile\nzweite Zeile \xc3\xa4\xc3\xb6\n15.01.2024 12:01:01 dritte\n"));
    EXPECT_TRUE(meldungen_.protokoll().empty());
}

TEST_F(AutoreadBericht, UnterbrocheneLetzteZeileBleibtFuerSich) {
    const QString pfad = profil_.filePath(QStringLiteral("bericht.txt"));
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("fertig\nabgebroch");
    }
    autoread().protokoll = pfad;
    EXPECT_EQ(SchreibeBericht(QStringLiteral("neu")), 0);
    EXPECT_EQ(inhalt(pfad), QByteArray("fertig\nabgebroch\nneu\n"));
}

TEST_F(AutoreadBericht, OhneBerichtsdateiGeschiehtNichts) {
    autoread().protokoll.clear();
    EXPECT_EQ(SchreibeBericht(QStringLiteral("x")), 0);
    EXPECT_TRUE(QDir(profil_.path()).entryList(QDir::Files).filter(QStringLiteral(".txt")).isEmpty());
}

TEST_F(AutoreadBericht, SchreibfehlerWirdGemeldet) {
    autoread().protokoll = profil_.filePath(QStringLiteral("fehlt/bericht.txt"));
    EXPECT_EQ(SchreibeBericht(QStringLiteral("x")), 76);
    ASSERT_EQ(meldungen_.protokoll().size(), 1u);
    const auto& m = meldungen_.protokoll().front();
    EXPECT_EQ(m.text, QStringLiteral("Error 76: Path not found"));
    EXPECT_EQ(m.titel, QStringLiteral("Save As"));
    EXPECT_EQ(m.symbol, Meldungen::Stop);

    // A folder in place of the file: the folder exists, the file cannot be opened.
    autoread().protokoll = profil_.path();
    EXPECT_EQ(SchreibeBericht(QStringLiteral("x"), false), 75);
    EXPECT_EQ(meldungen_.protokoll().size(), 1u);
}

TEST_F(AutoreadBericht, ZeilenAusserhalbEinesLaufs) {
    const QString pfad = profil_.filePath(QStringLiteral("bericht.txt"));
    autoread().protokoll = pfad;
    AutoreadBerichtAktivierung(true);
    AutoreadBerichtAktivierung(false);
    autoread().aktiv = false;
    AutoreadBerichtProgrammEnde();
    autoread().aktiv = true;
    AutoreadBerichtProgrammEnde();
    EXPECT_EQ(inhalt(pfad), QByteArray("15.01.2024 12:00:00 - Autoread was activated.\n"
                                       "15.01.2024 12:00:00 - Autoread was deactivated.\n"
                                       "15.01.2024 12:00:00 - Program closed.\n"));
}

TEST_F(AutoreadBericht, Praefixe) {
    AutoreadAuftrag a;
    a.name = QStringLiteral("Keller");
    a.anschluss = QStringLiteral("Haus");
    EXPECT_EQ(AuftragsPraefix(a), QStringLiteral("Autoread job Keller: "));
    EXPECT_EQ(LoggerPraefix(a, 0x00A1B2C3u), QStringLiteral("Autoread job Keller: Haus\\00A1B2C3: "));
    EXPECT_EQ(LoggerKennungText(0xF0123456u), QStringLiteral("F0123456"));
    // French sets a no-break space before each colon the code appends.
    setzeSprachbasis(BasisFranzoesisch);
    EXPECT_EQ(LoggerPraefix(a, 0x00A1B2C3u),
              QStringLiteral("Lecture automatique de Keller\u00A0: Haus\\00A1B2C3\u00A0: "));
    AutoreadCountdown c;
    EXPECT_EQ(c.anzeige(), QStringLiteral("Temps restant avant la lecture automatique\u00A0: 30 s"));
}

TEST_F(AutoreadBericht, CountdownZaehltDreissigTakteHerunter) {
    AutoreadCountdown c;
    EXPECT_EQ(c.rest(), 30);
    EXPECT_FALSE(c.tick());
    EXPECT_EQ(c.anzeige(), QStringLiteral("Time remaining until autoread: 29 sec"));
    int takte = 1;
    while (!c.tick()) {
        ++takte;
        ASSERT_LT(takte, 40);
    }
    EXPECT_EQ(takte + 1, 30);
    EXPECT_TRUE(c.abgelaufen());
    EXPECT_EQ(c.anzeige(), QStringLiteral("Time remaining until autoread: 0 sec"));
    EXPECT_TRUE(c.tick()); // a late tick stays at 0
    EXPECT_EQ(c.rest(), 0);
}
