#pragma once

// The control protocol of the virtual keypads, shared by the server in the library and the
// command-line client in tools/: one JSON object per line each way. A request names its
// command in "cmd"; every answer has "ok" (true or false) and, when false, "error".

#include <QDir>
#include <QJsonObject>
#include <QList>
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
    static const QSet<QString> names{QStringLiteral("serial"),   QStringLiteral("model"),
                                     QStringLiteral("dir"),      QStringLiteral("direction"),
                                     QStringLiteral("hex"),      QStringLiteral("base64"),
                                     QStringLiteral("firmware"), QStringLiteral("deviceVersion"),
                                     QStringLiteral("cmd")};
    return names.contains(name);
}

// Every command with its arguments and what it does, for `help`. Arguments in brackets may be
// left out; "serial=S" names the keypad and may be left out while there is only one. The
// arguments are also the members a request of the command may carry: any other is refused.
struct CommandHelp
{
    const char *name;
    const char *arguments;
    const char *text;
    bool onKeypad = true; // acts on one keypad, named by "serial"
};

inline const QList<CommandHelp> &commandHelp()
{
    static const QList<CommandHelp> commands{
        {"list", "", "the virtual keypads: model, serial, USB ids, whether present and open", false},
        {"add", "model=M [serial=S]", "plugs in a keypad of the model (one the window can connect)", false},
        {"remove", "serial=S", "unplugs the keypad and forgets it", false},
        {"press", "code=C | location=L | knob=N [value=V]",
         "a key goes down (value 1, or V); on keypads whose every "
         "report is a whole press this is one press"},
        {"release", "code=C | location=L | knob=N", "the key comes up"},
        {"click", "code=C | location=L | knob=N", "press and release"},
        {"key", "code=C value=V", "one raw key event"},
        {"turn", "knob=N | code=C [steps=S]",
         "turns knob N (1 is the model's first knob, counted left to right, "
         "a column top to bottom) or the knob of press code C by S steps "
         "(negative: the other way; default 1)"},
        {"touch", "x=X [state=1|0]", "the touch strip's raw report: a finger down (1) or up (0) at X"},
        {"tap", "x=X",
         "a tap on the touch strip at X (device pixels from the left); strips that report taps as "
         "key codes send the code of the knob column under X too"},
        {"slide", "x=X | direction=left|right",
         "the strip's raw slide report to position X, or a swipe on the strips "
         "that report swipes as key codes"},
        {"screen", "x=X y=Y", "a touch of the keypad's screen at X, Y"},
        {"report", "hex=H | base64=B", "sends a raw input report"},
        {"unplug", "", "the keypad goes away (an open connection ends with an error)"},
        {"replug", "", "the keypad comes back"},
        {"set", "[firmware=T] [deviceVersion=T] [unsupported=B] [openFails=B] [writeDelayMs=N]",
         "simulated conditions"},
        {"state", "",
         "what the keypad shows and holds: brightness, mode, key images, backgrounds, the key-cap "
         "skin pictures in its style slots (skins), the style shown (keycapStyle), ..."},
        {"log", "[last=N]", "the last N records the keypad received (default 20)"},
        {"dump", "dir=D [location=L]",
         "writes into folder D (made when missing, in a folder that exists) "
         "key_<location>.png for every key image (strip sections and "
         "screen keys too), background_<area>.png for every screen background (the "
         "strip's picture in strip mode is area 0), skin_<slot>_<group>_<row>_<key>.png "
         "for every key-cap skin picture and side_screen.png when the keypad's side "
         "screen is drawn in parts"},
        {"help", "", "explains every command and its arguments", false},
    };
    return commands;
}

// The command of that name, or null.
inline const CommandHelp *findCommand(const QString &name)
{
    for (const CommandHelp &entry : commandHelp()) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// The members a request of the command may carry beside "cmd": the names of its arguments, and
// "serial" for a command on a keypad.
inline QStringList argumentNames(const CommandHelp &entry)
{
    static const QRegularExpression member(QStringLiteral("([A-Za-z][A-Za-z0-9]*)="));
    QStringList names;
    for (auto it = member.globalMatch(QString::fromLatin1(entry.arguments)); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names.append(name);
    }
    if (entry.onKeypad && !names.contains(QLatin1String("serial")))
        names.append(QStringLiteral("serial"));
    return names;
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
