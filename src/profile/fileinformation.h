#pragma once

#include <QPixmap>
#include <QString>

// The facts kept about a file or application dropped on a cell (or picked for an action that
// opens one): the names to show, the path as given, the real target of a link or program, its
// folder and its icon. On this platform a ".desktop" file stands for an installed application.
class FileInformation
{
public:
    FileInformation() = default;
    FileInformation(const QString &name, const QString &fileName, const QString &filePath, const QString &sourcePath,
                    const QString &targetPath, const QString &folderPath, const QPixmap &icon);

    // Builds the record from a path without opening the file. Never fails: a path that does
    // not exist gives names taken from its text, all three paths equal to it and a null icon.
    static FileInformation getFileInformation(const QString &path);

    QString name;       // display name: base name up to the first dot, or the application's name
    QString fileName;   // file name with suffix; of the target for programs and links
    QString filePath;   // the path as given
    QString sourcePath; // the path as given
    QString targetPath; // canonical target of a program or link when it exists, else the path
    QString folderPath; // folder part of the path as given
    QPixmap icon;       // icon of targetPath; null when there is none
};
