// A save killed after QSettings created its lock file but before it wrote its
// process number into it leaves an empty "<file>.lock". The next save of any
// settings file must go through without waiting the half minute QLockFile
// gives such a lock; a hang here runs into the test's short time limit.

#include "autoread/Autoread.h"
#include "base/Einstellungen.h"

#include "portlist/Umgebung.h"

#include "ProfilOrdner.h"
#include "portlist/Speicher.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

namespace {

class VerwaisteSperre : public ProfilOrdner {
protected:
    // The empty lock a killed save leaves, made `alterSekunden` old.
    static void legeLeereSperreAn(const QString& datei, int alterSekunden) {
        QFile sperre(datei + QStringLiteral(".lock"));
        ASSERT_TRUE(sperre.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(sperre.setFileTime(QDateTime::currentDateTime().addSecs(-alterSekunden),
                                       QFileDevice::FileModificationTime));
    }
};

TEST_F(VerwaisteSperre, SpeichernGehtWeiter) {
    const QString verbindungen = ordner.filePath(QStringLiteral("profil/ConnectionsStore.ini"));
    auto passwoerter = portlist::dateiPasswortSpeicher(ordner.filePath(QStringLiteral("profil/pw.json")));

    AutoreadAuftrag a;
    a.name = QStringLiteral("Keller");
    a.logger.append({0x05212340u, 1, 0.0, 0.0});
    ASSERT_GE(FuegeAutoreadAuftragHinzu(a), 0);
    ASSERT_TRUE(SpeichereAutoreadAuftraege());

    struct Fall {
        const char* name;
        QString datei;
        std::function<bool()> speichern;
        std::function<bool()> gespeichert;
    };
    const Fall faelle[] = {
        {"settings", einstellungsDatei(),
         [] {
             return SchreibeEinstellungen(QStringLiteral("Options"), [](QSettings& s) {
                 s.setValue(QStringLiteral("Options/Legends"), QStringLiteral("0"));
             });
         },
         [] {
             return QSettings(einstellungsDatei(), QSettings::IniFormat)
                        .value(QStringLiteral("Options/Legends")) == QStringLiteral("0");
         }},
        {"connections store", verbindungen,
         [&] {
             portlist::VerbindungsSpeicher s(verbindungen, passwoerter);
             portlist::Verbindung v;
             v.name = QStringLiteral("Halle");
             return s.schreibe(&v, {v});
         },
         [&] { return portlist::VerbindungsSpeicher(verbindungen, passwoerter).leseListe().size() == 1; }},
        {"automatic-reading times", einstellungsDatei(),
         [] { return SpeichereLaufzeiten(46001.0, 46001.0, 0, 0); },
         [] {
             autoread() = {};
             return LeseAutoreadAuftraege() && autoread().auftraege[0].logger[0].letzter == 46001.0;
         }},
    };
    // A lock left long ago, and one left just now (a kill right before this save).
    for (const int alter : {60, 0}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + ", lock " + std::to_string(alter) + " s old");
            legeLeereSperreAn(f.datei, alter);
            EXPECT_TRUE(f.speichern());
            EXPECT_TRUE(f.gespeichert());
            EXPECT_FALSE(QFile::exists(f.datei + QStringLiteral(".lock")));
        }
    }
}

} // namespace
