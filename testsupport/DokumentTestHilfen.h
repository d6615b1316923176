#pragma once

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "documents/DokumentTexte.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

// A byte image built field by field at fixed offsets, little-endian by
// explicit shifts: the expected files of the tests are written from the
// layout tables with this, never by the program's writer.
class Bytes {
public:
    explicit Bytes(qsizetype groesse = 0) : b_(groesse, '\0') {}

    void i8(qint64 pos, int v) { platz(pos, 1)[0] = static_cast<char>(v & 0xFF); }
    void i16(qint64 pos, std::int32_t v) {
        char* p = platz(pos, 2);
        for (int i = 0; i < 2; ++i) {
            p[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        }
    }
    void i32(qint64 pos, std::int64_t v) {
        char* p = platz(pos, 4);
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
        }
    }
    void f64(qint64 pos, double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        char* p = platz(pos, 8);
        for (int i = 0; i < 8; ++i) {
            p[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        }
    }
    void text(qint64 pos, const QByteArray& t) {
        if (!t.isEmpty()) {
            std::memcpy(platz(pos, t.size()), t.constData(), static_cast<std::size_t>(t.size()));
        }
    }
    // The text cut or padded with blanks to laenge.
    void feld(qint64 pos, QByteArray t, qsizetype laenge) {
        t.truncate(laenge);
        t.append(QByteArray(laenge - t.size(), ' '));
        text(pos, t);
    }
    void anhaengen(const QByteArray& t) { b_.append(t); }
    qsizetype groesse() const { return b_.size(); }
    const QByteArray& bytes() const { return b_; }

private:
    char* platz(qint64 pos, qint64 n) {
        if (b_.size() < pos + n) {
            b_.resize(pos + n, '\0');
        }
        return b_.data() + pos;
    }
    QByteArray b_;
};

// Text lookups that tell codes and languages apart: unit 1 is "°C" in every
// language, unit 7 is "Stunden" in German and "hours" in English, every other
// unit "U<language offset>/<code>"; kinds "M<language offset>/<code>"; types
// "T" + the ID in hexadecimal; error values "F" + the value.
inline DokumentTexte testTexte() {
    DokumentTexte t;
    t.einheit = [](int code) {
        const int sprache = (code / 4096) * 4096;
        const int basis = code % 4096;
        if (basis == 1) {
            return QStringLiteral("°C");
        }
        if (basis == 7) {
            return sprache == 0 ? QStringLiteral("Stunden") : QStringLiteral("hours");
        }
        return QStringLiteral("U%1/%2").arg(sprache).arg(basis);
    };
    t.messart = [](int code) {
        const int sprache = (code / 4096) * 4096;
        return QStringLiteral("M%1/%2").arg(sprache).arg(code % 4096);
    };
    t.loggerTyp = [](std::uint32_t id) { return QStringLiteral("T%1").arg(id, 0, 16); };
    t.fehler = [](double wert) { return QStringLiteral("F%1").arg(wert, 0, 'f', 0); };
    return t;
}

// English texts (library offset 4096), the test lookups and a "." decimal
// sign for the length of a test; everything put back afterwards.
class SpracheUndTexte {
public:
    SpracheUndTexte() : basis_(Sprachbasis()), bibliothek_(Bibliothekssprache()), regional_(regionalwerte()) {
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        Regionalwerte r = regional_;
        r.sDecimal = QStringLiteral(".");
        setzeRegionalwerte(r);
        setzeDokumentTexte(testTexte());
    }
    ~SpracheUndTexte() {
        setzeSprachbasis(basis_);
        setzeBibliothekssprache(bibliothek_);
        setzeRegionalwerte(regional_);
        setzeDokumentTexte({});
    }

private:
    std::int16_t basis_;
    std::int16_t bibliothek_;
    Regionalwerte regional_;
};
