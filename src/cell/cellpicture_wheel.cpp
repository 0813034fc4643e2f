/*
 * Draws several items of a cell on one transparent canvas, either at rest or partway through a
 * step. The still pictures render each item afresh through wheelItemImage, whereas paintImages
 * works from the pictures already held in wheelAnimation. That shared state also carries the
 * progress, whose sign selects the direction, and the place of the incoming picture, which one
 * slot records for another within the same frame. Slot 2 is the middle and is painted last, so it
 * lies on top. A completed step is written back to the settings as the new index.
 */
#include "cell/cellpicture.h"

#include "common/actionkindnames.h"

#include "cell/actionwheelgeometry.h"

#include <QPainter>

#include <cmath>

// The action wheel and the action trigger are drawn as one wide picture of their items; the
// wheel's step animation slides the items along two arms (the step driver sets its progress).

namespace {

using ActionKinds::kWheel;
const QLatin1String kIndex("Index");

void drawPositionDots(QPainter &painter, int itemCount, int index)
{
    for (const ActionWheel::Dot &dot : ActionWheel::positionDots(itemCount, index)) {
        const QColor colour = dot.highlighted ? QColor(Qt::red) : QColor(Qt::white);
        painter.setPen(colour);
        painter.setBrush(colour);
        // QRect takes a corner and a size, so the centre is shifted by the radius: centre 50 with
        // radius 3 starts at 47 and is 6 wide.
        painter.drawEllipse(
            QRect(dot.centreX - dot.radius, ActionWheel::kDotLineY - dot.radius, 2 * dot.radius, 2 * dot.radius));
    }
}

QImage wheelCanvas()
{
    QImage canvas(ActionWheel::kCanvasWidth, ActionWheel::kCanvasHeight, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill the gaps between the items would
    // show garbage.
    canvas.fill(Qt::transparent);
    return canvas;
}

// The side is a bounding box, not the final size: a picture of 100 by 50 with side 60 becomes 60
// by 30, placed at topLeft and not centred. A null picture leaves its place empty.
void drawFitted(QPainter &painter, const QImage &picture, int side, const QPoint &topLeft)
{
    if (picture.isNull())
        return;
    painter.drawImage(topLeft, picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

QImage KXCellPicture::wheelItemImage(int k)
{
    // Items are drawn at key size whatever the cell is; the selection convention makes every
    // reader of the cell act on item k meanwhile.
    QMutexLocker selection(&itemSelectionMutex);
    // Locals are destroyed in reverse order, so both scopes end before the mutex declared ahead of
    // them is released. Moving the lock below them would let another thread in while the record
    // still acts on item k.
    const KXCellRecord::ControllerScope keyLook(record(), QStringLiteral("Keypad"));
    const KXCellRecord::SubjectScope item(record(), k);
    return getMultiActionSendItemImage(k);
}

QImage KXCellPicture::getActionWheelImage(bool)
{
    const int count = int(record().getMultiActionData().size());
    // Besides having nothing to draw, an empty list would make the remainders below divide by
    // zero.
    if (count == 0)
        return QImage();
    QImage canvas = wheelCanvas();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const int index = record().getThisSettings().value(kIndex).toInt(0);
    // C++ remainders keep the dividend's sign: a negative index leaves its place empty.
    const QImage previous = wheelItemImage((count + index - 1) % count);
    // Both neighbours wrap around. With 5 items and index 4, previous is 8 % 5 = 3 and next is 5 %
    // 5 = 0. With a single item all three places show it.
    const QImage next = wheelItemImage((index + 1) % count);
    const QImage current = wheelItemImage(index);
    painter.setOpacity(0.6);
    drawFitted(painter, previous, 60, QPoint(0, 20));
    drawFitted(painter, next, 60, QPoint(116, 20));
    painter.setOpacity(1.0);
    // Drawn after its neighbours because it overlaps them: square pictures fill 0 to 60, 53 to 133
    // and 116 to 176, so the middle covers 7 pixels of the left one and 17 of the right one.
    drawFitted(painter, current, 80, QPoint(53, 10));
    drawPositionDots(painter, count, index);
    painter.end();
    return canvas;
}

// The places are fixed, with item 0 in the middle and items 1 and 2 beside it; the stored index
// plays no part. Square pictures fill 0 to 50, 53 to 123 and 126 to 176, so nothing overlaps.
QImage KXCellPicture::getActionTriggerImage(bool)
{
    if (record().getMultiActionData().isEmpty())
        return QImage();
    QImage canvas = wheelCanvas();
    QPainter painter(&canvas);
    const QImage first = wheelItemImage(1);
    const QImage second = wheelItemImage(2);
    const QImage middle = wheelItemImage(0);
    painter.setOpacity(0.8);
    drawFitted(painter, first, 50, QPoint(0, 30));
    drawFitted(painter, second, 50, QPoint(126, 30));
    painter.setOpacity(1.0);
    drawFitted(painter, middle, 70, QPoint(53, 20));
    painter.end();
    return canvas;
}

// Paints one slot of the wheel at rest. The rectangle is returned even when the slot has no item
// and nothing is drawn.
QRectF KXCellPicture::paintStand(QPainter &painter, const QSizeF &base, int slot)
{
    ActionWheelAnimation &animation = wheelAnimation;
    const int count = int(animation.itemImages.size());
    const QRectF rect = ActionWheel::pictureRect(ActionWheel::slotOffset(slot), ActionWheel::slotScale(slot),
                                                 int(base.width()), slot == 2);
    painter.setOpacity(slot == 2 ? 1.0 : 0.6);
    const int item = ActionWheel::slotItem(animation.index, slot, count);
    if (item >= 0)
        painter.drawImage(rect, animation.itemImages.at(item));
    painter.setOpacity(1.0);
    return rect;
}

namespace {

// The picture leaving the middle: the part of it over the incoming picture fades with the
// step; `overlapOnLeft` tells on which side that part lies.
void drawLeavingPicture(QPainter &painter, const QImage &picture, const QRectF &rect, const QRectF &incoming,
                        double movingOpacity, double fade, bool overlapOnLeft)
{
    // The width check also protects the division by it below.
    if (picture.isNull() || rect.width() <= 0)
        return;
    const double overlap = qMax(0.0, rect.intersected(incoming).width());
    // Picture pixels per canvas pixel, needed to cut the source at the same place as the target. A
    // picture 160 wide shown 80 wide gives 2, so an overlap of 20 takes 40 source pixels and
    // leaves 120 for the remaining 60.
    const double ratio = picture.width() / rect.width();
    const double sourceOverlap = overlap * ratio;
    const double rest = rect.width() - overlap;
    const double sourceRest = picture.width() - sourceOverlap;
    if (overlapOnLeft) {
        painter.setOpacity(fade);
        painter.drawImage(QRectF(rect.left(), rect.top(), overlap, rect.height()), picture,
                          QRectF(0, 0, sourceOverlap, picture.height()));
        painter.setOpacity(movingOpacity);
        painter.drawImage(QRectF(rect.left() + overlap, rect.top(), rest, rect.height()), picture,
                          QRectF(sourceOverlap, 0, sourceRest, picture.height()));
    } else {
        painter.setOpacity(movingOpacity);
        painter.drawImage(QRectF(rect.left(), rect.top(), rest, rect.height()), picture,
                          QRectF(0, 0, sourceRest, picture.height()));
        painter.setOpacity(fade);
        painter.drawImage(QRectF(rect.left() + rest, rect.top(), overlap, rect.height()), picture,
                          QRectF(sourceRest, 0, sourceOverlap, picture.height()));
        // Both branches finish with the moving opacity set, as the caller had it.
        painter.setOpacity(movingOpacity);
    }
}

} // namespace

// Places the slot between its own position and that of slot + 1, in offset and scale alike:
// progress 0.25 puts it a quarter of the way.
QRectF KXCellPicture::paintMoveRight(QPainter &painter, const QSizeF &base, int slot)
{
    ActionWheelAnimation &animation = wheelAnimation;
    const double p = animation.progress;
    const double offset = ActionWheel::slotOffset(slot)
                          + (ActionWheel::slotOffset(slot + 1) - ActionWheel::slotOffset(slot)) * p;
    const double scale = ActionWheel::slotScale(slot)
                         + (ActionWheel::slotScale(slot + 1) - ActionWheel::slotScale(slot)) * p;
    // The floor keeps this at 0.6 during the whole step and gives 1.0 only at full progress, which
    // paintImages has already turned into a still picture.
    const double moving = 0.6 + 0.4 * std::floor(std::fabs(p));
    const QRectF rect = ActionWheel::pictureRect(offset, scale, int(base.width()), slot == 2);
    const int item = ActionWheel::slotItem(animation.index, slot, int(animation.itemImages.size()));
    const QImage picture = item >= 0 ? animation.itemImages.at(item) : QImage();
    painter.setOpacity(moving);
    // Slot 2 reads this rectangle to find its fading part, so slot 1 has to be painted earlier in
    // the same frame.
    if (slot == 1)
        animation.incoming = rect;
    if (slot == 2)
        drawLeavingPicture(painter, picture, rect, animation.incoming, moving, animation.fade, true);
    else if (!picture.isNull())
        painter.drawImage(rect, picture);
    return rect;
}

// The mirror of paintMoveRight: each slot heads for slot - 1, the incoming picture comes from slot
// 3, and the overlap lies on the right.
QRectF KXCellPicture::paintMoveLeft(QPainter &painter, const QSizeF &base, int slot)
{
    ActionWheelAnimation &animation = wheelAnimation;
    // Progress is negative in this direction; its size is what the interpolation needs.
    const double p = std::fabs(animation.progress);
    const double offset = ActionWheel::slotOffset(slot)
                          + (ActionWheel::slotOffset(slot - 1) - ActionWheel::slotOffset(slot)) * p;
    const double scale = ActionWheel::slotScale(slot)
                         + (ActionWheel::slotScale(slot - 1) - ActionWheel::slotScale(slot)) * p;
    const double moving = 0.6 + 0.4 * std::floor(p);
    const QRectF rect = ActionWheel::pictureRect(offset, scale, int(base.width()), slot == 2);
    const int item = ActionWheel::slotItem(animation.index, slot, int(animation.itemImages.size()));
    const QImage picture = item >= 0 ? animation.itemImages.at(item) : QImage();
    painter.setOpacity(moving);
    if (slot == 3)
        animation.incoming = rect;
    if (slot == 2)
        drawLeavingPicture(painter, picture, rect, animation.incoming, moving, animation.fade, false);
    else if (!picture.isNull())
        painter.drawImage(rect, picture);
    return rect;
}

void KXCellPicture::paintImages()
{
    ActionWheelAnimation &animation = wheelAnimation;
    // A call that arrives while a frame is being made is dropped, not queued. Every return after
    // the flag is set must clear it, or no further frame would be painted.
    if (animation.painting)
        return;
    animation.painting = true;
    const int count = int(animation.itemImages.size());
    if (count == 0) {
        animation.painting = false;
        return;
    }
    animation.index = record().getThisSettings().value(kIndex).toInt(0);
    // The comparison is exact, so a step counts as finished only when progress is precisely 1 or
    // -1. Resetting it to 0 makes this same frame the still picture of the new index.
    if (animation.progress == 1.0 || animation.progress == -1.0) {
        animation.index = ActionWheel::indexAfterStep(animation.index, count, animation.progress);
        animation.progress = 0.0;
        QJsonObject settings = record().getThisSettings();
        settings.insert(kIndex, animation.index);
        // Stored before the dots are drawn, since they read the index from the settings again.
        record().setThisSettings(settings);
    }

    QImage canvas = wheelCanvas();
    QPainter painter(&canvas);
    const QSizeF base(80, 80);
    if (animation.progress > 0) {
        // Slot 0 takes part because it moves into the place slot 1 leaves; in the other direction
        // slot 4 does so for slot 3.
        for (int slot : {0, 1, 3, 2})
            paintMoveRight(painter, base, slot);
    } else if (animation.progress < 0) {
        for (int slot : {4, 1, 3, 2})
            paintMoveLeft(painter, base, slot);
    } else {
        for (int slot : {1, 3, 2})
            paintStand(painter, base, slot);
    }
    drawPositionDots(painter, int(record().getMultiActionData().size()),
                     record().getThisSettings().value(kIndex).toInt(0));
    painter.end();

    // The flag is still set while the canvas is handed out, so a call back into this method from
    // there returns at once.
    if (record().getThisActionUUID() == kWheel) {
        pictureHost.showOnReplica(QPixmap::fromImage(canvas));
        sendThisPixmap(canvas);
    }
    animation.painting = false;
}
