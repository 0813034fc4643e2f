#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Where the key-cap skins of the Yiflan8Pro keyboards live and which image goes to which key,
// kept apart from the widgets. A keyboard holds five skin slots; a skin is twelve key images in
// two sets of six.
namespace KeyboardSkin {

constexpr int SlotCount = 5;
constexpr int ImageCount = 12;
constexpr int KeysPerSet = 6;

// The built-in styles: "<application folder>/skin/z-Style<slot + 1>", named as every list of
// key-cap styles names them (Mequal71Keypads::builtInStyleName). Tests point the root
// elsewhere; an empty root brings the application folder back.
QString builtInRoot();
void setBuiltInRoot(const QString &root);
QString builtInFolder(int slot);

// User skins: folders in "yiflan8keycap" of the application data, each with a "manifest.json".
QString userSkinFolder();
// The slot file "yiflan8skin.plist" (INI): group "Yiflan8Pro", key slot + 1, the skin folder name.
QString slotFile();
QString slotFolderName(int slot);
void setSlotFolderName(int slot, const QString &folderName);

// The images of a built-in style by position: "0_<n>.jpg" at n - 1 and, only when that exists,
// "1_<n>.jpg" at n + 5 (n = 1 to 6). Missing positions are left out.
QStringList builtInImages(const QString &folder);

// The manifest of a user skin folder (an empty object when it cannot be read), its "Name"
// ("null" when missing or not a string) and the number of entries of its "keycaps".
QJsonObject manifest(const QString &folderName);
QString manifestName(const QString &folderName);
int manifestKeycapCount(const QString &folderName);

// The images a user skin lists, in manifest order: only when "keycaps" has twelve entries; each
// entry with a non-empty "name" whose "path" names an existing file inside the skin folder
// (links resolved) counts. A folder name that is not one plain name gives nothing.
QStringList manifestImages(const QString &folderName);

// Position i of a skin's image list on the keyboard: set i / 6, key i mod 6 + 1.
int setOfPosition(int position);
int keyOfPosition(int position);

} // namespace KeyboardSkin

// The F1 to F12 functions of the Vubril233 keyboard.
namespace FunctionKeys {

constexpr int KeyCount = 12;
constexpr int FunctionCount = 13;
constexpr int NoneIndex = 12;

// The translation key and default text of function `index`.
QString nameKey(int index);
QString defaultName(int index);
// The four bytes a key with that function carries; "None" (00 00 00 00) outside 0 to 12.
QByteArray code(int index);

// The stored choice of key k (0 to 11): "buttonSelectedIndex_<k>" of the settings file; -1 none.
int storedChoice(int key);
void storeChoice(int key, int index);

// The "KEYNUM" packet for every key's stored choice (keys without a valid choice: "None").
QByteArray packetForStoredChoices();

} // namespace FunctionKeys
