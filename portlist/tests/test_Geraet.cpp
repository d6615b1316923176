#include <gtest/gtest.h>

#include <PtyPeer.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frm_Edit.h"
#include "portlist/Umgebung.h"

// The standard environment against the real device library, with a
// pseudo-terminal standing in for a serial port.
namespace {

class GeraetTest : public ::testing::Test {
protected:
    void SetUp() override {
        alt_ = qgetenv("DXLINK_PORTS");
        qputenv("DXLINK_PORTS", QByteArray("77=") + QByteArray::fromStdString(peer_.slavePath()) +
                                    ",78=/nonexistent/ttyVentolo");
    }
    void TearDown() override { qputenv("DXLINK_PORTS", alt_); }

    testsupport::PtyPeer peer_;
    QByteArray alt_;
};

TEST_F(GeraetTest, PortsAreListedTestedAndExplained) {
    const portlist::Umgebung u = portlist::Umgebung::standard();
    const QList<int> ports = u.suchePorts();
    EXPECT_TRUE(ports.contains(77));
    EXPECT_FALSE(ports.contains(78));
    EXPECT_GE(u.testePort(77), 0);
    EXPECT_GE(u.testePort(77), 0) << "the test closes the port again";
    const int status = u.testePort(78);
    EXPECT_LT(status, 0);
    const QString englisch = u.fehlerText(status + 4096);
    const QString deutsch = u.fehlerText(status);
    EXPECT_FALSE(englisch.isEmpty());
    EXPECT_FALSE(deutsch.isEmpty());
    EXPECT_NE(englisch, deutsch);
}

TEST_F(GeraetTest, DialogReportsAPortThatDoesNotOpen) {
    portlist::Umgebung u = portlist::Umgebung::standard();
    QStringList meldungen;
    u.warnung = [&](QWidget*, const QString&, const QString& text) { meldungen.append(text); };
    u.suchePorts = [] { return QList<int>{77, 78}; };
    portlist::Texte texte;
    portlist::frm_Edit dialog(texte, u);
    dialog.neu({});
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("txb_LocName"))->setText(QStringLiteral("Bench"));
    dialog.findChild<QComboBox*>(QStringLiteral("cmb_ComPorts"))->setCurrentIndex(1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn_Ok")), Qt::LeftButton);
    ASSERT_EQ(meldungen.size(), 1);
    const int status = portlist::Umgebung::standard().testePort(78);
    EXPECT_EQ(meldungen[0], QStringLiteral("Error %1: ").arg(status) + u.fehlerText(status + 4096));

    dialog.findChild<QComboBox*>(QStringLiteral("cmb_ComPorts"))->setCurrentIndex(0);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn_Ok")), Qt::LeftButton);
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ergebnis().port, 77);
}

} // namespace
