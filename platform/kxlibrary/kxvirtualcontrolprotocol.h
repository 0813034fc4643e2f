#pragma once

// The control protocol of the virtual keypads, shared by the server in the library and the
// command-line client in tools/: one JSON object per line each way. A request names its
// command in "cmd"; every answer has "ok" (true or false) and, when false, "error".

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace KXVirtualControlProtocol {

// The socket path of KEXORA_VIRTUAL_CONTROL: an absolute path as it stands, a bare name in
// the user's runtime folder.
inline QString resolveSocketPath(const QString &nameOrPath)
{
    if (nameOrPath.isEmpty() || QDir::isAbsolutePath(nameOrPath))
        return nameOrPath;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(nameOrPath);
}

// Members whose values stay text even when they look like numbers.
inline bool isTextMember(const QString &name)
{
    static const QSet<QString> names{QStringLiteral("serial"), QStringLiteral("model"), QStringLiteral("dir"),
                                      QStringLiteral("hex"), QStringLiteral("base64"), QStringLiteral("firmware"),
                                      QStringLiteral("deviceVersion"), QStringLiteral("cmd")};
    return names.contains(name);
}

// "press code=5 serial=0001" -> {"cmd":"press","code":5,"serial":"0001"}. Integers and
// true/false become numbers and booleans except in text members.
inline QJsonObject requestFromArguments(const QStringList &arguments, QString *error)
{
    QJsonObject request;
    if (arguments.isEmpty()) {
        if (error)
            *error = QStringLiteral("no command given");
        return {};
    }
    request.insert(QStringLiteral("cmd"), arguments.first());
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,9}$"));
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const int equals = argument.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            if (error)
                *error = QStringLiteral("argument \"%1\" is not of the form name=value").arg(argument);
            return {};
        }
        const QString name = argument.left(equals);
        const QString value = argument.mid(equals + 1);
        if (!isTextMember(name) && integer.match(value).hasMatch())
            request.insert(name, value.toInt());
        else if (!isTextMember(name) && (value == QLatin1String("true") || value == QLatin1String("false")))
            request.insert(name, value == QLatin1String("true"));
        else
            request.insert(name, value);
    }
    return request;
}

} // namespace KXVirtualControlProtocol
