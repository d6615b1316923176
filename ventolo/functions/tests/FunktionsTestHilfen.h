#pragma once

#include "base/Texte.h"
#include "documents/DokumentTexte.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

// English texts, and device-library lookups that show which code they were
// asked for, so a wrong code or a missing language offset is visible.
class EnglischeTexte : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        DokumentTexte t;
        t.einheit = [](int code) { return QStringLiteral("U%1").arg(code); };
        t.messart = [](int code) { return QStringLiteral("K%1").arg(code); };
        t.fehler = [](double wert) { return QStringLiteral("E%1").arg(static_cast<qint64>(wert)); };
        setzeDokumentTexte(t);
    }
    void TearDown() override { setzeBibliotheksTexte(); }
};
