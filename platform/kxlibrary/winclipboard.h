#pragma once

#include <QString>
#include <QStringList>

// Text onto the system clipboard, for typing long texts by pasting them.
class WinClipboard
{
public:
    // Puts the text on the clipboard and, where the desktop has one, the selection. From another
    // thread the GUI thread does it; the call waits for it a bounded time.
    static void copy(const QString &text);
    // The key names of the paste combination here: "Ctrl", "V".
    static QStringList getPasteCommand();
};
