#pragma once

class QInputDialog;
class QPushButton;
class QString;

// What the two key-cap skin panels share: a keypad's style strip and a keyboard's skin page.
namespace KeycapSkinControls {

// The button that writes the chosen style into the device: a white mark on the panel's face.
// While it cannot be used (a write runs) the mark takes the palette's greyed text colour, as
// every disabled text of the window does; the style's own greying leaves a white mark white.
void setUpApplyButton(QPushButton *button, const QString &toolTip);

// The question which slot a new skin replaces: a modal dialog whose input is a drop-down list of
// the slots, with the close button and neither minimise nor maximise. The caller fills the list.
void setUpSlotChoice(QInputDialog *dialog);

} // namespace KeycapSkinControls
