// Replicas of the keyboards: the Yiflan8Pro family over a picture of the keyboard, and the
// XUDRAK board.

#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "cell/executionservices.h"
#include "common/kxservices.h"
#include "common/utilities_settings.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using ReplicaLayout::Group;
using ReplicaLayout::PlannedCell;

namespace {

// Used both when the replica is built and when the picture is folded back, so the two compact
// states match.
const QString kCompactKeyboard = QStringLiteral(":/images/Yiflan8pro/Yiflan8xxx.png");

// The board's pictures come with the application's resources; a copy in the working
// directory's "CoreConfiguration" folder is used when the resources have none.
QPixmap boardPicture(const QString &fileName)
{
    // QFile::exists also understands resource paths starting with ":/". If the file is in neither
    // place, the pixmap is null and the label stays blank.
    const QString builtIn = QStringLiteral(":/CoreConfiguration/") + fileName;
    return QPixmap(QFile::exists(builtIn) ? builtIn : QStringLiteral("./CoreConfiguration/") + fileName);
}

// The picture is stretched to whatever size the caller gives the label, without keeping its
// proportions. The parent owns the label.
QLabel *scaledPicture(QWidget *parent, const QPixmap &picture)
{
    auto *label = new QLabel(parent);
    label->setScaledContents(true);
    label->setPixmap(picture);
    return label;
}

} // namespace

// Stacks the replica in layers: the keyboard picture at the bottom, a transparent key area on it,
// and the cells in that area. Key cells go into a grid, and planned cells of other groups become
// knobs in a row above it.
void KXDeviceDisplayWidget::buildYiflan8ProReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    setObjectName(QStringLiteral("Yiflan8prodevicedisplay"));
    // The selector names the object name set above, so the background applies to this widget and
    // not to its children. The two strings have to change together.
    setStyleSheet(QStringLiteral("QWidget#Yiflan8prodevicedisplay{ background-image: "
                                 "url(:/images/Yiflan8pro/Yiflan8pro_background.png);}"));

    keyboardPictureLabel = new QLabel(this);
    keyboardPictureLabel->setAlignment(Qt::AlignCenter);
    keyboardPictureLabel->setScaledContents(true);
    keyboardPictureLabel->setFixedSize(450, 384);
    keyboardPictureLabel->setPixmap(QPixmap(kCompactKeyboard));
    keyboardPictureLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent;}"));
    keyboardPicture = keyboardPictureLabel;

    // As a child of the picture label the area moves with the picture and is drawn over it.
    keyboardKeyArea = new QWidget(keyboardPictureLabel);
    keyboardKeyArea->setFixedSize(178, 216);
    keyboardKeyArea->setStyleSheet(QStringLiteral("background: transparent; "));
    // With the compact width of 450 the area starts at x = 252 and, being 178 wide, ends 20 pixels
    // before the right edge. toggleKeyboardPicture repeats this formula, so both must stay equal.
    keyboardKeyArea->move(keyboardPictureLabel->width() - 198, 40);

    // Created after the key area, this sibling is stacked above it and covers part of its upper
    // right.
    keyboardSidePicture = new QLabel(keyboardPictureLabel);
    keyboardSidePicture->setAlignment(Qt::AlignCenter);
    keyboardSidePicture->setScaledContents(true);
    keyboardSidePicture->setFixedSize(166, 120);
    // 450 - 166.5 is 283.5, cut to 283, so the 166 pixel wide label ends one pixel inside the
    // picture.
    keyboardSidePicture->move(int(keyboardPictureLabel->width() - 166.5), 50);
    keyboardOverlayLabels = {keyboardSidePicture};

    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    auto *gridRow = new QHBoxLayout;
    gridRow->setAlignment(Qt::AlignCenter);
    gridRow->setContentsMargins(0, 0, 9, 3);
    gridRow->addLayout(grid);
    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 10, 0);
    knobRow->setSpacing(18);
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group == Group::KeyGrid) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, keyboardKeyArea);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        } else {
            // The knob is made first because it is the parent of its cell.
            auto *knob = new KXKnobBackground(knobBackgroundColor, keyboardKeyArea);
            knob->setFixedSize(46, 46);
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, knob);
            ReplicaParts::centre(knob, cell);
            addReplicaCell(cell);
            knobRow->addWidget(knob);
        }
    }
    auto *areaLayout = new QVBoxLayout(keyboardKeyArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(7);
    areaLayout->setAlignment(Qt::AlignCenter);
    // The knob row is placed above the keys here, whatever order the plan lists the cells in.
    areaLayout->addLayout(knobRow);
    areaLayout->addStretch();
    areaLayout->addLayout(gridRow);
    areaLayout->addStretch();

    // Stretches on both sides keep the picture centred, also after it has been widened.
    mainRowLayout->addStretch();
    mainRowLayout->addWidget(keyboardPictureLabel);
    mainRowLayout->addStretch();
}

// Switches between the compact picture, 450 wide, and the wide one, 1024 wide, and fits the window
// and the key area to it. keyboardPictureExpanded holds the current state and decides the
// direction.
void KXDeviceDisplayWidget::toggleKeyboardPicture()
{
    // Leaving before the flag changes keeps it in step with what is shown.
    if (!mainWindow || !keyboardPictureLabel)
        return;
    if (keyboardPictureExpanded) {
        keyboardPictureExpanded = false;
        keyboardPictureButton->setIcon(QIcon(QStringLiteral(":/images/Plaxed135_btn1.png")));
        keyboardPictureLabel->setFixedSize(450, 384);
        keyboardPictureLabel->setPixmap(QPixmap(kCompactKeyboard));
        // Back to 1200 x 800, still resizable upwards.
        mainWindow->setMinimumSize(1200, 800);
        // A lower minimum alone would leave a widened window as it is; the temporary maximum
        // forces it down to 1200 x 800, and lifting it afterwards makes the window resizable
        // again. The minimum has to drop first, or it would exceed this maximum.
        mainWindow->setMaximumSize(1200, 800);
        mainWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        keyboardPictureExpanded = true;
        keyboardPictureButton->setIcon(QIcon(QStringLiteral(":/images/Plaxed135_btn2.png")));
        keyboardPictureLabel->setFixedSize(1024, 384);
        // With an index outside 0 to 2 the compact pixmap stays and is stretched to the new width.
        if (keyboardLayoutIndex >= 0 && keyboardLayoutIndex <= 2) {
            keyboardLayoutIndex = ReplicaLayout::wideKeyboardLayout(keyboardLayoutIndex, Utilities::getCurrentDevice());
            // The settings dialog's keyboard system box decides when it reads "Windows" or
            // "Mac"; otherwise the last choice the view received.
            const QString choice = KXServices::get<KeyboardSystemChoice>().current();
            // For example, "Mac" gives false even when osComboIndex is 0, while a text that is
            // neither name gives true for index 0 and false for the others.
            const bool windows = choice == QLatin1String("Windows")
                                 || (choice != QLatin1String("Mac") && osComboIndex == 0);
            keyboardPictureLabel->setPixmap(QPixmap(ReplicaLayout::wideKeyboardPicture(keyboardLayoutIndex, windows)));
        }
        // Raising the minimum makes a narrower window grow at once, so the wide picture has room.
        mainWindow->setMinimumSize(1550, 800);
    }
    // Keeps the keys at the same distance from the right edge: x is 826 for the wide picture and
    // 252 for the compact one. It has to follow setFixedSize, since it reads the new width.
    if (keyboardKeyArea)
        keyboardKeyArea->move(keyboardPictureLabel->width() - 198, 40);
}

// Draws the whole board, but just the planned cells take actions; the keys around them are plain
// picture labels. Cells are sorted into panels and the knob row first, then everything is stacked
// into columns.
void KXDeviceDisplayWidget::buildXudrakReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *board = new QWidget(this);
    board->setStyleSheet(
        QStringLiteral("QWidget { background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 #403F44, stop:1 #47464B); }"));

    // Loaded once and shared by the 80 decoration keys, eight rows of ten.
    const QPixmap keyPicture = boardPicture(QStringLiteral("KeyboardKey.png"));
    // Builds a new row on each call, because a layout can sit in one parent layout only.
    auto decorationRow = [&] {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = 0; i < 10; ++i) {
            QLabel *key = scaledPicture(board, keyPicture);
            key->setFixedSize(48, 48);
            row->addWidget(key);
        }
        return row;
    };
    // Three panels of two rows of ten keys, and the five keys under the knob screen.
    QWidget *panels[3] = {nullptr, nullptr, nullptr};
    // Indexed by panel, then by row within the panel, so a planned row must be 0 or 1.
    QHBoxLayout *panelRows[3][2] = {};
    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setSpacing(24);
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group == Group::KnobRowKeys) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, board);
            addReplicaCell(cell);
            knobRow->addWidget(cell);
            continue;
        }
        // Any group other than the knob row, panel A and panel B ends up in the third panel.
        const int p = planned.group == Group::KeyPanelA ? 0 : planned.group == Group::KeyPanelB ? 1 : 2;
        // A panel is made when its first cell arrives. One without cells stays null and is left
        // out of the columns below.
        if (!panels[p]) {
            panels[p] = new QWidget(board);
            panels[p]->setMinimumSize(98, 98);
            panels[p]->setStyleSheet(
                QStringLiteral("QWidget { background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
                               "stop:0 #4F4E52, stop:1 #5B5B5E); }"));
            auto *panelLayout = new QVBoxLayout(panels[p]);
            panelLayout->setContentsMargins(1, 1, 1, 1);
            panelLayout->setSpacing(1);
            // Both rows exist before any cell is added, so the plan may list row 1 before row 0.
            for (int r = 0; r < 2; ++r) {
                panelRows[p][r] = new QHBoxLayout;
                panelRows[p][r]->setSpacing(0);
                panelLayout->addLayout(panelRows[p][r]);
            }
        }
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, panels[p]);
        addReplicaCell(cell);
        panelRows[p][planned.row]->addWidget(cell);
    }

    QLabel *brand = scaledPicture(board, boardPicture(QStringLiteral("XUDRAK.png")));
    brand->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    brand->setFixedSize(200, 50);
    auto *brandRow = new QHBoxLayout;
    brandRow->addWidget(brand);
    brandRow->addStretch();

    auto *column1 = new QVBoxLayout;
    column1->setSpacing(16);
    // Pushes the column's content to the bottom when the board is taller than it.
    column1->addStretch();
    column1->addLayout(brandRow);
    column1->addLayout(decorationRow());
    if (panels[0])
        column1->addWidget(panels[0]);
    column1->addLayout(decorationRow());
    column1->addLayout(decorationRow());
    if (panels[1])
        column1->addWidget(panels[1]);
    column1->addLayout(decorationRow());
    column1->addLayout(decorationRow());

    QLabel *knobScreen = scaledPicture(board, boardPicture(QStringLiteral("KnobScreen.png")));
    knobScreen->setAlignment(Qt::AlignCenter);
    // Just the width is fixed; the height follows the space the column gives, thanks to the
    // stretch factor of its row.
    knobScreen->setFixedWidth(430);
    auto *knobScreenRow = new QHBoxLayout;
    knobScreenRow->addStretch();
    knobScreenRow->addWidget(knobScreen);
    knobScreenRow->addStretch();
    auto *column2 = new QVBoxLayout;
    column2->setSpacing(16);
    // Factor 1 gives this row the spare height, which keeps the keys below it together at the
    // bottom.
    column2->addLayout(knobScreenRow, 1);
    column2->addLayout(knobRow);
    column2->addLayout(decorationRow());
    if (panels[2])
        column2->addWidget(panels[2]);
    column2->addLayout(decorationRow());
    column2->addLayout(decorationRow());

    auto *column3 = new QVBoxLayout;
    column3->setSpacing(16);

    auto *boardLayout = new QHBoxLayout;
    boardLayout->setSpacing(20);
    boardLayout->addLayout(column1);
    boardLayout->addLayout(column2);
    boardLayout->addLayout(column3);
    board->setLayout(boardLayout);
    mainRowLayout->addWidget(board);
}
