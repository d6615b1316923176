#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "choicectl/choicectl_export.h"

// Two-level picker: loggers, each with up to 10 curves to tick. Loggers are
// numbered from 1, curves of a logger from 1 to 10; the curve box of logger l,
// curve k has the index l * 10 + k - 1 (object name "chk_Kurve_<index>").
// Change is raised whenever the set of ticked curves changes, by the user or
// by a write of Item; one action raises it once.
class CHOICECTL_EXPORT Kurven : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString VersionString READ VersionString)
    Q_PROPERTY(int Loggercount READ Loggercount)
    Q_PROPERTY(bool SingleSelect READ SingleSelect WRITE setSingleSelect)
    Q_PROPERTY(bool ItemSelected READ ItemSelected)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    static constexpr int MaxKurven = 10;

    explicit Kurven(QWidget* parent = nullptr);
    ~Kurven() override;

    QString VersionString() const;

    // Sets the two column captions and the language (base 1000, 2000, 3000, 4000 or 5000).
    Q_INVOKABLE void Init(int LanCode, const QString& LoggerCaption, const QString& BezeichnerCaption);
    // Appends a logger with BezeichnerZahl (0..10) curves; Bezeichnerliste[0] names curve 1.
    // New curves start ticked, or unticked in single-select mode.
    Q_INVOKABLE void AddItem(const QString& Name, int BezeichnerZahl, const QStringList& Bezeichnerliste);
    Q_INVOKABLE bool Item(int Loggerindex, int Kurvenindex) const;
    // Ticks or unticks a curve; indexes outside the list are ignored.
    Q_INVOKABLE void setItem(int Loggerindex, int Kurvenindex, bool Wert);
    // Captions of the all/none buttons: texts LanCode + 1 and LanCode + 2.
    Q_INVOKABLE void SetLanguage(int LanCode);
    int Loggercount() const;
    Q_INVOKABLE int Kurvencount(int Logger) const;
    Q_INVOKABLE QString KurvenName(int Logger, int Kurve) const;
    Q_INVOKABLE QString LoggerName(int Logger) const;
    Q_INVOKABLE void Clear();
    bool SingleSelect() const;
    // Switching single-select on keeps only the first ticked curve.
    void setSingleSelect(bool Wert);
    bool ItemSelected() const;
    QString Caption() const;
    void setCaption(const QString& Wert);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;

    void kurveGeklickt(int logger, int kurve, bool wert);
    void loggerGeklickt(int logger);
    void alleSetzen(bool wert);
    bool setzeKurve(int logger, int kurve, bool wert);
    int kurvenGesamt() const;
    void ordneAn();
    void platziere();
};
