#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "portlist/PasswortSpeicher.h"
#include "portlist/Umgebung.h"
#include "portlist/portlist_export.h"

// The user's list of logger connections with add, edit and delete buttons.
// The list and the current connection live in the settings file
// "ConnectionsStore" (~/.config/Ventolo/ConnectionsStore.ini); saved modem
// passwords live in the keyring or the private password file, never in the
// settings file.
class PORTLIST_EXPORT Connections : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString VersionString READ VersionString)
    Q_PROPERTY(int ItemCount READ ItemCount)
    Q_PROPERTY(bool EditButtons READ EditButtons WRITE setEditButtons)

public:
    struct Optionen {
        QString speicherPfad;                                    // empty: the user's ConnectionsStore.ini
        std::shared_ptr<portlist::PasswortSpeicher> passwoerter; // null: keyring with file fallback
        std::shared_ptr<portlist::Umgebung> umgebung;            // null: dxlink32 and message boxes
    };

    explicit Connections(QWidget* parent = nullptr);
    explicit Connections(Optionen optionen, QWidget* parent = nullptr);
    ~Connections() override;

    QString VersionString() const;

    // The current connection as stored in section "Selected".
    Q_INVOKABLE QString GetName() const;
    Q_INVOKABLE QString GetNumber() const;
    // The saved password of the current connection, read from its store.
    GeheimerText GetPasswordSaved() const;
    Q_INVOKABLE bool GetAutoOffHookEnabled() const;
    Q_INVOKABLE int GetAutoOffHookTime() const;
    Q_INVOKABLE int GetConverter() const;
    Q_INVOKABLE bool GetConnectionIsRemote() const;
    Q_INVOKABLE int GetPort() const;
    // The current connection as held by the control.
    Q_INVOKABLE int GetAdditionalDelay() const;
    Q_INVOKABLE QString GetRemoteInitString() const;

    // Saves the text as the password of the current connection and of its list entry, then stores all.
    void SetPasswordSaved(const GeheimerText& Passwort);
    Q_INVOKABLE void Liste_Zeigen();
    // List position (0-based) of the last entry with that name; 0 when there is none.
    Q_INVOKABLE int Liste_SucheName(const QString& Name) const;
    // 1000 German, 2000 English, 3000 Czech, 5000 French; anything else English.
    Q_INVOKABLE void SetLanguage(int LanCode);
    Q_INVOKABLE void SetZentor(bool IsZentor);
    // Writes list and current connection to the store; false when the store could not be written.
    // A password file found damaged or unreadable is reported with a warning while the control is shown.
    Q_INVOKABLE bool SettingsSave();
    int ItemCount() const;
    bool EditButtons() const;
    void setEditButtons(bool Wert);
    // Makes the entry with that name current and stores it; false when there is no such entry.
    Q_INVOKABLE bool SetConnection(const QString& ConnectionName);

    QSize sizeHint() const override;

signals:
    void ItemDelete(const QString& Name);
    void ItemChangeName(const QString& OldName, const QString& NewName);
    void Change();
    void DblClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;

    void hinzufuegen();
    void bearbeiten();
    void loeschen();
    void ordneAn();
    void meldePasswortProbleme();
};
