#pragma once

#include <QByteArray>
#include <QString>

// The messages a device view sends to a network keypad: one JSON object in compact form, its
// members in ascending key order, UTF-8. The line feed that ends each message on the wire is
// added by the sender.
namespace NetworkKeypadMessage {

// {"event":<name>}: "passHello", "clearAllDisplay", "refreshDisplay".
QByteArray event(const QString &name);

// {"context":<action id>,"event":"setImage","payload":{"actionLocation":<location>,"image":<text>}};
// the image bytes are taken as UTF-8 text (the Base64 text of the image).
QByteArray setImage(const QString &actionId, int actionLocation, const QByteArray &base64Image);

// The message as it goes on the wire: the message and one line feed.
QByteArray line(const QByteArray &message);

} // namespace NetworkKeypadMessage
