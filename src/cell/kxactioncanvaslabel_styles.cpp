/*
 * Chooses a cell's style sheet and, for some looks, the frame width and corner radius kept in its
 * picture. changeStyles works in two passes: the controller kind gives a base look, then the
 * device model and the cell's location may replace it. A setStyleSheet call replaces the whole
 * sheet, so the last matching rule wins and the order of the passes matters. The templates hold
 * numbered places that framed and rounded fill with colour and radius, and clicked picks the
 * pressed variant.
 */
#include "cell/kxactioncanvaslabel.h"

#include "devicemodel/modelgroups.h"

// The cell's look on the replica: frame, frame colour, corners and background, by controller kind,
// model and location. It never reaches the device.

namespace {

// Framed looks take the frame colour as %1, %2, %3 and the corner radius as %4.
const QString kFrame2 = QStringLiteral(
    "QLabel {    border-width: 2px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
    "border-radius: %4px;   background-color: rgb(35, 35, 35);}");
const QString kFrame3 = QStringLiteral(
    "QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
    "border-radius: %4px;   background-color: rgb(35, 35, 35);}");
// The closing "background: transparent" overrides the grey before it, as the later declaration
// wins, so only the frame shows.
const QString kFrame3Clear = QStringLiteral(
    "QLabel {    border-width: 3px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
    "border-radius: %4px;   background-color: rgb(35, 35, 35);background: transparent;}");
const QString kFrame1 = QStringLiteral(
    "QLabel {    border-width: 1px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
    "border-radius: %4px;   background-color: rgb(35, 35, 35);}");
const QString kFrame1Tile = QStringLiteral(
    "QLabel {    border-width: 1px;   border-style: solid;   border-color: rgb(%1, %2, %3);   "
    "border-radius: %4px;   background-color: rgb(35, 35, 35);"
    "background-image: url(:/images/Bajem90/Bajem90Btn.png) ;}");

const QString kFlatBlack = QStringLiteral("QLabel { border: none; background-color: rgb(0, 0, 0); }");
const QString kFlatGrey = QStringLiteral("QLabel { border: none; background-color: rgb(20, 20, 20); }");
// Rounded flat looks take the radius as %1.
const QString kFlatBlackRounded = QStringLiteral(
    "QLabel { border: none; background-color: rgb(0, 0, 0); border-radius: %1px; }");
const QString kFlatGreyRounded = QStringLiteral(
    "QLabel { border: none; background-color: rgb(20, 20, 20); border-radius: %1px; }");
// Renders like kFlatBlackRounded; the two texts differ only in a space.
const QString kFlatBlackRoundedTight = QStringLiteral(
    "QLabel { border: none; background-color: rgb(0, 0, 0);border-radius: %1px; }");
const QString kFlatGreyRoundedTight = QStringLiteral(
    "QLabel { border: none; background-color: rgb(20, 20, 20);border-radius: %1px; }");
const QString kClear = QStringLiteral("QLabel { border: none; background-color: transparent; }");

// Bare declarations without a QLabel selector: Qt applies them to the widget the sheet is set on.
// The radius is fixed, not derived from the cell's size.
const QString kScenePrevious = QStringLiteral("border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)");
const QString kSceneDefault = QStringLiteral("border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)");
const QString kSceneNext = QStringLiteral("border-radius: 38px;  border-image: url(:/images/nextScene.jpg)");

// Pressed gives the blue frame, released the grey one. All four values go into one arg call as
// strings, because that overload replaces %1 to %4 together; hence the radius is turned into text
// first.
QString framed(const QString &look, bool clicked, int radius)
{
    if (clicked)
        return look.arg(QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("255"), QString::number(radius));
    return look.arg(QStringLiteral("71"), QStringLiteral("71"), QStringLiteral("71"), QString::number(radius));
}

QString rounded(const QString &look, int radius)
{
    return look.arg(radius);
}

} // namespace

void KXActionCanvasLabel::changeStyles(bool clicked)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    const int w = width();
    const int h = height();

    // By controller kind.
    if (record().getController() == QLatin1String("Keypad") && !isTouchbarItem) {
        picture().firstSpanGeometry.frameWidth = 3;
        // Integer division: a cell 100 wide gets radius 25 here, and 12 where w / 8 is used.
        picture().firstSpanGeometry.cornerRadius = w / 4;
        if (ModelGroups::isFeflev961Family(modelKey)) {
            setStyleSheet(framed(kFrame3Clear, clicked, w / 4));
        } else if (ModelGroups::isBajem90Family(modelKey)) {
            // This look has a thinner frame and tighter corners, so the painted values set above
            // are replaced to match the sheet.
            setStyleSheet(framed(kFrame1Tile, clicked, w / 8));
            picture().firstSpanGeometry.frameWidth = 1;
            picture().firstSpanGeometry.cornerRadius = w / 8;
        } else {
            setStyleSheet(framed(kFrame3, clicked, w / 4));
        }
        // The painted frame values stay those of the frame set above.
        if (ModelGroups::isMequal71Family(modelKey))
            setStyleSheet(framed(kFrame3, clicked, w / 8));
        else if (ModelGroups::isYiflan8ProFamily(modelKey))
            setStyleSheet(framed(kFrame1, clicked, w / 4));
    } else if (record().getController() == QLatin1String("Information")) {
        setStyleSheet(clicked ? kFlatBlack : kFlatGrey);
    } else if (record().getController() == QLatin1String("Knob") || record().getController() == QLatin1String("btn")) {
        // Half the width as radius makes a square cell a circle.
        setStyleSheet(rounded(clicked ? kFlatBlackRounded : kFlatGreyRounded, w / 2));
    } else if (record().getController() == QLatin1String("SecondaryScreen")) {
        setStyleSheet(kClear);
    } else if (record().getController() == QLatin1String("Keypad")) {
        setStyleSheet(framed(kFrame2, clicked, h / 8)); // a touch-strip item
    }
    // Any other kind keeps the style sheet it has.

    // By model and location.
    if (ModelGroups::isMequal71Family(modelKey)) {
        // Flat look for these two places, replacing the framed sheet; the picture's frame values
        // are not touched.
        if (record().getController() == QLatin1String("Keypad")
            && (record().getLocation() == 16 || record().getLocation() == 17))
            setStyleSheet(clicked ? kFlatBlack : kFlatGrey);
    } else if (ModelGroups::isZatrek77Family(modelKey)) {
        // A knob of this family gets a fixed radius of 10 instead of w / 2, and the second span's
        // geometry is set to the same radius without a frame.
        if (record().getController() == QLatin1String("Knob")) {
            setStyleSheet(rounded(clicked ? kFlatBlackRounded : kFlatGreyRounded, 10));
            picture().secondSpanGeometry.frameWidth = 0;
            picture().secondSpanGeometry.cornerRadius = 10;
        }
    } else if (ModelGroups::isKrezek7Family(modelKey)) {
        // Locations 10 to 12 inclusive lose their frame and become round.
        if (record().getController() == QLatin1String("Keypad") && record().getLocation() >= 10
            && record().getLocation() <= 12)
            setStyleSheet(rounded(clicked ? kFlatBlackRoundedTight : kFlatGreyRoundedTight, w / 2));
    } else if (ModelGroups::isKvegev534Family(modelKey)) {
        // Three places show fixed scene pictures. clicked has no influence on them, so pressed and
        // released look the same; other locations keep the look of the first pass.
        if (record().getController() == QLatin1String("Keypad")) {
            if (record().getLocation() == 16)
                setStyleSheet(kScenePrevious);
            else if (record().getLocation() == 17)
                setStyleSheet(kSceneDefault);
            else if (record().getLocation() == 18)
                setStyleSheet(kSceneNext);
        }
    }
}
