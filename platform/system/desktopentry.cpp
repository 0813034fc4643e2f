// GLib first: its headers use names that Qt's keyword macros (signals, slots) would rewrite.
#include <glib.h>

#include "system/desktopentry.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QMutex>
#include <QPixmap>
#include <QSet>
#include <QThread>

#include <memory>

namespace {

struct KeyFileFree
{
    void operator()(GKeyFile *file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

// Takes a GLib string: null (a missing or unreadable key) gives an empty text.
QString takeString(gchar *value)
{
    const QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// GLib's key file reader decodes the \s, \n, \t, \r and \\ escapes.
QString stringValue(GKeyFile *file, const char *key)
{
    return takeString(g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
}

// Key[ll_CC@mod], Key[ll_CC], Key[ll@mod], Key[ll], Key: GLib matches the locale's variants in
// that order. The locale is handed over explicitly, so the result does not hang on the process
// environment.
QString localizedValue(GKeyFile *file, const char *key, const QString &locale)
{
    const QByteArray name = locale.toUtf8();
    return takeString(g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP, key, name.constData(), nullptr));
}

// ";"-separated lists, "\;" a semicolon inside an element; empty elements carry nothing.
QStringList listValue(GKeyFile *file, const char *key)
{
    QStringList items;
    gchar **values = g_key_file_get_string_list(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr, nullptr);
    for (gchar **value = values; value && *value; ++value) {
        if (**value)
            items << QString::fromUtf8(*value);
    }
    g_strfreev(values);
    return items;
}

// Only "true" (or "1") is true; a missing or malformed value is false.
bool booleanValue(GKeyFile *file, const char *key)
{
    return g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
}

// Splits an Exec value into arguments: blanks separate, double quotes group, and inside quotes
// a backslash escapes ", `, $ and itself. An unclosed quote makes the line unusable.
// Not g_shell_parse_argv: it follows the shell, where single quotes group and a backslash outside
// quotes escapes the next character, while an Exec line keeps that backslash as it stands.
bool splitExec(const QString &exec, QStringList *args)
{
    QString current;
    bool inQuotes = false;
    bool hasArgument = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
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

// A program by absolute path (which must be an executable file) or by bare name through PATH, as
// GIO looks up TryExec and Exec when it loads an application's entry. Empty when not found.
QString programPath(const QString &program)
{
    if (program.isEmpty())
        return QString();
    const QByteArray name = QFile::encodeName(program);
    return takeString(g_find_program_in_path(name.constData()));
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
    const KeyFile file(g_key_file_new());
    const QByteArray fileName = QFile::encodeName(path);
    if (!g_key_file_load_from_file(file.get(), fileName.constData(), G_KEY_FILE_KEEP_TRANSLATIONS, nullptr)
        || !g_key_file_has_group(file.get(), G_KEY_FILE_DESKTOP_GROUP))
        return entry;

    GKeyFile *keys = file.get();
    const QString language = locale.isEmpty() ? QLocale().name() : locale;
    entry.m_type = stringValue(keys, G_KEY_FILE_DESKTOP_KEY_TYPE);
    entry.m_name = localizedValue(keys, G_KEY_FILE_DESKTOP_KEY_NAME, language);
    entry.m_icon = localizedValue(keys, G_KEY_FILE_DESKTOP_KEY_ICON, language);
    entry.m_exec = stringValue(keys, G_KEY_FILE_DESKTOP_KEY_EXEC);
    entry.m_tryExec = stringValue(keys, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
    entry.m_workingDirectory = stringValue(keys, G_KEY_FILE_DESKTOP_KEY_PATH);
    entry.m_startupWMClass = stringValue(keys, G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS);
    entry.m_categories = listValue(keys, G_KEY_FILE_DESKTOP_KEY_CATEGORIES);
    entry.m_mimeTypes = listValue(keys, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE);
    entry.m_noDisplay = booleanValue(keys, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY);
    entry.m_hidden = booleanValue(keys, G_KEY_FILE_DESKTOP_KEY_HIDDEN);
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

// Not g_desktop_app_info_new_from_keyfile: it also refuses an entry whose Exec program is not on
// this machine, while such an entry is still listed here and only fails when started.
bool DesktopEntry::isShownApplication() const
{
    if (!m_valid || m_type != QLatin1String("Application") || m_name.isEmpty() || m_noDisplay || m_hidden)
        return false;
    return m_tryExec.isEmpty() || !programPath(m_tryExec).isEmpty();
}

QStringList DesktopEntry::commandLine(const QStringList &files) const
{
    return expandedCommandLine(&files);
}

QStringList DesktopEntry::commandLineWithoutFieldCodes() const
{
    return expandedCommandLine(nullptr);
}

// Without files every field code is dropped instead of expanded. GIO expands field codes only
// inside its own launch calls and offers no public function that returns the arguments, so the
// expansion is ours.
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
        while (!args.isEmpty()
               && (args.first().startsWith(QLatin1Char('-')) || args.first().contains(QLatin1Char('='))))
            args.removeFirst();
    }
    if (args.isEmpty())
        return QString();
    QString program = args.first();
    if (!QDir::isAbsolutePath(program))
        program = programPath(program);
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
