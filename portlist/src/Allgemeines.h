#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include "portlist/Verbindung.h"
#include "portlist/portlist_export.h"

namespace portlist {

// The list's text for an entry: Name + " [COM" + Port + "]".
PORTLIST_EXPORT QString eintragsText(const Verbindung& v);

// The part of a list text before " [" (the whole text when it has none).
PORTLIST_EXPORT QString nameAusEintrag(const QString& eintrag);

// Reads one language file: "number<TAB>text" per line, "#" starts a comment
// line, "\n", "\t" and "\\" are escapes.
PORTLIST_EXPORT QHash<int, QString> leseTextDatei(QStringView inhalt);

// The control's texts in the chosen language, with the Zentor wording when switched on.
class PORTLIST_EXPORT Texte {
public:
    // 1000 German, 2000 English, 3000 Czech, 5000 French; anything else is English.
    void setzeSprache(int lanCode);
    void setzeZentor(bool zentor) { zentor_ = zentor; }

    int basis() const { return basis_; }
    // The offset dxlink32 adds to status codes for the same language.
    int bibliotheksSprache() const;
    bool zentor() const { return zentor_; }

    // Text number n (without the language base).
    QString text(int n) const;
    // A literal text of the control, in the Zentor wording when switched on.
    QString angepasst(QString text) const;
    // The caption of a converter option (types 6, 7, 0, 1, 9).
    QString wandlerText(int typ) const;

private:
    int basis_ = 2000;
    bool zentor_ = false;
};

} // namespace portlist
