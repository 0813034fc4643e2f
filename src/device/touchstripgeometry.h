#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>

// The pure rules of the touch strip: where items sit on screen, how the row becomes the image the
// device shows, how far the row scrolls and which item a touch hits. The strip widget calls them;
// they need no widget, cell or device.
//
// Two scales: on-screen (UI) pixels of the widget and its items, and device pixels, twice as many.
// An item of UI width w is rendered w x 2 wide, the 5-pixel gaps become 10 device pixels and the
// scroll offset enters the device image doubled. Touch x coordinates from the device are device
// pixels from the left edge of the device image before it is turned; the row starts 24 pixels in.
namespace TouchStripGeometry {

constexpr int ItemSpacing = 5;      // gap between items, UI pixels
constexpr int ImageMargin = 12;     // left margin of the row in the device image, UI pixels
constexpr int StripWidth = 750;     // visible row, device pixels
constexpr int ContainerWidth = 375; // the items' container, UI pixels
constexpr int ContainerHeight = 33;
constexpr int ItemHeight = 33;        // every item, UI pixels
constexpr int DefaultItemWidth = 142; // device pixels, for items without a width of their own
constexpr int DefaultWidthIndex = 3;  // its place in itemWidthList()
constexpr int GatheringWidth = 674;   // device pixels of an item while it gathers
constexpr int ReturnButtonSize = 33;  // UI pixels, square
constexpr int DeviceImageWidth = 800;
constexpr int DeviceImageHeight = 130;
constexpr int RowWidth = 2 * StripWidth; // the full row is rendered at most this wide
constexpr int RowHeight = 130;
constexpr int ItemCornerRadius = 10;                       // device pixels
constexpr int ScrollMin = -(StripWidth / 2 + ItemSpacing); // -380
constexpr int ScrollMax = 0;

// The item widths offered, in device pixels: 66, 85, 116, 142, 180, 370, 750.
const QList<int> &itemWidthList();

// An item's width in device pixels: its "touchbarWidth" setting, 142 when it has none.
int itemDeviceWidth(const QJsonObject &settings);

// One item on screen: x inside the container and width, UI pixels.
struct ItemSpan
{
    int x = 0;
    int width = 0;
};

// The x of each item when the row starts at scrollX: each item follows the previous one after
// its width and one gap.
QList<int> layoutPositions(int scrollX, const QList<int> &widths);

// The y of an item inside its container: centred, the division truncating.
int itemTop(int containerHeight, int itemHeight);

// The scroll offset after scrolling by a device-pixel distance: the larger half of delta,
// rounded away from zero, added to the offset, then kept within [ScrollMin, ScrollMax].
int scrolledOffset(int currentX, int delta);

// The index of the item whose middle 60 % holds the device x, or -1: only the middle of an item
// reacts, a touch on its outer fifths or in a gap hits nothing.
int hitTest(int deviceX, const QList<ItemSpan> &items);

// While the item at movedIndex is dragged to moved.x: the index of the first other item whose
// half the moved item's centre has entered (the right half from the centre to the right edge,
// the left half from the left edge to the centre), or -1.
int reorderTarget(int movedIndex, const ItemSpan &moved, const QList<ItemSpan> &row);

// The value a gathering item receives for a finger at device x: 0 up to 100, x - 100 beyond.
int gatheringTouchValue(int deviceX);

// ---- The device image --------------------------------------------------------------------

// One item as the row draws it: its composed image (device pixels) and whether it shows the
// pressed look.
struct RowItem
{
    QImage image;
    bool pressed = false;
};

// The item's image clipped to a rectangle with rounded corners (radius 10) over the whole image.
QImage roundedItemImage(const QImage &source);

// The pressed look: the image shrunk to 80 % about its centre, in an image of the same size.
QImage pressedItemImage(const QImage &image);

// The full row, 1500 x 130 device pixels, transparent where no item is: the items rounded (and
// shrunk when pressed), from x = 2 x scrollX, vertically centred, 10 pixels apart. Items beyond
// the row's width are not drawn.
QImage renderRow(const QList<RowItem> &items, int scrollX);

// The image for the device, 800 x 130: the first 750 columns of the row drawn 24 pixels in and
// 10 pixels up, the rest transparent. Not turned yet.
QImage deviceImageFromRow(const QImage &row);

// The strip is mounted upside down: the image it is sent, turned by 180 degrees.
QImage turnForDevice(const QImage &image);

} // namespace TouchStripGeometry
