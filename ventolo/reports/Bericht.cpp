#include "reports/Bericht.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "documents/StatistikTexte.h"
#include "functions/FunktionsFenster.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

DruckAuftrag LoggerDruckauftrag(const LoggerDokument& d, const QString& caption, DruckGitter einstellungen) {
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.caption = caption;
    a.myName = d.MyName();
    a.logger = LoggerKopfAus(d, caption, std::move(einstellungen));
    a.tabelle = LoggerTabelle(d);
    for (std::int32_t k = 1; k <= d.P_Daten_Serien(); ++k) {
        a.statistik.push_back(LoggerStatistikReihe(d, k));
    }
    return a;
}

DruckAuftrag FunktionsDruckauftrag(const FunktionsDaten& d, const QString& caption, const QString& myName) {
    DruckAuftrag a;
    a.art = BerichtFunktion;
    a.caption = caption;
    a.myName = myName;
    a.tabelle = FunktionsTabelle(d);
    for (std::int32_t k = 1; k <= d.P_Daten_Serien(); ++k) {
        a.statistik.push_back(FunktionsStatistikReihe(d, k));
    }
    return a;
}

namespace {

// The page number as the report writes it: a non-negative number gets a
// blank before its digits, as a signed number text does.
QString SeitenText(int seite) {
    return LadeText(948) + QLatin1Char(' ') + (seite >= 0 ? QStringLiteral(" ") : QString()) +
           QString::number(seite);
}

QImage ladeBild(const QString& datei) {
    QImage bild;
    if (!datei.isEmpty() && QFile::exists(datei)) {
        bild.load(datei);
    }
    return bild;
}

// A picture's size in millimetres by its own resolution (96 dpi when it has none).
QSizeF bildGroesse(const QImage& bild) {
    const double mmX = bild.dotsPerMeterX() > 0 ? 1000.0 / bild.dotsPerMeterX() : 25.4 / 96.0;
    const double mmY = bild.dotsPerMeterY() > 0 ? 1000.0 / bild.dotsPerMeterY() : 25.4 / 96.0;
    return {bild.width() * mmX, bild.height() * mmY};
}

} // namespace

Bericht::Bericht(QPagedPaintDevice& geraet, DruckOptionen optionen)
    : geraet_(geraet), opt_(std::move(optionen)), kopfbild_(ladeBild(opt_.kopfbild)),
      fussbild_(ladeBild(opt_.fussbild)) {
    dpi_ = geraet_.logicalDpiX() > 0 ? geraet_.logicalDpiX() : 72;
    const double seiteB = geraet_.width() / dpi_ * 25.4;
    const double seiteH =
        geraet_.height() / (geraet_.logicalDpiY() > 0 ? geraet_.logicalDpiY() : dpi_) * 25.4;
    breite_ = seiteB - opt_.randLinks - opt_.randRechts;
    hoehe_ = seiteH - opt_.randOben - opt_.randUnten;
}

Bericht::~Bericht() = default;

double Bericht::px(double mm) const {
    return mm * dpi_ / 25.4;
}

QFont Bericht::SetPrinterFont_Titel() const {
    QFont f = opt_.schrift.isEmpty() ? QGuiApplication::font() : QFont(opt_.schrift);
    f.setPointSizeF(12);
    f.setBold(true);
    f.setItalic(false);
    return f;
}

QFont Bericht::SetPrinterFont_Allgemein() const {
    QFont f = opt_.schrift.isEmpty() ? QGuiApplication::font() : QFont(opt_.schrift);
    f.setPointSizeF(8);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

QFont Bericht::SetPrinterFont_Tabelle() const {
    return SetPrinterFont_Allgemein();
}

QFont Bericht::SetPrinterFont_Kommentar() const {
    // A comment keeps its columns in a typewriter font where there is one.
    for (const QString& familie : QFontDatabase::families()) {
        const QString gross = familie.toUpper();
        if (gross == QLatin1String("COURIER") || gross == QLatin1String("COURIER NEW")) {
            QFont f(familie);
            f.setPointSizeF(8);
            return f;
        }
    }
    return SetPrinterFont_Allgemein();
}

void Bericht::schrift(const QFont& f) {
    painter_->setFont(f);
}

double Bericht::textBreite(const QString& t) const {
    return QFontMetricsF(painter_->font(), &geraet_).horizontalAdvance(t) / dpi_ * 25.4;
}

double Bericht::TH() const {
    return QFontMetricsF(painter_->font(), &geraet_).height() / dpi_ * 25.4;
}

void Bericht::text(double x, double y, const QString& t) {
    const double oben = QFontMetricsF(painter_->font(), &geraet_).ascent();
    painter_->drawText(QPointF(px(opt_.randLinks + x), px(opt_.randOben + y) + oben), t);
}

void Bericht::textRechts(double xRechts, double y, const QString& t) {
    text(xRechts - textBreite(t), y, t);
}

void Bericht::linie(double x1, double y1, double x2, double y2) {
    painter_->drawLine(QPointF(px(opt_.randLinks + x1), px(opt_.randOben + y1)),
                       QPointF(px(opt_.randLinks + x2), px(opt_.randOben + y2)));
}

double Bericht::SpaltenbreiteErmitteln(const DruckGitter& g, int spalte) {
    if (g.empty()) {
        return -1;
    }
    double breite = 0;
    for (const QStringList& zeile : g) {
        breite = std::max(breite, textBreite(zeile.value(spalte)));
    }
    return breite;
}

void Bericht::gitter(const DruckGitter& g, double& y, double versatz) {
    if (g.empty()) {
        return;
    }
    qsizetype spalten = 0;
    for (const QStringList& zeile : g) {
        spalten = std::max(spalten, zeile.size());
    }
    std::vector<double> x(static_cast<std::size_t>(spalten) + 1, 0.0);
    for (qsizetype c = 0; c < spalten; ++c) {
        x[static_cast<std::size_t>(c) + 1] =
            x[static_cast<std::size_t>(c)] + SpaltenbreiteErmitteln(g, static_cast<int>(c)) + 1;
    }
    const double th = TH();
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (qsizetype c = 0; c < g[r].size(); ++c) {
            // A first-column caption that repeats the one above is left out.
            if (c == 0 && r > 0 && g[r].value(0) == g[r - 1].value(0)) {
                continue;
            }
            text(x[static_cast<std::size_t>(c)], y + versatz * th, g[r].value(c));
        }
        y += th;
    }
}

void Bericht::loggerInfo(const LoggerKopf& k, double& y, bool kommentar) {
    if (kommentar && opt_.bemerkung) {
        schrift(SetPrinterFont_Kommentar());
        if (!k.kommentar.trimmed().isEmpty()) {
            const QStringList zeilen =
                TextUmbrechen(k.kommentar, breite_, [this](const QString& t) { return textBreite(t); });
            const double th = TH();
            for (const QString& z : zeilen) {
                text(0, y, z);
                y += th;
            }
        }
    }
    if (!k.logger || !(opt_.info || opt_.einstellungen)) {
        return;
    }
    schrift(SetPrinterFont_Allgemein());
    const double th = TH();
    y += 0.5 * th;
    if (opt_.info) {
        const double x = textBreite(LadeText(919)) + 3;
        text(0, y, LadeText(919));
        text(x, y, k.seriennummer);
        y += th;
        const QString version = DruckVersionText(k.progVersion);
        if (!k.typ.trimmed().isEmpty()) {
            text(0, y, LadeText(918));
            text(x, y, k.typ + QLatin1Char(' ') + LadeText(935) + QLatin1Char(' ') + version);
        } else {
            text(0, y, LadeText(935));
            text(x, y, version);
        }
        y += 1.5 * th;
    }
    if (opt_.einstellungen) {
        gitter(k.einstellungen, y, 0);
    }
    if (opt_.info) {
        gitter(k.info, y, 0.5);
    }
}

void Bericht::Header(const DruckAuftrag& auftrag, double& kopfEnde, double& fussAnfang) {
    schrift(SetPrinterFont_Titel());
    double y = 0;
    if (!kopfbild_.isNull()) {
        const QSizeF g = bildGroesse(kopfbild_);
        painter_->drawImage(QRectF(px(opt_.randLinks + breite_ - g.width()), px(opt_.randOben + y),
                                   px(g.width()), px(g.height())),
                            kopfbild_);
        y += g.height();
    }
    if (opt_.titel) {
        text(0, y, auftrag.myName);
        y += 1.1 * TH();
    }
    if (auftrag.art == BerichtLogger) {
        loggerInfo(auftrag.logger, y, true);
    }
    schrift(SetPrinterFont_Allgemein());
    y += 0.5 * TH();
    linie(0, y, breite_, y);
    kopfEnde = y + 0.01;

    y = hoehe_ - 1;
    if (opt_.druckdatum) {
        const double th = TH();
        y -= 2 * th;
        textRechts(breite_, y, LadeText(947) + Doppelpunkt() + DatumText(JetztOle()));
        y -= 0.4 * th;
        linie(0, y, breite_, y);
    }
    if (!fussbild_.isNull()) {
        const QSizeF g = bildGroesse(fussbild_);
        y -= g.height();
        painter_->drawImage(QRectF(px(opt_.randLinks + breite_ - g.width()), px(opt_.randOben + y),
                                   px(g.width()), px(g.height())),
                            fussbild_);
    }
    fussAnfang = y;
}

void Bericht::neueSeite() {
    if (seite_ > 0) {
        geraet_.newPage();
    }
    ++seite_;
}

void Bericht::seitenNummer() {
    schrift(SetPrinterFont_Allgemein());
    textRechts(breite_, hoehe_ - 1 - TH(), SeitenText(seite_));
}

bool Bericht::beginnen() {
    fehler_.clear();
    seite_ = 0;
    if (breite_ <= 0 || hoehe_ <= 0) {
        fehler_ = LadeText(712);
        return false;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&geraet_)) {
        fehler_ = LadeText(493);
        painter_.reset();
        return false;
    }
    QPen stift(Qt::black);
    stift.setWidthF(px(0.2));
    painter_->setPen(stift);
    return true;
}

void Bericht::beenden() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

bool Bericht::Drucke(const DruckAuftrag& auftrag, std::int32_t start, std::int32_t stop,
                     const std::function<bool(int, int)>& weiter) {
    const bool eigenesGeraet = !painter_;
    if (eigenesGeraet && !beginnen()) {
        return false;
    }
    fehler_.clear();
    bool ok = false;
    if (auftrag.art == BerichtDiagramm) {
        ok = diagrammSeite(auftrag);
    } else if ((auftrag.art == BerichtLogger || auftrag.art == BerichtFunktion) && auftrag.tabelle) {
        ok = tabelle(auftrag, start, stop, weiter);
    } else {
        fehler_ = LadeText(494);
    }
    if (eigenesGeraet) {
        beenden();
    }
    return ok;
}

bool Bericht::tabelle(const DruckAuftrag& auftrag, std::int32_t start, std::int32_t stop,
                      const std::function<bool(int, int)>& weiter) {
    const DruckTabelle& t = *auftrag.tabelle;
    const std::int32_t s = t.serien();
    const std::int32_t n = t.datensaetze();
    start = std::max<std::int32_t>(start, 1);
    stop = std::min(stop, n);
    if (s <= 0 || start > stop) {
        fehler_ = LadeText(731);
        return false;
    }
    std::vector<QStringList> koepfe;
    int kopfZeilen = 1;
    for (std::int32_t k = 1; k <= s; ++k) {
        koepfe.push_back(t.kopf(k));
        kopfZeilen = std::max(kopfZeilen, static_cast<int>(koepfe.back().size()));
    }
    const int spalten = s + 2;
    bool abbrechen = false;
    std::int32_t j = start;
    while (j <= stop && !abbrechen) {
        neueSeite();
        if (weiter && !weiter(seite_, static_cast<int>(100.0 * (j - start) / (stop - start + 1)))) {
            abbrechen = true;
        }
        double kopfEnde = 0, fussAnfang = 0;
        Header(auftrag, kopfEnde, fussAnfang);
        schrift(SetPrinterFont_Tabelle());
        {
            const QFontMetricsF m(painter_->font(), &geraet_);
            zeilenHoehe_ = m.boundingRect(QStringLiteral("8")).height() / dpi_ * 25.4 + 1;
        }
        zeilenProSeite_ = static_cast<int>((fussAnfang - kopfEnde) / zeilenHoehe_);
        const int datenZeilen = std::max(1, zeilenProSeite_ - kopfZeilen);
        double x = 0;
        int bloecke = 0;
        while (j <= stop) {
            const std::int32_t ende = std::min<std::int32_t>(stop, j + datenZeilen - 1);
            // The block's cells: headings, then one row per record.
            std::vector<QStringList> zeilen;
            for (int r = 0; r < kopfZeilen; ++r) {
                QStringList z;
                z << (r == 0 ? LadeText(909) : QString()) << (r == 0 ? LadeText(910) : QString());
                for (const QStringList& kopf : koepfe) {
                    z << kopf.value(r);
                }
                zeilen.push_back(z);
            }
            for (std::int32_t r = j; r <= ende; ++r) {
                const double lokal = LoggerzeitZuLokal(t.zeit(r));
                QStringList z;
                z << DatumText(lokal) << ZeitText(lokal);
                for (std::int32_t k = 1; k <= s; ++k) {
                    z << t.wert(k, r);
                }
                zeilen.push_back(z);
            }
            std::vector<double> spaltenX(static_cast<std::size_t>(spalten) + 1, x);
            for (int c = 0; c < spalten; ++c) {
                double w = 0;
                for (const QStringList& z : zeilen) {
                    w = std::max(w, textBreite(z.value(c)));
                }
                spaltenX[static_cast<std::size_t>(c) + 1] = spaltenX[static_cast<std::size_t>(c)] + w + 3;
            }
            const double blockBreite = spaltenX.back() - x;
            if (bloecke > 0 && x + blockBreite > breite_) {
                break; // the same records again on the next page
            }
            double y = kopfEnde;
            for (std::size_t r = 0; r < zeilen.size(); ++r) {
                for (int c = 0; c < spalten; ++c) {
                    const QString& zelle = zeilen[r][c];
                    const double links = spaltenX[static_cast<std::size_t>(c)];
                    const double rechts = spaltenX[static_cast<std::size_t>(c) + 1];
                    if (c < 2 || zelle.isEmpty()) {
                        text(links + 1, y + 0.5, zelle);
                    } else {
                        textRechts(rechts - 2, y + 0.5, zelle);
                    }
                }
                y += zeilenHoehe_;
                const bool zwischenKopf = static_cast<int>(r) < kopfZeilen - 1;
                if (!zwischenKopf) {
                    linie(x, y, spaltenX.back(), y);
                }
            }
            linie(x, kopfEnde, x, y);
            linie(spaltenX.back(), kopfEnde, spaltenX.back(), y);
            x = spaltenX.back() + 4;
            ++bloecke;
            j = ende + 1;
            if (abbrechen) {
                break;
            }
        }
        seitenNummer();
    }
    if (opt_.statistik && !abbrechen && !auftrag.statistik.empty()) {
        statistikSeiten(auftrag, t.zeit(start), t.zeit(stop));
    }
    return true;
}

void Bericht::statistikSeiten(const DruckAuftrag& auftrag, double von, double bis) {
    StatistikBereich bereich;
    bereich.von = von;
    bereich.bis = bis;
    bereich.aktivierungsenergie = GespeicherteAktivierungsenergie();
    std::vector<ReihenStatistik> werte;
    for (const StatistikReihe& r : auftrag.statistik) {
        werte.push_back(BerechneStatistik(r, bereich));
    }
    const std::vector<QStringList> gitter = StatistikGitter(auftrag.statistik, werte);
    if (gitter.empty()) {
        return;
    }
    schrift(SetPrinterFont_Tabelle());
    const auto spaltenBreite = [&](int c) {
        double w = 0;
        for (const QStringList& z : gitter) {
            w = std::max(w, textBreite(z.value(c)));
        }
        return w + 3;
    };
    const double beschriftung = spaltenBreite(0);
    const int serien = static_cast<int>(gitter.front().size()) - 1;
    int erste = 1;
    while (erste <= serien) {
        neueSeite();
        double kopfEnde = 0, fussAnfang = 0;
        Header(auftrag, kopfEnde, fussAnfang);
        schrift(SetPrinterFont_Titel());
        double y = kopfEnde + 1;
        text(0, y, LadeText(500));
        y += 1.3 * TH();
        schrift(SetPrinterFont_Tabelle());
        const double zeile = TH() * 1.4;
        // As many series as fit beside the captions, at least one.
        std::vector<double> x{0, beschriftung};
        int letzte = erste;
        while (letzte <= serien && (letzte == erste || x.back() + spaltenBreite(letzte) <= breite_)) {
            x.push_back(x.back() + spaltenBreite(letzte));
            ++letzte;
        }
        for (const QStringList& z : gitter) {
            if (y + zeile > fussAnfang) {
                break;
            }
            text(1, y + 0.5, z.value(0));
            for (int c = erste; c < letzte; ++c) {
                text(x[static_cast<std::size_t>(c - erste + 1)] + 1, y + 0.5, z.value(c));
            }
            y += zeile;
            linie(0, y, x.back(), y);
        }
        seitenNummer();
        erste = letzte;
    }
}

bool Bericht::diagrammSeite(const DruckAuftrag& auftrag) {
    neueSeite();
    double kopfEnde = 0, fussAnfang = 0;
    Header(auftrag, kopfEnde, fussAnfang);
    double y = kopfEnde;
    for (const LoggerKopf& quelle : auftrag.quellen) {
        if (fussAnfang - y <= 100) {
            break;
        }
        schrift(SetPrinterFont_Allgemein());
        text(0, y, quelle.caption);
        y += TH();
        if (quelle.logger) {
            loggerInfo(quelle, y, true);
        }
        schrift(SetPrinterFont_Allgemein());
        y += 0.5 * TH();
        linie(0, y, breite_, y);
        y += 0.01;
    }
    kopfEnde = y;
    if (!auftrag.diagramm || !auftrag.diagramm(*painter_, opt_.randLinks, kopfEnde + opt_.randOben,
                                               breite_ - 1, fussAnfang - kopfEnde - 3)) {
        fehler_ = LadeText(495);
        return false;
    }
    return true;
}

int GespeicherteDruckOptionen(DruckOptionen& o, QPageSize& papier, bool& quer) {
    const Druckeinstellungen e = LeseDruckEinstellungen();
    papier = QPageSize(QPageSize::id(e.papierformat) == QPageSize::Custom ? QPageSize::A4
                                                                          : QPageSize::id(e.papierformat));
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    quer = e.ausrichtung == 2;
    int raender[4] = {};
    if (const int text =
            RaenderPruefen({e.randOben, e.randUnten, e.randLinks, e.randRechts},
                           quer ? mm.height() : mm.width(), quer ? mm.width() : mm.height(), raender);
        text != 0) {
        return text;
    }
    o.randOben = raender[0];
    o.randUnten = raender[1];
    o.randLinks = raender[2];
    o.randRechts = raender[3];
    o.titel = e.titel == 1;
    o.bemerkung = e.bemerkung == 1;
    o.info = e.info == 1;
    o.einstellungen = e.einstellungen == 1;
    o.statistik = e.statistik == 1;
    o.druckdatum = e.druckdatum == 1;
    o.kopfbild = e.kopfbild == 1 ? e.kopfbildDatei : QString();
    o.fussbild = e.fussbild == 1 ? e.fussbildDatei : QString();
    return 0;
}
