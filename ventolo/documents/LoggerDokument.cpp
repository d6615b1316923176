#include "documents/LoggerDokument.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "documents/DokumentTexte.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

QString einheitText(std::int32_t code) {
    const auto textcode = BibliotheksTextcode(code);
    return textcode ? dokumentTexte().einheit(*textcode) : UnbekannterText;
}

QString messartText(std::int32_t code) {
    if (code == KeineMessart) {
        return QStringLiteral("---");
    }
    const auto textcode = BibliotheksTextcode(code);
    return textcode ? dokumentTexte().messart(*textcode) : UnbekannterText;
}

QString ohneEndLeerzeichen(const QString& text) {
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == QLatin1Char(' ')) {
        --ende;
    }
    return text.left(ende);
}

} // namespace

LoggerDokument::LoggerDokument(std::int16_t quelladresse) {
    kanaele_.resize(1);
    erweitert_.resize(1);
    alarme_.resize(1);
    kanaele_[0].Adresse = quelladresse;
}

QString LoggerDokument::IDText(std::int32_t id) {
    return QStringLiteral("%1").arg(static_cast<std::uint32_t>(id), 8, 16, QLatin1Char('0')).toUpper();
}

QString LoggerDokument::VersionText(double version) {
    if (!(version > 0.0)) {
        return QStringLiteral("?");
    }
    const double haupt = std::floor(version / 10.0);
    const double neben = version - 10.0 * haupt;
    return QString::number(haupt, 'g', 15) + QLatin1Char('.') + QString::number(neben, 'g', 15);
}

QString LoggerDokument::KanalIDText(std::int32_t id, int serie) {
    const QString hex = QString::number(static_cast<std::uint32_t>(id), 16);
    if (serie == 1) {
        return IDText(id);
    }
    bool dezimal = false;
    const qint64 zahl = hex.toLongLong(&dezimal, 10);
    if (!dezimal || serie < 1) {
        return QStringLiteral("?");
    }
    const qint64 summe = zahl + (serie - 1);
    const QString ziffern = QString::number(summe);
    if (ziffern.size() > 8) {
        return QStringLiteral("?");
    }
    return IDText(static_cast<std::int32_t>(ziffern.toUInt(nullptr, 16)));
}

QString LoggerDokument::IDAnzeigeText() const {
    QString text = IDText(ID);
    for (std::int32_t s = 2; s <= kopf_.P_Daten_Serien; ++s) {
        text += QStringLiteral(" - ") + KanalIDText(ID, s);
    }
    return text;
}

std::size_t LoggerDokument::index(std::int32_t serie, std::int32_t j) const {
    if (serie < 1 || serie > kopf_.P_Daten_Serien || j < 1 || static_cast<std::size_t>(j) > t_.size()) {
        throw std::out_of_range("series or record outside the data part");
    }
    return static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(kopf_.P_Daten_Serien) +
           static_cast<std::size_t>(serie - 1);
}

double LoggerDokument::P_Daten_T(std::int32_t j) const {
    if (j < 1 || static_cast<std::size_t>(j) > t_.size()) {
        throw std::out_of_range("record outside the data part");
    }
    return t_[static_cast<std::size_t>(j - 1)];
}

double LoggerDokument::P_Daten_Y(std::int32_t serie, std::int32_t j) const {
    return y_[index(serie, j)];
}

void LoggerDokument::setzeT(std::int32_t j, double zeit) {
    if (j < 1 || static_cast<std::size_t>(j) > t_.size()) {
        throw std::out_of_range("record outside the data part");
    }
    t_[static_cast<std::size_t>(j - 1)] = zeit;
}

bool LoggerDokument::uebernimmWerte(std::vector<double>&& werte) {
    if (werte.size() != t_.size() * static_cast<std::size_t>(kopf_.P_Daten_Serien)) {
        return false;
    }
    y_ = std::move(werte);
    for (std::size_t j = 0; j < t_.size(); ++j) {
        t_[j] = kopf_.DatenStart + static_cast<double>(j) * kopf_.P_Daten_Zyklus / 86400.0;
    }
    return true;
}

void LoggerDokument::setzeY(std::int32_t serie, std::int32_t j, double wert) {
    y_[index(serie, j)] = wert;
}

std::size_t LoggerDokument::kanalIndex(std::int32_t serie) const {
    if (serie < 1 || static_cast<std::size_t>(serie) > kanaele_.size()) {
        throw std::out_of_range("series without a channel record");
    }
    return static_cast<std::size_t>(serie - 1);
}

const KanalInfo& LoggerDokument::Kanal(std::int32_t serie) const {
    return kanaele_[kanalIndex(serie)];
}

const KanalErweitert& LoggerDokument::Erweitert(std::int32_t serie) const {
    return erweitert_[kanalIndex(serie)];
}

const KanalAlarm& LoggerDokument::Alarm(std::int32_t serie) const {
    return alarme_[kanalIndex(serie)];
}

KanalInfo& LoggerDokument::kanalRef(std::int32_t serie) {
    return kanaele_[kanalIndex(serie)];
}

void LoggerDokument::setzeDP(std::int32_t serie, std::int32_t dp) {
    kanalRef(serie).DP = dp;
}

void LoggerDokument::setzeMin(std::int32_t serie, double wert) {
    kanalRef(serie).Min = wert;
}

void LoggerDokument::setzeMax(std::int32_t serie, double wert) {
    kanalRef(serie).Max = wert;
}

void LoggerDokument::setzeAdresse(std::int32_t serie, std::int16_t adresse) {
    kanalRef(serie).Adresse = adresse;
}

void LoggerDokument::setzeEinheitCode(std::int32_t serie, std::int32_t code) {
    KanalInfo& k = kanalRef(serie);
    k.EinheitCode = code;
    k.Einheit = einheitText(code);
}

void LoggerDokument::setzeMessartCode(std::int32_t serie, std::int32_t code) {
    KanalInfo& k = kanalRef(serie);
    k.MessartCode = code;
    k.Messart = messartText(code);
}

void LoggerDokument::setzeBezeichner(std::int32_t serie, const QString& text) {
    kanalRef(serie).Bezeichner = text.left(40);
}

void LoggerDokument::setzeKanalID(std::int32_t serie, const QString& text) {
    kanalRef(serie).KanalID = text;
}

void LoggerDokument::setzeErweitert(std::int32_t serie, const KanalErweitert& erweitert) {
    KanalErweitert& e = erweitert_[kanalIndex(serie)];
    e = erweitert;
    e.SensorEinheit = einheitText(e.SensorEinheitCode);
    e.SensorMessart = messartText(e.SensorMessartCode);
    if (e.KorrekturVorhanden) {
        ErweitertVorhanden = true;
    }
}

void LoggerDokument::setzeAlarm(std::int32_t serie, const KanalAlarm& alarm) {
    alarme_[kanalIndex(serie)] = alarm;
}

void LoggerDokument::setzeDatenKopf(const DatenKopf& kopf) {
    kopf_ = kopf;
}

void LoggerDokument::setzeKanal(std::int32_t serie, const KanalInfo& info, const KanalErweitert& erweitert) {
    kanalRef(serie) = info;
    setzeErweitert(serie, erweitert);
}

void LoggerDokument::redimensioniere(const DatenKopf& kopf) {
    const std::int32_t s = std::max<std::int32_t>(kopf.P_Daten_Serien, 0);
    const std::int32_t n = std::max<std::int32_t>(kopf.P_Daten_Datensaetze, 0);
    kopf_ = kopf;
    kopf_.P_Daten_Serien = s;
    kopf_.P_Daten_Datensaetze = n;
    kopf_.DatenEnde = kopf_.DatenStart + (n - 1.0) * kopf_.P_Daten_Zyklus / 86400.0;
    P_LoggerTyp = dokumentTexte().loggerTyp(static_cast<std::uint32_t>(ID));
    P_Zykluszeit = kopf_.P_Daten_Zyklus;
    P_Serien = s;
    P_Datensaetze = n;
    LoggerStart = kopf_.DatenStart;
    LoggerStopp = kopf_.DatenEnde;
    t_.assign(static_cast<std::size_t>(n), 0.0);
    // A document always keeps one channel record: its address is the base address.
    const std::size_t kanaele = static_cast<std::size_t>(std::max<std::int32_t>(s, 1));
    const std::int16_t adresse = kanaele_.empty() ? DateiAdresse : kanaele_[0].Adresse;
    kanaele_.assign(kanaele, KanalInfo{});
    kanaele_[0].Adresse = adresse;
    erweitert_.assign(kanaele, KanalErweitert{});
    alarme_.assign(kanaele, KanalAlarm{});
    ErweitertVorhanden = false;
}

void LoggerDokument::DatenRedimensionieren(const DatenKopf& kopf) {
    redimensioniere(kopf);
    y_.assign(t_.size() * static_cast<std::size_t>(kopf_.P_Daten_Serien), 0.0);
}

bool LoggerDokument::DatenUebernehmen(const DatenKopf& kopf, std::vector<double>&& werte) {
    const auto s = static_cast<std::size_t>(std::max<std::int32_t>(kopf.P_Daten_Serien, 0));
    const auto n = static_cast<std::size_t>(std::max<std::int32_t>(kopf.P_Daten_Datensaetze, 0));
    if (werte.size() != s * n) {
        return false;
    }
    y_ = std::move(werte);
    redimensioniere(kopf);
    for (std::size_t j = 0; j < n; ++j) {
        t_[j] = kopf_.DatenStart + static_cast<double>(j) * kopf_.P_Daten_Zyklus / 86400.0;
    }
    return true;
}

void LoggerDokument::DatenLesenBeginnen(std::int32_t serien, std::int32_t zyklus, double start,
                                        std::int32_t gewuenscht) {
    const std::int32_t s = std::max<std::int32_t>(serien, 0);
    const std::int32_t n = std::max<std::int32_t>(gewuenscht, 0);
    kopf_.P_Daten_Serien = s;
    kopf_.P_Daten_Datensaetze = n;
    kopf_.DatenReserve = 0;
    kopf_.P_Daten_Zyklus = zyklus;
    kopf_.DatenStart = start;
    kopf_.DatenEnde = start + (n - 1.0) * zyklus / 86400.0;
    t_.resize(static_cast<std::size_t>(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        t_[static_cast<std::size_t>(j - 1)] = start + (j - 1.0) * zyklus / 86400.0;
    }
    y_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(s), 0.0);
    if (kanaele_.size() < static_cast<std::size_t>(s)) {
        kanaele_.resize(static_cast<std::size_t>(s));
        erweitert_.resize(static_cast<std::size_t>(s));
        alarme_.resize(static_cast<std::size_t>(s));
    }
}

void LoggerDokument::DatenLesenAbschliessen(std::int32_t erhalten) {
    const std::int32_t n = std::clamp<std::int32_t>(erhalten, 0, kopf_.P_Daten_Datensaetze);
    kopf_.P_Daten_Datensaetze = n;
    kopf_.DatenEnde = kopf_.DatenStart + (n - 1.0) * kopf_.P_Daten_Zyklus / 86400.0;
    t_.resize(static_cast<std::size_t>(n));
    y_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(kopf_.P_Daten_Serien));
    DatenGeladen = true;
    Geaendert = true;
}

void LoggerDokument::DatenLoeschen() {
    kopf_.P_Daten_Serien = 0;
    kopf_.P_Daten_Datensaetze = 0;
    t_.clear();
    y_.clear();
}

double LoggerDokument::AusBibliothekswert(double wert) {
    const double marker = wert - BibliotheksFehlerOffset;
    return marker >= FehlerwertGrenze ? marker : wert;
}

QString LoggerDokument::FehlerText(double marker) {
    return dokumentTexte().fehler(marker + BibliotheksFehlerOffset + Bibliothekssprache());
}

QString LoggerDokument::DezimalFormat(std::int32_t dp) {
    if (dp < 1 || dp > 8) {
        return QStringLiteral("0");
    }
    return QStringLiteral("0.") + QString(dp, QLatin1Char('0'));
}

QString LoggerDokument::P_Bezeichner(std::int32_t serie) const {
    if (!LoggerBezeichner) {
        return QStringLiteral("---");
    }
    return Kanal(serie).Bezeichner;
}

QString LoggerDokument::P_AnzeigeBereich(std::int32_t serie) const {
    const KanalInfo& k = Kanal(serie);
    return KurzDezimalText(k.Min, k.DP) + QStringLiteral("..") + KurzDezimalText(k.Max, k.DP) +
           QLatin1Char(' ') + k.Einheit;
}

std::int16_t LoggerDokument::P_Basisadresse() const {
    if (P_DatenDatei()) {
        return DateiAdresse;
    }
    return kanaele_.empty() ? DateiAdresse : kanaele_[0].Adresse;
}

bool LoggerDokument::LoggerHasData() const {
    return P_Datensaetze != 0 || (Info_LoggerMehrfach && Info_LMA_Anzahl > 0);
}

double LoggerDokument::P_LoggerStart() const {
    if (Info_LoggerMehrfach) {
        const auto i = static_cast<std::size_t>(Info_LMA_AufzeichnungsIndex);
        if (Info_LMA_AufzeichnungsIndex >= 0 && i < AufzeichnungStart.size()) {
            return AufzeichnungStart[i];
        }
    }
    return LoggerStart;
}

double LoggerDokument::P_LoggerStopp() const {
    if (Info_LoggerMehrfach) {
        const auto i = static_cast<std::size_t>(Info_LMA_AufzeichnungsIndex);
        if (Info_LMA_AufzeichnungsIndex >= 0 && i < AufzeichnungEnde.size()) {
            return AufzeichnungEnde[i];
        }
    }
    return LoggerStopp;
}

QString LoggerDokument::P_DatenKommentar() const {
    return ohneEndLeerzeichen(kommentar_);
}

void LoggerDokument::KommentarBearbeitet(const QString& text) {
    kommentar_ = text;
    Geaendert = true;
}

void LoggerDokument::setzeMyName(const QString& name) {
    if (name.size() > 254) {
        return;
    }
    name_ = name;
}

void LoggerDokument::NameBearbeitet(const QString& name) {
    setzeMyName(name.left(80));
    if (kopf_.P_Daten_Datensaetze > 0) {
        Geaendert = true;
    }
}

QString LoggerDokument::BezeichnerNamen() const {
    QStringList namen;
    for (std::int32_t s = 1; s <= kopf_.P_Daten_Serien && s <= KanalAnzahl(); ++s) {
        namen << Kanal(s).Bezeichner;
    }
    return namen.join(QStringLiteral(" - "));
}

QString LoggerDokument::WertText(double wert, std::int32_t dp) {
    if (IstFehlerwert(wert)) {
        return FehlerText(wert);
    }
    const int stellen = dp >= 1 && dp <= 8 ? dp : 0;
    QString text = QString::number(wert, 'f', stellen);
    if (text.startsWith(QLatin1Char('-')) &&
        text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty()) {
        text.remove(0, 1); // no "-0.00" for a tiny negative value
    }
    text.replace(QLatin1Char('.'), regionalwerte().sDecimal);
    return text;
}
