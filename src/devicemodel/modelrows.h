#pragma once

#include "devicemodel/modelkeytables.h"

#include <QtGlobal>

// One row per device model: the key it answers to, the table of each kind that holds it and the
// groups it belongs to. The per-fact model lists are derived from these rows, so a model key is
// written once; a list that must keep an order of its own (the capability lists, the names of the
// profile settings groups) keeps its own table.
namespace KXModelTables {

// The groups the behaviour branches on, as flags of a row.
enum ModelGroup : quint64 {
    Supported = 1ull << 0,         // the application supports it (the supported-devices list)
    Vipel107 = 1ull << 1,          // the Tonfov62 controllers, the Vipel107 screen keypads and FovkerLikye12
    Yiflan8Pro = 1ull << 2,        // the keyboards
    KnobCells = 1ull << 3,         // a five-by-three grid with three knob cells beside the keys (locations 16 to 18)
    PngCandidate = 1ull << 4,      // key images may be sent as PNG (family 10 too)
    Fezud317 = 1ull << 5,          // key brightness stepped without limits
    KnobVolumeCycle = 1ull << 6,   // the media knob answers fast turning with direct volume changes
    Zatrek77KnobImage = 1ull << 7, // the plain Zatrek77 models whose knob cells show images
    Krezek7 = 1ull << 8,           // three key rows beside a large and two small knobs
    Krezek7Scene = 1ull << 9,      // two key rows and three scene buttons under them
    Sorzu9 = 1ull << 10,           // a secondary screen
    Tonfov62 = 1ull << 11,         // the two controllers
    Vifek590 = 1ull << 12,         // later three-mode models with the left/right page switch shown
    Vikel22 = 1ull << 13,          // later three-mode models with the left/right page switch hidden
    AlwaysCommit = 1ull << 14,     // the view commits the display after every refresh (beside whole groups)
    Theme = 1ull << 15,            // new profiles are themes
    NoClear = 1ull << 16,          // key images are kept while the profile changes
    SmallKeys16To18 = 1ull << 17,  // keys at locations 16 to 18 are composed at 80 x 80
    Zatrek77Png = 1ull << 18,      // built-in knob pictures have a "_png" variant
    PageKey = 1ull << 19,          // a key's page change shows the same picture on every page
    TwoFirmware = 1ull << 20,      // one device answering to two keys, decided by its firmware
    KeyMap = 1ull << 21,           // key input found through the model's key map
    OneShotLocation = 1ull << 22,  // one complete press per event, cell by its location
    OneShotKrezek7 = 1ull << 23,   // three knobs and three buttons, one action per event
    Krezek7Route = 1ull << 24,     // three knobs and three buttons, press and release apart; keyboards
    SingleEvent = 1ull << 25,      // one event per press: each event is a whole press
    LogoAfterUpload = 1ull << 26,  // shows its logo again after an upload (family 10 too)
    MotionGraph = 1ull << 27,      // always shows animated key images
    MotionGraphByVersion = 1ull << 28, // shows animated key images with third-generation firmware
    Updatable = 1ull << 29,            // the update tool can update its firmware
    ProfileSameName = 1ull << 30,      // keeps its profile selection under a settings group named as its key
    ReplicaXustor338 = 1ull << 31,     // the replica draws it as the five-by-three keypad
};

struct ModelRow
{
    QStringView key;
    char layout;           // key layout set 'A' .. 'K' (layoutSetX), 0 for none
    quint8 imageSize;      // image-size rule (sizeRuleN), 0 for none
    char rotation;         // image rotation group 'A' .. 'H' (rotationGroupX), 0 for none
    quint8 hid;            // HID report rule (hidRuleN), 0 for none
    quint8 packet;         // packet-size rule (packetRuleN), 0 for none
    quint8 description;    // own key-grid step of the device descriptions (1, 4, 6, 7, 11, 12, 13), 0 for none
    qint8 viewOrientation; // direction of its device view (0, 2 or 3), -1 when no list gives one
    quint64 groups;        // ModelGroup flags
};

struct ModelRowList
{
    const ModelRow *first = nullptr;
    qsizetype count = 0;
    const ModelRow *begin() const { return first; }
    const ModelRow *end() const { return first + count; }
    qsizetype size() const { return count; }
};

// In the order of the supported-devices list, then the models known only by family or by id.
ModelRowList modelRows();
// The row of a model key (compared exactly), or null.
const ModelRow *findModelRow(QStringView key);
bool isInGroup(QStringView key, quint64 group);

// The keys of the rows with one group flag, in row order.
KeyList groupModels(quint64 group);
// The keys of the rows of one key layout set, image-size rule, rotation group, HID report rule,
// packet-size rule or device-description step, in row order.
KeyList layoutModels(char layout);
KeyList imageSizeModels(int rule);
KeyList rotationModels(char group);
KeyList hidModels(int rule);
KeyList packetModels(int rule);
KeyList descriptionModels(int step);

} // namespace KXModelTables
