#pragma once

#include <QDialog>
#include <QList>
#include <map>

#include "Allgemeines.h"
#include "portlist/Umgebung.h"
#include "portlist/portlist_export.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace portlist {

// Adds or edits one logger connection: kind (local or modem), name and
// telephone number, port, converter and the automatic close.
class PORTLIST_EXPORT frm_Edit : public QDialog {
    Q_OBJECT

public:
    frm_Edit(const Texte& texte, const Umgebung& umgebung, QWidget* parent = nullptr);

    // Prepares the dialog for a new entry of `liste`.
    void neu(const QList<Verbindung>& liste);
    // Prepares the dialog for liste[index]. Tests the entry's port first; when
    // it cannot be opened the error is shown and false returned.
    bool bearbeite(const QList<Verbindung>& liste, int index);

    // The entry as accepted with OK.
    const Verbindung& ergebnis() const { return ergebnis_; }
    // Whether OK changed port, converter, kind, number, name or the automatic close.
    bool geaendert() const { return geaendert_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void baueAuf();
    void setzeTexte();
    void fuellePorts();
    void artGewaehlt(bool remote);
    void wandlerGewaehlt();
    void ok();
    bool fehler(QWidget* feld, const QString& text);
    QString fehlerMitCode(int status, int port) const;
    QString sperreText(const Umgebung::Sperre& sperre) const;

    const Texte& texte_;
    const Umgebung& umgebung_;
    QList<Verbindung> liste_;
    int index_ = -1;
    Verbindung ergebnis_;
    bool geaendert_ = false;

    QButtonGroup* artGruppe_ = nullptr;
    QButtonGroup* wandlerGruppe_ = nullptr;
    QRadioButton* opt_remote[2] = {};
    QLabel* img_remote[2] = {};
    QLabel* lbl_LocName = nullptr;
    QLineEdit* txb_LocName = nullptr;
    QGroupBox* frm_Number = nullptr;
    QLabel* lbl_Name = nullptr;
    QLabel* lbl_Number = nullptr;
    QLineEdit* txb_Name = nullptr;
    QLineEdit* txb_Number = nullptr;
    QGroupBox* frm_Port = nullptr;
    QComboBox* cmb_ComPorts = nullptr;
    QGroupBox* frm_Converter = nullptr;
    std::map<int, QRadioButton*> opt_Converter;
    QFrame* frm_OffHook = nullptr;
    QCheckBox* chk_OffHook = nullptr;
    QLineEdit* txb_min = nullptr;
    QLabel* lbl_min = nullptr;
    QLabel* lbl_AdditionalSettings = nullptr;
    QPushButton* btn_Ok = nullptr;
    QPushButton* btn_Cancel = nullptr;
    QLabel* pic_local = nullptr;
    QLabel* pic_remote = nullptr;
    QLabel* pic_Varnok = nullptr;
    QLabel* pic_Tessik = nullptr;
    QLabel* pic_Wexa = nullptr;
};

} // namespace portlist
