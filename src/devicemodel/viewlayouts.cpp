#include "devicemodel/viewlayouts.h"

#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/modelrows.h"

namespace ViewLayouts {

namespace {

// The direction a model's row gives its view, or -1.
int rowOrientation(const QString &modelKey)
{
    const KXModelTables::ModelRow *row = KXModelTables::findModelRow(modelKey);
    return row ? row->viewOrientation : -1;
}

} // namespace

ViewLayout viewLayout(const QString &modelKey)
{
    ViewLayout layout;
    const int orientation = rowOrientation(modelKey);
    if (orientation == 2 || ModelGroups::isLeftRightSwitchShownModel(modelKey)
        || ModelGroups::isLeftRightSwitchHiddenModel(modelKey) || DeviceFamilies::isBajem90(modelKey)
        || DeviceFamilies::isKepov373(modelKey)
        // The theme models show their one screen as a single cell; the edition connects them, so
        // they need a view like every keypad.
        || ModelGroups::isThemeModel(modelKey)) {
        layout.supported = true;
        layout.orientation = 2;
        layout.leftRight = leftRightSwitch(modelKey);
    } else if (orientation == 0) {
        layout.supported = true;
        layout.orientation = 0;
    } else if (orientation == 3) {
        layout.supported = true;
        layout.orientation = 3;
    }
    return layout;
}

LeftRightSwitch leftRightSwitch(const QString &modelKey)
{
    if (ModelGroups::isLeftRightSwitchShownModel(modelKey))
        return LeftRightSwitch::Show;
    if (ModelGroups::isLeftRightSwitchHiddenModel(modelKey))
        return LeftRightSwitch::Hide;
    return LeftRightSwitch::Leave;
}

} // namespace ViewLayouts
