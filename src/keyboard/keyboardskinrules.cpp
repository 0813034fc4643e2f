/*
 * Turns slots, skin folder names and function indexes into file paths, images and device bytes.
 * Skin lookups that start from a folder name go through skinFolderPath, which yields a path only
 * for a real folder inside the user skin folder; manifest reads its file there, and the other
 * manifest functions build on that. The function-key half keeps one table whose index is what the
 * settings store, and packetForStoredChoices turns the twelve stored indexes into one packet.
 */
#include "keyboard/keyboardskinrules.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/devicepacket.h"
#include "device/keycappack.h"
#include "common/kxsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

// Holds the replacement root for the whole process; while it is empty, builtInRoot falls back to
// the application folder.
QString &builtInRootOverride()
{
    static QString root;
    return root;
}

bool liesWithin(const QString &canonical, const QString &folder)
{
    // The added slash makes this a test on whole folder names: "/a/skin2/x.png" does not lie
    // within "/a/skin". The folder itself does not count either, and an empty path, which Qt gives
    // for a file that does not exist, is refused.
    return !canonical.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'));
}

} // namespace

namespace KeyboardSkin {

QString builtInRoot()
{
    if (!builtInRootOverride().isEmpty())
        return builtInRootOverride();
    return QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/skin")).absolutePath());
}

void setBuiltInRoot(const QString &root)
{
    builtInRootOverride() = root;
}

QString builtInFolder(int slot)
{
    return QDir::toNativeSeparators(builtInRoot() + QStringLiteral("/z-Style%1").arg(slot + 1));
}

QString userSkinFolder()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/yiflan8keycap"));
}

QString slotFile()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/yiflan8skin.plist"));
}

QString slotFolderName(int slot)
{
    return KXSettings::file(slotFile()).value(QStringLiteral("Yiflan8Pro/%1").arg(slot + 1)).toString();
}

void setSlotFolderName(int slot, const QString &folderName)
{
    KXSettings::file(slotFile()).setValue(QStringLiteral("Yiflan8Pro/%1").arg(slot + 1), folderName);
}

QStringList builtInImages(const QString &folder)
{
    // Starts with twelve empty strings so that both sets can be filled by index. For n = 2,
    // "0_2.jpg" goes to index 1 and "1_2.jpg" to index 7.
    QStringList positions(ImageCount);
    const QDir dir(folder);
    for (int n = 1; n <= KeysPerSet; ++n) {
        const QString first = dir.filePath(QStringLiteral("0_%1.jpg").arg(n));
        if (!QFileInfo::exists(first))
            continue;
        positions[n - 1] = QFileInfo(first).absoluteFilePath();
        const QString second = dir.filePath(QStringLiteral("1_%1.jpg").arg(n));
        if (QFileInfo::exists(second))
            positions[n + 5] = QFileInfo(second).absoluteFilePath();
    }
    // Gaps close up here, so an index in the result matches a keyboard position only as long as no
    // earlier image was left out.
    positions.removeAll(QString());
    return positions;
}

static QString skinFolderPath(const QString &folderName)
{
    // The name is checked before it becomes part of a path, so nothing on disk is touched for a
    // refused one.
    if (!KeycapPack::isPlainFolderName(folderName))
        return QString();
    const QString root = QFileInfo(userSkinFolder()).canonicalFilePath();
    const QFileInfo info(userSkinFolder() + QLatin1Char('/') + folderName);
    const QString canonical = info.canonicalFilePath();
    // Both sides are canonical, with links and ".." resolved, so a link in the skin folder that
    // points elsewhere is refused. The root is empty when the skin folder does not exist yet.
    if (root.isEmpty() || !info.isDir() || !liesWithin(canonical, root))
        return QString();
    return canonical;
}

QJsonObject manifest(const QString &folderName)
{
    const QString folder = skinFolderPath(folderName);
    if (folder.isEmpty())
        return QJsonObject();
    QFile file(folder + QStringLiteral("/manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // Text that is not valid JSON, or whose top level is not an object, also ends as an empty
    // object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString manifestName(const QString &folderName)
{
    const QJsonValue name = manifest(folderName).value(QStringLiteral("Name"));
    return name.isString() ? name.toString() : QStringLiteral("null");
}

int manifestKeycapCount(const QString &folderName)
{
    return int(manifest(folderName).value(QStringLiteral("keycaps")).toArray().size());
}

QStringList manifestImages(const QString &folderName)
{
    const QString folder = skinFolderPath(folderName);
    const QJsonArray keycaps = manifest(folderName).value(QStringLiteral("keycaps")).toArray();
    // Twelve entries are required here, yet entries skipped below can still make the result
    // shorter.
    if (folder.isEmpty() || keycaps.size() != ImageCount)
        return {};
    QStringList images;
    for (const QJsonValue &value : keycaps) {
        if (!value.isObject())
            continue;
        const QJsonObject keycap = value.toObject();
        if (keycap.value(QStringLiteral("name")).toString().isEmpty())
            continue;
        // A manifest names files of its own skin only.
        const QFileInfo file(folder + QLatin1Char('/') + keycap.value(QStringLiteral("path")).toString());
        // A path such as "../other/a.png" resolves outside the skin folder and is skipped. An
        // empty path leads to the folder itself, which is not a file.
        const QString canonical = file.canonicalFilePath();
        if (file.isFile() && liesWithin(canonical, folder))
            images << canonical;
    }
    return images;
}

// Positions count through set 0 first: position 7 gives set 7 / 6 = 1 and, in keyOfPosition, key 7
// % 6 + 1 = 2.
int setOfPosition(int position)
{
    return position / KeysPerSet;
}

int keyOfPosition(int position)
{
    return position % KeysPerSet + 1;
}

} // namespace KeyboardSkin

namespace FunctionKeys {

namespace {

// One row of the function table: the key is read as Latin-1, the default text as UTF-8, and the
// code is eight hex digits that code() turns into four bytes.
struct Function
{
    const char *key;
    const char *defaultText;
    const char *code;
};

// The row order is part of the stored data, because settings keep the index. Inserting or moving a
// row changes what saved choices mean, and "None" must stay at NoneIndex.
const Function functions[FunctionCount] = {
    {"BrightReduce", "亮度-", "01700000"},
    {"BrightPlus", "亮度+", "016F0000"},
    {"OpenOperCenter", "打开操作中心", "019F0200"},
    {"OpenDock", "打开程序坞", "01A00200"},
    {"Search", "搜索", "FF082C00"},
    {"BackLight", "开/关背光", "F0F60000"},
    {"PreviousTrack", "上一曲目", "01B60000"},
    {"PlayOrPause", "播放/暂停", "01CD0000"},
    {"NextTrack", "下一曲目", "01B50000"},
    {"Mute", "静音", "01E20000"},
    {"VolumeReduce", "音量-", "01EA0000"},
    {"VolumePlus", "音量+", "01E90000"},
    {"None", "无", "00000000"},
};

} // namespace

QString nameKey(int index)
{
    return index >= 0 && index < FunctionCount ? QString::fromLatin1(functions[index].key) : QString();
}

QString defaultName(int index)
{
    return index >= 0 && index < FunctionCount ? QString::fromUtf8(functions[index].defaultText) : QString();
}

QByteArray code(int index)
{
    // Takes in the -1 of a key without a choice as well as a stored number beyond the table.
    if (index < 0 || index >= FunctionCount)
        index = NoneIndex;
    return QByteArray::fromHex(functions[index].code);
}

int storedChoice(int key)
{
    KXSettings &settings = KXSettings::instance();
    bool ok = false;
    const int value = settings.value(QStringLiteral("buttonSelectedIndex_%1").arg(key)).toInt(&ok);
    // A value that is not a number counts as no choice. The range is not checked here, so callers
    // must do that, as code() does.
    return ok ? value : -1;
}

void storeChoice(int key, int index)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QStringLiteral("buttonSelectedIndex_%1").arg(key), index);
}

QByteArray packetForStoredChoices()
{
    // The position in this list tells which key a code belongs to, so a key without a choice still
    // adds an entry.
    QList<QByteArray> codes;
    for (int key = 0; key < KeyCount; ++key)
        codes << code(storedChoice(key));
    return DevicePacket::functionKeyMap(codes);
}

} // namespace FunctionKeys
