#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;

// The series chooser of a function window: one list for a single choice and
// one for several, only one of them shown.
class frm_FunktionKurvenauswahl : public QDialog {
    Q_OBJECT
public:
    frm_FunktionKurvenauswahl(const QStringList& eintraege, bool mehrfach, const QString& titel,
                              QWidget* parent = nullptr);

    // The chosen entries' positions, from 1, ascending.
    std::vector<std::int32_t> gewaehlt() const;

private:
    QListWidget* liste() const;
    void pruefeOk();

    bool mehrfach_;
    QListWidget* lst_Einfach_;
    QListWidget* lst_Mehrfach_;
    QPushButton* btn_Ok_;
};
