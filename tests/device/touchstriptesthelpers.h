#pragma once

#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "profile/actiondata.h"
#include "common/utilities_paths.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/stripitemcells.h"
#include "device/touchstripgestures.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace StripTest {

// Used as the fixture's folder name, the folder under the profile root and the name given to the
// store, so the three must stay the same.
inline const QString profileId = QStringLiteral("SSSS1111-TT22-UU33-VV44-WWWWWW888888.kxProfile");
inline const QString modelKey = QStringLiteral("Zatrek77Pro");

inline QString profileFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + profileId);
}

// Copies the strip fixture profile into the profile root and loads it into a fresh store.
inline bool installStripProfile()
{
    // Dropped before the copy, so that instance() below does not go on with what an earlier test
    // had loaded.
    KXProfileManager::release();
    const QString target = Utilities::getKexoraProfilePath() + QLatin1Char('/') + profileId;
    if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("touchstrip/") + profileId), target, true))
        return false;
    return KXProfileManager::instance()->loadProfile(profileId).isValid();
}

inline QJsonObject manifestOnDisk()
{
    // A manifest that does not parse gives an empty object, and the readers built on this one then
    // return empty results instead of failing.
    return QJsonDocument::fromJson(KXTest::readFile(profileFolder() + QStringLiteral("/manifest.json"))).object();
}

inline QJsonObject storedStrip()
{
    return manifestOnDisk().value(QStringLiteral("Actions")).toObject().value(QStringLiteral("touchbar")).toObject();
}

inline QJsonArray storedItems()
{
    return storedStrip().value(QStringLiteral("Actions")).toArray();
}

// An item without an ActionID still adds an empty string, so positions match those of storedItems.
inline QStringList storedItemIds()
{
    QStringList ids;
    for (const QJsonValue &item : storedItems())
        ids.append(item.toObject().value(QStringLiteral("ActionID")).toString());
    return ids;
}

// Needs installStripProfile to have run, and makes no updateData call of its own.
inline void showProfile(KXActionTouchBarWidget &strip)
{
    strip.setDeviceUUID(modelKey);
    strip.setCurrentMainProfileName(profileId);
    strip.setCurrentMainProfilePath(profileFolder());
}

// A drag from the action list as the catalogue makes it.
inline QMimeData *actionDrag(const QJsonObject &manifestAction, const QString &pluginName = QString())
{
    // Has no parent, so the caller must delete it or pass it to an owner.
    auto *mime = new QMimeData;
    mime->setObjectName(QStringLiteral("kxAction"));
    mime->setProperty("kxActionData", manifestAction);
    mime->setProperty("kxPluginName", pluginName);
    return mime;
}

// Stand-ins for the halves of the key cell and the services the strip asks for, recording what
// the strip asked.
class FakeServices : public StripItemCells
{
public:
    QList<KXActionCanvasLabel *> keyDowns;
    QList<KXActionCanvasLabel *> keyUps;
    QList<QPair<KXActionCanvasLabel *, QJsonObject>> settingsSent;
    QHash<QString, QJsonObject> builtInPlugins;
    int profileCount = 2;

    // Creating the object registers nothing; the strip can reach it only after this call.
    void install() { KXServices::provide<StripItemCells>(this); }

    ~FakeServices() override
    {
        KXServices::withdraw<StripItemCells>(this);
        KXCellServicesStandIn::provideWhereMissing();
    }

    // Every item shows one solid colour, taken from its first state's title.
    QImage composedImage(KXActionCanvasLabel *item) override
    {
        QImage image(item->size() * 2, QImage::Format_ARGB32);
        const QString title = item->record().getTitle(0);
        // Equal titles give equal colours: a hash of 725 gives hue 5. Untitled items are gray,
        // which no fully saturated hue can match.
        image.fill(title.isEmpty() ? QColor(Qt::gray) : QColor::fromHsv(qHash(title) % 360, 255, 255));
        return image;
    }
    void setPressedLook(KXActionCanvasLabel *item, bool down) override { item->runner().onKeyDown(down); }
    void keyDown(KXActionCanvasLabel *item) override { keyDowns.append(item); }
    void keyUp(KXActionCanvasLabel *item) override { keyUps.append(item); }
    void setPluginFilePath(KXActionCanvasLabel *, const QString &) override {}
    void sendSettingsToPlugin(KXActionCanvasLabel *item) override
    {
        // Holds the settings as they were at this call; later changes to the item do not reach the
        // entry.
        settingsSent.append({item, item->record().getActionData().Settings});
    }
    QHash<QString, QJsonObject> privatePluginsData() override { return builtInPlugins; }
    int deviceProfileCount(const QString &, const QString &) override { return profileCount; }
    bool takesDrops() const override { return true; }
    // The cell's own drop handling: the record from the drag, placed and stored at the grid
    // place of the cell's location.
    void dropOnItem(KXActionCanvasLabel *item, QDropEvent *event) override
    {
        ActionData record(event->mimeData()->property("kxActionData").toJsonObject());
        // A new id for each drop, so that dropping the same action twice does not store two
        // records under one id.
        record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
        // Must come before the insert, which reads the profile and the record back from the item.
        item->setActionData(record, false);
        KXProfileManager::instance()->onInsertAction(item->record().getCurrentProfileName(),
                                                     item->record().getCurrentProfilePath(),
                                                     item->record().getActionData());
        event->acceptProposedAction();
    }
    // The cell's keyboard copy, in the clipboard format of actions.
    void copyRecords(KXActionCanvasLabel *item, QList<QMimeData *> *records) override
    {
        auto *record = new QMimeData;
        record->setObjectName(QStringLiteral("kxCopyAction"));
        record->setProperty("kxActionData", Utilities::getActionDataObject(item->record().getActionData()));
        const QJsonArray states = item->record().getActionData().States;
        for (int i = 0; i < states.size(); ++i) {
            const QString path = KXCellRecord::imagesFilePath(item->record().getCurrentProfilePath(),
                                                              states.at(i).toObject().value("Image").toString());
            // The property name ends in the state's index, and states without an image file are
            // skipped: a picture on the second state alone sets only the name ending in 1.
            if (!path.isEmpty() && QFileInfo(path).isFile())
                record->setProperty(("kxActionCustomImageFilePath" + QString::number(i)).toUtf8(), path);
        }
        records->append(record);
    }
};

// The canvas's route of the strip events of a device in strip mode.
inline void canvasRoute(KXActionTouchBarWidget &strip, int code, int x)
{
    switch (code) {
    case TouchStripGestures::Slid: strip.setCoreX(x); break;
    case TouchStripGestures::TouchBegan: strip.getTouchbarLoactionFromX(x); break;
    case TouchStripGestures::ItemPressed: strip.performActionKeyDownItem(strip.getTouchbarLoactionFromX(x)); break;
    case TouchStripGestures::ItemReleased: strip.performActionKeyUpItem(strip.getTouchbarLoactionFromX(x)); break;
    default: break;
    }
}

// Strip reports as a device sends them.
inline QByteArray touchReport(int state, int position)
{
    // The length is given because the text holds zero bytes. The state is at byte 10 and the
    // position at bytes 11 and 12, high byte first: 300 is sent as 0x01, 0x2C.
    QByteArray report("ACK\0\0OK", 7);
    report.append(QByteArray(3, '\0'));
    report.append(char(state));
    report.append(char((position >> 8) & 0xFF));
    report.append(char(position & 0xFF));
    return report;
}

inline QByteArray slideReport(int position)
{
    // Without a state byte the position moves up to bytes 10 and 11; the closing zero keeps the
    // length at 13, as in touchReport.
    QByteArray report("ACK\0ARX", 7);
    report.append(QByteArray(3, '\0'));
    report.append(char((position >> 8) & 0xFF));
    report.append(char(position & 0xFF));
    report.append('\0');
    return report;
}

// The device x of the middle of an item.
inline int deviceXOf(const KXActionCanvasLabel *item)
{
    // Twice the middle in widget coordinates, plus 24: an item at x 50 and 60 wide has its middle
    // at 80, which gives 184.
    return 24 + 2 * item->x() + item->width();
}

} // namespace StripTest
