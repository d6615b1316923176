#pragma once

#include "AutoreadTestProfil.h"
#include "base/Globales.h"

#include <QWidget>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A control of a dialog by its object name; fails the test when it is missing.
template <typename T> T* kind(const QWidget& dialog, const QString& name) {
    T* w = dialog.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// The test profile plus a connection that is not in use.
class AutoreadDialogTest : public AutoreadTestProfil {
protected:
    void SetUp() override {
        AutoreadTestProfil::SetUp();
        verbindung().VerbindungOffen = false;
    }
    void TearDown() override {
        verbindung().VerbindungOffen = false;
        AutoreadTestProfil::TearDown();
    }

    // A job in memory with loggers 0x10000000 + k.
    static AutoreadAuftrag auftrag(const QString& name, int logger = 1) {
        AutoreadAuftrag a;
        a.name = name;
        a.anschluss = QStringLiteral("Lab");
        a.datei = QStringLiteral("/data/") + name;
        a.zyklus = ZyklusTaeglich;
        a.zyklusZeit = uhrzeit(6);
        for (int k = 0; k < logger; ++k) {
            AutoreadLoggerEintrag l;
            l.id = 0x10000000u + static_cast<std::uint32_t>(k);
            l.adresse = k + 1;
            a.logger << l;
        }
        return a;
    }
};
