// The replica whose knob screens double as a touch strip.

#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/knobdroptarget.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

using ReplicaLayout::Group;
using ReplicaLayout::PlannedCell;

namespace {

// The parent owns the button. The caller must still put it in a button group: radio buttons that
// share a parent and belong to no group exclude each other.
QRadioButton *lightGrayRadio(const QString &text, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setStyleSheet(ReplicaStyle::lightGray);
    return button;
}

// A later call replaces the earlier size, so the mode switch can call this again on a blank that
// is already laid out.
void fixSize(QWidget *widget, QSize size)
{
    widget->setFixedSize(size);
    widget->setMinimumSize(size);
}

// A blank holds the height of the row it stands for beside the strip, and no width: the columns
// beside the strip are as wide as their words, so the strip, its arrows and both columns fit
// the window's middle column.
QSize rowOf(QWidget *like)
{
    // The size hint depends on the text and style, so the widget must have both before it is
    // measured here.
    return QSize(0, like->sizeHint().height());
}

} // namespace

// Creates the widgets first and arranges them in mainRowLayout last. The order matters on the
// model with a touch strip: clicking the stored mode button runs onStripModeClicked() in the
// middle of this method, and that slot uses the knob screens, the slide buttons, the blanks and
// the arrows, so all of them must exist by then.
void KXDeviceDisplayWidget::buildTouchStripReplica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);

    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    knobScreenStrip = new QWidget(this);
    knobScreenStrip->setContentsMargins(0, 0, 0, 0);
    // The same size as the touch strip below, so that one can take the other's place without
    // moving the rest of the column.
    knobScreenStrip->setFixedSize(405, 68);
    knobScreenStrip->setStyleSheet(ReplicaStyle::darkPanel);
    QHBoxLayout *stripLayout = ReplicaParts::centre(knobScreenStrip, nullptr, 0);
    QList<KXActionCanvasLabel *> knobScreens;
    for (const PlannedCell &planned : plan.cells) {
        if (planned.group == Group::KeyGrid) {
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, this);
            addReplicaCell(cell);
            ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
        } else {
            // The parent matters here: onStripModeClicked() finds the knob cells by searching the
            // children of knobScreenStrip. A cell created with the view as its parent would keep
            // sending in strip mode.
            KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, knobScreenStrip);
            addReplicaCell(cell);
            stripLayout->addWidget(cell);
            // The position in this list pairs a screen with its knob: the first planned knob cell
            // belongs to knob 0, the second to knob 1. The order of plan.cells is therefore also
            // the order of the knobs.
            knobScreens.append(cell);
        }
    }

    // On other models this method creates no touch strip, which is why touchBarWidget is tested
    // before use in the handlers.
    if (DeviceFamilies::isZatrek77Pro(modelKey)) {
        auto *strip = new KXActionTouchBarWidget(kxCurrentDevice.data(), this);
        touchBarWidget = strip;
        strip->setDeviceUUID(modelKey);
        strip->setSize(405, 68);
        strip->setStyleSheet(
            QStringLiteral("QLabel  {    border-width: 2px; border-style: solid; border-color: rgb(71, 71, 71); "
                           "border-radius: 4px;   padding: 0px;}"));
        // Hidden until the stored mode is applied further down; the knob screens hold the place
        // until then.
        strip->hide();
        // Selecting a strip item unselects the view's key cells; the strip keeps its own.
        connect(strip, &KXActionTouchBarWidget::sigItemSelectedWithMouse, this, [this] {
            for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
                if (cell->isOnClickStyles())
                    cell->changeToReleaseStyles();
            }
        });
        // The strip composes its picture on its own thread: the sends run where it emits.
        connect(
            strip, &KXActionTouchBarWidget::sigSendTouchbarImage, this,
            [this](QImage image) { SendTouchbarData(image, 0, 0, false, kxCurrentDevice.data()); },
            Qt::DirectConnection);
        // With the default connection type this call would wait in the event queue of the view's
        // thread. A direct call runs in the emitting thread, so the lambda must not touch widgets.
        connect(
            strip, &KXActionTouchBarWidget::sigSendTouchbarBackgroundImage, this,
            [this](QImage image) { SendData2Dev_BackGround(image, 0, 0, false, kxCurrentDevice.data()); },
            Qt::DirectConnection);
    }

    // The slide buttons and the mode buttons have the same parent. Without a group for each pair,
    // all four would exclude one another, and choosing a mode would uncheck the slide choice.
    slideChoiceButtons = new QButtonGroup(this);
    slidePagesButton = lightGrayRadio(LanguageUtilities::instance()->getTranslation(QStringLiteral("SlideSwitchPages"),
                                                                                    QStringLiteral("滑动切换页面")),
                                      this);
    slideScenesButton = lightGrayRadio(LanguageUtilities::instance()->getTranslation(
                                           QStringLiteral("SlideSwitchScenes"), QStringLiteral("滑动切换场景")),
                                       this);
    // With a fixed height the layouts cannot stretch these rows, and the blanks measured from them
    // stay equally high.
    slidePagesButton->setFixedHeight(slidePagesButton->sizeHint().height());
    slideScenesButton->setFixedHeight(slideScenesButton->sizeHint().height());
    stripBlankButton1 = new QPushButton(this);
    stripBlankButton2 = new QPushButton(this);
    stripBlankButton3 = new QPushButton(this);
    fixSize(stripBlankButton1, rowOf(slideScenesButton));
    // A size policy is handed out as a copy, so it has to be set back after the change. Blank 2
    // then keeps its room in the right column even while hidden.
    QSizePolicy keepPlace = stripBlankButton2->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    stripBlankButton2->setSizePolicy(keepPlace);
    // The ids are the values that get stored: 0 for scenes, 1 for pages. Changing them would
    // change the meaning of settings already saved.
    slideChoiceButtons->addButton(slideScenesButton, 0);
    slideChoiceButtons->addButton(slidePagesButton, 1);
    // idClicked comes from clicks and not from setChecked(), so restoring the stored choice below
    // writes nothing back.
    connect(slideChoiceButtons, &QButtonGroup::idClicked, this,
            [this](int id) { Utilities::setSlideSwitchMode(id, serialNumber); });
    // Any stored value other than 0 selects pages.
    if (Utilities::getSlideSwitchMode(serialNumber) == 0)
        slideScenesButton->setChecked(true);
    else
        slidePagesButton->setChecked(true);

    // The arrows and mode buttons exist only on this model. onStripModeClicked() uses the arrows
    // without testing them, so they must be created before either mode button is clicked.
    if (DeviceFamilies::isZatrek77Pro(modelKey)) {
        stripRightArrow = new QPushButton(this);
        stripRightArrow->setIcon(QIcon(QStringLiteral(":/images/right_an.png")));
        stripRightArrow->setIconSize(QSize(24, 24));
        stripRightArrow->setFixedSize(24, 24);
        // The two arrows pass steps of equal size and opposite sign, -152 for right and 152 for
        // left; change them together.
        connect(stripRightArrow, &QPushButton::clicked, this, [this] {
            if (touchBarWidget)
                touchBarWidget->changeCurrx(-152);
        });
        stripLeftArrow = new QPushButton(this);
        stripLeftArrow->setIcon(QIcon(QStringLiteral(":/images/left_an.png")));
        stripLeftArrow->setIconSize(QSize(24, 24));
        stripLeftArrow->setFixedSize(24, 24);
        connect(stripLeftArrow, &QPushButton::clicked, this, [this] {
            if (touchBarWidget)
                touchBarWidget->changeCurrx(152);
        });

        knobModeButton = lightGrayRadio(LanguageUtilities::instance()->getTranslation(QStringLiteral("KnobMode"),
                                                                                      QStringLiteral("旋钮模式")),
                                        this);
        knobModeButton->setChecked(true);
        touchbarModeButton = lightGrayRadio(
            LanguageUtilities::instance()->getTranslation(QStringLiteral("TouchbarMode"), QStringLiteral("触控栏模式")),
            this);
        // Blank 2 takes its height from a mode button, while blank 1 takes it from a slide button.
        fixSize(stripBlankButton2, rowOf(touchbarModeButton));

        auto *modeButtons = new QButtonGroup(this);
        stripModeButtons = modeButtons;
        modeButtons->addButton(knobModeButton, 0);
        modeButtons->addButton(touchbarModeButton, 1);
        // Must be connected before the click() calls below; otherwise the stored mode would check
        // its button but never run the slot.
        connect(modeButtons, &QButtonGroup::idClicked, this, &KXDeviceDisplayWidget::onStripModeClicked);

        // The stored mode is applied at once by clicking its button.
        if (Utilities::isTouchBarMode(modelKey, serialNumber)) {
            touchbarModeButton->setChecked(true);
            // The click is handled before the next line runs, even though the button is already
            // checked: onStripModeClicked(1) stores the same mode again, switches the knob cells'
            // sending off and the strip's on. The lines after it only settle what is visible.
            touchbarModeButton->click();
            slidePagesButton->hide();
            stripBlankButton1->hide();
            stripBlankButton3->show();
            fixSize(stripBlankButton2, rowOf(knobModeButton));
            slideScenesButton->hide();
            knobScreenStrip->hide();
            if (touchBarWidget)
                touchBarWidget->show();
        } else {
            knobModeButton->setChecked(true);
            // This runs onStripModeClicked(0), so building the replica already sends to the
            // device: first the clearing of the touch area, then the picture of each knob cell.
            // The cells must have been created and added by now.
            knobModeButton->click();
            slidePagesButton->show();
            slideScenesButton->show();
            stripBlankButton1->show();
            stripBlankButton3->hide();
            knobScreenStrip->show();
            if (touchBarWidget)
                touchBarWidget->hide();
        }
        knobModeButton->setStyleSheet(ReplicaStyle::lightGray);
        touchbarModeButton->setStyleSheet(ReplicaStyle::lightGray);
    }
    slidePagesButton->setStyleSheet(ReplicaStyle::lightGray);
    slideScenesButton->setStyleSheet(ReplicaStyle::lightGray);

    // The knobs: light controls on the touch-strip devices (but one model), plain knobs else.
    auto *knobRow = new QHBoxLayout;
    knobRow->setAlignment(Qt::AlignCenter);
    knobRow->setContentsMargins(0, 0, 0, 0);
    knobRow->setSpacing(32);
    // The model is asked once, so the four knobs are all of the same kind.
    const bool lightKnobs = ModelGroups::isKnobLightModel(modelKey);
    for (int i = 0; i < 4; ++i) {
        if (lightKnobs) {
            auto *light = new KXLightKnoLabel(kxCurrentDevice.data(), this);
            light->setDeviceUUID(modelKey);
            light->setSerialNumber(serialNumber);
            light->setLoaction(i);
            light->setFixedSize(64, 64);
            ReplicaParts::centre(light, ReplicaParts::knobDisc(light));
            lightKnobLabels.append(light);
            knobRow->addWidget(light);
            // value(i) gives a null pointer when the plan has fewer screens than knobs: with three
            // screens, knob 3 is attached with null instead of reading past the end of the list.
            KnobDropTarget::attach(light, knobScreens.value(i));
        } else {
            QWidget *knob = ReplicaParts::knobCircle(knobBackgroundColor, 64, this);
            knobRow->addWidget(knob);
            KnobDropTarget::attach(knob, knobScreens.value(i));
        }
    }

    // From top to bottom the column holds the key grid, the screens or the touch strip, and the
    // knobs.
    auto *keyColumn = new QVBoxLayout;
    keyColumn->setSpacing(16);
    keyColumn->setAlignment(Qt::AlignCenter);
    keyColumn->addStretch();
    keyColumn->addLayout(grid);
    keyColumn->addWidget(knobScreenStrip);
    if (DeviceFamilies::isZatrek77Pro(modelKey)) {
        // Both the knob screens and the touch strip are in this column. A hidden widget takes no
        // room in a layout, so whichever is shown fills the same place. The model test is the one
        // under which the strip was created, so the pointer is set here.
        keyColumn->addWidget(touchBarWidget.data());
        keyColumn->addStretch();
        keyColumn->addLayout(knobRow);

        auto *rightColumn = new QVBoxLayout;
        rightColumn->setSpacing(16);
        rightColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Free height is shared 3 to 2 between the two stretches: 50 spare pixels become 30 above
        // the buttons and 20 below. The left column uses the same shares.
        rightColumn->addStretch(3);
        rightColumn->addWidget(stripBlankButton2);
        rightColumn->addWidget(slidePagesButton);
        rightColumn->addWidget(slideScenesButton);
        rightColumn->addStretch(2);
        auto *leftColumn = new QVBoxLayout;
        leftColumn->setSpacing(16);
        leftColumn->setAlignment(Qt::AlignCenter);
        leftColumn->addStretch(3);
        leftColumn->addWidget(stripBlankButton1);
        leftColumn->addWidget(stripBlankButton3);
        leftColumn->addWidget(knobModeButton);
        leftColumn->addWidget(touchbarModeButton);
        leftColumn->addStretch(2);
        // The shares of 7 above and 4 below put the arrow under the middle of the row, since the
        // strip lies below the key grid: 110 spare pixels give 70 above and 40 below. The returned
        // column has no owner until addLayout() takes it.
        auto arrowColumn = [](QPushButton *arrow) {
            auto *column = new QVBoxLayout;
            column->setAlignment(Qt::AlignCenter);
            column->setContentsMargins(0, 0, 0, 0);
            column->addStretch(7);
            column->addWidget(arrow);
            column->addStretch(4);
            return column;
        };
        // Switching the mode hides and shows these; they keep their room, so the mode buttons
        // and the strip stay where the user clicked.
        for (QWidget *placeHolder :
             {static_cast<QWidget *>(stripLeftArrow), static_cast<QWidget *>(stripRightArrow),
              static_cast<QWidget *>(slidePagesButton), static_cast<QWidget *>(slideScenesButton),
              static_cast<QWidget *>(stripBlankButton1), static_cast<QWidget *>(stripBlankButton3)}) {
            // Blank 2 is not in this list because it was given the same policy when it was
            // created.
            QSizePolicy policy = placeHolder->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            placeHolder->setSizePolicy(policy);
        }
        // Equal stretches at both ends of the row keep the replica in the middle of the window.
        mainRowLayout->addStretch();
        mainRowLayout->addLayout(leftColumn);
        mainRowLayout->addLayout(arrowColumn(stripLeftArrow));
        mainRowLayout->addLayout(keyColumn);
        mainRowLayout->addLayout(arrowColumn(stripRightArrow));
        mainRowLayout->addLayout(rightColumn);
        mainRowLayout->addStretch();
    } else {
        keyColumn->addStretch();
        keyColumn->addLayout(knobRow);

        auto *rightColumn = new QVBoxLayout;
        rightColumn->setSpacing(16);
        rightColumn->setAlignment(Qt::AlignCenter);
        rightColumn->addStretch(4);
        rightColumn->addWidget(slidePagesButton);
        rightColumn->addWidget(slideScenesButton);
        rightColumn->addStretch(2);
        auto *leftColumn = new QVBoxLayout;
        // The left column holds just the blank, which has no width, so it takes almost no room
        // beside the keys.
        leftColumn->addStretch(3);
        leftColumn->addWidget(stripBlankButton1);
        leftColumn->addStretch(2);
        // The size policies are left alone in this branch, so hidden buttons give up their room
        // here, unlike in the strip device's columns.
        if (ReplicaLayout::hidesStripSlideButtons(modelKey)) {
            slidePagesButton->hide();
            slideScenesButton->hide();
            stripBlankButton1->hide();
        }
        // Blanks 2 and 3 hold places only in the strip device's columns.
        stripBlankButton2->hide();
        // These blanks are children of the view but in no layout here. If left visible they would
        // be drawn at its top left corner.
        stripBlankButton3->hide();
        mainRowLayout->addStretch();
        mainRowLayout->addLayout(leftColumn);
        mainRowLayout->addLayout(keyColumn);
        mainRowLayout->addLayout(rightColumn);
        mainRowLayout->addStretch();
    }
    mainRowLayout->setSpacing(4);
}

// Stores the mode, releases the selection on the side about to vanish, then swaps the widgets and
// the right to send. The ids are those of the mode group: 0 for knobs, 1 for the touch strip. It
// also runs once while the replica is built.
void KXDeviceDisplayWidget::onStripModeClicked(int id)
{
    Utilities::setTouchBarMode(modelKey, serialNumber, id != 0);
    // This is a search by parent, so it finds exactly the cells created inside knobScreenStrip and
    // leaves the key grid alone.
    const QList<KXActionCanvasLabel *> knobCells = knobScreenStrip
                                                       ? knobScreenStrip->findChildren<KXActionCanvasLabel *>()
                                                       : QList<KXActionCanvasLabel *>();
    // A selected cell that the switch hides lets go of the property inspector: it would go on
    // editing what the user no longer sees.
    const QList<KXActionCanvasLabel *> hidden = id == 1 ? knobCells
                                                        : (touchBarWidget
                                                               ? touchBarWidget->findChildren<KXActionCanvasLabel *>()
                                                               : QList<KXActionCanvasLabel *>());
    // This has to come before the strip's own reset further down, which clears the click state: a
    // cell released by then would not pass the test here, and its signal would be missing.
    for (KXActionCanvasLabel *cell : hidden) {
        if (cell->isOnClickStyles()) {
            cell->changeToReleaseStyles();
            emit cell->sigShowSelectActionTipsWidget();
        }
    }
    if (id == 1) {
        slidePagesButton->hide();
        slideScenesButton->hide();
        stripBlankButton1->hide();
        knobScreenStrip->hide();
        stripBlankButton3->show();
        // In strip mode blank 2 is measured against the knob mode button.
        fixSize(stripBlankButton2, rowOf(knobModeButton));
        // The strip shows the knob screens' place: their cells stop sending.
        for (KXActionCanvasLabel *cell : knobCells)
            cell->picture().setSendImageState(KXCellPicture::SendImageOff);
        // The strip starts sending after the knob cells were switched off, so the two are not both
        // enabled for the same place.
        if (touchBarWidget)
            touchBarWidget->setSendImage(true);
        stripLeftArrow->show();
        stripRightArrow->show();
        if (touchBarWidget)
            touchBarWidget->show();
        return;
    }
    // The way back runs in the opposite order: the strip stops sending first, and the knob cells
    // start again at the very end.
    if (touchBarWidget) {
        touchBarWidget->setSendImage(false);
        touchBarWidget->resetActionCanvasLabelClickState();
        touchBarWidget->hide();
    }
    stripLeftArrow->hide();
    stripRightArrow->hide();
    // Sent before the knob cells send their pictures, so that those pictures are the last thing to
    // reach the device.
    sendClearTouchData(kxCurrentDevice.data());
    slidePagesButton->show();
    slideScenesButton->show();
    stripBlankButton1->show();
    stripBlankButton3->hide();
    fixSize(stripBlankButton1, rowOf(slideScenesButton));
    knobScreenStrip->show();
    for (KXActionCanvasLabel *cell : knobCells) {
        // The state was set to off when the strip took over, so it is switched on before the
        // picture is sent again.
        cell->picture().setSendImageState(KXCellPicture::SendImageOn);
        cell->sendThisPixmap();
    }
}
