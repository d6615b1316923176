#pragma once

#include "documents/LoggerDokument.h"

#include <QAbstractTableModel>
#include <QColor>

// The data table of a logger window: one row per record, columns record
// number, date, time (local civil time) and one per series. Values at or
// above a series' upper alarm limit are red, at or below its lower limit
// blue; error markers show their text in black.
class DatenTabelle : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatenTabelle(QObject* parent = nullptr);

    // The document shown (not owned; nullptr shows nothing). Call again after
    // the document's data changed.
    void zeige(const LoggerDokument* dokument);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Texts of one cell and of a series' header (two lines when the logger
    // keeps channel names, else "[unit]").
    QString zellText(int zeile, int spalte) const;
    QString kopfText(int spalte) const;
    // Colour of a value cell: red, blue or black.
    QColor zellFarbe(int zeile, int spalte) const;

    // The text of a value with the series' decimal places and the regional
    // decimal sign, or its error text.
    static QString WertText(double wert, std::int32_t dp);

    static constexpr int ErsteSerienSpalte = 3;

private:
    const LoggerDokument* dokument_ = nullptr;
};
