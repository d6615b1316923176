#pragma once

#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "autoread/Autoread.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh settings profile, English texts, German regional formats, Monday as
// the first day of the week, Berlin time, a clock that stands still and
// scripted message boxes; the job list starts empty.
class AutoreadTestProfil : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(profil_.isValid());
        setzeEinstellungsOrdner(profil_.path());
        basis_ = Sprachbasis();
        setzeSprachbasis(BasisEnglisch);
        regional_ = regionalwerte();
        setzeRegionalwerte(Regionalwerte{});
        setzeAutoreadErsterWochentag(Qt::Monday);
        setzeZeitzone(QTimeZone("Europe/Berlin"));
        praefix_ = shell().FehlerPrefix;
        shell().FehlerPrefix = QStringLiteral("Error ");
        shell().StartCountdown = 0;
        autoread() = AutoreadZustand{};
    }
    void TearDown() override {
        autoread() = AutoreadZustand{};
        shell().FehlerPrefix = praefix_;
        setzeZeitzone(QTimeZone());
        setzeRegionalwerte(regional_);
        setzeSprachbasis(basis_);
        setzeEinstellungsOrdner(QString());
    }

    static double ole(int j, int m, int t, int h = 0, int mi = 0, int s = 0) {
        return ZuOleDatum(QDate(j, m, t), QTime(h, mi, s));
    }
    static double uhrzeit(int h, int mi = 0) { return ZuOleDatum(QDate(1899, 12, 30), QTime(h, mi)); }

    // The raw text of a key of the section "Autoread"; "<missing>" when absent.
    QString gespeichert(const QString& name) const {
        QSettings s(einstellungsDatei(), QSettings::IniFormat);
        const QVariant v = s.value(QStringLiteral("Autoread/") + name);
        return v.isValid() ? v.toString() : QStringLiteral("<missing>");
    }
    void speichereRoh(const QString& name, const QString& wert) const {
        QSettings s(einstellungsDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Autoread/") + name, wert);
    }

    QTemporaryDir profil_;
    ScriptedMeldungen meldungen_;
    FakeUhr uhr_{QDateTime(QDate(2024, 1, 15), QTime(12, 0))};

private:
    std::int16_t basis_ = BasisEnglisch;
    Regionalwerte regional_;
    QString praefix_;
};
