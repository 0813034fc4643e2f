// Replicas of the devices whose screen also runs as a screen saver (and GIF player).

#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/kxradiobutton.h"
#include "common/kxsettings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

namespace {

// This is set on a direction button itself, so its border wins over the panel's sheet, while the
// rest of the panel's look stays. An empty sheet on the same button removes the highlight again.
const QString kHighlight = QStringLiteral("QPushButton {    border: 2px solid #00c1ff;}");

// Monotonic milliseconds shared by every view.
qint64 monotonicMs()
{
    // The timer starts on the first call, once for the whole process, so that first call returns
    // about 0. The values can only be compared with each other; they are not times of day.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

LanguageUtilities *language()
{
    return LanguageUtilities::instance();
}

// The "edit screensaver" button of the screen-mode replicas.
QPushButton *newScreensaverUploadButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setText(language()->getTranslation(QStringLiteral("EditScreensaver"), QStringLiteral("编辑屏保")));
    button->setToolTip(
        language()->getTranslation(QStringLiteral("EditScreensaverToolTips"), QStringLiteral("点击更换屏保")));
    button->setStyleSheet(ReplicaStyle::uploadButton);
    return button;
}

// The default text of an upload notice: four lines joined by CR LF. The picture size (%1
// width, %2 height) goes in after the translation.
QString joinedLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The percent sign after 100 has no digit behind it, so QString::arg leaves it alone when the size
// is filled in later.
const QString kUploadWait = QStringLiteral("3.请等待上传进度至100%后再使用；");

// Gives a label the common notice size and text. When a label is passed in, it is set up in place
// and the parent argument is not used; with null a plain label is created under the parent.
QLabel *noticeLabel(QWidget *parent, const QString &text, QLabel *label = nullptr)
{
    if (!label)
        label = new QLabel(parent);
    label->setFixedSize(360, 230);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

// Makes a panel with an empty vertical box layout. Callers add their widgets through
// panel->layout(), so the layout has to be installed before the panel is returned.
QWidget *columnPanel(QWidget *parent, const QString &style)
{
    auto *panel = new QWidget(parent);
    // With an empty style the panel gets no sheet of its own and takes its look from the sheets of
    // its ancestors.
    if (!style.isEmpty())
        panel->setStyleSheet(style);
    panel->setMaximumHeight(300);
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignCenter);
    panel->setLayout(layout);
    return panel;
}

KXRadioButton *modeRadio(QWidget *parent, const QString &text)
{
    auto *button = new KXRadioButton(parent);
    button->setMinimumSize(100, 36);
    button->setMaximumHeight(72);
    button->setText(text);
    return button;
}

} // namespace

// The radio buttons of the screen-mode replicas (the GIF mode only where the model has it).
// The keys button is checked before the buttons reach the mode switch, so building switches
// nothing.
void KXDeviceDisplayWidget::buildModePanel(bool withGif)
{
    // The caller puts modePanel into its row afterwards, so this method has to run before that row
    // is filled.
    modePanel = new QWidget(this);
    modePanel->setStyleSheet(ReplicaStyle::transparent);
    modePanel->setMinimumWidth(100);
    modePanel->setMaximumHeight(300);
    auto *modeLayout = new QVBoxLayout(modePanel);
    modeLayout->setAlignment(Qt::AlignCenter);
    KXRadioButton *saverMode = modeRadio(modePanel, language()->getTranslation(QStringLiteral("ScreensaverMode"),
                                                                               QStringLiteral("屏保模式")));
    KXRadioButton *keysMode = modeRadio(modePanel, language()->getTranslation(QStringLiteral("KeystrokeMode"),
                                                                              QStringLiteral("按键模式")));
    KXRadioButton *gifMode = withGif ? modeRadio(modePanel, language()->getTranslation(QStringLiteral("GifDisplayMode"),
                                                                                       QStringLiteral("动图模式")))
                                     : nullptr;
    keysMode->setChecked(true);
    // The members are set before connectModeButtons, which is handed no buttons. gifModeButton is
    // null for a model without the GIF mode, so code that uses it must allow for that.
    gifModeButton = gifMode;
    screensaverModeButton = saverMode;
    keystrokeModeButton = keysMode;
    connectModeButtons();
    modeLayout->addWidget(saverMode);
    modeLayout->addWidget(keysMode);
    if (gifMode)
        modeLayout->addWidget(gifMode);
}

// Builds the direction pair, the key grid, the screensaver panel and the GIF panel, stacks them in
// one column and puts the mode buttons to the right of it. The panels and buttons are kept in
// members so that other methods of the view can reach them.
void KXDeviceDisplayWidget::buildVipel107Replica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    // Building counts as a click for the interval check in onDirectionClicked, so a click on a
    // direction button straight after the view appears is ignored.
    directionClickStamp = monotonicMs();

    directionPanel = new QWidget(this);
    directionPanel->setStyleSheet(
        QStringLiteral("QWidget { background-color: transparent;}QPushButton {   color: rgb(255, 255, 255);   "
                       "background-color: rgb(45, 45, 45);   border: 1px solid rgb(71, 71, 71);   "
                       "border-radius: 5px 5px 0px 0px;}QPushButton:hover { background-color: rgb(60, 60, 60); }"
                       "QPushButton:focus { outline: none; }"));
    // The two buttons start as children of the view and move under directionPanel when its layout
    // takes them; from then on the panel's button style applies to them.
    directionLeftButton = new QPushButton(this);
    directionRightButton = new QPushButton(this);

    // The stored direction is shown without being sent, unless none is stored yet and the
    // device is already open.
    {
        KXSettings &settings = KXSettings::instance();
        // A missing value reads as 0, the same as a stored left, so the presence of the key has to
        // be asked for separately.
        const bool stored = settings.contains(QStringLiteral("Direction"));
        const int value = settings.value(QStringLiteral("Direction"), 0).toInt();
        const bool open = kxCurrentDevice && kxCurrentDevice->isHidDeviceOpen();
        const ReplicaLayout::DirectionStart start = ReplicaLayout::directionAtStart(stored, value, open);
        // The device pointer is not tested again in this branch: directionAtStart may ask for the
        // command only when it was told that the device is open.
        if (start.sendLeftAndStore) {
            // The command and the setting use opposite numbers: left is sent as 1 but stored as 0,
            // and right is sent as 0 but stored as 1. onDirectionClicked keeps to the same
            // mapping.
            kxCurrentDevice->sendChangeDirectionCommand(0, 1);
            settings.setValue(QStringLiteral("Direction"), 0);
        }
        // For a highlight that is neither Left nor Right both buttons keep the plain style of the
        // panel.
        if (start.highlight == ReplicaLayout::DirectionHighlight::Left) {
            directionLeftButton->setStyleSheet(kHighlight);
            directionRightButton->setStyleSheet(QString());
        } else if (start.highlight == ReplicaLayout::DirectionHighlight::Right) {
            directionRightButton->setStyleSheet(kHighlight);
            directionLeftButton->setStyleSheet(QString());
        }
    }

    directionLeftButton->setFixedSize(60, 32);
    directionLeftButton->setText(language()->getTranslation(QStringLiteral("Left"), QStringLiteral("左边")));
    directionLeftButton->setToolTip(
        language()->getTranslation(QStringLiteral("LeftToolTips"), QStringLiteral("将设备显示方向切换到左边")));
    directionRightButton->setFixedSize(60, 32);
    directionRightButton->setText(language()->getTranslation(QStringLiteral("Right"), QStringLiteral("右边")));
    directionRightButton->setToolTip(
        language()->getTranslation(QStringLiteral("RightToolTips"), QStringLiteral("将设备显示方向切换到右边")));
    connect(directionLeftButton, &QPushButton::clicked, this, [this] { onDirectionClicked(true); });
    connect(directionRightButton, &QPushButton::clicked, this, [this] { onDirectionClicked(false); });
    // Two bare words say nothing: the caption names what the pair turns.
    auto *directionCaption = new QLabel(language()->getTranslation(QStringLiteral("DisplayDirection_"),
                                                                   QStringLiteral("Screen direction:")),
                                        directionPanel);
    directionCaption->setObjectName(QStringLiteral("directionCaption"));
    directionCaption->setToolTip(language()->getTranslation(
        QStringLiteral("DisplayDirectionToolTips"),
        QStringLiteral("Which way the keypad's screen shows its picture: turned to the left or to the right")));
    auto *directionLayout = new QHBoxLayout(directionPanel);
    directionLayout->setAlignment(Qt::AlignCenter);
    directionLayout->addWidget(directionCaption);
    directionLayout->addWidget(directionLeftButton);
    directionLayout->addWidget(directionRightButton);
    // The canvas shows or hides this pair per model.
    switchLeftRightWidget = directionPanel;

    auto *keys = new QWidget(this);
    keyPanel = keys;
    keys->setStyleSheet(ReplicaStyle::transparent);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    keys->setLayout(grid);
    // Position, size, controller and flags of the cells come from the plan, so the key layout of
    // the model is changed there and not here. Each cell is a child of the key panel and is
    // registered with the view before it goes into the grid.
    for (const ReplicaLayout::PlannedCell &planned : plan.cells) {
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, keys);
        addReplicaCell(cell);
        ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
    }

    QWidget *saver = columnPanel(this, ReplicaStyle::transparent);
    screensaverPanel = saver;
    screensaverUploadButton = newScreensaverUploadButton(saver);
    // Each arg() call fills the lowest-numbered marker left, so "%1*%2" becomes "320*%2" and then
    // "320*240". A translation has to keep both markers, width first.
    screensaverLabel = noticeLabel(
        saver, language()
                   ->getTranslation(QStringLiteral("ScreensaverToolTips"),
                                    joinedLines({QStringLiteral("屏保上传注意事项："),
                                                 QStringLiteral("1.支持的图片分辨率：%1*%2；"),
                                                 QStringLiteral("2.支持的图片格式：jpg、jpeg、png；"), kUploadWait}))
                   .arg(320)
                   .arg(240));
    saver->layout()->addWidget(screensaverUploadButton);
    saver->layout()->addWidget(screensaverLabel);
    // The flag tells the upload window which button opened it: true for the screensaver, false for
    // the GIF button below. The service is looked up at each click, not when the view is built.
    connect(screensaverUploadButton, &QPushButton::clicked, this,
            [this] { KXServices::get<ScreenMediaUpload>().openUploadWindow(this, true); });

    QWidget *gifs = columnPanel(this, QString());
    gifPanel = gifs;
    gifUploadButton = new QPushButton(gifs);
    gifUploadButton->setText(language()->getTranslation(QStringLiteral("EditGif"), QStringLiteral("编辑动图")));
    gifUploadButton->setToolTip(
        language()->getTranslation(QStringLiteral("EditGifToolTips"), QStringLiteral("点击更换动图")));
    gifUploadButton->setStyleSheet(
        QStringLiteral("QPushButton {  color: rgb(255, 255, 255); background-color: rgb(50, 50, 50); "
                       "border: 1px solid rgb(122, 122, 122); border-radius: 5px 5px 0px 0px; padding: 5px;}"
                       "QPushButton:hover { background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }"));
    // The GIF player shows the notice until it has a GIF to play.
    QLabel *player = KXServices::get<ScreenMediaPanels>().createGifPlayer(gifs);
    // The player is passed as the label to set up, so gifLabel and the player are the same widget.
    // If no player was created, noticeLabel makes a plain label instead and the panel still shows
    // the notice.
    gifLabel = noticeLabel(gifs,
                           language()
                               ->getTranslation(QStringLiteral("GifToolTips"),
                                                joinedLines({QStringLiteral("动图上传注意事项："),
                                                             QStringLiteral("1.支持的动图分辨率：%1*%2；"),
                                                             QStringLiteral("2.支持的动图格式：gif；"), kUploadWait}))
                               .arg(320)
                               .arg(240),
                           player);
    gifs->layout()->addWidget(gifUploadButton);
    gifs->layout()->addWidget(gifLabel);
    connect(gifUploadButton, &QPushButton::clicked, this,
            [this] { KXServices::get<ScreenMediaUpload>().openUploadWindow(this, false); });

    // This creates modePanel, which the row below needs.
    buildModePanel(true);

    // A box layout gives no room to hidden widgets, so the panels that are visible close up in
    // this column and the mode buttons stay beside them.
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(directionPanel);
    leftColumn->addWidget(keys);
    leftColumn->addWidget(saver);
    leftColumn->addWidget(gifs);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addLayout(leftColumn);
    row->addWidget(modePanel);
    // Both layouts are built without a parent; here mainRowLayout takes over the row and, with it,
    // the column inside.
    mainRowLayout->addLayout(row);
    // This sheet reaches every child widget with its dark background. Panels that should let the
    // background through carry their own transparent sheet, which wins over this one.
    setStyleSheet(ReplicaStyle::darkView);
}

// Builds the replica with a key grid, a screensaver panel and two mode buttons. Unlike
// buildVipel107Replica it creates no direction pair and no GIF panel, so it leaves those members
// untouched.
void KXDeviceDisplayWidget::buildType13Replica()
{
    const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
    auto *keys = new QWidget(this);
    keyPanel = keys;
    keys->setStyleSheet(ReplicaStyle::transparent);
    auto *grid = new QGridLayout;
    grid->setSpacing(plan.gridSpacing);
    keys->setLayout(grid);
    for (const ReplicaLayout::PlannedCell &planned : plan.cells) {
        KXActionCanvasLabel *cell = ReplicaParts::newCell(kxCurrentDevice.data(), planned, keys);
        addReplicaCell(cell);
        ReplicaParts::addToGrid(grid, cell, planned.row, planned.column);
    }
    // The panel size is a fixed part plus three grid gaps each way: a spacing of 10 would give 344
    // by 334. The fixed parts do not follow the plan, so a change of its cell sizes or grid has to
    // be matched here.
    keys->setFixedSize(3 * grid->spacing() + 314, 3 * grid->spacing() + 304);

    QWidget *saver = columnPanel(this, ReplicaStyle::transparent);
    screensaverPanel = saver;
    // The screensaver slots of the view's device start hidden.
    gifOrPictureLabel = KXServices::get<ScreenMediaPanels>().createScreensaverSlots(saver, kxCurrentDevice.data());
    // The slots can be null; an empty label then stands in, so that the calls below have a widget
    // to hide and to add.
    if (!gifOrPictureLabel)
        gifOrPictureLabel = new QLabel(saver);
    // A widget hidden explicitly stays hidden when its parent is shown, so adding it to the layout
    // below does not bring it up.
    gifOrPictureLabel->hide();
    screensaverUploadButton = newScreensaverUploadButton(saver);
    // This notice has its own translation key because it also lists gif and the size is 320*480
    // here.
    screensaverLabel = noticeLabel(
        saver,
        language()
            ->getTranslation(QStringLiteral("ScreensaverToolTipsKepov373"),
                             joinedLines({QStringLiteral("屏保上传注意事项："),
                                          QStringLiteral("1.支持的图片分辨率：%1*%2；"),
                                          QStringLiteral("2.支持的图片格式：jpg、jpeg、png、gif；"), kUploadWait}))
            .arg(320)
            .arg(480));
    saver->layout()->addWidget(gifOrPictureLabel);
    saver->layout()->addWidget(screensaverUploadButton);
    saver->layout()->addWidget(screensaverLabel);
    connect(screensaverUploadButton, &QPushButton::clicked, this,
            [this] { KXServices::get<ScreenMediaUpload>().openUploadWindow(this, true); });

    // Without the GIF mode gifModeButton becomes null.
    buildModePanel(false);

    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(keys);
    leftColumn->addWidget(saver);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    // The spacer prefers a width of 115 but may grow, taking up spare width to the left of the
    // keys. The row owns it once it is added.
    row->addItem(new QSpacerItem(115, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(leftColumn);
    row->addWidget(modePanel);
    mainRowLayout->addLayout(row);
    setStyleSheet(ReplicaStyle::darkView);
}

// Handles a click on either button: it drops clicks that come too soon, sends the direction to an
// open device and moves the highlight.
void KXDeviceDisplayWidget::onDirectionClicked(bool left)
{
    const qint64 now = monotonicMs();
    // With an interval of 500, for example, and a stamp of 1000, a click at 1400 is dropped and
    // one at 1500 goes through. A dropped click does not move the stamp, so fast clicking delays
    // the next change by no more than one interval.
    if (now - directionClickStamp < directionClickInterval)
        return;
    QPushButton *pressed = left ? directionLeftButton : directionRightButton;
    QPushButton *other = left ? directionRightButton : directionLeftButton;
    if (kxCurrentDevice && kxCurrentDevice->isHidDeviceOpen()) {
        // Left is sent as 1 and right as 0, the reverse of the stored numbers. The highlight moves
        // only together with a command, so it stays where it is while no device is open.
        kxCurrentDevice->sendChangeDirectionCommand(0, left ? 1 : 0);
        other->setStyleSheet(QString());
        pressed->setStyleSheet(kHighlight);
    }
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QStringLiteral("Direction"), left ? 0 : 1);
    // The stamp takes the time read on entry, so the time spent on sending and storing counts
    // towards the interval.
    directionClickStamp = now;
}
