#include "plugin/actionaddress.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A string as the compact document form writes it. Printable ASCII without quote or backslash,
// what kinds, contexts and device ids are made of, stands as it is; anything else is escaped by
// the document writer itself, so that no rule of its escaping is written twice.
void appendString(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == u'"' || u == u'\\') {
            const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
            out += QByteArrayView(array).sliced(1, array.size() - 2);
            return;
        }
    }
    out += '"';
    out += text.toLatin1();
    out += '"';
}

} // namespace

QByteArray keyEventText(const QString &event, const ActionAddress &address, const QString &device, int userDesiredState)
{
    // The members in the order the document form sorts them.
    QByteArray out;
    out.reserve(192 + address.context.size() + address.action.size());
    out += "{\"action\":";
    appendString(out, address.action);
    out += ",\"context\":";
    appendString(out, address.context);
    out += ",\"device\":";
    appendString(out, device);
    out += ",\"event\":";
    appendString(out, event);
    out += ",\"payload\":{\"controller\":";
    appendString(out, address.controller);
    out += ",\"coordinates\":{\"column\":";
    out += QByteArray::number(address.column);
    out += ",\"row\":";
    out += QByteArray::number(address.row);
    out += "},\"isInMultiAction\":";
    out += address.isInMultiAction ? "true" : "false";
    out += ",\"settings\":";
    out += QJsonDocument(address.settings).toJson(QJsonDocument::Compact);
    out += ",\"state\":";
    out += QByteArray::number(address.state);
    out += ",\"userDesiredState\":";
    out += QByteArray::number(userDesiredState);
    out += "}}";
    return out;
}
