#pragma once

#include "kxtestenv.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "profile/actiondata.h"
#include "common/utilities_paths.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/touchstripgestures.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

// Reaches the pressed look of a cell, which only the cell's execution half sets.
struct KXActionCanvasLabelTestAccess
{
    static void setOnKeyDown(KXActionCanvasLabel &cell, bool down) { cell.runner().isOnKeyDown = down; }
};

namespace StripTest {

inline const QString profileId = QStringLiteral("SSSS1111-TT22-UU33-VV44-WWWWWW888888.kxProfile");
inline const QString modelKey = QStringLiteral("Zatrek77Pro");

inline QString profileFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + profileId);
}

// Copies the strip fixture profile into the profile root and loads it into a fresh store.
inline bool installStripProfile()
{
    KXProfileManager::release();
    const QString target = Utilities::getKexoraProfilePath() + QLatin1Char('/') + profileId;
    if (!Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("touchstrip/") + profileId), target, true))
        return false;
    return KXProfileManager::instance()->loadProfile(profileId).isValid();
}

inline QJsonObject manifestOnDisk()
{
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

inline QStringList storedItemIds()
{
    QStringList ids;
    for (const QJsonValue &item : storedItems())
        ids.append(item.toObject().value(QStringLiteral("ActionID")).toString());
    return ids;
}

inline void showProfile(KXActionTouchBarWidget &strip)
{
    strip.setDeviceUUID(modelKey);
    strip.setCurrentMainProfileName(profileId);
    strip.setCurrentMainProfilePath(profileFolder());
}

// A drag from the action list as the catalogue makes it.
inline QMimeData *actionDrag(const QJsonObject &manifestAction, const QString &pluginName = QString())
{
    auto *mime = new QMimeData;
    mime->setObjectName(QStringLiteral("kxAction"));
    mime->setProperty("kxActionData", manifestAction);
    mime->setProperty("kxPluginName", pluginName);
    return mime;
}

// Stand-ins for the halves of the key cell and the services the strip asks for, recording what
// the strip asked.
struct FakeServices
{
    QList<KXActionCanvasLabel *> keyDowns;
    QList<KXActionCanvasLabel *> keyUps;
    QList<QPair<KXActionCanvasLabel *, QJsonObject>> settingsSent;
    QHash<QString, QJsonObject> builtInPlugins;
    int profileCount = 2;

    void install()
    {
        KXActionTouchBarWidget::ItemServices services;
        // Every item shows one solid colour, taken from its first state's title.
        services.composedImage = [](KXActionCanvasLabel *item) {
            QImage image(item->size() * 2, QImage::Format_ARGB32);
            const QString title = item->record().getTitle(0);
            image.fill(title.isEmpty() ? QColor(Qt::gray) : QColor::fromHsv(qHash(title) % 360, 255, 255));
            return image;
        };
        services.setPressedLook = [](KXActionCanvasLabel *item, bool down) {
            KXActionCanvasLabelTestAccess::setOnKeyDown(*item, down);
        };
        services.keyDown = [this](KXActionCanvasLabel *item) { keyDowns.append(item); };
        services.keyUp = [this](KXActionCanvasLabel *item) { keyUps.append(item); };
        services.sendSettingsToPlugin = [this](KXActionCanvasLabel *item) {
            settingsSent.append({item, item->record().getActionData().Settings});
        };
        services.privatePluginsData = [this] { return builtInPlugins; };
        services.currentDeviceProfileCount = [this] { return profileCount; };
        // The cell's own drop handling: the record from the drag, placed and stored at the grid
        // place of the cell's location.
        services.dropOnItem = [](KXActionCanvasLabel *item, QDropEvent *event) {
            ActionData record(event->mimeData()->property("kxActionData").toJsonObject());
            record.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
            item->setActionData(record, false);
            KXProfileManager::instance()->onInsertAction(item->record().getCurrentProfileName(),
                                                         item->record().getCurrentProfilePath(),
                                                         item->record().getActionData());
            event->acceptProposedAction();
        };
        // The cell's keyboard copy, in the clipboard format of actions.
        services.copyRecords = [](KXActionCanvasLabel *item, QList<QMimeData *> *records) {
            auto *record = new QMimeData;
            record->setObjectName(QStringLiteral("kxCopyAction"));
            record->setProperty("kxActionData", Utilities::getActionDataObject(item->record().getActionData()));
            const QJsonArray states = item->record().getActionData().States;
            for (int i = 0; i < states.size(); ++i) {
                const QString path = KXCellRecord::imagesFilePath(
                    item->record().getCurrentProfilePath(), states.at(i).toObject().value("Image").toString());
                if (!path.isEmpty() && QFileInfo(path).isFile())
                    record->setProperty(("kxActionCustomImageFilePath" + QString::number(i)).toUtf8(), path);
            }
            records->append(record);
        };
        KXActionTouchBarWidget::setItemServices(services);
    }

    ~FakeServices() { KXActionTouchBarWidget::setItemServices(KXActionTouchBarWidget::ItemServices()); }
};

// The canvas's route of the strip events of a device in strip mode.
inline void canvasRoute(KXActionTouchBarWidget &strip, int code, int x)
{
    switch (code) {
    case TouchStripGestures::Slid:
        strip.setCoreX(x);
        break;
    case TouchStripGestures::TouchBegan:
        strip.getTouchbarLoactionFromX(x);
        break;
    case TouchStripGestures::ItemPressed:
        strip.performActionKeyDownItem(strip.getTouchbarLoactionFromX(x));
        break;
    case TouchStripGestures::ItemReleased:
        strip.performActionKeyUpItem(strip.getTouchbarLoactionFromX(x));
        break;
    default:
        break;
    }
}

// Strip reports as a device sends them.
inline QByteArray touchReport(int state, int position)
{
    QByteArray report("ACK\0\0OK", 7);
    report.append(QByteArray(3, '\0'));
    report.append(char(state));
    report.append(char((position >> 8) & 0xFF));
    report.append(char(position & 0xFF));
    return report;
}

inline QByteArray slideReport(int position)
{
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
    return 24 + 2 * item->x() + item->width();
}

} // namespace StripTest
