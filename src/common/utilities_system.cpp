/*
 * Gathers facts about the machine from small files under /etc, /proc and /sys, finds web browsers
 * through desktop entries and the xdg tools, and adds helpers for paths, manifests, versions and
 * images. Failure is told by an empty text or false; the processor and board functions turn an
 * empty reading into a text in the interface language. The browser list and the default browser
 * are cached for the life of the process, under separate mutexes, and an empty result is not kept.
 * The file-local helpers lock nothing themselves.
 */
#include "common/utilities_system.h"

#include "common/languageutilities.h"

#include "system/desktopentry.h"
#include "kxlibrary/dataformatconversion.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

namespace {

// Mixed with the machine id so that the id we give out is ours alone and cannot be traced back
// to the system's id or matched with other programs' ids.
const QByteArray applicationIdKey = QByteArray::fromHex("99ca176177be48839e6d2fbd2ee9ac3f");

// Applies to the start and to the run separately, so one call of runProgram can hold its caller
// for about a minute.
const int programTimeLimitMs = 30000;

// A missing, unreadable or blank file gives an empty text alike, so callers need only test
// isEmpty().
QString readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The read is capped, so a longer file, such as /proc/cpuinfo on a machine with many cores, is
    // seen only up to 64 KiB.
    return QString::fromUtf8(file.read(64 * 1024)).trimmed();
}

// The first non-empty value of the given keys in /proc/cpuinfo (x86 names it "model name",
// ARM kernels "Hardware", "Model" or "Processor").
QString cpuInfoValue()
{
    const QStringList lines = readSmallFile(QStringLiteral("/proc/cpuinfo")).split(QLatin1Char('\n'));
    const QStringList keys = {QStringLiteral("model name"), QStringLiteral("Hardware"), QStringLiteral("cpu model"),
                              QStringLiteral("Model"), QStringLiteral("Processor")};
    // The keys are the outer loop, so their order is the preference: a "model name" further down
    // wins over a "Hardware" on an earlier line.
    for (const QString &key : keys) {
        for (const QString &line : lines) {
            const int colon = line.indexOf(QLatin1Char(':'));
            // The name is padded with tabs before its colon, hence the trimming. The comparison
            // minds case, so a "model" line is not taken for "Model". Only the first colon splits,
            // so the value may hold others.
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            const QString value = line.mid(colon + 1).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    return QString();
}

// Runs a program directly (no shell) and gives its trimmed output; empty when it cannot start
// or does not finish in time.
QString runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Keeps the program's warnings on standard error out of the text returned.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(programTimeLimitMs))
        return QString();
    if (!process.waitForFinished(programTimeLimitMs)) {
        // The short wait lets the killed process be reaped here; a QProcess destroyed while its
        // program still runs warns and waits for it itself.
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    // The exit code plays no part: a tool that fails without output looks like one that could not
    // start.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A function's own static is built on first use, even when several threads arrive at once. This
// mutex is apart from the default browser's, which may stay held while outside programs run.
QMutex &browserListMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex &defaultBrowserMutex()
{
    static QMutex mutex;
    return mutex;
}

// Every dotted part as a number (invalid parts count as 0); fewer than two parts is no version.
bool versionParts(const QString &text, QList<qint64> *parts)
{
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (pieces.size() < 2)
        return false;
    for (const QString &piece : pieces) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok, 10);
        // A negative part refuses the whole text, after earlier parts were already appended, so
        // the list must be dropped on false. "3.x.2" gives 3, 0, 2, while "3.-1" gives false.
        if (ok && value < 0)
            return false;
        parts->append(ok ? value : 0);
    }
    return true;
}

// Gives -1, 0 or 1. value(i) is 0 past a list's end, so 3.10 equals 3.10.0; numbers are compared,
// not texts, so 3.9 comes before 3.10.
int compareVersions(const QList<qint64> &a, const QList<qint64> &b)
{
    const int count = int(qMax(a.size(), b.size()));
    for (int i = 0; i < count; ++i) {
        const qint64 left = a.value(i);
        const qint64 right = b.value(i);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace

namespace Utilities {

QString applicationMachineId(const QByteArray &machineId)
{
    const QByteArray trimmed = machineId.trimmed();
    // Without this, machines that have no id would all be given the same one.
    if (trimmed.isEmpty())
        return QString();
    // A regular machine id is decoded to its 16 bytes, so upper and lower case digits lead to the
    // same result; other text serves as the key as it stands. Changing this, the key or the cut
    // below changes the id of every machine.
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    const QByteArray key = hex32.match(QString::fromLatin1(trimmed)).hasMatch() ? QByteArray::fromHex(trimmed)
                                                                                : trimmed;
    // As machine-id(5) advises: HMAC-SHA256 keyed with the machine id over an application id,
    // cut to 128 bits and shaped as a version 4 UUID.
    QByteArray id = QMessageAuthenticationCode::hash(applicationIdKey, key, QCryptographicHash::Sha256).left(16);
    // The high bits carry the UUID's version and variant: 0xAB at byte 6 becomes 0x4B, and 0xFF at
    // byte 8 becomes 0xBF. The third group thus starts with 4, the fourth with 8, 9, A or B.
    id[6] = char((quint8(id.at(6)) & 0x0F) | 0x40);
    id[8] = char((quint8(id.at(8)) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(id.toHex()).toUpper();
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) + QLatin1Char('-')
           + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
}

QString getOSUniqueID()
{
    // The D-Bus copy is read only when the first file is missing or blank. If both are, the empty
    // text passes through the derivation as empty.
    QString machineId = readSmallFile(QStringLiteral("/etc/machine-id"));
    if (machineId.isEmpty())
        machineId = readSmallFile(QStringLiteral("/var/lib/dbus/machine-id"));
    return applicationMachineId(machineId.toLatin1());
}

QString getChipInfo()
{
    const QString name = cpuInfoValue();
    return name.isEmpty() ? LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("未知芯片类型"),
                                                                               QStringLiteral("Unknown chip type"))
                          : name;
}

QString getMotherboardInfo()
{
    const QString vendor = readSmallFile(QStringLiteral("/sys/class/dmi/id/board_vendor"));
    const QString product = readSmallFile(QStringLiteral("/sys/class/dmi/id/board_name"));
    // Trimming drops the joining blank when one half is missing, and leaves nothing when both are,
    // which selects the fallback text.
    const QString board = (vendor + QLatin1Char(' ') + product).trimmed();
    // The board's own record says it all here; no other program is asked.
    return board.isEmpty() ? LanguageUtilities::instance()->inInterfaceLanguage(
               QStringLiteral("主板信息：系统未提供"), QStringLiteral("Motherboard: not reported by the system"))
                           : board;
}

QString getCpuInfo()
{
    const QString name = cpuInfoValue();
    return name.isEmpty()
               ? LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("处理器信息：获取失败"),
                                                                    QStringLiteral("Processor: could not be read"))
               : name;
}

QMap<QString, QString> getBrowsersFromStartMenuInternet()
{
    static QMap<QString, QString> browsers;
    QMutexLocker lock(&browserListMutex());
    // An empty list counts as not yet looked up, so the search is repeated until a browser turns
    // up. After that, browsers installed later do not appear in this process.
    if (!browsers.isEmpty())
        return browsers;
    const QList<DesktopEntry> entries = DesktopEntry::shownApplications();
    for (const DesktopEntry &entry : entries) {
        // One of the three signs is enough. Entries are keyed by path, so two browsers with the
        // same display name both stay.
        const bool browser = entry.categories().contains(QStringLiteral("WebBrowser"))
                             || entry.mimeTypes().contains(QStringLiteral("x-scheme-handler/http"))
                             || entry.mimeTypes().contains(QStringLiteral("x-scheme-handler/https"));
        if (browser)
            browsers.insert(entry.path(), entry.name());
    }
    return browsers;
}

QString getDefaultBrowserPath()
{
    static QString defaultBrowser;
    // Held while the desktop tools run, so concurrent first calls ask them only once.
    QMutexLocker lock(&defaultBrowserMutex());
    if (!defaultBrowser.isEmpty())
        return defaultBrowser;

    QString desktopId = runProgram(QStringLiteral("xdg-settings"),
                                   {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    // Second source, asked only when the first tool is absent, too slow or silent: the handler
    // registered for https links.
    if (desktopId.isEmpty())
        desktopId = runProgram(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                            QStringLiteral("x-scheme-handler/https")});
    desktopId = desktopId.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (desktopId.isEmpty()) {
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("未找到默认浏览器的BundleID"),
            QStringLiteral("The default browser's bundle id was not found"));
        return QString();
    }
    // When no entry matches the id, the cache stays empty and the next call runs the tools again.
    // Once filled, it no longer follows a change of the default browser.
    defaultBrowser = DesktopEntry::findById(desktopId);
    return defaultBrowser;
}

QString getDefaultBrowserProgId()
{
    return QString();
}

QString cleanBrowserExePath(const QString &commandLine)
{
    const QString text = commandLine.trimmed();
    if (text.isEmpty())
        return QString();
    // A quoted path may hold any character but a quote. An unquoted one must start the text or
    // follow white space, and may hold blanks but no dot before ".exe": C:\My Apps\b.exe -new
    // gives C:/My Apps/b.exe.
    static const QRegularExpression program(QStringLiteral(
                                                "\"([^\"]+\\.exe)\"|(?:^|[ \\t\\r\\n])([\\w:/\\\\ \\-]+\\.exe)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = program.match(text);
    if (!match.hasMatch())
        return QString();
    // capturedStart(1) is -1 when the unquoted alternative matched.
    QString path = match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.trimmed();
}

// On false, whether the file is unreadable, no JSON object or without the field, *isKeyBoard keeps
// its old value.
bool hasIsKeyBoardField(const QString &manifestPath, bool *isKeyBoard)
{
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return false;
    const QJsonObject root = document.object();
    if (!root.contains(QStringLiteral("IsKeyBoard")))
        return false;
    // A value that is not a JSON boolean, such as 1 or "true", is stored as false, yet the field
    // still counts as present.
    if (isKeyBoard)
        *isKeyBoard = root.value(QStringLiteral("IsKeyBoard")).toBool(false);
    return true;
}

QString modifySuffix(const QString &fileName, const QString &suffix)
{
    // Only the file name's own dot counts: a dotted folder ("~/.local") holds no suffix.
    const int nameStart = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    // With no dot this is -1, which is below nameStart even without a folder. With the suffix
    // "zip", "a.tar.gz" becomes "a.tar.zip" and "/.local/name" becomes "/.local/name.zip".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart || dot == fileName.size() - 1)
        return fileName + QLatin1Char('.') + suffix;
    return fileName.left(dot) + QLatin1Char('.') + suffix;
}

bool isVersionInRange(const QString &version, const QString &lower, const QString &upper)
{
    QList<qint64> value;
    QList<qint64> from;
    QList<qint64> to;
    // An empty or single-part bound is not an open end: it makes the answer false, as does a
    // negative part.
    if (!versionParts(version, &value) || !versionParts(lower, &from) || !versionParts(upper, &to))
        return false;
    return compareVersions(from, value) <= 0 && compareVersions(value, to) <= 0;
}

QByteArray QImageToQByteArray(const QImage &image, const QByteArray &format, int quality, bool rotate, double angle,
                              bool horizontalMirror, bool verticalMirror)
{
    return DataFormatConversion::QImageToQByteArray(image, format, quality, rotate, angle, horizontalMirror,
                                                    verticalMirror);
}

} // namespace Utilities
