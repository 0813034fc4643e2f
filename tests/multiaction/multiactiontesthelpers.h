#pragma once

#include "../cell/celledittesthelpers.h"

#include "cell/actiondragdata.h"
#include "multiaction/multiactionsteps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QStringList>
#include <QTest>

// A multi-action cell on the fixture's main page (at 2,0 of a keypad model) whose steps the
// editor works on, and the records the editor reads and writes.
namespace MultiActionTest {

using namespace CellEditTest;

inline const QString kHotkey = QStringLiteral("com.brenwick.kexora.system.hotkey");
inline const QString kWebsite = QStringLiteral("com.brenwick.kexora.system.website");
inline const QString kText = QStringLiteral("com.brenwick.kexora.system.text");

// A stored step, told apart by its name.
inline QJsonObject step(const QString &name, const QString &uuid = QStringLiteral("com.brenwick.kexora.system.hotkey"),
                        const QJsonObject &settings = QJsonObject())
{
    return QJsonObject{
        {"ActionID", "id-" + name}, {"Name", name}, {"UUID", uuid},
        {"Settings", settings},     {"State", 0},   {"States", QJsonArray{QJsonObject{{"Title", "T-" + name}}}}};
}

// The cell at 2,0 holding a multi-action of `kind` with these steps, stored in the page.
inline std::unique_ptr<KXActionCanvasLabel> multiActionCell(KXDevice *device, const QString &kind,
                                                            const QJsonArray &steps,
                                                            const QJsonObject &settings = QJsonObject(),
                                                            const QString &controller = QStringLiteral("Keypad"))
{
    auto cell = std::make_unique<KXActionCanvasLabel>(device);
    cell->record().setLocation(locationOf(2, 0));
    cell->record().setController(controller);
    showMainPage(*cell);
    ActionData record;
    record.UUID = kind;
    record.Name = QStringLiteral("Multi");
    record.ActionID = QStringLiteral("multi-id");
    record.Settings = settings;
    record.Controller = controller;
    record.States = QJsonArray{QJsonObject{{"Image", ""}}};
    cell->setActionData(record, false);
    cell->record().setMultiActionData(steps);
    return cell;
}

// The steps as the page stores them.
inline QJsonArray storedSteps()
{
    return storedAction(mainFolder(), QStringLiteral("2,0")).value(QStringLiteral("Actions")).toArray();
}

inline QJsonObject storedSettings()
{
    return storedAction(mainFolder(), QStringLiteral("2,0")).value(QStringLiteral("Settings")).toObject();
}

// The "Name" of every stored step, in order.
inline QStringList storedNames()
{
    QStringList names;
    for (const QJsonValue &value : storedSteps())
        names << value.toObject().value(QStringLiteral("Name")).toString();
    return names;
}

// A catalogue drag of one action of a plugin folder.
inline QMimeData *catalogueDrag(const QJsonObject &action, const QJsonObject &manifest = QJsonObject(),
                                const QString &pluginsRoot = QStringLiteral("/plugins"),
                                const QString &pluginName = QStringLiteral("com.example.tool.kxPlugin"))
{
    ActionDragData::CatalogueEntry entry;
    entry.action = action;
    entry.manifest = manifest;
    entry.pluginsRoot = pluginsRoot;
    entry.pluginName = pluginName;
    return ActionDragData::createCatalogueMimeData(entry);
}

// The events of a real double click: press, release, press, double click, release.
inline void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace MultiActionTest
