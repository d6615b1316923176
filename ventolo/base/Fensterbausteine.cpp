#include "base/Fensterbausteine.h"

#include "base/TextHilfen.h"
#include "base/Zeitzone.h"

#include <QAction>
#include <QHeaderView>
#include <QTableWidget>

QAction* NeueAktion(QWidget* besitzer, const char* name, const QString& text) {
    auto* a = new QAction(text, besitzer);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QTableWidget* NeuesGitter(const char* name, QWidget* eltern) {
    auto* g = new QTableWidget(eltern);
    g->setObjectName(QString::fromLatin1(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setVisible(false);
    g->verticalHeader()->setVisible(false);
    return g;
}

void SetzeZelle(QTableWidget* gitter, int zeile, int spalte, const QString& text) {
    auto* zelle = gitter->item(zeile, spalte);
    if (zelle == nullptr) {
        zelle = new QTableWidgetItem();
        gitter->setItem(zeile, spalte, zelle);
    }
    zelle->setText(text);
}

QString LoggerzeitText(double loggerzeit) {
    const double lokal = LoggerzeitZuLokal(loggerzeit);
    return DatumText(lokal) + QStringLiteral(", ") + ZeitText(lokal);
}
