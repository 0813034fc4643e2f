/*
 * Translates between key names, macOS virtual key codes and USB keyboard usages. Names come from
 * keyTable, from which two lookup tables are built on first use, one from name to code and one
 * from code to the name shown; the usage table is built from the first of these and lists of its
 * own. The tables do not change afterwards, so lookups take no lock. The mutex guards only the
 * making and deleting of the shared object, and a pointer from instance() must not be used after
 * release().
 */
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QHash>
#include <QMutex>

HotkeyKeyValueHandler *HotkeyKeyValueHandler::instancePointer = nullptr;

namespace {

QMutex &instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

struct NamedKey
{
    quint8 code;
    const char *name;
};

// The one table of key names. Profiles store macOS virtual key codes; each code's first name is
// its key as a keyboard here labels it, which the hotkey field, the hotkey menu and a captured
// key all show (Insert and Delete, not the Help and Forward Delete of the codes' own platform,
// and Backspace for the key before them). Further names of a code are other spellings read back.
// clang-format off
const NamedKey keyTable[] = {
    {29, "0"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"}, {22, "6"}, {26, "7"},
    {28, "8"}, {25, "9"},
    {0, "A"}, {11, "B"}, {8, "C"}, {2, "D"}, {14, "E"}, {3, "F"}, {5, "G"}, {4, "H"}, {34, "I"},
    {38, "J"}, {40, "K"}, {37, "L"}, {46, "M"}, {45, "N"}, {31, "O"}, {35, "P"}, {12, "Q"},
    {15, "R"}, {1, "S"}, {17, "T"}, {32, "U"}, {9, "V"}, {13, "W"}, {7, "X"}, {16, "Y"}, {6, "Z"},
    {123, "\u2190"}, {124, "\u2192"}, {126, "\u2191"}, {125, "\u2193"},
    {48, "Tab"}, {49, "Space"}, {53, "Esc"}, {36, "Return"}, {51, "Backspace"}, {115, "Home"},
    {119, "End"}, {116, "PgUp"}, {121, "PgDown"}, {114, "Insert"}, {117, "Delete"},
    {82, "NumPad 0"}, {83, "NumPad 1"}, {84, "NumPad 2"}, {85, "NumPad 3"}, {86, "NumPad 4"},
    {87, "NumPad 5"}, {88, "NumPad 6"}, {89, "NumPad 7"}, {91, "NumPad 8"}, {92, "NumPad 9"},
    {69, "NumPad +"}, {78, "NumPad -"}, {67, "NumPad *"}, {75, "NumPad /"}, {65, "NumPad ."},
    {71, "NumPad Clear"}, {76, "NumPad Enter"}, {81, "NumPad ="},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"}, {98, "F7"},
    {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"},
    {107, "F14"}, {113, "F15"}, {106, "F16"}, {64, "F17"}, {79, "F18"}, {80, "F19"}, {90, "F20"},
    {50, "`"}, {27, "-"}, {24, "="}, {33, "["}, {30, "]"}, {42, "\\"}, {41, ";"}, {39, "'"},
    {43, ","}, {47, "."}, {44, "/"},
    {56, "Shift"}, {59, "Control"}, {58, "Option"}, {55, "Command"},
    {60, "R-Shift"}, {62, "R-Control"}, {61, "R-Option"}, {54, "R-Command"}, {63, "Fn"},
    {57, "CapsLock"}, {72, "VolumeUp"}, {73, "VolumeDown"}, {74, "Mute"},
    // Other spellings: the menu's own spelling of Tab, the key names of the codes' own platform,
    // the short names of the number pad, the combination panel's and the other modifier
    // spellings of hotkey lists.
    {48, "Tap"}, {114, "Help"}, {117, "Del"}, {117, "ForwardDelete"}, {116, "PageUp"},
    {121, "PageDown"}, {123, "Left"}, {124, "Right"}, {126, "Up"}, {125, "Down"},
    {82, "Num 0"}, {83, "Num 1"}, {84, "Num 2"}, {85, "Num 3"}, {86, "Num 4"}, {87, "Num 5"},
    {88, "Num 6"}, {89, "Num 7"}, {91, "Num 8"}, {92, "Num 9"}, {69, "Num +"}, {78, "Num -"},
    {67, "Num *"}, {75, "Num /"}, {65, "Num ."}, {81, "Num ="}, {71, "Clear"}, {76, "Enter"},
    {55, "L-Command"}, {56, "L-Shift"}, {59, "L-Control"}, {58, "L-Option"},
    {55, "L-Win"}, {54, "R-Win"}, {59, "L-Ctrl"}, {62, "R-Ctrl"}, {58, "L-Alt"}, {61, "R-Alt"},
};
// clang-format on

const QHash<QString, int> &codesByName()
{
    // Aliases are entered too, so "Tab" and "Tap" both lead to 48. Should a name occur twice, the
    // earlier row keeps it.
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> table;
        for (const NamedKey &entry : keyTable) {
            const QString name = QString::fromUtf8(entry.name);
            if (!table.contains(name))
                table.insert(name, entry.code);
        }
        return table;
    }();
    return codes;
}

const QHash<int, QString> &shownNames()
{
    // Only the first row of a code counts, so 48 is shown as "Tab" and 117 as "Delete", not as
    // "Tap" or "Del". Moving an alias ahead of the main name would change what users see.
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        for (const NamedKey &entry : keyTable) {
            if (!table.contains(entry.code))
                table.insert(entry.code, QString::fromUtf8(entry.name));
        }
        return table;
    }();
    return names;
}

// USB HID keyboard usages of the keys.
const QHash<int, quint8> &hardwareUsages()
{
    static const QHash<int, quint8> usages = [] {
        QHash<int, quint8> table;
        const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Letter usages follow the alphabet while the key codes do not, so the code is looked up
        // by name: C is the third letter, gets usage 0x06 and has code 8. Each letter must stay in
        // keyTable, as a missing one would yield 0 and overwrite the entry of A.
        for (int i = 0; i < 26; ++i)
            table.insert(codesByName().value(QString(QLatin1Char(letters[i]))), quint8(0x04 + i));
        // Listed in the order of the digits because the codes jump: 5 is code 23 at position 4 and
        // gets 0x22.
        const int digits[] = {18, 19, 20, 21, 23, 22, 26, 28, 25}; // 1 to 9
        for (int i = 0; i < 9; ++i)
            table.insert(digits[i], quint8(0x1E + i));
        // In the usages 0 comes after 9, which has 0x26.
        table.insert(29, 0x27); // 0
        // The modifiers are here as ordinary usages too, 0xE0 to 0xE7. Fn (63) has no row, so
        // mapToHardwareKey() gives 0 for it.
        const struct
        {
            int code;
            quint8 usage;
        } others[] = {
            {36, 0x28},  {53, 0x29},  {51, 0x2A},  {48, 0x2B},  {49, 0x2C},  {27, 0x2D},  {24, 0x2E},  {33, 0x2F},
            {30, 0x30},  {42, 0x31},  {41, 0x33},  {39, 0x34},  {50, 0x35},  {43, 0x36},  {47, 0x37},  {44, 0x38},
            {57, 0x39},  {122, 0x3A}, {120, 0x3B}, {99, 0x3C},  {118, 0x3D}, {96, 0x3E},  {97, 0x3F},  {98, 0x40},
            {100, 0x41}, {101, 0x42}, {109, 0x43}, {103, 0x44}, {111, 0x45}, {114, 0x49}, {115, 0x4A}, {116, 0x4B},
            {117, 0x4C}, {119, 0x4D}, {121, 0x4E}, {124, 0x4F}, {123, 0x50}, {125, 0x51}, {126, 0x52}, {71, 0x53},
            {75, 0x54},  {67, 0x55},  {78, 0x56},  {69, 0x57},  {76, 0x58},  {83, 0x59},  {84, 0x5A},  {85, 0x5B},
            {86, 0x5C},  {87, 0x5D},  {88, 0x5E},  {89, 0x5F},  {91, 0x60},  {92, 0x61},  {82, 0x62},  {65, 0x63},
            {81, 0x67},  {105, 0x68}, {107, 0x69}, {113, 0x6A}, {106, 0x6B}, {64, 0x6C},  {79, 0x6D},  {80, 0x6E},
            {90, 0x6F},  {74, 0x7F},  {72, 0x80},  {73, 0x81},  {59, 0xE0},  {56, 0xE1},  {58, 0xE2},  {55, 0xE3},
            {62, 0xE4},  {60, 0xE5},  {61, 0xE6},  {54, 0xE7},
        };
        for (const auto &entry : others)
            table.insert(entry.code, entry.usage);
        return table;
    }();
    return usages;
}

} // namespace

HotkeyKeyValueHandler *HotkeyKeyValueHandler::instance()
{
    // Held over both the test and the creation, so that two threads cannot each make an object.
    QMutexLocker locker(&instanceMutex());
    if (!instancePointer)
        instancePointer = new HotkeyKeyValueHandler;
    return instancePointer;
}

void HotkeyKeyValueHandler::release()
{
    QMutexLocker locker(&instanceMutex());
    delete instancePointer;
    instancePointer = nullptr;
}

QString HotkeyKeyValueHandler::getKey(quint8 keyCode) const
{
    return shownNames().value(keyCode);
}

int HotkeyKeyValueHandler::getValue(const QString &name) const
{
    // Names must match exactly, including case: "tab" is unknown. The default has to be negative
    // since 0 is the code of A.
    return codesByName().value(name, -1);
}

quint16 HotkeyKeyValueHandler::getValue_Show(const QString &symbol) const
{
    // Symbols are tried first, then plain names: "R⇧" gives 60 from here, and "F5" gives 96
    // through getValue().
    static const QHash<QString, quint16> symbols = {
        {QStringLiteral("\u2318"), 55},  {QStringLiteral("R\u2318"), 54}, {QStringLiteral("\u2303"), 59},
        {QStringLiteral("R\u2303"), 62}, {QStringLiteral("\u21E7"), 56},  {QStringLiteral("R\u21E7"), 60},
        {QStringLiteral("\u2325"), 58},  {QStringLiteral("R\u2325"), 61},
    };
    const auto found = symbols.constFind(symbol);
    if (found != symbols.cend())
        return found.value();
    const int code = getValue(symbol);
    return code < 0 ? quint16(0xFFFF) : quint16(code);
}

QString HotkeyKeyValueHandler::getKey_Show(quint16 keyCode) const
{
    // The wider parameter lets the 0xFFFF of getValue_Show() arrive whole; it matches no key and
    // gives an empty name.
    return shownNames().value(keyCode);
}

bool HotkeyKeyValueHandler::isFunctionsKey(quint16 keyCode) const
{
    // The codes are scattered (F1 is 122, F5 is 96, F17 is 64), so a range test would not do. The
    // last entry, 63, is Fn.
    static const QList<quint16> functionKeys = {122, 120, 99,  118, 96,  97, 98, 100, 101, 109, 103,
                                                111, 105, 107, 113, 106, 64, 79, 80,  90,  63};
    return functionKeys.contains(keyCode);
}

bool HotkeyKeyValueHandler::isModifiers(quint16 keyCode) const
{
    return mapToHardwareModifiersKey(keyCode) != 0;
}

quint8 HotkeyKeyValueHandler::mapToHardwareKey(quint16 keyCode) const
{
    // 0 is free to mean no key, as no table entry has that usage; A, whose code is 0, gives 0x04.
    return hardwareUsages().value(keyCode, 0);
}

quint8 HotkeyKeyValueHandler::mapToHardwareModifiersKey(quint16 keyCode) const
{
    // Bit n belongs to usage 0xE0 + n: the right Shift, code 60, has usage 0xE5 and so bit 5,
    // which is 0x20.
    switch (keyCode) {
    case 59: return 0x01; // Control
    case 56: return 0x02; // Shift
    case 58: return 0x04; // Option
    case 55: return 0x08; // Command
    case 62: return 0x10;
    case 60: return 0x20;
    case 61: return 0x40;
    case 54: return 0x80;
    default: return 0;
    }
}
