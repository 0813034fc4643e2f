#pragma once

class QWidget;

// The screen-region recording tool a cell opens from its motion settings. The tool lives in the
// background layer, above the cell; that layer hands over its opener here before main runs.
namespace RegionCaptureTool {

using Opener = void (*)(QWidget *deviceView, bool keyArea);

void setOpener(Opener opener);
// Opens the tool over the device view; false when no opener was handed over.
bool open(QWidget *deviceView, bool keyArea);

} // namespace RegionCaptureTool
