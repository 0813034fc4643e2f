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

// macOS virtual key codes of the ANSI layout and their names.
const QHash<quint8, QString> &keyNames()
{
    static const QHash<quint8, QString> names = [] {
        QHash<quint8, QString> table;
        const struct { quint8 code; const char *name; } entries[] = {
            {0, "A"}, {1, "S"}, {2, "D"}, {3, "F"}, {4, "H"}, {5, "G"}, {6, "Z"}, {7, "X"},
            {8, "C"}, {9, "V"}, {11, "B"}, {12, "Q"}, {13, "W"}, {14, "E"}, {15, "R"},
            {16, "Y"}, {17, "T"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"},
            {23, "5"}, {24, "="}, {25, "9"}, {26, "7"}, {27, "-"}, {28, "8"}, {29, "0"},
            {30, "]"}, {31, "O"}, {32, "U"}, {33, "["}, {34, "I"}, {35, "P"}, {36, "Return"},
            {37, "L"}, {38, "J"}, {39, "'"}, {40, "K"}, {41, ";"}, {42, "\\"}, {43, ","},
            {44, "/"}, {45, "N"}, {46, "M"}, {47, "."}, {48, "Tab"}, {49, "Space"}, {50, "`"},
            {51, "Delete"}, {53, "Esc"}, {54, "R-Command"}, {55, "Command"}, {56, "Shift"},
            {57, "CapsLock"}, {58, "Option"}, {59, "Control"}, {60, "R-Shift"},
            {61, "R-Option"}, {62, "R-Control"}, {63, "Fn"}, {64, "F17"}, {65, "Num ."},
            {67, "Num *"}, {69, "Num +"}, {71, "Clear"}, {72, "VolumeUp"}, {73, "VolumeDown"},
            {74, "Mute"}, {75, "Num /"}, {76, "Enter"}, {78, "Num -"}, {79, "F18"},
            {80, "F19"}, {81, "Num ="}, {82, "Num 0"}, {83, "Num 1"}, {84, "Num 2"},
            {85, "Num 3"}, {86, "Num 4"}, {87, "Num 5"}, {88, "Num 6"}, {89, "Num 7"},
            {90, "F20"}, {91, "Num 8"}, {92, "Num 9"}, {96, "F5"}, {97, "F6"}, {98, "F7"},
            {99, "F3"}, {100, "F8"}, {101, "F9"}, {103, "F11"}, {105, "F13"}, {106, "F16"},
            {107, "F14"}, {109, "F10"}, {111, "F12"}, {113, "F15"}, {114, "Help"},
            {115, "Home"}, {116, "PageUp"}, {117, "ForwardDelete"}, {118, "F4"}, {119, "End"},
            {120, "F2"}, {121, "PageDown"}, {122, "F1"}, {123, "Left"}, {124, "Right"},
            {125, "Down"}, {126, "Up"},
        };
        for (const auto &entry : entries)
            table.insert(entry.code, QString::fromLatin1(entry.name));
        return table;
    }();
    return names;
}

} // namespace

HotkeyKeyValueHandler *HotkeyKeyValueHandler::instance()
{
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
    return keyNames().value(keyCode);
}
