#pragma once

#include <QString>

// Applies a model's default background video to a keypad's stored background. Provided once
// (KXServices) by the window's side, which owns the background editor.
class DefaultBackgroundVideo
{
public:
    virtual ~DefaultBackgroundVideo() = default;
    virtual void apply(const QString &videoPath, const QString &modelKey, const QString &serialNumber) = 0;
};
