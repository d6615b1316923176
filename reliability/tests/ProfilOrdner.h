#pragma once

#include "autoread/Autoread.h"
#include "base/Einstellungen.h"

#include "ScriptedMeldungen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// A fresh settings profile in a temporary folder and scripted message boxes;
// the automatic-reading state the test left is reset afterwards.
class ProfilOrdner : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
        QDir().mkpath(einstellungsOrdner());
    }
    void TearDown() override {
        setzeEinstellungsOrdner(QString());
        AutoreadZustandZuruecksetzen();
    }

    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
};
