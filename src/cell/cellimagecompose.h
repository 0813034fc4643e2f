#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The drawing and sizing rules of a key picture, free of any cell or device so that they can be
// used from any thread on pictures the caller owns.
namespace CellImageCompose {

// ---- Sizes --------------------------------------------------------------------------------------

// The composed size of a key: the device size, 140 x 140 for the key at column 3, row 0 of the
// doubled-title models (doubledLocation is that key's location), 80 x 80 for locations 16 to 18
// of the small-key models (that rule wins).
QSize keyImageSize(const QString &modelKey, int location, int doubledLocation, QSize deviceSize);
// The size of a picture a plugin hands over whole: as above with the 31 models of that rule and
// without the small-key rule.
QSize tmpImageSize(const QString &modelKey, int location, int doubledLocation, QSize deviceSize);

// The corner radius of the on-screen picture of a cell of width x height pixels.
double screenCornerRadius(const QString &modelKey, const QString &controller, int location, int width, int height);
// The corner radius of an item picture of width pixels in the item list of an editor.
int itemCornerRadius(const QString &modelKey, const QString &controller, int width);

// ---- Drawing ------------------------------------------------------------------------------------

// Fits image into size without distortion, centred on background (its own size) or, without
// one, on transparency when image has an alpha channel and on black otherwise.
QImage fixedProportion(const QImage &image, QSize size, const QImage &background);

// A premultiplied pixel scaled by alpha (0-255), each channel rounded as the raster engine
// rounds its blends: what laying down kept coverage must do to match the painter's pixels.
inline uint scaledPixel(uint pixel, uint alpha)
{
    uint result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint t = ((pixel >> shift) & 0xffu) * alpha;
        result |= (((t + (t >> 8) + 0x80u) >> 8) & 0xffu) << shift;
    }
    return result;
}

// Clips a picture to a rounded rectangle over its whole area, radii in pixels.
void roundCorners(QImage &image, double rx, double ry);
void roundCorners(QPixmap &pixmap, double rx, double ry);

// The border styles of a touch-strip item, as the "borderStyle" setting stores them. The
// property inspector offers 0 to 5 labelled "None", "solid", "dotted", "dashed", "double" and
// "3d"; each value draws what its label says.
enum BorderStyle {
    BorderNone = 0,
    BorderSolid = 1,
    BorderDots = 2,
    BorderDash = 3,
    BorderDouble = 4,
    BorderRaised = 5,
    BorderDotLine = 6,
    BorderSunken = 7,
    BorderRaisedAlt = 8,
    BorderSunkenAlt = 9,
};
// Draws a border of width pixels in colour; a null image or a width of 0 or less is given back
// unchanged. Values outside the list draw as solid.
QImage addBorder(const QImage &image, int width, const QColor &colour, int style);

// The layer under a touch-strip item's icon: the background colour with the background picture
// (stretched when narrower than the cell, else centred) at opacity (100 - transparency) %.
QImage stripBackgroundLayer(QSize size, const QColor &colour, int transparency, const QImage &picture);

// The value overlay of a knob: a track with the value as text and a bar. Values above 100 draw
// as 100. The value keeps a column of its own at the right, as wide as the widest value in its
// font; the picture moves left of it (and shrinks when it is wider than the room there), so
// that the two never overlap. A negative value is unknown: no bar, and in the value's place
// `unknown` (what is missing, over lines and in letters as small as the column needs) or "?".
void paintProgressOverlay(QImage &image, int value, const QString &unknown = QString());
// The value a knob screen shows as text: "40%", or "?" when the value is unknown (a negative
// value: no sound server answered, no brightness read yet).
QString knobValueText(int value);
// Where a knob screen of `size` writes its value and draws its bar: a column at the right edge,
// as wide as the widest value in the value's font.
QRect knobValueColumn(QSize size);
// The width of the value bar for a value, on a track `track` pixels long.
int progressBarWidth(int value, int track = 88);

// ---- Reading pictures ---------------------------------------------------------------------------

// Whether a picture may be read from path: a compiled-in resource, or a file whose resolved
// location lies inside one of the folders.
bool isReadableLocation(const QString &path, const QStringList &allowedFolders);
// Reads a picture, the format detected from the data. A file that exists but does not decode
// (broken, truncated, not a picture) gives a null picture and a log line.
QImage readPicture(const QString &path);
// Reads path, or when that is no picture path with an image extension appended.
QImage readPictureTryingExtensions(const QString &path);
// Decodes picture bytes (format from the data); a null picture when they hold none.
QImage decodePicture(const QByteArray &bytes);

// The picture shown for an action whose plugin is missing.
QImage missingPluginPicture();
// The picture of an action whose own pictures are all missing.
QImage defaultActionPicture();

} // namespace CellImageCompose
