/*
 * Changes the picture or background named by one state of an action and deletes the replaced file
 * when nothing else names it. The setters find the state, check the old name through
 * isPictureNamedElsewhere, delete, and only then write the new name into the record. For a
 * page-change key the result is also copied to the profile's other pages. Animation is stopped
 * before a picture change and started again on every way out.
 */
#include "cell/cellpicture.h"

#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

namespace {

const QLatin1String kStates("States");

// The state a picture change applies to: "State" of the settings when they hold it (0 when it
// is no number), else the record's own index.
int pictureStateIndex(const QJsonObject &settings, int ownIndex)
{
    // A State of 2 gives 2, the text "2" or a null gives 0, and only a missing key falls back to
    // ownIndex.
    const QJsonValue value = settings.value(QLatin1String("State"));
    if (value.isUndefined())
        return ownIndex;
    return value.isDouble() ? value.toInt(0) : 0;
}

// A skip of -1 matches no index, so every state is compared. A state without the key reads as an
// empty string and therefore matches an empty name.
bool namesPicture(const QJsonArray &states, const QString &key, const QString &name, int skip)
{
    for (int i = 0; i < states.size(); ++i) {
        if (i != skip && states.at(i).toObject().value(key).toString() == name)
            return true;
    }
    return false;
}

} // namespace

// Copies of an action (pasted keys, the page change shown on every page) share picture files;
// a file goes only when nothing on the page names it any more.
bool KXCellPicture::isPictureNamedElsewhere(const QString &name, const QString &key, int item, int state) const
{
    // An item of -1 means the state belongs to the action itself; otherwise it belongs to that
    // entry of the multi-action data. Only that one state is skipped, so its siblings still
    // protect the file.
    const bool ownStates = item == -1;
    if (namesPicture(record().getThisStates(), key, name, ownStates ? state : -1))
        return true;
    for (int i = 0; i < record().getMultiActionData().size(); ++i) {
        const QJsonArray states = record().getMultiActionData().at(i).toObject().value(kStates).toArray();
        if (namesPicture(states, key, name, i == item ? state : -1))
            return true;
    }
    if (record().getCurrentProfileName().isEmpty() || record().getCurrentProfilePath().isEmpty())
        return false;
    const QList<ActionData> actions = readProfileActions(
        KXProfileManager::instance()->getProfileData(record().getCurrentProfileName(),
                                                     record().getCurrentProfilePath()));
    for (const ActionData &other : actions) {
        // The cell's own entry is passed over because its states were compared above from the
        // record; the stored copy may still hold the name being replaced and would keep the file
        // for ever.
        if (other.coordinates == record().getCoordinates())
            continue;
        if (namesPicture(other.States, key, name, -1))
            return true;
        for (const QJsonValue &otherItem : other.Actions) {
            if (namesPicture(otherItem.toObject().value(kStates).toArray(), key, name, -1))
                return true;
        }
    }
    return false;
}

void KXCellPicture::setImage(const QString &image)
{
    tryToStopMotionGraphMovie();

    const bool itemSelected = record().getMultiActionItemIndex() != -1;
    QJsonObject item;
    QJsonArray states;
    int state = 0;
    if (itemSelected) {
        item = record().selectedItem();
        states = item.value(kStates).toArray();
        // The item's settings are asked first, then its own State, then 0.
        state = pictureStateIndex(record().getMultiActionItemSettingsData(record().getMultiActionItemIndex()),
                                  item.value(QLatin1String("State")).toInt(0));
    } else {
        states = record().getThisStates();
        state = pictureStateIndex(record().getThisSettings(), record().getThisState());
    }
    const bool inside = state >= 0 && state < states.size();

    // Only a bare file name in the page's Images folder that no other state names is deleted.
    if (inside) {
        const QString old = states.at(state).toObject().value(QLatin1String("Image")).toString();
        const QString path = KXCellRecord::imagesFilePath(record().getCurrentProfilePath(), old);
        // The new name is compared too: setting the same picture again must not delete the file it
        // is about to use.
        if (!path.isEmpty() && old != image
            && !isPictureNamedElsewhere(old, QStringLiteral("Image"),
                                        itemSelected ? record().getMultiActionItemIndex() : -1, state))
            Utilities::deleteFile(path);
    }
    record().setTmpDisplayImageData(QByteArray());

    // No state takes the name, but the temporary picture is already dropped, so the animation is
    // started again before leaving.
    if (!inside) {
        tryToStartMotionGraphMovie();
        return;
    }
    QJsonObject stateObject = states.at(state).toObject();
    stateObject.insert(QStringLiteral("Image"), image);
    states.replace(state, stateObject);

    if (itemSelected) {
        item.insert(kStates, states);
        // JSON values are copies, so the changed states go back into the item and the item into
        // the record. The page copying below is for whole actions only.
        record().setMultiActionItemData(item, record().getMultiActionItemIndex());
        tryToStartMotionGraphMovie();
        return;
    }

    KXProfileManager *store = KXProfileManager::instance();
    // Must come before the loop below, which passes getActionData() to each page; otherwise the
    // pages would get the old picture.
    record().setThisStates(states);
    // A key's page change shows the same picture on every page of the cell's own profile (not
    // the current device's: the cell may belong to another connected device).
    if (record().getThisActionUUID() == ActionKinds::kPageChange && record().getController() != QLatin1String("Knob")
        && record().getTriggerSlotIndex() == -1 && ModelGroups::isPageKeyModel(record().getCurrentDeviceUUID())) {
        const QJsonArray pages = store
                                     ->getProfilePages(record().getCurrentMainProfileName(),
                                                       record().getCurrentMainProfilePath())
                                     .value(QLatin1String("Pages"))
                                     .toArray();
        for (const QJsonValue &page : pages) {
            const QString pageId = page.toString();
            const QString pagePath = KXProfileManager::pageFolderPath(record().getCurrentMainProfileName(),
                                                                      record().getCurrentMainProfilePath(), pageId);
            // A page without a folder path is skipped and the others are still written.
            if (!pagePath.isEmpty())
                store->onInsertAction(pageId, pagePath, record().getActionData());
        }
    }
    tryToStartMotionGraphMovie();
}

void KXCellPicture::setbackGroundImage(const QString &image)
{
    QJsonArray states = record().getStates();
    const int state = record().getState();
    if (state >= 0 && state < states.size()) {
        const QString old = states.at(state).toObject().value(QLatin1String("backGroundImage")).toString();
        const QString path = KXCellRecord::imagesFilePath(record().getCurrentProfilePath(), old);
        // The name is looked for under the background key only, with the selected item, or -1 for
        // none, telling whose state to skip.
        if (!path.isEmpty() && old != image
            && !isPictureNamedElsewhere(old, QStringLiteral("backGroundImage"), record().getMultiActionItemIndex(),
                                        state))
            Utilities::deleteFile(path);
        QJsonObject stateObject = states.at(state).toObject();
        stateObject.insert(QStringLiteral("backGroundImage"), image);
        states.replace(state, stateObject);
    }
    // Runs for an index outside the list as well: the states are written back unchanged and the
    // repaint still happens.
    record().setStates(states);
    pictureHost.repaintNow();
    pictureHost.requestStripRefresh();
}
