#pragma once

#include <QString>
#include <QtGlobal>

// Names and codes of the keys that hotkey actions store. Profiles keep macOS virtual key codes
// (the codes of the maker's original platform), so the names are looked up by those codes.
class HotkeyKeyValueHandler
{
public:
    static HotkeyKeyValueHandler *instance();
    static void release();

    // The name of a virtual key code's key as a keyboard here labels it ("A", "Return", "F5",
    // "Insert", "Delete", ...), the same as getKey_Show; empty for a code without a key.
    QString getKey(quint8 keyCode) const;

    // The key code of a key name: the names of the hotkey menu ("A", "←", "Tap", "PgUp",
    // "NumPad 7", "F13", "L-Command", "R-Option", ...), the modifier names of hotkey lists
    // ("L-Ctrl", "R-Win", ...), the names getKey and getKey_Show give and the key names of the
    // codes' own platform ("Help", "ForwardDelete", "Left", ...). -1 for an unknown name.
    int getValue(const QString &name) const;
    // The key code of a display symbol of a modifier ("⌘", "R⌘", "⌃", "R⌃", "⇧", "R⇧", "⌥",
    // "R⌥"), or of a key name as getValue reads it; 0xFFFF for an unknown one.
    quint16 getValue_Show(const QString &symbol) const;
    // The name a captured key is shown with, the same as the hotkey menu's; empty for a code
    // without a key. getValue reads every name it gives.
    QString getKey_Show(quint16 keyCode) const;
    // F1 to F20 and Fn.
    bool isFunctionsKey(quint16 keyCode) const;
    // The eight modifier keys: both sides of Command, Control, Option and Shift.
    bool isModifiers(quint16 keyCode) const;
    // The usage code of the key in a USB keyboard report (the HID keyboard page); 0 when the
    // report has no such key.
    quint8 mapToHardwareKey(quint16 keyCode) const;
    // The modifier's bit in the report's modifier byte: Control 0x01, Shift 0x02, Option (Alt)
    // 0x04, Command (GUI) 0x08, the right-hand keys four bits higher; 0 for other keys.
    quint8 mapToHardwareModifiersKey(quint16 keyCode) const;

private:
    HotkeyKeyValueHandler() = default;
    static HotkeyKeyValueHandler *instancePointer;
};
