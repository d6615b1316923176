#pragma once

#include <QLine>
#include <QList>
#include <QWidget>

namespace choicectl {

// The scrolled content of a picker: holds the hand-placed labels and boxes and
// draws the thin tree lines that join entries to their group.
class Baumflaeche : public QWidget {
public:
    explicit Baumflaeche(QWidget* parent = nullptr);

    void setzeLinien(QList<QLine> linien);
    const QList<QLine>& linien() const { return linien_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QLine> linien_;
};

} // namespace choicectl
