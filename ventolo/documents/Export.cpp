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
#include <cmath>
#include <optional>
#include <stdexcept>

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

// Collects the text, converts it to the code page in pieces and writes the
// pieces to the temporary file; the first error stops the export.
class Schreiber {
public:
    Schreiber(const QString& datei, const ExportOptionen& o)
        : datei_(datei), seite_(DateiCodepage()), sep_(QString::fromLatin1(o.trenner())),
          eol_(QString::fromLatin1(o.zeilenendeText())) {}

    Schreiber& operator<<(const QString& t) {
        puffer_ += t;
        return *this;
    }
    void sep() { puffer_ += sep_; }
    void eol() { puffer_ += eol_; }
    // A quote inside a text is doubled, or it would end the column early.
    void zitat(const QString& t) {
        puffer_ += kQ;
        puffer_ += t.contains(kQ) ? QString(t).replace(kQ, kQ + kQ) : t;
        puffer_ += kQ;
    }
    // A number whose decimal comma is also the column separator is quoted,
    // or it would fall apart into two columns.
    void zahl(const QString& t) {
        if (sep_ != QLatin1String(" ") && t.contains(sep_)) {
            zitat(t);
        } else {
            puffer_ += t;
        }
    }

    bool ggfLeeren() { return puffer_.size() < 64 * 1024 || leeren(); }
    bool leeren() {
        const QByteArray b = ZuAnsi(puffer_, seite_);
        puffer_.clear();
        return datei_.schreibe(b.constData(), static_cast<std::size_t>(b.size()));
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
    AtomareDatei datei_;
    AnsiCodepage seite_;
    QString sep_;
    QString eol_;
    QString puffer_;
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
void schreibeZeit(Schreiber& w, double loggerzeit, Datumsform form, QChar dez) {
    const double lokal = LoggerzeitZuLokal(loggerzeit);
    switch (form) {
    case Datumsform::Text: {
        const double t = aufSekunde(lokal);
        w.zitat(DatumText(t));
        w.sep();
        w.zitat(ZeitText(t));
        break;
    }
    case Datumsform::Unix:
        w.zitat(unixText(lokal));
        break;
    case Datumsform::Zahl:
        w.zahl(ZahlText(lokal, dez));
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
    const QChar dez = o.dezimalzeichen();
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
    w << QString::number(a.anzahl());
    w.eol();
    for (const auto& [nummer, zeit] : {std::pair{904, start}, std::pair{905, ende}}) {
        w.zitat(LadeText(nummer));
        w.sep();
        schreibeZeit(w, zeit, form, dez);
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
    for (std::int32_t j = a.von; j <= a.bis; ++j) {
        w << QString::number(j);
        w.sep();
        schreibeZeit(w, d.P_Daten_T(j), form, dez);
        for (const std::int32_t s : a.serien) {
            w.sep();
            const double y = d.P_Daten_Y(s, j);
            // Stored error markers start at 16352, as everywhere in documents;
            // 13056 bounds error values of live readings only, and a recorded
            // measurement between the two must stay a number, not become an error.
            if (LoggerDokument::IstFehlerwert(y)) {
                w.zitat(LoggerDokument::FehlerText(y));
            } else {
                w.zahl(ZahlText(y, dez));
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
    const QChar dez = o.dezimalzeichen();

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
        w << GedruckteZahl(j);
        w.sep();
        schreibeZeit(w, r.zeit(j), form, dez);
        for (const std::int32_t s : a.serien) {
            w.sep();
            w.zahl(ZahlText(r.wert(s, j), dez));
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
