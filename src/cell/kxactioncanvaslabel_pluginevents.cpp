/*
 * Relays cell events to the plugin server and reads values out of the settings held by a cell's
 * record. The relays look up the server on each call and do nothing when the lookup gives null, so
 * the cell needs no server to exist. The mouse getters read the subject settings afresh each time
 * and keep no copy, so a changed setting shows at the next read.
 */
#include "cell/kxactioncanvaslabel.h"

#include "cell/cellpluginsystem.h"

#include "common/utilities_language.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"

#include <QFileInfo>

// The plugin system as the cell reaches it, and the readers of the settings its plugin events
// carry; the events themselves are the runner's (cellrunner_pluginevents.cpp).

namespace {

// The kinds that isSupportGetWebIcon() turns down. It compares whole UUIDs, so a longer UUID that
// merely starts with one of these is not caught.
const QString kKnobOperatingGroup = QStringLiteral("com.brenwick.kexora.system.KnobOperatingGroup");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QString kRandom = QStringLiteral("com.brenwick.kexora.multiactions.random");

} // namespace

void PluginServerCells::willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                      const QJsonObject &settings, int column, int row, int state,
                                      bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    // Without a server the event is dropped, not queued for later.
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->willDisappear(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                              serialNumber);
}

// Takes the same arguments in the same order as willDisappear(). Column, row and state are all
// int, so a swapped pair would compile unnoticed.
void PluginServerCells::deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                                     const QJsonObject &settings, int column, int row, int state,
                                     bool isInMultiAction, const QString &controller, const QString &serialNumber)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->deleteAction(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                             serialNumber);
}

void PluginServerCells::propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                                      const QString &modelKey, const QString &serialNumber)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->propertyInspectorDidDisappear(uuid, context, modelKey, serialNumber);
}

bool PluginServerCells::isPluginActionConnected(const QString &uuid)
{
    const KXPluginServer *server = KXPluginServer::existingInstance();
    // The null test comes first, so without a server the action counts as not connected.
    return server && server->getPluginActionUUIDIsConnected(uuid);
}

QJsonObject KXActionCanvasLabel::getSettings() const
{
    return record().subjectSettings();
}

bool KXActionCanvasLabel::haveAction() const
{
    return !record().actionData.UUID.isEmpty();
}

bool KXActionCanvasLabel::isSupportGetWebIcon() const
{
    const QString &uuid = record().actionData.UUID;
    return !(uuid.isEmpty() || uuid == kRoutine || uuid == kRandom || uuid == kKnobOperatingGroup);
}

void KXActionCanvasLabel::setPluginFilePath(const QString &path)
{
    // setActionData() later overwrites this with the path it finds for the action's UUID, except
    // on the hidden settings cell, where it returns before the lookup.
    record().pluginFilePath = path;
}

// ---- Appearing, titles and the inspector -----------------------------------------------------------

void KXActionCanvasLabel::setPropertyInspectorContext(const QString &context)
{
    // Runs before the assignment, so the cell still holds the old context during the call. It runs
    // for a non-empty old context even when the new one is equal to it.
    if (!propertyInspectorContext.isEmpty())
        runner().propertyInspectorDidDisappear();
    propertyInspectorContext = context;
}

QString KXActionCanvasLabel::getPropertyInspectorContext() const
{
    return propertyInspectorContext;
}

// ---- Input events -----------------------------------------------------------------------------------

// ---- Dial events ------------------------------------------------------------------------------------

// ---- Plugin payloads to the device --------------------------------------------------------------------

// ---- Per-kind settings ------------------------------------------------------------------------------

int KXActionCanvasLabel::getMouseEventActionEventIndex() const
{
    // Here -1 stands for a missing key and for a value that is not a whole number: 2 reads as 2,
    // while 2.5 and the text "2" read as -1.
    return record().subjectSettings().value(QLatin1String("mouseEventIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionButtonIndex() const
{
    return record().subjectSettings().value(QLatin1String("mouseButtonIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseRadioButtonIndex() const
{
    return record().subjectSettings().value(QLatin1String("mouseRadioButtonIndex")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionXCoordinate() const
{
    // A stored -1 looks the same as a missing coordinate, so a caller cannot tell them apart.
    return record().subjectSettings().value(QLatin1String("xCoordinate")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionYCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("yCoordinate")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionDestXCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("xCoordinateDest")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionDestYCoordinate() const
{
    return record().subjectSettings().value(QLatin1String("yCoordinateDest")).toInt(-1);
}

int KXActionCanvasLabel::getMouseEventActionAmountOfWheelMovement() const
{
    // Falls back to 0, no movement, where the other mouse getters here give -1.
    return record().subjectSettings().value(QLatin1String("amountOfWheelMovement")).toInt(0);
}
