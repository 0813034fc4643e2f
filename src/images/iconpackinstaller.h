#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTemporaryDir;
class ZipManager;

// Installs, updates and removes icon packs in the installed-packs folder. A pack arrives as an
// archive holding one pack folder (or the pack's files at its top level); it is unpacked into a
// fresh folder first and checked before it replaces anything, so a broken or hostile pack leaves
// the installed packs as they were.
class IconPackInstaller : public QObject
{
    Q_OBJECT
public:
    explicit IconPackInstaller(QObject *parent = nullptr);
    ~IconPackInstaller() override;

    // Starts the installation; false when one is running already. Ends with installed() or
    // refused(). `packagePath` is the package as the user handed it over (when the archive is a
    // copy of it): the refusals name that one.
    bool install(const QString &archivePath, const QString &packagePath = QString());
    bool isBusy() const;

    // Checks an unpacked pack folder: manifest and icon list readable, every named file inside
    // the folder. Empty when usable, else the reason.
    static QString checkPackFolder(const QString &folder);
    // Removes an installed pack by its folder name; only a single pack folder name inside the
    // installed-packs folder is accepted.
    static bool removeInstalledPack(const QString &fileName);

signals:
    // folderName: the pack folder's name; updated: an older copy was replaced.
    void installed(const QString &folderName, bool updated);
    void refused(const QString &archivePath, const QString &message);

private:
    void finish(const QString &unpackedFolder);
    void refuse(const QString &message);

    QString archive;
    QString package; // the one the refusals name
    std::unique_ptr<QTemporaryDir> work;
    QPointer<ZipManager> zip;
};
