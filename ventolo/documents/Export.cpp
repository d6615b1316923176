#include "documents/Export.h"

#include "base/Globales.h"
#include "base/Meldungen.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "documents/AtomareDatei.h"
#include "documents/Codepage.h"
#include "documents/LoggerDokument.h"

#include <QDir>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

// ---- Options ---------------------------------------------------------------------------

QByteArray ExportOptionen::trenner() const {
    switch (spaltentrenner) {
    case 0:
        return QByteArrayLiteral(",");
    case 1:
        return QByteArrayLiteral("\t");
    case 3:
        return QByteArrayLiteral(" ");
    default:
        return QByteArrayLiteral(";");
    }
}

QChar ExportOptionen::dezimalzeichen() const {
    return dezimalpunkt == 1 ? QLatin1Char(',') : QLatin1Char('.');
}

QByteArray ExportOptionen::zeilenendeText() const {
    QByteArray t;
    if (zeilenende & 1) {
        t += '\r';
    }
    if (zeilenende & 2) {
        t += '\n';
    }
    return t;
}

Datumsform ExportOptionen::datumsform() const {
    if (datumUnix) {
        return Datumsform::Unix;
    }
    return datumText ? Datumsform::Text : Datumsform::Zahl;
}

ExportOptionen ExportOptionen::aus(const Exporteinstellungen& e) {
    ExportOptionen o;
    o.spaltentrenner = e.spaltentrenner;
    o.dezimalpunkt = e.dezimalpunkt;
    o.zeilenende = e.zeilenende;
    o.datumText = e.datumsformat != 0;
    o.datumUnix = e.datumsformatUnix != 0;
    return o;
}

Exporteinstellungen ExportOptionen::einstellungen() const {
    Exporteinstellungen e;
    e.spaltentrenner = spaltentrenner;
    e.dezimalpunkt = dezimalpunkt;
    e.zeilenende = zeilenende;
    e.datumsformat = datumText ? -1 : 0;
    e.datumsformatUnix = datumUnix ? -1 : 0;
    return e;
}

ExportOptionen LeseExportOptionen() {
    return ExportOptionen::aus(LeseExportEinstellungen());
}

bool SpeichereExportOptionen(const ExportOptionen& optionen) {
    return SpeichereExportEinstellungen(optionen.einstellungen());
}

QString ExportDialogTitel(const QString& fensterTitel) {
    return LadeText(4) + Doppelpunkt() + fensterTitel;
}

int DatumsOption(const ExportOptionen& optionen) {
    switch (optionen.datumsform()) {
    case Datumsform::Unix:
        return 0;
    case Datumsform::Text:
        return 1;
    default:
        return 2;
    }
}

void SetzeDatumsOption(ExportOptionen& optionen, int option) {
    optionen.datumUnix = option == 0;
    optionen.datumText = option == 1;
}

namespace {

const QString kQ = QStringLiteral("\"");

// Rounded to the second, so that the date and the time of one instant agree.
double aufSekunde(double datum) {
    return std::round(datum * 86400.0) / 86400.0;
}

QString unixText(double lokal) {
    const QDateTime t = AusOleDatum(aufSekunde(lokal));
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

QString DatumsBeispiel(int option, const ExportOptionen& optionen, double jetzt) {
    switch (option) {
    case 0:
        return kQ + unixText(jetzt) + kQ;
    case 1: {
        const double t = aufSekunde(jetzt);
        const QString trenner = optionen.spaltentrenner == 1 ? QString(8, QLatin1Char(' '))
                                                             : QString::fromLatin1(optionen.trenner());
        return kQ + DatumText(t) + kQ + trenner + kQ + ZeitText(t) + kQ;
    }
    default:
        return ZahlText(jetzt, optionen.dezimalzeichen());
    }
}

// ---- Number texts ------------------------------------------------------------------------

QString GedruckteZahl(double wert) {
    QString zahl;
    if (std::isfinite(wert) && std::fabs(wert) >= 1e15) {
        zahl = ExponentText(wert, QLatin1Char('.')).mid(1);
    } else {
        zahl = QString::fromStdString(fmt::format("{:.15g}", std::fabs(wert)));
    }
    zahl.replace(QLatin1Char('.'), regionalwerte().sDecimal);
    return (wert < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + zahl + QLatin1Char(' ');
}

// ---- Writing -----------------------------------------------------------------------------

namespace {

// Collects the bytes of the export in a buffer and writes it to the
// temporary file in large pieces; the first error stops the export. Texts are
// converted to the code page as they come; numbers and dates, which make up
// nearly all of a large export, are formatted straight into the buffer as
// ASCII, with no text object per cell.
class Schreiber {
public:
    Schreiber(const QString& datei, const ExportOptionen& o)
        : datei_(datei), seite_(DateiCodepage()), sep_(o.trenner().toStdString()),
          eol_(o.zeilenendeText().toStdString()), dez_(o.dezimalpunkt == 1 ? ',' : '.'),
          datumTrenner_(ansi(regionalwerte().sDate)), zeitTrenner_(ansi(regionalwerte().sTime)),
          datumsfolge_(regionalwerte().iDate) {
        puffer_.reserve(kStueck + 64 * 1024);
    }

    Schreiber& operator<<(const QString& t) {
        puffer_ += ansi(t);
        return *this;
    }
    void sep() { puffer_ += sep_; }
    void eol() { puffer_ += eol_; }
    // A quote inside a text is doubled, or it would end the column early.
    void zitat(const QString& t) { zitatBytes(ansi(t)); }
    // A number whose decimal comma is also the column separator is quoted,
    // or it would fall apart into two columns.
    void zahl(const QString& t) { zahlBytes(ansi(t)); }
    void zahl(double wert) {
        const std::size_t anfang = puffer_.size();
        HaengeZahlText(puffer_, wert, dez_);
        quoteWennGeteilt(anfang);
    }
    void ganzzahl(std::int64_t n) {
        char z[24];
        puffer_.append(z, std::to_chars(z, z + sizeof z, n).ptr);
    }
    // The record number as a printed number: " 12 ".
    void gedruckteGanzzahl(std::int32_t n) {
        const std::size_t anfang = puffer_.size();
        puffer_ += n < 0 ? '-' : ' ';
        ganzzahl(n < 0 ? -static_cast<std::int64_t>(n) : n);
        puffer_ += ' ';
        quoteWennGeteilt(anfang);
    }
    // The error text of a marker; markers repeat, so each text is made once.
    void fehlerText(double marker) {
        auto it = fehlerTexte_.find(marker);
        if (it == fehlerTexte_.end()) {
            it = fehlerTexte_.emplace(marker, ansi(LoggerDokument::FehlerText(marker))).first;
        }
        zitatBytes(it->second);
    }
    // "Short date" SEP "long time" in double quotes, as DatumText and ZeitText
    // give them for the date-time rounded to the second.
    void datumUndZeit(double lokal) {
        const double t = aufSekunde(lokal);
        OleFelder tag, zeit;
        // Each text is empty where its own conversion fails, as in DatumText and ZeitText.
        const bool datumGueltig = OleDatumFelder(t, tag);
        const bool zeitGueltig = OleDatumFelder(std::round(t * 86400.0) / 86400.0, zeit);
        puffer_ += '"';
        if (datumGueltig) {
            // Day and month with two digits, the year with four, in the regional order.
            const int tm[3] = {tag.tag, tag.monat, tag.jahr};
            const int* folge = datumsfolge_ == 0   ? kMonatTagJahr
                               : datumsfolge_ == 2 ? kJahrMonatTag
                                                   : kTagMonatJahr;
            for (int i = 0; i < 3; ++i) {
                if (i > 0) {
                    puffer_ += datumTrenner_;
                }
                if (folge[i] == 2) {
                    vierstellig(tm[2]);
                } else {
                    zweistellig(tm[folge[i]]);
                }
            }
        }
        puffer_ += '"';
        sep();
        puffer_ += '"';
        if (zeitGueltig) {
            zweistellig(zeit.stunde);
            puffer_ += zeitTrenner_;
            zweistellig(zeit.minute);
            puffer_ += zeitTrenner_;
            zweistellig(zeit.sekunde);
        }
        puffer_ += '"';
    }
    // "YYYY-MM-DD HH:MM:SS" in double quotes.
    void unixDatum(double lokal) {
        OleFelder f;
        if (!OleDatumFelder(aufSekunde(lokal), f) || f.jahr < 1000) {
            zitat(unixText(lokal));
            return;
        }
        puffer_ += '"';
        vierstellig(f.jahr);
        puffer_ += '-';
        zweistellig(f.monat);
        puffer_ += '-';
        zweistellig(f.tag);
        puffer_ += ' ';
        zweistellig(f.stunde);
        puffer_ += ':';
        zweistellig(f.minute);
        puffer_ += ':';
        zweistellig(f.sekunde);
        puffer_ += '"';
    }

    bool ggfLeeren() { return puffer_.size() < kStueck || leeren(); }
    bool leeren() {
        const bool ok = datei_.schreibe(puffer_.data(), puffer_.size());
        puffer_.clear();
        return ok;
    }
    ExportErgebnis abschliessen() {
        ExportErgebnis e;
        if (leeren() && datei_.abschliessen()) {
            e.ok = true;
        } else {
            e.fehler = datei_.fehler();
        }
        return e;
    }
    ExportErgebnis fehler() {
        ExportErgebnis e;
        e.fehler = datei_.fehler();
        return e;
    }
    bool kaputt() const { return bool(datei_.fehler()); }

private:
    // Large pieces keep the system calls few; small enough that a write error
    // shows long before the end of a large export.
    static constexpr std::size_t kStueck = 256 * 1024;
    // Field orders of the regional date: 0 day, 1 month, 2 year.
    static constexpr int kTagMonatJahr[3] = {0, 1, 2};
    static constexpr int kMonatTagJahr[3] = {1, 0, 2};
    static constexpr int kJahrMonatTag[3] = {2, 1, 0};

    std::string ansi(const QString& t) const {
        const QByteArray b = ZuAnsi(t, seite_);
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
    }
    void zitatBytes(const std::string& t) {
        puffer_ += '"';
        if (t.find('"') == std::string::npos) {
            puffer_ += t;
        } else {
            for (const char c : t) {
                if (c == '"') {
                    puffer_ += '"';
                }
                puffer_ += c;
            }
        }
        puffer_ += '"';
    }
    void zahlBytes(const std::string& t) {
        if (sep_ != " " && t.find(sep_) != std::string::npos) {
            zitatBytes(t);
        } else {
            puffer_ += t;
        }
    }
    // Quotes the number appended from `anfang` on when it holds the separator.
    void quoteWennGeteilt(std::size_t anfang) {
        if (sep_ != " " && puffer_.find(sep_, anfang) != std::string::npos) {
            puffer_.insert(anfang, 1, '"');
            puffer_ += '"';
        }
    }
    void zweistellig(int n) {
        puffer_ += static_cast<char>('0' + n / 10 % 10);
        puffer_ += static_cast<char>('0' + n % 10);
    }
    void vierstellig(int n) {
        zweistellig(n / 100);
        zweistellig(n % 100);
    }

    AtomareDatei datei_;
    AnsiCodepage seite_;
    std::string sep_;
    std::string eol_;
    char dez_;
    std::string datumTrenner_;
    std::string zeitTrenner_;
    int datumsfolge_;
    std::map<double, std::string> fehlerTexte_;
    std::string puffer_;
};

ExportErgebnis abgebrochen() {
    ExportErgebnis e;
    e.abgebrochen = true;
    return e;
}

ExportErgebnis hinweis(int textNummer) {
    ExportErgebnis e;
    e.hinweis = LadeText(textNummer);
    return e;
}

ExportErgebnis ungueltig() {
    ExportErgebnis e;
    e.fehler = dateiFehler(FehlerUngueltigerAufruf);
    return e;
}

// The records and series an export covers.
struct Auswahl {
    std::int32_t von = 1;
    std::int32_t bis = 0;
    std::vector<std::int32_t> serien;
    std::int32_t anzahl() const { return bis - von + 1; }
};

// Empty range: refusal text; a series that does not exist: invalid call.
std::optional<ExportErgebnis> waehle(const ExportOptionen& o, std::int32_t s, std::int32_t n, Auswahl& a) {
    if (s <= 0 || n <= 0) {
        return hinweis(720);
    }
    a.von = std::max<std::int32_t>(o.vonDatensatz, 1);
    a.bis = o.bisDatensatz <= 0 ? n : std::min(o.bisDatensatz, n);
    if (a.von > a.bis) {
        return hinweis(731);
    }
    if (o.serien.empty()) {
        for (std::int32_t i = 1; i <= s; ++i) {
            a.serien.push_back(i);
        }
    } else {
        for (const std::int32_t i : o.serien) {
            if (i < 1 || i > s) {
                return ungueltig();
            }
        }
        a.serien = o.serien;
    }
    return std::nullopt;
}

// Progress Int(j / N * 100), reported when it changes; false = cancelled.
class Fortschritt {
public:
    Fortschritt(const ExportFortschritt& f, std::int32_t gesamt) : f_(f), gesamt_(gesamt) {}
    bool melde(std::int32_t erledigt) {
        if (!f_) {
            return true;
        }
        const int p = static_cast<int>(static_cast<std::int64_t>(erledigt) * 100 / gesamt_);
        if (p == letzter_) {
            return true;
        }
        letzter_ = p;
        return f_(p);
    }

private:
    const ExportFortschritt& f_;
    std::int32_t gesamt_;
    int letzter_ = -1;
};

QString produktZeile() {
    QString version = shell().VersionText;
    if (version.isEmpty()) {
        version = VersionsText(ProgrammVersion());
    }
    return LadeText(931) + QStringLiteral("Ventolo ") + version;
}

// A date-time of the document in the chosen form, quoted where it is text.
void schreibeZeit(Schreiber& w, double loggerzeit, Datumsform form) {
    const double lokal = LoggerzeitZuLokal(loggerzeit);
    switch (form) {
    case Datumsform::Text:
        w.datumUndZeit(lokal);
        break;
    case Datumsform::Unix:
        w.unixDatum(lokal);
        break;
    case Datumsform::Zahl:
        w.zahl(lokal);
        break;
    }
}

void schreibeGitter(Schreiber& w, const std::vector<QStringList>& zeilen) {
    for (const QStringList& zeile : zeilen) {
        w.sep();
        for (const QString& zelle : zeile) {
            w.zitat(zelle);
            w.sep();
        }
        w.eol();
    }
    w.eol();
}

} // namespace

ExportErgebnis SchreibeLoggerExport(const LoggerDokument& d, const LoggerExportFenster& fenster,
                                    const ExportOptionen& o, const QString& datei,
                                    const ExportFortschritt& fortschritt) {
    Auswahl a;
    if (auto abweisung = waehle(o, d.P_Daten_Serien(), d.P_Daten_Datensaetze(), a)) {
        return *abweisung;
    }
    const Datumsform form = o.datumsform();
    const bool ganz = a.von == 1 && a.bis == d.P_Daten_Datensaetze();
    const double start = ganz ? d.Kopf().DatenStart : d.P_Daten_T(a.von);
    const double ende = ganz ? d.Kopf().DatenEnde : d.P_Daten_T(a.bis);

    Schreiber w(datei, o);
    if (w.kaputt()) {
        return w.fehler();
    }
    w.zitat(produktZeile());
    w.eol();
    w.zitat(LadeText(961) + fenster.titel);
    w.eol();
    w.eol();
    w << d.Kommentar();
    w.eol();
    w.eol();
    w.zitat(LadeText(919));
    w.sep();
    w.zitat(LoggerDokument::IDText(d.ID));
    w.eol();
    w.zitat(LadeText(918));
    w.sep();
    w.zitat(d.P_LoggerTyp);
    w.eol();
    w.zitat(LadeText(935));
    w.sep();
    w.zitat(d.ProgVersionText());
    w.eol();
    w.eol();
    w.zitat(LadeText(907));
    w.sep();
    w.ganzzahl(a.anzahl());
    w.eol();
    for (const auto& [nummer, zeit] : {std::pair{904, start}, std::pair{905, ende}}) {
        w.zitat(LadeText(nummer));
        w.sep();
        schreibeZeit(w, zeit, form);
        w.eol();
    }
    if (form == Datumsform::Text) {
        w.eol();
    }
    schreibeGitter(w, fenster.einstellungsZeilen);
    schreibeGitter(w, fenster.infoZeilen);

    w.zitat(LadeText(908));
    w.sep();
    w.zitat(LadeText(909));
    if (form == Datumsform::Text) {
        w.sep();
        w.zitat(LadeText(910));
    }
    if (d.LoggerBezeichner) {
        for (const std::int32_t s : a.serien) {
            w.sep();
            w.zitat(d.Kanal(s).Bezeichner);
        }
    }
    w.eol();
    w.sep();
    if (form == Datumsform::Text) {
        w.sep();
    }
    for (const std::int32_t s : a.serien) {
        w.sep();
        w.zitat(QStringLiteral("[") + d.P_Daten_Einheit(s) + QStringLiteral("]"));
    }
    w.eol();

    Fortschritt f(fortschritt, a.anzahl());
    const double* werte = d.Werte().data();
    const auto s = static_cast<std::size_t>(d.P_Daten_Serien());
    for (std::int32_t j = a.von; j <= a.bis; ++j) {
        w.ganzzahl(j);
        w.sep();
        schreibeZeit(w, d.P_Daten_T(j), form);
        const double* zeile = werte + static_cast<std::size_t>(j - 1) * s;
        for (const std::int32_t serie : a.serien) {
            w.sep();
            const double y = zeile[serie - 1];
            // Stored error markers start at 16352, as everywhere in documents;
            // 13056 bounds error values of live readings only, and a recorded
            // measurement between the two must stay a number, not become an error.
            if (LoggerDokument::IstFehlerwert(y)) {
                w.fehlerText(y);
            } else {
                w.zahl(y);
            }
        }
        w.eol();
        if (!w.ggfLeeren()) {
            return w.fehler();
        }
        if (!f.melde(j - a.von + 1)) {
            return abgebrochen();
        }
    }
    return w.abschliessen();
}

ExportErgebnis SchreibeFunktionsExport(const ExportReihen& r, const ExportOptionen& o, const QString& datei,
                                       const ExportFortschritt& fortschritt) {
    Auswahl a;
    if (auto abweisung = waehle(o, r.serien(), r.datensaetze(), a)) {
        return *abweisung;
    }
    // Function windows know no unix form.
    const Datumsform form = o.datumText && !o.datumUnix ? Datumsform::Text : Datumsform::Zahl;

    Schreiber w(datei, o);
    if (w.kaputt()) {
        return w.fehler();
    }
    w.zitat(produktZeile());
    w.eol();
    w.zitat(LadeText(961) + r.titel());
    w.eol();
    w.eol();
    w << r.kommentar();
    w.eol();
    w.eol();
    w.zitat(LadeText(907));
    w.sep();
    w << GedruckteZahl(a.anzahl());
    w.eol();
    w.zitat(LadeText(904));
    w.sep();
    w.zitat(GedruckteZahl(LoggerzeitZuLokal(r.zeit(a.von))));
    w.eol();
    w.zitat(LadeText(905));
    w.sep();
    w.zitat(GedruckteZahl(LoggerzeitZuLokal(r.zeit(a.bis))));
    w.eol();
    w.eol();
    w.eol();

    w.zitat(LadeText(908));
    w.sep();
    w.zitat(LadeText(909));
    if (form == Datumsform::Text) {
        w.sep();
        w.zitat(LadeText(910));
    }
    for (const std::int32_t s : a.serien) {
        w.sep();
        w.zitat(r.name(s));
    }
    w.eol();
    w.sep();
    if (form == Datumsform::Text) {
        w.sep();
    }
    for (const std::int32_t s : a.serien) {
        w.sep();
        w.zitat(QStringLiteral("[") + r.einheit(s) + QStringLiteral("]"));
    }
    w.eol();

    Fortschritt f(fortschritt, a.anzahl());
    for (std::int32_t j = a.von; j <= a.bis; ++j) {
        w.gedruckteGanzzahl(j);
        w.sep();
        schreibeZeit(w, r.zeit(j), form);
        for (const std::int32_t s : a.serien) {
            w.sep();
            w.zahl(r.wert(s, j));
        }
        w.eol();
        if (!w.ggfLeeren()) {
            return w.fehler();
        }
        if (!f.melde(j - a.von + 1)) {
            return abgebrochen();
        }
    }
    return w.abschliessen();
}

QString ExportFehlertext(const ExportErgebnis& e) {
    if (e.ok || e.abgebrochen) {
        return {};
    }
    return e.hinweis.isEmpty() ? e.fehler.text() : e.hinweis;
}

bool DateiExport(const LoggerDokument& dokument, const LoggerExportFenster& fenster, const QString& datei,
                 const ExportOptionen& optionen, bool stumm, QString* fehlertext,
                 const ExportFortschritt& fortschritt) {
    ExportErgebnis e;
    try {
        e = SchreibeLoggerExport(dokument, fenster, optionen, datei, fortschritt);
    } catch (const std::bad_alloc&) {
        e.fehler = dateiFehler(FehlerNichtGenugSpeicher);
    } catch (const std::out_of_range&) {
        e.fehler = dateiFehler(FehlerUngueltigerAufruf);
    }
    const QString text = ExportFehlertext(e);
    if (fehlertext) {
        *fehlertext = text;
    }
    if (!text.isEmpty() && !stumm) {
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Ausrufezeichen, fenster.titel);
    }
    return e.ok;
}

namespace {

// Exports start with an empty name in the data folder (or the user's
// documents while none is stored).
QString exportOrdner() {
    return QDir(DialogStartVerzeichnis(programmeinstellungen().verzeichnisDaten)).path() + QLatin1Char('/');
}

} // namespace

bool DateiExportierenUnter(const LoggerDokument& dokument, const LoggerExportFenster& fenster,
                           const ExportOptionen& optionen, const ExportFortschritt& fortschritt) {
    const QString datei = meldungen().dateiSpeichern(fenster.titel, LadeText(402), exportOrdner());
    if (datei.isEmpty()) {
        return false;
    }
    return DateiExport(dokument, fenster, datei, optionen, false, nullptr, fortschritt);
}

bool DateiExportieren(const ExportReihen& reihen, const ExportOptionen& optionen,
                      const ExportFortschritt& fortschritt) {
    const QString datei = meldungen().dateiSpeichern(reihen.titel(), LadeText(402), exportOrdner());
    if (datei.isEmpty()) {
        return false;
    }
    ExportErgebnis e;
    try {
        e = SchreibeFunktionsExport(reihen, optionen, datei, fortschritt);
    } catch (const std::bad_alloc&) {
        e.fehler = dateiFehler(FehlerNichtGenugSpeicher);
    }
    const QString text = ExportFehlertext(e);
    if (!text.isEmpty()) {
        ZeigeMeldung(text, Meldungen::Ok, Meldungen::Ausrufezeichen, reihen.titel());
    }
    return e.ok;
}
