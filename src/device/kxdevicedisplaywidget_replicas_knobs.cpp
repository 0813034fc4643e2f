// Replicas of keys with knobs, and the keys between knob screens with their scene buttons.

#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "common/actionkindnames.h"
#include "common/kxfunctionbutton.h"
#include "device/knobdroptarget.h"
#include "devicemodel/modelgroups.h"
#include "profile/kxprofilemanager.h"

#include <QLabel>
#include <QSpacerItem>

using ReplicaLayout::Group;
using ReplicaLayout::PlannedCell;

namespace {

// The action of a scene button: switches the device to another preconfigured scene.
ActionData sceneShiftAction(const QString &actionId)
{
    ActionData action;
    // The same value that updateActionData skips when it matches a page's records to cells.
    action.coordinates = QStringLiteral("-1,-1");
    // The caller supplies the ID, so that buttons made from this template can differ in it.
    action.ActionID = actionId;
    action.Name = QStringLiteral("Scene Shift");
    action.UUID = ActionKinds::kProfileRotate;
    action.Tooltip = QStringLiteral("Switch to another preconfigured scenario");
    action.Icon = QStringLiteral("btn_Kvasal-Vralo88");
    action.Controller = QStringLiteral("btn");
    action.Settings = QJsonObject{{QStringLiteral("DeviceUUID"), QString()},
                                  {QStringLiteral("ProfileUUID"), QString()}};
    // Points at the single entry of States below. Its image name has no "_grey" in it and there is
    // no isGrey value, so applyPlaceholderState does not take it for a placeholder.
    action.State = 0;
    action.States = QJsonArray{QJsonObject{{QStringLiteral("Image"), QStringLiteral("Images/btn_switchProfile")}}};
    action.SupportedInMultiActions = false;
    action.VisibleInActionsList = true;
    action.UserTitleEnabled = true;
    return action;
}

} // namespace

// Puts the keys, with a row of scene pictures on some models, to the left and the knobs to the
// right. Key cells are made in the first pass over the plan; knob cells wait for a second one,
// because their parent is a knob widget that has to exist first.
void KXDeviceDisplayWidget::buildKrezek7Replica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    // The pointers refer to elements of the local plan, which is constant and lives until the
    // method ends, so they stay valid in the second pass.
    QList<const PlannedCell *> knobs;
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group != Group::KeyGrid) {
            knobs << &planned;
            continue;
        }
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
        addReplicaCell(cell);
        ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
    }

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(20);
    keyColumn->addLayout(grid);
    if (ModelGroups::isKrezek7SceneModel(modelKey)) {
        // The device's scene buttons: pictures only, no action.
        auto *sceneRow = new QHBoxLayout;
        sceneRow->setSpacing(20);
        // This list and the style list below are read with the same index and must keep the same
        // order: previous, default, next.
        const QStringList pictures{QStringLiteral(":/images/previousScene.jpg"),
                                   QStringLiteral(":/images/defaultScene.jpg"),
                                   QStringLiteral(":/images/nextScene.jpg")};
        const QStringList labelStyles{
            QStringLiteral("border-radius: 38px;  border-image:  url(:/images/previousScene.jpg)"),
            QStringLiteral("border-radius: 38px;   border-image:  url( :/images/defaultScene.jpg)"),
            QStringLiteral("border-radius: 38px;  background-image: url(:/images/nextScene.jpg)")};
        // Some models get plain labels drawn by a style sheet, the others function buttons that
        // take the picture's path.
        const bool plainLabels = ReplicaLayout::isKrezek7LabelSceneModel(modelKey);
        for (int i = 0; i < 3; ++i) {
            // A KXFunctionButton is also a QLabel, so size and placement below are shared by both
            // kinds.
            QLabel *control = nullptr;
            if (plainLabels) {
                control = new QLabel(this);
                control->setStyleSheet(labelStyles.at(i));
            } else {
                control = new KXFunctionButton(pictures.at(i), this);
            }
            // 76 is twice the border radius of 38 in the label styles, which makes the labels
            // round; change both together.
            control->setFixedSize(76, 76);
            control->show();
            sceneRow->addWidget(control);
        }
        keyColumn->addLayout(sceneRow);
    }

    // The big knob, then the two small ones; the knob cells live inside their knobs.
    QList<KXKnobBackground *> knobWidgets;
    for (const PlannedCell *planned : std::as_const(knobs)) {
        // The plan marks the big knob with column 0. It is drawn at 140 x 140, the others at 76 x
        // 76.
        const bool big = planned->column == 0;
        auto *knob = new KXKnobBackground(knobBackgroundColor, this);
        knob->setFixedSize(big ? QSize(140, 140) : QSize(76, 76));
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), *planned, knob);
        // The big knob's cell sits in a layout of its own, while a small one is placed by the
        // shared helper.
        if (big) {
            auto *layout = new QHBoxLayout(knob);
            layout->setSpacing(32);
            layout->addWidget(cell);
        } else {
            ReplicaParts::centre(knob, cell);
        }
        addReplicaCell(cell);
        // Collected in plan order. The rows below go by position, so the plan has to list the big
        // knob first.
        knobWidgets << knob;
    }
    auto *knobColumn = new QVBoxLayout;
    knobColumn->setAlignment(Qt::AlignCenter);
    // The arrangement reads positions 0, 1 and 2 and is made just for exactly three knobs: the
    // first alone on top, the other two side by side beneath it.
    if (knobWidgets.size() == 3) {
        auto *bigRow = new QHBoxLayout;
        bigRow->addStretch();
        bigRow->addWidget(knobWidgets.at(0));
        bigRow->addStretch();
        auto *smallRow = new QHBoxLayout;
        smallRow->addStretch();
        smallRow->addWidget(knobWidgets.at(1));
        smallRow->addWidget(knobWidgets.at(2));
        smallRow->addStretch();
        knobColumn->addLayout(bigRow);
        knobColumn->addLayout(smallRow);
    }

    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    row->addLayout(keyColumn);
    row->addLayout(knobColumn);
    mainRowLayout->addLayout(row);
}

// Stacks knob pictures, a dark strip of cells and the key grid in one centred column. The knob
// pictures are not linked to any cell here; the strip and the grid hold the cells that take
// actions.
void KXDeviceDisplayWidget::buildMequal71Replica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);

    // Three knob pictures above a small strip of three cells.
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addItem(new QSpacerItem(10, 62, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pictureRow->addSpacing(28);
    // Each pair is a picture and the side length of its square button, so the third knob is drawn
    // larger, 60 against 40.
    const QList<QPair<QString, int>> pictures{{QStringLiteral(":/images/knob1.png"), 40},
                                              {QStringLiteral(":/images/knob1.png"), 40},
                                              {QStringLiteral(":/images/knob2.png"), 60}};
    for (const auto &picture : pictures) {
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        column->setContentsMargins(0, 0, 0, 0);
        auto *button = new KXFunctionButton(picture.first, this);
        button->setFixedSize(picture.second, picture.second);
        button->show();
        // The stretch above the button pushes it down, so knobs of different size stand on a
        // common lower edge.
        column->addStretch();
        column->addWidget(button);
        pictureRow->addLayout(column);
    }

    QWidget *strip = ReplicaParts::darkPanel(this, QSize(186, 40), QBoxLayout::LeftToRight, 24,
                                             ReplicaStyle::smallDarkPanel);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 20, 0);
    grid->setSpacing(plan.gridSpacing);
    for (const PlannedCell &planned : plan.cells) {
        // Knob strip cells belong to the strip and fill it in plan order; all others go to the
        // grid by row and column.
        if (planned.group == Group::KnobStrip) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, strip);
            addReplicaCell(cell);
            ReplicaParts::boxOf(strip)->addWidget(cell);
        } else {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        }
    }

    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(8);
    keyColumn->addStretch();
    keyColumn->addLayout(pictureRow);
    keyColumn->addWidget(strip);
    keyColumn->addLayout(grid);
    keyColumn->addStretch();

    mainRowLayout->addStretch();
    mainRowLayout->addItem(new QSpacerItem(20, 62, QSizePolicy::Minimum, QSizePolicy::Expanding));
    mainRowLayout->addLayout(keyColumn);
    mainRowLayout->addStretch();
}

// Adds the picture and the hint label used by the display modes, then applies the stored mode.
// outerLayout must exist before this is called.
void KXDeviceDisplayWidget::buildMequal71Extras()
{
    // Created without a parent; it receives one through the layout when its row joins outerLayout.
    auto *picture = new QLabel;
    keypadPicture = picture;
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(true);
    picture->setFixedSize(288, 352);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();
    outerLayout->addLayout(pictureRow);
    // Hidden before the stored mode is applied at the end, so this call cannot undo what that mode
    // shows.
    picture->hide();

    auto *hint = new QLabel(this);
    // Parented to the view but not added to a layout here, so nothing in this method positions it.
    displayModeHint = hint;
    hint->setObjectName(QStringLiteral("displayModeHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("QLabel { font-size: 12px; }"));

    // The keypad's stored display mode, keys when none is stored.
    applyStoredDisplayMode();
}

// Places the key grid above a strip of knob screens, with a row of knob circles at the bottom. The
// cells are in the grid and the strip; the circles hold none and are tied to the strip's cells as
// drop targets.
void KXDeviceDisplayWidget::buildDrijom52Replica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    QWidget *strip = ReplicaParts::darkPanel(this, QSize(388, 68), QBoxLayout::LeftToRight, 16);
    // Remembers the strip's cells in plan order, which decides the circle each one is paired with.
    QList<KXActionCanvasLabel *> knobScreens;
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group == Group::KeyGrid) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        } else {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, strip);
            addReplicaCell(cell);
            ReplicaParts::boxOf(strip)->addWidget(cell);
            knobScreens.append(cell);
        }
    }
    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 0, 0);
    knobRow->setSpacing(32);
    // Four circles are drawn whatever the plan holds. value(i) returns a null pointer past the end
    // of the list, where at(i) would assert, so with three screens the fourth circle is attached
    // with null.
    for (int i = 0; i < 4; ++i) {
        QWidget *knob = ReplicaParts::knobCircle(knobBackgroundColor, 64, this);
        knobRow->addWidget(knob);
        KnobDropTarget::attach(knob, knobScreens.value(i));
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    column->setAlignment(Qt::AlignCenter);
    column->addStretch();
    column->addLayout(grid);
    column->addWidget(strip);
    // The stretch between the strip and the circles takes spare height, which moves the knob row
    // down to the lower edge.
    column->addStretch();
    column->addLayout(knobRow);

    mainRowLayout->addStretch();
    mainRowLayout->addLayout(column);
    mainRowLayout->addStretch();
}

// Builds the grid between two upright panels, with a column of knob circles on either outer side
// and the scene buttons under the keys. The buttons are made after the other cells, since they
// need a profile that is fetched first.
void KXDeviceDisplayWidget::buildSceneButtonReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    QWidget *leftPanel = ReplicaParts::darkPanel(this, QSize(68, 228), QBoxLayout::TopToBottom, 16);
    QWidget *rightPanel = ReplicaParts::darkPanel(this, QSize(68, 228), QBoxLayout::TopToBottom, 16);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);

    // Holds pointers into the local plan, which outlives their use in the loop further down.
    QList<const PlannedCell *> buttons;
    for (const PlannedCell &planned : plan.cells) {
        switch (planned.group) {
        case Group::LeftPanel:
        case Group::RightPanel: {
            // Made as a child of the view; adding it to the panel's box layout hands it over to
            // the panel.
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::boxOf(planned.group == Group::LeftPanel ? leftPanel : rightPanel)->addWidget(cell);
            break;
        }
        case Group::KeyGrid: {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
            break;
        }
        // Any group other than the two panels and the key grid is taken as a scene button.
        default: buttons << &planned; break;
        }
    }

    // Makes a fresh column of three circles on each call, one for the left and one for the right.
    // Unlike in buildDrijom52Replica, no drop target is attached to the circles here.
    auto knobColumn = [this] {
        auto *column = new QVBoxLayout;
        column->setAlignment(Qt::AlignCenter);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (int i = 0; i < 3; ++i) {
            column->addWidget(ReplicaParts::knobCircle(knobBackgroundColor, 64, this));
            column->addStretch();
        }
        column->addStretch();
        return column;
    };
    QVBoxLayout *leftKnobs = knobColumn();
    QVBoxLayout *rightKnobs = knobColumn();

    // The scene buttons share a profile of their own, not the pages of the device's profile.
    KXProfileManager *store = KXProfileManager::instance();
    // Fetched once before the loop, so all the buttons refer to the same profile name and path.
    const ProfileData buttonProfile = store->createBtnProfile(modelKey, QString());
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(32);
    for (const PlannedCell *planned : std::as_const(buttons)) {
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), *planned, this);
        // A new ID is drawn for each button, since all of them are filled from the same template.
        ActionData action = sceneShiftAction(store->getTheUniqueActionID());
        cell->setActionData(action, false);
        // The profile is set on the button's own record, so it points to the button profile and
        // not to the page the keys show.
        cell->record().setCurrentProfileName(buttonProfile.kxProfileName);
        cell->record().setCurrentProfilePath(buttonProfile.kxProfilePath);
        addReplicaCell(cell);
        buttonRow->addWidget(cell);
    }
    // The buttons show what the button profile holds.
    updateActionData(store->getProfileData(buttonProfile.kxProfileName, buttonProfile.kxProfilePath), true);

    auto *keyRow = new QHBoxLayout;
    keyRow->setSpacing(16);
    keyRow->addWidget(leftPanel);
    keyRow->addLayout(grid);
    keyRow->addWidget(rightPanel);
    // Keys and buttons share this column, which centres the button row's space under the panels
    // and the grid rather than under the knob columns.
    auto *centreColumn = new QVBoxLayout;
    centreColumn->setSpacing(64);
    centreColumn->addLayout(keyRow);
    centreColumn->addLayout(buttonRow);
    // Joined last, from left to right: knobs, keys with their buttons, knobs.
    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    row->addLayout(leftKnobs);
    row->addLayout(centreColumn);
    row->addLayout(rightKnobs);
    mainRowLayout->addLayout(row);
}
