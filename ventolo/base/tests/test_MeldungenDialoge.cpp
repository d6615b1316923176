#include "base/MeldungenDialoge.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

TEST(MeldungenDialoge, DateifilterInQtForm) {
    struct Fall {
        const char* filter;
        const char* qt;
        const char* endung;
    };
    const Fall faelle[] = {
        {"Data files|*.pv1", "Data files (*.pv1)", "pv1"},
        {"Data files|*.pv1|All files|*.*", "Data files (*.pv1);;All files (*)", "pv1"},
        {"Logger data|*.pv1;*.pvf", "Logger data (*.pv1 *.pvf)", ""},
        {"Views (*.vaf)|*.vaf", "Views (*.vaf)", "vaf"},
        {"Text (*.txt)|*.csv", "Text (*.txt) (*.csv)", "csv"},
        {"|*.csv", "*.csv (*.csv)", "csv"},
        {"Export|*.csv|", "Export (*.csv)", "csv"},
        {"", "", ""},
        {"Nothing|", "", ""},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(MeldungenDialoge::QtDateiFilter(f.filter), f.qt) << f.filter;
        EXPECT_EQ(MeldungenDialoge::StandardEndung(f.filter), f.endung) << f.filter;
    }
}

namespace {

// Presses a button of the message box that is about to open and notes what
// the box showed.
struct Klicker {
    explicit Klicker(QMessageBox::StandardButton k) : knopf(k) {}
    QMessageBox::StandardButton knopf;
    QString titel, text;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> knoepfe;

    void planen() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            titel = box->windowTitle();
            text = box->text();
            symbol = box->icon();
            for (auto* b : box->buttons()) {
                knoepfe.append(box->standardButton(b));
            }
            if (knopf == QMessageBox::Escape) {
                box->reject();
            } else {
                box->button(knopf)->click();
            }
        });
    }
};

} // namespace

TEST(MeldungenDialoge, KnoepfeSymboleUndAntworten) {
    MeldungenDialoge d;
    struct Fall {
        Meldungen::Knoepfe knoepfe;
        QMessageBox::StandardButton druecke;
        int antwort;
    };
    const Fall faelle[] = {
        {Meldungen::JaNein, QMessageBox::No, Meldungen::AntwortNein},
        {Meldungen::JaNeinAbbrechen, QMessageBox::Yes, Meldungen::AntwortJa},
        {Meldungen::JaNeinAbbrechen, QMessageBox::Cancel, Meldungen::AntwortAbbrechen},
        {Meldungen::AbbrechenWiederholenIgnorieren, QMessageBox::Ignore, Meldungen::AntwortIgnorieren},
        {Meldungen::WiederholenAbbrechen, QMessageBox::Retry, Meldungen::AntwortWiederholen},
        {Meldungen::OkAbbrechen, QMessageBox::Escape, Meldungen::AntwortAbbrechen},
    };
    for (const auto& f : faelle) {
        Klicker k(f.druecke);
        k.planen();
        EXPECT_EQ(d.meldung("Line 1\rLine 2", f.knoepfe, Meldungen::Frage, "Title"), f.antwort) << f.knoepfe;
        EXPECT_EQ(k.titel, "Title");
        EXPECT_EQ(k.text, "Line 1\nLine 2");
        EXPECT_EQ(k.symbol, QMessageBox::Question);
    }
    Klicker stop(QMessageBox::Ok);
    stop.planen();
    EXPECT_EQ(d.meldung("x", Meldungen::Ok, Meldungen::Stop, "Ventolo"), Meldungen::AntwortOk);
    EXPECT_EQ(stop.symbol, QMessageBox::Critical);
    EXPECT_EQ(stop.knoepfe, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
}

TEST(MeldungenDialoge, EingabeUndAbbruch) {
    MeldungenDialoge d;
    QString antwort = "vorher";
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), "Logger 1");
        EXPECT_EQ(dialog->labelText(), "Name:");
        dialog->setTextValue("Kühlraum");
        dialog->accept();
    });
    EXPECT_TRUE(d.eingabe("Name:", "Title", "Logger 1", antwort));
    EXPECT_EQ(antwort, QString::fromUtf8("Kühlraum"));

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(d.eingabe("Name:", "Title", "Logger 1", antwort));
    EXPECT_EQ(antwort, QString::fromUtf8("Kühlraum"));
}

// File > Open takes several files at once.
TEST(MeldungenDialoge, OeffnenNimmtMehrereDateien) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const char* name : {"a.pv1", "b.pv1"}) {
        QFile f(ordner.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    MeldungenDialoge d;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // Typed as the dialog's name field takes several names.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(R"("a.pv1" "b.pv1")");
        static_cast<QDialog*>(dialog)->accept(); // as the Open button does
    });
    const QStringList gewaehlt = d.dateienOeffnen("Open", "Data files|*.pv1", ordner.path());
    EXPECT_EQ(gewaehlt, QStringList({ordner.filePath("a.pv1"), ordner.filePath("b.pv1")}));
}

TEST(MeldungenDialoge, SpeichernErgaenztDieEndung) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    MeldungenDialoge d;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Data files (*.pv1)", "All files (*)"}));
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    const QString gewaehlt =
        d.dateiSpeichern("Save", "Data files|*.pv1|All files|*.*", ordner.path() + "/messung");
    EXPECT_EQ(gewaehlt, ordner.path() + "/messung.pv1");
}
