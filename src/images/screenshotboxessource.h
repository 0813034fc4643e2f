#pragma once

#include <QCheckBox>
#include <QPointer>

// The settings dialog's three screenshot boxes, when that dialog exists; without it the icon
// well's menu boxes start unchecked and every option is false.
struct ScreenshotBoxes
{
    QPointer<QCheckBox> proportional;
    QPointer<QCheckBox> rounded;
    QPointer<QCheckBox> circular;
};

// Where the icon well finds those boxes, read each time its menu opens or a capture starts.
// Provided once (KXServices) by the window's side.
class ScreenshotBoxesSource
{
public:
    virtual ~ScreenshotBoxesSource() = default;
    virtual ScreenshotBoxes screenshotBoxes() = 0;
};
