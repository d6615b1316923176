#include "base/Fensterbausteine.h"

#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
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

DateiMenue BaueDateiMenue(QWidget* fenster, QMenuBar* leiste,
                          const std::function<void(const QString&)>& letzteOeffnen,
                          const std::function<void(bool speichern)>& ansicht,
                          const std::function<void()>& beenden) {
    DateiMenue m;
    m.oeffnen = NeueAktion(fenster, "mnu_DOeffnen", LadeText(102));
    m.speichern = NeueAktion(fenster, "mnu_DSpeichern", LadeText(103));
    m.speichernUnter = NeueAktion(fenster, "mnu_DSpeichernUnter", LadeText(104));
    m.schliessen = NeueAktion(fenster, "mnu_DSchliessen", LadeText(105));
    m.drucken = NeueAktion(fenster, "mnu_DDrucken", LadeText(107));
    m.exportieren = NeueAktion(fenster, "mnu_DExport", LadeText(109));
    m.ansichtOeffnen = NeueAktion(fenster, "mnu_DProjektOeffnen", LadeText(110));
    m.ansichtSpeichern = NeueAktion(fenster, "mnu_DProjektSpeichern", LadeText(111));
    QObject::connect(m.ansichtOeffnen, &QAction::triggered, fenster, [ansicht] { ansicht(false); });
    QObject::connect(m.ansichtSpeichern, &QAction::triggered, fenster, [ansicht] { ansicht(true); });
    m.menue = leiste->addMenu(LadeText(100));
    m.menue->setObjectName(QStringLiteral("mnu_Datei"));
    m.menue->addActions({m.oeffnen, m.speichern, m.speichernUnter, m.schliessen});
    m.menue->addSeparator();
    m.menue->addActions({m.ansichtOeffnen, m.ansichtSpeichern});
    m.menue->addSeparator();
    m.menue->addActions({m.exportieren, m.drucken});
    const QStringList letzte = LetzteDateien();
    for (int i = 0; i <= AnzahlLetzteDateien; ++i) {
        QAction* eintrag = nullptr;
        if (i == 0) {
            eintrag = m.menue->addSeparator();
            eintrag->setVisible(!letzte.isEmpty());
        } else {
            eintrag = m.menue->addAction(letzte.value(i - 1));
            eintrag->setVisible(i <= letzte.size());
            QObject::connect(eintrag, &QAction::triggered, fenster,
                             [letzteOeffnen, eintrag] { letzteOeffnen(eintrag->text()); });
        }
        eintrag->setObjectName(QStringLiteral("mnu_DLetzteDatei_%1").arg(i));
    }
    m.menue->addSeparator();
    m.beenden = NeueAktion(fenster, "mnu_DEnde", LadeText(106));
    QObject::connect(m.beenden, &QAction::triggered, fenster, [beenden] { beenden(); });
    m.menue->addAction(m.beenden);
    return m;
}

void LoggerMenue::zeige(bool lesbar, bool live, bool stoppbar) const {
    lesen->setVisible(lesbar);
    startTrenner->setVisible(live);
    starten->setVisible(live);
    stoppen->setVisible(stoppbar);
}

LoggerMenue BaueLoggerMenue(QWidget* fenster, QMenuBar* leiste,
                            const std::function<void(const QString&)>& befehl) {
    LoggerMenue m;
    m.menue = leiste->addMenu(LadeText(160));
    m.menue->setObjectName(QStringLiteral("mnu_Logger"));
    m.lesen = NeueAktion(fenster, "mnu_LRead", LadeText(162));
    m.starten = NeueAktion(fenster, "mnu_LStart", LadeText(163));
    m.stoppen = NeueAktion(fenster, "mnu_LStop", LadeText(164));
    m.menue->addAction(m.lesen);
    m.startTrenner = m.menue->addSeparator();
    m.startTrenner->setObjectName(QStringLiteral("mnu_LStartTrenner"));
    m.menue->addActions({m.starten, m.stoppen});
    for (const auto& [aktion, schluessel] :
         {std::pair{m.lesen, "read"}, std::pair{m.starten, "start"}, std::pair{m.stoppen, "stop"}}) {
        const QString s = QString::fromLatin1(schluessel);
        QObject::connect(aktion, &QAction::triggered, fenster, [befehl, s] { befehl(s); });
    }
    return m;
}

QAction* BaueDiagrammMenue(QWidget* fenster, QMenuBar* leiste, const std::function<void()>& neu) {
    auto* menue = leiste->addMenu(LadeText(180));
    menue->setObjectName(QStringLiteral("mnu_Diagramm"));
    QAction* neuesDiagramm = NeueAktion(fenster, "mnu_DNeuesDiagramm", LadeText(181));
    neuesDiagramm->setEnabled(false);
    menue->addAction(neuesDiagramm);
    QObject::connect(neuesDiagramm, &QAction::triggered, fenster, [neu] { neu(); });
    return neuesDiagramm;
}

void BaueHauptfensterMenues(QWidget* fenster, QMenuBar* leiste,
                            const std::function<void(const QString&)>& befehl) {
    // `ort` is a menu, or the menu bar itself for the Info entry.
    const auto eintrag = [fenster, befehl](QWidget* ort, const char* name, int text) {
        QAction* a = NeueAktion(fenster, name, LadeText(text));
        ort->addAction(a);
        QObject::connect(a, &QAction::triggered, fenster, [befehl, a] {
            verbindung().LetzteAktivitaet = JetztOle();
            befehl(a->objectName());
        });
    };
    QMenu* konfiguration = leiste->addMenu(LadeText(150));
    konfiguration->setObjectName(QStringLiteral("mnu_Konfiguration"));
    eintrag(konfiguration, "mnu_KSchnittstelle", 151);
    eintrag(konfiguration, "mnu_KAutoread", 153);
    eintrag(konfiguration, "mnu_KSprache", 152);

    QMenu* ansicht = leiste->addMenu(LadeText(170));
    ansicht->setObjectName(QStringLiteral("mnu_Ansicht"));
    eintrag(ansicht, "mnu_AAnordnenV", 171);
    eintrag(ansicht, "mnu_AAnordnenH", 172);
    eintrag(ansicht, "mnu_AAnordnenC", 173);
    eintrag(ansicht, "mnu_AAnordnenI", 174);

    eintrag(leiste, "mnu_Info", 199);
}
