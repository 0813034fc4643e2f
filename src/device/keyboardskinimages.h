#pragma once

#include <QStringList>

// The current keyboard skin's key pictures, absolute paths in key order; the keyboard
// configuration provides them (KXServices).
class KeyboardSkinImages
{
public:
    virtual ~KeyboardSkinImages() = default;
    virtual QStringList currentSkinImagePaths() const = 0;
};
