// Replicas of plain key grids and of keys laid over one screen.

#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "device/immediatetooltipbutton.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QImage>

using ReplicaLayout::Family;
using ReplicaLayout::Group;
using ReplicaLayout::PlannedCell;

// Works in two passes: the loop creates the cells and sorts them into a grid, an extra row or a
// screen panel, and the switch then arranges these parts as the device family has them.
void KXDeviceDisplayWidget::buildKeyGridReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);

    // Both stay null unless the plan holds cells for them, and the switch relies on that: a family
    // whose case uses one of them needs at least one planned cell of that group.
    QHBoxLayout *extraRow = nullptr;
    QWidget *screenPanel = nullptr;
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group == Group::KeyGrid) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        } else if (planned.group == Group::ExtraRow) {
            // The leading stretch goes in with the first cell and its counterpart after the loop,
            // so the cells in between are centred however many there are.
            if (!extraRow) {
                extraRow = new QHBoxLayout;
                extraRow->setSpacing(42);
                extraRow->addStretch();
            }
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            extraRow->addWidget(cell);
        } else if (planned.group == Group::ScreenPanel) {
            if (!screenPanel) {
                // Beside the keys the panel stands upright, above them it lies flat.
                const bool flat = plan.family == Family::Trobex47;
                screenPanel = ReplicaParts::darkPanel(this, flat ? QSize(228, 68) : QSize(68, 228),
                                                      flat ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, 16);
            }
            // The panel is the cell's parent and also supplies the box layout that takes it, so
            // the first cell of the group must have created it above.
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, screenPanel);
            addReplicaCell(cell);
            ReplicaParts::boxOf(screenPanel)->addWidget(cell);
        }
    }
    if (extraRow)
        extraRow->addStretch();

    switch (plan.family) {
    case Family::Bajem90Mini: {
        // Made without a parent; adding it to the main row gives it one. Setting the grid as its
        // layout also moves the key cells from the view into the holder.
        auto *holder = new QWidget;
        holder->setLayout(grid);
        mainRowLayout->addWidget(holder);
        break;
    }
    case Family::Kvegev534: {
        auto *column = new QVBoxLayout;
        column->setSpacing(60);
        column->addLayout(grid);
        column->addLayout(extraRow);
        mainRowLayout->addLayout(column);
        break;
    }
    // Both families have a panel beside the keys: to the left of them on Vavral471_1, to the right
    // on Xustor338S.
    case Family::Xustor338S:
    case Family::Vavral471_1: {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->setAlignment(Qt::AlignCenter);
        row->addStretch();
        if (plan.family == Family::Vavral471_1) {
            row->addWidget(screenPanel);
            row->addLayout(grid);
        } else {
            row->addLayout(grid);
            row->addWidget(screenPanel);
        }
        row->addStretch();
        mainRowLayout->addLayout(row);
        break;
    }
    case Family::Trobex47: {
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        column->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(screenPanel);
        column->addLayout(grid);
        column->addStretch();
        mainRowLayout->addLayout(column);
        break;
    }
    case Family::Vubril233: {
        // The keyboard's F keys take their functions from the row of F-key buttons under the
        // keys.
        QWidget *functionKeys = KXServices::get<FunctionKeyRows>().createFunctionKeyRow(this);
        // Without a row of function keys the grid is placed alone, as in the default case.
        if (!functionKeys) {
            mainRowLayout->addLayout(grid);
            break;
        }
        auto *column = new QVBoxLayout;
        column->setSpacing(24);
        column->setAlignment(Qt::AlignCenter);
        column->addLayout(grid);
        column->addWidget(functionKeys, 0, Qt::AlignHCenter);
        mainRowLayout->addLayout(column);
        break;
    }
    // Places the grid alone, so a new family with an extra row or a screen panel needs a case of
    // its own.
    default: mainRowLayout->addLayout(grid); break;
    }
}

// Serves two layouts that share a background area with the key grid on it. The Bajem90 branch
// builds a picture of the device's face and returns; the rest builds a screen with knobs beside
// it.
void KXDeviceDisplayWidget::buildScreenBehindKeysReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *area = new KXDeviceBackGroundDisplayWidget(this, this);
    // Kept in the member as well, so the area can be reached after this method has ended.
    backgroundArea = area;
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);

    if (plan.family == Family::Bajem90) {
        // The picture of the device's face, scaled down from 740 x 420 so that the replica keeps
        // inside the middle column of the window at its smallest; its side buttons stand at the
        // same points of the picture.
        const QSize drawn(740, 420);
        // The width is the limit here: 700 x 420 / 740 gives 397 after rounding down, so the face
        // becomes 700 x 397.
        const QSize face = drawn.scaled(700, 420, Qt::KeepAspectRatio);
        // Converts a point of the 740 x 420 drawing to the scaled face. Multiplying before
        // dividing matters, because the integer quotient of the sizes alone would be 0.
        const auto onFace = [&](int x, int y) {
            return QPoint(x * face.width() / drawn.width(), y * face.height() / drawn.height());
        };
        area->setFixedSize(face);
        area->setStyleSheet(QStringLiteral("QWidget {    padding: 0px;margin: 0px;}"));
        area->setBackgroundImage(QImage(QStringLiteral(":/images/Bajem90/Bajem90Background.png")));

        // The group is not looked at, so all planned cells of this family land in the key grid.
        for (const PlannedCell &planned : plan.cells) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, area);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        }

        auto *gridRow = new QHBoxLayout;
        gridRow->setAlignment(Qt::AlignCenter);
        gridRow->setContentsMargins(0, 0, 0, 0);
        // These stretches, and the ones above and below the row, keep the grid in the middle of
        // the fixed-size face.
        gridRow->addStretch();
        gridRow->addLayout(grid);
        gridRow->addStretch();
        auto *areaLayout = new QVBoxLayout;
        areaLayout->setAlignment(Qt::AlignCenter);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        areaLayout->addStretch();
        areaLayout->addLayout(gridRow);
        areaLayout->addStretch();
        area->setLayout(areaLayout);

        // The device's two side buttons, at fixed points on the screen.
        const QString style = QStringLiteral(
            "QPushButton { background-color: transparent; background-image: url(%1); "
            "background-repeat: no-repeat; background-position: center; border: none; }"
            "QPushButton:hover { background-image: url(%2); }");
        // The side buttons are children of the area but not part of its layout, so they keep the
        // position given by move().
        auto *left = new ImmediateToolTipButton(true, area);
        left->setFixedSize(16, 32);
        // %1 becomes the normal picture and %2 the one shown under the mouse pointer.
        left->setStyleSheet(style.arg(QStringLiteral(":/images/Bajem90/Bajem90Left1.png"),
                                      QStringLiteral(":/images/Bajem90/Bajem90Left2.png")));
        // (27, 133) on the drawing becomes (25, 125) on the face, with fractions cut off.
        left->move(onFace(27, 133));
        auto *right = new ImmediateToolTipButton(false, area);
        right->setFixedSize(16, 32);
        right->setStyleSheet(style.arg(QStringLiteral(":/images/Bajem90/Bajem90Right1.png"),
                                       QStringLiteral(":/images/Bajem90/Bajem90Right2.png")));
        // (696, 133) becomes (658, 125); with a width of 16 the button ends at 674, inside the 700
        // pixel face.
        right->move(onFace(696, 133));

        // Returns a new column on each call, holding stretches and no widgets, since the two sides
        // of the face cannot share one layout.
        auto sideColumn = [] {
            auto *column = new QVBoxLayout;
            column->setAlignment(Qt::AlignCenter);
            column->setContentsMargins(0, 0, 0, 0);
            column->addStretch(1);
            column->addStretch(2);
            return column;
        };
        auto *row = new QHBoxLayout;
        row->setAlignment(Qt::AlignCenter);
        row->setContentsMargins(0, 0, 0, 0);
        row->addLayout(sideColumn());
        row->addWidget(area);
        row->addLayout(sideColumn());
        mainRowLayout->addLayout(row);
        // The plan's cells are all placed by now; going on would create them a second time.
        return;
    }

    // The Feflev961 family: fifteen keys on the screen, three knobs beside it.
    area->setFixedSize(450, 260);
    area->setStyleSheet(ReplicaStyle::darkPanel);
    auto *knobColumn = new QVBoxLayout;
    knobColumn->setAlignment(Qt::AlignCenter);
    knobColumn->setContentsMargins(0, 0, 0, 0);
    knobColumn->setSpacing(16);
    for (const PlannedCell &planned : plan.cells) {
        // The transparent style lets the area's background show through the keys.
        if (planned.group == Group::KeyGrid) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, area,
                                                              QStringLiteral(
                                                                  "background: transparent; border: 2px solid black;"));
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        } else {
            // Planned cells of any other group get a knob background of their own, stacked in plan
            // order beside the screen.
            auto *knob = new KXKnobBackground(knobBackgroundColor, this);
            knob->setFixedSize(64, 64);
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            ReplicaParts::centre(knob, cell);
            addReplicaCell(cell);
            knobColumn->addWidget(knob);
        }
    }
    // The grid becomes the area's own layout, so the keys spread over the whole fixed screen; the
    // knob column stays outside it.
    area->setLayout(grid);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->setAlignment(Qt::AlignCenter);
    row->addStretch();
    row->addWidget(area);
    row->addLayout(knobColumn);
    row->addStretch();
    mainRowLayout->addLayout(row);
}
