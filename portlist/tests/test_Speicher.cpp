#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "GeheimeListe.h"
#include "portlist/Speicher.h"
#include "portlist/Vorbelegung.h"

using portlist::Verbindung;

namespace {

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibeDatei(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

class SpeicherTest : public ::testing::Test {
protected:
    QString ini() const { return verzeichnis.filePath(QStringLiteral("ConnectionsStore.ini")); }
    QString passwortDatei() const { return verzeichnis.filePath(QStringLiteral("sub/passwords.json")); }
    std::shared_ptr<portlist::PasswortSpeicher> passwoerter() {
        return portlist::dateiPasswortSpeicher(passwortDatei());
    }

    QTemporaryDir verzeichnis;
};

TEST_F(SpeicherTest, RoundTripKeepsEveryFieldAndTheFileLayout) {
    Verbindung a;
    a.name = QStringLiteral("Office, 2nd floor");
    a.number = QStringLiteral("0");
    a.port = 3;
    a.converter = 7;
    a.additionalDelay = 120;
    a.remoteInitString = QStringLiteral("AT&F;S0=0");
    a.offHookEnabled = true;
    Verbindung b;
    b.name = QStringLiteral("Plant");
    b.number = QStringLiteral("0(30) 1234");
    b.remote = true;
    b.port = 1;
    b.converter = 0;
    b.offHookTime = 45;
    b.pwc = GeheimerText("8812");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_TRUE(speicher.schreibe(&b, {a, b}));
    }
    portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
    EXPECT_EQ(speicher.leseListe(), (QList<Verbindung>{a, b}));
    EXPECT_EQ(speicher.leseAktuelle(), b);

    QSettings datei(ini(), QSettings::IniFormat);
    EXPECT_EQ(datei.value("List/Count").toString(), QStringLiteral("2"));
    EXPECT_EQ(datei.value("List/Name1").toString(), a.name);
    EXPECT_EQ(datei.value("List/ConnectionIsRemote2").toString(), QStringLiteral("-1"));
    EXPECT_EQ(datei.value("List/ConnectionIsRemote1").toString(), QStringLiteral("0"));
    EXPECT_EQ(datei.value("List/OffHookTime2").toString(), QStringLiteral("45"));
    EXPECT_EQ(datei.value("Selected/Name").toString(), QStringLiteral("Plant"));
    EXPECT_EQ(datei.value("Selected/Port").toString(), QStringLiteral("1"));
}

// What automatic reading takes from the list without showing it: the last
// entry of that name with its settings and its saved password.
TEST_F(SpeicherTest, AnEntryIsReadByNameWithItsSavedPassword) {
    Verbindung alt;
    alt.name = QStringLiteral("Plant");
    alt.port = 9;
    Verbindung lokal;
    lokal.name = QStringLiteral("Office");
    lokal.port = 3;
    lokal.converter = 7;
    lokal.additionalDelay = 120;
    lokal.pwc = GeheimerText("0");
    Verbindung modem;
    modem.name = QStringLiteral("Plant");
    modem.number = QStringLiteral("0301234567");
    modem.remote = true;
    modem.port = 1;
    modem.converter = 2;
    modem.remoteInitString = QStringLiteral("AT&F");
    modem.offHookEnabled = true;
    modem.offHookTime = 45;
    modem.pwc = GeheimerText("geheim");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_TRUE(speicher.schreibe(&lokal, {alt, lokal, modem}));
    }

    const auto p = portlist::LeseVerbindung(QStringLiteral("Plant"), ini(), passwoerter());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->port, 1);
    EXPECT_TRUE(p->remote);
    EXPECT_EQ(p->number, modem.number);
    EXPECT_EQ(p->converter, 2);
    EXPECT_EQ(p->remoteInitString, modem.remoteInitString);
    EXPECT_TRUE(p->offHookEnabled);
    EXPECT_EQ(p->offHookTime, 45);
    EXPECT_EQ(p->password, GeheimerText("geheim"));

    const auto o = portlist::LeseVerbindung(QStringLiteral("Office"), ini(), passwoerter());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->port, 3);
    EXPECT_EQ(o->additionalDelay, 120);
    EXPECT_FALSE(o->remote);
    // "0" is how an entry without a saved password is kept.
    EXPECT_TRUE(o->password.isEmpty());

    EXPECT_FALSE(portlist::LeseVerbindung(QStringLiteral("Nowhere"), ini(), passwoerter()));
}

TEST_F(SpeicherTest, APresetConnectionIsAddedOnceAndKeepsWhatIsThere) {
    // Into an empty store: the entry is added and becomes current.
    ASSERT_TRUE(portlist::TrageVerbindungEin(QStringLiteral("Demo bus"), 99, 2, ini(), passwoerter()));
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_EQ(speicher.leseListe().size(), 1);
        EXPECT_EQ(speicher.leseListe()[0].port, 99);
        EXPECT_EQ(speicher.leseListe()[0].converter, 2);
        EXPECT_FALSE(speicher.leseListe()[0].remote);
        EXPECT_EQ(speicher.leseAktuelle().name, QStringLiteral("Demo bus"));
    }
    // A second time, nothing changes.
    EXPECT_FALSE(portlist::TrageVerbindungEin(QStringLiteral("Demo bus"), 98, 3, ini(), passwoerter()));

    // Beside an existing list: appended, the current connection and its password stay.
    Verbindung eigene;
    eigene.name = QStringLiteral("Plant");
    eigene.remote = true;
    eigene.pwc = GeheimerText("8812");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_TRUE(speicher.schreibe(&eigene, {eigene}));
    }
    ASSERT_TRUE(portlist::TrageVerbindungEin(QStringLiteral("Demo bus"), 99, 2, ini(), passwoerter()));
    portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
    const QList<Verbindung> liste = speicher.leseListe();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0], eigene);
    EXPECT_EQ(liste[1].name, QStringLiteral("Demo bus"));
    EXPECT_EQ(speicher.leseAktuelle(), eigene);

    // Entries that the list could not hold are refused.
    EXPECT_FALSE(portlist::TrageVerbindungEin(QStringLiteral("  "), 99, 2, ini(), passwoerter()));
    EXPECT_FALSE(portlist::TrageVerbindungEin(QStringLiteral("Other"), 0, 2, ini(), passwoerter()));
    EXPECT_FALSE(portlist::TrageVerbindungEin(QStringLiteral("Other"), 99, 11, ini(), passwoerter()));
}

TEST_F(SpeicherTest, MissingAndDamagedValuesTakeTheDefaults) {
    schreibeDatei(ini(), "[List]\nCount=2\nName1=Only a name\nPort2=abc\nOffHookEnabled2=true\n");
    portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
    const QList<Verbindung> liste = speicher.leseListe();
    ASSERT_EQ(liste.size(), 2);
    Verbindung erwartet;
    erwartet.name = QStringLiteral("Only a name");
    EXPECT_EQ(liste[0], erwartet);
    EXPECT_EQ(liste[1].port, 2);
    EXPECT_TRUE(liste[1].offHookEnabled);
    EXPECT_EQ(speicher.leseAktuelle(), Verbindung{});

    schreibeDatei(ini(), "[List]\nCount=-4\n");
    portlist::VerbindungsSpeicher leer(ini(), passwoerter());
    EXPECT_TRUE(leer.leseListe().isEmpty());
}

TEST_F(SpeicherTest, PasswordsNeverReachTheSettingsFile) {
    Verbindung v;
    v.name = QStringLiteral("Plant");
    v.remote = true;
    v.pwc = GeheimerText("73519");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_TRUE(speicher.schreibe(&v, {v}));
        EXPECT_EQ(speicher.aktuellesPasswort(), GeheimerText("73519"));
    }
    EXPECT_FALSE(lies(ini()).contains("73519"));
    EXPECT_FALSE(lies(ini()).contains("PWC"));
    EXPECT_TRUE(lies(passwortDatei()).contains("73519"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(passwortDatei()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(SpeicherTest, ANewPasswordFileIsPrivateWhateverTheUmask) {
    // With a permissive umask a new file would be readable by others unless the store restricts it.
    const mode_t alteMaske = ::umask(022);
    const bool ok = passwoerter()->schreiben(QStringLiteral("Selected"), GeheimerText("5150"));
    ::umask(alteMaske);
    ASSERT_TRUE(ok);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(passwortDatei()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    const QStringList reste = QDir(QFileInfo(passwortDatei()).absolutePath()).entryList(QDir::Files);
    EXPECT_EQ(reste, QStringList{QStringLiteral("passwords.json")}) << "no temporary file is left behind";
}

// The copies a damaged password file was kept as, oldest name first.
QStringList beiseitegelegte(const QString& passwortDatei) {
    const QFileInfo info(passwortDatei);
    QStringList namen =
        QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    for (QString& name : namen) {
        name = info.absoluteDir().filePath(name);
    }
    return namen;
}

TEST_F(SpeicherTest, ADamagedPasswordFileIsKeptAsideReportedAndNeverWrittenOver) {
    struct Fall {
        const char* was;
        QByteArray inhalt;
    };
    const Fall faelle[] = {
        {"cut off while written", R"({"Selected": "4711", "List": "{\"Plant\":)"},
        {"not an object", R"(["4711", "8812"])"},
        {"binary junk", QByteArray("\x00\xff\x13\x37 4711", 9)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("passwords.json"));
        schreibeDatei(datei, f.inhalt);
        auto speicher = portlist::dateiPasswortSpeicher(datei);

        EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
        EXPECT_FALSE(QFileInfo::exists(datei));
        const QStringList kopien = beiseitegelegte(datei);
        ASSERT_EQ(kopien.size(), 1);
        EXPECT_EQ(lies(kopien[0]), f.inhalt);
        const QList<portlist::PasswortDateiProblem> probleme = speicher->nimmProbleme();
        ASSERT_EQ(probleme.size(), 1);
        EXPECT_EQ(probleme[0].datei, datei);
        EXPECT_EQ(probleme[0].kopie, kopien[0]);
        EXPECT_TRUE(speicher->nimmProbleme().isEmpty()) << "reported once";

        // Saving starts a new file; the kept copy stays as it was.
        ASSERT_TRUE(speicher->schreiben(QStringLiteral("Selected"), GeheimerText("1234")));
        EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")),
                  std::optional<GeheimerText>(GeheimerText("1234")));
        EXPECT_EQ(lies(kopien[0]), f.inhalt);
        EXPECT_TRUE(speicher->nimmProbleme().isEmpty());

        // Damaged again within the same second: a second copy, the first one untouched.
        schreibeDatei(datei, "{");
        EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
        const QStringList beide = beiseitegelegte(datei);
        ASSERT_EQ(beide.size(), 2);
        EXPECT_TRUE(beide.contains(kopien[0]));
        EXPECT_EQ(lies(kopien[0]), f.inhalt);
        EXPECT_EQ(speicher->nimmProbleme().size(), 1);
    }
}

TEST_F(SpeicherTest, AnEmptyPasswordFileIsNoDamage) {
    for (const QByteArray& inhalt : {QByteArray(), QByteArray(" \n")}) {
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("passwords.json"));
        schreibeDatei(datei, inhalt);
        auto speicher = portlist::dateiPasswortSpeicher(datei);
        EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
        EXPECT_TRUE(speicher->schreiben(QStringLiteral("Selected"), GeheimerText("1234")));
        EXPECT_TRUE(speicher->nimmProbleme().isEmpty());
        EXPECT_TRUE(beiseitegelegte(datei).isEmpty());
    }
}

TEST_F(SpeicherTest, APasswordFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
    // A directory in its place cannot be opened as a file, not even by root.
    ASSERT_TRUE(QDir().mkpath(passwortDatei()));
    schreibeDatei(passwortDatei() + QStringLiteral("/inside"), "kept");
    auto speicher = passwoerter();
    EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
    EXPECT_FALSE(speicher->schreiben(QStringLiteral("Selected"), GeheimerText("1234")));
    EXPECT_FALSE(speicher->loeschen(QStringLiteral("Selected")));
    EXPECT_EQ(lies(passwortDatei() + QStringLiteral("/inside")), QByteArray("kept"));
    EXPECT_TRUE(beiseitegelegte(passwortDatei()).isEmpty());
    const QList<portlist::PasswortDateiProblem> probleme = speicher->nimmProbleme();
    ASSERT_EQ(probleme.size(), 1) << "reported once, however often it is tried";
    EXPECT_EQ(probleme[0].datei, passwortDatei());
    EXPECT_TRUE(probleme[0].kopie.isEmpty());
}

TEST_F(SpeicherTest, ADamagedPasswordFileDoesNotCostTheConnectionList) {
    Verbindung v;
    v.name = QStringLiteral("Plant");
    v.remote = true;
    v.pwc = GeheimerText("8812");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        ASSERT_TRUE(speicher.schreibe(&v, {v}));
    }
    schreibeDatei(passwortDatei(), "{\"Selected\": \"88");
    portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
    const QList<portlist::PasswortDateiProblem> probleme = speicher.nimmPasswortProbleme();
    ASSERT_EQ(probleme.size(), 1);
    EXPECT_EQ(lies(probleme[0].kopie), QByteArray("{\"Selected\": \"88"));
    Verbindung ohnePasswort = v;
    ohnePasswort.pwc = GeheimerText();
    EXPECT_EQ(speicher.leseListe(), QList<Verbindung>{ohnePasswort});
    EXPECT_EQ(speicher.leseAktuelle(), ohnePasswort);
}

TEST_F(SpeicherTest, PasswordsOfAnOlderStoreAreMovedOutOfTheFile) {
    schreibeDatei(
        ini(),
        "[Selected]\nName=Plant\nPWC=4711\n[List]\nCount=2\nName1=Office\nPWC1=\nName2=Plant\nPWC2=4711\n");
    {
        portlist::VerbindungsSpeicher speicher(ini(), passwoerter());
        EXPECT_EQ(speicher.leseAktuelle().pwc, GeheimerText("4711"));
        const QList<Verbindung> liste = speicher.leseListe();
        ASSERT_EQ(liste.size(), 2);
        EXPECT_TRUE(liste[0].pwc.isEmpty());
        EXPECT_EQ(liste[1].pwc, GeheimerText("4711"));
    }
    EXPECT_FALSE(lies(ini()).contains("4711"));
    EXPECT_FALSE(lies(ini()).contains("PWC"));
    EXPECT_TRUE(lies(ini()).contains("Plant"));
}

TEST_F(SpeicherTest, ALooseOldPasswordFileIsMadePrivate) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(passwortDatei()).absolutePath()));
    schreibeDatei(passwortDatei(), R"({"Selected": "99"})");
    ::chmod(QFile::encodeName(passwortDatei()).constData(), 0644);
    EXPECT_EQ(passwoerter()->lesen(QStringLiteral("Selected")),
              std::optional<GeheimerText>(GeheimerText("99")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(passwortDatei()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

} // namespace

namespace {

TEST(KeyringSpeicher, FallsBackToThePrivateFileWhenNoKeyringAnswers) {
    const QByteArray alt = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ventolo-test-bus");
    QTemporaryDir verzeichnis;
    const QString datei = verzeichnis.filePath(QStringLiteral("passwords.json"));
    auto speicher = portlist::keyringPasswortSpeicher(datei);
    EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
    EXPECT_TRUE(speicher->schreiben(QStringLiteral("Selected"), GeheimerText("2468")));
    EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::optional<GeheimerText>(GeheimerText("2468")));
    EXPECT_TRUE(lies(datei).contains("2468"));
    EXPECT_TRUE(speicher->loeschen(QStringLiteral("Selected")));
    EXPECT_EQ(speicher->lesen(QStringLiteral("Selected")), std::nullopt);
    qputenv("DBUS_SESSION_BUS_ADDRESS", alt);
}

} // namespace

// The password file is read and written by hand (so that no Qt copy of a
// password is left unwiped); it must agree with the JSON that QJsonDocument
// wrote before and reads now, escapes and all.
TEST(GeheimeListeTest, AgreesWithQJsonDocumentBothWays) {
    const QStringList werte = {QStringLiteral("4711"),
                               QString(),
                               QStringLiteral("quote \" backslash \\ slash /"),
                               QStringLiteral("tab\tline\ncr\r\x01\x1f"),
                               QStringLiteral("Grüße ñ €"),
                               QString::fromUtf8("\xF0\x9F\x94\x91 key"),
                               QStringLiteral(R"({"Plant":"8812","Hall \"2\"":"x"})")};
    QJsonObject objekt;
    for (int i = 0; i < werte.size(); ++i) {
        objekt.insert(QStringLiteral("k%1 ä\"").arg(i), werte[i]);
    }
    // What the older version wrote, indented or compact, with non-text values beside.
    QJsonObject mitAnderen = objekt;
    mitAnderen.insert(QStringLiteral("zahl"), 12.5);
    mitAnderen.insert(QStringLiteral("tief"),
                      QJsonObject{{QStringLiteral("a"), QJsonArray{1, true, QJsonValue()}}});
    for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        const QByteArray json = QJsonDocument(mitAnderen).toJson(format);
        const std::optional<portlist::GeheimeListe> liste = portlist::LeseGeheimeListe(json);
        ASSERT_TRUE(liste) << json.toStdString();
        EXPECT_EQ(liste->size(), std::size_t(werte.size())) << "only the texts";
        for (int i = 0; i < werte.size(); ++i) {
            const GeheimerText* wert = portlist::FindeGeheimnis(*liste, QStringLiteral("k%1 ä\"").arg(i));
            ASSERT_TRUE(wert) << i;
            EXPECT_EQ(wert->alsText(), werte[i]) << i;
        }
        // Written again, QJsonDocument reads the same object.
        const GeheimerText wieder = portlist::SchreibeGeheimeListe(*liste);
        QJsonParseError fehler{};
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray(wieder.data(), wieder.size()), &fehler);
        EXPECT_EQ(fehler.error, QJsonParseError::NoError) << wieder.data();
        EXPECT_EQ(d.object(), objekt);
    }
    // \u escapes, a surrogate pair among them, as other writers put them.
    const auto l = portlist::LeseGeheimeListe(R"({"a":"\u0047r\u00fc\u00DFe \ud83d\udd11","a":"last"})");
    ASSERT_TRUE(l);
    ASSERT_EQ(l->size(), 1u) << "a name given twice counts once";
    EXPECT_EQ(l->front().second.alsText(), QStringLiteral("last"));
    const auto u = portlist::LeseGeheimeListe(R"({"a":"\u0047r\u00fc\u00DFe \ud83d\udd11"})");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->front().second.alsText(), QStringLiteral("Grüße ") + QString::fromUtf8("\xF0\x9F\x94\x91"));
}

TEST(GeheimeListeTest, RejectsWhatIsNoObjectOfTexts) {
    for (const char* json : {"", "[]", "\"x\"", "{", "{\"a\"}", "{\"a\":}", "{\"a\":\"b\"", "{\"a\":\"b\",}",
                             "{\"a\":\"b\"} x", "{\"a\":\"\\x\"}", "{\"a\":\"\\u12\"}", "{\"a\":\"\\ud83d\"}",
                             "{\"a\":\"\\udd11\"}", "{\"a\":\"line\nbreak\"}", "{\"a\":[1,}", "{a:\"b\"}"}) {
        EXPECT_FALSE(portlist::LeseGeheimeListe(json)) << json;
    }
    EXPECT_TRUE(portlist::LeseGeheimeListe(" { } "));
}
