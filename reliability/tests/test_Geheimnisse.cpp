// The modem password is kept only in its private store: after a session that
// stores it, dials with it, changes it and dials with the new one (protocol
// logging and the debug file on), neither password is in any other file of
// the configuration, state and data folders, and neither is left in the
// program's memory once the connection is closed and the stores are gone,
// which is what a core dump would show.
//
// The simulated remote site runs in a child process, so that its own copy of
// the passwords is not in the memory that is searched.

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"

#include "portlist/Umgebung.h"
#include "sicher/GeheimerText.h"

#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "dxlink32.h"
#include "dxsim/Simulator.h"
#include "portlist/Speicher.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int16_t Port = 86;
const QString Nummer1 = QStringLiteral("0301111111");
const QString Nummer2 = QStringLiteral("0302222222");

// Kept in halves so that the binary itself does not hold them whole; put
// together in wiped buffers, so that the test leaves no copy of its own.
struct Haelften {
    const char* vorne;
    const char* hinten;
};
constexpr Haelften Passwort1{"Kw7qR", "uL2xv"};
constexpr Haelften Passwort2{"Zt9mP", "eH4sj"};

GeheimerText zusammen(const Haelften& h) {
    GeheimerText t = GeheimerText::mitGroesse(qsizetype(std::strlen(h.vorne) + std::strlen(h.hinten)));
    std::memcpy(t.schreibbar(), h.vorne, std::strlen(h.vorne));
    std::memcpy(t.schreibbar() + std::strlen(h.vorne), h.hinten, std::strlen(h.hinten));
    return t;
}
GeheimerText passwort1() {
    return zusammen(Passwort1);
}
GeheimerText passwort2() {
    return zusammen(Passwort2);
}

// The password as UTF-16, the form of a Qt text (the passwords are ASCII).
GeheimerText breit(const GeheimerText& p) {
    GeheimerText b = GeheimerText::mitGroesse(p.size() * 2);
    for (qsizetype i = 0; i < p.size(); ++i)
        b.schreibbar()[2 * i] = p.data()[i];
    return b;
}

// Single-byte or UTF-16.
bool enthaelt(const QByteArray& daten, const GeheimerText& p) {
    return daten.contains(p.ansicht()) || daten.contains(breit(p).ansicht());
}

// Occurrences of a byte pattern in the process's own writable memory (its
// data, heap and stacks), region by region as a core dump would hold them.
// The pattern is given as two halves, so that the search itself leaves no
// whole copy anywhere but in `ganz`, which is skipped; what is read is wiped
// before it is released.
int imSpeicher(QByteArrayView vorne, QByteArrayView hinten) {
    static char ganz[64];
    const std::size_t laenge = std::size_t(vorne.size() + hinten.size());
    if (laenge >= sizeof ganz)
        return -1;
    std::memcpy(ganz, vorne.data(), std::size_t(vorne.size()));
    std::memcpy(ganz + vorne.size(), hinten.data(), std::size_t(hinten.size()));
    const QByteArrayView gesucht(ganz, qsizetype(laenge));
    std::ifstream maps("/proc/self/maps");
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    if (mem < 0)
        return -1;
    int treffer = 0;
    std::string zeile;
    while (std::getline(maps, zeile)) {
        std::istringstream z(zeile);
        std::string bereich, rechte;
        z >> bereich >> rechte;
        if (rechte.size() < 2 || rechte[0] != 'r' || rechte[1] != 'w' ||
            zeile.find("[vvar]") != std::string::npos)
            continue;
        const auto strich = bereich.find('-');
        const unsigned long von = std::stoul(bereich.substr(0, strich), nullptr, 16);
        const unsigned long bis = std::stoul(bereich.substr(strich + 1), nullptr, 16);
        QByteArray block(qsizetype(bis - von), '\0');
        const ssize_t n = ::pread(mem, block.data(), size_t(block.size()), off_t(von));
        if (n <= 0)
            continue;
        block.truncate(n);
        for (qsizetype at = block.indexOf(gesucht); at >= 0; at = block.indexOf(gesucht, at + 1)) {
            if (von + static_cast<unsigned long>(at) == reinterpret_cast<unsigned long>(ganz))
                continue;
            ++treffer;
            if (std::getenv("VENTOLO_FUNDSTELLEN"))
                std::printf("  at %llx in %s: %s\n",
                            static_cast<unsigned long long>(von + static_cast<unsigned long>(at)),
                            zeile.c_str(),
                            block.mid(std::max<qsizetype>(0, at - 24), 64).toHex(' ').constData());
        }
        WischeText(block);
    }
    ::close(mem);
    WischeSpeicher(ganz, sizeof ganz);
    return treffer;
}

// Copies of a password in memory: single-byte (as the library and files get
// it) and UTF-16 (as a Qt text holds it); `zeilenende` searches the library's
// form with the carriage return it appends. Only halves exist outside the
// searcher's own skipped buffer while it searches.
struct Kopien {
    int einzeln = 0, breit = 0;
};
Kopien imSpeicher(const Haelften& h, bool zeilenende = false) {
    const std::string vorne = h.vorne;
    const std::string hinten = h.hinten;
    if (zeilenende)
        return {imSpeicher(QByteArrayView(vorne), QByteArrayView(hinten + "\r")), 0};
    const auto weit = [](const std::string& t) {
        std::string w;
        for (const char c : t)
            w += std::string{c, '\0'};
        return w;
    };
    return {imSpeicher(QByteArrayView(vorne), QByteArrayView(hinten)),
            imSpeicher(QByteArrayView(weit(vorne)), QByteArrayView(weit(hinten)))};
}

class Geheimnisse : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profil.isValid());
        for (const char* o : {"config", "state", "data", "home"})
            ASSERT_TRUE(QDir().mkpath(profil.filePath(QString::fromLatin1(o))));
        setenv("XDG_CONFIG_HOME", qPrintable(profil.filePath(QStringLiteral("config"))), 1);
        setenv("XDG_STATE_HOME", qPrintable(profil.filePath(QStringLiteral("state"))), 1);
        setenv("XDG_DATA_HOME", qPrintable(profil.filePath(QStringLiteral("data"))), 1);
        setenv("HOME", qPrintable(profil.filePath(QStringLiteral("home"))), 1);
        setzeEinstellungsOrdner(profil.filePath(QStringLiteral("config/Ventolo")));
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        starteGegenstelle();
    }

    void TearDown() override {
        VerbindungSchliessen();
        if (gegenstelle > 0) {
            kill(gegenstelle, SIGKILL);
            waitpid(gegenstelle, nullptr, 0);
        }
        unsetenv("DXLINK_PORTS");
        VerbindungsZustandZuruecksetzen();
    }

    // The remote site in a child process; its terminal's path comes back through a pipe.
    void starteGegenstelle() {
        int rohr[2];
        ASSERT_EQ(pipe(rohr), 0);
        gegenstelle = fork();
        ASSERT_GE(gegenstelle, 0);
        if (gegenstelle == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dxsim::Scenario s;
            s.converter = 2;
            s.latencyMs = 0;
            dxsim::ModemConfig m;
            m.connectDelayMs = 50;
            m.numbers[Nummer1.toStdString()] = {true, dxsim::PasswordPrompt::Long, passwort1().data()};
            m.numbers[Nummer2.toStdString()] = {true, dxsim::PasswordPrompt::Long, passwort2().data()};
            s.modem = m;
            dxsim::LoggerConfig l;
            l.id = 0x05212345;
            l.address = 1;
            s.loggers = {l};
            dxsim::Simulator sim(s);
            std::string fehler;
            const std::string pfad = sim.start(&fehler) ? sim.slavePath() : std::string();
            (void)!write(rohr[1], pfad.c_str(), pfad.size() + 1);
            for (;;)
                pause();
        }
        close(rohr[1]);
        char pfad[256] = {};
        ASSERT_GT(read(rohr[0], pfad, sizeof pfad - 1), 1);
        close(rohr[0]);
        setenv("DXLINK_PORTS", (std::to_string(Port) + "=" + pfad).c_str(), 1);
    }

    RemoteParameter parameter(const QString& nummer, portlist::VerbindungsSpeicher& speicher) {
        RemoteParameter p;
        p.port = Port;
        p.wandler = 2;
        p.telefonnummer = nummer;
        p.name = QStringLiteral("Pumpwerk");
        p.meldungenZeigen = false;
        p.passwort.lesen = [&speicher] { return speicher.aktuellesPasswort(); };
        p.passwort.schreiben = [&speicher](const GeheimerText& t) {
            portlist::Verbindung v = speicher.leseAktuelle();
            v.pwc = t;
            speicher.schreibeAktuelle(v);
        };
        return p;
    }

    // Every file of the profile that holds a password, apart from the private store.
    QStringList dateienMitPasswort() {
        QStringList gefunden;
        QDirIterator it(profil.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            QFile f(datei);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QByteArray b = f.readAll();
            alleDateien << QDir(profil.path()).relativeFilePath(datei);
            if (datei != passwortDatei && (enthaelt(b, passwort1()) || enthaelt(b, passwort2())))
                gefunden << datei;
            WischeText(b);
        }
        return gefunden;
    }

    Startzustand startzustand{&VerbindungsZustandZuruecksetzen};
    QTemporaryDir profil;
    pid_t gegenstelle = -1;
    ScriptedMeldungen meldungen;
    QString passwortDatei;
    QStringList alleDateien;
};

TEST_F(Geheimnisse, PasswortNurImPrivatenSpeicher) {
    // The library's record for this thread, then its telegram log and debug file on.
    ASSERT_GE(DXOpenCom(Port, 9600, 2), 0);
    DXCloseCom();
    ActivateSysInitProtocolLogging(1, 1, DXLINK32_LOGGING_ENABLE_CODE, nullptr, 0);

    passwortDatei = portlist::VerbindungsSpeicher::standardPasswortPfad();
    {
        portlist::VerbindungsSpeicher speicher(portlist::VerbindungsSpeicher::standardPfad(),
                                               portlist::dateiPasswortSpeicher(passwortDatei));
        // Stored with the connection entry.
        portlist::Verbindung v;
        v.name = QStringLiteral("Pumpwerk");
        v.number = Nummer1;
        v.remote = true;
        v.port = Port;
        v.converter = 2;
        v.pwc = passwort1();
        ASSERT_TRUE(speicher.schreibeAktuelle(v));

        // Used: the saved password logs in.
        RemoteParameter p = parameter(Nummer1, speicher);
        p.gespeichertesPasswort = true;
        ASSERT_GE(VerbindungOeffnenRemote(p), 0);
        std::int16_t achtung = 0;
        double wert = 0;
        std::int32_t zahl = 0;
        EXPECT_GE(DXTransmit(1, 254, &achtung, &wert, &zahl), 0) << "a telegram over the line, for the log";
        VerbindungSchliessen();

        // Changed: the site asks, the dialog sends the new one and saves it.
        setzePasswortAbfrage(
            [](const PasswortZugang& zugang) { return PasswortEingeben(passwort2(), true, zugang) == 0; });
        ASSERT_GE(VerbindungOeffnenRemote(parameter(Nummer2, speicher)), 0);
        EXPECT_TRUE(speicher.aktuellesPasswort() == passwort2());
        VerbindungSchliessen();
        setzePasswortAbfrage({});
        SpeichereOptionen();
    }

    const QStringList mitPasswort = dateienMitPasswort();
    std::printf("files of the profile after the session:\n");
    for (const QString& d : alleDateien)
        std::printf("  %s\n", qPrintable(d));
    EXPECT_TRUE(mitPasswort.isEmpty()) << qPrintable(mitPasswort.join(QStringLiteral(", ")));
    EXPECT_TRUE(alleDateien.contains(QStringLiteral("state/ventolo/Debug.TXT")) ||
                alleDateien.filter(QStringLiteral("state/")).size() > 0)
        << "the library's diagnostic files were written";

    // The private store is readable by the user alone.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(passwortDatei).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // What is left in memory once everything is closed. The library gets the
    // password with a carriage return appended (its buffers and the buffer
    // the program hands it); bare copies are the program's own texts: the
    // store's, its reader's and those on the way to the library. All of them
    // travel in buffers that are wiped when released, so none may be left.
    const Kopien bibliothek1 = imSpeicher(Passwort1, true);
    const Kopien bibliothek2 = imSpeicher(Passwort2, true);
    const Kopien programm1 = imSpeicher(Passwort1);
    const Kopien programm2 = imSpeicher(Passwort2);
    std::printf(
        "copies left in memory after the session: with the line end (library and its buffer) %d + %d, "
        "single-byte in all %d + %d, UTF-16 %d + %d\n",
        bibliothek1.einzeln, bibliothek2.einzeln, programm1.einzeln, programm2.einzeln, programm1.breit,
        programm2.breit);
    EXPECT_EQ(bibliothek1.einzeln + bibliothek2.einzeln, 0);
    EXPECT_EQ(programm1.einzeln + programm2.einzeln, 0);
    EXPECT_EQ(programm1.breit + programm2.breit, 0);

    // On request the same in a real core dump (gcore), searched as a file.
    if (const char* kern = std::getenv("VENTOLO_KERNDATEI"); kern && *kern) {
        const std::string befehl =
            "gcore -o " + std::string(kern) + " " + std::to_string(getpid()) + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(befehl.c_str()), 0) << befehl;
        QFile f(QString::fromLocal8Bit(kern) + u'.' + QString::number(getpid()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        QByteArray kernInhalt = f.readAll();
        const auto zaehle = [&](QByteArrayView g) {
            int n = 0;
            for (qsizetype at = kernInhalt.indexOf(g); at >= 0; at = kernInhalt.indexOf(g, at + 1))
                ++n;
            return n;
        };
        const int einzeln = zaehle(passwort1().ansicht()) + zaehle(passwort2().ansicht());
        const int utf16 = zaehle(breit(passwort1()).ansicht()) + zaehle(breit(passwort2()).ansicht());
        std::printf("core dump (%lld bytes): single-byte %d, UTF-16 %d\n",
                    static_cast<long long>(kernInhalt.size()), einzeln, utf16);
        WischeText(kernInhalt);
        EXPECT_EQ(einzeln, 0);
        EXPECT_EQ(utf16, 0);
    }
}

} // namespace
