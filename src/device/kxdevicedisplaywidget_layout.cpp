// The frame of every replica: the family dispatch, what every cell and every view gets, the
// connection help, and the view's own widget events.

#include "device/kxdevicedisplaywidget.h"
#include "common/actionkindnames.h"
#include "device/viewservices.h"
#include "common/kxservices.h"
#include "device/kxdevicedisplaywidget_replicas_p.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "device/viewpartplaces.h"

#include <QDebug>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <climits>

using ReplicaLayout::Family;

void KXDeviceDisplayWidget::initWidget(const QString &modelKey, DisplayDirection direction)
{
    qInfo() << Q_FUNC_INFO << modelKey << direction;
    mainRowLayout = new QHBoxLayout;
    mainRowLayout->setAlignment(Qt::AlignCenter);
    mainRowLayout->setContentsMargins(0, 0, 0, 0);
    mainRowLayout->setSpacing(0);
    mainRowLayout->addStretch();

    const Family family = ReplicaLayout::familyOf(modelKey);
    if (ReplicaLayout::recordsDisplayDirection(family))
        displayDirection = direction;
    using Form = ReplicaLayout::Form;
    switch (ReplicaLayout::formOf(family)) {
    case Form::KeyGrid: buildKeyGridReplica(); break;
    case Form::ScreenBehindKeys: buildScreenBehindKeysReplica(); break;
    case Form::Krezek7: buildKrezek7Replica(); break;
    case Form::Mequal71: buildMequal71Replica(); break;
    case Form::Drijom52: buildDrijom52Replica(); break;
    case Form::TouchStrip: buildTouchStripReplica(); break;
    case Form::Yiflan8Pro: buildYiflan8ProReplica(); break;
    case Form::Xudrak: buildXudrakReplica(); break;
    case Form::SceneButtons: buildSceneButtonReplica(); break;
    case Form::Vipel107: buildVipel107Replica(); break;
    case Form::Type13: buildType13Replica(); break;
    case Form::None:
        // No cells and no family widgets: the view stays a page and connection shell.
        break;
    }
    mainRowLayout->addStretch();

    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        cell->record().setSerialNumber(serialNumber);
        connect(&cell->runner(), &KXCellRunner::doubleClickedFolderAction, this,
                [this](ActionData action, bool isPlugin) { displayChildWidget(action, isPlugin); });
        connect(&cell->runner(), &KXCellRunner::doubleClickedReturnAction, this,
                [this](ActionData action, bool isPlugin) { displayParentWidget(action, isPlugin); });
        connect(&cell->runner(), &KXCellRunner::sigPreviousPage, this, &KXDeviceDisplayWidget::gotoPreviousPage);
        connect(&cell->runner(), &KXCellRunner::sigNextPage, this, &KXDeviceDisplayWidget::gotoNextPage);
        connect(&cell->runner(), &KXCellRunner::sigGotoPage, this, &KXDeviceDisplayWidget::gotoPage);
        // Back to the first page whatever the text says.
        connect(cell, &KXActionCanvasLabel::sigGotoFirstPage, this, [this](QString) { gotoPage(1); });
        // The delayed whole-screen clear after a cell cleared the background areas.
        connect(cell, &KXActionCanvasLabel::sigClearBackgroundArea, this,
                [this](int area, bool useViewDevice, KXDevice *device) {
                    SendClear_BackGround(area, useViewDevice ? kxCurrentDevice.data() : device);
                });
        // Cells of the models with one picture behind the keys paint their slice of it.
        if (ModelGroups::isZatrek77ProModel(modelKey) || ModelGroups::isBajem90Family(modelKey)) {
            if (cell->record().getController() == QLatin1String("Keypad"))
                cell->picture().firstSpanGeometry.keyGap = 16;
            else if (cell->record().getController() == QLatin1String("Knob"))
                cell->picture().secondSpanGeometry.keyGap = 0;
        }
    }

    // The page bar: it announces the page to show; showMainProfile fills it.
    pageBar = KXServices::get<PageBars>().createPageBar(this);
    if (pageBar)
        connect(pageBar.data(), &PageBar::sigPageChanged, this, &KXDeviceDisplayWidget::onPageChanged);

    outerLayout = new QVBoxLayout;
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setAlignment(Qt::AlignCenter);
    outerLayout->addStretch();

    if (ModelGroups::isMequal71Family(modelKey))
        buildMequal71Extras();

    buildCommonParts();

    if (family == Family::Yiflan8Pro) {
        connect(keyboardPictureButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::toggleKeyboardPicture);
        pageRowLayout = new QHBoxLayout;
        pageRowLayout->setContentsMargins(200, 0, 0, 0);
        // The page bar goes into the page row, and in the keyboard's own scene the button that
        // brings its settings page back once a key was chosen for editing.
        if (pageBar)
            pageRowLayout->addWidget(pageBar);
        keyboardPageButton = new QPushButton(LanguageUtilities::instance()->getTranslation(
                                                 QStringLiteral("KeyboardSettingsPage"), QStringLiteral("键盘设置")),
                                             this);
        keyboardPageButton->setObjectName(QStringLiteral("keyboardSettingsButton"));
        keyboardPageButton->setStyleSheet(QStringLiteral(
            "QPushButton { background-color: palette(button); color: palette(button-text); border: 1px solid "
            "palette(light); border-radius: 6px; font-size: 13px; padding: 4px 14px; }"));
        keyboardPageButton->hide();
        connect(keyboardPageButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::sigKeyboardSettingsWanted);
        pageRowLayout->addWidget(keyboardPageButton, 0, Qt::AlignLeft);
        pageRowLayout->addStretch();
        outerLayout->addLayout(mainRowLayout);
        outerLayout->addStretch();
        outerLayout->addLayout(pageRowLayout);
        if (keyboardKeyArea)
            keyboardKeyArea->show();
        if (keyboardSidePicture)
            keyboardSidePicture->hide();
    } else {
        outerLayout->addLayout(mainRowLayout);
        // The page bar keeps clear of the keys' bottom row.
        outerLayout->addSpacing(14);
        outerLayout->addStretch();
        if (pageBar)
            outerLayout->addWidget(pageBar, 0, Qt::AlignHCenter);
    }
    if (displayModeHint) {
        outerLayout->addSpacing(6);
        outerLayout->addWidget(displayModeHint, 0, Qt::AlignHCenter);
    }
    setLayout(outerLayout);
}

void KXDeviceDisplayWidget::addReplicaCell(KXActionCanvasLabel *cell)
{
    cell->installEventFilter(this);
    gridCells.append(cell);
}

void KXDeviceDisplayWidget::buildCommonParts()
{
    noUseDeviceButton = new QPushButton(this);
    noUseDeviceButton->setText(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"), QStringLiteral("无法使用设备？")));
    noUseDeviceButton->setFixedHeight(60);
    noUseDeviceButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: palette(button); color: palette(button-text); border: 1px solid palette(light); "
        "border-radius: 6px; font-size: 14px; }"));
    noUseDeviceButton->ensurePolished();
    noUseDeviceButton->setFixedWidth(noUseDeviceButton->fontMetrics().horizontalAdvance(noUseDeviceButton->text())
                                     + 40);
    connect(noUseDeviceButton, &QPushButton::clicked, this, &KXDeviceDisplayWidget::reopenDevice);

    deviceCheckTimer = new QTimer(this);
    deviceCheckTimer->setSingleShot(false);
    connect(deviceCheckTimer, &QTimer::timeout, this, &KXDeviceDisplayWidget::checkDeviceHelp);

    keyboardPictureButton = new QPushButton(this);
    keyboardPictureButton->setFixedSize(20, 92);
    keyboardPictureButton->setIconSize(QSize(20, 92));
    keyboardPictureButton->setIcon(QIcon(QStringLiteral(":/images/Plaxed135_btn1.png")));
    keyboardPictureButton->hide();
    sideToggle = keyboardPictureButton;
}

KXDeviceBackGroundDisplayWidget *KXDeviceDisplayWidget::getBackGroundDisplayWidget() const
{
    return backgroundArea.data();
}

void KXDeviceDisplayWidget::reopenDevice()
{
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    openDevice(qint32(ids.first), qint32(ids.second), serialNumber, hid.usagePage, hid.usage, quint8(hid.reportId));
    if (kxCurrentDevice && !kxCurrentDevice->isHidDeviceOpen()) {
        // The button stays; the troubleshooting wizard takes over.
        KXServices::get<ConnectionHelp>().showConnectionHelp();
        return;
    }
    noUseDeviceButton->hide();
}

void KXDeviceDisplayWidget::checkDeviceHelp()
{
    if (kxCurrentDevice && !kxCurrentDevice->isHidDeviceOpen() && Utilities::isAutomaticallyDetect()) {
        noUseDeviceButton->show();
        placeHelpButton();
        noUseDeviceButton->raise();
    }
}

void KXDeviceDisplayWidget::offerHelpIfRefused()
{
    // A keypad that is still being opened (a view shown at start) waits for the checks.
    if (isVisible() && kxCurrentDevice && kxCurrentDevice->wasOpenRefused())
        checkDeviceHelp();
}

// The help button lies over the view, in no layout. It takes the free place (clear of every
// part of the replica and of the controls around it, and of the controls of a part with room of
// its own, such as the keyboard's settings page) nearest to its own spot, centred and 130
// pixels below the view's middle, and gives up height down to what its words need where the
// room is low. Only when no place has room for its words does it stand on its spot whatever it
// covers.
void KXDeviceDisplayWidget::placeHelpButton()
{
    QPushButton *help = noUseDeviceButton;
    if (!help)
        return;
    constexpr int kTallest = 60;
    constexpr int kClear = 4;
    constexpr int kStep = 4;
    const int least = help->fontMetrics().height() + 12;
    // The button's own spot, and its middle, which the places are measured from.
    const QRect spot((width() - help->width()) / 2, (height() - kTallest) / 2 + 130, help->width(), kTallest);
    const QPoint wanted = spot.center();

    QList<QRect> taken;
    for (QWidget *part : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (part == help || part->isWindow() || !part->isVisible())
            continue;
        // A part with room of its own (the keyboard's settings page) holds only its controls.
        const auto *places = dynamic_cast<const ViewPartPlaces *>(part);
        const std::optional<QList<QRect>> held = places ? places->heldPlaces() : std::nullopt;
        if (!held) {
            taken.append(part->geometry().adjusted(-kClear, -kClear, kClear, kClear));
            continue;
        }
        for (const QRect &place : *held) {
            const QRect inView = place.translated(part->pos()).intersected(part->geometry());
            if (!inView.isEmpty())
                taken.append(inView.adjusted(-kClear, -kClear, kClear, kClear));
        }
    }
    const auto isFree = [&taken](const QRect &place) {
        return std::none_of(taken.cbegin(), taken.cend(),
                            [&place](const QRect &part) { return part.intersects(place); });
    };

    QList<int> heights;
    for (int tall = kTallest; tall > least; tall -= 12)
        heights.append(tall);
    heights.append(least);
    QRect best;
    qint64 bestDistance = LLONG_MAX;
    for (const int tall : std::as_const(heights)) {
        // The places tried are a grid through the button's own spot, so that the spot itself is one.
        const int firstX = (spot.x() % kStep + kStep) % kStep;
        const int firstY = ((spot.y() + (kTallest - tall) / 2) % kStep + kStep) % kStep;
        for (int y = firstY; y + tall <= height(); y += kStep) {
            for (int x = firstX; x + help->width() <= width(); x += kStep) {
                const QRect place(x, y, help->width(), tall);
                const QPoint offset = place.center() - wanted;
                const qint64 distance = qint64(offset.x()) * offset.x() + qint64(offset.y()) * offset.y();
                // A taller place wins a tie.
                if (distance < bestDistance && isFree(place)) {
                    bestDistance = distance;
                    best = place;
                }
            }
        }
    }
    if (best.isNull())
        best = spot;
    help->setFixedHeight(best.height());
    help->move(best.topLeft());
}

void KXDeviceDisplayWidget::showEvent(QShowEvent *event)
{
    if (deviceCheckTimer)
        deviceCheckTimer->start(5000);
    if (noUseDeviceButton)
        noUseDeviceButton->hide();
    // A view chosen while its keypad could not be opened offers help as soon as it is laid
    // out, as the title says so, not only at the first check.
    QTimer::singleShot(0, this, &KXDeviceDisplayWidget::offerHelpIfRefused);
    // A keyboard showing its settings page keeps the property inspector out of the way only
    // while it is the view on screen.
    if (propertyInspectorPanel && keyboardScene && keyboardWebPage && !keyEditing)
        propertyInspectorPanel->hide();
    QWidget::showEvent(event);
}

void KXDeviceDisplayWidget::hideEvent(QHideEvent *event)
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        if (!cell)
            continue;
        if (!cell->record().getSrcController().isEmpty())
            cell->record().setController(cell->record().getSrcController());
        if (cell->record().getThisActionUUID() == ActionKinds::kTrigger)
            cell->record().setMultiActionItemIndex(-1);
    }
    if (deviceCheckTimer && deviceCheckTimer->isActive())
        deviceCheckTimer->stop();
    if (noUseDeviceButton)
        noUseDeviceButton->hide();
    if (propertyInspectorPanel && keyboardScene && keyboardWebPage && !keyEditing)
        propertyInspectorPanel->show();
    QWidget::hideEvent(event);
}

void KXDeviceDisplayWidget::resizeEvent(QResizeEvent *)
{
    if (noUseDeviceButton)
        placeHelpButton();
    emit sizeChanged(size());
}

void KXDeviceDisplayWidget::paintEvent(QPaintEvent *event)
{
    // Lets the view's style sheet give it a background.
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    QWidget::paintEvent(event);
}
