#pragma once

#include "Texte.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace plotctl {

class DiagrammModell;
struct Serie;

// A hint in a message box with only OK, for a dialog that has nothing to offer.
void zeigeHinweis(QWidget* eltern, int sprache, int titelNr, int textNr);

// What the control's dialogs share: title and object name, their own content, then OK and
// Cancel in the control's language.
class DiagrammDialog : public QDialog {
    Q_OBJECT
public:
    DiagrammDialog(QWidget* eltern, int sprache, int titelNr, const QString& name);

protected:
    QString text(int nr) const { return ladeText(sprache_ + nr); }
    // Where the content goes, above the buttons.
    QVBoxLayout* inhalt() const { return inhalt_; }
    QPushButton* okKnopf() const { return ok_; }

private:
    int sprache_;
    QVBoxLayout* inhalt_;
    QPushButton* ok_;
};

// Places a label on a point of a series, starting at the point under the cursor when it is shown.
class LabelDialog : public DiagrammDialog {
    Q_OBJECT
public:
    LabelDialog(QWidget* eltern, const DiagrammModell& modell);

    int gruppe() const;
    int serie() const;
    int punkt() const;
    QString beschriftung() const;

private:
    const Serie* gewaehlt() const;
    void waehleKurve();
    void zeigeWert();
    void pruefe();

    const DiagrammModell& modell_;
    QComboBox* kurve_;
    QSpinBox* punkt_;
    QLabel* wert_;
    QLineEdit* text_;
};

// What an AuswahlDialog asks for: its texts, the names of dialog and list, and whether the entries
// start ticked.
struct Auswahl {
    int titelNr;
    int aufforderungNr;
    const char* dialogName;
    const char* listenName;
    bool angehaktAmAnfang;
};

// Series to remove: none is ticked, so OK alone removes nothing.
inline constexpr Auswahl KurvenAuswahl{T_DlgKurvenLoeschen, T_KurvenAuswahl, "frm_KurvenLoeschen",
                                       "lst_Kurven", false};
// Labels to remove: all are ticked, the user unticks those to keep.
inline constexpr Auswahl LabelAuswahl{T_DlgLabelsLoeschen, T_LabelsAuswahl, "frm_LabelsLoeschen",
                                      "lst_Labels", true};

// A list of entries with a tick box each.
class AuswahlDialog : public DiagrammDialog {
    Q_OBJECT
public:
    AuswahlDialog(QWidget* eltern, int sprache, const Auswahl& art, const QStringList& eintraege);

    // 0-based positions of the ticked entries, ascending.
    std::vector<int> angehakt() const;

private:
    QListWidget* liste_;
};

// The chart's title.
class TitelDialog : public DiagrammDialog {
    Q_OBJECT
public:
    TitelDialog(QWidget* eltern, int sprache, const QString& titel);

    QString titel() const;

private:
    QLineEdit* titel_;
};

// Grid, measuring-range scaling and line width.
class EinstellungenDialog : public DiagrammDialog {
    Q_OBJECT
public:
    EinstellungenDialog(QWidget* eltern, const DiagrammModell& modell);

    bool gitter() const;
    bool messbereich() const;
    int linienbreite() const;

private:
    QCheckBox* gitter_;
    QCheckBox* messbereich_;
    QSpinBox* linienbreite_;
};

} // namespace plotctl
