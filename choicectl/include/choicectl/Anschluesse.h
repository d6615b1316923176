#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "choicectl/choicectl_export.h"

// Single-select list of logger connections, each shown with a local or remote
// icon. A non-empty list always has exactly one selected item; adding the
// first item selects it without raising Change.
class CHOICECTL_EXPORT Anschluesse : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString VersionString READ VersionString)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
    Q_PROPERTY(int ListCount READ ListCount)

public:
    explicit Anschluesse(QWidget* parent = nullptr);
    ~Anschluesse() override;

    QString VersionString() const;

    // Appends an item with the remote or the local icon.
    Q_INVOKABLE void AddItem(const QString& Name, bool Remote);
    // True when the item at Index (0-based) is the selected one.
    Q_INVOKABLE bool Item(int Index) const;
    // The selected index (0 when the list is empty).
    int ListIndex() const;
    // Selects Index and raises Change; an index outside the list or the index
    // already selected changes nothing.
    void setListIndex(int Index);
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Clear();
    int ListCount() const;
    // The item text before " [" (the whole text when it has none); empty outside the list.
    Q_INVOKABLE QString List(int Index) const;

    QSize sizeHint() const override;

signals:
    void Change();
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;

    void waehle(int index);
    void faerbe();
    void ordneAn();
};
