#include "views/ProfilDatei.h"

#include "documents/Codepage.h"

#include <QStringConverter>
#include <limits>

namespace {

// The text of the file: UTF-8 when it is valid UTF-8, else the Windows code page.
QString alsText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return AusAnsi(bytes, AnsiCodepage::Windows1252);
}

// Values in double quotes lose them, as the profile functions returned them.
QString ohneAnfuehrung(const QString& wert) {
    if (wert.size() >= 2 && wert.front() == QLatin1Char('"') && wert.back() == QLatin1Char('"')) {
        return wert.mid(1, wert.size() - 2);
    }
    return wert;
}

} // namespace

int FuehrendeZahl(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
        ++i;
    }
    bool negativ = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negativ = text[i] == QLatin1Char('-');
        ++i;
    }
    long long wert = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        wert = wert * 10 + (text[i].unicode() - '0');
        // Beyond the range of an int the number stays at its limit.
        if (wert > std::numeric_limits<int>::max()) {
            wert = std::numeric_limits<int>::max();
        }
        ++i;
    }
    return static_cast<int>(negativ ? -wert : wert);
}

std::optional<ProfilDatei> ProfilDatei::lesen(const QByteArray& bytes) {
    if (bytes.size() > MaxDateiBytes || bytes.contains('\0')) {
        return std::nullopt;
    }
    ProfilDatei datei;
    Abschnitt* aktuell = nullptr;
    const QString text = alsText(bytes);
    qsizetype anfang = 0;
    while (anfang <= text.size()) {
        qsizetype ende = text.indexOf(QLatin1Char('\n'), anfang);
        if (ende < 0) {
            ende = text.size();
        }
        if (ende - anfang > MaxZeilenBytes) {
            return std::nullopt;
        }
        QString zeile = text.mid(anfang, ende - anfang);
        anfang = ende + 1;
        if (zeile.endsWith(QLatin1Char('\r'))) {
            zeile.chop(1);
        }
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (zeile.startsWith(QLatin1Char('['))) {
            const qsizetype zu = zeile.indexOf(QLatin1Char(']'));
            if (zu < 0) {
                return std::nullopt;
            }
            const QString name = zeile.mid(1, zu - 1).trimmed();
            aktuell = datei.finde(name);
            if (aktuell == nullptr) {
                if (static_cast<int>(datei.abschnitte_.size()) >= MaxAbschnitte) {
                    return std::nullopt;
                }
                aktuell = &datei.neuerAbschnitt(name);
            }
            continue;
        }
        const qsizetype gleichheit = zeile.indexOf(QLatin1Char('='));
        // A line that is neither a section nor an entry, or an entry before
        // any section: no profile file.
        if (gleichheit <= 0 || aktuell == nullptr) {
            return std::nullopt;
        }
        const QString schluessel = zeile.left(gleichheit).trimmed();
        if (schluessel.isEmpty()) {
            return std::nullopt;
        }
        // The first of two equal keys counts, as a lookup finds it first.
        const QString gefaltet = schluessel.toCaseFolded();
        if (aktuell->index.contains(gefaltet)) {
            continue;
        }
        if (static_cast<int>(aktuell->eintraege.size()) >= MaxSchluessel) {
            return std::nullopt;
        }
        aktuell->index.insert(gefaltet, aktuell->eintraege.size());
        aktuell->eintraege.emplace_back(schluessel, ohneAnfuehrung(zeile.mid(gleichheit + 1).trimmed()));
    }
    return datei;
}

const ProfilDatei::Abschnitt* ProfilDatei::finde(const QString& name) const {
    const auto it = abschnittIndex_.constFind(name.toCaseFolded());
    return it != abschnittIndex_.cend() ? &abschnitte_[*it] : nullptr;
}

ProfilDatei::Abschnitt& ProfilDatei::neuerAbschnitt(const QString& name) {
    abschnittIndex_.insert(name.toCaseFolded(), abschnitte_.size());
    abschnitte_.push_back({name, {}, {}});
    return abschnitte_.back();
}

ProfilDatei::Abschnitt* ProfilDatei::finde(const QString& name) {
    return const_cast<Abschnitt*>(std::as_const(*this).finde(name));
}

bool ProfilDatei::hatAbschnitt(const QString& abschnitt) const {
    return finde(abschnitt) != nullptr;
}

std::optional<QString> ProfilDatei::wert(const QString& abschnitt, const QString& schluessel) const {
    if (const Abschnitt* a = finde(abschnitt)) {
        const auto it = a->index.constFind(schluessel.toCaseFolded());
        if (it != a->index.cend()) {
            return a->eintraege[*it].second.left(WertPuffer - 1);
        }
    }
    return std::nullopt;
}

QString ProfilDatei::text(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const {
    return wert(abschnitt, schluessel).value_or(vorgabe);
}

int ProfilDatei::zahl(const QString& abschnitt, const QString& schluessel, int vorgabe) const {
    const std::optional<QString> w = wert(abschnitt, schluessel);
    return w ? FuehrendeZahl(*w) : vorgabe;
}

void ProfilDatei::setze(const QString& abschnitt, const QString& schluessel, const QString& wert) {
    Abschnitt* a = finde(abschnitt);
    if (a == nullptr) {
        a = &neuerAbschnitt(abschnitt);
    }
    // A line break in a value would end the line: it becomes a blank.
    QString w = wert;
    w.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString gefaltet = schluessel.toCaseFolded();
    if (const auto it = a->index.constFind(gefaltet); it != a->index.cend()) {
        a->eintraege[*it].second = w;
        return;
    }
    a->index.insert(gefaltet, a->eintraege.size());
    a->eintraege.emplace_back(schluessel, w);
}

QByteArray ProfilDatei::alsBytes() const {
    QString text;
    for (const Abschnitt& a : abschnitte_) {
        text += QLatin1Char('[') + a.name + QStringLiteral("]\r\n");
        for (const auto& [k, w] : a.eintraege) {
            text += k + QLatin1Char('=') + w + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}
