#pragma once

// The device side of running key actions: the command packets of hardware hotkeys, consumer
// keys, keyboard sleep, lights and layout, a view's suspension of actions and its keyboard
// light copy, provided once and kept (they hold no state); and the cells' hooks for multi-action
// steps, knob hotkeys and item runs, which uninstall takes back. The window installs them with
// its canvas; tests that run actions against devices install them too.
namespace DeviceExecutionServices {

void install();
void uninstall();

} // namespace DeviceExecutionServices
