#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <QVariantMap>

#include <mutex>

#include "autoread/AutoreadDesktop.h"
#include "base/Texte.h"

namespace {

// A session bus of the test's own (dbus-daemon), so that no desktop of the
// machine is touched.
class EigenerSitzungsbus {
public:
    EigenerSitzungsbus() {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        if (daemon_.waitForReadyRead(10000)) {
            adresse = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~EigenerSitzungsbus() {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    QString adresse;

private:
    QProcess daemon_;
};

// The desktop's notification service as the test sees it: it records each
// Notify call and answers with an id. It runs on a thread of its own, as the
// channel waits for the answer.
class Benachrichtigungsdienst : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        {
            std::lock_guard<std::mutex> l(sperre);
            aufrufe.push_back(m);
        }
        bus.send(m.createReply(QVariant::fromValue(7U)));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
    std::vector<QDBusMessage> erhalten() {
        std::lock_guard<std::mutex> l(sperre);
        return aufrufe;
    }

private:
    std::mutex sperre;
    std::vector<QDBusMessage> aufrufe;
};

class DesktopBenachrichtigung : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
        faden.start();
        dienst.moveToThread(&faden);
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("dienst"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kunde"));
        faden.quit();
        faden.wait();
    }
    // The service appears on the bus under its well-known name.
    void dienstAnmelden() {
        QDBusConnection d = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("dienst"));
        ASSERT_TRUE(d.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &dienst));
        ASSERT_TRUE(d.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    EigenerSitzungsbus bus;
    QThread faden;
    Benachrichtigungsdienst dienst;
};

AutoreadMeldung ueberschreitung() {
    AutoreadMeldung m;
    m.schluessel = QStringLiteral("00254321/1/upper/2026-12-14T10:30:00");
    m.betreff = QStringLiteral("Alarm limit exceeded - 00254321");
    m.text = QStringLiteral("Logger 00254321, series Kuehlraum: above the upper limit of 5.0 °C.");
    return m;
}

TEST_F(DesktopBenachrichtigung, TheServiceGetsTitleAndTextAsACriticalNotificationThatStays) {
    dienstAnmelden();
    DesktopKanal kanal(QDBusConnection::connectToBus(bus.adresse, QStringLiteral("kunde")));
    QString fehler;
    ASSERT_TRUE(kanal.sende(ueberschreitung(), fehler)) << fehler.toStdString();

    const std::vector<QDBusMessage> aufrufe = dienst.erhalten();
    ASSERT_EQ(aufrufe.size(), 1U);
    EXPECT_EQ(aufrufe[0].member(), QStringLiteral("Notify"));
    EXPECT_EQ(aufrufe[0].interface(), QStringLiteral("org.freedesktop.Notifications"));
    const QList<QVariant> a = aufrufe[0].arguments();
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), QStringLiteral("Ventolo"));
    EXPECT_EQ(a[3].toString(), ueberschreitung().betreff);
    EXPECT_EQ(a[4].toString(), ueberschreitung().text);
    EXPECT_EQ(a[7].toInt(), 0) << "stays until the user has seen it";
}

TEST_F(DesktopBenachrichtigung, WithoutTheServiceTheDeliveryFailsWithItsReason) {
    DesktopKanal kanal(QDBusConnection::connectToBus(bus.adresse, QStringLiteral("kunde")));
    QString fehler;
    EXPECT_FALSE(kanal.sende(ueberschreitung(), fehler));
    EXPECT_TRUE(fehler.startsWith(LadeText(566).section(QStringLiteral("%1"), 0, 0))) << fehler.toStdString();
    EXPECT_TRUE(dienst.erhalten().empty());
}

// Only the running program shows desktop notifications; ventolo-cli has
// nobody to show them to.
TEST(DesktopKanalWahl, OnlyTheProgramAddsTheDesktop) {
    BenachrichtigungsEinstellungen e;
    e.desktop = true;
    const auto namen = [](const std::vector<std::unique_ptr<BenachrichtigungsKanal>>& k) {
        QStringList n;
        for (const auto& kanal : k) {
            n << kanal->name();
        }
        return n;
    };
    EXPECT_EQ(namen(KanaeleAusEinstellungen(e, true)), QStringList{QStringLiteral("desktop")});
    EXPECT_TRUE(namen(KanaeleAusEinstellungen(e, false)).isEmpty());
    e.desktop = false;
    EXPECT_TRUE(namen(KanaeleAusEinstellungen(e, true)).isEmpty());
}

} // namespace
