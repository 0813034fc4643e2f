#include "device/kxdeviceconnectlistwidget.h"

#include "common/textfit.h"
#include "device/kxdeviceconnectlabel.h"
#include "device/kxdevicelistwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

const QString KXDeviceConnectListWidget::barStyleListHidden = QStringLiteral(
    " QWidget{ background-color :#2d2d2d ; /*border: 2px solid #8e8e8e; border-radius: 10px;*/} "
    "QLabel {border: 1px solid white;}  "
    "QPushButton { border: 1px solid #3a3a3a; border-radius: 4px; color: #D3D3D3;    }");
const QString KXDeviceConnectListWidget::listStyleListHidden = QStringLiteral(
    " QWidget{ background-color :#2d2d2d ; border: 1px solid #8e8e8e;  border-radius: 10px;  color: #D3D3D3;} "
    "QLabel {border: 1px solid white;}");
const QString KXDeviceConnectListWidget::barStyleListShown = QStringLiteral(
    " QWidget{ background-color :#2d2d2d ; border-right: 2px solid #797979; /*border-radius: 10px;*/} "
    "QLabel {border: 1px solid white;}  "
    "QPushButton { border: 1px solid #3a3a3a; border-radius: 4px; color: #D3D3D3;    }");
const QString KXDeviceConnectListWidget::listStyleListShown = QStringLiteral(
    " QWidget{ background-color :#2d2d2d ; border-top: 1px solid #232323; border-bottom: 2px solid #797979;"
    "border-right: 2px solid #797979; /*border-radius:  10px 0; */border-bottom-right-radius: 5px; "
    "color: #D3D3D3;}QLabel {border: 1px solid white;}");

KXDeviceConnectListWidget::KXDeviceConnectListWidget(QWidget *parent)
    : QWidget(parent)
{
    m_arrowButton = new QPushButton(this);
    m_arrowButton->setFixedSize(24, 24);
    m_arrowButton->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid #474747 ;  } "));
    m_arrowButton->setIcon(QIcon(QStringLiteral(":/images/arrow_down_icon.png")));
    m_arrowButton->setFocusPolicy(Qt::NoFocus);
    connect(m_arrowButton, &QPushButton::clicked, this, &KXDeviceConnectListWidget::toggleFloatingWindow);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->addStretch();
    m_layout->addWidget(m_arrowButton);

    m_deviceListWidget = new KXDeviceListWidget(parent, this);
    m_deviceListWidget->setFixedSize(500, 100);
    m_deviceListWidget->hide();

    // Narrow enough that the top bar, its buttons and this list fit a 1200 pixel wide window.
    setFixedSize(440, 50);
    setConnectListStyle();
}

KXDeviceConnectListWidget::~KXDeviceConnectListWidget()
{
    // The list is not our child (it lives in our parent, or on its own without one).
    delete m_deviceListWidget.data();
}

QList<QPointer<KXDevice>> &KXDeviceConnectListWidget::getDeviceconnectlist()
{
    return m_devices;
}

void KXDeviceConnectListWidget::appendDevice(KXDevice *device)
{
    if (!device || m_devices.contains(device))
        return;
    m_devices.append(device);
    // A device destroyed while it is listed takes its buttons with it.
    connect(device, &QObject::destroyed, this, &KXDeviceConnectListWidget::dropVanishedDevices, Qt::UniqueConnection);

    if (m_deviceListWidget)
        m_deviceListWidget->appendDeviceButton(device);
    if (m_deviceLabels.size() < maximumButtons) {
        addBarButton(device,
                     KXDeviceConnectLabel::displayText(device->getCurrentDeviceUUID(), device->getSerialNumber()),
                     true);
    }
    showLabel();
}

void KXDeviceConnectListWidget::removeDevice(KXDevice *device)
{
    if (device) {
        const int index = m_devices.indexOf(device);
        if (index >= 0)
            m_devices.removeAt(index);
        if (m_deviceListWidget)
            m_deviceListWidget->removeDeviceButton(device);
        for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels)) {
            if (button->getCurrDevice() == device) {
                takeOut(button);
                break;
            }
        }
    }
    showLabel();
}

void KXDeviceConnectListWidget::dropVanishedDevices()
{
    m_devices.removeAll(QPointer<KXDevice>());
    if (m_deviceListWidget)
        m_deviceListWidget->removeVanishedDevices();
    const QList<KXDeviceConnectLabel *> buttons = m_deviceLabels;
    for (KXDeviceConnectLabel *button : buttons) {
        if (!button->getCurrDevice())
            takeOut(button);
    }
    showLabel();
}

void KXDeviceConnectListWidget::addBarButton(KXDevice *device, const QString &text, bool withFont)
{
    auto *button = new KXDeviceConnectLabel(device, this);
    connect(button, &QPushButton::clicked, this, &KXDeviceConnectListWidget::onclickedBtn);
    connect(button, &QPushButton::clicked, this,
            [this, button] { emit sigSetCurrentDevice(button->getDeviceUUID(), button->getSerialNumber()); });
    button->setSelected(false);
    button->setFixedSize(buttonWidth, buttonHeight);
    if (withFont)
        button->setFont(QFont(QStringLiteral("微软雅黑"), 8));
    button->setText(KXCoreConfiguration::readableShownName(text));
    // The whole name stays with the button: the bar shortens what it shows when it lacks room.
    button->setToolTip(button->text());
    // Made after the bar may already be on screen, so it has to be shown by itself.
    button->show();
    m_deviceLabels.append(button);
}

void KXDeviceConnectListWidget::takeOut(KXDeviceConnectLabel *button)
{
    m_deviceLabels.removeOne(button);
    m_layout->removeWidget(button);
    button->hide();
    // Deferred, so that a click that removes its own button finishes safely.
    button->deleteLater();
}

void KXDeviceConnectListWidget::appenddeviceLabelList(KXDeviceConnectLabel *listButton)
{
    if (listButton && listButton->getCurrDevice() && m_deviceLabels.size() < maximumButtons)
        addBarButton(listButton->getCurrDevice(), listButton->getDisplayText(), false);
    showLabel();
}

void KXDeviceConnectListWidget::removedeviceLabelList(KXDeviceConnectLabel *listButton)
{
    KXDevice *device = listButton ? listButton->getCurrDevice() : nullptr;
    if (device) {
        for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels)) {
            if (button->getCurrDevice() == device) {
                takeOut(button);
                break;
            }
        }
    }
    showLabel();
}

void KXDeviceConnectListWidget::showLabel()
{
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels))
        m_layout->addWidget(button);
    m_layout->addStretch();
    m_layout->addWidget(m_arrowButton);

    // A long device name is shown whole, clear of the frame, when the bar has the room: its
    // button grows past the usual width by what the name lacks. Without the room every button
    // keeps the usual width.
    const QMargins margins = m_layout->contentsMargins();
    int room = width() - margins.left() - margins.right() - m_arrowButton->width();
    QList<int> widths;
    QList<int> textRooms;
    QList<int> textHeights;
    for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels)) {
        const QString whole = button->toolTip().isEmpty() ? button->text() : button->toolTip();
        button->setText(whole);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = whole;
        button->setFixedWidth(buttonWidth);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int frame = buttonWidth - contents.width();
        textHeights << contents.height();
        const int clear = qMax(frame, 2 * textClearRoom);
        const int need = button->fontMetrics().horizontalAdvance(whole) + clear;
        widths << qMax(buttonWidth, need);
        textRooms << buttonWidth - clear;
        room -= widths.last() + qMax(0, m_layout->spacing());
    }
    if (room < 0) {
        // Without the room each button takes the usual width, or its share of the bar where
        // the usual widths do not fit beside one another, and sets the name on the lines its
        // height holds. Only a name longer than those lines loses characters, in its middle:
        // its two ends, the model and the serial's last digits, tell two keypads apart. The tip
        // has it whole.
        const int count = int(m_deviceLabels.size());
        const int spacing = qMax(0, m_layout->spacing());
        const int share = (width() - margins.left() - margins.right() - m_arrowButton->width() - spacing * count)
                          / count;
        const int each = qMin(int(buttonWidth), share);
        for (qsizetype i = 0; i < m_deviceLabels.size(); ++i) {
            KXDeviceConnectLabel *button = m_deviceLabels.at(i);
            button->setFixedWidth(each);
            const QFontMetrics metrics = button->fontMetrics();
            button->setText(TextFit::inLines(metrics, button->text(), textRooms.at(i) - (buttonWidth - each),
                                             TextFit::linesIn(metrics, textHeights.at(i))));
        }
        return;
    }
    for (qsizetype i = 0; i < m_deviceLabels.size(); ++i)
        m_deviceLabels.at(i)->setFixedWidth(widths.at(i));
}

void KXDeviceConnectListWidget::onclickedBtn()
{
    auto *clicked = qobject_cast<KXDeviceConnectLabel *>(sender());
    if (!clicked)
        return;
    for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels))
        button->setSelected(button == clicked);
}

void KXDeviceConnectListWidget::updateCurrentDeviceStyle(const QString &text)
{
    for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels))
        button->setSelected(button->getDisplayText() == text);
}

void KXDeviceConnectListWidget::toggleFloatingWindow()
{
    if (!m_deviceListWidget)
        return;
    if (!m_deviceListWidget->isHidden()) {
        m_deviceListWidget->hide();
    } else {
        m_deviceListWidget->move(x(), y() + height());
        m_deviceListWidget->show();
        m_deviceListWidget->raise();
        m_deviceListWidget->setFocus();
    }
    setConnectListStyle();
}

void KXDeviceConnectListWidget::setConnectListStyle()
{
    const bool hidden = !m_deviceListWidget || m_deviceListWidget->isHidden();
    setStyleSheet(hidden ? barStyleListHidden : barStyleListShown);
    if (m_deviceListWidget)
        m_deviceListWidget->setStyleSheet(hidden ? listStyleListHidden : listStyleListShown);
}

void KXDeviceConnectListWidget::paintEvent(QPaintEvent *event)
{
    // A plain QWidget subclass draws no style-sheet background by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}
