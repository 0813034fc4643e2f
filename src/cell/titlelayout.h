#pragma once

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;

// How a key title is chosen, laid out and painted: pure rules that take the cell's facts as
// arguments, so that they can be checked without a cell, a device or particular fonts.
namespace TitleLayout {

// The lines of a title: split at "\n" with empty parts kept, but not the empty ones at its end
// (a line break just typed lifts nothing).
QStringList titleLines(const QString &text);
// The baselines of the lines of a title in a picture H pixels high, from the font's line height
// h and ascent a; every division truncates.
QList<int> lineBaselines(const QString &alignment, int lineHeight, int ascent, int pictureHeight, int lineCount);

// The outline of a title laid out in rect: each line centred by its own advance width. Outlines
// are kept per text, font and rectangle.
QPainterPath titlePath(const QRect &rect, const QFont &font, const QString &text, const QString &alignment);
// What names a glyph of a font and the exact place it is drawn at, so that its painted coverage
// can be kept and laid down again without rasterising it.
struct GlyphPlace
{
    QString font;      // the font as the glyph's run gives it
    quint32 glyph = 0; // its index in that font
    quint64 x = 0;     // the place's coordinates, bit for bit
    quint64 y = 0;
    bool operator==(const GlyphPlace &other) const
    {
        return glyph == other.glyph && x == other.x && y == other.y && font == other.font;
    }
};
inline size_t qHash(const GlyphPlace &place, size_t seed = 0)
{
    return qHashMulti(seed, place.font, place.glyph, place.x, place.y);
}
// One glyph of a prepared title, placed: its outline, its edge, and where it is.
struct PreparedGlyph
{
    GlyphPlace place;
    QPainterPath glyphs;
    QPainterPath edge;
};
// A laid-out title ready to paint: its glyph outline and the 2-pixel edge around it, stroked once.
// A title put together from glyphs keeps its edge glyph by glyph in `pieces` (and `edge` stays
// empty); one shaped whole, as an underlined one is, has no pieces.
struct PreparedTitle
{
    QPainterPath glyphs;
    QPainterPath edge;
    QList<PreparedGlyph> pieces;
};
PreparedTitle preparedTitle(const QRect &rect, const QFont &font, const QString &text, const QString &alignment);
// What names a titled picture: the untitled picture (its cache key and density) and everything
// the title is painted from.
struct TitledPicture
{
    qint64 picture = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    QRgb colour = 0;
    QFont font;
    QString alignment;
    bool outline = true;
    QString number; // the page number painted beside the title
    bool indicator = false;
    QString title;
    bool operator==(const TitledPicture &other) const
    {
        return picture == other.picture && dotsPerMeterX == other.dotsPerMeterX && dotsPerMeterY == other.dotsPerMeterY
               && colour == other.colour && outline == other.outline && indicator == other.indicator
               && title == other.title && number == other.number && alignment == other.alignment && font == other.font;
    }
};
inline size_t qHash(const TitledPicture &key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.colour, key.title, key.font, key.number);
}
// Titled pictures kept by what names them; false when none is kept.
bool findTitledPicture(const TitledPicture &key, QImage *picture);
void keepTitledPicture(const TitledPicture &key, const QImage &picture);
// Drops the kept outlines and titled pictures, for when the fonts behind a family change.
void forgetLaidOutTitles();

// The colour of the 2-pixel edge around the glyphs: on a composed image the complement of the
// title colour, on the pixmap form grey for near-black titles and black otherwise.
QColor imageStrokeColour(const QColor &title);
QColor pixmapStrokeColour(const QColor &title);

// What the title of a cell is made of.
struct TitleInputs
{
    QString actionType;
    bool showTitle = true;
    int target = 0; // of the plugin's last title or image command
    bool userTitleEnabled = true;
    QString stateTitle;
    QString pluginText; // the temporary display text
    bool pageNumberShown = false;
    int pageIndex = 1;
    QString pageIndicatorText; // the page indicator's number, already worked out
};

// The text the composed image shows as title, and the page number a page-goto cell paints
// beside it (empty when none).
QString imageTitle(const TitleInputs &inputs);
QString imagePageNumber(const TitleInputs &inputs);
// The text of the pixmap form: the user's title above the plugin's text.
QString pixmapTitle(const TitleInputs &inputs);

// The page indicator's text from a main profile's Pages object: "1" without "Current", the
// 1-based position of Current in "Pages", empty when it is not listed.
QString pageIndicatorText(const QJsonObject &pagesObject);

// The default title family of an edition: Noto Sans CJK SC, its Japanese cut for VRIHO.
QString defaultFamily(const QString &editionKey);

// The families a key's words are drawn with: a generic family ("Sans") is the face the system
// gives it, and the glyphs that face lacks (Chinese in a Latin face) come from the edition's
// default title family, as large and as heavy as the rest, not from whatever face the system
// finds first.
QStringList drawnFamilies(const QString &family);

// The title font: the family (drawnFamilies) and the point size + 2 of the state, bold 700 or
// 400.
QFont titleFont(const QFont &base, const QString &family, int pointSize, bool bold, bool italic, bool underline);

// The point size a page number is drawn with on a key of that height: the title's size, made
// smaller when its line would be taller than the band under the key's picture, so a large
// title style never lays the number over the icon.
int pageNumberPointSize(const QFont &base, const QString &family, int pointSize, bool bold, int keyHeight);

// Paints a title outline: the edge, then the fill in the title colour, then a one-pixel pen.
void paintOutline(QPainter &painter, const QPainterPath &path, const QColor &title, const QColor &stroke);
// The same from a prepared title; the pixels are those of paintOutline.
void paintOutline(QPainter &painter, const PreparedTitle &prepared, const QColor &title, const QColor &stroke);
// Paints a title as plain text over the whole picture.
void paintPlain(QPainter &painter, const QRect &rect, const QFont &font, const QString &text, const QString &alignment,
                const QColor &title);

} // namespace TitleLayout
