#pragma once

#include <QString>

// How the canvas lays out the view of a model. Model keys are compared exactly and
// case-sensitively (some keys end in a blank on purpose); the device family comes from the
// device datasheet.
namespace ViewLayouts {

// What a view does with its left/right page-switch buttons.
enum class LeftRightSwitch { Leave, Show, Hide };

// How the view of a model is laid out; `supported` false means the model gets no view.
struct ViewLayout
{
    bool supported = false;
    int orientation = -1; // the view's display direction: 2, 0 or 3
    LeftRightSwitch leftRight = LeftRightSwitch::Leave;
};

// The layout of a new view of the model (families 10 and 13 are accepted beside the lists).
ViewLayout viewLayout(const QString &modelKey);
// The switch rule applied each time a view becomes the current one.
LeftRightSwitch leftRightSwitch(const QString &modelKey);

} // namespace ViewLayouts
