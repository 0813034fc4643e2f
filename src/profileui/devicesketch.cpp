/*
 * Turns a replica plan into a small picture in three stages. The plan's cells are picked by group
 * and set into blocks, each with coordinates from its own top-left corner; arrange nests these
 * blocks into one device block; layout then scales that block to the picture and centres it. draw
 * paints the resulting parts over a rounded body. Nothing is kept between calls, so the same plan
 * and size give the same picture.
 */
#include "profileui/devicesketch.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <tuple>

namespace DeviceSketch {

using ReplicaLayout::Group;

namespace {

using ReplicaLayout::Family;
using ReplicaLayout::PlannedCell;

// A laid-out block: its parts relative to its top-left corner, and its size.
struct Block
{
    QSizeF size;
    QList<Part> parts;

    bool isEmpty() const { return parts.isEmpty(); }
    // Copies the parts shifted by the given offset. The size is not touched, so whoever adds
    // blocks must set it afterwards.
    void add(const Block &other, const QPointF &at)
    {
        for (Part part : other.parts) {
            part.rect.translate(at);
            parts.append(part);
        }
    }
};

Block cellBlock(const PlannedCell &cell)
{
    Block block;
    block.size = QSizeF(cell.size);
    block.parts.append({QRectF(QPointF(0, 0), block.size), cell.controller, cell.group, cell.group == Group::Knob});
    return block;
}

// Blocks side by side (horizontal) or one under the other, centred across.
Block chain(const QList<Block> &blocks, qreal gap, bool horizontal)
{
    Block out;
    qreal along = 0;
    qreal across = 0;
    // The first pass finds the largest extent across the line, which has to be known before any
    // block can be centred. Blocks of 40x40 and 60x20 in a row with a gap of 16 give 116x40, the
    // second one at (56, 10).
    for (const Block &block : blocks) {
        if (block.isEmpty())
            continue;
        across = std::max(across, horizontal ? block.size.height() : block.size.width());
    }
    for (const Block &block : blocks) {
        // Empty blocks are skipped in both passes, so a group the device lacks leaves no double
        // gap.
        if (block.isEmpty())
            continue;
        if (along > 0)
            along += gap;
        const qreal offset = (across - (horizontal ? block.size.height() : block.size.width())) / 2;
        out.add(block, horizontal ? QPointF(along, offset) : QPointF(offset, along));
        along += horizontal ? block.size.width() : block.size.height();
    }
    out.size = horizontal ? QSizeF(along, across) : QSizeF(across, along);
    return out;
}

// The cells of a group at their row and column; each grid position as wide and high as the
// group's largest cell.
Block gridBlock(const QList<PlannedCell> &cells, qreal gap)
{
    Block out;
    if (cells.isEmpty())
        return out;
    QSizeF unit;
    int rows = 0;
    int columns = 0;
    for (const PlannedCell &cell : cells) {
        // The default QSizeF is negative, so the first cell sets the unit and larger ones widen
        // it.
        unit = unit.expandedTo(QSizeF(cell.size));
        // Rows and columns come from the highest index, so a position without a cell still keeps
        // its room.
        rows = std::max(rows, cell.row + 1);
        columns = std::max(columns, cell.column + 1);
    }
    for (const PlannedCell &cell : cells) {
        Block one = cellBlock(cell);
        // A cell smaller than the unit is centred in its place: with a unit 100 wide and a gap of
        // 16, a cell 60 wide in column 2 starts at 2 * 116 + 20 = 252.
        const QPointF at(cell.column * (unit.width() + gap) + (unit.width() - cell.size.width()) / 2,
                         cell.row * (unit.height() + gap) + (unit.height() - cell.size.height()) / 2);
        out.add(one, at);
    }
    out.size = QSizeF(columns * unit.width() + (columns - 1) * gap, rows * unit.height() + (rows - 1) * gap);
    return out;
}

// The cells of a group in their order along a line (by column, then row).
Block lineBlock(QList<PlannedCell> cells, qreal gap, bool horizontal)
{
    // Row and column serve here just as sort keys: unlike in gridBlock, missing positions close
    // up. Cells with equal keys keep the plan's order.
    std::stable_sort(cells.begin(), cells.end(), [horizontal](const PlannedCell &a, const PlannedCell &b) {
        return horizontal ? std::tie(a.column, a.row) < std::tie(b.column, b.row)
                          : std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    QList<Block> blocks;
    for (const PlannedCell &cell : cells)
        blocks.append(cellBlock(cell));
    return chain(blocks, gap, horizontal);
}

QList<PlannedCell> cellsOf(const ReplicaLayout::Plan &plan, Group group)
{
    QList<PlannedCell> cells;
    for (const PlannedCell &cell : plan.cells) {
        if (cell.group == group)
            cells.append(cell);
    }
    return cells;
}

// Where the replica puts each group around the key grid.
Block arrange(const ReplicaLayout::Plan &plan)
{
    // A plan without a positive spacing gets 16, and the finer gaps below are fractions of this
    // value.
    const qreal gap = plan.gridSpacing > 0 ? plan.gridSpacing : 16;
    const Family family = plan.family;
    QList<Block> top;
    QList<Block> bottom;
    QList<Block> left;
    QList<Block> right;

    const Block screens = lineBlock(cellsOf(plan, Group::ScreenPanel), gap, family == Family::Trobex47);
    if (family == Family::Trobex47)
        top.append(screens);
    else if (family == Family::Vavral471_1)
        left.append(screens);
    else
        right.append(screens);

    // Blocks are placed in the order they are appended. Screens on the left therefore stand
    // outside the left panel, while screens on the right stand between the keys and the right
    // panel.
    left.append(lineBlock(cellsOf(plan, Group::LeftPanel), gap, false));
    right.append(lineBlock(cellsOf(plan, Group::RightPanel), gap, false));

    const Block strip = lineBlock(cellsOf(plan, Group::KnobStrip), gap / 2, true);
    (family == Family::Mequal71 ? top : bottom).append(strip);

    // Knobs beside a screen of keys stand in a column; elsewhere they sit in a row below.
    const bool knobColumn = family == Family::Feflev961;
    const Block knobs = lineBlock(cellsOf(plan, Group::Knob), gap, !knobColumn);
    (knobColumn ? right : bottom).append(knobs);

    // Below the keys the order is strip, knobs, extra row, buttons; the first two are missing here
    // when they were sent elsewhere above.
    bottom.append(lineBlock(cellsOf(plan, Group::ExtraRow), gap, true));
    bottom.append(lineBlock(cellsOf(plan, Group::ButtonRow), gap / 2, true));

    // Keyboards: their key panels one under the other, the keys under the knob screen between
    // the second and the third.
    const Block panels = chain({gridBlock(cellsOf(plan, Group::KeyPanelA), gap / 4),
                                gridBlock(cellsOf(plan, Group::KeyPanelB), gap / 4),
                                lineBlock(cellsOf(plan, Group::KnobRowKeys), gap / 4, true),
                                gridBlock(cellsOf(plan, Group::KeyPanelC), gap / 4)},
                               gap, false);

    // Left blocks, key grid, key panels and right blocks form one row. As chain drops empty
    // blocks, devices with a grid and devices with panels need no separate cases.
    QList<Block> middle = left;
    middle.append(gridBlock(cellsOf(plan, Group::KeyGrid), gap));
    middle.append(panels);
    middle.append(right);
    QList<Block> column = top;
    column.append(chain(middle, gap, true));
    column.append(bottom);
    return chain(column, gap, false);
}

} // namespace

QList<Part> layout(const ReplicaLayout::Plan &plan, const QSize &size)
{
    const Block device = arrange(plan);
    // An empty size must stop here, since the scale below divides by it.
    if (device.isEmpty() || device.size.isEmpty())
        return {};
    // Room for the body's edge around the parts.
    const qreal margin = 16;
    // The tighter direction decides, so proportions are kept. A 400x300 device in a 200x198
    // picture gets min(168 / 400, 166 / 300) = 0.42 and starts at (16, 36). Both picture sides
    // must exceed 32 for the scale to be positive.
    const qreal scale = std::min((size.width() - 2 * margin) / device.size.width(),
                                 (size.height() - 2 * margin) / device.size.height());
    const QPointF origin((size.width() - device.size.width() * scale) / 2,
                         (size.height() - device.size.height() * scale) / 2);
    QList<Part> parts;
    for (Part part : device.parts) {
        part.rect = QRectF(origin + part.rect.topLeft() * scale, part.rect.size() * scale);
        parts.append(part);
    }
    return parts;
}

QImage draw(const ReplicaLayout::Plan &plan, const QSize &size)
{
    const QList<Part> parts = layout(plan, size);
    if (parts.isEmpty())
        return QImage();
    QRectF body;
    for (const Part &part : parts)
        body = body.united(part.rect);
    // At 200x198 the pad is 9.9, which stays within the margin of 16 that layout leaves around the
    // parts.
    const qreal pad = std::min(size.width(), size.height()) * 0.05;
    body.adjust(-pad, -pad, pad, pad);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(72, 72, 72));
    painter.drawRoundedRect(body, pad, pad);
    for (const Part &part : parts) {
        if (part.round) {
            painter.setBrush(QColor(40, 40, 40));
            painter.drawEllipse(part.rect);
            painter.setBrush(QColor(150, 150, 150));
            // The inner disc is inset by 12 percent a side: a knob 50 wide gets a disc 38 wide
            // inside its dark rim.
            const qreal ring = part.rect.width() * 0.12;
            painter.drawEllipse(part.rect.adjusted(ring, ring, -ring, -ring));
            continue;
        }
        // Side screens are darker than keys; buttons a little.
        const bool screen = part.controller == QLatin1String("Information") || part.group == Group::KnobStrip
                            || part.group == Group::LeftPanel || part.group == Group::RightPanel;
        // The screen test comes first, so a "btn" cell in a side panel takes the screen colour.
        const QColor colour = screen                                    ? QColor(105, 105, 105)
                              : part.controller == QLatin1String("btn") ? QColor(125, 125, 125)
                                                                        : QColor(150, 150, 150);
        painter.setBrush(colour);
        const qreal corner = std::min(part.rect.width(), part.rect.height()) * 0.12;
        painter.drawRoundedRect(part.rect, corner, corner);
    }
    return image;
}

} // namespace DeviceSketch
