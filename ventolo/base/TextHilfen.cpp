#include "base/TextHilfen.h"

#include "base/OleDatum.h"
#include "base/Texte.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace {

Regionalwerte g_regional;

QString zweistellig(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Rounds half away from zero on the value as it reads in 15 significant
// digits, so 2.675 rounds to 2.68 as a user reading "2.675" expects, and not
// to 2.67 as its binary form would.
double rundeDezimal(double wert) {
    const double gelesen = std::stod(fmt::format("{:.15g}", wert));
    return std::round(gelesen);
}

// A non-negative decimal number with '.' or ',' as decimal sign.
std::optional<double> zahlAusText(const QString& roh) {
    static const QRegularExpression muster(QStringLiteral("^(\\d*)(?:[.,](\\d*))?$"));
    const QString t = roh.trimmed();
    const auto m = muster.match(t);
    if (t.isEmpty() || !m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
        return std::nullopt;
    }
    QString normal = t;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normal.startsWith(QLatin1Char('.'))) {
        normal.prepend(QLatin1Char('0'));
    }
    bool ok = false;
    const double v = normal.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Splits at the regional separator, or at any of . / - when the regional one
// is absent (a user typing the usual separators of another locale).
QStringList teileDatum(const QString& text) {
    const QString t = text.trimmed();
    if (!g_regional.sDate.isEmpty() && t.contains(g_regional.sDate)) {
        return t.split(g_regional.sDate);
    }
    static const QRegularExpression trenner(QStringLiteral("[./\\-]"));
    return t.split(trenner);
}

std::optional<int> ganzzahl(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : t) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    return t.toInt();
}

// Seconds of day of a time field, or nullopt when it is no time. May be a
// day or more ("25:00").
std::optional<int> zeitSekunden(const QString& feld) {
    QString t = feld.trimmed().toUpper();
    int zuschlag = -1; // -1: 24-hour text; 0 AM; 12 PM
    if (t.endsWith(QLatin1String("AM")) || t.endsWith(QLatin1String("PM"))) {
        zuschlag = t.endsWith(QLatin1String("PM")) ? 12 : 0;
        t.chop(2);
        t = t.trimmed();
    }
    QStringList teile;
    if (!g_regional.sTime.isEmpty() && t.contains(g_regional.sTime)) {
        teile = t.split(g_regional.sTime);
    } else {
        teile = t.split(QLatin1Char(':'));
    }
    if (teile.size() < 2 || teile.size() > 3) {
        return std::nullopt;
    }
    const auto h = ganzzahl(teile[0]);
    const auto m = ganzzahl(teile[1]);
    const auto s = teile.size() == 3 ? ganzzahl(teile[2]) : std::optional<int>(0);
    if (!h || !m || !s || *m > 59 || *s > 59) {
        return std::nullopt;
    }
    int stunden = *h;
    if (zuschlag >= 0) {
        if (stunden < 1 || stunden > 12) {
            return std::nullopt;
        }
        stunden = stunden % 12 + zuschlag;
    }
    return stunden * 3600 + *m * 60 + *s;
}

enum class DatumFehler { Keiner, KeinDatum, KeinTag };

DatumFehler datumAusFeld(const QString& feld, QDate& datum) {
    const QStringList teile = teileDatum(feld);
    if (teile.size() == 2) {
        const auto a = ganzzahl(teile[0]);
        const auto b = ganzzahl(teile[1]);
        return a && b ? DatumFehler::KeinTag : DatumFehler::KeinDatum;
    }
    if (teile.size() != 3) {
        return DatumFehler::KeinDatum;
    }
    int t = 0, m = 1, j = 2;
    if (g_regional.iDate == 0) {
        t = 1;
        m = 0;
    } else if (g_regional.iDate == 2) {
        j = 0;
        m = 1;
        t = 2;
    }
    const auto tag = ganzzahl(teile[t]);
    const auto monat = ganzzahl(teile[m]);
    const auto jahrText = teile[j].trimmed();
    auto jahr = ganzzahl(jahrText);
    if (!tag || !monat || !jahr) {
        return DatumFehler::KeinDatum;
    }
    if (jahrText.size() <= 2) {
        // Two-digit years as the usual window: 00-29 this century, 30-99 the last.
        *jahr += *jahr < 30 ? 2000 : 1900;
    }
    datum = QDate(*jahr, *monat, *tag);
    return datum.isValid() ? DatumFehler::Keiner : DatumFehler::KeinDatum;
}

QString einheit(int nummer) {
    return LadeText(nummer);
}

} // namespace

const Regionalwerte& regionalwerte() {
    return g_regional;
}

void setzeRegionalwerte(const Regionalwerte& werte) {
    g_regional = werte;
}

Regionalwerte RegionalwerteAusLocale(const QLocale& locale) {
    Regionalwerte r;
    const QString datum = locale.dateFormat(QLocale::ShortFormat);
    const int d = datum.indexOf(QLatin1Char('d'));
    const int m = datum.indexOf(QLatin1Char('M'));
    const int y = datum.indexOf(QLatin1Char('y'));
    if (d >= 0 && m >= 0 && y >= 0) {
        r.iDate = (y < m && y < d) ? 2 : (m < d ? 0 : 1);
    }
    // The separator is the first character between the fields that is not
    // part of a field or a blank.
    for (const QChar c : datum) {
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\'')) {
            r.sDate = QString(c);
            break;
        }
    }
    const QString zeit = locale.timeFormat(QLocale::ShortFormat);
    r.iTime =
        zeit.contains(QLatin1Char('H')) || !zeit.contains(QLatin1Char('a'), Qt::CaseInsensitive) ? 1 : 0;
    for (const QChar c : zeit) {
        if (!c.isLetter() && c != QLatin1Char(' ') && c != QLatin1Char('\'')) {
            r.sTime = QString(c);
            break;
        }
    }
    r.sDecimal = locale.decimalPoint();
    return r;
}

int TageImMonat(int monat) {
    switch (monat) {
    case 2:
        return 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

QString DatumZuText(double datum) {
    // Whole seconds: 07:05:08.6 reads as 07:05:09.
    const double sekunden = std::round(datum * 86400.0) / 86400.0;
    const QDateTime t = AusOleDatum(sekunden);
    if (!t.isValid()) {
        return QStringLiteral("00.00.0000 00:00:00");
    }
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(zweistellig(t.date().day()), zweistellig(t.date().month()),
             QString::number(t.date().year()).rightJustified(4, QLatin1Char('0')),
             zweistellig(t.time().hour()), zweistellig(t.time().minute()), zweistellig(t.time().second()));
}

double TextZuDatum(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 10 && t.size() < 19) {
        return 0.0;
    }
    auto feld = [&](int pos, int laenge) { return ganzzahl(t.mid(pos, laenge)); };
    const auto tag = feld(0, 2);
    const auto monat = feld(3, 2);
    const auto jahr = feld(6, 4);
    if (!tag || !monat || !jahr) {
        return 0.0;
    }
    const QDate d(*jahr, *monat, *tag);
    if (!d.isValid()) {
        return 0.0;
    }
    if (t.size() == 10) {
        return ZuOleDatum(d);
    }
    const auto h = feld(11, 2);
    const auto mi = feld(14, 2);
    const auto s = feld(17, 2);
    if (!h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) {
        return 0.0;
    }
    return ZuOleDatum(d, QTime(*h, *mi, *s));
}

QString DatumText(double datum) {
    const QDate d = OleDatumTag(datum);
    if (!d.isValid()) {
        return {};
    }
    const QString tag = zweistellig(d.day());
    const QString monat = zweistellig(d.month());
    const QString jahr = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    const QString& s = g_regional.sDate;
    switch (g_regional.iDate) {
    case 0:
        return monat + s + tag + s + jahr;
    case 2:
        return jahr + s + monat + s + tag;
    default:
        return tag + s + monat + s + jahr;
    }
}

QString ZeitText(double datum) {
    const QDateTime t = AusOleDatum(std::round(datum * 86400.0) / 86400.0);
    if (!t.isValid()) {
        return {};
    }
    const QString& s = g_regional.sTime;
    return zweistellig(t.time().hour()) + s + zweistellig(t.time().minute()) + s +
           zweistellig(t.time().second());
}

namespace {

QString dauer(std::int64_t sekunden, bool mitTagen) {
    QString r;
    std::int64_t rest = sekunden > 0 ? sekunden : 0;
    if (mitTagen && rest >= 86400) {
        const std::int64_t tage = rest / 86400;
        // 874 holds the plural forms (Czech: 2 dny, 5 dní).
        const QString tageText = tage == 1 ? einheit(873) : Zahlform(tage, einheit(874));
        r += QString::number(tage) + QLatin1Char(' ') + tageText + QLatin1Char(' ');
        rest %= 86400;
    }
    if (rest >= 3600) {
        r += QString::number(rest / 3600) + QLatin1Char(' ') + einheit(872) + QLatin1Char(' ');
        rest %= 3600;
    }
    if (rest >= 60) {
        r += QString::number(rest / 60) + QLatin1Char(' ') + einheit(871) + QLatin1Char(' ');
        rest %= 60;
    }
    if (rest > 0) {
        r += QString::number(rest) + QLatin1Char(' ') + einheit(870);
    }
    if (r.isEmpty()) {
        r = QStringLiteral("0 ") + einheit(870);
    }
    return r;
}

} // namespace

QString DauerText(std::int64_t sekunden) {
    return dauer(sekunden, false);
}

QString DauerTextTage(std::int64_t sekunden) {
    return dauer(sekunden, true);
}

QString MinutenText(std::int64_t minuten) {
    QString r;
    std::int64_t rest = minuten > 0 ? minuten : 0;
    if (rest >= 60) {
        r += QString::number(rest / 60) + QLatin1Char(' ') + einheit(872) + QLatin1Char(' ');
        rest %= 60;
    }
    if (rest > 0) {
        r += QString::number(rest) + QLatin1Char(' ') + einheit(871);
    }
    if (r.isEmpty()) {
        r = QStringLiteral("0 ") + einheit(871);
    }
    return r;
}

QString KurzDezimalText(double wert, int dezimalstellen) {
    const int n = dezimalstellen == 0 ? 0 : dezimalstellen == 2 ? 2 : dezimalstellen == 3 ? 3 : 1;
    if (!std::isfinite(wert)) {
        return QString::number(wert);
    }
    const double faktor = std::pow(10.0, n);
    const double skaliert = wert * faktor;
    if (std::fabs(skaliert) >= 9e15) {
        QString s = QString::fromStdString(fmt::format("{:.{}f}", wert, n));
        return s.replace(QLatin1Char('.'), g_regional.sDecimal);
    }
    const double gerundet = rundeDezimal(skaliert);
    const auto betrag = static_cast<std::int64_t>(std::fabs(gerundet));
    QString ziffern = QString::number(betrag).rightJustified(n + 1, QLatin1Char('0'));
    QString r = n == 0 ? ziffern : ziffern.left(ziffern.size() - n) + g_regional.sDecimal + ziffern.right(n);
    if (gerundet < 0) {
        r.prepend(QLatin1Char('-'));
    }
    return r;
}

QString ExponentText(double wert, QChar dezimalzeichen) {
    std::string t = fmt::format("{:.14e}", std::fabs(wert));
    const auto e = t.find('e');
    std::string mantisse = t.substr(0, e);
    std::string exponent = t.substr(e + 1);
    if (mantisse.find('.') != std::string::npos) {
        while (mantisse.back() == '0') {
            mantisse.pop_back();
        }
        if (mantisse.back() == '.') {
            mantisse.pop_back();
        }
    }
    const char vorzeichen = exponent[0] == '-' ? '-' : '+';
    exponent = exponent.substr(exponent[0] == '-' || exponent[0] == '+' ? 1 : 0);
    while (exponent.size() > 2 && exponent[0] == '0') {
        exponent.erase(0, 1);
    }
    QString r = QString::fromStdString(mantisse + "E" + vorzeichen + exponent);
    r.replace(QLatin1Char('.'), dezimalzeichen);
    r.prepend(wert < 0 ? QLatin1Char('-') : QLatin1Char(' '));
    return r;
}

void HaengeZahlText(std::string& aus, double wert, char dezimalzeichen) {
    if (!std::isfinite(wert)) {
        aus += QString::number(wert).toStdString();
        return;
    }
    const double betrag = std::fabs(wert);
    // Beyond the digits a double holds exactly, the exponent form is the honest one.
    if (betrag >= 1e15) {
        aus += ExponentText(wert, QLatin1Char(dezimalzeichen)).toStdString();
        return;
    }
    double ganz = std::trunc(betrag);
    // The fraction in millionths, rounded as it reads in 15 significant
    // digits. Reading it back changes the rounding only within a hair of a
    // half; elsewhere plain rounding gives the same and costs far less.
    const double millionstel = (betrag - ganz) * 1e6;
    double bruch = 0.0;
    if (std::fabs(millionstel - std::floor(millionstel) - 0.5) > 1e-6) {
        bruch = std::round(millionstel);
    } else {
        bruch = std::round(std::strtod(fmt::format("{:.15g}", millionstel).c_str(), nullptr));
    }
    // 0.9999999 rounds to a whole: carry it, or 1.9999999 would read "1,1".
    if (bruch >= 1e6) {
        ganz += 1.0;
        bruch = 0.0;
    }
    if (wert < 0) {
        aus += ganz == 0.0 ? "- " : "-";
    } else {
        aus += ' ';
    }
    char ziffern[24];
    const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, static_cast<std::uint64_t>(ganz)).ptr;
    aus.append(ziffern, ende);
    if (bruch > 0.0) {
        int b = static_cast<int>(bruch);
        char stellen[6];
        for (int i = 5; i >= 0; --i) {
            stellen[i] = static_cast<char>('0' + b % 10);
            b /= 10;
        }
        int laenge = 6;
        while (stellen[laenge - 1] == '0') {
            --laenge;
        }
        aus += dezimalzeichen;
        aus.append(stellen, static_cast<std::size_t>(laenge));
    }
}

QString ZahlText(double wert, QChar dezimalzeichen) {
    std::string t;
    const bool ascii = dezimalzeichen.unicode() < 0x80;
    HaengeZahlText(t, wert, ascii ? static_cast<char>(dezimalzeichen.unicode()) : '.');
    QString r = QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size()));
    if (!ascii) {
        r.replace(QLatin1Char('.'), dezimalzeichen);
    }
    return r;
}

QString PfadOrdner(const QString& pfad) {
    const int i = pfad.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : pfad.left(i);
}

QString DateiName(const QString& pfad) {
    return pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString DateiTitel(const QString& pfad) {
    const QString name = DateiName(pfad);
    const int punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt > 0 ? name.left(punkt) : name;
}

QString KuerzePfad(const QString& text, int maxLaenge) {
    if (text.size() <= maxLaenge) {
        return text;
    }
    QList<int> trenner;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('/')) {
            trenner.append(i);
        }
    }
    if (trenner.size() < 2) {
        return text;
    }
    const QString ende = text.mid(trenner.last());
    QString form = text;
    for (int k = trenner.size() - 2; k >= 0; --k) {
        form = text.left(trenner[k] + 1) + QStringLiteral("...") + ende;
        if (form.size() <= maxLaenge) {
            break;
        }
    }
    return form;
}

QString AnsiText(const QByteArray& bytes) {
    const int ende = bytes.indexOf('\0');
    const QString t = QString::fromUtf8(ende < 0 ? bytes : bytes.left(ende));
    return t.left(255);
}

std::int64_t IntervallAusText(const QString& text) {
    QString rest = text.toUpper();
    bool gefunden = false;
    double summe = 0.0;
    auto teil = [&](QChar buchstabe, int faktor, auto&& nachher) -> bool {
        const int pos = rest.indexOf(buchstabe);
        if (pos < 0) {
            return true;
        }
        gefunden = true;
        const auto zahl = zahlAusText(rest.left(pos));
        if (!zahl || *zahl >= 32767.0) {
            return false;
        }
        summe += *zahl * faktor;
        rest = rest.mid(pos + 1);
        return nachher();
    };
    const bool ok = teil(QLatin1Char('H'), 3600, [] { return true; }) &&
                    teil(QLatin1Char('M'), 60,
                         [&] {
                             if (rest.startsWith(QLatin1String("IN"))) {
                                 rest = rest.mid(2);
                             }
                             return true;
                         }) &&
                    teil(QLatin1Char('S'), 1, [&] {
                        if (rest.startsWith(QLatin1String("TD"))) {
                            return false;
                        }
                        if (rest.startsWith(QLatin1String("EC")) || rest.startsWith(QLatin1String("EK"))) {
                            rest = rest.mid(2);
                        }
                        return true;
                    });
    if (!ok || !gefunden) {
        return -1;
    }
    return static_cast<std::int64_t>(std::llround(summe));
}

int PruefeDatumZeit(const QString& zeitFeld, const QString& datumFeld, bool* fehlerImDatum) {
    if (fehlerImDatum) {
        *fehlerImDatum = false;
    }
    if (zeitFeld.trimmed() == QLatin1String("---") || datumFeld.trimmed() == QLatin1String("---")) {
        return -1;
    }
    const auto sekunden = zeitSekunden(zeitFeld);
    if (!sekunden || *sekunden >= 86400) {
        return 716;
    }
    if (fehlerImDatum) {
        *fehlerImDatum = true;
    }
    QDate d;
    switch (datumAusFeld(datumFeld, d)) {
    case DatumFehler::KeinDatum:
    case DatumFehler::KeinTag:
        return 715;
    case DatumFehler::Keiner:
        break;
    }
    if (d < QDate(1990, 1, 1)) {
        return 717;
    }
    if (fehlerImDatum) {
        *fehlerImDatum = false;
    }
    return 0;
}

double DatumZeitAusFeldern(const QString& zeitFeld, const QString& datumFeld) {
    if (PruefeDatumZeit(zeitFeld, datumFeld) != 0) {
        return 0.0;
    }
    QDate d;
    datumAusFeld(datumFeld, d);
    return ZuOleDatum(d) + *zeitSekunden(zeitFeld) / 86400.0;
}

// ---- Language rules ----

namespace {

enum class Sprache { Deutsch, Englisch, Tschechisch, Franzoesisch };

Sprache spracheDerBasis(std::int16_t basis) {
    switch (basis) {
    case BasisDeutsch:
        return Sprache::Deutsch;
    case BasisTschechisch:
        return Sprache::Tschechisch;
    case BasisFranzoesisch:
        return Sprache::Franzoesisch;
    default:
        return Sprache::Englisch;
    }
}

QLocale localeDerBasis(std::int16_t basis) {
    switch (spracheDerBasis(basis)) {
    case Sprache::Deutsch:
        return QLocale(QLocale::German);
    case Sprache::Tschechisch:
        return QLocale(QLocale::Czech);
    case Sprache::Franzoesisch:
        return QLocale(QLocale::French);
    case Sprache::Englisch:
        break;
    }
    return QLocale(QLocale::English);
}

} // namespace

QString Zahlform(std::int64_t anzahl, const QString& formen, std::int16_t sprachbasis) {
    // The magnitude decides, computed unsigned so the lowest count has one too.
    const std::uint64_t n = anzahl < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(anzahl)
                                       : static_cast<std::uint64_t>(anzahl);
    qsizetype form = 0;
    switch (spracheDerBasis(sprachbasis)) {
    case Sprache::Tschechisch:
        form = n == 1 ? 0 : (n >= 2 && n <= 4) ? 1 : 2;
        break;
    case Sprache::Franzoesisch:
        form = n <= 1 ? 0 : 1;
        break;
    case Sprache::Deutsch:
    case Sprache::Englisch:
        form = n == 1 ? 0 : 1;
        break;
    }
    const QStringList teile = formen.split(QLatin1Char('|'));
    return teile.at(std::min(form, teile.size() - 1));
}

QString MitAnzahl(std::int64_t anzahl, int nummer) {
    return QString::number(anzahl) + QLatin1Char(' ') + Zahlform(anzahl, LadeText(nummer));
}

QString Satzzeichen(QChar zeichen, std::int16_t sprachbasis) {
    if (spracheDerBasis(sprachbasis) != Sprache::Franzoesisch) {
        return QString(zeichen);
    }
    switch (zeichen.unicode()) {
    case u':':
        return QStringLiteral("\u00A0:");
    case u'!':
    case u'?':
    case u';':
        return QChar(0x202F) + QString(zeichen);
    default:
        return QString(zeichen);
    }
}

QString Doppelpunkt(std::int16_t sprachbasis) {
    return Satzzeichen(QLatin1Char(':'), sprachbasis) + QLatin1Char(' ');
}

QString TagImMonatText(int tag, std::int16_t sprachbasis) {
    const QString zahl = QString::number(tag);
    switch (spracheDerBasis(sprachbasis)) {
    case Sprache::Deutsch:
    case Sprache::Tschechisch:
        return zahl + QLatin1Char('.');
    case Sprache::Franzoesisch:
        return tag == 1 ? QStringLiteral("1er") : zahl;
    case Sprache::Englisch:
        break;
    }
    const int zehner = tag % 100 / 10;
    const int einer = tag % 10;
    if (zehner == 1 || einer == 0 || einer > 3) {
        return zahl + QStringLiteral("th");
    }
    return zahl + (einer == 1   ? QStringLiteral("st")
                   : einer == 2 ? QStringLiteral("nd")
                                : QStringLiteral("rd"));
}

QString WochentagName(int wochentag, std::int16_t sprachbasis) {
    return localeDerBasis(sprachbasis).dayName(wochentag, QLocale::LongFormat);
}

QString AmWochentagText(int wochentag, std::int16_t sprachbasis) {
    const QString name = WochentagName(wochentag, sprachbasis);
    switch (spracheDerBasis(sprachbasis)) {
    case Sprache::Deutsch:
        return QStringLiteral("am ") + name;
    case Sprache::Franzoesisch:
        return QStringLiteral("le ") + name;
    case Sprache::Tschechisch: {
        // "v" takes the accusative: středa -> středu, sobota -> sobotu,
        // neděle -> neděli; the other names keep their form. Before the
        // clusters st- and čt- the preposition is "ve".
        QString akkusativ = name;
        if (akkusativ.endsWith(QLatin1Char('a'))) {
            akkusativ.back() = QLatin1Char('u');
        } else if (akkusativ.endsWith(QLatin1Char('e'))) {
            akkusativ.back() = QLatin1Char('i');
        }
        const bool ve =
            akkusativ.startsWith(QLatin1String("st")) || akkusativ.startsWith(QStringLiteral("čt"));
        return (ve ? QStringLiteral("ve ") : QStringLiteral("v ")) + akkusativ;
    }
    case Sprache::Englisch:
        break;
    }
    return QStringLiteral("on ") + name;
}
