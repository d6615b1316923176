#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The password stores live in the store library; hosts that hand the control one find them through here too.
#include "portlist/PasswortSpeicher.h"
#include "portlist/portlist_export.h"

class QWidget;

namespace portlist {

// What the control needs from outside: the serial ports of the device library
// and the message box. The standard set calls dxlink32 and shows QMessageBox
// warnings; tests replace single members.
struct PORTLIST_EXPORT Umgebung {
    // Port numbers that exist (SearchForComPorts).
    std::function<QList<int>()> suchePorts;
    // Opens and closes the port for a test (DXOpenCom(port, 4800, 6), DXCloseCom); the open status.
    std::function<int(int port)> testePort;
    // The library's text of a status code that already carries the language offset (GetErrorMessageRet).
    std::function<QString(int code)> fehlerText;
    // A port that exists but that this user may not open: its device, the group that owns the
    // device and the user's login name. Nothing when the port may be opened (or is missing).
    struct Sperre {
        QString geraet;
        QString gruppe;
        QString benutzer;
    };
    std::function<std::optional<Sperre>(int port)> gesperrt;
    // A warning box with title and text.
    std::function<void(QWidget* eltern, const QString& titel, const QString& text)> warnung;

    static Umgebung standard();
};

} // namespace portlist
