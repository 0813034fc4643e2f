#pragma once

// Fixture cells for the inspector's tests: a cell showing the fixture profile's main page with
// an action placed at "1,2", whose stored settings the tests read back from the page manifest.

#include "../cell/celltesthelpers.h"

#include "inspector/kxinspectorform.h"

#include <QJsonArray>

namespace InspectorTest {

inline const QString coordinates = QStringLiteral("1,2");

inline QString builtIn(const char *name)
{
    return QStringLiteral("com.brenwick.kexora.") + QLatin1String(name);
}

inline QJsonObject stateWithTitle(const QString &title)
{
    return QJsonObject{{"Title", title}, {"Image", ""}};
}

// Places the action in the cell (or in a record alone) and stores it, as a drop would.
inline void place(KXCellRecord &cellRecord, const QString &uuid, const QJsonObject &settings,
                  const QString &controller = QStringLiteral("Keypad"),
                  const QJsonArray &states = QJsonArray{stateWithTitle(QStringLiteral("T"))},
                  const QJsonArray &steps = QJsonArray())
{
    CellTest::showMainPage(cellRecord);
    cellRecord.setController(controller);
    ActionData record = cellRecord.getActionData();
    record.UUID = uuid;
    record.Name = QStringLiteral("Fixture");
    record.coordinates = coordinates;
    record.ActionID = QStringLiteral("11111111-2222-3333-4444-555555555555");
    record.Settings = settings;
    record.States = states;
    record.State = 0;
    record.Actions = steps;
    record.Controller = controller;
    record.UserTitleEnabled = true;
    cellRecord.setActionData(record);
    cellRecord.setSettings(settings);
}
inline void place(KXActionCanvasLabel &cell, const QString &uuid, const QJsonObject &settings,
                  const QString &controller = QStringLiteral("Keypad"),
                  const QJsonArray &states = QJsonArray{stateWithTitle(QStringLiteral("T"))},
                  const QJsonArray &steps = QJsonArray())
{
    place(cell.record(), uuid, settings, controller, states, steps);
}

inline QJsonObject stored()
{
    return CellTest::storedAction(CellTest::mainFolder(), coordinates);
}

inline QJsonObject storedSettings()
{
    return stored().value("Settings").toObject();
}

inline QByteArray manifestBytes()
{
    return KXTest::readFile(CellTest::mainFolder() + QStringLiteral("/manifest.json"));
}

// A form of our own for a made-up action kind: records what the panel asks of it.
class ProbeForm : public KXInspectorForm
{
public:
    using KXInspectorForm::KXInspectorForm;
    void fill(KXActionCanvasLabel *cell, int itemIndex) override
    {
        bind(cell, itemIndex);
        fills.append(itemIndex);
    }
    QList<int> fills;
};

inline const QString probeKind = QStringLiteral("com.example.inspectortest.probe");

} // namespace InspectorTest
