#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

class KXLocalListener;
class QLocalSocket;

// Drives the virtual keypads from outside the process: JSON lines on a local socket private to
// the user. The commands and the members each takes beside "cmd" are those of
// KXVirtualControlProtocol::commandHelp(); a member a command does not take is refused, and so
// is a location the keypad's model has no key at.
namespace KXVirtualControl {
QJsonObject execute(const QJsonObject &request);
// One request line in, one answer line out (without the line feed); never throws or crashes
// on malformed input.
QByteArray executeLine(const QByteArray &line);
} // namespace KXVirtualControl

class KXVirtualControlServer : public QObject
{
    Q_OBJECT
public:
    explicit KXVirtualControlServer(QObject *parent = nullptr);
    ~KXVirtualControlServer() override;

    // Listens at the path (a bare name lies in the user's runtime folder). A stale socket left
    // by an earlier run is replaced; a live one or a file that is not a socket is left alone.
    bool listen(const QString &nameOrPath, QString *error = nullptr);
    void close();
    bool isListening() const;
    QString socketPath() const;

    // Starts the process's server at KEXORA_VIRTUAL_CONTROL once, in the application's thread.
    static void startFromEnvironment();

    // The longest request line: far more than any command needs (a report is a few kilobytes).
    static constexpr int kMaxLineBytes = 64 * 1024;
    // Clients at once, the quiet time after which one is dropped, what is taken from the system
    // per read, and the answers a client may leave unread before it is no longer read from.
    static constexpr int kMaxConnections = 16;
    static constexpr int kIdleMs = 60000;
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    static constexpr qint64 kMaxPendingAnswerBytes = 1024 * 1024;

private:
    void onNewConnection(QLocalSocket *socket);
    void onReadyRead(QLocalSocket *socket);

    KXLocalListener *m_server = nullptr;
    QString m_path;
    QHash<QLocalSocket *, QByteArray> m_buffers;
    // The connections whose reading is under way (a write may ask to read again).
    QSet<QLocalSocket *> m_reading;
};
