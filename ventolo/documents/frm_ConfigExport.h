#pragma once

#include "documents/Export.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QRadioButton;

// The export options, confirmed or changed before every export: decimal
// sign, column separator, line end and the form of dates, with the current
// time shown in each date form as an example. OK stores the options.
class frm_ConfigExport : public QDialog {
    Q_OBJECT
public:
    // `fensterTitel` is the caption of the window being exported.
    explicit frm_ConfigExport(const QString& fensterTitel, QWidget* parent = nullptr);

    // Shows the dialog modally; the confirmed options (already stored), or
    // nothing when the user cancelled.
    static std::optional<ExportOptionen> Bestaetigen(const QString& fensterTitel, QWidget* parent);

    // The options as the controls show them.
    ExportOptionen gewaehlteOptionen() const;

private:
    void zeigeOptionen(const ExportOptionen& optionen);
    void zeigeBeispiele();
    void btn_Ok_Click();

    std::array<QRadioButton*, 3> opt_DP_{};    // [1] comma, [2] point; [0] unused
    std::array<QRadioButton*, 4> opt_TZ_{};    // comma, TAB, semicolon, blank
    std::array<QRadioButton*, 3> opt_Datum_{}; // unix, text, number
    std::array<QLabel*, 3> beispiel_{};
    QCheckBox* chk_ZE_CR_ = nullptr;
    QCheckBox* chk_ZE_LF_ = nullptr;
};
