/*
 * Builds the multi-action editor and relays signals between its two step views and whoever embeds
 * it. The kind index given to setTextIndex decides between the step list and the action trigger's
 * slots, and setMultiActionPointer acts on that decision, so the index has to be set before the
 * cell. Both views report their current step through announceCurrentItem, which passes it on and
 * then says whether delays apply. Requests to add or delete a step arrive as this widget's own
 * signals.
 */
#include "multiaction/kxmultiactionconfigwidget.h"

#include "common/languageutilities.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTransform>
#include <QVBoxLayout>

namespace {

struct KindTitle
{
    const char *key;
    const char *defaultText;
};

// The position in this table is the kind index that setTextIndex takes, so rows must not be
// reordered.
const KindTitle kKindTitles[] = {
    {"Multiaction", "操作流"},
    {"KnobOperationGroup", "旋钮操作组"},
    {"MultiactionActionLunBo", "插件轮播"},
    {"MultiactionActionToggle", "单步"},
    {"MultiactionActionWheel", "Action Wheel"},
    {"MultiactionActionTrigger", "Action Trigger"},
};
// The last row of the table: it is both the upper bound of a valid kind index and the one that
// switches on trigger mode.
constexpr int kTriggerIndex = 5;

// Does not check the index; callers pass 0 or a value already tested against kTriggerIndex.
QString kindTitle(int index)
{
    const KindTitle &row = kKindTitles[index];
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(row.key),
                                                         QString::fromUtf8(row.defaultText));
}

const char *const kMoveButtonStyle =
    "QPushButton { background-color: rgb(60, 60, 60); border-radius: 24px; border: 1px solid rgb(100, 100, 100); }"
    "QPushButton:hover { background-color: rgb(80, 80, 80); }"
    "QPushButton:pressed { background-color: rgb(40, 40, 40); }";

} // namespace

KXMultiActionConfigWidget::KXMultiActionConfigWidget(QWidget *parent)
    : QWidget(parent)
{
    m_header = new QWidget(this);
    m_header->setMaximumWidth(1200);
    m_header->setMinimumHeight(72);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    m_returnButton = new QPushButton(m_header);
    m_returnButton->setFixedSize(150, 48);
    m_returnButton->setIcon(QIcon(QStringLiteral(":/images/return.png")));
    m_returnButton->setText(kindTitle(0));
    m_returnButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background-color: rgb(45, 45, 45); color: rgb(230, 230, 230); font-size: 16px;"
        " font-weight: bold; text-align: left; }"
        "QPushButton:hover { color: rgb(255, 255, 255); }"
        "QPushButton:pressed { color: rgb(200, 200, 200); }"));
    m_titleLabel = new QLabel(m_header);
    headerLayout->addWidget(m_returnButton, 0);
    headerLayout->addWidget(m_titleLabel, 1);
    connect(m_returnButton, &QPushButton::clicked, this, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted);

    m_list = new KXMultiActionListWidget(this);
    m_list->setMaximumSize(1200, 630);
    connect(m_list, &KXMultiActionListWidget::sigMultiActionCurrentItemChanged, this,
            &KXMultiActionConfigWidget::announceCurrentItem);
    // The signal is connected to the widget's own slot, so a caller adds a step by emitting it.
    // The records travel as non-const references, which needs a direct connection.
    connect(this, &KXMultiActionConfigWidget::sigAddMultiActionItem, this,
            &KXMultiActionConfigWidget::onAddMultiActionItem);
    connect(this, &KXMultiActionConfigWidget::sigDeleteMultiActionItemData, m_list,
            &KXMultiActionListWidget::deleteMultiActionItemData);

    // One picture serves both buttons; the down button shows it turned by 180 degrees.
    const QPixmap upArrow(QStringLiteral(":/images/MultiMove.png"));
    // The two move buttons are in no layout; paintEvent places them.
    m_upButton = new QPushButton(this);
    m_upButton->setFixedSize(40, 60);
    m_upButton->setIcon(QIcon(upArrow));
    m_upButton->setStyleSheet(QLatin1String(kMoveButtonStyle));
    m_downButton = new QPushButton(this);
    m_downButton->setFixedSize(40, 60);
    m_downButton->setIcon(QIcon(upArrow.transformed(QTransform().rotate(180))));
    m_downButton->setStyleSheet(QLatin1String(kMoveButtonStyle));
    connect(m_upButton, &QPushButton::clicked, m_list, [this] { m_list->moveCurrentItem(-1); });
    connect(m_downButton, &QPushButton::clicked, m_list, [this] { m_list->moveCurrentItem(1); });

    m_trigger = new KXMultiActionTriggerWidget(this);
    m_trigger->setMaximumSize(1200, 630);
    connect(m_trigger, &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged, this,
            &KXMultiActionConfigWidget::announceCurrentItem);
    // The list and the trigger share the column with equal stretch. A hidden widget takes no room
    // in a layout, so the visible one gets all of it.
    m_trigger->hide();

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header, 0);
    column->addWidget(m_list, 1);
    column->addWidget(m_trigger, 1);
    column->addSpacing(8);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(55);
    row->addLayout(column);
    // This margin is where the move buttons stand: they are 40 wide and start at the list's right
    // edge, so they fit into the 55.
    row->addSpacing(55);
    setStyleSheet(QStringLiteral("QWidget { background-color: rgb(45, 45, 45); }"));
}

void KXMultiActionConfigWidget::setTextIndex(int index)
{
    // Shown first, so that leaving trigger mode by any index, even an invalid one, brings the
    // buttons back.
    m_upButton->show();
    m_downButton->show();
    if (index < 0 || index > kTriggerIndex) {
        m_triggerMode = false;
        return;
    }
    m_returnButton->setText(kindTitle(index));
    m_triggerMode = index == kTriggerIndex;
    if (m_triggerMode) {
        m_upButton->hide();
        m_downButton->hide();
    }
}

void KXMultiActionConfigWidget::setMultiActionPointer(QObject *cell)
{
    // Held through a QPointer, so editedCell() returns null once the cell is destroyed.
    m_cell = cell;
    if (m_triggerMode) {
        m_list->hide();
        m_trigger->show();
        m_trigger->setMultiActionPointer(cell);
    } else {
        m_list->setMultiActionPointer(cell);
        m_list->show();
        m_trigger->hide();
    }
}

// Both step views end here. Row 2 gives the change for row 2 and then the request to show the
// delays; row -1 gives the change and then the request to hide them.
void KXMultiActionConfigWidget::announceCurrentItem(int itemRow, const QString &actionUUID)
{
    emit sigMultiActionCurrentItemChanged(itemRow, actionUUID);
    // A selected step shows its two press delays; the multi-action itself has none. This comes
    // after the step change so that whoever shows the delays already edits the new step.
    if (itemRow >= 0)
        emit sigShowMultiActionDelaysConfigWidget();
    else
        emit sigHideMultiActionDelaysConfigWidget();
}

void KXMultiActionConfigWidget::setMultiActionTitle(const QString &title, int itmeIndex)
{
    m_list->setMultiActionTitle(title, itmeIndex);
}

void KXMultiActionConfigWidget::onAddMultiActionItem(PluginData &plugin, ActionData &action, QPoint eventPos)
{
    // The action trigger's three places take actions only through its slots; a step appended
    // here would land in whatever list the step list showed last.
    if (m_triggerMode)
        return;
    m_list->useAddMultiActionItem(plugin, action, eventPos);
}

// A plain QWidget subclass draws its style sheet background only if it paints PE_Widget itself,
// hence the style option and the primitive.
void KXMultiActionConfigWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
    // The list is capped at 1200 wide, so its real right edge is read here rather than the
    // widget's own. The up button covers 200 to 260 and the down button starts at 300, which
    // leaves 40 between them.
    const int x = m_list->x() + m_list->width();
    m_upButton->move(x, 200);
    m_downButton->move(x, 300);
}
