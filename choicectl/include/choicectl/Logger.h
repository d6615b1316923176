#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "choicectl/choicectl_export.h"

// A list of loggers to tick, each shown with up to 10 designations (its
// channel names). Loggers are numbered from 1; the box of logger l is named
// "chk_Logger_<l>", its designation k (0..9) "lbl_Bezeichner_<l * 10 + k>".
// Change is raised whenever a logger's tick changes, by the user or by a
// write of Item.
class CHOICECTL_EXPORT Logger : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString VersionString READ VersionString)

public:
    static constexpr int MaxBezeichner = 10;

    explicit Logger(QWidget* parent = nullptr);
    ~Logger() override;

    QString VersionString() const;

    // Appends a logger with BezeichnerZahl (0..10) designations; Bezeichnerliste[0] is the first.
    Q_INVOKABLE void AddItem(const QString& Name, int BezeichnerZahl, const QStringList& Bezeichnerliste);
    Q_INVOKABLE void Init(const QString& LoggerCaption, const QString& BezeichnerCaption);
    Q_INVOKABLE bool Item(int Index) const;
    // Ticks or unticks logger Index; indexes outside the list are ignored.
    Q_INVOKABLE void setItem(int Index, bool Wert);
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Clear();
    // Number of loggers in the list.
    Q_INVOKABLE int Loggercount() const;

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

    void ordneAn();
    void platziere();
};
