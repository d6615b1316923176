#include "documents/DatenTabelle.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"

DatenTabelle::DatenTabelle(QObject* parent) : QAbstractTableModel(parent) {}

void DatenTabelle::zeige(const LoggerDokument* dokument) {
    beginResetModel();
    dokument_ = dokument;
    endResetModel();
}

int DatenTabelle::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || dokument_ == nullptr || !dokument_->DatenGeladen) {
        return 0;
    }
    return dokument_->P_Daten_Datensaetze();
}

int DatenTabelle::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || dokument_ == nullptr) {
        return 0;
    }
    return ErsteSerienSpalte + (dokument_->DatenGeladen ? dokument_->P_Daten_Serien() : 0);
}

QString DatenTabelle::WertText(double wert, std::int32_t dp) {
    return LoggerDokument::WertText(wert, dp);
}

QString DatenTabelle::zellText(int zeile, int spalte) const {
    if (dokument_ == nullptr || zeile < 0 || zeile >= rowCount() || spalte < 0 || spalte >= columnCount()) {
        return {};
    }
    const std::int32_t satz = zeile + 1;
    switch (spalte) {
    case 0:
        return QString::number(satz);
    case 1:
        return DatumText(LoggerzeitZuLokal(dokument_->P_Daten_T(satz)));
    case 2:
        return ZeitText(LoggerzeitZuLokal(dokument_->P_Daten_T(satz)));
    default: {
        const std::int32_t serie = spalte - ErsteSerienSpalte + 1;
        return WertText(dokument_->P_Daten_Y(serie, satz), dokument_->Kanal(serie).DP);
    }
    }
}

QColor DatenTabelle::zellFarbe(int zeile, int spalte) const {
    if (dokument_ == nullptr || spalte < ErsteSerienSpalte || zeile < 0 || zeile >= rowCount() ||
        spalte >= columnCount()) {
        return Qt::black;
    }
    const std::int32_t serie = spalte - ErsteSerienSpalte + 1;
    const double wert = dokument_->P_Daten_Y(serie, zeile + 1);
    if (LoggerDokument::IstFehlerwert(wert)) {
        return Qt::black;
    }
    const KanalAlarm& alarm = dokument_->Alarm(serie);
    if (wert >= alarm.ObereGrenze) {
        return Qt::red;
    }
    if (wert <= alarm.UntereGrenze) {
        return Qt::blue;
    }
    return Qt::black;
}

QString DatenTabelle::kopfText(int spalte) const {
    switch (spalte) {
    case 0:
        return LadeText(908);
    case 1:
        return LadeText(909);
    case 2:
        return LadeText(910);
    default:
        break;
    }
    if (dokument_ == nullptr || spalte < 0 || spalte >= columnCount()) {
        return {};
    }
    const std::int32_t serie = spalte - ErsteSerienSpalte + 1;
    const KanalInfo& k = dokument_->Kanal(serie);
    const QString einheit = QLatin1Char('[') + k.Einheit + QLatin1Char(']');
    if (dokument_->LoggerBezeichner) {
        return k.Bezeichner + QLatin1Char('\n') + k.Messart + QLatin1Char(' ') + einheit;
    }
    return einheit;
}

QVariant DatenTabelle::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return zellText(index.row(), index.column());
    case Qt::ForegroundRole:
        return zellFarbe(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() >= ErsteSerienSpalte ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                   : QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant DatenTabelle::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return kopfText(section);
    }
    return {};
}
