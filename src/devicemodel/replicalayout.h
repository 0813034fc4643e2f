#pragma once

#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>

#include <QPoint>

#include <functional>
#include <optional>

// The rules behind the on-screen replica of a device, free of widgets: which layout a model key
// gets, and which cells that layout holds (location, controller, size, where each sits) in the
// order the device view keeps its cells. The device view builds its widgets from these plans, and
// tests read them without a view or a device.
namespace ReplicaLayout {

// The replica layouts. Every model key gets exactly one (None when no rule takes it).
enum class Family {
    None,
    // Plain key grids, some with extra keys or a column of small screens.
    Xustor338,
    Kvegev534,
    Xustor338S,
    Vavral471_1,
    Trobex47,
    Vubril233,
    VubrilDash233, // "Vubril-233"
    Nuvram142,
    Bajem90Mini,
    // Keys laid over one screen.
    Bajem90,
    Feflev961,
    // Keys with knobs.
    Krezek7,
    Mequal71,
    Drijom52,
    // Keys, knob screens that double as a touch strip, knobs.
    Zatrek77,
    // Keyboards.
    Yiflan8Pro,
    Xudrak,
    // Keys between knob screens, with a row of scene buttons.
    KvasalVralo88,
    // Keys with screen-saver and GIF modes.
    Vipel107,
    Type13,
};

// The family of a model key: the first rule of the dispatch order that holds. Keys compare exactly
// (letter case, trailing blanks and the en dash count). The first form reads the model's hardware
// family from the device datasheet; the second takes it as given.
Family familyOf(const QString &modelKey);
Family familyOf(const QString &modelKey, int originType);

// The name of a family as tests and logs show it.
QString familyName(Family family);

// Whether the layout stores the direction given to it in the view.
bool recordsDisplayDirection(Family family);

// How a family's replica is built: the families of one form share one plan here and one builder
// in the view.
enum class Form {
    None,             // no cells: the view stays a page and connection shell
    KeyGrid,          // a grid of keys, some with extra keys or small screens
    ScreenBehindKeys, // keys laid over one screen
    Krezek7,
    Mequal71,
    Drijom52,
    TouchStrip,
    Yiflan8Pro,
    Xudrak,
    SceneButtons,
    Vipel107,
    Type13,
};
Form formOf(Family family);

// The strip models whose replica hides its slide buttons and the blank beside them.
bool hidesStripSlideButtons(const QString &modelKey);

// The two Krezek7 scene models (ModelGroups::isKrezek7SceneModel) whose scene buttons are plain
// styled labels.
bool isKrezek7LabelSceneModel(const QString &modelKey);

// Where a cell sits in its replica.
enum class Group {
    KeyGrid,     // the main key grid (row, column)
    ExtraRow,    // a row of extra keys under the grid (column = position)
    ScreenPanel, // the panel of small secondary screens (column = position)
    LeftPanel,   // the left column of knob screens beside the keys (row)
    RightPanel,  // the right column of knob screens (row)
    KnobStrip,   // the strip of knob screens or small screens (column = position)
    Knob,        // a knob cell inside its knob (column = knob position)
    ButtonRow,   // the row of scene buttons (column = position)
    KeyPanelA,   // the keyboard's three key panels (row, column)
    KeyPanelB,
    KeyPanelC,
    KnobRowKeys, // the keys under the keyboard's knob screen (column = position)
};

// One cell of a replica.
struct PlannedCell
{
    int location = -1;
    int softwareIndex = -1; // the index the location was mapped from; -1 for a fixed location
    QString controller;     // "Keypad", "Knob", "Information" or "btn"
    QSize size;
    Group group = Group::KeyGrid;
    int row = 0;
    int column = 0;
    QString objectName;     // empty: none
    int keySliceGap = -1;   // pixels between keys when slicing a whole-screen picture
    int stripSliceGap = -1; // the same for a strip of knob screens
    bool sendsImage = true; // false: the cell never sends its picture to the device
    bool acceptsDrops = true;

    bool operator==(const PlannedCell &other) const;
};

// The cells of one replica in the order the view lists them, with its key-grid geometry.
struct Plan
{
    Family family = Family::None;
    Form form = Form::None;
    bool recordsDirection = false;
    int gridRows = 0;
    int gridColumns = 0;
    int gridSpacing = 0;
    QList<PlannedCell> cells;
};

// Maps a software index to the device's key location for the model.
using LocationMapper = std::function<int(int softwareIndex)>;

// The plan of a model key, locations from the model's key table.
Plan plan(const QString &modelKey);
// The plan of a family for a model key, with the given mapping (tests pass their own).
Plan plan(Family family, const QString &modelKey, const LocationMapper &mapLocation);

// The cell of the model's replica that shows the key a profile keeps at `coordinates` (column
// and row of the model's key table, which for many models are not where the key sits on the
// replica), or nothing when the replica has no cell there.
std::optional<PlannedCell> cellShowing(const QString &modelKey, QPoint coordinates);

// The number of page buttons the page bar starts with: the size of the "Pages" array of the
// profile's pages object, 1 when that is missing or empty; always 6 in the "VRIHO" edition.
int pageButtonCount(const QJsonObject &pages, const QString &editionId);

// ---- Direction buttons of the Vipel107 replica ---------------------------------------------------

enum class DirectionHighlight { None, Left, Right };

struct DirectionStart
{
    DirectionHighlight highlight = DirectionHighlight::None;
    bool sendLeftAndStore = false; // send the left direction to the device and store 0
};

// What a new replica does with the stored "Direction": nothing stored and the device open sends
// and stores left; nothing stored and the device closed does nothing; 1 highlights right, 0 left,
// anything else nothing.
DirectionStart directionAtStart(bool stored, int value, bool deviceOpen);

// ---- Keyboard picture of the Yiflan8Pro replica --------------------------------------------------

// The wide picture of a key layout (0 US, 1 Japanese, 2 European) for Windows or Mac; empty for
// another layout.
QString wideKeyboardPicture(int layoutIndex, bool windows);
// The layout the wide picture takes: for a layout of 0 to 2, 0 when the selected device is
// "Yiflan8ProUS" and 2 when it is "Yiflan8ProEU"; any other case keeps it.
int wideKeyboardLayout(int layoutIndex, const QString &selectedDevice);

} // namespace ReplicaLayout
