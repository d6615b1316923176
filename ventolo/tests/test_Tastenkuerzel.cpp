// Every window the program can open, in each of its four languages: no two
// controls that answer to Alt at the same time may share a letter. A clash
// lets Alt+letter only move the focus between the two controls, and Enter
// then presses whichever has it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MdiDemoBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "autoread/Autoread.h"
#include "autoread/frm_Autoread.h"
#include "autoread/frm_AutoreadEingabe.h"
#include "autoread/frm_AutoreadQuest.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "base/frm_WaitProgress.h"
#include "connection/NormsignalEingang.h"
#include "connection/frm_ConfigAnschluss.h"
#include "connection/frm_ConfigTLogg.h"
#include "connection/frm_Logger.h"
#include "connection/frm_LoggerLesen.h"
#include "connection/frm_LoggerLoeschen.h"
#include "connection/frm_LoggerOeffnen.h"
#include "connection/frm_LoggerStarten.h"
#include "connection/frm_LoggerStoppen.h"
#include "connection/frm_Password.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "documents/frm_ConfigExport.h"
#include "functions/frm_FunktionKurvenauswahl.h"
#include "plotctl/Diagram.h"
#include "reports/frm_Print.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"
#include "shell/frm_ConfigSprache.h"
#include "shell/frm_SoftInfo.h"

namespace {

struct Sprache {
    std::int16_t basis;
    const char* code; // as stored in the settings
    const char* name;
};
constexpr Sprache Sprachen[] = {{BasisDeutsch, "DEU", "German"},
                                {BasisEnglisch, "ENG", "English"},
                                {BasisTschechisch, "CZ", "Czech"},
                                {BasisFranzoesisch, "FRA", "French"}};

// The letter Alt answers to for a caption: the character after the first
// single "&" ("&&" shows an ampersand), in upper case; empty without one.
QString buchstabe(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') {
            continue;
        }
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

QString bezeichnung(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The controls of one scope in which Alt+letter must be unique, by letter.
class Bereich {
public:
    void nimm(const QString& wer, const QString& text) {
        const QString b = buchstabe(text);
        if (!b.isEmpty()) {
            nachBuchstabe_[b].push_back(wer + QStringLiteral(" \"") + text + u'"');
            ++anzahl_;
        }
    }
    int anzahl() const { return anzahl_; }
    // "Alt+S: btn_Cancel "&Storno", btn_delete "&smazat"" for each shared letter.
    QStringList kollisionen() const {
        QStringList r;
        for (const auto& [b, traeger] : nachBuchstabe_) {
            if (traeger.size() > 1) {
                r << QStringLiteral("Alt+") + b + QStringLiteral(": ") + traeger.join(QStringLiteral(", "));
            }
        }
        return r;
    }

private:
    std::map<QString, QStringList> nachBuchstabe_;
    int anzahl_ = 0;
};

// Controls inside an MDI child window answer only while that child is the
// current one (Qt's shortcut rule), so a scope holds at most one child.
bool inAnderemKind(const QWidget* w, const QWidget* fenster) {
    const auto* bereich = fenster->findChild<QMdiArea*>();
    for (const QWidget* p = w; p != nullptr && p != fenster; p = p->parentWidget()) {
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(p)) {
            return bereich == nullptr || bereich->currentSubWindow() != sub;
        }
    }
    return false;
}

bool inMdiKind(const QWidget* w, const QWidget* fenster) {
    for (const QWidget* p = w; p != nullptr && p != fenster; p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(p) != nullptr) {
            return true;
        }
    }
    return false;
}

// Collects clashes of windows in their current state, per language.
class Pruefung {
public:
    explicit Pruefung(const Sprache& sprache) : sprache_(sprache) {}

    // The window as shown now with its menus, then with each page of each of
    // its tab widgets in front (the controls of hidden pages do not answer).
    // Returns how many captions with an accelerator it met, so a test can
    // tell that it looked at the window it meant.
    int pruefe(QWidget* fenster, const QString& name) {
        const int vorher = gesehen_;
        QCoreApplication::processEvents();
        pruefeZustand(fenster, name, true);
        for (QTabWidget* reiter : fenster->findChildren<QTabWidget*>()) {
            if (!reiter->isVisibleTo(fenster) || reiter->window() != fenster ||
                inAnderemKind(reiter, fenster)) {
                continue;
            }
            const int vorn = reiter->currentIndex();
            for (int i = 0; i < reiter->count(); ++i) {
                if (reiter->isTabVisible(i)) {
                    reiter->setCurrentIndex(i);
                    pruefeZustand(fenster, name + QStringLiteral(", tab ") + reiter->tabText(i), false);
                }
            }
            reiter->setCurrentIndex(vorn);
        }
        return gesehen_ - vorher;
    }

    const QStringList& kollisionen() const { return kollisionen_; }

private:
    void pruefeZustand(QWidget* fenster, const QString& name, bool mitMenues) {
        Bereich bereich;
        std::vector<std::pair<QString, QMenu*>> menues;
        // Titles of a child's menu bar that repeat the main window's: the
        // child's menu stands for the main window's one of the same name.
        QStringList kindMenues;
        for (const QMenuBar* leiste : fenster->findChildren<QMenuBar*>()) {
            if (inMdiKind(leiste, fenster) && leiste->isVisibleTo(fenster) &&
                !inAnderemKind(leiste, fenster)) {
                for (const QAction* a : leiste->actions()) {
                    kindMenues << a->text();
                }
            }
        }
        for (QWidget* w : fenster->findChildren<QWidget*>()) {
            if (w->window() != fenster || !w->isVisibleTo(fenster) || inAnderemKind(w, fenster)) {
                continue;
            }
            if (const auto* k = qobject_cast<QAbstractButton*>(w)) {
                bereich.nimm(bezeichnung(k), k->text());
            } else if (const auto* l = qobject_cast<QLabel*>(w); l != nullptr && l->buddy() != nullptr) {
                bereich.nimm(bezeichnung(l), l->text());
            } else if (const auto* g = qobject_cast<QGroupBox*>(w)) {
                bereich.nimm(bezeichnung(g), g->title());
            } else if (const auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i) {
                    if (t->isTabVisible(i)) {
                        bereich.nimm(bezeichnung(t) + QStringLiteral(" tab"), t->tabText(i));
                    }
                }
            } else if (const auto* leiste = qobject_cast<QMenuBar*>(w)) {
                const bool haupt = !inMdiKind(leiste, fenster);
                for (QAction* a : leiste->actions()) {
                    if (!a->isVisible() || (haupt && kindMenues.contains(a->text()))) {
                        continue;
                    }
                    bereich.nimm(bezeichnung(a->menu() != nullptr ? static_cast<QObject*>(a->menu()) : a),
                                 a->text());
                    if (a->menu() != nullptr) {
                        menues.emplace_back(name + QStringLiteral(", menu ") + a->text(), a->menu());
                    }
                }
            }
        }
        melde(name, bereich);
        if (mitMenues) {
            for (const auto& [menueName, menue] : menues) {
                pruefeMenue(menueName, menue);
            }
        }
    }

    void pruefeMenue(const QString& name, QMenu* menue) {
        Bereich bereich;
        for (QAction* a : menue->actions()) {
            if (!a->isVisible() || a->isSeparator()) {
                continue;
            }
            bereich.nimm(bezeichnung(a), a->text());
            if (a->menu() != nullptr) {
                pruefeMenue(name + QStringLiteral(" > ") + a->text(), a->menu());
            }
        }
        melde(name, bereich);
    }

    void melde(const QString& name, const Bereich& bereich) {
        gesehen_ += bereich.anzahl();
        for (const QString& k : bereich.kollisionen()) {
            const QString zeile =
                name + QStringLiteral(" [") + QLatin1String(sprache_.name) + QStringLiteral("] ") + k;
            if (!kollisionen_.contains(zeile)) {
                kollisionen_ << zeile;
            }
        }
    }

    Sprache sprache_;
    QStringList kollisionen_;
    int gesehen_ = 0;
};

// A temporary profile in the language under test, with two stored
// connections that name a port which cannot exist, scripted message boxes
// and an empty job list.
class Tastenkuerzel : public ::testing::Test {
protected:
    void SetUp() override {
        portsVorher_ = qgetenv("DXLINK_PORTS");
        qputenv("DXLINK_PORTS", "1=/nonexistent/ventolo-test-port");
    }
    void TearDown() override {
        ProgrammZustandZuruecksetzen();
        if (portsVorher_.isNull()) {
            qunsetenv("DXLINK_PORTS");
        } else {
            qputenv("DXLINK_PORTS", portsVorher_);
        }
    }

    // Runs `pruefen` once per language, each in a fresh profile, and fails
    // with every clash found.
    void inJederSprache(const std::function<void(Pruefung&)>& pruefen) {
        QStringList alle;
        for (const Sprache& s : Sprachen) {
            QTemporaryDir ordner;
            setzeEinstellungsOrdner(ordner.path());
            QSettings(einstellungsDatei(), QSettings::IniFormat)
                .setValue(QStringLiteral("International/Language"), QLatin1String(s.code));
            zweiVerbindungen();
            setzeSprachbasis(s.basis);
            setzeBibliothekssprache(BibliotheksspracheAusBasis(s.basis));
            shell().FehlerPrefix = LadeText(702) + QLatin1Char(' ');
            autoread() = AutoreadZustand{};
            Pruefung p(s);
            pruefen(p);
            alle << p.kollisionen();
            setzeEinstellungsOrdner(QString());
        }
        EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
    }

    static void zweiVerbindungen() {
        QSettings s(verbindungsSpeicherDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("List/Count"), QStringLiteral("2"));
        int i = 1;
        for (const char* name : {"Labor", "Halle"}) {
            const QString n = QString::number(i++);
            s.setValue(QStringLiteral("List/Name") + n, QLatin1String(name));
            s.setValue(QStringLiteral("List/Port") + n, QStringLiteral("1"));
            s.setValue(QStringLiteral("List/Converter") + n, QStringLiteral("6"));
            s.setValue(QStringLiteral("List/ConnectionIsRemote") + n, QStringLiteral("0"));
            s.setValue(QStringLiteral("List/AdditionalDelay") + n, QStringLiteral("0"));
        }
        s.setValue(QStringLiteral("Selected/Name"), QStringLiteral("Labor"));
        s.setValue(QStringLiteral("Selected/Port"), QStringLiteral("1"));
        s.setValue(QStringLiteral("Selected/Converter"), QStringLiteral("6"));
    }

    // Starts `oeffnen`, which shows a modal dialog, and checks the dialog
    // with `pruefen` while it is open; then closes it.
    static void imModalenDialog(const std::function<void()>& oeffnen,
                                const std::function<void(QWidget*)>& pruefen) {
        bool gesehen = false;
        QTimer::singleShot(0, [&]() {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                return;
            }
            gesehen = true;
            pruefen(dialog);
            dialog->close();
        });
        oeffnen();
        EXPECT_TRUE(gesehen) << "no modal dialog opened";
    }

    Startzustand startzustand_{&ProgrammZustandZuruecksetzen};
    QByteArray portsVorher_;
    ScriptedMeldungen meldungen_;
};

TEST_F(Tastenkuerzel, LanguageAndAboutWindowsAndProgressWindow) {
    inJederSprache([](Pruefung& p) {
        frm_ConfigSprache sprache;
        sprache.show();
        p.pruefe(&sprache, QStringLiteral("language dialog"));
        frm_SoftInfo info(nullptr, {1, 0, 0});
        info.show();
        p.pruefe(&info, QStringLiteral("about window"));
        frm_WaitProgress warten;
        warten.show();
        warten.setShowCancel(true);
        EXPECT_GT(p.pruefe(&warten, QStringLiteral("progress window")), 0);
    });
}

TEST_F(Tastenkuerzel, MainWindowWithItsMenusAndChildWindows) {
    inJederSprache([](Pruefung& p) {
        MDI mdi;
        mdi.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        mdi.Laden();
        EXPECT_GT(p.pruefe(&mdi, QStringLiteral("main window")), 0);

        // Each child window alone in the main window: a file window and a
        // window on a live logger, a function window and a diagram window.
        const std::pair<const char*, std::function<void()>> kinder[] = {
            {"logger window (file)",
             [&] { mdi.OeffneLoggerFenster(QStringLiteral("Datei.pv1"), 256, false); }},
            {"logger window (live)",
             [&] { mdi.OeffneLoggerFenster(QStringLiteral("00A1B2C3 Sarnel"), 5, false); }},
            {"function window", [&] { mdi.OeffneFunktionsFenster(QString(), true, false); }},
            {"diagram window", [&] { mdi.OeffneDiagrammFenster(QStringLiteral("Diagramm")); }},
        };
        for (const auto& [name, oeffnen] : kinder) {
            oeffnen();
            QMdiSubWindow* kind = mdi.mdiArea()->currentSubWindow();
            ASSERT_NE(kind, nullptr) << name;
            EXPECT_GT(p.pruefe(&mdi, QString::fromLatin1(name)), 0) << name;
            if (auto* logger = qobject_cast<frm_Logger*>(kind->widget())) {
                logger->Entladen();
            }
            kind->close();
            QCoreApplication::processEvents();
        }
        // A new function window opens with its input dialog.
        imModalenDialog([&] { mdi.OeffneFunktionsFenster(QString(), true, true); },
                        [&](QWidget* d) { p.pruefe(d, QStringLiteral("function input dialog")); });
        QCoreApplication::processEvents();
        mdi.close();
    });
}

TEST_F(Tastenkuerzel, ConnectionDialogInEachModeAndTheConnectionEditDialog) {
    inJederSprache([](Pruefung& p) {
        struct Modus {
            const char* name;
            bool oeffnen, autoread;
        };
        for (const Modus& m : {Modus{"connection dialog, configure", false, false},
                               Modus{"connection dialog, open loggers", true, false},
                               Modus{"connection dialog, automatic reading", true, true}}) {
            frm_ConfigAnschluss d;
            d.ShowForOpeningLogger = m.oeffnen;
            d.LoggerFuerAutoread = m.autoread;
            d.show();
            EXPECT_GT(p.pruefe(&d, QString::fromLatin1(m.name)), 0) << m.name;
            if (!m.oeffnen) {
                // The list control's edit dialog, for a local and a remote connection.
                auto* neu = d.findChild<QPushButton*>(QStringLiteral("btn_add"));
                ASSERT_NE(neu, nullptr);
                imModalenDialog(
                    [&] { neu->click(); },
                    [&](QWidget* edit) {
                        EXPECT_GT(p.pruefe(edit, QStringLiteral("connection edit dialog, local")), 0);
                        auto* fern = edit->findChild<QRadioButton*>(QStringLiteral("opt_remote_1"));
                        ASSERT_NE(fern, nullptr);
                        fern->click();
                        p.pruefe(edit, QStringLiteral("connection edit dialog, remote"));
                    });
            }
            d.close();
        }
    });
}

TEST_F(Tastenkuerzel, PasswordDialog) {
    inJederSprache([](Pruefung& p) {
        frm_Password d(PasswortZugang{[] { return GeheimerText(); }, [](const GeheimerText&) {}});
        d.show();
        EXPECT_GT(p.pruefe(&d, QStringLiteral("password dialog")), 0);
        d.close();
    });
}

TEST_F(Tastenkuerzel, AutomaticReadingDialogs) {
    inJederSprache([](Pruefung& p) {
        frm_AutoreadQuest frage;
        frage.show();
        EXPECT_GT(p.pruefe(&frage, QStringLiteral("automatic reading question")), 0);
        frage.close();

        frm_Autoread liste;
        liste.show();
        EXPECT_GT(p.pruefe(&liste, QStringLiteral("automatic reading list")), 0);
        liste.close();

        // The job editor with each cycle and each choice of data.
        frm_AutoreadEingabe editor(true, 0);
        editor.show();
        for (int zyklus = 0; zyklus < 3; ++zyklus) {
            for (int daten = 0; daten < 2; ++daten) {
                editor.findChild<QRadioButton*>(QStringLiteral("opt_Zyklus_%1").arg(zyklus))->click();
                editor.findChild<QRadioButton*>(QStringLiteral("opt_AlleDaten_%1").arg(daten))->click();
                const QString name =
                    QStringLiteral("automatic reading job, cycle %1, data %2").arg(zyklus).arg(daten);
                EXPECT_GT(p.pruefe(&editor, name), 0);
            }
        }
        editor.close();
    });
}

// The print dialog of a logger table, the export dialog and the function
// window's series choice need no logger.
TEST_F(Tastenkuerzel, PrintExportAndSeriesChoiceDialogs) {
    inJederSprache([](Pruefung& p) {
        DruckAuftrag auftrag;
        auftrag.art = BerichtLogger;
        auftrag.caption = QStringLiteral("Datei.pv1");
        frm_Print drucken(auftrag);
        drucken.show();
        EXPECT_GT(p.pruefe(&drucken, QStringLiteral("print dialog")), 0);
        drucken.close();

        frm_ConfigExport exportieren(QStringLiteral("Datei.pv1"));
        exportieren.show();
        p.pruefe(&exportieren, QStringLiteral("export dialog"));
        exportieren.close();

        frm_FunktionKurvenauswahl auswahl({QStringLiteral("L1-1"), QStringLiteral("L1-2")}, true,
                                          QStringLiteral("T"));
        auswahl.show();
        p.pruefe(&auswahl, QStringLiteral("series choice"));
        auswahl.close();
    });
}

// The chart control with its toolbar, and its dialogs.
TEST_F(Tastenkuerzel, ChartAndItsDialogs) {
    inJederSprache([](Pruefung& p) {
        plotctl::Diagram chart;
        chart.SetLanguage(Sprachbasis());
        const QVector<double> zeiten{45000.0, 45000.5, 45001.0};
        const QVector<double> werte{1.0, 2.0, 3.0};
        chart.AddSeries(QStringLiteral("T"), 1, 1, 1, 3, zeiten, werte, QStringLiteral("°C"),
                        QStringLiteral("Temperatur"), false, 0, 0);
        chart.SetLabel(1, 1, 1, QStringLiteral("Spitze"));
        chart.show();
        p.pruefe(&chart, QStringLiteral("chart"));
        const std::pair<const char*, std::function<void()>> dialoge[] = {
            {"chart, add label", [&] { chart.AddLabel(); }},
            {"chart, remove labels", [&] { chart.RemoveLabels(); }},
            {"chart, remove series", [&] { chart.RemoveSeriesDialog(); }},
            {"chart, rename", [&] { chart.Rename(); }},
            {"chart, settings", [&] { chart.ShowSettings(); }},
        };
        for (const auto& [name, oeffnen] : dialoge) {
            imModalenDialog(oeffnen, [&](QWidget* d) { p.pruefe(d, QString::fromLatin1(name)); });
        }
    });
}

// The dialogs that work on loggers, against the demo bus: the open-loggers
// dialog as the Logger menu shows it once its search has listed the loggers,
// then, with three logger windows open, the read, start, stop and clear
// dialogs, the input configuration and the dialog that opens diagrams.
class TastenkuerzelAufDemoBus : public MdiAufDemoBus {
protected:
    TastenkuerzelAufDemoBus() : MdiAufDemoBus(86) {}

    // The open-loggers dialog from the menu, checked when its list is filled;
    // OK then opens a window on each logger.
    void oeffneLoggerDialog(Pruefung& p) {
        bool gesehen = false;
        QTimer bediener;
        QObject::connect(&bediener, &QTimer::timeout, [&] {
            frm_LoggerOeffnen* d = frm_LoggerOeffnen::offen();
            auto* ok = d != nullptr && d->isVisible() ? d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))
                                                      : nullptr;
            if (ok == nullptr || !ok->isEnabled()) {
                return;
            }
            bediener.stop();
            gesehen = true;
            EXPECT_GT(p.pruefe(d, QStringLiteral("open-loggers dialog")), 0);
            ok->click();
        });
        bediener.start(50);
        mdi->findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->trigger();
        EXPECT_TRUE(gesehen) << "the open-loggers dialog did not list the loggers";
    }

    template <class T> void pruefeDialog(Pruefung& p, const char* name) {
        T d(*mdi, mdi.get());
        d.show();
        EXPECT_GT(p.pruefe(&d, QString::fromLatin1(name)), 0) << name;
        d.close();
    }
};

TEST_F(TastenkuerzelAufDemoBus, DialogsOnLoggersInEachLanguage) {
    QStringList alle;
    for (const Sprache& s : Sprachen) {
        setzeSprachbasis(s.basis);
        setzeBibliothekssprache(BibliotheksspracheAusBasis(s.basis));
        shell().FehlerPrefix = LadeText(702) + QLatin1Char(' ');
        Pruefung p(s);
        oeffneLoggerDialog(p);
        ASSERT_GE(loggerFenster().size(), 2u) << s.name;
        pruefeDialog<frm_LoggerLesen>(p, "read dialog");
        pruefeDialog<frm_LoggerStarten>(p, "start dialog");
        pruefeDialog<frm_LoggerStoppen>(p, "stop dialog");
        pruefeDialog<frm_LoggerLoeschen>(p, "clear dialog");
        pruefeDialog<frm_DiagrammOeffnen>(p, "open-diagram dialog");
        NormsignalEingang eingabe;
        frm_ConfigTLogg eingang(eingabe, mdi.get());
        eingang.show();
        EXPECT_GT(p.pruefe(&eingang, QStringLiteral("input configuration")), 0);
        eingang.close();
        alle << p.kollisionen();
    }
    EXPECT_TRUE(alle.isEmpty()) << alle.join(u'\n').toStdString();
}

} // namespace
