#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// Installed applications and version comparison.
namespace Utilities {

// The installed applications, sorted by display name without regard to case; entry i of each
// list belongs to the same application.
struct InstalledApplications
{
    QStringList names;
    QStringList paths;
    QList<QImage> images;
    // The icon-theme name of an application whose picture is still to be made on the interface
    // thread (lists built on a worker); empty otherwise.
    QStringList themeIcons;
};

// The lists are rebuilt on worker threads while choosers read them, so readers get a copy of the
// last published lists. An empty pathList() means they have not been built yet.
QStringList nameList();
QStringList pathList();
QList<QImage> imageList();
// All three lists from one publication, so their entries always belong together.
InstalledApplications installedApplications();
// Drops the icons once they have been cached elsewhere; names and paths stay.
void clearImageList();

// Rebuilds the lists from the installed applications. On a worker the icons of the icon theme are
// left out (themeIcons names them): pixmaps are made on the interface thread only.
void getApps();
// The picture of a theme icon left out by getApps; the interface thread only (null elsewhere).
QImage themeIconImage(const QString &name);
// The desktop entries of the installed applications: the user's application folder first, then
// the system's; an entry of the user's folder hides a system entry of the same file name.
QStringList getMacExecutablefiles();
// The shown applications' desktop entries directly inside one folder, in name order ignoring case.
QStringList maclistApplications(const QString &folder);
QImage getAppsImage(QString path);
// Starts the application (a desktop entry, a program or a document) and returns at once.
void OpenApp(QString path);
// The processes of this user, other than this one, that run the application at the path (its
// desktop entry or its program): the program itself, or a script run by the interpreter its first
// line names. A process that only mentions the path (an editor, a reader, a shell) is none.
QList<qint64> runningCopies(const QString &path);
// Ends the running processes of the application at the path (its desktop entry or its program).
void closeApplication(QString path, bool force);
// The ".gif" or ".mbg" file of the same base name beside the path, else the path itself.
QString getMatchingFileName(QString path);
// True when the candidate version is newer than the current one.
bool haveNewVersion(QString current, QString candidate);
QPixmap resizeAndCenterPixmap(const QPixmap &pixmap, const QSize &size);

} // namespace Utilities
