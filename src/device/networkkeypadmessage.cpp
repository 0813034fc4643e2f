/*
 * Builds the keypad messages as JSON bytes and leaves framing to a separate step, line.
 */
#include "device/networkkeypadmessage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace NetworkKeypadMessage {

QByteArray event(const QString &name)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("event"), name}}).toJson(QJsonDocument::Compact);
}

QByteArray setImage(const QString &actionId, int actionLocation, const QByteArray &base64Image)
{
    const QJsonObject payload{{QStringLiteral("actionLocation"), actionLocation},
                              {QStringLiteral("image"), QString::fromUtf8(base64Image)}};
    // QJsonObject keeps its keys sorted, so the order written here does not affect the output.
    const QJsonObject message{{QStringLiteral("context"), actionId},
                              {QStringLiteral("event"), QStringLiteral("setImage")},
                              {QStringLiteral("payload"), payload}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Compact JSON holds no raw line feed, since those inside strings are escaped, so the added one
// marks the end.
QByteArray line(const QByteArray &message)
{
    QByteArray bytes = message;
    bytes.append('\n');
    return bytes;
}

} // namespace NetworkKeypadMessage
