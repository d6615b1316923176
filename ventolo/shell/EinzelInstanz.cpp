#include "shell/EinzelInstanz.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {
// The hand-over is one UTF-8 line; a line longer than this is not a command line.
constexpr qint64 maxLaenge = 1 << 20;
} // namespace

QString EinzelInstanz::standardName() {
    return QStringLiteral("Ventolo-%1").arg(static_cast<qulonglong>(::getuid()));
}

EinzelInstanz::EinzelInstanz(const QString& serverName, QObject* parent)
    : QObject(parent), name_(serverName) {}

EinzelInstanz::~EinzelInstanz() = default;

bool EinzelInstanz::uebergebeAnLaufendeInstanz(const QString& befehlszeile, int wartezeitMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(wartezeitMs)) {
        return false;
    }
    QByteArray daten = befehlszeile.toUtf8();
    daten.replace('\n', ' ');
    daten.append('\n');
    socket.write(daten);
    if (!socket.waitForBytesWritten(wartezeitMs)) {
        return false;
    }
    // The first instance confirms with one byte once it has the line, so a
    // hand-over is never lost by ending too early.
    if (!socket.waitForReadyRead(wartezeitMs)) {
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool EinzelInstanz::werdeErsteInstanz() {
    if (server_ != nullptr) {
        return server_->isListening();
    }
    // listen() would replace the socket of a running instance, so ask first:
    // only a socket nobody answers on is a leftover of a crashed instance.
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &EinzelInstanz::neueVerbindung);
    return server_->listen(name_);
}

bool EinzelInstanz::istErsteInstanz() const {
    return server_ != nullptr && server_->isListening();
}

void EinzelInstanz::neueVerbindung() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxLaenge) {
                    socket->abort();
                }
                return;
            }
            QByteArray zeile = socket->readLine(maxLaenge);
            zeile.chop(1);
            socket->write("1");
            socket->flush();
            emit befehlszeileEmpfangen(QString::fromUtf8(zeile));
        });
    }
}
