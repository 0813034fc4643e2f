#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One XDG desktop entry (a ".desktop" file): on this platform it stands for an installed
// application, as an application bundle does elsewhere.
class DesktopEntry
{
public:
    // Reads the "Desktop Entry" group of the file. The locale ("de_DE", "zh_CN") chooses the
    // localized Name; an empty one means the default locale.
    static DesktopEntry fromFile(const QString &path, const QString &locale = QString());

    // The application folders in order of precedence: $XDG_DATA_HOME/applications, then the
    // "applications" folder of each entry of $XDG_DATA_DIRS.
    static QStringList applicationFolders();
    // The file of a desktop-file id ("org.example.App.desktop") in the first folder that has it,
    // or an empty text.
    static QString findById(const QString &desktopId);
    // The shown applications of the given folders (default: applicationFolders()), each folder
    // in name order ignoring case. A file name seen in an earlier folder hides the later ones,
    // also when that earlier entry is itself hidden.
    static QList<DesktopEntry> shownApplications(const QStringList &folders = QStringList());
    // The platform's icon of any file (programs, documents) as an image. Made as a pixmap, so on
    // the interface thread only: null elsewhere.
    static QImage fileIconImage(const QString &path, int size = 256);
    // A file (or a link to one) whose name ends in ".desktop": what fromFile is meant for.
    static bool isDesktopFile(const QString &path);

    bool isValid() const { return m_valid; }
    // An application a person should see in a list: Type=Application with a name, neither
    // NoDisplay nor Hidden, and its TryExec program (when given) installed.
    bool isShownApplication() const;

    QString path() const { return m_path; }
    QString type() const { return m_type; }
    QString name() const { return m_name; }
    QString icon() const { return m_icon; }
    QString exec() const { return m_exec; }
    QString workingDirectory() const { return m_workingDirectory; }
    // The window class the application's windows carry (StartupWMClass); often empty.
    QString startupWMClass() const { return m_startupWMClass; }
    QStringList categories() const { return m_categories; }
    QStringList mimeTypes() const { return m_mimeTypes; }
    bool noDisplay() const { return m_noDisplay; }
    bool hidden() const { return m_hidden; }

    // The Exec line as a program and its arguments, field codes expanded with the given files
    // (%f/%u take the first, %F/%U all of them; the others as the desktop entry rules say).
    // Empty when there is no Exec line or its quoting is broken.
    QStringList commandLine(const QStringList &files = QStringList()) const;
    // The Exec line as a program and its arguments with every field code dropped ("%%" stays a
    // "%"): the command to start when nothing is handed over. Empty as commandLine is.
    QStringList commandLineWithoutFieldCodes() const;
    // The program the entry runs, resolved through PATH and links ("env VAR=x prog" gives prog);
    // empty when it cannot be found.
    QString executablePath() const;
    // The entry's icon: an absolute path is read from the file, a name is looked up in the icon
    // theme. A null image when there is none. Theme icons are made as pixmaps, on the interface
    // thread only: elsewhere the image is null, and themeIconName() names the icon to make there.
    QImage iconImage(int size = 256) const;
    // The icon's theme name; empty when the icon is a file or there is none.
    QString themeIconName() const;
    // An icon of the theme as an image; null off the interface thread and when the theme lacks it.
    static QImage themeIconImage(const QString &name, int size = 256);

private:
    QStringList expandedCommandLine(const QStringList *files) const;

    QString m_path;
    QString m_type;
    QString m_name;
    QString m_icon;
    QString m_exec;
    QString m_tryExec;
    QString m_workingDirectory;
    QString m_startupWMClass;
    QStringList m_categories;
    QStringList m_mimeTypes;
    bool m_noDisplay = false;
    bool m_hidden = false;
    bool m_valid = false;
};
