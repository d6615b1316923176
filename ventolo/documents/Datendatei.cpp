#include "documents/Datendatei.h"

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/Texte.h"
#include "documents/AtomareDatei.h"
#include "documents/DokumentTexte.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

const QByteArray kLoggerKopf = QByteArrayLiteral("Orvath PelvarFormat-Datei");
const QByteArray kFunktionKopf = QByteArrayLiteral("Orvath PelvarFormat-Funktion-Datei");
const QByteArray kAltKopf = QByteArrayLiteral("PVF V1.0");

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

bool endetAufPvf(const QString& pfad) {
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

QByteArray aufgefuellt(QByteArray text, qsizetype laenge) {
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

void haengeDouble(QByteArray& b, double wert) {
    quint64 bits = 0;
    std::memcpy(&bits, &wert, sizeof bits);
    haenge<quint64>(b, bits);
}

// Writes the values record by record, with the progress steps of the file
// format (every round(N / 100) records). The document keeps its values in the
// file's order, so on a little-endian machine each piece between two steps
// goes out straight from memory.
bool schreibeWerte(const std::vector<double>& werte, std::int32_t serien, std::int32_t datensaetze,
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
QByteArray variablerAnfang(const QByteArray& kommentar, const QByteArray& name) {
    QByteArray b = kommentar.isEmpty() ? QByteArray(" ") : kommentar;
    b.append(kEnde);
    haenge<qint16>(b, static_cast<qint16>(name.size()));
    b.append(name);
    b.append(kEnde);
    return b;
}

// The comment in the file's code page; the bytes that end it on reading
// cannot stand inside it.
QByteArray kommentarBytes(const QString& kommentar, AnsiCodepage seite) {
    QByteArray b = ZuAnsi(kommentar, seite);
    b.replace(kEnde, '?').replace('\0', '?');
    return b;
}

DateiFehler schreibfehler() {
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

QString ohneEndLeerzeichen(QString text) {
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == QLatin1Char(' ')) {
        --ende;
    }
    text.truncate(ende);
    return text;
}

// A fixed-width text field ends at its first NUL byte.
QString feldText(QByteArrayView roh, AnsiCodepage seite) {
    const qsizetype nul = roh.indexOf('\0');
    return AusAnsi(nul < 0 ? roh : roh.first(nul), seite);
}

LeseErgebnis alsFehler(int nummer) {
    LeseErgebnis e;
    e.fehler = dateiFehler(nummer);
    return e;
}

LeseErgebnis alsText(int nummer) {
    LeseErgebnis e;
    e.textNummer = nummer;
    return e;
}

void meldeFortschritt(const Fortschritt& fortschritt, std::int32_t j, std::int32_t n, std::int32_t schritt) {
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
LeseErgebnis leseGemeinsamenKopf(Leser& l, GemeinsamerKopf& g) {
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
void leseWerte(Leser& l, std::int32_t s, std::int32_t n, std::vector<double>& ziel,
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
std::vector<double> werteImPuffer(std::vector<double>&& puffer, std::int32_t s, std::int32_t n,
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

LeseErgebnis leseVariablenTeil(Leser& l, std::int32_t kommentarPosition, AnsiCodepage seite,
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

KanalErweitert ausKanal(const KanalInfo& k) {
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

bool zeigeLeseErgebnis(const LeseErgebnis& e, bool altformat) {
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

std::int64_t ganz(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e18) {
        return 0;
    }
    return std::llround(x);
}

// Leading hexadecimal digits of a text (after blanks), at most 8.
std::uint32_t hexWert(const QString& text) {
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

bool istZahl(const QString& text, double* wert) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok) {
        *wert = v;
    }
    return ok;
}

} // namespace

// ---- Rounding ---------------------------------------------------------------------------------

double RundeAchtStellen(double wert) {
    if (!std::isfinite(wert) || std::fabs(wert) >= 9.0e7) {
        return wert;
    }
    return std::nearbyint(wert * 1e8) / 1e8;
}

// ---- Recognition ------------------------------------------------------------------------------

int DateiArtAusKopf(QByteArrayView anfang, const QString& pfad) {
    const QByteArrayView kopf = anfang.first(std::min<qsizetype>(anfang.size(), kKopfLaenge));
    if (kopf.startsWith(kLoggerKopf)) {
        return DateiLogger;
    }
    if (kopf.startsWith(kFunktionKopf)) {
        return DateiFunktion;
    }
    if (endetAufPvf(pfad)) {
        return DateiAltesFormat;
    }
    return DateiUnbekannt;
}

int DateiTypErmitteln(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        const DateiFehler f =
            datei.exists() ? dateiFehler(FehlerZugriff) : dateiFehler(FehlerDateiNichtGefunden);
        ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Stop, LadeText(260));
        return DateiUnbekannt;
    }
    const int art = DateiArtAusKopf(datei.read(kKopfLaenge), pfad);
    if (art == DateiUnbekannt) {
        ZeigeMeldung(LadeText(724), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(5));
    }
    return art;
}

// ---- Logger documents: writing ------------------------------------------------------------------

DateiFehler SchreibeLoggerDaten(const LoggerDokument& d, const Ausgabe& ausgabe, AnsiCodepage seite,
                                const Fortschritt& fortschritt) {
    const DatenKopf& kopf = d.Kopf();
    const std::int32_t s = kopf.P_Daten_Serien;
    const std::int32_t n = kopf.P_Daten_Datensaetze;
    if (s < 0 || s > MaxDateiSerien || n < 0 ||
        d.Werte().size() != static_cast<std::size_t>(s) * static_cast<std::size_t>(n) ||
        d.KanalAnzahl() < s) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    if (fortschritt) {
        fortschritt(0);
    }
    FesterTeil f;
    f.setzeText(0, aufgefuellt(kLoggerKopf, kKopfLaenge));
    f.setze<qint32>(kVersion, DatenDateiVersion);
    // The reader finds the end of the comment by its end byte, so the comment
    // itself must not hold one: such a character would cut the comment and
    // shift everything after it.
    const QByteArray kommentar = kommentarBytes(d.Kommentar(), seite);
    const qint64 kommentarPosition = kWerte + 8LL * s * n;
    if (kommentarPosition + 1 > std::numeric_limits<qint32>::max()) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    f.setze<qint32>(kKommentarPosition, static_cast<qint32>(kommentarPosition + 1));
    f.setze<qint32>(kKommentarLaenge, static_cast<qint32>(kommentar.size()));
    f.setze<qint32>(kSerien, s);
    f.setze<qint32>(kID, d.ID);
    f.setzeDouble(kProgVersion, d.ProgVersion);
    f.setze<qint32>(kProgKennung, d.ProgKennung);
    f.setzeFlag(kBezeichner, d.LoggerBezeichner);
    // The memory kind is kept, so a reloaded ring-memory file still says so.
    f.setze<qint16>(kSpeicherart, d.LoggerRingMemory ? 1 : 0);
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalInfo& k = d.Kanal(i);
        const qint64 kb = kKanalBlock + 30LL * i;
        f.setze<qint32>(kb, k.EinheitCode);
        f.setze<qint32>(kb + 4, k.MessartCode);
        f.setze<qint32>(kb + 8, k.DP);
        f.setzeDouble(kb + 12, k.Min);
        f.setzeDouble(kb + 20, k.Max);
        f.setze<qint16>(kb + 28, k.Adresse);
        const KanalAlarm& a = d.Alarm(i);
        const qint64 ab = kAlarmBlock + 30LL * i;
        f.setzeFlag(ab, a.GrenzenVorhanden);
        f.setzeFlag(ab + 2, a.VerzoegerungVorhanden);
        f.setzeDouble(ab + 4, a.UntereGrenze);
        f.setzeDouble(ab + 12, a.ObereGrenze);
        f.setze<qint32>(ab + 20, a.Verzoegerung);
    }
    f.setze<qint32>(kSerien2, s);
    f.setze<qint32>(kDatensaetze, n);
    f.setze<qint16>(kReserve, kopf.DatenReserve);
    f.setze<qint32>(kZyklus, kopf.P_Daten_Zyklus);
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalInfo& k = d.Kanal(i);
        f.setze<qint32>(kEinheitSerie + 100LL * i, k.EinheitCode);
        f.setzeText(kNameSerie + 100LL * i, aufgefuellt(ZuAnsi(k.Bezeichner, seite), kNamenLaenge));
    }
    f.setzeDouble(kStart, kopf.DatenStart);
    if (!ausgabe(f.bytes().constData(), static_cast<std::size_t>(f.bytes().size())) ||
        !schreibeWerte(d.Werte(), s, n, ausgabe, fortschritt)) {
        return schreibfehler();
    }
    QByteArray rest = variablerAnfang(kommentar, ZuAnsi(d.MyName(), seite));
    for (std::int32_t i = 1; i <= s; ++i) {
        const KanalErweitert& e = d.Erweitert(i);
        QByteArray r;
        haenge<qint32>(r, e.SensorEinheitCode);
        haenge<qint32>(r, e.SensorMessartCode);
        haenge<qint32>(r, e.SensorDP);
        haengeDouble(r, e.SensorMin);
        haengeDouble(r, e.SensorMax);
        haenge<qint16>(r, e.HoeheVorhanden ? -1 : 0);
        haenge<qint16>(r, 0);
        haenge<qint32>(r, e.Hoehe);
        haenge<qint16>(r, e.KorrekturVorhanden ? -1 : 0);
        haenge<qint16>(r, 0);
        haengeDouble(r, e.Offset);
        haengeDouble(r, e.Skalierung);
        haenge<qint32>(r, e.SkalierungDP);
        haenge<qint16>(r, e.Zaehlereingang ? -1 : 0);
        haenge<qint16>(r, 0);
        haenge<qint32>(r, e.ZaehlerFenster);
        haenge<qint32>(r, e.ZaehlerMaximum);
        if (i < s) {
            r.append(QByteArray(kErweitertAbstand - kErweitertLaenge, '\0'));
        }
        rest.append(r);
    }
    if (!ausgabe(rest.constData(), static_cast<std::size_t>(rest.size()))) {
        return schreibfehler();
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

QByteArray LoggerDatenBytes(const LoggerDokument& d, AnsiCodepage seite, DateiFehler* fehler) {
    QByteArray aus;
    const DateiFehler f = SchreibeLoggerDaten(
        d,
        [&aus](const char* p, std::size_t n) {
            aus.append(p, static_cast<qsizetype>(n));
            return true;
        },
        seite);
    if (fehler) {
        *fehler = f;
    }
    return f ? QByteArray() : aus;
}

int FILE_DateiSpeichern(LoggerDokument& d, const QString& pfad, bool meldungBeiFehler,
                        const Fortschritt& fortschritt) {
    DateiFehler f;
    {
        AtomareDatei datei(pfad);
        f = datei.fehler();
        if (!f) {
            f = SchreibeLoggerDaten(
                d, [&datei](const char* p, std::size_t n) { return datei.schreibe(p, n); }, DateiCodepage(),
                fortschritt);
            if (datei.fehler()) {
                f = datei.fehler();
            } else if (!f && !datei.abschliessen()) {
                f = datei.fehler();
            }
        }
    }
    if (f) {
        if (meldungBeiFehler) {
            ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Stop, LadeText(6));
        }
        return f.nummer;
    }
    d.Geaendert = false;
    NeueLetzteDatei(pfad);
    return 0;
}

// ---- Logger documents: reading -----------------------------------------------------------------

namespace {

// The values of a file: copied out of its bytes, or, when the reader owns the
// buffer that holds the file (`puffer`), turned into the values in place.
// Runs last, after everything else was read from the bytes.
std::vector<double> dateiWerte(Leser& l, std::vector<double>* puffer, std::int32_t s, std::int32_t n,
                               const Fortschritt& fortschritt) {
    if (puffer) {
        return werteImPuffer(std::move(*puffer), s, n, fortschritt);
    }
    std::vector<double> werte;
    leseWerte(l, s, n, werte, fortschritt);
    return werte;
}

LeseErgebnis leseLoggerDaten(QByteArrayView inhalt, std::vector<double>* puffer, LoggerDokument& d,
                             AnsiCodepage seite, const Fortschritt& fortschritt) {
    Leser l(inhalt);
    d.LoggerBezeichner = false;
    GemeinsamerKopf g;
    if (LeseErgebnis e = leseGemeinsamenKopf(l, g); !e.ok()) {
        return e;
    }
    const std::int32_t s = g.kopf.P_Daten_Serien;
    const std::int32_t n = g.kopf.P_Daten_Datensaetze;
    d.ID = l.lese<qint32>(kID);
    d.ProgVersion = l.leseDouble(kProgVersion);
    d.ProgKennung = l.lese<qint32>(kProgKennung);
    d.LoggerBezeichner = l.leseFlag(kBezeichner);
    d.LoggerRingMemory = l.lese<qint16>(kSpeicherart) == 1;
    d.LoggerMemoryType = LadeText(d.LoggerRingMemory ? 958 : 959);

    std::vector<KanalInfo> kanaele(static_cast<std::size_t>(s));
    std::vector<KanalAlarm> alarme(static_cast<std::size_t>(s));
    for (std::int32_t i = 1; i <= s; ++i) {
        KanalInfo& k = kanaele[static_cast<std::size_t>(i - 1)];
        const qint64 kb = kKanalBlock + 30LL * i;
        k.EinheitCode = l.lese<qint32>(kb);
        k.MessartCode = l.lese<qint32>(kb + 4);
        k.DP = l.lese<qint32>(kb + 8);
        k.Min = l.leseDouble(kb + 12);
        k.Max = l.leseDouble(kb + 20);
        k.Adresse = l.lese<qint16>(kb + 28);
        k.KanalID = LoggerDokument::KanalIDText(d.ID, i);
        if (d.LoggerBezeichner) {
            k.Bezeichner = ohneEndLeerzeichen(feldText(l.bytes(kNameSerie + 100LL * i, kNamenLaenge), seite));
        }
        KanalAlarm& a = alarme[static_cast<std::size_t>(i - 1)];
        const qint64 ab = kAlarmBlock + 30LL * i;
        a.GrenzenVorhanden = l.leseFlag(ab);
        a.VerzoegerungVorhanden = l.leseFlag(ab + 2);
        a.UntereGrenze = l.leseDouble(ab + 4);
        a.ObereGrenze = l.leseDouble(ab + 12);
        a.Verzoegerung = l.lese<qint32>(ab + 20);
    }

    VariablerTeil v;
    if (LeseErgebnis e = leseVariablenTeil(l, g.kommentarPosition, seite, v); !e.ok()) {
        return e;
    }

    std::vector<KanalErweitert> erweitert(static_cast<std::size_t>(s));
    if (g.version > 3) {
        if (s > 0 && v.namenEnde < 0) {
            return alsFehler(FehlerDateiende);
        }
        const qint64 start = v.namenEnde + 1;
        if (s > 0 && !l.passt(start, kErweitertAbstand * (s - 1) + kErweitertLaenge)) {
            return alsFehler(FehlerDateiende);
        }
        for (std::int32_t i = 1; i <= s; ++i) {
            KanalErweitert& e = erweitert[static_cast<std::size_t>(i - 1)];
            const qint64 r = start + kErweitertAbstand * (i - 1);
            e.SensorEinheitCode = l.lese<qint32>(r);
            e.SensorMessartCode = l.lese<qint32>(r + 4);
            e.SensorDP = l.lese<qint32>(r + 8);
            e.SensorMin = l.leseDouble(r + 12);
            e.SensorMax = l.leseDouble(r + 20);
            e.HoeheVorhanden = l.leseFlag(r + 28);
            e.Hoehe = l.lese<qint32>(r + 32);
            e.KorrekturVorhanden = l.leseFlag(r + 36);
            e.Offset = l.leseDouble(r + 40);
            e.Skalierung = l.leseDouble(r + 48);
            e.SkalierungDP = l.lese<qint32>(r + 56);
            e.Zaehlereingang = l.leseFlag(r + 60);
            e.ZaehlerFenster = l.lese<qint32>(r + 64);
            e.ZaehlerMaximum = l.lese<qint32>(r + 68);
            e.Gueltig = true;
            e.HoeheEinstellbar = false;
        }
    } else {
        for (std::int32_t i = 1; i <= s; ++i) {
            erweitert[static_cast<std::size_t>(i - 1)] = ausKanal(kanaele[static_cast<std::size_t>(i - 1)]);
        }
    }
    if (l.fehler()) {
        return alsFehler(FehlerDateiende);
    }

    try {
        if (!d.DatenUebernehmen(g.kopf, dateiWerte(l, puffer, s, n, fortschritt))) {
            return alsFehler(FehlerDateiende);
        }
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    if (fortschritt) {
        fortschritt(100);
    }

    for (std::int32_t i = 1; i <= s; ++i) {
        KanalInfo k = kanaele[static_cast<std::size_t>(i - 1)];
        d.setzeKanal(i, k, erweitert[static_cast<std::size_t>(i - 1)]);
        // Texts of the codes in the program's language.
        d.setzeEinheitCode(i, k.EinheitCode);
        d.setzeMessartCode(i, k.MessartCode);
        d.setzeAlarm(i, alarme[static_cast<std::size_t>(i - 1)]);
    }
    d.setzeKommentar(v.kommentar);
    // A name too long for a document is dropped like an empty one.
    QString name = v.name.size() > 254 ? QString() : v.name;
    if (name.isEmpty() && d.LoggerBezeichner) {
        name = d.BezeichnerNamen();
    }
    d.setzeMyName(name);
    d.DatenGeladen = true;
    d.Geaendert = false;
    return {};
}

} // namespace

LeseErgebnis LeseLoggerDaten(QByteArrayView inhalt, LoggerDokument& d, AnsiCodepage seite,
                             const Fortschritt& fortschritt) {
    return leseLoggerDaten(inhalt, nullptr, d, seite, fortschritt);
}

LeseErgebnis LeseAltDaten(QByteArrayView inhalt, LoggerDokument& d, AnsiCodepage seite) {
    constexpr qint64 kAltWerte = 999;
    Leser l(inhalt);
    if (l.groesse() < kAltWerte || !inhalt.startsWith(kAltKopf)) {
        return alsText(791);
    }
    const std::int32_t n = l.lese<qint32>(196);
    if (n < 0 || n > MaxAltDateiWerte || 8LL * n > l.groesse() - kAltWerte) {
        return alsText(791);
    }
    const std::uint32_t id = hexWert(feldText(l.bytes(99, 8), seite));
    if (id == 0) {
        return alsText(791);
    }
    const std::int16_t intervall = l.lese<qint16>(194);
    const double start = l.leseDouble(200);
    std::vector<double> gespeichert(static_cast<std::size_t>(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        gespeichert[static_cast<std::size_t>(j - 1)] = l.leseDouble(kAltWerte + 8LL * (j - 1));
    }
    const auto pruefwort = static_cast<std::uint32_t>(l.lese<qint32>(89));
    if (altformat::Pruefwort(id, l.leseDouble(208), intervall, start, gespeichert) != pruefwort) {
        return alsText(791);
    }

    d.ID = static_cast<std::int32_t>(id);
    // The version text: "V" + version, or three version characters and the
    // program identifier in the first two of the last four.
    const QString versionText = feldText(l.bytes(137, 10), seite);
    QString version;
    if (versionText.startsWith(QLatin1Char('V'))) {
        version = versionText.mid(1);
        d.ProgKennung = 32;
    } else {
        version = versionText.left(3);
        double kennung = 0;
        if (istZahl(versionText.right(4).remove(QLatin1Char(' ')).left(2), &kennung)) {
            d.ProgKennung = static_cast<std::int32_t>(kennung);
        }
    }
    version = version.trimmed();
    const qsizetype punkt = version.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
        version = version.left(punkt) + version.mid(punkt + 1);
    }
    double v = 0;
    if (istZahl(version, &v)) {
        d.ProgVersion = v;
    }
    d.LoggerMemoryType = feldText(l.bytes(164, 30), seite).trimmed();

    DatenKopf kopf;
    kopf.P_Daten_Serien = 1;
    kopf.P_Daten_Datensaetze = n;
    kopf.P_Daten_Zyklus = intervall;
    kopf.DatenStart = start;
    try {
        d.setzeDatenKopf(kopf);
        d.DatenRedimensionieren(kopf);
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    for (std::int32_t j = 1; j <= n; ++j) {
        d.setzeT(j, start + (j - 1.0) * intervall / 86400.0);
        d.setzeY(1, j,
                 RundeAchtStellen(gespeichert[static_cast<std::size_t>(j - 1)] - j * altformat::WertSchritt));
    }

    d.setzeKommentar(feldText(l.bytes(320, 200), seite).trimmed());
    const QString name = ohneEndLeerzeichen(feldText(l.bytes(254, 64), seite));
    d.LoggerBezeichner = !name.isEmpty();

    KanalInfo k;
    k.Adresse = l.lese<qint16>(162);
    k.DP = l.lese<qint16>(250);
    k.Min = l.leseDouble(234);
    k.Max = l.leseDouble(242);
    k.Bezeichner = name.left(40);
    k.KanalID = LoggerDokument::KanalIDText(d.ID, 1);
    const QString einheit = feldText(l.bytes(147, 15), seite).trimmed();
    for (int code = 1; code <= 200; ++code) {
        if (dokumentTexte().einheit(code + BibliothekEnglisch) == einheit ||
            dokumentTexte().einheit(code + BibliothekDeutsch) == einheit) {
            k.EinheitCode = code;
            break;
        }
    }
    KanalAlarm a;
    a.GrenzenVorhanden = true;
    a.VerzoegerungVorhanden = true;
    a.UntereGrenze = l.leseDouble(216);
    a.ObereGrenze = l.leseDouble(224);
    a.Verzoegerung = l.lese<qint16>(232);
    if (l.fehler()) {
        return alsText(791);
    }
    d.setzeKanal(1, k, ausKanal(k));
    d.setzeEinheitCode(1, k.EinheitCode);
    d.setzeMessartCode(1, 0);
    d.setzeAlarm(1, a);
    if (d.LoggerBezeichner) {
        d.setzeMyName(name);
    }
    d.DatenGeladen = true;
    d.Geaendert = false;
    return {};
}

bool DateiLesen(LoggerDokument& d, const Fortschritt& fortschritt) {
    const bool alt = endetAufPvf(d.Filename);
    DateiInhalt inhalt(d.Filename);
    LeseErgebnis e;
    e.fehler = inhalt.oeffne();
    if (e.ok()) {
        if (alt) {
            e = LeseAltDaten(inhalt.ansicht(), d, DateiCodepage());
        } else {
            std::vector<double> puffer = inhalt.puffer();
            e = leseLoggerDaten({reinterpret_cast<const char*>(puffer.data()), inhalt.groesse()}, &puffer, d,
                                DateiCodepage(), fortschritt);
        }
    }
    return zeigeLeseErgebnis(e, alt);
}

// ---- Function files -------------------------------------------------------------------------------

DateiFehler SchreibeFunktionsDaten(const FunktionsDatei& daten, const Ausgabe& ausgabe, AnsiCodepage seite,
                                   const Fortschritt& fortschritt) {
    const std::int32_t s = daten.kopf.P_Daten_Serien;
    const std::int32_t n = daten.kopf.P_Daten_Datensaetze;
    if (s < 0 || s > MaxDateiSerien || n < 0 || daten.serien.size() < static_cast<std::size_t>(s) ||
        daten.werte.size() != static_cast<std::size_t>(s) * static_cast<std::size_t>(n)) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    if (fortschritt) {
        fortschritt(0);
    }
    std::vector<QByteArray> einheiten, namen;
    for (std::int32_t i = 0; i < s; ++i) {
        einheiten.push_back(ZuAnsi(daten.serien[static_cast<std::size_t>(i)].einheit, seite));
        namen.push_back(ZuAnsi(daten.serien[static_cast<std::size_t>(i)].name, seite));
    }
    FesterTeil f;
    f.setzeText(0, aufgefuellt(kFunktionKopf, kKopfLaenge));
    f.setze<qint32>(kVersion, DatenDateiVersion);
    const qint64 kommentarPosition = kWerte + 8LL * s * n;
    if (kommentarPosition + 1 > std::numeric_limits<qint32>::max()) {
        return dateiFehler(FehlerUngueltigerAufruf);
    }
    f.setze<qint32>(kKommentarPosition, static_cast<qint32>(kommentarPosition + 1));
    f.setze<qint32>(kSerien, s);
    for (std::int32_t i = 1; i <= s; ++i) {
        const qint64 kb = kKanalBlock + 30LL * i;
        f.setze<qint32>(kb, static_cast<qint32>(einheiten[static_cast<std::size_t>(i - 1)].size()));
        f.setze<qint32>(kb + 4, static_cast<qint32>(namen[static_cast<std::size_t>(i - 1)].size()));
        f.setze<qint16>(kb + 8, daten.serien[static_cast<std::size_t>(i - 1)].dp);
        f.setzeText(kNameSerie + 100LL * i, QByteArray(kNamenLaenge, ' '));
    }
    f.setze<qint32>(kSerien2, s);
    f.setze<qint32>(kDatensaetze, n);
    f.setze<qint16>(kReserve, -1);
    f.setze<qint32>(kZyklus, daten.kopf.P_Daten_Zyklus);
    f.setzeDouble(kStart, daten.kopf.DatenStart);
    if (!ausgabe(f.bytes().constData(), static_cast<std::size_t>(f.bytes().size())) ||
        !schreibeWerte(daten.werte, s, n, ausgabe, fortschritt)) {
        return schreibfehler();
    }
    // The comment goes where the logger file keeps it; the length field stays
    // 0 as function files have always carried it, since readers stop at 0x04.
    QByteArray rest = variablerAnfang(kommentarBytes(daten.kommentar, seite), ZuAnsi(daten.name, seite));
    for (std::int32_t i = 0; i < s; ++i) {
        for (const QByteArray* text :
             {&einheiten[static_cast<std::size_t>(i)], &namen[static_cast<std::size_t>(i)]}) {
            rest.append(text->isEmpty() ? QByteArray(" ") : *text);
            rest.append(kEnde);
        }
    }
    if (!ausgabe(rest.constData(), static_cast<std::size_t>(rest.size()))) {
        return schreibfehler();
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

QByteArray FunktionsDatenBytes(const FunktionsDatei& daten, AnsiCodepage seite, DateiFehler* fehler) {
    QByteArray aus;
    const DateiFehler f = SchreibeFunktionsDaten(
        daten,
        [&aus](const char* p, std::size_t n) {
            aus.append(p, static_cast<qsizetype>(n));
            return true;
        },
        seite);
    if (fehler) {
        *fehler = f;
    }
    return f ? QByteArray() : aus;
}

namespace {

LeseErgebnis leseFunktionsDaten(QByteArrayView inhalt, std::vector<double>* puffer, FunktionsDatei& daten,
                                AnsiCodepage seite, const Fortschritt& fortschritt) {
    Leser l(inhalt);
    GemeinsamerKopf g;
    if (LeseErgebnis e = leseGemeinsamenKopf(l, g); !e.ok()) {
        return e;
    }
    const std::int32_t s = g.kopf.P_Daten_Serien;
    const std::int32_t n = g.kopf.P_Daten_Datensaetze;
    g.kopf.DatenEnde = g.kopf.DatenStart + (n - 1.0) * g.kopf.P_Daten_Zyklus / 86400.0;
    daten.kopf = g.kopf;
    std::vector<std::int32_t> einheitLaenge(static_cast<std::size_t>(s)),
        namenLaenge(static_cast<std::size_t>(s));
    daten.serien.assign(static_cast<std::size_t>(s), FunktionsSerie{});
    for (std::int32_t i = 1; i <= s; ++i) {
        const qint64 kb = kKanalBlock + 30LL * i;
        einheitLaenge[static_cast<std::size_t>(i - 1)] = l.lese<qint32>(kb);
        namenLaenge[static_cast<std::size_t>(i - 1)] = l.lese<qint32>(kb + 4);
        daten.serien[static_cast<std::size_t>(i - 1)].dp = l.lese<qint16>(kb + 8);
    }
    VariablerTeil v;
    if (LeseErgebnis e = leseVariablenTeil(l, g.kommentarPosition, seite, v); !e.ok()) {
        return e;
    }
    daten.name = v.name;
    daten.kommentar = v.kommentar;
    daten.serienTexteGelesen = v.namenEnde >= 0 && v.namenEnde + 1 < l.groesse();
    if (daten.serienTexteGelesen) {
        qint64 pos = v.namenEnde;
        for (std::int32_t i = 0; i < s; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (auto [laenge, ziel] : {std::pair{einheitLaenge[k], &daten.serien[k].einheit},
                                        std::pair{namenLaenge[k], &daten.serien[k].name}}) {
                const qint64 anzahl = std::max<qint64>(laenge, 1);
                *ziel = AusAnsi(l.bytes(pos + 1, anzahl), seite);
                pos += 1 + anzahl;
            }
            if (l.fehler()) {
                return alsFehler(FehlerDateiende);
            }
        }
    }
    try {
        daten.werte = dateiWerte(l, puffer, s, n, fortschritt);
    } catch (const std::bad_alloc&) {
        return alsFehler(FehlerNichtGenugSpeicher);
    }
    if (fortschritt) {
        fortschritt(100);
    }
    return {};
}

} // namespace

LeseErgebnis LeseFunktionsDaten(QByteArrayView inhalt, FunktionsDatei& daten, AnsiCodepage seite,
                                const Fortschritt& fortschritt) {
    return leseFunktionsDaten(inhalt, nullptr, daten, seite, fortschritt);
}

DateiFehler SpeichereFunktionsDatei(const FunktionsDatei& daten, const QString& pfad,
                                    const Fortschritt& fortschritt) {
    AtomareDatei datei(pfad);
    if (datei.fehler()) {
        return datei.fehler();
    }
    DateiFehler f = SchreibeFunktionsDaten(
        daten, [&datei](const char* p, std::size_t n) { return datei.schreibe(p, n); }, DateiCodepage(),
        fortschritt);
    if (datei.fehler()) {
        return datei.fehler();
    }
    if (!f && !datei.abschliessen()) {
        f = datei.fehler();
    }
    return f;
}

bool FunktionsDateiLesen(const QString& pfad, FunktionsDatei& daten, const Fortschritt& fortschritt) {
    DateiInhalt inhalt(pfad);
    LeseErgebnis e;
    e.fehler = inhalt.oeffne();
    if (e.ok()) {
        std::vector<double> puffer = inhalt.puffer();
        e = leseFunktionsDaten({reinterpret_cast<const char*>(puffer.data()), inhalt.groesse()}, &puffer,
                               daten, DateiCodepage(), fortschritt);
    }
    return zeigeLeseErgebnis(e, false);
}

// ---- Check word of the old format ----------------------------------------------------------------

std::uint32_t altformat::Pruefwort(std::uint32_t id, double zeit2, std::int16_t intervall, double start,
                                   const std::vector<double>& gespeicherteWerte) {
    std::uint32_t wort = id * IdFaktor + IdSummand;
    wort ^= static_cast<std::uint32_t>(ganz(zeit2 * 86400.0)) * ZeitFaktor + ZeitSummand;
    wort ^=
        static_cast<std::uint32_t>(static_cast<std::int32_t>(intervall)) * IntervallFaktor + IntervallSummand;
    wort ^= static_cast<std::uint32_t>(ganz(start * 86400.0)) * StartFaktor + StartSummand;
    for (std::size_t i = 0; i < gespeicherteWerte.size(); ++i) {
        const auto j = static_cast<std::uint32_t>(i + 1);
        wort ^= static_cast<std::uint32_t>(ganz(gespeicherteWerte[i] * 1000.0)) * (WertFaktor + j) +
                j * WertSummand;
    }
    return wort;
}
