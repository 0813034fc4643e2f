#pragma once

// Gives the device library the facts of the application's model tables: USB ids, HID usage,
// packet size and key map of every model key. Installed before main runs; install() puts them
// back after a test replaced them.
namespace DeviceModelFacts {
void install();
} // namespace DeviceModelFacts
