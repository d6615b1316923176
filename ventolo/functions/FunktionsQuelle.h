#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class LoggerDokument;

// One source series of a derived series, as the arithmetic sees it. Records
// are counted from 1; a record outside 1..anzahl() throws std::out_of_range.
class FunktionsQuelle {
public:
    virtual ~FunktionsQuelle() = default;
    virtual std::int32_t anzahl() const = 0;
    virtual double zeit(std::int32_t j) const = 0;
    virtual double wert(std::int32_t j) const = 0;
    virtual std::int32_t dezimalstellen() const = 0;
    virtual QString einheit() const = 0;
    virtual QString name() const = 0;
    // Unit and measuring-kind codes of the device library (no language offset).
    virtual std::int32_t einheitCode() const = 0;
    virtual std::int32_t messartCode() const = 0;
    // Caption of the window that holds the series (named in questions).
    virtual QString fensterTitel() const = 0;
    // Seconds between records.
    virtual std::int32_t intervall() const = 0;
};

// A source on plain arrays.
class ArrayQuelle : public FunktionsQuelle {
public:
    ArrayQuelle() = default;
    ArrayQuelle(std::vector<double> zeiten, std::vector<double> werte);

    std::vector<double> zeiten;
    std::vector<double> werte;
    std::int32_t dp = 1;
    QString einheitText;
    QString nameText;
    std::int32_t einheitNr = 0;
    std::int32_t messartNr = 0;
    QString titel;
    std::int32_t zyklus = 0;

    std::int32_t anzahl() const override { return static_cast<std::int32_t>(werte.size()); }
    double zeit(std::int32_t j) const override;
    double wert(std::int32_t j) const override;
    std::int32_t dezimalstellen() const override { return dp; }
    QString einheit() const override { return einheitText; }
    QString name() const override { return nameText; }
    std::int32_t einheitCode() const override { return einheitNr; }
    std::int32_t messartCode() const override { return messartNr; }
    QString fensterTitel() const override { return titel; }
    std::int32_t intervall() const override { return zyklus; }
};

// Series `serie` of a logger document, read where it lies. The document
// must outlive the source.
class LoggerQuelle : public FunktionsQuelle {
public:
    LoggerQuelle(const LoggerDokument& dokument, std::int32_t serie, QString fensterTitel);

    std::int32_t anzahl() const override;
    double zeit(std::int32_t j) const override;
    double wert(std::int32_t j) const override;
    std::int32_t dezimalstellen() const override;
    QString einheit() const override;
    QString name() const override;
    std::int32_t einheitCode() const override;
    std::int32_t messartCode() const override;
    QString fensterTitel() const override { return titel_; }
    std::int32_t intervall() const override;

private:
    const LoggerDokument& dok_;
    std::int32_t serie_;
    QString titel_;
};
