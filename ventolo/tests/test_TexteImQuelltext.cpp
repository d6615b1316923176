// Every text a user reads comes from the string tables, so that each of the
// four languages shows its own words. This check reads the program's sources
// and fails on a string literal that looks like such a text: one that reads
// like words ("No data available", "Kanalzahl lesen") or one handed straight
// to a caption, a message box, the report or an error description.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

struct Literal {
    int zeile = 0;
    QString text;   // the literal's characters as written (escapes not resolved)
    QString davor;  // the code of its line before the opening quote
    QString danach; // the code of its line after the closing quote
};

// The string literals of a C++ source, without those inside comments or
// character literals.
std::vector<Literal> literale(const QString& quelle) {
    std::vector<Literal> r;
    int zeile = 1;
    qsizetype zeilenAnfang = 0;
    const auto zeilenEnde = [&](qsizetype ab) {
        const qsizetype e = quelle.indexOf(u'\n', ab);
        return e < 0 ? quelle.size() : e;
    };
    for (qsizetype i = 0; i < quelle.size(); ++i) {
        const QChar c = quelle[i];
        const QChar n = i + 1 < quelle.size() ? quelle[i + 1] : QChar();
        if (c == u'\n') {
            ++zeile;
            zeilenAnfang = i + 1;
        } else if (c == u'/' && n == u'/') {
            i = zeilenEnde(i) - 1;
        } else if (c == u'/' && n == u'*') {
            const qsizetype e = quelle.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype ende = e < 0 ? quelle.size() : e + 1;
            zeile += static_cast<int>(quelle.mid(i, ende - i).count(u'\n'));
            const qsizetype letzte = quelle.lastIndexOf(u'\n', ende);
            if (letzte > i) {
                zeilenAnfang = letzte + 1;
            }
            i = ende;
        } else if (c == u'\'') {
            for (++i; i < quelle.size() && quelle[i] != u'\''; ++i) {
                if (quelle[i] == u'\\') {
                    ++i;
                }
            }
        } else if (c == u'"') {
            Literal l;
            l.zeile = zeile;
            l.davor = quelle.mid(zeilenAnfang, i - zeilenAnfang);
            qsizetype j = i + 1;
            for (; j < quelle.size() && quelle[j] != u'"' && quelle[j] != u'\n'; ++j) {
                if (quelle[j] == u'\\') {
                    ++j;
                }
            }
            l.text = quelle.mid(i + 1, j - i - 1);
            l.danach = quelle.mid(j + 1, zeilenEnde(j) - j - 1);
            r.push_back(l);
            i = j;
        }
    }
    return r;
}

// Calls that put their text argument in front of the user.
const QRegularExpression& anzeige() {
    static const QRegularExpression re(QStringLiteral(
        R"((setText|setWindowTitle|setToolTip|setStatusTip|setTitle|setPlaceholderText|addItems?|addAction|)"
        R"(addMenu|addTab|setTabText|setHeaderLabels|setHorizontalHeaderLabels|showMessage|QLabel|QPushButton|)"
        R"(QCheckBox|QRadioButton|QGroupBox|QAction|ZeigeMeldung|meldung|hinweis|zeige|bericht|schrittFehler|)"
        R"(fehler|SchreibeEinstellungen)\s*\(|Lesefehler\s*\{|(beschreibung|fehler_|titel)\s*=)"));
    return re;
}

// Two words, or a letter outside ASCII (German, Czech and French words).
bool liestSichWieText(const QString& t) {
    static const QRegularExpression woerter(QStringLiteral(R"(\p{L}{2,} +\p{L})"));
    static const QRegularExpression fremd(QStringLiteral(R"([^\x00-\x7F])"));
    static const QRegularExpression buchstabe(QStringLiteral(R"(\p{L})"));
    return woerter.match(t).hasMatch() || (fremd.match(t).hasMatch() && buchstabe.match(t).hasMatch());
}

// Literals that name things rather than speak to the user: object names and
// properties, resource and file names, words the code compares with,
// programming-error exceptions and the diagnostic log.
bool keinAnzeigetext(const Literal& l) {
    static const QRegularExpression name(QStringLiteral(
        R"((setObjectName|findChildren?<[^>]*>|setProperty|property|inherits|benannt\(.*,)\s*\(?\s*)"
        R"((QStringLiteral|QLatin1String|QString::fromLatin1)?\s*\(?\s*$)"));
    static const QRegularExpression vergleich(QStringLiteral(
        R"((startsWith|endsWith|contains|compare|indexOf)\s*\(\s*(QStringLiteral|QLatin1String)?\s*\(?\s*$)"));
    static const QRegularExpression ausnahme(QStringLiteral(
        R"(std::(out_of_range|invalid_argument|logic_error|runtime_error|length_error)\s*\(\s*$)"));
    static const QRegularExpression protokoll(
        QStringLiteral(R"(\bq(Debug|Info|Warning|Critical|Fatal)\s*\()"));
    // "btn_Ok", "lbl_File_%1", ":/icons/info.svg", ".pv1"
    static const QRegularExpression bezeichner(QStringLiteral(R"(^([\w%]*_[\w%]*|[:./].*)$)"));
    return bezeichner.match(l.text).hasMatch() || name.match(l.davor).hasMatch() ||
           vergleich.match(l.davor).hasMatch() || ausnahme.match(l.davor).hasMatch() ||
           protokoll.match(l.davor).hasMatch();
}

// The short list of literals that are the same in every language.
bool erlaubt(const QString& datei, const Literal& l) {
    // The product's name and its version line.
    if (l.text == QLatin1String("Ventolo") || l.text.startsWith(QLatin1String("Ventolo "))) {
        return true;
    }
    // The name of a routine that a caption names after the window's title
    // (", LoggerStart", "(GetAddress 2)", "TimerError 0: ").
    static const QRegularExpression routine(QStringLiteral(R"(^[^A-Za-z]*([A-Z][a-z]+#?){2,}[^A-Za-z]*$)"));
    if (routine.match(l.text).hasMatch()) {
        return true;
    }
    // A font family, a date pattern for export files, and rich-text markup.
    if (l.text == QLatin1String("COURIER NEW") || l.text == QLatin1String("yyyy-MM-dd HH:mm:ss") ||
        l.text.startsWith(u'<')) {
        return true;
    }
    // Key names of the settings file and the view files, and the data files'
    // signatures: file formats, which other programs read as they are.
    static const QStringList formate{QStringLiteral("base/Einstellungen.cpp"),
                                     QStringLiteral("views/Ansicht.cpp"),
                                     QStringLiteral("documents/DatendateiAufbau.h")};
    return formate.contains(datei) && !anzeige().match(l.davor).hasMatch();
}

bool umgehtTabellen(const QString& datei, const Literal& l) {
    static const QRegularExpression buchstaben(QStringLiteral(R"(\p{L}{2,})"));
    if (!buchstaben.match(l.text).hasMatch() || keinAnzeigetext(l) || erlaubt(datei, l)) {
        return false;
    }
    // A single word before a caption or message: one of three letters or more
    // with lower case ("Add", "Zeitraum"), not a symbol such as "mm" or "CR".
    static const QRegularExpression wort(QStringLiteral(R"((?=\p{L}*\p{Ll})\p{L}{3,})"));
    return liestSichWieText(l.text) || (anzeige().match(l.davor).hasMatch() && wort.match(l.text).hasMatch());
}

QStringList befunde(const QString& datei, const QString& quelle) {
    QStringList r;
    for (const Literal& l : literale(quelle)) {
        if (umgehtTabellen(datei, l)) {
            r << datei + u':' + QString::number(l.zeile) + QStringLiteral(": \"") + l.text + u'"';
        }
    }
    return r;
}

TEST(TexteImQuelltext, RecognisesUserTextsAndLeavesNamesAlone) {
    struct Fall {
        const char* datei;
        const char* quelle;
        bool befund;
    };
    const Fall faelle[] = {
        {"connection/X.cpp", R"(meldung(live_, QStringLiteral("keine Daten vorhanden"), Stop);)", true},
        {"connection/X.cpp", R"(return schrittFehler(status, QStringLiteral("Zeitraum"));)", true},
        {"functions/X.cpp", R"(toolbar_->addAction(QStringLiteral("Add"));)", true},
        {"documents/X.cpp", R"(f.beschreibung = QStringLiteral("Overflow");)", true},
        {"reports/X.cpp", R"(ZeigeMeldung(QStringLiteral("Fehler! Druckertreiber"), Ok);)", true},
        {"autoread/X.cpp", R"(throw Lesefehler{13, QStringLiteral("Type mismatch")};)", true},
        {"base/X.cpp", R"(const QString t = QStringLiteral("Saving is not possible");)", true},
        {"base/X.cpp", R"(x = QStringLiteral("Loggerspeichergröße");)", true},
        {"base/X.cpp", R"(w->setObjectName(QStringLiteral("btn_Ok"));)", false},
        {"base/X.cpp", R"(f->setProperty("Tag", QString::number(slot));)", false},
        {"base/X.cpp", R"(throw std::out_of_range("record outside the data part");)", false},
        {"base/X.cpp", R"(qWarning("string table: %s", qUtf8Printable(f));)", false},
        {"base/X.cpp", R"(x = LadeText(702); // "Error " and a blank)", false},
        {"base/X.cpp", "/* a comment \"with words\" */ x = 1;", false},
        {"base/X.cpp", R"(const QChar c = '"'; y = QStringLiteral("%1: %2");)", false},
        {"base/X.cpp", R"(titel = QStringLiteral("Ventolo");)", false},
        {"base/X.cpp", R"(lbl_Um = benannt(new QLabel(this), QStringLiteral("lbl_Um"));)", false},
        {"base/X.cpp", R"(new QCheckBox(QStringLiteral("CR"), this);)", false},
        {"base/X.cpp", R"(fehler(status, *f, ", LoggerStart");)", false},
        {"base/X.cpp", R"(bool ve = a.startsWith(QStringLiteral("čt"));)", false},
        {"base/Einstellungen.cpp", R"(s.setValue(schluessel(ex, QStringLiteral("Date format unix")), v);)",
         false},
        {"base/Einstellungen.cpp", R"(ZeigeMeldung(QStringLiteral("Probleme beim Öffnen"), Ok);)", true},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(!befunde(QLatin1String(f.datei), QString::fromUtf8(f.quelle)).isEmpty(), f.befund)
            << f.quelle;
    }
}

TEST(TexteImQuelltext, NoUserTextOfTheProgramBypassesTheTables) {
    const QString wurzel = QStringLiteral(VENTOLO_QUELLEN);
    QStringList alle;
    int dateien = 0;
    QDirIterator it(wurzel, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString datei = pfad.mid(wurzel.size() + 1);
        if (datei.contains(QLatin1String("tests/"))) {
            continue;
        }
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
        alle << befunde(datei, QString::fromUtf8(f.readAll()));
        ++dateien;
    }
    EXPECT_GT(dateien, 100) << "the sources were not found under " << wurzel.toStdString();
    EXPECT_TRUE(alle.isEmpty()) << "texts written in the code instead of the string tables:\n"
                                << alle.join(u'\n').toStdString();
}

} // namespace
