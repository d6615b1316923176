#pragma once

#include "base/Fensterregister.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Everything one logger window holds: the logger's identity, state and
// settings as last read (live document) or as a data file carries them (file
// document), the list of recordings of a multi-recording logger, and the data
// part with the recorded series. Date-times are OLE dates in local standard
// time. Series and records are counted from 1, as every caller names them.

// A stored value of this size or more is an error marker: the 14-bit error
// code the logger recorded instead of a measurement.
inline constexpr double FehlerwertGrenze = 16352.0;
// The device library returns a recorded error as this offset plus the code.
inline constexpr double BibliotheksFehlerOffset = 99'983'648.0;
// Measuring-kind code meaning "none".
inline constexpr std::int32_t KeineMessart = -38;

// Header of the data part (function windows keep the same six fields).
struct DatenKopf {
    std::int32_t P_Daten_Serien = 0;      // series S, 0 = no data
    std::int32_t P_Daten_Datensaetze = 0; // records N per series
    std::int16_t DatenReserve = 0;        // carried unchanged through files
    std::int32_t P_Daten_Zyklus = 0;      // seconds between records
    double DatenStart = 0.0;              // time of record 1
    double DatenEnde = 0.0;               // time of record N
};

struct KanalInfo {
    std::int16_t Adresse = 0;
    std::int32_t EinheitCode = 0;
    std::int32_t MessartCode = 0;
    std::int32_t DP = 0;
    double Min = 0.0;
    double Max = 0.0;
    QString Einheit;
    QString Messart;
    QString Bezeichner; // at most 40 characters
    QString KanalID;    // 8 hexadecimal digits
};

// The sensor input behind a channel.
struct KanalErweitert {
    bool Gueltig = false;
    bool Zaehlereingang = false;
    std::int32_t ZaehlerFenster = 0; // seconds
    std::int32_t ZaehlerMaximum = 0; // pulses in that window
    bool HoeheVorhanden = false;
    bool HoeheEinstellbar = false;
    std::int32_t Hoehe = 0;
    std::int32_t SensorEinheitCode = 0;
    std::int32_t SensorMessartCode = 0;
    QString SensorEinheit;
    QString SensorMessart;
    std::int32_t SensorDP = 0;
    double SensorMin = 0.0;
    double SensorMax = 0.0;
    bool KorrekturVorhanden = false;
    bool OffsetEinstellbar = false;
    double Offset = 0.0;
    bool SkalierungEinstellbar = false;
    double Skalierung = 0.0; // percent
    std::int32_t SkalierungDP = 0;
};

struct KanalAlarm {
    bool GrenzenVorhanden = false;
    bool MinEinstellbar = false;
    double UntereGrenze = 0.0;
    double ObereGrenze = 0.0;
    bool VerzoegerungVorhanden = false;
    bool VerzoegerungEinstellbar = false;
    std::int32_t Verzoegerung = 0;
};

class LoggerDokument {
public:
    // A new window's document: one channel record whose address is the
    // window's source address (256 for a data file), an empty name, no data.
    explicit LoggerDokument(std::int16_t quelladresse = DateiAdresse);

    // ---- Identity and state of the logger ----------------------------------------
    std::int16_t MyIndex = 0;
    QString Filename; // data file path; empty for a live document
    std::int32_t ID = 0;
    std::int32_t ProgKennung = 0;
    double ProgVersion = 0.0;
    bool LoggerBezeichner = false;
    bool LoggerRingMemory = false;
    QString LoggerMemoryType;
    std::int32_t LoggerMaxDatensaetze = 0;
    bool LoggerAktiv = false;
    QString P_LoggerTyp;
    std::int32_t P_Serien = 0;
    std::int32_t P_Datensaetze = 0;
    std::int32_t P_Zykluszeit = 0;
    double LoggerStart = 0.0;
    double LoggerStopp = 0.0;
    double Loggerzeit = 0.0;
    bool P_LoggerHalted = false;
    bool P_IsEchtzeitLogger = false;
    bool P_IsNotStopable = false;
    bool Info_LoggerMehrfach = false;
    std::int32_t Info_LMA_Anzahl = 0;
    std::int16_t Info_LMA_AufzeichnungsIndex = 0;
    bool Info_LMA_InfosGeladen = false;
    bool EinstellungenGeladen = false;
    std::int32_t LLS_NrOfValuesWanted = 0;
    double LLS_ReadStartTime = 0.0;
    std::int32_t LLS_DataOffset = 0;
    bool FormSollEntladenWerden = false;
    std::int32_t grd_Daten_SelectedRow = 1;
    std::int32_t grd_Daten_TopRow = 1;

    // Recordings of a multi-recording logger, index 0 .. Info_LMA_Anzahl - 1.
    std::vector<double> AufzeichnungStart;
    std::vector<double> AufzeichnungEnde;
    std::vector<std::int32_t> AufzeichnungWerte;  // -1: the logger reported 2^31 or more
    std::vector<std::int32_t> AufzeichnungZyklus; // -1: reported as 0 or not below 32768
    bool DatenAusAufzeichnung = false;
    std::int16_t DatenAufzeichnung = -1; // recording the data part came from, -1 none

    bool ErweitertVorhanden = false; // some channel has a correction
    bool DatenGeladen = false;       // the data part came from the logger or a file
    bool Geaendert = false;          // data or edits not saved

    // ---- Shown values ----------------------------------------------------------------
    // "0012AB34": the ID as 8 hexadecimal digits.
    static QString IDText(std::int32_t id);
    // "2.3" for 23; "?" for 0 or less.
    static QString VersionText(double version);
    QString ProgVersionText() const { return VersionText(ProgVersion); }
    // The channel ID of series `serie`: the ID's hexadecimal digits read as a
    // decimal number, plus serie - 1, the sum's digits read as hexadecimal,
    // as 8 digits. "?" when the ID's digits include a letter (except for the
    // first series, whose ID is the logger's) or the sum outgrows 8 digits.
    static QString KanalIDText(std::int32_t id, int serie);
    // The ID, then " - " and the channel ID of each series from 2 on.
    QString IDAnzeigeText() const;

    // ---- The data part ----------------------------------------------------------------
    const DatenKopf& Kopf() const { return kopf_; }
    std::int32_t P_Daten_Serien() const { return kopf_.P_Daten_Serien; }
    std::int32_t P_Daten_Datensaetze() const { return kopf_.P_Daten_Datensaetze; }

    // Record j (1..N), series 1..S. Out of range throws std::out_of_range.
    double P_Daten_T(std::int32_t j) const;
    double P_Daten_Y(std::int32_t serie, std::int32_t j) const;
    void setzeT(std::int32_t j, double zeit);
    void setzeY(std::int32_t serie, std::int32_t j, double wert);
    // All values, record by record: record 1 series 1..S, record 2, ...
    const std::vector<double>& Werte() const { return y_; }
    // Takes all values at once (S x N, record by record) and rebuilds the
    // times from the header; false, nothing changed, when the count differs.
    bool uebernimmWerte(std::vector<double>&& werte);

    const KanalInfo& Kanal(std::int32_t serie) const;
    const KanalErweitert& Erweitert(std::int32_t serie) const;
    const KanalAlarm& Alarm(std::int32_t serie) const;
    // Number of channel records held (at least 1, S once data are sized).
    std::int32_t KanalAnzahl() const { return static_cast<std::int32_t>(kanaele_.size()); }

    void setzeDP(std::int32_t serie, std::int32_t dp);
    void setzeMin(std::int32_t serie, double wert);
    void setzeMax(std::int32_t serie, double wert);
    void setzeAdresse(std::int32_t serie, std::int16_t adresse);
    // Code and recomputed text (library language offset added).
    void setzeEinheitCode(std::int32_t serie, std::int32_t code);
    void setzeMessartCode(std::int32_t serie, std::int32_t code);
    // Cut to 40 characters.
    void setzeBezeichner(std::int32_t serie, const QString& text);
    void setzeKanalID(std::int32_t serie, const QString& text);
    // Texts of the sensor codes are recomputed.
    void setzeErweitert(std::int32_t serie, const KanalErweitert& erweitert);
    void setzeAlarm(std::int32_t serie, const KanalAlarm& alarm);

    // The file reader's staging: header, one channel with its extended
    // record (sets ErweitertVorhanden when the channel has a correction).
    void setzeDatenKopf(const DatenKopf& kopf);
    void setzeKanal(std::int32_t serie, const KanalInfo& info, const KanalErweitert& erweitert);

    // Sizes the document for loaded data: DatenEnde from the header; the
    // logger's interval, series, records, start and stop from it; the type
    // name of ID; N times and S x N values, all 0; fresh channel records.
    void DatenRedimensionieren(const DatenKopf& kopf);
    // The same with the values given (S x N, record by record) instead of
    // zeros, and the times from the header, so that a large file's values are
    // never held twice; false, nothing changed, when the count differs.
    bool DatenUebernehmen(const DatenKopf& kopf, std::vector<double>&& werte);

    // Reading the memory of a live logger: the arrays are sized for the
    // values wanted, filled, and then trimmed to the records received.
    void DatenLesenBeginnen(std::int32_t serien, std::int32_t zyklus, double start, std::int32_t gewuenscht);
    // Keeps the first `erhalten` records; sets DatenEnde, DatenGeladen and
    // Geaendert.
    void DatenLesenAbschliessen(std::int32_t erhalten);
    // Empties the data part (N = S = 0).
    void DatenLoeschen();

    // ---- Values and their texts ---------------------------------------------------------
    static bool IstFehlerwert(double wert) { return wert >= FehlerwertGrenze; }
    // A value from the device library: its error values become markers.
    static double AusBibliothekswert(double wert);
    // The text of an error marker in the library's language.
    static QString FehlerText(double marker);
    // "0.0" .. "0.00000000" for 1..8 places, "0" for anything else.
    static QString DezimalFormat(std::int32_t dp);
    // What the table shows for a value: its error text for an error marker,
    // else the number with dp (1..8, else 0) places and the regional decimal
    // sign, never "-0.0".
    static QString WertText(double wert, std::int32_t dp);
    QString P_DezimalFormat(std::int32_t serie) const { return DezimalFormat(Kanal(serie).DP); }
    QString P_Daten_Einheit(std::int32_t serie) const { return Kanal(serie).Einheit; }
    QString P_Daten_Messart(std::int32_t serie) const { return Kanal(serie).Messart; }
    // The channel name when the logger keeps names, else "---".
    QString P_Bezeichner(std::int32_t serie) const;
    std::int32_t P_BezeichnerZahl() const { return LoggerBezeichner ? P_Serien : 1; }
    // "Min..Max Einheit" with both numbers by the short decimal rule.
    QString P_AnzeigeBereich(std::int32_t serie) const;

    // ---- Document state ------------------------------------------------------------------
    std::int16_t P_Basisadresse() const;
    bool P_DatenDatei() const { return !Filename.isEmpty(); }
    bool LoggerHasData() const;
    double P_LoggerStart() const;
    double P_LoggerStopp() const;
    bool P_Ringspeicher() const { return LoggerRingMemory; }
    double P_Loggertime() const { return Loggerzeit; }
    double P_ProgrammVersion() const { return ProgVersion; }
    std::int32_t P_Programmkennung() const { return ProgKennung; }

    QString Kommentar() const { return kommentar_; }
    // The comment without trailing blanks.
    QString P_DatenKommentar() const;
    void setzeKommentar(const QString& text) { kommentar_ = text; }
    // The user edited the comment: the document is modified.
    void KommentarBearbeitet(const QString& text);

    QString MyName() const { return name_; }
    // A name of more than 254 characters is ignored.
    void setzeMyName(const QString& name);
    // The user typed a name: cut to 80 characters; it modifies the document
    // only while it holds records.
    void NameBearbeitet(const QString& name);

    // The channel names joined by " - " (the name of a loaded file without one).
    QString BezeichnerNamen() const;

private:
    // DatenRedimensionieren except for the values.
    void redimensioniere(const DatenKopf& kopf);
    std::size_t index(std::int32_t serie, std::int32_t j) const;
    KanalInfo& kanalRef(std::int32_t serie);
    std::size_t kanalIndex(std::int32_t serie) const;

    DatenKopf kopf_;
    std::vector<KanalInfo> kanaele_;
    std::vector<KanalErweitert> erweitert_;
    std::vector<KanalAlarm> alarme_;
    std::vector<double> t_;
    std::vector<double> y_; // record-major: (j - 1) * S + (serie - 1)
    QString kommentar_;
    QString name_;
};
