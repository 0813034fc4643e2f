#pragma once

#include "celltesthelpers.h"

#include "devicemodel/utilities_keylayout.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

// Cells of the fixture's main page on a keypad model, and the drag data that reaches them.
namespace CellEditTest {

using namespace CellTest;

inline const QString model = QStringLiteral("Xustor338V3");

// The hardware index of a cell position on the test model; -1 when the model has none.
inline int locationOf(int column, int row)
{
    for (int location = 0; location < 64; ++location) {
        if (Utilities::getCoordinatesByLocation(model, location) == QPoint(column, row))
            return location;
    }
    return -1;
}

// A cell at (column, row) of the main page holding what the page stores there.
inline std::unique_ptr<KXActionCanvasLabel> cellAt(KXDevice *device, int column, int row,
                                                   const QString &controller = QStringLiteral("Keypad"))
{
    auto cell = std::make_unique<KXActionCanvasLabel>(device);
    cell->record().setLocation(locationOf(column, row));
    cell->record().setController(controller);
    showMainPage(*cell);
    ActionData stored = KXProfileManager::instance()->onGetAction(mainId, mainFolder(), column, row);
    if (!stored.UUID.isEmpty())
        cell->setActionData(stored, false);
    return cell;
}

// A catalogue drag of an action kind.
inline std::unique_ptr<QMimeData> catalogueDrag(const QString &uuid, const QJsonArray &controllers = {})
{
    auto data = std::make_unique<QMimeData>();
    data->setObjectName(QStringLiteral("kxAction"));
    QJsonObject action{{"UUID", uuid},
                       {"Name", "Dropped"},
                       {"States", QJsonArray{QJsonObject{{"Image", "Images/x.png"}, {"FSize", "12"}}}}};
    if (!controllers.isEmpty())
        action.insert(QStringLiteral("Controllers"), controllers);
    data->setProperty("kxActionData", action);
    return data;
}

// A drag of a file from a file manager.
inline std::unique_ptr<QMimeData> fileDrag(const QString &path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(QUrl::fromLocalFile(path).toString());
    return data;
}

// A drag that started on another cell (the data is parented to it, as the cell makes it).
inline QMimeData *cellDrag(KXActionCanvasLabel *source)
{
    auto *data = new QMimeData;
    data->setParent(source);
    data->setText(QStringLiteral("kxActionCanvasLabel"));
    return data;
}

inline bool enter(KXActionCanvasLabel &cell, const QMimeData *data)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(&cell, &event);
    return event.isAccepted();
}

// Enters, and drops when the cell took the drag; true when the drop was accepted.
inline bool dragAndDrop(KXActionCanvasLabel &cell, const QMimeData *data)
{
    if (!enter(cell, data))
        return false;
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(&cell, &event);
    return event.isAccepted();
}

inline QString storedUuid(int column, int row, const QString &folder = mainFolder())
{
    return storedAction(folder, QStringLiteral("%1,%2").arg(column).arg(row)).value("UUID").toString();
}

inline bool storedAt(int column, int row, const QString &folder = mainFolder())
{
    return manifestOnDisk(folder).value("Actions").toObject().contains(QStringLiteral("%1,%2").arg(column).arg(row));
}

} // namespace CellEditTest
