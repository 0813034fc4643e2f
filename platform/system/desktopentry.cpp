#include "system/desktopentry.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QMutex>
#include <QPixmap>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

namespace {

// String values may carry \s, \n, \t, \r and \\.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default:
            out.append(QLatin1Char('\\'));
            out.append(next);
            break;
        }
    }
    return out;
}

// Lists are separated by ";", and "\;" is a semicolon inside an element.
QStringList splitList(const QString &value)
{
    QStringList items;
    QString current;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char(';')) {
            current.append(QLatin1Char(';'));
            ++i;
        } else if (c == QLatin1Char(';')) {
            if (!current.isEmpty())
                items.append(unescapeValue(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        items.append(unescapeValue(current));
    return items;
}

bool isTrue(const QString &value)
{
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Name[ll_CC@mod], Name[ll_CC], Name[ll@mod], Name[ll], Name.
QString localized(const QHash<QString, QString> &keys, const QString &key, const QString &locale)
{
    QString lang = locale;
    const int dot = lang.indexOf(QLatin1Char('.'));
    QString modifier;
    const int at = lang.indexOf(QLatin1Char('@'));
    if (at >= 0)
        modifier = lang.mid(at + 1);
    if (dot >= 0)
        lang.truncate(dot);
    else if (at >= 0)
        lang.truncate(at);
    QString country;
    const int underscore = lang.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        country = lang.mid(underscore + 1);
        lang.truncate(underscore);
    }

    QStringList candidates;
    if (!lang.isEmpty()) {
        if (!country.isEmpty() && !modifier.isEmpty())
            candidates << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
        if (!country.isEmpty())
            candidates << lang + QLatin1Char('_') + country;
        if (!modifier.isEmpty())
            candidates << lang + QLatin1Char('@') + modifier;
        candidates << lang;
    }
    for (const QString &candidate : std::as_const(candidates)) {
        const auto it = keys.constFind(key + QLatin1Char('[') + candidate + QLatin1Char(']'));
        if (it != keys.constEnd() && !it->isEmpty())
            return unescapeValue(*it);
    }
    return unescapeValue(keys.value(key));
}

// Splits an Exec value into arguments: blanks separate, double quotes group, and inside quotes
// a backslash escapes ", `, $ and itself. An unclosed quote makes the line unusable.
bool splitExec(const QString &exec, QStringList *args)
{
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()
                && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current.append(exec.at(++i));
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (hasArgument)
                args->append(current);
            current.clear();
            hasArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasArgument = true;
        } else {
            current.append(c);
            hasArgument = true;
        }
    }
    if (inQuotes)
        return false;
    if (hasArgument)
        args->append(current);
    return true;
}

bool programInstalled(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The icon theme keeps unguarded caches; the application list may be built on several threads.
QMutex &themeMutex()
{
    static QMutex mutex;
    return mutex;
}

// Icons of the theme and of the file icon provider are made as pixmaps, which belong to the
// interface thread.
bool onInterfaceThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

DesktopEntry DesktopEntry::fromFile(const QString &path, const QString &locale)
{
    DesktopEntry entry;
    entry.m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry;

    QHash<QString, QString> keys;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            if (sawMainGroup && inMainGroup)
                break; // only the first group matters
            inMainGroup = trimmed == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key)) // a repeated key is an error; the first one stands
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    if (!sawMainGroup)
        return entry;

    const QString language = locale.isEmpty() ? QLocale().name() : locale;
    entry.m_type = unescapeValue(keys.value(QStringLiteral("Type")));
    entry.m_name = localized(keys, QStringLiteral("Name"), language);
    entry.m_icon = localized(keys, QStringLiteral("Icon"), language);
    entry.m_exec = unescapeValue(keys.value(QStringLiteral("Exec")));
    entry.m_tryExec = unescapeValue(keys.value(QStringLiteral("TryExec")));
    entry.m_workingDirectory = unescapeValue(keys.value(QStringLiteral("Path")));
    entry.m_startupWMClass = unescapeValue(keys.value(QStringLiteral("StartupWMClass")));
    entry.m_categories = splitList(keys.value(QStringLiteral("Categories")));
    entry.m_mimeTypes = splitList(keys.value(QStringLiteral("MimeType")));
    entry.m_noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.m_hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.m_valid = true;
    return entry;
}

QStringList DesktopEntry::applicationFolders()
{
    QStringList bases;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    bases << dataHome;

    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    const QStringList dirs = dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : dirs) {
        if (QDir::isAbsolutePath(dir)) // relative entries are invalid and ignored
            bases << dir;
    }

    QStringList folders;
    for (const QString &base : std::as_const(bases)) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString DesktopEntry::findById(const QString &desktopId)
{
    // The id comes from other programs' output: never let it leave the application folders.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) || desktopId.startsWith(QLatin1Char('.'))
        || !desktopId.endsWith(QLatin1String(".desktop")))
        return QString();
    const QStringList folders = applicationFolders();
    for (const QString &folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + desktopId;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QList<DesktopEntry> DesktopEntry::shownApplications(const QStringList &folders)
{
    const QStringList searched = folders.isEmpty() ? applicationFolders() : folders;
    QSet<QString> seen;
    QList<DesktopEntry> result;
    for (const QString &folder : searched) {
        const QDir dir(folder);
        // The same exact suffix as isDesktopFile, so whatever is listed can be started.
        const QStringList names = dir.entryList({QStringLiteral("*.desktop")},
                                                QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            const DesktopEntry entry = fromFile(dir.absoluteFilePath(name));
            if (entry.isShownApplication())
                result.append(entry);
        }
    }
    return result;
}

QImage DesktopEntry::fileIconImage(const QString &path, int size)
{
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || !onInterfaceThread())
        return QImage();
    QMutexLocker lock(&themeMutex());
    const QIcon icon = QAbstractFileIconProvider().icon(info);
    if (icon.isNull())
        return QImage();
    return icon.pixmap(QSize(size, size)).toImage();
}

bool DesktopEntry::isDesktopFile(const QString &path)
{
    return path.endsWith(QLatin1String(".desktop")) && QFileInfo(path).isFile();
}

bool DesktopEntry::isShownApplication() const
{
    if (!m_valid || m_type != QLatin1String("Application") || m_name.isEmpty() || m_noDisplay || m_hidden)
        return false;
    return m_tryExec.isEmpty() || programInstalled(m_tryExec);
}

QStringList DesktopEntry::commandLine(const QStringList &files) const
{
    return expandedCommandLine(&files);
}

QStringList DesktopEntry::commandLineWithoutFieldCodes() const
{
    return expandedCommandLine(nullptr);
}

// Without files every field code is dropped instead of expanded.
QStringList DesktopEntry::expandedCommandLine(const QStringList *files) const
{
    QStringList raw;
    if (m_exec.isEmpty() || !splitExec(m_exec, &raw))
        return QStringList();

    const bool expand = files != nullptr;
    QStringList args;
    for (const QString &arg : std::as_const(raw)) {
        if (arg == QLatin1String("%F") || arg == QLatin1String("%U")) {
            if (expand)
                args << *files;
            continue;
        }
        if (arg == QLatin1String("%i")) {
            if (expand && !m_icon.isEmpty())
                args << QStringLiteral("--icon") << m_icon;
            continue;
        }
        QString expanded;
        bool hadCode = false;
        for (int i = 0; i < arg.size(); ++i) {
            if (arg.at(i) != QLatin1Char('%') || i + 1 >= arg.size()) {
                expanded.append(arg.at(i));
                continue;
            }
            const QChar code = arg.at(++i);
            if (code == QLatin1Char('%')) {
                expanded.append(QLatin1Char('%'));
                continue;
            }
            hadCode = true;
            if (!expand)
                continue;
            switch (code.unicode()) {
            case 'f':
            case 'u': expanded.append(files->value(0)); break;
            case 'c': expanded.append(m_name); break;
            case 'k': expanded.append(m_path); break;
            default: break; // deprecated or unknown codes are dropped
            }
        }
        if (hadCode && expanded.isEmpty())
            continue;
        args << expanded;
    }
    if (args.isEmpty() || args.first().isEmpty())
        return QStringList();
    return args;
}

QString DesktopEntry::executablePath() const
{
    QStringList args = commandLine();
    if (!args.isEmpty() && QFileInfo(args.first()).fileName() == QLatin1String("env")) {
        args.removeFirst();
        while (!args.isEmpty() && (args.first().startsWith(QLatin1Char('-')) || args.first().contains(QLatin1Char('='))))
            args.removeFirst();
    }
    if (args.isEmpty())
        return QString();
    QString program = args.first();
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return QString();
    return QFileInfo(program).canonicalFilePath();
}

QImage DesktopEntry::iconImage(int size) const
{
    if (m_icon.isEmpty())
        return QImage();
    if (QDir::isAbsolutePath(m_icon)) {
        QImageReader reader(m_icon);
        const QSize natural = reader.size();
        if (natural.isValid() && (natural.width() > size || natural.height() > size))
            reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
        else if (!natural.isValid())
            reader.setScaledSize(QSize(size, size)); // scalable formats report no size
        return reader.read();
    }
    return themeIconImage(m_icon, size);
}

QString DesktopEntry::themeIconName() const
{
    return m_icon.isEmpty() || QDir::isAbsolutePath(m_icon) ? QString() : m_icon;
}

QImage DesktopEntry::themeIconImage(const QString &name, int size)
{
    if (name.isEmpty() || !onInterfaceThread())
        return QImage();
    QMutexLocker lock(&themeMutex());
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return QImage();
    return icon.pixmap(QSize(size, size)).toImage();
}
