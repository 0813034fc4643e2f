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

    // The short display name of a virtual key code ("A", "Return", "F5", "Left", ...); empty for
    // a code without a key.
    QString getKey(quint8 keyCode) const;

private:
    HotkeyKeyValueHandler() = default;
    static HotkeyKeyValueHandler *instancePointer;
};
