#pragma once

// Helpers shared by the canvas's plugin command sources; not part of the canvas interface.

#include "canvas/kxactioncanvaswidget.h"

#include <QJsonObject>
#include <QString>

class KXDeviceDisplayWidget;

namespace CanvasPluginCommands {

// A cell holds an action.
bool hasAction(const KXActionCanvasLabel *cell);

// The folder of the plugin that declares the cell's action (empty for none).
QString cellPluginFolder(const KXActionCanvasLabel *cell);

// Whether the command `sent` may act on `cell`. With a sender: the cell's action must be the
// sending plugin's own, and an inspector must be the one bound to the cell. Without a sender:
// only when `inApplication` (the call is one the application itself feeds). A refusal is logged
// with the command's name.
bool mayActOn(const PluginCommand &sent, const KXActionCanvasLabel *cell, const char *command,
              bool inApplication = false);

// Whether a command that names no cell comes with a sender; logs the refusal otherwise.
bool hasSender(const PluginCommand &sent, const char *command);

// The key of a device in the canvas's per-device tables.
QString deviceKey(const QString &modelKey, const QString &serialNumber);

} // namespace CanvasPluginCommands
