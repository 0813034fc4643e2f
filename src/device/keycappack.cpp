/*
 * Turns a pack name into canonical paths in steps: the name is tested as text, the folders are
 * looked up one level at a time through childFolder, and their files are listed and sorted.
 * checkPack chains these steps and stops at the first that fails, leaving the cause in its reason
 * text. Nothing is remembered between calls, so a result tells how the disk stood during the call.
 */
#include "device/keycappack.h"

#include "common/utilities_paths.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace KeycapPack {

namespace {

// Whether `path` (canonical) is `folder` (canonical) itself or lies below it.
bool liesWithin(const QString &path, const QString &folder)
{
    // Qt gives an empty canonical path for something that does not exist, so a missing file or
    // folder ends here as "not within".
    if (path.isEmpty() || folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    // The slash keeps "/a/keycap2/x" from counting as below "/a/keycap". A folder that already
    // ends in one, such as "/", gets no second.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

// The canonical path of the folder `name` directly inside `parent` (canonical), refusing links
// and anything that is not a folder.
QString childFolder(const QString &parent, const QString &name)
{
    // An empty parent is the failure of an earlier lookup. Passing it on as empty lets lookups be
    // nested without a test between them.
    if (parent.isEmpty() || !isPlainFolderName(name))
        return QString();
    const QFileInfo info(parent + QLatin1Char('/') + name);
    // isDir() follows links and is true for a link to a folder, so links need a test of their own.
    if (info.isSymLink() || !info.isDir())
        return QString();
    const QString canonical = info.canonicalFilePath();
    return liesWithin(canonical, parent) && canonical != parent ? canonical : QString();
}

// The plain files of a folder in natural order; false when the folder holds anything else
// (a link, a special file, or a folder other than `allowedFolder`).
bool listPictures(const QString &folder, const QString &allowedFolder, QStringList *files, QString *reason)
{
    QDir dir(folder);
    // Hidden and system entries are asked for so that dot files, broken links and special files
    // are seen by the tests below instead of being left out. Sorting waits until the list is
    // filtered.
    QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::NoSort);
    QFileInfoList pictures;
    for (const QFileInfo &entry : entries) {
        // This comes before the folder and file tests because both would answer for the link's
        // target.
        if (entry.isSymLink()) {
            *reason = QStringLiteral("link in the pack: %1").arg(entry.fileName());
            return false;
        }
        if (entry.isDir()) {
            // The allowed folder is passed over, not entered; checkPack lists it with a call of
            // its own.
            if (!allowedFolder.isEmpty() && entry.fileName() == allowedFolder)
                continue;
            *reason = QStringLiteral("unexpected folder in the pack: %1").arg(entry.fileName());
            return false;
        }
        if (!entry.isFile()) {
            *reason = QStringLiteral("special file in the pack: %1").arg(entry.fileName());
            return false;
        }
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue; // hidden files are not pictures of the skin
        pictures.append(entry);
    }
    std::sort(pictures.begin(), pictures.end(), compareFileNames);
    for (const QFileInfo &picture : pictures) {
        const QString canonical = picture.canonicalFilePath();
        if (!liesWithin(canonical, folder)) {
            *reason = QStringLiteral("file outside the pack: %1").arg(picture.fileName());
            return false;
        }
        // Paths go in one by one, so after a false result the list may hold a part of them and
        // must not be used.
        files->append(canonical);
    }
    return true;
}

} // namespace

QString keycapFolder()
{
    return Utilities::getAppDataLocation() + QStringLiteral("/keycap");
}

bool isPlainFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    // Bytes are counted, not characters: 100 characters of three bytes each make 300 and are
    // refused.
    return name.toUtf8().size() <= 255;
}

QString packFolderPath(const QString &keycapFolder, const QString &name)
{
    // When the key-cap folder does not exist the root is empty, and childFolder then returns empty
    // as well.
    const QString root = QFileInfo(keycapFolder).canonicalFilePath();
    return childFolder(root, name);
}

QString resolvePackFolderName(const QString &keycapFolder, const QString &name)
{
    if (!packFolderPath(keycapFolder, name).isEmpty())
        return name;
    static const QString announced = QStringLiteral(".KXcap");
    if (name.endsWith(announced)) {
        // "Cats.KXcap" has 10 characters; without the last 6 it becomes "Cats.kxCapPack".
        const QString installed = name.left(name.size() - announced.size()) + QStringLiteral(".kxCapPack");
        if (!packFolderPath(keycapFolder, installed).isEmpty())
            return installed;
    }
    return QString();
}

QString installedFolderName(const QString &item)
{
    static const QString installed = QStringLiteral(".kxCapPack");
    // The size test refuses an item that is nothing but the ending. "Cats.KXCAPPACK" passes and
    // comes out as "Cats.kxCapPack".
    if (!isPlainFolderName(item) || item.size() <= installed.size() || !item.endsWith(installed, Qt::CaseInsensitive))
        return QString();
    return item.left(item.size() - installed.size()) + installed;
}

QString announcedName(const QString &installedFolderName)
{
    static const QString installed = QStringLiteral(".kxCapPack");
    QString name = installedFolderName;
    // A name without the ending loses nothing and just gets the new one: "Cats" becomes
    // "Cats.KXcap".
    if (name.endsWith(installed))
        name.chop(installed.size());
    return name + QStringLiteral(".KXcap");
}

QString skinFolder(const QString &keycapFolder, const QString &name)
{
    return childFolder(packFolderPath(keycapFolder, name), skinFolderName());
}

bool compareFileNames(const QFileInfo &first, const QFileInfo &second)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QString a = first.fileName();
    const QString b = second.fileName();
    QRegularExpressionMatchIterator ia = digits.globalMatch(a);
    QRegularExpressionMatchIterator ib = digits.globalMatch(b);
    // "key2.png" comes before "key10.png" because 2 is less than 10, where a text comparison would
    // put it after. "key01" and "key1" have equal numbers, so the text decides and "key01" comes
    // first.
    while (ia.hasNext() && ib.hasNext()) {
        bool okA = false;
        bool okB = false;
        int na = ia.next().captured(1).toInt(&okA);
        int nb = ib.next().captured(1).toInt(&okB);
        if (!okA)
            na = 0;
        if (!okB)
            nb = 0;
        if (na != nb)
            return na < nb;
    }
    return a < b;
}

Check checkPack(const QString &keycapFolder, const QString &name)
{
    Check check;
    if (!isPlainFolderName(name)) {
        check.reason = QStringLiteral("not a plain folder name");
        return check;
    }
    // The later steps use this resolved name, not the one passed in, which may carry the announced
    // ending.
    check.folderName = resolvePackFolderName(keycapFolder, name);
    if (check.folderName.isEmpty()) {
        check.reason = QStringLiteral("no such pack in the key-cap folder");
        return check;
    }
    const QString skin = skinFolder(keycapFolder, check.folderName);
    if (skin.isEmpty()) {
        check.reason = QStringLiteral("the pack has no picture folder");
        return check;
    }
    // listPictures writes a reason just when it returns false, so the reason stays empty for a
    // pack that passes. The lists may be filled although ok is false; callers must look at ok
    // first.
    if (!listPictures(skin, keyboardFolderName(), &check.skinFiles, &check.reason))
        return check;
    const QString keyboard = childFolder(skin, keyboardFolderName());
    if (keyboard.isEmpty()) {
        check.reason = QStringLiteral("the pack has no keyboard folder");
        return check;
    }
    if (!listPictures(keyboard, QString(), &check.keyboardFiles, &check.reason))
        return check;
    // These are minimum counts: 68 and 22 pass, so do 70 and 30, while 67 and 22 are refused.
    if (check.skinFiles.size() < SkinPictureCount || check.keyboardFiles.size() < KeyboardPictureCount) {
        check.reason = QStringLiteral("the pack holds %1 and %2 pictures, %3 and %4 are needed")
                           .arg(check.skinFiles.size())
                           .arg(check.keyboardFiles.size())
                           .arg(SkinPictureCount)
                           .arg(KeyboardPictureCount);
        return check;
    }
    check.ok = true;
    return check;
}

} // namespace KeycapPack
