/*
 * Finds the picture name a cell state shows, tells whether a reset would change it, and carries
 * that reset out. The defaults come from the plugin's manifest, except that items inside a knob
 * group take a knob picture chosen by device model. The reset rewrites the states in the cell
 * record first, then asks the picture host to refresh, and last brings the greyed copies on the
 * profile's other pages into line through the profile store. A picture counts as grey mainly by
 * the "_grey" in its name, so the names written here must keep that mark.
 */
#include "cell/cellpicture.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/actionkindnames.h"

#include "devicemodel/devicefamilies.h"
#include "profile/kxprofilemanager.h"

namespace {

using ActionKinds::kKnobGroup;
using ActionKinds::kToggle;
const QLatin1String kImage("Image");
// The "_grey" in this name is what lets isGreyState find the copy again on a later reset.
const QString kGreyKnobGroupImage = QStringLiteral("Images/Zatrek77_Knob_btn_custom_trigger_hotkey_grey");

// The default image of state `index`. A state beyond the plugin's list takes the last default
// state's image, so that a reset never leaves such a state naming a removed custom file.
QString defaultImageAt(const QJsonArray &defaults, int index)
{
    if (defaults.isEmpty())
        return QString();
    // With two defaults, index 1 gives entry 1 and index 3 also gives entry 1.
    const int entry = index < defaults.size() ? index : int(defaults.size()) - 1;
    return defaults.at(entry).toObject().value(kImage).toString();
}

// The image text of entry `index` of a state list, when that entry exists and names one.
bool stateImage(const QJsonArray &states, int index, QString *image)
{
    if (index < 0 || index >= states.size())
        return false;
    const QJsonObject state = states.at(index).toObject();
    // A key that is present but empty still counts as naming an image, so callers stop there and
    // get an empty string.
    if (!state.contains(kImage))
        return false;
    *image = state.value(kImage).toString();
    return true;
}

} // namespace

// The image name outranks the "isGrey" flag: a state with a plain image name is not grey even when
// the flag is true. The flag decides when the name is missing or empty.
bool KXCellPicture::isGreyState(const QJsonObject &state)
{
    const QString image = state.value(kImage).toString();
    if (!image.isEmpty())
        return image.contains(QLatin1String("_grey"));
    return state.value(QLatin1String("isGrey")).toBool(false);
}

QString KXCellPicture::knobGroupDefaultImage(const QString &modelKey)
{
    if (DeviceFamilies::isFeflev961(modelKey) || DeviceFamilies::isZatrek77Pro(modelKey))
        return QStringLiteral("Images/Zatrek77pro_Knob_btn_custom_trigger_hotkey");
    return QStringLiteral("Images/Zatrek77_Knob_btn_custom_trigger_hotkey");
}

// An action without a "States" list yields an empty array, which callers read as having no
// defaults.
QJsonArray KXCellPicture::manifestDefaultStates(const QString &uuid)
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    return plugins.findActionDataFromPluginByUUID(uuid).value(QLatin1String("States")).toArray();
}

// With follow set, a toggle or knob group answers with the picture of the item its "Index" names,
// and falls back to its own state when that item names none. Without follow only the record's own
// states are read.
QString KXCellPicture::getImage(int stateIndex, bool follow) const
{
    if (follow) {
        // A missing "Index" reads as 0, which is the first item of a knob group but no item of a
        // toggle. With three items, Index 3 is the last one of a toggle and out of range for a
        // knob group.
        const int index = record().getThisSettings().value(QLatin1String("Index")).toInt(0);
        const int count = int(record().getMultiActionData().size());
        int item = -1;
        if (record().getThisActionUUID() == kToggle && index >= 1 && index <= count)
            item = index - 1; // the toggle counts its items from 1
        else if (record().getThisActionUUID() == kKnobGroup && index >= 0 && index < count)
            item = index;
        if (item != -1) {
            const QJsonObject candidate = record().getMultiActionData().at(item).toObject();
            QString image;
            if (stateImage(candidate.value(QLatin1String("States")).toArray(),
                           candidate.value(QLatin1String("State")).toInt(0), &image))
                return image;
        }
    }
    QString image;
    if (stateImage(record().getStates(), stateIndex, &image))
        return image;
    return QString();
}

// Compares the default with the picture now in the record, without following an "Index". An item
// index of -1 means the action itself is selected, not one of its items.
bool KXCellPicture::canResetImage()
{
    const QString uuid = record().getMultiActionItemIndex() == -1
                             ? record().getThisActionUUID()
                             : record().selectedItem().value(QLatin1String("UUID")).toString();
    const QJsonArray defaults = manifestDefaultStates(uuid);
    const int state = record().getState();
    // With no default to compare against, a reset is offered rather than refused.
    if (state < 0 || state >= defaults.size())
        return true;
    QString defaultImage = defaults.at(state).toObject().value(kImage).toString();
    // Must match what resetImage writes for knob group items, or the reset would still be offered
    // right after it was done.
    if (record().getThisActionUUID() == kKnobGroup && record().getMultiActionItemIndex() != -1)
        defaultImage = knobGroupDefaultImage(record().getCurrentDeviceUUID());
    return defaultImage != getImage(record().getThisState(), false);
}

void KXCellPicture::resetImage()
{
    // Runs while the states still hold the old image names; the loop below overwrites them.
    record().tryToRemoveOldImage();
    record().setTmpDisplayImageData(QByteArray());

    // A state past the end goes back to the first: state 2 of two states becomes 0. The test
    // against 0 leaves an empty list with state 0 alone.
    if (record().getThisState() != 0 && record().getThisState() >= record().getThisStates().size())
        record().setState(0);

    const QJsonArray defaults = manifestDefaultStates(record().getActionUUID());
    const bool knobGroupItem = record().getThisActionUUID() == kKnobGroup && record().getMultiActionItemIndex() != -1;
    if (!defaults.isEmpty()) {
        QJsonArray states;
        for (int i = 0; i < record().getThisStates().size(); ++i) {
            if (knobGroupItem) {
                // The whole state object is replaced here, so keys other than the image are
                // dropped. The other branch keeps them and changes the image alone.
                states.append(QJsonObject{{kImage, knobGroupDefaultImage(record().getCurrentDeviceUUID())}});
            } else {
                QJsonObject state = record().getThisStates().at(i).toObject();
                state.insert(kImage, defaultImageAt(defaults, i));
                states.append(state);
            }
        }
        record().setStates(states);
    }

    // The cell's own face is refreshed when the action itself was reset. For a selected item just
    // the picture chooser is told, which happens in both cases.
    if (record().getMultiActionItemIndex() == -1) {
        pictureHost.requestRepaint();
        pictureHost.requestMotionStart();
        pictureHost.requestSend();
    }
    pictureHost.requestChoosingPicture();

    // The greyed copies of this action on the other pages of the cell's own profile (the first
    // page is the main profile itself and holds no copy). Without plugin defaults there is
    // nothing to put back, and the copies keep their pictures.
    if (defaults.isEmpty())
        return;
    KXProfileManager *store = KXProfileManager::instance();
    const QJsonArray pages = store
                                 ->getProfilePages(record().getCurrentMainProfileName(),
                                                   record().getCurrentMainProfilePath())
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    for (int p = 1; p < pages.size(); ++p) {
        const QString pageId = pages.at(p).toString();
        const QString pagePath = KXProfileManager::pageFolderPath(record().getCurrentMainProfileName(),
                                                                  record().getCurrentMainProfilePath(), pageId);
        if (pagePath.isEmpty())
            continue;
        const QList<ActionData> actions = readProfileActions(store->getProfileData(pageId, pagePath));
        // Each copy is a separate value, so a change reaches the profile through onInsertAction
        // and not by editing the list.
        for (ActionData copy : actions) {
            if (copy.coordinates != record().getCoordinates())
                continue;
            // A copy at the same coordinates that does not currently show a grey state keeps its
            // pictures. The range test also rules out an empty state list.
            if (copy.State < 0 || copy.State >= copy.States.size()
                || !isGreyState(copy.States.at(copy.State).toObject()))
                continue;
            if (!copy.States.isEmpty()) {
                const bool greyKnobGroupItem = copy.UUID == kKnobGroup && record().getMultiActionItemIndex() != -1;
                QJsonArray states;
                for (int i = 0; i < copy.States.size(); ++i) {
                    if (greyKnobGroupItem) {
                        states.append(QJsonObject{{kImage, kGreyKnobGroupImage}});
                        continue;
                    }
                    QJsonObject state = copy.States.at(i).toObject();
                    const QString image = defaultImageAt(defaults, i);
                    // "Images/x" becomes "Images/x_grey". An empty default stays empty, since a
                    // bare "_grey" would be taken for a picture name.
                    state.insert(kImage, image.isEmpty() ? image : image + QStringLiteral("_grey"));
                    states.append(state);
                }
                copy.States = states;
                copy.State = 0;
                store->onInsertAction(pageId, pagePath, copy);
            }
            // One grey copy is handled per page; the search then moves on to the next page.
            break;
        }
    }
}
