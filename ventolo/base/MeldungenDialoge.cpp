#include "base/MeldungenDialoge.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QWidget* elternfenster() {
    if (QWidget* w = QApplication::activeModalWidget()) {
        return w;
    }
    return QApplication::activeWindow();
}

struct Knopf {
    QMessageBox::StandardButton knopf;
    int antwort;
};

std::vector<Knopf> knoepfeFuer(Meldungen::Knoepfe k) {
    using M = Meldungen;
    switch (k) {
    case M::Ok:
        return {{QMessageBox::Ok, M::AntwortOk}};
    case M::OkAbbrechen:
        return {{QMessageBox::Ok, M::AntwortOk}, {QMessageBox::Cancel, M::AntwortAbbrechen}};
    case M::AbbrechenWiederholenIgnorieren:
        return {{QMessageBox::Abort, M::AntwortAbbruch},
                {QMessageBox::Retry, M::AntwortWiederholen},
                {QMessageBox::Ignore, M::AntwortIgnorieren}};
    case M::JaNeinAbbrechen:
        return {{QMessageBox::Yes, M::AntwortJa},
                {QMessageBox::No, M::AntwortNein},
                {QMessageBox::Cancel, M::AntwortAbbrechen}};
    case M::JaNein:
        return {{QMessageBox::Yes, M::AntwortJa}, {QMessageBox::No, M::AntwortNein}};
    case M::WiederholenAbbrechen:
        return {{QMessageBox::Retry, M::AntwortWiederholen}, {QMessageBox::Cancel, M::AntwortAbbrechen}};
    }
    return {{QMessageBox::Ok, M::AntwortOk}};
}

QMessageBox::Icon symbolFuer(Meldungen::Symbol s) {
    switch (s) {
    case Meldungen::Stop:
        return QMessageBox::Critical;
    case Meldungen::Frage:
        return QMessageBox::Question;
    case Meldungen::Ausrufezeichen:
        return QMessageBox::Warning;
    case Meldungen::Information:
        return QMessageBox::Information;
    case Meldungen::KeinSymbol:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int MeldungenDialoge::meldung(const QString& text, Knoepfe knoepfe, Symbol symbol, const QString& titel) {
    QMessageBox box(elternfenster());
    box.setObjectName(QStringLiteral("ZeigeMeldung"));
    box.setWindowTitle(titel.isEmpty() ? QApplication::applicationName() : titel);
    // The texts use CR or CR LF for line breaks.
    QString zeilen = text;
    zeilen.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(zeilen);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(symbolFuer(symbol));
    const auto liste = knoepfeFuer(knoepfe);
    for (const auto& k : liste) {
        box.addButton(k.knopf);
    }
    // The first button is the default; Escape gives the cancel-type answer.
    box.setDefaultButton(liste.front().knopf);
    const int vorsichtig = vorsichtigsteAntwort(knoepfe);
    for (const auto& k : liste) {
        if (k.antwort == vorsichtig) {
            box.setEscapeButton(k.knopf);
        }
    }
    box.exec();
    const auto gedrueckt = box.standardButton(box.clickedButton());
    for (const auto& k : liste) {
        if (k.knopf == gedrueckt) {
            return k.antwort;
        }
    }
    return vorsichtig;
}

bool MeldungenDialoge::eingabe(const QString& text, const QString& titel, const QString& vorgabe,
                               QString& antwort) {
    bool ok = false;
    const QString t =
        QInputDialog::getText(elternfenster(), titel.isEmpty() ? QApplication::applicationName() : titel,
                              text, QLineEdit::Normal, vorgabe, &ok);
    if (ok) {
        antwort = t;
    }
    return ok;
}

namespace {

// "*.pv1;*.pvf" or "*.pv1 *.pvf" -> {"*.pv1", "*.pvf"}; "*.*" means every
// file, also those without a dot.
QStringList musterListe(const QString& text) {
    static const QRegularExpression trenner(QStringLiteral("[;\\s]+"));
    QStringList r = text.split(trenner, Qt::SkipEmptyParts);
    for (QString& m : r) {
        if (m == QLatin1String("*.*")) {
            m = QStringLiteral("*");
        }
    }
    return r;
}

} // namespace

QString MeldungenDialoge::QtDateiFilter(const QString& filter) {
    static const QRegularExpression klammer(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList r;
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString beschreibung = teile[i].trimmed();
        const QStringList muster = musterListe(teile[i + 1]);
        if (muster.isEmpty()) {
            continue;
        }
        // A description that already names its patterns in brackets
        // ("Data (*.pv1)") does not get them twice.
        const auto m = klammer.match(beschreibung);
        if (m.hasMatch() && musterListe(m.captured(1)) == muster) {
            beschreibung.truncate(m.capturedStart());
        }
        const QString liste = muster.join(QLatin1Char(' '));
        r.append((beschreibung.isEmpty() ? liste : beschreibung) + QStringLiteral(" (") + liste +
                 QLatin1Char(')'));
    }
    return r.join(QStringLiteral(";;"));
}

QString MeldungenDialoge::StandardEndung(const QString& filter) {
    const QStringList teile = filter.split(QLatin1Char('|'));
    if (teile.size() < 2) {
        return {};
    }
    static const QRegularExpression einfach(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const auto m = einfach.match(teile[1].trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString MeldungenDialoge::dateiOeffnen(const QString& titel, const QString& filter,
                                       const QString& verzeichnis) {
    return QFileDialog::getOpenFileName(elternfenster(), titel, verzeichnis, QtDateiFilter(filter));
}

QStringList MeldungenDialoge::dateienOeffnen(const QString& titel, const QString& filter,
                                             const QString& verzeichnis) {
    return QFileDialog::getOpenFileNames(elternfenster(), titel, verzeichnis, QtDateiFilter(filter));
}

QString MeldungenDialoge::dateiSpeichern(const QString& titel, const QString& filter,
                                         const QString& vorschlag) {
    QFileDialog dialog(elternfenster(), titel);
    dialog.setObjectName(QStringLiteral("DateiSpeichern"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtDateiFilter(filter));
    dialog.setDefaultSuffix(StandardEndung(filter));
    if (vorschlag.endsWith(QLatin1Char('/'))) {
        dialog.setDirectory(vorschlag);
    } else if (!vorschlag.isEmpty()) {
        dialog.selectFile(vorschlag);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}
