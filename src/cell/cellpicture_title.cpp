/*
 * Puts the text on cell pictures, paints the value overlay of a knob, and turns pictures handed
 * over whole into finished ones. For a title, the style is read from the record, TitleLayout
 * chooses the text from the gathered inputs, and one shared routine paints it. The image path
 * looks for a kept titled picture before it paints and keeps each new one, while the pixmap path
 * paints afresh on every call. Pictures handed over whole are first brought to the device size,
 * then titled, and have their corners rounded last, an order later steps rely on.
 */
#include "cell/cellpicture.h"

#include "cell/cellimagecompose.h"
#include "cell/titlelayout.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/volumecontroller.h"
#include "profile/kxprofilemanager.h"

#include <QPainter>

namespace {

QString noSoundServerText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("KnobNoSoundServer"),
                                                         QStringLiteral("No sound server"));
}

void setTitleHints(QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

struct KXCellPicture::TitleStyle
{
    QString title;
    bool showTitle = true;
    QColor colour;
    QString alignment;
    QString family;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int pointSize = 8;
};

// Index -1 means the cell itself, and the getters are then asked with state -1. Any other index
// reads that item's JSON from the multi-action data, and its own State number selects both the
// title and the look.
KXCellPicture::TitleStyle KXCellPicture::titleStyle(int itemIndex) const
{
    TitleStyle style;
    // Nothing reads this object by name; it lives until the return and so spans all the record
    // getters below. Keep it declared ahead of them.
    const KXCellRecord::GlobalStyleReading reading;
    int state = -1;
    if (itemIndex == -1) {
        style.title = record().getTitle(-1);
    } else {
        const QJsonObject item = record().getMultiActionData().at(itemIndex).toObject();
        state = item.value(QLatin1String("State")).toInt(0);
        const QJsonArray states = item.value(QLatin1String("States")).toArray();
        // A state outside the list leaves the title empty instead of failing. With two States
        // entries, State 1 takes the second title, while State 2 takes none, though the style
        // getters below are still asked about state 2.
        if (state >= 0 && state < states.size())
            style.title =
                KXCellRecord::shownTitle(item.value(QLatin1String("UUID")).toString(),
                                         states.at(state).toObject().value(QLatin1String("Title")).toString());
    }
    // The getters are given the state but not itemIndex, so a caller that wants an item's look
    // needs the record to be acting on that item already.
    style.showTitle = record().getShowTitleState(state);
    style.colour = record().getTitleColor(state);
    style.alignment = record().getTitleAlignment(state);
    style.family = record().getTitleFontFramily(state);
    style.bold = record().getTitleBoldState(state);
    style.italic = record().getTitleItalicState(state);
    style.underline = record().getTitleUnderlineState(state);
    style.pointSize = record().getTitleFontSize(state);
    return style;
}

QPainterPath KXCellPicture::addPathText(QRect rect, QFont font, const QString &text, const QString &alignment)
{
    return TitleLayout::titlePath(rect, outlineFont(font), text, alignment);
}

QFont KXCellPicture::outlineFont(QFont font) const
{
    const QString modelKey = record().getCurrentDeviceUUID();
    // Both conditions must hold: the model and the one location it doubles. A size of 8 points
    // becomes 16 there and stays 8 on the other keys of the same device.
    if (ModelGroups::isDoubledTitleKeyModel(modelKey) && record().getLocation() == doubledTitleLocation())
        font.setPointSize(font.pointSize() * 2);
    return font;
}

// Only the point size changes, fitted from the family, the wanted size, the boldness and the key
// height. The rest of the style is copied, and the caller's style stays as it was.
KXCellPicture::TitleStyle KXCellPicture::pageNumberStyle(const TitleStyle &style, const QFont &base, int keyHeight)
{
    TitleStyle fitted = style;
    fitted.pointSize = TitleLayout::pageNumberPointSize(base, style.family, style.pointSize, style.bold, keyHeight);
    return fitted;
}

// The painter's current font serves as the base for the title font. The pixmapForm flag only
// selects the stroke colour, so it has no effect without an outline. The doubled size from
// outlineFont is likewise applied to outlined text only.
void KXCellPicture::paintTitleText(QPainter &painter, const QRect &rect, const QString &text, const TitleStyle &style,
                                   bool outline, bool pixmapForm)
{
    if (text.isEmpty())
        return;
    setTitleHints(painter);
    const QFont font = TitleLayout::titleFont(painter.font(), style.family, style.pointSize, style.bold, style.italic,
                                              style.underline);
    painter.setPen(style.colour);
    if (!outline) {
        TitleLayout::paintPlain(painter, rect, font, text, style.alignment, style.colour);
        return;
    }
    const QColor stroke = pixmapForm ? TitleLayout::pixmapStrokeColour(style.colour)
                                     : TitleLayout::imageStrokeColour(style.colour);
    TitleLayout::paintOutline(painter, TitleLayout::preparedTitle(rect, outlineFont(font), text, style.alignment),
                              style.colour, stroke);
}

TitleLayout::TitleInputs KXCellPicture::titleInputs(const TitleStyle &style)
{
    TitleLayout::TitleInputs inputs;
    inputs.actionType = record().getThisActionUUID();
    inputs.showTitle = style.showTitle;
    inputs.target = record().getTarget();
    inputs.userTitleEnabled = record().userTitleEnabled();
    inputs.stateTitle = style.title;
    inputs.pluginText = record().getTmpDisplayString();
    inputs.pageNumberShown = record().isPageGotoChecked();
    inputs.pageIndex = record().getPageIndex();
    // Listing the profile's pages is done for the page indicator alone; for other kinds
    // pageIndicatorText keeps its default.
    if (inputs.actionType == ActionKinds::kPageIndicator)
        inputs.pageIndicatorText = TitleLayout::pageIndicatorText(
            KXProfileManager::instance()->getProfilePages(record().getCurrentMainProfileName(),
                                                          record().getCurrentMainProfilePath()));
    return inputs;
}

// Paints into the caller's image, or replaces it with a kept one. A null image, or one with
// neither number nor title, is left untouched and nothing is kept for it.
void KXCellPicture::paintTitle(QImage &image, int itemIndex, bool outline)
{
    if (image.isNull())
        return;
    const TitleStyle style = titleStyle(itemIndex);
    const TitleLayout::TitleInputs inputs = titleInputs(style);
    const QString number = TitleLayout::imagePageNumber(inputs);
    const QString title = TitleLayout::imageTitle(inputs);
    if (number.isEmpty() && title.isEmpty())
        return;
    // The same picture with the same title comes out the same: a key picture composed again
    // (a refresh, a press, a page shown again) takes the titled picture made before.
    const bool indicator = inputs.actionType == ActionKinds::kPageIndicator;
    // No painter is open yet, so the font is built on a default QFont. It includes the doubling,
    // which keeps a doubled key and a normal one from sharing an entry.
    const QFont font = outlineFont(
        TitleLayout::titleFont(QFont(), style.family, style.pointSize, style.bold, style.italic, style.underline));
    // The key has to be built before painting, because writing to a QImage gives it a new cacheKey
    // and the entry would then never match the untitled picture. The resolution counts because a
    // size in points covers more pixels at a higher one. The indicator flag counts because the
    // same title is drawn at a fitted size for the indicator and at the plain size otherwise.
    const TitleLayout::TitledPicture key{image.cacheKey(),
                                         image.dotsPerMeterX(),
                                         image.dotsPerMeterY(),
                                         style.colour.rgba(),
                                         font,
                                         style.alignment,
                                         outline,
                                         number,
                                         indicator,
                                         title};
    if (TitleLayout::findTitledPicture(key, &image))
        return;
    {
        // The enclosing braces end this painter before the image is kept below; otherwise the
        // image would be shared while still being painted on.
        QPainter painter(&image);
        // A page number (and the page indicator's title) keeps to the band under the picture.
        // Fitting the number's size tries font sizes one by one: only a number or the indicator needs it.
        const TitleStyle numberStyle = !number.isEmpty() || indicator
                                           ? pageNumberStyle(style, painter.font(), image.height())
                                           : style;
        // Either text may be empty here, and paintTitleText then returns without drawing, so the
        // two calls need no conditions of their own.
        paintTitleText(painter, image.rect(), number, numberStyle, outline, false);
        paintTitleText(painter, image.rect(), title, indicator ? numberStyle : style, outline, false);
    }
    TitleLayout::keepTitledPicture(key, image);
}

void KXCellPicture::drawTextToImage(QImage &image, bool outline)
{
    paintTitle(image, -1, outline);
}

// Draws the given text in the cell's own style. It goes past titleInputs, so the show-title
// setting is not consulted, no page number is fitted and no titled picture is looked up or kept.
void KXCellPicture::drawSpecifyTextToImage(QImage &image, QString text, bool outline)
{
    if (image.isNull() || text.isEmpty())
        return;
    QPainter painter(&image);
    paintTitleText(painter, image.rect(), text, titleStyle(-1), outline, false);
}

void KXCellPicture::drawTextToPixmap(QPixmap &pixmap, bool outline)
{
    if (pixmap.isNull())
        return;
    const TitleStyle style = titleStyle(-1);
    const TitleLayout::TitleInputs inputs = titleInputs(style);
    const QString title = TitleLayout::pixmapTitle(inputs);
    if (title.isEmpty())
        return;
    QPainter painter(&pixmap);
    // Here the fitted size follows from the action kind alone: whatever title a page indicator or
    // page-goto cell has is fitted to the key height. The image path differs, as it fits the
    // number and the title separately.
    const bool pageNumber = inputs.actionType == ActionKinds::kPageIndicator
                            || inputs.actionType == ActionKinds::kPageGoto;
    paintTitleText(painter, pixmap.rect(), title,
                   pageNumber ? pageNumberStyle(style, painter.font(), pixmap.height()) : style, outline, true);
}

// ---- The value overlay of a knob ----------------------------------------------------------------

void KXCellPicture::progressBar(QImage &image, QString itemUuid)
{
    paintProgress(image, itemUuid, record().getController(), record().subjectSettings());
}

void KXCellPicture::paintProgress(QImage &image, const QString &itemUuid, const QString &controllerKind,
                                  const QJsonObject &settings)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    // The overlay belongs to knobs of this model family; for anything else the image stays as it
    // came.
    if (!ModelGroups::isZatrek77Family(modelKey) || controllerKind != QLatin1String("Knob"))
        return;
    const QString own = record().getThisActionUUID();
    const QString current = record().getActionUUID();
    // The kind may match through the cell's own action or through the item the caller names, so a
    // knob inside a multi-action gets its overlay too.
    auto either = [&](QLatin1String kind) { return own == kind || itemUuid == kind; };
    int value = 0;
    // A sound value is unknown when no sound server answers; the screen says so.
    QString unknown;
    if (either(ActionKinds::kMultimedia) || either(ActionKinds::kVolume)) {
        const QJsonValue index = settings.value(QLatin1String("actionIdx"));
        // The setting may be stored as text or as a number: "18" and 18 both give 18. A missing
        // value, or text that is no number, gives 0, which passes the check below.
        const int operation = index.isString() ? index.toString().toInt() : index.toInt(0);
        if (operation != 0 && operation != 18)
            return;
        VolumeController volume;
        value = volume.getLoudspeakerVolume();
        unknown = noSoundServerText();
    } else if (either(ActionKinds::kBrightness) || current == ActionKinds::kBrightness) {
        KXDevice *device = record().getCurrentDevice();
        value = Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), modelKey,
                                               device ? device->getSerialNumber() : QString());
    } else if (either(ActionKinds::kMicrophone)) {
        VolumeController volume;
        // A muted microphone gets no overlay at all, not one that shows zero.
        if (volume.isMicrophoneMute())
            return;
        value = volume.getMicrophoneVolume();
        unknown = noSoundServerText();
    } else {
        return;
    }
    CellImageCompose::paintProgressOverlay(image, value, unknown);
}

// ---- Pictures handed over whole -----------------------------------------------------------------

QImage KXCellPicture::getTmpDisplayImage(const QByteArray &bytes)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    QImage picture = CellImageCompose::decodePicture(bytes);
    // This overload takes its size from tmpImageSize, which also weighs the model and the
    // location; the other two use deviceImageSize directly.
    const QSize target = CellImageCompose::tmpImageSize(modelKey, record().getLocation(), doubledTitleLocation(),
                                                        deviceImageSize(record().getController()));
    picture = CellImageCompose::fixedProportion(picture, target, QImage());
    // The proportional fit comes first; stretching is the fallback that makes the size exact, at
    // the cost of the proportions.
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The border goes on before the title, so the text lies over it.
    if (pictureHost.isTouchStripItem())
        picture = withStripBorder(picture);
    // Titling after the scaling keeps the letters at their own point size and unblurred.
    drawTextToImage(picture, true);
    // Rounding last lets the corners cut through border and title alike. The radius is a whole
    // number: a height of 100 gives 11.
    if (DeviceFamilies::isZatrek77Pro(modelKey))
        addRoundedCorners(picture, picture.height() / 9, picture.height() / 9);
    return picture;
}

QImage KXCellPicture::getTmpDisplayImage(const QImage &frame)
{
    // The copy shares its data with frame until it is first written to, so the caller's picture
    // does not change when the title is painted.
    QImage picture = frame;
    const QSize target = deviceImageSize(record().getController());
    if (picture.size() != target) {
        picture = CellImageCompose::fixedProportion(picture, target, QImage());
        if (picture.size() != target)
            picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (picture.format() != QImage::Format_ARGB32_Premultiplied) {
        // QPainter cannot paint on every image format, an indexed one for example, so a frame that
        // needs no scaling is still converted before the title goes on.
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    drawTextToImage(picture, true);
    if (DeviceFamilies::isZatrek77Pro(record().getCurrentDeviceUUID()))
        addRoundedCorners(picture, picture.height() / 9, picture.height() / 9);
    return picture;
}

QPixmap KXCellPicture::getTmpDisplayPixmap(const QByteArray &bytes)
{
    const QImage decoded = CellImageCompose::decodePicture(bytes);
    // Bytes that do not decode give an empty pixmap, without a title on a blank ground.
    if (decoded.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(decoded);
    const QSize target = deviceImageSize(record().getController());
    // Unlike the image overloads, this one stretches straight to the target without trying a
    // proportional fit.
    if (pixmap.size() != target)
        pixmap = pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawTextToPixmap(pixmap, true);
    if (DeviceFamilies::isZatrek77Pro(record().getCurrentDeviceUUID()))
        addRoundedCorners(pixmap, pixmap.height() / 9, pixmap.height() / 9);
    return pixmap;
}
