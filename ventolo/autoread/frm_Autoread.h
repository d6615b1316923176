#pragma once

#include <QDialog>
#include <functional>

class AutoreadBenachrichtigungsGruppe;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class frm_AutoreadEingabe;

// The automatic-reading list: switch automatic reading on or off, add, edit
// and delete jobs, choose, view and delete the report file. Changes to the
// list are stored by OK (the job editor stores its own job at once).
class frm_Autoread : public QDialog {
    Q_OBJECT
public:
    explicit frm_Autoread(QWidget* parent = nullptr);

    // How the job editor is shown; by default modally. Tests drive it here.
    std::function<void(frm_AutoreadEingabe&)> zeigeEditor;

    void btn_add_Click();
    void btn_edit_Click();
    void btn_delete_Click();
    void btn_Bericht_Click();
    void btn_delete2_Click();
    void btn_Ok_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void baue();
    void setzeTexte();
    void fuelleListe(int auswahl);
    void zeigeBericht(bool fehlerZeigen);
    void bearbeite(bool neu, int index);
    void dateiFehler(int nummer, const QString& beschreibung);

    QCheckBox* chk_Aktiv;
    QLabel* lbl_LoggerListe;
    QListWidget* lst_Loggerliste;
    QPushButton* btn_add;
    QPushButton* btn_edit;
    QPushButton* btn_delete;
    QLabel* lbl_Bericht;
    QLabel* lbl_BerichtDatei;
    QLineEdit* txb_BerichtDatei;
    AutoreadBenachrichtigungsGruppe* grp_Benachrichtigung;
    QPushButton* btn_Bericht;
    QPlainTextEdit* txb_Bericht;
    QPushButton* btn_delete2;
    QPushButton* btn_Ok;
};
