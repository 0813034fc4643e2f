#pragma once

#include "devicemodel/replicalayout.h"

#include <QImage>
#include <QRectF>
#include <QSize>

// The small picture of a device in the profile panel, drawn from the model's own replica plan:
// its key grid, side screens, knob screens, knobs and buttons where the replica puts them, so
// every model shows its real layout.
namespace DeviceSketch {

// One drawn part, in picture coordinates.
struct Part
{
    QRectF rect;
    QString controller; // as in the plan: "Keypad", "Knob", "Information", "btn"
    ReplicaLayout::Group group = ReplicaLayout::Group::KeyGrid;
    bool round = false; // knobs are drawn as circles; knob screens are screens
};

// The parts of a plan laid out and scaled into a picture of that size; empty for an empty plan.
QList<Part> layout(const ReplicaLayout::Plan &plan, const QSize &size);

// The picture itself (transparent around the device's body); a null image for an empty plan.
QImage draw(const ReplicaLayout::Plan &plan, const QSize &size);

} // namespace DeviceSketch
