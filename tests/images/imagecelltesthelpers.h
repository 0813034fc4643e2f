/*
 * Sets up a key cell with a single action on the fixture's page, so that image tests can change
 * its picture and read back what the record or the Images folder then holds. The constructor
 * writes the whole action record once, stepItem supplies entries for its Actions list, and
 * pictureFile supplies files to load.
 */
#pragma once

#include "../cell/celltesthelpers.h"

#include "imagestesthelpers.h"

#include "images/kxactionpropertyinspectorlabel.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ImagesTest {

// A key cell of a model on the fixture's main page holding one action, ready for the icon well.
struct CellOnPage
{
    // Declared before the cell, which is built on its address: members are destroyed in reverse
    // order, so the cell goes first.
    KXDevice device;
    std::unique_ptr<KXActionCanvasLabel> cell;

    CellOnPage(const QString &model, const QString &controller,
               const QString &uuid = QStringLiteral("com.example.plugin.action"),
               const QJsonArray &items = QJsonArray())
    {
        device.setCurrentDeviceUUID(model);
        cell = std::make_unique<KXActionCanvasLabel>(&device);
        cell->record().setController(controller);
        CellTest::showMainPage(*cell);
        ActionData record = cell->record().getActionData();
        record.UUID = uuid;
        record.ActionID = QStringLiteral("abababab-cdcd-efef-abab-cdcdcdcdcdcd");
        record.coordinates = QStringLiteral("4,2");
        // One state with an empty picture, so that State 0 has an entry to point at.
        record.States = QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}}};
        record.State = 0;
        record.Actions = items;
        cell->record().setActionData(record);
    }

    QString stateImage() const
    {
        return cell->record().getActionData().States.at(0).toObject().value("Image").toString();
    }
    // A missing item or state also reads as an empty string, because Qt's JSON lookups return
    // undefined values instead of failing.
    QString itemImage(int item) const
    {
        return cell->record()
            .getActionData()
            .Actions.at(item)
            .toObject()
            .value("States")
            .toArray()
            .at(0)
            .toObject()
            .value("Image")
            .toString();
    }
    static QString imagesFolder() { return CellTest::mainFolder() + QStringLiteral("/Images"); }
    // A null image means that no readable file has that name.
    static QImage stored(const QString &name) { return QImage(imagesFolder() + QLatin1Char('/') + name); }
};

inline QJsonObject stepItem()
{
    return QJsonObject{{"UUID", "com.example.plugin.step"},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{{"Image", QString()}}}},
                       {"Settings", QJsonObject()}};
}

// Writes a picture file into the test's home and returns its path.
inline QString pictureFile(const QString &name, const QImage &image)
{
    const QString path = KXTest::homeDir() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path) ? path : QString();
}

} // namespace ImagesTest
