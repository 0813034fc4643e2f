#pragma once

#include <QList>
#include <QString>

#include <functional>

// What the library needs to know about a device model, supplied by the application at
// start-up (its model tables) and by tests (a fake). The library itself holds no model table.
struct KXModelInfo
{
    bool known = false; // false: the model key is not one the application knows
    int vendorId = 0;
    int productId = 0;
    int usagePage = -1; // -1: the model has no HID facts of its own
    int usage = -1;
    int reportId = 0;
    int packetSize = 0; // 0: not known
    // The keypad reports a key once when it is pressed, nothing when it comes up.
    bool reportsPressOnly = false;
    // Why the application could never connect a keypad of this model (ids no USB device can
    // report, ids that name another model, a model this build does not support); empty when
    // it can. The keypad lists a user gives refuse such a model with this reason.
    QString refusal;
    // The press codes of the model's knobs, knob 1 first (left to right, a column top to
    // bottom); empty when the model has none or they are not known.
    QList<int> knobPressCodes;
    // A touch strip: its width in device pixels (0: no strip), and whether it also reports a
    // tap under each of its four knobs and a swipe as key codes.
    int stripWidth = 0;
    bool stripKeyCodes = false;
    // The locations of the model's keys and other cells, ascending; empty when they are not
    // known (then any location is taken as the model's).
    QList<int> keyLocations;
};

namespace KXModelFacts {

using InfoProvider = std::function<KXModelInfo(const QString &modelKey)>;
// The location of the key that a reported key code stands for on the model.
using KeyMapProvider = std::function<int(const QString &modelKey, int keyCode)>;

// Thread-safe; an empty function removes the provider.
void setInfoProvider(InfoProvider provider);
void setKeyMapProvider(KeyMapProvider provider);

// Without a provider every model is unknown.
KXModelInfo info(const QString &modelKey);
// Without a provider a key code stands for the location of the same number.
int softwareLocation(const QString &modelKey, int keyCode);
// The first key code 0..255 that stands for the location; -1 when none does.
int keyCodeForLocation(const QString &modelKey, int location);

} // namespace KXModelFacts
