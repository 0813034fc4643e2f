/*
 * Edits the three steps of an action trigger through three slots, each wrapping a key cell that
 * shows one step. The steps are stored in the record of the trigger's own canvas cell, and the key
 * cells hold working copies, so handlers reload from the store before relying on a copy.
 * setMultiActionPointer has to hand over that cell first; without it the editing paths return
 * early. A change on a key cell is relayed by its slot to the widget, which writes all three
 * places back, while a press travels the same way to set the current step index.
 */
#include "multiaction/kxmultiactiontriggerwidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "kxlibrary/kxdevice.h"
#include "profile/kxprofilemanager.h"

#include <QEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>

// The action trigger's steps live in its "Actions" array at fixed places: 0 press, 1 turn
// decreasing, 2 turn increasing. A slot writes only its own place and keeps the ids of the steps
// it does not change, so a plugin's contexts stay what they were.

namespace {

constexpr int kKeyCellLocation = 90;

// A place past the end of the array reads as an undefined value and so as an empty object; a short
// or empty array therefore needs no special case when reading.
QJsonObject stepAt(const KXActionCanvasLabel *cell, int location)
{
    if (!cell || location < 0)
        return QJsonObject();
    return cell->record().getMultiActionData().at(location).toObject();
}

// The three steps with `step` at `location`; a short array is filled with empty steps first.
QJsonArray withStep(QJsonArray steps, int location, const QJsonObject &step)
{
    // With one step stored and location 2, two empty objects are appended before index 2 is
    // replaced. The array is a copy, so the caller has to store the returned one.
    while (steps.size() <= location)
        steps.append(QJsonObject());
    steps.replace(location, step);
    return steps;
}

} // namespace

// ---- One slot -----------------------------------------------------------------------------------------

KXMultiActionTriggerQLabel::KXMultiActionTriggerQLabel(QWidget *parent)
    : QLabel(parent)
{
    setFixedSize(80, 124);
    setAcceptDrops(true);
    // A device object of its own, never opened, until the trigger cell's device is handed over.
    m_device = new KXDevice(LanguageUtilities::instance(), this);
    m_keyCell = new KXActionCanvasLabel(m_device, this);
    m_keyCell->setFixedSize(80, 80);
    m_keyCell->move(0, 0);
    m_keyCell->record().setLocation(kKeyCellLocation);

    connect(m_keyCell, &KXActionCanvasLabel::sigActionTrigger, this,
            &KXMultiActionTriggerQLabel::sigUpdateTriggerLabelListData);
    connect(m_keyCell, &KXActionCanvasLabel::sigDelateAction, this,
            &KXMultiActionTriggerQLabel::onTriggeredDeleteItemAction);
    // The direct connection runs the refresh inside the emit, so the key cell already has the
    // stored step and profile when its own code carries on.
    connect(m_keyCell, &KXActionCanvasLabel::sigActionTriggerImage, this,
            &KXMultiActionTriggerQLabel::refreshFromWidget, Qt::DirectConnection);

    m_indicator = new QLabel(this);
    m_indicator->setFixedSize(80, 40);
    m_indicator->move(0, 84);
    m_indicator->setAlignment(Qt::AlignCenter);
    m_indicator->show();
    // As a filter the slot sees presses and drops before the key cell handles them.
    m_keyCell->installEventFilter(this);
}

KXMultiActionTriggerQLabel::~KXMultiActionTriggerQLabel()
{
    // The key cell goes before the device it was given.
    delete m_keyCell;
    m_keyCell = nullptr;
}

void KXMultiActionTriggerQLabel::setLocation(int location)
{
    m_location = location;
    // The three key cells share one record location, so this index is where their records differ:
    // 0, 1 or 2.
    m_keyCell->record().setTriggerSlotIndex(location);
}

void KXMultiActionTriggerQLabel::setMultiActionCell(KXActionCanvasLabel *cell)
{
    m_multiActionCell = cell;
}

KXActionCanvasLabel *KXMultiActionTriggerQLabel::multiActionCell() const
{
    return m_multiActionCell.data();
}

void KXMultiActionTriggerQLabel::setActionData(ActionData action)
{
    m_keyCell->setActionData(action, false);
    m_keyCell->updateThisPixmap();
}

ActionData KXMultiActionTriggerQLabel::getActionData() const
{
    return m_keyCell->record().getActionData();
}

bool KXMultiActionTriggerQLabel::haveAction() const
{
    // An empty UUID is what marks an empty slot; the storing code uses the same test to write an
    // empty step.
    return !getActionData().UUID.isEmpty();
}

void KXMultiActionTriggerQLabel::updateImage()
{
    m_keyCell->updateThisPixmap();
}

// Replaces the key cell's copy with the stored step, dropping whatever it held. No redraw is
// requested here; a caller that needs the new picture at once calls updateThisPixmap afterwards,
// as setMultiActionPointer does.
void KXMultiActionTriggerQLabel::reloadFromStep()
{
    if (!m_multiActionCell)
        return;
    ActionData step = Utilities::QJsonObjectToActionData(stepAt(m_multiActionCell, m_location));
    m_keyCell->setActionData(step, false);
}

void KXMultiActionTriggerQLabel::refreshFromWidget()
{
    // This works because makeSlot makes the trigger widget the slot's direct parent. Under another
    // parent the cast gives null and the slot loses its trigger cell, after which its storing and
    // deleting do nothing.
    auto *widget = qobject_cast<KXMultiActionTriggerWidget *>(parentWidget());
    KXActionCanvasLabel *cell = widget ? widget->multiActionCell() : nullptr;
    m_multiActionCell = cell;
    if (!cell)
        return;
    m_keyCell->record().setCurrentProfilePath(cell->record().getCurrentProfilePath());
    m_keyCell->record().setCurrentProfileName(cell->record().getCurrentProfileName());
    reloadFromStep();
}

// Writes one step into this slot's place without touching the key cell. An action with an empty
// UUID clears the place; an existing ActionID is kept, and a missing one is filled in on a copy.
void KXMultiActionTriggerQLabel::addMultiActionItem(const PluginData &plugin, const ActionData &action)
{
    Q_UNUSED(plugin);
    if (!m_multiActionCell || m_location < 0)
        return;
    QJsonObject step;
    if (!action.UUID.isEmpty()) {
        ActionData copy = action;
        if (copy.ActionID.isEmpty())
            copy.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
        step = Utilities::getActionDataObject(copy);
    }
    m_multiActionCell->record().setMultiActionData(
        withStep(m_multiActionCell->record().getMultiActionData(), m_location, step));
}

void KXMultiActionTriggerQLabel::onTriggeredDeleteItemAction()
{
    if (m_location == -1 || !m_multiActionCell)
        return;
    // The key cell has already told the step's plugin that the action went; the inspector hears
    // it for this slot's step, not for whichever step it showed.
    m_multiActionCell->record().setMultiActionItemIndex(m_location);
    emit m_multiActionCell->runner().sigWillDisappearForPrivatePluginAction(m_multiActionCell->record().getActionUUID(),
                                                                            m_multiActionCell->record().getContext());
    m_multiActionCell->record().setMultiActionItemIndex(-1);
    // Both the key cell and the store are emptied. Were the action left on the key cell, the next
    // updateTriggerLabelListData would write it back, since that rebuilds the steps from the key
    // cells.
    m_keyCell->resetActionData(false);
    m_multiActionCell->record().setMultiActionData(
        withStep(m_multiActionCell->record().getMultiActionData(), m_location, QJsonObject()));
    setFocus(Qt::OtherFocusReason);
    // Index -1 goes with the UUID of the trigger action itself, not that of a step.
    emit sigMultiActionCurrentItemChanged(-1, m_multiActionCell->record().getActionData().UUID);
}

bool KXMultiActionTriggerQLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_keyCell) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // A double click must not open an editor from inside the editor.
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                emit sigClecked(this);
            // Any mouse button reloads the step, but only the left one selects the slot.
            reloadFromStep();
            break;
        // The filter runs ahead of the key cell's own drop handling, so the drop starts from the
        // stored step.
        case QEvent::Drop: reloadFromStep(); break;
        default: break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void KXMultiActionTriggerQLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps a press on the slot, such as one on its indicator, from reaching the trigger
    // widget, which would take it as a click on the background and clear the selection.
    event->accept();
}

// Deleting goes through the key cell, whose delete signal leads to onTriggeredDeleteItemAction.
// Other keys are accepted too, so they stop here instead of passing to the parent.
void KXMultiActionTriggerQLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        m_keyCell->deleteAction();
    event->accept();
}

// ---- The three slots ------------------------------------------------------------------------------------

KXMultiActionTriggerWidget::KXMultiActionTriggerWidget(QWidget *parent)
    : QWidget(parent)
{
    // Screen order differs from stored order: the left slot is place 1, the middle one place 0 and
    // the right one place 2. The positions are starting values that resizeEvent replaces.
    m_left = makeSlot(1, QPoint(20, 40), QStringLiteral(":/images/trigger_left.png"));
    m_middle = makeSlot(0, QPoint(200, 20), QStringLiteral(":/images/trigger_meider.png"));
    m_right = makeSlot(2, QPoint(340, 40), QStringLiteral(":/images/trigger_right.png"));
    // The widget filters its own events, so eventFilter sees them before its ordinary handlers do.
    installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    // A plain QWidget subclass needs this attribute for the style sheet's background to be
    // painted.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("KXMultiActionTriggerWidget { color: rgb(230, 230, 230); background-color: rgb(41, "
                                 "41, 41); border: none; padding: 0px; }"));
}

KXMultiActionTriggerWidget::~KXMultiActionTriggerWidget()
{
    // The list holds plain pointers; the slots themselves are children and are deleted by Qt.
    m_slots.clear();
}

KXMultiActionTriggerQLabel *KXMultiActionTriggerWidget::makeSlot(int location, QPoint position, const QString &picture)
{
    auto *slot = new KXMultiActionTriggerQLabel(this);
    slot->setLocation(location);
    slot->move(position);
    m_slots.append(slot);
    connect(slot, &KXMultiActionTriggerQLabel::sigClecked, this, &KXMultiActionTriggerWidget::actionTriggerQLabeled);
    connect(slot, &KXMultiActionTriggerQLabel::sigUpdateTriggerLabelListData, this,
            &KXMultiActionTriggerWidget::updateTriggerLabelListData);
    // Relayed signal to signal, so a listener can connect to the widget alone and hear about all
    // three slots.
    connect(slot, &KXMultiActionTriggerQLabel::sigMultiActionCurrentItemChanged, this,
            &KXMultiActionTriggerWidget::sigMultiActionCurrentItemChanged);
    slot->indicatorLabel()->setPixmap(QPixmap(picture));
    slot->indicatorLabel()->setAlignment(Qt::AlignCenter);
    return slot;
}

KXActionCanvasLabel *KXMultiActionTriggerWidget::multiActionCell() const
{
    return m_cell.data();
}

// Binds the editor to a trigger cell and loads its steps. Null, or an object of another type,
// clears m_cell and returns with the slots left as they were.
void KXMultiActionTriggerWidget::setMultiActionPointer(QObject *object)
{
    m_cell = qobject_cast<KXActionCanvasLabel *>(object);
    if (!m_cell)
        return;
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
        slot->setMultiActionCell(m_cell);
        KXActionCanvasLabel *key = slot->keyCell();
        // Profile and device are copied over before the step is loaded and drawn, so both happen
        // with the trigger cell's surroundings in place.
        key->record().setCurrentProfilePath(m_cell->record().getCurrentProfilePath());
        key->record().setCurrentProfileName(m_cell->record().getCurrentProfileName());
        key->record().setCurrentMainProfilePath(m_cell->record().getCurrentMainProfilePath());
        key->record().setCurrentMainProfileName(m_cell->record().getCurrentMainProfileName());
        key->record().setCurrentDevice(m_cell->record().getCurrentDevice());
        slot->reloadFromStep();
        key->updateThisPixmap();
        // Each slot's cell is listed once, however often the trigger is opened.
        m_cell->runner().triggerTargets.removeAll(QPointer<KXActionCanvasLabel>());
        if (!m_cell->runner().triggerTargets.contains(QPointer<KXActionCanvasLabel>(key)))
            m_cell->runner().triggerTargets.append(key);
    }
}

void KXMultiActionTriggerWidget::actionTriggerQLabeled(KXMultiActionTriggerQLabel *pressed)
{
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
        if (slot == pressed) {
            // The index is stored before the signal goes out, so a listener that reads the record
            // finds the step it is being told about.
            if (m_cell)
                m_cell->record().setMultiActionItemIndex(slot->getLocation());
            emit slot->sigMultiActionCurrentItemChanged(slot->getLocation(), slot->getActionData().UUID);
        } else {
            slot->keyCell()->changeToReleaseStyles();
        }
    }
    if (m_cell)
        m_cell->picture().sendThisPixmap();
}

// Places an action in the lowest free step and selects it. Returns false when no trigger cell is
// set, the action has no UUID or all three places are taken.
bool KXMultiActionTriggerWidget::addToFirstEmptySlot(const ActionData &action)
{
    if (!m_cell || action.UUID.isEmpty())
        return false;
    KXMultiActionTriggerQLabel *target = nullptr;
    // The search goes by stored place because m_slots is in screen order, 1, 0, 2. With all three
    // empty, walking the list alone would pick the left slot; this picks press, place 0.
    for (int location = 0; location < 3 && !target; ++location) {
        for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
            if (slot->getLocation() != location)
                continue;
            // The stored step decides, not whatever the key cell last showed.
            slot->reloadFromStep();
            if (!slot->haveAction())
                target = slot;
        }
    }
    if (!target)
        return false;
    // The key cell's own placing, as for a drop: it reports the new action and the three steps
    // are stored from there.
    target->keyCell()->AddAction(action);
    actionTriggerQLabeled(target);
    return true;
}

// The action passed in is ignored: the steps are rebuilt from what the three key cells hold, so
// those copies must be current when this runs.
void KXMultiActionTriggerWidget::updateTriggerLabelListData(ActionData action)
{
    Q_UNUSED(action);
    if (!m_cell)
        return;
    // All three places at once, in one store; a slot whose record did not change keeps its id.
    QJsonArray steps = m_cell->record().getMultiActionData();
    for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots)) {
        const ActionData onKey = slot->getActionData();
        QJsonObject step;
        if (!onKey.UUID.isEmpty()) {
            ActionData copy = onKey;
            if (copy.ActionID.isEmpty())
                copy.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
            step = Utilities::getActionDataObject(copy);
        }
        // Places are filled in slot order. With [A] stored, A in the middle, B on the left and
        // nothing on the right, the array becomes [A, B], stays so for place 0, then ends as [A,
        // B, {}].
        steps = withStep(steps, slot->getLocation(), step);
    }
    m_cell->record().setMultiActionData(steps);
}

bool KXMultiActionTriggerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press on the background deselects: the keys are released, the index goes to -1 and
            // listeners get the trigger action's own UUID.
            for (KXMultiActionTriggerQLabel *slot : std::as_const(m_slots))
                slot->keyCell()->changeToReleaseStyles();
            setFocus(Qt::OtherFocusReason);
            if (m_cell) {
                m_cell->record().setMultiActionItemIndex(-1);
                emit sigMultiActionCurrentItemChanged(-1, m_cell->record().getActionData().UUID);
            }
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            // Delete is consumed here, before keyPressEvent, and does not travel on to the parent.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXMultiActionTriggerWidget::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void KXMultiActionTriggerWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = m_left->width();
    // Height is centred on the 80-pixel key rather than the 124-pixel slot, then lowered by 20. In
    // a 600 by 300 widget y is 150 - 40 + 20 = 130 and middleX is 260, which puts the outer slots
    // at 150 and 370 with 30-pixel gaps.
    const int y = height() / 2 - w / 2 + 20;
    const int middleX = width() / 2 - w / 2;
    m_middle->move(middleX, y);
    m_left->move(middleX - (w + 30), y);
    m_right->move(middleX + (w + 30), y);
}
