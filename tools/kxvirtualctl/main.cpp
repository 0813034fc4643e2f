// Command-line client of the virtual keypads' control socket.
//
//   kxvirtualctl [--socket PATH] [--timeout MS] COMMAND [name=value ...]
//   kxvirtualctl [--socket PATH] --json '{"cmd":"press","code":5}'
//   kxvirtualctl [--socket PATH] -          (one JSON request per line on standard input)
//   kxvirtualctl help                       (every command with its arguments)
//
// The socket defaults to KEXORA_VIRTUAL_CONTROL. Each answer is printed as one JSON line.
// Exit status: 0 every answer was ok, 1 some answer was not, 2 usage or connection error.

#include "kxlibrary/kxvirtualcontrolprotocol.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTextStream>

#include <cstdio>

namespace {

// Without `commands` the list is just the names on one line, short enough to follow an error
// message; with it, each command gets its arguments and description.
void printUsage(QTextStream &out, bool commands)
{
    out << "usage: kxvirtualctl [--socket PATH] [--timeout MS] COMMAND [name=value ...]\n"
           "       kxvirtualctl [--socket PATH] --json REQUEST\n"
           "       kxvirtualctl [--socket PATH] -   (JSON requests on standard input)\n"
           "       kxvirtualctl help                (every command and its arguments)\n";
    if (!commands) {
        out << "commands:";
        for (const KXVirtualControlProtocol::CommandHelp &entry : KXVirtualControlProtocol::commandHelp())
            out << ' ' << entry.name;
        out << "\n";
        return;
    }
    out << "\nThe socket is KEXORA_VIRTUAL_CONTROL unless --socket names one. Every command but list, add\n"
           "and help takes serial=S to name the keypad, needed while there is more than one.\n\n";
    for (const KXVirtualControlProtocol::CommandHelp &entry : KXVirtualControlProtocol::commandHelp()) {
        out << "  " << entry.name;
        // An empty string marks a command without arguments; testing its first character avoids a
        // stray blank after the name.
        if (*entry.arguments)
            out << ' ' << entry.arguments;
        out << "\n      " << QString::fromUtf8(entry.text) << "\n";
    }
}

// Sends one line and waits for the answer line; an empty result means the connection failed.
QByteArray exchange(QLocalSocket &socket, const QByteArray &line, int timeoutMs, QString *error)
{
    // The newline ends the request, so the line itself has to be a single line of JSON.
    socket.write(line + '\n');
    // waitForBytesWritten() also returns false when nothing is left to write, so it counts as a
    // failure only while bytes are still pending.
    if (!socket.waitForBytesWritten(timeoutMs) && socket.bytesToWrite() > 0) {
        *error = QStringLiteral("cannot send: %1").arg(socket.errorString());
        return {};
    }
    // An answer may arrive in pieces, so this waits until a whole line is buffered. The timeout
    // applies to each wait, not to the answer as a whole.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            *error = QStringLiteral("no answer: %1").arg(socket.errorString());
            return {};
        }
    }
    return socket.readLine().trimmed();
}

// Milliseconds, a whole number of at least 1 and nothing else.
bool readTimeout(const QString &text, int *timeoutMs)
{
    bool ok = false;
    // toInt() also reports failure for a number that does not fit an int. Negative values must not
    // get through, since Qt's wait functions take -1 as no time limit.
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        return false;
    *timeoutMs = value;
    return true;
}

// Anything but a JSON object whose "ok" is the boolean true counts as not ok: unreadable text
// gives an empty object, and toBool() is false for a missing value or a number such as 1.
bool answerIsOk(const QByteArray &answer)
{
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("ok")).toBool();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The environment is read first so that a later --socket replaces it.
    QString socketName = qEnvironmentVariable("KEXORA_VIRTUAL_CONTROL");
    int timeoutMs = 5000;
    QStringList arguments = app.arguments().mid(1);
    QList<QByteArray> requests;
    bool fromStdin = false;

    // Options are recognised only before the command. The first word without a leading dash ends
    // the loop, and everything from there on belongs to the command.
    while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1Char('-'))) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("-")) {
            // A lone dash is just noted here; standard input is read after all arguments have been
            // checked, so further options may follow it.
            fromStdin = true;
        } else if (option == QLatin1String("--socket") || option == QLatin1String("--timeout")
                   || option == QLatin1String("--json")) {
            // The next word is taken as the value even if it starts with a dash. A missing value
            // and an empty one are refused alike.
            const QString value = arguments.isEmpty() ? QString() : arguments.takeFirst();
            QString problem;
            if (value.isEmpty())
                problem = option + QStringLiteral(" takes a value");
            else if (option == QLatin1String("--socket"))
                socketName = value;
            else if (option == QLatin1String("--json"))
                requests.append(value.toUtf8());
            else if (!readTimeout(value, &timeoutMs))
                problem = QStringLiteral("--timeout takes a whole number of milliseconds, at least 1");
            if (!problem.isEmpty()) {
                err << "kxvirtualctl: " << problem << "\n";
                printUsage(err, false);
                return 2;
            }
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            printUsage(out, true);
            return 0;
        } else {
            err << "kxvirtualctl: unknown option " << option << "\n";
            printUsage(err, false);
            return 2;
        }
    }
    // Help needs no keypad and no socket.
    if (arguments.size() == 1 && arguments.first() == QLatin1String("help")) {
        printUsage(out, true);
        return 0;
    }
    if (!arguments.isEmpty()) {
        QString error;
        const QJsonObject request = KXVirtualControlProtocol::requestFromArguments(arguments, &error);
        // An empty object is the sign that the arguments could not be turned into a request.
        if (request.isEmpty()) {
            err << "kxvirtualctl: " << error << "\n";
            return 2;
        }
        // The compact form has no line breaks, which exchange() needs because a newline ends a
        // request.
        requests.append(QJsonDocument(request).toJson(QJsonDocument::Compact));
    }
    // Standard input is read to its end before connecting, so no answer appears while the input is
    // still open. Its requests come after those from --json and the command, wherever the dash
    // stood.
    if (fromStdin) {
        QTextStream in(stdin);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (!line.trimmed().isEmpty())
                requests.append(line.toUtf8());
        }
    }
    // This also catches standard input that held nothing but blank lines.
    if (requests.isEmpty()) {
        printUsage(err, false);
        return 2;
    }
    const QString path = KXVirtualControlProtocol::resolveSocketPath(socketName);
    if (path.isEmpty()) {
        err << "kxvirtualctl: no socket: set KEXORA_VIRTUAL_CONTROL or pass --socket\n";
        return 2;
    }

    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) {
        err << "kxvirtualctl: cannot connect to " << path << ": " << socket.errorString() << "\n";
        return 2;
    }
    // All requests share one connection and go out in order, each waiting for its answer. An
    // answer that is not ok does not stop the rest; a failed exchange does, since a late answer
    // could then be taken for that of the next request.
    bool allOk = true;
    for (const QByteArray &request : std::as_const(requests)) {
        QString error;
        const QByteArray answer = exchange(socket, request, timeoutMs, &error);
        if (answer.isEmpty()) {
            err << "kxvirtualctl: " << error << "\n";
            return 2;
        }
        out << answer << "\n";
        // Flushing each answer lets a reading script see it at once, before the next request is
        // sent.
        out.flush();
        // Once false, allOk stays false, so one bad answer among many decides the exit status.
        allOk = allOk && answerIsOk(answer);
    }
    socket.disconnectFromServer();
    return allOk ? 0 : 1;
}
