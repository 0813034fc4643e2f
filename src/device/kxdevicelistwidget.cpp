/*
 * Keeps the device buttons in one list and rebuilds the grid from it after each change, so a
 * button's cell follows from its place in the list. Devices come in through appendDeviceButton and
 * leave through takeOut, which both removal methods share. A click toggles a button and passes the
 * change to the owner bar. m_selectedCount has to equal the number of selected buttons, so each
 * step that changes a selection or drops a button must move it too.
 */
#include "device/kxdevicelistwidget.h"

#include "device/kxdeviceconnectlabel.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "common/windowpopups.h"
#include "edition/kxcoreconfiguration.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QPainter>
#include <QStyleOption>

KXDeviceListWidget::KXDeviceListWidget(QWidget *parent, KXDeviceConnectListWidget *owner)
    : QWidget(parent)
    , m_owner(owner)
{
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setContentsMargins(10, 10, 10, 10);
    m_gridLayout->setSpacing(10);
    m_gridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // It must be able to hold the focus, so that losing it can close the list.
    setFocusPolicy(Qt::ClickFocus);
    WindowPopups::closesOnFocusLoss(this);
}

KXDeviceConnectLabel *KXDeviceListWidget::appendDeviceButton(KXDevice *device)
{
    auto *button = new KXDeviceConnectLabel(device, this);
    connect(button, &QPushButton::clicked, this, &KXDeviceListWidget::onclickedBtn);
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setFont(QFont(QStringLiteral("微软雅黑"), 6));
    button->setText(KXCoreConfiguration::readableShownName(button->getDisplayText()));
    button->setSelected(false);
    // Unlike a click, this selection is not reported to the owner; the caller gets the button back
    // and can see its state there.
    if (m_selectedCount < maximumSelected) {
        button->setSelected(true);
        ++m_selectedCount;
    }
    // The list may be open when a device connects.
    button->show();
    m_deviceLabels.append(button);
    showDeviceListWidget();
    return button;
}

bool KXDeviceListWidget::removeDeviceButton(KXDevice *device)
{
    for (KXDeviceConnectLabel *button : std::as_const(m_deviceLabels)) {
        if (button->getCurrDevice() == device) {
            takeOut(button);
            showDeviceListWidget();
            return true;
        }
    }
    showDeviceListWidget();
    return false;
}

void KXDeviceListWidget::removeVanishedDevices()
{
    // Loops over a copy, because takeOut removes entries from m_deviceLabels during the loop.
    const QList<KXDeviceConnectLabel *> buttons = m_deviceLabels;
    for (KXDeviceConnectLabel *button : buttons) {
        if (!button->getCurrDevice())
            takeOut(button);
    }
    showDeviceListWidget();
}

void KXDeviceListWidget::takeOut(KXDeviceConnectLabel *button)
{
    m_deviceLabels.removeOne(button);
    // A selected button gives its place back, so that another device can be picked.
    if (button->isSelected() && m_selectedCount > 0)
        --m_selectedCount;
    m_gridLayout->removeWidget(button);
    button->hide();
    // Deferred, so that a click that removes its own button finishes safely.
    button->deleteLater();
}

void KXDeviceListWidget::showDeviceListWidget()
{
    // takeAt hands over the layout item, and deleting that leaves the button itself alive. Without
    // emptying the grid first, the remaining buttons would keep their old cells and leave gaps.
    while (QLayoutItem *item = m_gridLayout->takeAt(0))
        delete item;
    for (int i = 0; i < m_deviceLabels.size(); ++i)
        m_gridLayout->addWidget(m_deviceLabels.at(i), i / m_columns, i % m_columns);
    // An empty list keeps its last height.
    if (m_deviceLabels.isEmpty())
        return;
    // Rounds up to whole rows: 4 buttons give (4 - 1) / 3 + 1 = 2 rows and a height of 2 * 34 + 20
    // = 88.
    const int rows = (int(m_deviceLabels.size()) - 1) / m_columns + 1;
    setFixedHeight(rows * (buttonHeight + 10) + 20);
}

void KXDeviceListWidget::onclickedBtn()
{
    auto *button = qobject_cast<KXDeviceConnectLabel *>(sender());
    // A button already taken out lives on until its deferred deletion, so a late click from it
    // must not change the count.
    if (!button || !m_deviceLabels.contains(button))
        return;
    if (button->isSelected()) {
        button->setSelected(false);
        if (m_selectedCount > 0)
            --m_selectedCount;
        if (m_owner)
            m_owner->removedeviceLabelList(button);
    } else if (m_selectedCount < maximumSelected) {
        button->setSelected(true);
        ++m_selectedCount;
        if (m_owner)
            m_owner->appenddeviceLabelList(button);
    }
}

void KXDeviceListWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Focus also goes when a click lands on one of the list's own buttons; hiding then would close
    // the list during the choice.
    if (underMouse())
        return;
    hide();
    if (m_owner)
        m_owner->setConnectListStyle();
}

void KXDeviceListWidget::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass draws no style-sheet background or border by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
