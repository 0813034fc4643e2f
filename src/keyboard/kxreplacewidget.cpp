/*
 * Lets the user give each of the keys F1 to F12 a function and sends the result to the keyboard.
 * genFButton builds the row of key buttons; a click on one opens this popup below it with that
 * key's stored function marked. A click on an option is stored at once, but the device gets
 * nothing until the popup hides, when the whole table is queued as one record. The option order in
 * m_group equals the index order of FunctionKeys, which is what ties a radio button to a stored
 * choice.
 */
#include "keyboard/kxreplacewidget.h"

#include "common/languageutilities.h"
#include "device/devicepacket.h"
#include "keyboard/keyboardskinrules.h"
#include "kxlibrary/kxdevice.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRecursiveMutex>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Every remap popup sends under this one lock.
QRecursiveMutex sendMutex;

const char *const checkedIcon = ":/images/vubril233_checkd.png";
const char *const uncheckedIcon = ":/images/vubril233_uncheckd.png";

// Keys count from 0 while the image names count from 1, so key 0 takes the F1 picture; blue marks
// the key whose popup is open.
QIcon keyIcon(int key, bool open)
{
    return QIcon(open ? QStringLiteral(":/images/fkey/F%1_blue.png").arg(key + 1)
                      : QStringLiteral(":/images/fkey/F%1_white.png").arg(key + 1));
}

} // namespace

// The parent is not passed on to QWidget, so no Qt parent deletes the popup; its creator has to.
KXReplaceWidget::KXReplaceWidget(KXDevice *device, QWidget *parent)
    : QWidget(nullptr)
    , m_device(device)
{
    Q_UNUSED(parent)
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedSize(556, 426);
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: #545454; border: none; } QWidget QRadioButton { color: white; font-size: "
        "15px; padding-left: 25px; }QWidget QRadioButton::indicator { width: 0px; height: 0px; }QWidget "
        "QRadioButton:checked { color: #01EAD0; }QWidget QRadioButton:unchecked { color: white; }"));

    LanguageUtilities *language = LanguageUtilities::instance();
    for (int i = 0; i < FunctionKeys::FunctionCount; ++i) {
        // Added in table order, so position i in m_names is function i for the options and the
        // tooltips alike.
        m_names << language->getTranslation(FunctionKeys::nameKey(i), FunctionKeys::defaultName(i));
        m_codes.insert(i, FunctionKeys::code(i));
    }
    // Built once from an empty map; the data is replaced before every send and the rest of the
    // record is kept.
    m_record = DevicePacket::record(DevicePacket::functionKeyMap({}));
    // Must follow the loop above, because one radio button is made for each entry of m_names.
    initButtonGroups();
}

void KXReplaceWidget::initButtonGroups()
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    m_title = new QLabel(QStringLiteral("当前未定"), this);
    m_title->setObjectName(QStringLiteral("popupTitleLabel"));
    m_title->setFixedSize(556, 53);
    m_title->setAlignment(Qt::AlignLeft);
    m_title->setStyleSheet(
        QStringLiteral("padding-left: 18px;padding-top: 14px;color: white; font-size: 18px; font-weight: bold;"));
    auto *bottom = new QLabel(this);
    bottom->setFixedSize(556, 20);
    auto *side = new QLabel(this);
    side->setFixedSize(327, 347);
    side->setAlignment(Qt::AlignCenter);

    m_scroll = new QScrollArea(this);
    // Thirteen options of 29 pixels need 377, more than the 347 available here, so the list
    // scrolls.
    m_scroll->setFixedSize(226, 347);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar {    width: 2px;    background: white;}QScrollBar::handle {    background: #888888;    "
        "border-radius: 4px;    min-height: 20px;}QScrollBar::add-line, QScrollBar::sub-line {    height: 0px;    "
        "background: none;}QScrollBar::add-page, QScrollBar::sub-page {    background: none;}"));
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout;
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setAlignment(Qt::AlignCenter);
    contentLayout->setSpacing(0);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (const QString &name : std::as_const(m_names)) {
        auto *option = new QRadioButton(name);
        option->setIcon(QIcon(QString::fromLatin1(uncheckedIcon)));
        option->setIconSize(QSize(13, 13));
        option->setFixedHeight(29);
        m_group->addButton(option);
        contentLayout->addWidget(option);
        // clicked is raised by the user and by click(), but not by setChecked(), so changing the
        // check mark from code stores nothing.
        connect(option, &QRadioButton::clicked, this, [this, option] { onOptionClicked(option); });
    }
    content->setLayout(contentLayout);
    content->setMinimumHeight(226);
    // The scroll area takes ownership of the content here. Its layout is already set, as Qt asks
    // for when a widget is handed to a scroll area.
    m_scroll->setWidget(content);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("QFrame { background-color: #cccccc; max-height: 1px; }"));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_scroll);
    row->addWidget(side);

    mainLayout->addStretch();
    mainLayout->addWidget(m_title);
    mainLayout->addWidget(line);
    mainLayout->addSpacing(9);
    mainLayout->addLayout(row);
    mainLayout->addWidget(bottom);
}

void KXReplaceWidget::setDevice(KXDevice *device)
{
    m_device = device;
}

QWidget *KXReplaceWidget::genFButton(QWidget *parent)
{
    auto *rowWidget = new QLabel(parent);
    rowWidget->setFixedSize(492, 41);
    rowWidget->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout(rowWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(5);
    // The list follows the latest row alone: calling this again makes keyButton answer for the new
    // buttons.
    m_keyButtons.clear();
    for (int key = 0; key < FunctionKeys::KeyCount; ++key) {
        auto *button = new QPushButton(rowWidget);
        button->setFixedSize(41, 41);
        button->setIcon(keyIcon(key, false));
        button->setIconSize(QSize(41, 41));
        button->setProperty("buttonId", key);
        button->setStyleSheet(QStringLiteral(
            "QPushButton {   border-style: outset;   border-radius: 6px;   padding: 6px;}QPushButton:hover {   "
            "background-color: #148CD2;}QPushButton:pressed {   background-color: #005CA3;}"));
        // The stored number may be -1 or lie outside the table, and either shows the name of
        // "None".
        const int stored = FunctionKeys::storedChoice(key);
        button->setToolTip(
            m_names.value(stored >= 0 && stored < FunctionKeys::FunctionCount ? stored : FunctionKeys::NoneIndex));
        connect(button, &QPushButton::clicked, this, [this, button] { onKeyClicked(button); });
        layout->addWidget(button);
        m_keyButtons << button;
    }
    return rowWidget;
}

// Returns null outside the list, so a key with no stored choice (-1) opens the popup without an
// option being picked.
QAbstractButton *KXReplaceWidget::optionButton(int index) const
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    return index >= 0 && index < buttons.size() ? buttons.at(index) : nullptr;
}

QPushButton *KXReplaceWidget::keyButton(int key) const
{
    return key >= 0 && key < m_keyButtons.size() ? m_keyButtons.at(key).data() : nullptr;
}

QString KXReplaceWidget::titleText() const
{
    return m_title->text();
}

int KXReplaceWidget::scrollValue() const
{
    return m_scroll->verticalScrollBar()->value();
}

void KXReplaceWidget::onKeyClicked(QPushButton *button)
{
    // Key and button are set before the option is clicked below, because that click runs
    // onOptionClicked, which stores under m_currentKey and writes the tooltip of
    // m_currentKeyButton.
    m_currentKey = button->property("buttonId").toInt();
    m_currentKeyButton = button;
    const int stored = FunctionKeys::storedChoice(m_currentKey);
    if (QAbstractButton *option = optionButton(stored)) {
        option->setChecked(true);
        option->setIcon(QIcon(QString::fromLatin1(checkedIcon)));
        // The click stores the same index again; what it is needed for is the title, the tooltip
        // and the icons of all options.
        option->click();
    }
    const QPoint below = button->mapToGlobal(QPoint(0, 0));
    // For a button 41 pixels high the popup opens 51 pixels below the button's top edge.
    move(below.x(), below.y() + button->height() + 10);
    // Tells hideEvent that a key opened the popup and that its closing has to send.
    m_open = true;
    show();
    button->setIcon(keyIcon(m_currentKey, true));
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_title->setText(checked->text());
        // The chosen function sits in the middle of the list (its place known once laid out).
        if (QWidget *content = m_scroll->widget(); content && content->layout())
            content->layout()->activate();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // With a viewport 347 high and rows of 29, the option at y = 174 gives 174 - 159 = 15. The
        // first option comes out negative and becomes 0, and the last, at 348, gives 189 and is
        // cut to the bar's maximum.
        const int value = checked->y() - (m_scroll->viewport()->height() - checked->height()) / 2;
        bar->setValue(value > 0 ? qMin(value, bar->maximum()) : 0);
    }
}

void KXReplaceWidget::onOptionClicked(QAbstractButton *button)
{
    if (QAbstractButton *checked = m_group->checkedButton()) {
        if (m_currentKeyButton)
            m_currentKeyButton->setToolTip(checked->text());
        // The position in the group is the function index, so this number can be stored as it is.
        FunctionKeys::storeChoice(m_currentKey, int(m_group->buttons().indexOf(checked)));
        m_title->setText(checked->text());
    }
    // Goes through all options, since the one chosen before must lose its checked picture too.
    for (QAbstractButton *option : m_group->buttons()) {
        option->setIcon(
            QIcon(QString::fromLatin1(option == button && option->isChecked() ? checkedIcon : uncheckedIcon)));
    }
}

void KXReplaceWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Escape and a click outside close a popup by themselves: either way the table goes out.
    if (m_open) {
        // Reset before sending, so a further hide event without a new key click does not queue the
        // table again.
        m_open = false;
        vubril233SendData();
    }
}

// Puts the popup back to a neutral state for the next key, then queues the function of all twelve
// keys.
void KXReplaceWidget::vubril233SendData()
{
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for that one step. Without this the old key's option would still be marked when the next
        // key opens the popup.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        checked->setStyleSheet(QStringLiteral("color: white"));
        checked->setIcon(QIcon(QString::fromLatin1(uncheckedIcon)));
        m_title->clear();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    if (m_currentKeyButton)
        m_currentKeyButton->setIcon(keyIcon(m_currentKey, false));

    QMutexLocker lock(&sendMutex);
    // Every key carries its stored function: a key not edited since the start must not lose
    // the function the keyboard holds for it.
    m_record.data = FunctionKeys::packetForStoredChoices();
    // Without a device or a packet nothing is queued, but the choices remain in the settings and
    // go out with the next send.
    if (m_device && !m_record.data.isEmpty())
        m_device->queueRecords({m_record}, 0);
}
