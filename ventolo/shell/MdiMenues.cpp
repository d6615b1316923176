// The main window's menus, toolbar and status bar: how they are built and
// named, their texts, and which entries and keys are enabled or shown for the
// open windows and the connection.

#include "shell/MDI.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <iterator>

#include "base/Globales.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/Verbindung.h"
#include "connection/frm_Logger.h"
#include "diagrams/frm_Diagramm.h"
#include "functions/frm_Funktion.h"

namespace {

struct Taste {
    const char* schluessel;
    int tooltip; // text number, 0 for none
    const char* symbol;
};

// The toolbar in its order up to "interface"; nullptr keys are separators.
constexpr Taste Tasten[] = {
    {"open", 310, "open"},       {"save", 311, "save"},         {"print", 316, "print"},
    {nullptr, 0, nullptr},       {"search", 312, "search"},     {"start", 319, "start"},
    {"stop", 318, "stop"},       {"read", 313, "read"},         {"clear", 602, "clear"},
    {nullptr, 0, nullptr},       {"funktion", 320, "funktion"}, {nullptr, 0, nullptr},
    {"diagram", 309, "diagram"}, {nullptr, 0, nullptr},         {"interface", 314, "interface"},
};

struct Panel {
    const char* schluessel;
    int tooltip;
};
constexpr Panel Panels[] = {
    {"time", 300}, {"date", 301}, {"connection", 303}, {"connection2", 0}, {"autoread", 304}};

// Fire-and-forget errors of a step: the step's own rule says they are ignored.
template <class F> void ohneFehler(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

} // namespace

void MDI::baueMenues() {
    auto neu = [this](QMenu* menue, const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        menue->addAction(a);
        return a;
    };
    mnu_Datei = menuBar()->addMenu(QString());
    mnu_Datei->setObjectName(QStringLiteral("mnu_Datei"));
    connect(neu(mnu_Datei, "mnu_DOeffnen"), &QAction::triggered, this, &MDI::mnu_DOeffnen_Click);
    connect(neu(mnu_Datei, "mnu_DProjektOeffnen"), &QAction::triggered, this,
            &MDI::mnu_DProjektOeffnen_Click);
    connect(neu(mnu_Datei, "mnu_DProjektSpeichern"), &QAction::triggered, this,
            &MDI::mnu_DProjektSpeichern_Click);
    for (int i = 0; i <= 4; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("mnu_DLetzteDatei_%1").arg(i));
        a->setVisible(false);
        if (i == 0) {
            a->setSeparator(true);
        } else {
            connect(a, &QAction::triggered, this, [this, i]() { mnu_DLetzteDatei_Click(i); });
        }
        mnu_Datei->addAction(a);
        mnu_DLetzteDatei[i] = a;
    }
    mnu_Datei->addSeparator();
    connect(neu(mnu_Datei, "mnu_DEnde"), &QAction::triggered, this, &MDI::mnu_DEnde_Click);

    mnu_Logger = menuBar()->addMenu(QString());
    mnu_Logger->setObjectName(QStringLiteral("mnu_Logger"));
    connect(neu(mnu_Logger, "mnu_LOeffnen"), &QAction::triggered, this, &MDI::mnu_LOeffnen_Click);
    baueLoggerBefehle();

    mnu_Konfiguration = menuBar()->addMenu(QString());
    mnu_Konfiguration->setObjectName(QStringLiteral("mnu_Konfiguration"));
    connect(neu(mnu_Konfiguration, "mnu_KSchnittstelle"), &QAction::triggered, this,
            &MDI::mnu_KSchnittstelle_Click);
    connect(neu(mnu_Konfiguration, "mnu_KAutoread"), &QAction::triggered, this, &MDI::mnu_KAutoread_Click);
    connect(neu(mnu_Konfiguration, "mnu_KSprache"), &QAction::triggered, this, &MDI::mnu_KSprache_Click);

    auto* info = new QAction(this);
    info->setObjectName(QStringLiteral("mnu_Info"));
    menuBar()->addAction(info);
    connect(info, &QAction::triggered, this, &MDI::mnu_Info_Click);

    // Every click on a menu counts as user activity.
    for (QMenu* m : {mnu_Datei, mnu_Logger, mnu_Konfiguration}) {
        connect(m, &QMenu::aboutToShow, this, &MDI::merkeAktivitaet);
    }
    connect(menuBar(), &QMenuBar::triggered, this, &MDI::merkeAktivitaet);
}

void MDI::baueLoggerBefehle() {
    mnu_LRead = new QAction(this);
    mnu_LRead->setObjectName(QStringLiteral("mnu_LRead"));
    mnu_LStart = new QAction(this);
    mnu_LStart->setObjectName(QStringLiteral("mnu_LStart"));
    mnu_LStop = new QAction(this);
    mnu_LStop->setObjectName(QStringLiteral("mnu_LStop"));
    mnu_LLoeschen = new QAction(this);
    mnu_LLoeschen->setObjectName(QStringLiteral("mnu_LLoeschen"));
    mnu_Logger->addSeparator();
    mnu_Logger->addActions({mnu_LRead, mnu_LStart, mnu_LStop, mnu_LLoeschen});
    connect(mnu_LRead, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("read")); });
    connect(mnu_LStart, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("start")); });
    connect(mnu_LStop, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("stop")); });
    connect(mnu_LLoeschen, &QAction::triggered, this, [this] { LoggerBefehl(QStringLiteral("clear")); });
}

void MDI::baueToolbar() {
    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    for (const Taste& t : Tasten) {
        if (t.schluessel == nullptr) {
            toolbar_->addSeparator();
            continue;
        }
        auto* a = toolbar_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(t.symbol))),
                                      QString());
        a->setObjectName(QString::fromLatin1(t.schluessel));
    }
    // Entries 16 and 17 push "info" to the right end.
    for (const char* name : {"Spacer16", "Spacer17"}) {
        auto* spacer = new QWidget(toolbar_);
        spacer->setObjectName(QString::fromLatin1(name));
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        toolbar_->addWidget(spacer);
    }
    auto* info = toolbar_->addAction(QIcon(QStringLiteral(":/icons/info.svg")), QString());
    info->setObjectName(QStringLiteral("info"));
    connect(toolbar_, &QToolBar::actionTriggered, this, &MDI::Toolbar1_ButtonClick);
}

void MDI::baueStatusleiste() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(QString::fromLatin1(Panels[i].schluessel));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(TwipsZuPixel(i == 2 || i == 3 ? 1800 : 1100));
        statusBar()->addPermanentWidget(l, i == 2 || i == 3 ? 1 : 0);
        panels_[i] = l;
    }
}

void MDI::setzeTexte() {
    mnu_Datei->setTitle(LadeText(100));
    findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->setText(LadeText(102));
    findChild<QAction*>(QStringLiteral("mnu_DProjektOeffnen"))->setText(LadeText(110));
    findChild<QAction*>(QStringLiteral("mnu_DProjektSpeichern"))->setText(LadeText(111));
    findChild<QAction*>(QStringLiteral("mnu_DEnde"))->setText(LadeText(106));
    mnu_Logger->setTitle(LadeText(160));
    findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->setText(LadeText(161));
    mnu_LRead->setText(LadeText(162));
    mnu_LStart->setText(LadeText(163));
    mnu_LStop->setText(LadeText(164));
    mnu_LLoeschen->setText(LadeText(602));
    mnu_Konfiguration->setTitle(LadeText(150));
    findChild<QAction*>(QStringLiteral("mnu_KSchnittstelle"))->setText(LadeText(151));
    findChild<QAction*>(QStringLiteral("mnu_KAutoread"))->setText(LadeText(153));
    findChild<QAction*>(QStringLiteral("mnu_KSprache"))->setText(LadeText(152));
    findChild<QAction*>(QStringLiteral("mnu_Info"))->setText(LadeText(199));
    for (const Taste& t : Tasten) {
        if (t.schluessel != nullptr) {
            taste(t.schluessel)->setToolTip(LadeText(t.tooltip));
            taste(t.schluessel)->setText(LadeText(t.tooltip));
        }
    }
    taste("info")->setToolTip(LadeText(315));
    taste("info")->setText(LadeText(315));
    for (int i = 0; i < 5; ++i) {
        panels_[i]->setToolTip(Panels[i].tooltip != 0 ? LadeText(Panels[i].tooltip) : QString());
    }
}

QAction* MDI::taste(const char* schluessel) const {
    return toolbar_->findChild<QAction*>(QString::fromLatin1(schluessel), Qt::FindDirectChildrenOnly);
}

void MDI::CheckMDIMenues() {
    const bool diagrammFaehig = diagrammMoeglich();
    zeigeDateiTasten();
    zeigeLoggerTasten();
    zeigeDiagrammTasten(diagrammFaehig);
    ohneFehler([this] { zeigeFunktionsTasten(); });
    ohneFehler([this] { zeigeVerbindungsText(); });
    ohneFehler([this] { AutoreadAnzeigeAktualisieren(); });
    ohneFehler([this] { taste("print")->setVisible(shell().DruckerVorhanden); });
}

bool MDI::diagrammMoeglich() const {
    const auto& reg = fensterregister();
    bool diagrammFaehig = false;
    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f != nullptr && f->dokument().P_Daten_Datensaetze() > 0) {
            diagrammFaehig = true;
        }
    }
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        if (funktionsFenster(i) != nullptr) {
            diagrammFaehig = true;
        }
    }
    return diagrammFaehig;
}

void MDI::zeigeDateiTasten() {
    // "save" follows the active document's own save item; "print" needs data
    // (a diagram can always be printed).
    const auto& reg = fensterregister();
    QWidget* aktiv = aktivesKind();
    bool speichern = false;
    bool drucken = false;
    if (auto* l = qobject_cast<frm_Logger*>(aktiv); l != nullptr && reg.logger.belegt(l->MyIndex)) {
        speichern = l->mnu_DSpeichern()->isEnabled();
        drucken = l->dokument().P_Daten_Datensaetze() > 0;
    } else if (auto* fu = qobject_cast<frm_Funktion*>(aktiv);
               fu != nullptr && reg.funktionen.belegt(fu->MyIndex)) {
        speichern = fu->mnu_DSpeichern()->isEnabled();
        drucken = fu->P_Daten_Datensaetze() > 0;
    } else if (qobject_cast<frm_Diagramm*>(aktiv) != nullptr) {
        drucken = true;
    }
    taste("save")->setEnabled(speichern);
    taste("print")->setEnabled(drucken);
}

void MDI::zeigeDiagrammTasten(bool diagrammFaehig) {
    taste("diagram")->setEnabled(diagrammFaehig);
    // The windows' "create new diagram" follows the key.
    ohneFehler([&] {
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (sub->widget() != nullptr) {
                for (QAction* a :
                     sub->widget()->findChildren<QAction*>(QStringLiteral("mnu_DNeuesDiagramm"))) {
                    a->setEnabled(diagrammFaehig);
                }
            }
        }
    });
}

void MDI::zeigeFunktionsTasten() {
    const auto& reg = fensterregister().logger;
    bool funktion = false;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (reg.belegt(i)) {
            frm_Logger* f = loggerFenster(i);
            // A window that cannot be asked counts as having data.
            if (f == nullptr || f->dokument().P_Daten_Datensaetze() > 0) {
                funktion = true;
            }
        }
    }
    taste("funktion")->setEnabled(funktion);
    // The child windows' "new function window" follows the toolbar key:
    // a logger window shows its Function menu, a function window keeps
    // its own menu and enables the entry.
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (qobject_cast<frm_Logger*>(sub->widget()) != nullptr) {
            if (auto* m = sub->widget()->findChild<QMenu*>(QStringLiteral("mnu_Funktion"))) {
                m->menuAction()->setVisible(funktion);
            }
        } else if (qobject_cast<frm_Funktion*>(sub->widget()) != nullptr) {
            if (auto* a = sub->widget()->findChild<QAction*>(QStringLiteral("mnu_FNeu"))) {
                a->setEnabled(funktion);
            }
        }
    }
}

void MDI::zeigeVerbindungsText() {
    // A remote line writes its own status into the panel every tick.
    if (verbindung().VerbindungRemote) {
        return;
    }
    const QString& text = verbindung().VerbindungText;
    if (text.isEmpty()) {
        panels_[2]->clear();
    } else {
        panels_[2]->setText(
            QStringLiteral("<img src=\":/icons/verbunden.svg\" width=\"16\" height=\"16\">&nbsp;") +
            text.toHtmlEscaped());
    }
}

void MDI::zeigeLoggerTasten() {
    const frm_Logger::LoggerTasten t = frm_Logger::LoggerTastenZustand();
    // The live poll runs while AktivesLoggerFenster names a live logger
    // window: it follows the windows that open and close.
    if (!istLiveLoggerFenster(shell().AktivesLoggerFenster)) {
        shell().AktivesLoggerFenster = hoechstesLiveLoggerFenster();
    }
    // Keys are written only when they change, so the toolbar does not flicker.
    const auto sichtbar = [](QAction* a, bool wert) {
        if (a->isVisible() != wert) {
            a->setVisible(wert);
        }
    };
    // While logger memory is read nothing else may use the bus.
    const bool frei = !beschaeftigt().LeseAktiv;
    sichtbar(taste("read"), t.lesbar);
    sichtbar(taste("start"), t.live);
    sichtbar(taste("stop"), t.stoppbar);
    sichtbar(mnu_LRead, t.lesbar);
    sichtbar(mnu_LStart, t.live);
    sichtbar(mnu_LStop, t.stoppbar);
    sichtbar(mnu_LLoeschen, t.live);
    for (QAction* a : {taste("read"), taste("start"), taste("stop"), mnu_LRead, mnu_LStart, mnu_LStop}) {
        a->setEnabled(frei);
    }
    taste("clear")->setEnabled(frei && t.loeschbar);
    mnu_LLoeschen->setEnabled(frei && t.loeschbar);
    // The logger windows' own Logger menus follow the same rules.
    for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
        if (frm_Logger* f = loggerFenster(i)) {
            f->ZeigeLoggerBefehle();
        }
    }
    for (int i = 1; i <= fensterregister().funktionen.obereGrenze(); ++i) {
        if (frm_Funktion* f = funktionsFenster(i)) {
            f->ZeigeLoggerBefehle();
        }
    }
}

void MDI::CheckSchnittstelle() {
    const auto& reg = fensterregister().logger;
    bool inGebrauch = false;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (istLiveLoggerFenster(i)) {
            inGebrauch = true;
        }
    }
    if (LoggerOeffnenDialogAktiv()) {
        inGebrauch = true;
    }
    verbindung().VerbindungOffen = inGebrauch;
    if (inGebrauch) {
        taste("interface")->setEnabled(false);
    } else {
        VerbindungBeenden();
        taste("interface")->setEnabled(true);
        EntladeLoggerDialoge();
    }
    const bool aktiv = taste("interface")->isEnabled();
    ohneFehler([&] {
        for (QAction* a : findChildren<QAction*>(QStringLiteral("mnu_KSchnittstelle"))) {
            a->setEnabled(aktiv);
        }
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (sub->widget() != nullptr) {
                for (QAction* a :
                     sub->widget()->findChildren<QAction*>(QStringLiteral("mnu_KSchnittstelle"))) {
                    a->setEnabled(aktiv);
                }
            }
        }
    });
}

void MDI::LoggerButtonsAus() {
    shell().AktivesLoggerFenster = hoechstesLiveLoggerFenster();
    taste("save")->setEnabled(false);
    taste("print")->setEnabled(false);
    taste("clear")->setEnabled(false);
    taste("start")->setVisible(false);
    taste("stop")->setVisible(false);
    taste("read")->setVisible(false);
}

void MDI::ZeigeLetzteDateienImMenue(const QStringList& dateien) {
    // An empty list hides the separator too: the last entry removed leaves no trace.
    auto zeige = [&](const QList<QAction*>& aktionen) {
        for (QAction* a : aktionen) {
            const QString name = a->objectName();
            const int i = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
            if (i == 0) {
                a->setVisible(!dateien.isEmpty());
            } else if (i <= dateien.size()) {
                a->setText(dateien.at(i - 1));
                a->setVisible(true);
            } else {
                a->setText(QString());
                a->setVisible(false);
            }
        }
    };
    zeige(QList<QAction*>(std::begin(mnu_DLetzteDatei), std::end(mnu_DLetzteDatei)));
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->widget() != nullptr) {
            QList<QAction*> aktionen;
            for (QAction* a : sub->widget()->findChildren<QAction*>()) {
                if (a->objectName().startsWith(QStringLiteral("mnu_DLetzteDatei_"))) {
                    aktionen << a;
                }
            }
            zeige(aktionen);
        }
    }
}
