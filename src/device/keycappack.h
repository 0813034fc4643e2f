#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// Installed key-cap packs of the Mequal71 keypads, as the device view finds them before a pack
// goes into a slot of the keypad. Pack folder names come from outside (downloaded file names,
// values stored in the skin settings file): every name is checked here before any file of the
// pack is read, and every path handed out lies inside the key-cap folder, links resolved.
namespace KeycapPack {

// Sub-folders of a pack: the pictures of the skin, and inside it the keyboard group.
inline QString skinFolderName()
{
    return QStringLiteral("Keycap Skin");
}
inline QString keyboardFolderName()
{
    return QStringLiteral("keyboard");
}

// Pictures a complete pack holds: the skin folder's files 2 to 67 are sent (two more come first),
// the keyboard folder's files 0 to 21.
constexpr int SkinPictureCount = 68;
constexpr int KeyboardPictureCount = 22;

// The folder of installed packs: "keycap" in the application-data folder.
QString keycapFolder();

// A name that can only mean one entry of a folder: not empty, not "." or "..", without "/", "\"
// or NUL, and no longer than 255 bytes in UTF-8.
bool isPlainFolderName(const QString &name);

// The canonical path of the pack folder `name` inside `keycapFolder`; empty when the name is not
// plain, the folder does not exist, or it lies (through a link) outside the key-cap folder.
QString packFolderPath(const QString &keycapFolder, const QString &name);

// The folder name under which a pack announced as `name` is installed: the name itself when
// that folder exists, else for a name ending in ".KXcap" the same name ending in ".kxCapPack"
// (the installer announces packs under the first form and unpacks them under the second). Empty
// when neither is a safe pack folder.
QString resolvePackFolderName(const QString &keycapFolder, const QString &name);

// The folder name under which an unpacked pack folder `item` is installed: an item ending in
// ".kxCapPack" in any case, with that ending as the packs are looked up by; empty for any other
// item. And the name an installed pack is announced under (".kxCapPack" becomes ".KXcap").
QString installedFolderName(const QString &item);
QString announcedName(const QString &installedFolderName);

// The canonical path of a pack's picture folder ("<pack>/Keycap Skin"); empty when the pack or
// the folder is missing or not safe.
QString skinFolder(const QString &keycapFolder, const QString &name);

// Natural order of two file names: the runs of digits of both names are compared pairwise as
// numbers (a run too large for an int counts as 0); the first unequal pair decides, the smaller
// first. When either name runs out of runs first, the names are compared as text, case-sensitive.
bool compareFileNames(const QFileInfo &first, const QFileInfo &second);

// The result of checking an installed pack before its pictures are sent.
struct Check
{
    bool ok = false;
    QString folderName;        // the pack folder as resolved (see resolvePackFolderName)
    QString reason;            // why the pack was refused; empty when ok
    QStringList skinFiles;     // canonical paths, in natural order
    QStringList keyboardFiles; // canonical paths, in natural order
};

// Checks the pack announced as `name`: its name and folder (as above), its picture folder and
// keyboard folder exist, hold only plain files (no links, no sub-folders but the keyboard folder,
// nothing else), and hold at least the pictures a transfer sends.
Check checkPack(const QString &keycapFolder, const QString &name);

} // namespace KeycapPack
