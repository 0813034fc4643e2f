#include "cell/kxactioncanvaslabel.h"

#include "cell/cellslicegeometry.h"
#include "cell/emptyplacelook.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"

#include <QPainter>
#include <QPainterPath>

// Behind its own picture a cell shows its slice of the view's shared background pictures: the
// top picture behind the keys, the bottom picture behind the knob row.

void KXActionCanvasLabel::paintEvent(QPaintEvent *event)
{
    const QSize cellSize = size();
    bool slicePainted = false;
    const QPixmap &top = *picture().firstSpanPixmap;
    const KXCellPicture::SpanGeometry &keys = picture().firstSpanGeometry;
    if (!top.isNull() && keys.frameWidth > 0 && keys.cornerRadius > 0 && keys.keyGap > 0) {
        const CellSlices::KeySlice slice = CellSlices::keySlice(record().getCurrentDeviceUUID(), record().getLocation(),
                                                                cellSize, keys.keyGap, keys.cornerRadius);
        const QRect source = slice.source.intersected(top.rect());
        if (slice.kind != CellSlices::KeySliceKind::None && !source.isEmpty()) {
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            const int b = int(keys.frameWidth);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(b, b, cellSize.width() - 2 * b, cellSize.height() - 2 * b), slice.clipRadius,
                                slice.clipRadius);
            painter.setClipPath(clip);
            if (slice.kind == CellSlices::KeySliceKind::ScaledGrid)
                painter.drawPixmap(QPoint(0, 0),
                                   top.copy(source).scaled(cellSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            else
                painter.drawPixmap(QPoint(0, 0), top, source);
            painter.setClipping(false);
            slicePainted = true;
        }
    }

    const QPixmap &bottom = *picture().secondSpanPixmap;
    const KXCellPicture::SpanGeometry &knobs = picture().secondSpanGeometry;
    // The knob strip follows the device type the settings record, not the cell's own device.
    if (!bottom.isNull() && knobs.frameWidth >= 0 && knobs.cornerRadius >= 0 && knobs.keyGap >= 0
        && ModelGroups::isZatrek77ProModel(Utilities::getCurrentDevice())) {
        const QRect source =
            CellSlices::knobSlice(record().getLocation(), cellSize, knobs.keyGap).intersected(bottom.rect());
        if (!source.isEmpty()) {
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            const QPainterPath clip = CellSlices::knobClipPath(record().getLocation(), cellSize, int(knobs.frameWidth),
                                                               int(knobs.cornerRadius));
            if (!clip.isEmpty())
                painter.setClipPath(clip);
            painter.drawPixmap(QPoint(0, 0), bottom, source);
            painter.setClipping(false);
            slicePainted = true;
        }
    }

    QLabel::paintEvent(event);
    paintEmptySlotMark(!slicePainted);
}

void KXActionCanvasLabel::paintEmptySlotMark(bool mark)
{
    // Knob screens and side screen places look like the panel they sit in: an empty one is
    // outlined and marked, and says what it takes, so that a user sees where actions can go.
    const bool slotKind = record().getController() == QLatin1String("Information")
                          || record().getController() == QLatin1String("Knob");
    const bool empty = slotKind && !isTouchbarItem && record().getThisActionUUID().isEmpty();
    QString hint;
    if (empty) {
        LanguageUtilities *language = LanguageUtilities::instance();
        hint = record().getController() == QLatin1String("Knob")
                   ? language->getTranslation(QStringLiteral("EmptyKnobSlotTips"),
                                              QStringLiteral("Drag an action of the Knob tab here to set this knob."))
                   : language->getTranslation(QStringLiteral("EmptyInfoBoardSlotTips"),
                                              QStringLiteral("Drag an action of the Info board tab here."));
    }
    if (toolTip() != hint)
        setToolTip(hint);
    // Over a piece of the user's background picture the place shows the picture alone.
    if (!empty || !mark)
        return;
    // Knob screens in a strip are rounded oblongs; a knob cell on its knob is round.
    const QString model = record().getCurrentDeviceUUID();
    const bool round = record().getController() == QLatin1String("Knob") && !ModelGroups::isZatrek77Family(model)
                       && model != QLatin1String("Drijom_52");
    QPainter painter(this);
    using EmptyPlaceLook::Shape;
    EmptyPlaceLook::paint(painter, QRectF(rect()), round ? Shape::Round : Shape::Rounded, palette());
}
