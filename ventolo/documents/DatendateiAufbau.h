#pragma once

// The layout of the program's data files (.pv1 of loggers and of derived series,
// the old .pvf): field positions, the blocks both kinds share, and reading and
// writing them. Only the file readers and writers of this folder include it.

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "documents/AtomareDatei.h"
#include "documents/Datendatei.h"
#include "documents/DokumentTexte.h"
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace pv1 {

inline const QByteArray kLoggerKopf = QByteArrayLiteral("Orvath PelvarFormat-Datei");
inline const QByteArray kFunktionKopf = QByteArrayLiteral("Orvath PelvarFormat-Funktion-Datei");
inline const QByteArray kAltKopf = QByteArrayLiteral("PVF V1.0");

constexpr qint64 kKopfLaenge = 50;
constexpr qint64 kVersion = 50;
constexpr qint64 kKommentarPosition = 99;
constexpr qint64 kKommentarLaenge = 103;
constexpr qint64 kSerien = 999;
constexpr qint64 kID = 1003;
constexpr qint64 kProgVersion = 1007;
constexpr qint64 kProgKennung = 1015;
constexpr qint64 kBezeichner = 1023;
constexpr qint64 kSpeicherart = 1025;
constexpr qint64 kKanalBlock = 1069; // + 30 * i
constexpr qint64 kAlarmBlock = 1469; // + 30 * i
constexpr qint64 kSerien2 = 1999;
constexpr qint64 kDatensaetze = 2003;
constexpr qint64 kReserve = 2007;
constexpr qint64 kZyklus = 2011;
constexpr qint64 kEinheitSerie = 1999; // + 100 * i
constexpr qint64 kNameSerie = 2003;    // + 100 * i
constexpr qint64 kStart = 3999;
constexpr qint64 kWerte = 4007;
constexpr qint64 kNamenLaenge = 40;
constexpr qint64 kErweitertAbstand = 100;
constexpr qint64 kErweitertLaenge = 72;
constexpr char kEnde = 0x04;

inline bool endetAufPvf(const QString& pfad) {
    return pfad.right(4).compare(QStringLiteral(".PVF"), Qt::CaseInsensitive) == 0;
}

// ---- Writing ------------------------------------------------------------------------------

// The fixed part as a zeroed block that fields are put into.
class FesterTeil {
public:
    FesterTeil() : d_(static_cast<qsizetype>(kWerte), '\0') {}
    template <class T> void setze(qint64 pos, T wert) {
        const T le = qToLittleEndian(wert);
        std::memcpy(d_.data() + pos, &le, sizeof(T));
    }
    void setzeDouble(qint64 pos, double wert) {
        quint64 bits = 0;
        std::memcpy(&bits, &wert, sizeof bits);
        setze<quint64>(pos, bits);
    }
    void setzeFlag(qint64 pos, bool wert) { setze<qint16>(pos, wert ? -1 : 0); }
    void setzeText(qint64 pos, const QByteArray& text) {
        std::memcpy(d_.data() + pos, text.constData(), static_cast<std::size_t>(text.size()));
    }
    const QByteArray& bytes() const { return d_; }

private:
    QByteArray d_;
};

inline QByteArray aufgefuellt(QByteArray text, qsizetype laenge) {
    text.truncate(laenge);
    if (text.size() < laenge) {
        text.append(QByteArray(laenge - text.size(), ' '));
    }
    return text;
}

template <class T> void haenge(QByteArray& b, T wert) {
    const T le = qToLittleEndian(wert);
    b.append(reinterpret_cast<const char*>(&le), sizeof(T));
}

inline void haengeDouble(QByteArray& b, double wert) {
    quint64 bits = 0;
    std::memcpy(&bits, &wert, sizeof bits);
    haenge<quint64>(b, bits);
}

// Writes the values record by record, with the progress steps of the file
// format (every round(N / 100) records). The document keeps its values in the
// file's order, so on a little-endian machine each piece between two steps
// goes out straight from memory.
inline bool schreibeWerte(const std::vector<double>& werte, std::int32_t serien, std::int32_t datensaetze,
                          const Ausgabe& ausgabe, const Fortschritt& fortschritt) {
    const auto s = static_cast<std::size_t>(serien);
    const std::int32_t schritt = static_cast<std::int32_t>(std::floor(datensaetze / 100.0 + 0.5));
    // Pieces of about a mebibyte at least, so that small steps do not mean small writes.
    const std::int32_t mindestens =
        static_cast<std::int32_t>(std::max<std::size_t>(1, (1 << 20) / (8 * std::max<std::size_t>(s, 1))));
    std::vector<char> umgedreht;
    std::int32_t j = 0;
    while (j < datensaetze) {
        std::int32_t bis = datensaetze;
        if (schritt > 0) {
            // The next step at or after j + mindestens records.
            const std::int32_t ziel = std::min(datensaetze, j + mindestens);
            bis = std::min(datensaetze, (ziel + schritt - 1) / schritt * schritt);
        }
        const double* von = werte.data() + static_cast<std::size_t>(j) * s;
        const std::size_t anzahl = static_cast<std::size_t>(bis - j) * s;
        const char* bytes = reinterpret_cast<const char*>(von);
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            umgedreht.resize(anzahl * 8);
            for (std::size_t i = 0; i < anzahl; ++i) {
                quint64 bits = 0;
                std::memcpy(&bits, von + i, sizeof bits);
                qToLittleEndian(bits, umgedreht.data() + 8 * i);
            }
            bytes = umgedreht.data();
        }
        if (anzahl > 0 && !ausgabe(bytes, anzahl * 8)) {
            return false;
        }
        if (fortschritt && schritt > 0) {
            // Every step passed in this piece, as record by record would have.
            for (std::int32_t k = (j / schritt + 1) * schritt; k <= bis; k += schritt) {
                fortschritt(static_cast<int>(100.0 * k / datensaetze));
            }
        }
        j = bis;
    }
    return true;
}

// Comment (a blank when empty) + 0x04, name length, name + 0x04.
inline QByteArray variablerAnfang(const QByteArray& kommentar, const QByteArray& name) {
    QByteArray b = kommentar.isEmpty() ? QByteArray(" ") : kommentar;
    b.append(kEnde);
    haenge<qint16>(b, static_cast<qint16>(name.size()));
    b.append(name);
    b.append(kEnde);
    return b;
}

// The comment in the file's code page; the bytes that end it on reading
// cannot stand inside it.
inline QByteArray kommentarBytes(const QString& kommentar, AnsiCodepage seite) {
    QByteArray b = ZuAnsi(kommentar, seite);
    b.replace(kEnde, '?').replace('\0', '?');
    return b;
}

inline DateiFehler schreibfehler() {
    return dateiFehler(FehlerEaGeraet);
}

// ---- Reading --------------------------------------------------------------------------------

// Bounds-checked reads: anything outside the file sets the error flag and
// gives zeros, so a damaged file never reads past its end.
class Leser {
public:
    explicit Leser(QByteArrayView d) : d_(d) {}
    qint64 groesse() const { return d_.size(); }
    bool fehler() const { return fehler_; }
    bool passt(qint64 pos, qint64 laenge) {
        if (pos < 0 || laenge < 0 || pos > d_.size() || laenge > d_.size() - pos) {
            fehler_ = true;
            return false;
        }
        return true;
    }
    template <class T> T lese(qint64 pos) {
        if (!passt(pos, sizeof(T))) {
            return T{};
        }
        T wert{};
        std::memcpy(&wert, d_.data() + pos, sizeof(T));
        return qFromLittleEndian(wert);
    }
    double leseDouble(qint64 pos) {
        const quint64 bits = lese<quint64>(pos);
        double wert = 0.0;
        std::memcpy(&wert, &bits, sizeof wert);
        return wert;
    }
    bool leseFlag(qint64 pos) { return lese<qint16>(pos) != 0; }
    QByteArrayView bytes(qint64 pos, qint64 laenge) {
        if (!passt(pos, laenge)) {
            return {};
        }
        return d_.sliced(pos, laenge);
    }
    // Bytes from pos up to a 0x04 or 0x00 byte or the end of the file.
    QByteArrayView bisEnde(qint64 pos, qint64* ende) {
        if (!passt(pos, 0)) {
            *ende = pos;
            return {};
        }
        qint64 i = pos;
        while (i < d_.size() && d_[i] != kEnde && d_[i] != '\0') {
            ++i;
        }
        *ende = i;
        return d_.sliced(pos, i - pos);
    }

private:
    QByteArrayView d_;
    bool fehler_ = false;
};

inline QString ohneEndLeerzeichen(QString text) {
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == QLatin1Char(' ')) {
        --ende;
    }
    text.truncate(ende);
    return text;
}

// A fixed-width text field ends at its first NUL byte.
inline QString feldText(QByteArrayView roh, AnsiCodepage seite) {
    const qsizetype nul = roh.indexOf('\0');
    return AusAnsi(nul < 0 ? roh : roh.first(nul), seite);
}

inline LeseErgebnis alsFehler(int nummer) {
    LeseErgebnis e;
    e.fehler = dateiFehler(nummer);
    return e;
}

inline LeseErgebnis alsText(int nummer) {
    LeseErgebnis e;
    e.textNummer = nummer;
    return e;
}

inline void meldeFortschritt(const Fortschritt& fortschritt, std::int32_t j, std::int32_t n,
                             std::int32_t schritt) {
    if (fortschritt && schritt > 0 && j % schritt == 0) {
        fortschritt(static_cast<int>(100.0 * j / n));
    }
}

// Header fields both kinds of data file share.
struct GemeinsamerKopf {
    std::int32_t version = 0;
    std::int32_t kommentarPosition = 0;
    DatenKopf kopf;
};

// Version, comment position, S, N, reserve, interval, start, with every count
// checked: S within the fixed part, N and S x N within the file.
inline LeseErgebnis leseGemeinsamenKopf(Leser& l, GemeinsamerKopf& g) {
    if (l.groesse() < kWerte) {
        return alsFehler(FehlerDateiende);
    }
    g.version = l.lese<qint32>(kVersion);
    if (g.version > DatenDateiVersion) {
        return alsText(724);
    }
    g.kommentarPosition = l.lese<qint32>(kKommentarPosition);
    g.kopf.P_Daten_Serien = l.lese<qint32>(kSerien);
    g.kopf.P_Daten_Datensaetze = l.lese<qint32>(kDatensaetze);
    g.kopf.DatenReserve = l.lese<qint16>(kReserve);
    g.kopf.P_Daten_Zyklus = l.lese<qint32>(kZyklus);
    g.kopf.DatenStart = l.leseDouble(kStart);
    const std::int32_t s = g.kopf.P_Daten_Serien;
    const std::int32_t n = g.kopf.P_Daten_Datensaetze;
    if (s < 0 || s > MaxDateiSerien || n < 0) {
        return alsText(724);
    }
    const qint64 werteBytes = 8LL * s * n;
    if (werteBytes > l.groesse() - kWerte) {
        return alsFehler(FehlerDateiende);
    }
    if (s == 0) {
        // Without series there are no records; a count here is not backed by
        // any bytes of the file and must not size the document.
        g.kopf.P_Daten_Datensaetze = 0;
    }
    return {};
}

// Values of record j (1..N), series 1..S, rounded to 8 places.
inline void leseWerte(Leser& l, std::int32_t s, std::int32_t n, std::vector<double>& ziel,
                      const Fortschritt& fortschritt) {
    const std::int32_t schritt = static_cast<std::int32_t>(std::floor(n / 100.0 + 0.5));
    const std::size_t anzahl = static_cast<std::size_t>(s) * static_cast<std::size_t>(n);
    ziel.resize(anzahl);
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t k = 0; k < s; ++k) {
            const std::size_t i =
                static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(s) + static_cast<std::size_t>(k);
            ziel[i] = RundeAchtStellen(l.leseDouble(kWerte + 8 * static_cast<qint64>(i)));
        }
        meldeFortschritt(fortschritt, j, n, schritt);
    }
}

// The values straight in the buffer that holds the whole file: each value
// moves from its place in the file to its place in the array, both in the
// same memory, so a large file is never held twice. The values lie after the
// fixed part, so every value is read before its bytes are overwritten.
inline std::vector<double> werteImPuffer(std::vector<double>&& puffer, std::int32_t s, std::int32_t n,
                                         const Fortschritt& fortschritt) {
    const std::int32_t schritt = static_cast<std::int32_t>(std::floor(n / 100.0 + 0.5));
    const char* quelle = reinterpret_cast<const char*>(puffer.data()) + kWerte;
    double* ziel = puffer.data();
    const auto serien = static_cast<std::size_t>(s);
    for (std::int32_t j = 1; j <= n; ++j) {
        const std::size_t anfang = static_cast<std::size_t>(j - 1) * serien;
        for (std::size_t i = anfang; i < anfang + serien; ++i) {
            const quint64 bits = qFromLittleEndian<quint64>(quelle + 8 * i);
            double wert = 0.0;
            std::memcpy(&wert, &bits, sizeof wert);
            ziel[i] = RundeAchtStellen(wert);
        }
        meldeFortschritt(fortschritt, j, n, schritt);
    }
    puffer.resize(serien * static_cast<std::size_t>(n));
    return std::move(puffer);
}

// The comment at its stored position and, when the file continues, the name.
// namenEnde is the position of the 0x04 after the name, -1 when the file ends
// before the name.
struct VariablerTeil {
    QString kommentar;
    QString name;
    qint64 namenEnde = -1;
};

inline LeseErgebnis leseVariablenTeil(Leser& l, std::int32_t kommentarPosition, AnsiCodepage seite,
                                      VariablerTeil& v) {
    qint64 ende = 0;
    const QByteArrayView kommentar = l.bisEnde(static_cast<qint64>(kommentarPosition) - 1, &ende);
    if (l.fehler()) {
        return alsFehler(FehlerDateiende);
    }
    v.kommentar = AusAnsi(kommentar, seite);
    const qint64 namenPosition = ende + 1; // past the comment's end byte
    if (namenPosition >= l.groesse()) {
        return {};
    }
    const qint64 laenge = l.lese<quint16>(namenPosition) & 0x7FFF;
    const qint64 namenText = namenPosition + 2;
    if (laenge < 256) {
        v.name = AusAnsi(l.bytes(namenText, laenge), seite);
    } else if (!l.passt(namenText, laenge)) {
        return alsFehler(FehlerDateiende);
    }
    if (l.fehler()) {
        return alsFehler(FehlerDateiende);
    }
    v.namenEnde = namenText + laenge;
    return {};
}

inline KanalErweitert ausKanal(const KanalInfo& k) {
    KanalErweitert e;
    e.Gueltig = true;
    e.SensorEinheitCode = k.EinheitCode;
    e.SensorMessartCode = k.MessartCode;
    e.SensorDP = k.DP;
    e.SensorMin = k.Min;
    e.SensorMax = k.Max;
    return e;
}

// The whole file in memory. It is read rather than mapped: a mapped file that
// another program shortens while we read it would end the program. The bytes
// go into an array of doubles, which the reader turns into the values in place.
class DateiInhalt {
public:
    explicit DateiInhalt(const QString& pfad) : datei_(pfad) {}
    DateiFehler oeffne() {
        if (!datei_.exists()) {
            return dateiFehler(FehlerDateiNichtGefunden);
        }
        if (!datei_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            return datei_.error() == QFileDevice::PermissionsError ? dateiFehler(FehlerZugriff)
                                                                   : dateiFehler(FehlerEaGeraet);
        }
        try {
            if (datei_.isSequential()) {
                const QByteArray alles = datei_.readAll();
                fasse(alles.size());
                std::memcpy(puffer_.data(), alles.constData(), static_cast<std::size_t>(alles.size()));
            } else {
                fasse(datei_.size());
                char* ziel = reinterpret_cast<char*>(puffer_.data());
                qint64 gelesen = 0;
                while (gelesen < groesse_) {
                    const qint64 k = datei_.read(ziel + gelesen, groesse_ - gelesen);
                    if (k <= 0) {
                        break;
                    }
                    gelesen += k;
                }
                // A file shortened meanwhile is read as far as it goes.
                groesse_ = gelesen;
            }
        } catch (const std::bad_alloc&) {
            return dateiFehler(FehlerNichtGenugSpeicher);
        }
        if (datei_.error() != QFileDevice::NoError) {
            return dateiFehler(FehlerEaGeraet);
        }
        return {};
    }
    QByteArrayView ansicht() const { return {reinterpret_cast<const char*>(puffer_.data()), groesse_}; }
    qint64 groesse() const { return groesse_; }
    // The buffer, for the reader to keep as the values; the view is void afterwards.
    std::vector<double>&& puffer() { return std::move(puffer_); }

private:
    void fasse(qint64 groesse) {
        groesse_ = groesse;
        puffer_.resize(static_cast<std::size_t>((groesse + 7) / 8));
    }

    QFile datei_;
    std::vector<double> puffer_;
    qint64 groesse_ = 0;
};

inline bool zeigeLeseErgebnis(const LeseErgebnis& e, bool altformat) {
    if (e.ok()) {
        return true;
    }
    if (e.textNummer == 791) {
        ZeigeMeldung(LadeText(791), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(5));
    } else if (e.textNummer != 0) {
        ZeigeMeldung(LadeText(e.textNummer), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(260));
    } else if (altformat) {
        ZeigeMeldung(e.fehler.text(), Meldungen::Ok, Meldungen::Stop, LadeText(5));
    } else {
        ZeigeMeldung(e.fehler.text(), Meldungen::Ok, Meldungen::Stop, LadeText(260));
    }
    return false;
}

inline std::int64_t ganz(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e18) {
        return 0;
    }
    return std::llround(x);
}

// Leading hexadecimal digits of a text (after blanks), at most 8.
inline std::uint32_t hexWert(const QString& text) {
    std::uint32_t wert = 0;
    int ziffern = 0;
    for (QChar c : text.trimmed()) {
        const int z = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (z < 0 || ziffern == 8) {
            break;
        }
        wert = wert * 16 + static_cast<std::uint32_t>(z);
        ++ziffern;
    }
    return wert;
}

inline bool istZahl(const QString& text, double* wert) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok) {
        *wert = v;
    }
    return ok;
}

// The values of a file: copied out of its bytes, or, when the reader owns the
// buffer that holds the file (`puffer`), turned into the values in place.
// Runs last, after everything else was read from the bytes.
inline std::vector<double> dateiWerte(Leser& l, std::vector<double>* puffer, std::int32_t s, std::int32_t n,
                                      const Fortschritt& fortschritt) {
    if (puffer) {
        return werteImPuffer(std::move(*puffer), s, n, fortschritt);
    }
    std::vector<double> werte;
    leseWerte(l, s, n, werte, fortschritt);
    return werte;
}

// The bytes a file writer produces into memory; none, with the writer's error
// in `fehler`, when it fails.
template <class Schreiben> QByteArray InBytes(Schreiben schreiben, DateiFehler* fehler) {
    QByteArray aus;
    const DateiFehler f = schreiben([&aus](const char* p, std::size_t n) {
        aus.append(p, static_cast<qsizetype>(n));
        return true;
    });
    if (fehler) {
        *fehler = f;
    }
    return f ? QByteArray() : aus;
}

} // namespace pv1
