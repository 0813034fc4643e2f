#pragma once

// The device side of running key actions: the command packets of hardware hotkeys, consumer
// keys, keyboard sleep, lights and layout, a view's suspension of actions and its keyboard
// light copy, provided once and kept (they hold no state); and what the cells' runners ask for
// multi-action steps, knob hotkeys, hardware key reports and item runs, which run only between
// install and uninstall. The window installs them with its canvas; tests that run actions
// against devices install them too.
namespace DeviceExecutionServices {

void install();
void uninstall();
// Provides the runners' half once, for the program's whole run (the assembly does).
void provideCellRunning();

} // namespace DeviceExecutionServices
