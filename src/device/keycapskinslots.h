#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QInputDialog;
class QWidget;

// What a device view uses of a Mequal71 keypad's key-cap skin transfer panel: the five style
// slots of the keypad, the slot choice, the stored packs and the transfer of a pack into a slot.
// The panel implements it and gives itself to the view (KXDeviceDisplayWidget::setKeycapSkinSlots)
// when the replica is laid out; while no panel is given, the view shows no key-cap pictures and
// imports no packs.
class KeycapSkinSlots
{
public:
    virtual ~KeycapSkinSlots() = default;

    // The panel itself, shown in the key-cap display modes; the view forgets the slots once the
    // panel is destroyed.
    virtual QWidget *panelWidget() = 0;
    // The five slots of the device: entry i is slot i.
    virtual QComboBox *slotComboBox() = 0;
    virtual QAbstractButton *applyButton() = 0;
    // The slot choice dialog, an input dialog with a combo box.
    virtual QInputDialog *slotChoiceDialog() = 0;

    // The pack folder stored in a slot (empty when the slot holds a built-in style), and the
    // record of a new one.
    virtual QString slotFolder(int slot) const = 0;
    virtual void setSlotFolder(int slot, const QString &folderName) = 0;
    // The skin settings file ("skin.plist", INI format).
    virtual QString skinSettingsFile() const = 0;
    // The display name a pack folder's manifest gives ("undefined" when it has none).
    virtual QString displayNameOfPack(const QString &packFolderPath) = 0;

    // Tells the keypad to show a slot and nothing else: the slot menu and the view stay where
    // they are (while a slot is rewritten the keypad shows another, the user's choice stays).
    virtual void showSlotOnKeypad(int slot) = 0;

    // Sends the pictures of an installed pack (a folder name already checked with
    // KeycapPack::checkPack) into a slot of the keypad. Runs in a worker thread; reaches widgets
    // only through queued calls; true when every picture was sent, the progress dialog then
    // being closed by the transfer itself.
    virtual bool transferPack(const QString &packFolderName, int slot) = 0;
    // After a failed transfer: closes the progress dialog and sets it back to 0 (GUI thread).
    virtual void resetTransferProgress() = 0;
    // The view is going (GUI thread): transfers under way stop after the picture they send and
    // are waited for; none starts afterwards. Returns once no transfer runs.
    virtual void endTransfers() {}
};
