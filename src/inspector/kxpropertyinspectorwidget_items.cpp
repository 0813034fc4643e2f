/*
 * Moves the panel between a whole multi-action and one of its steps while the step editor is open.
 * onShowMultiActionConfigWidget turns the mode on, onMultiActionCurrentItemChanged then takes an
 * index and a UUID, and onHideMultiActionConfigWidget returns to the plain view of the action. The
 * chosen index is held twice, in m_selectedItemIndex for the panel and in the cell's record for
 * its accessors, and both have to move together. The UUID picks the path: the multi-action kinds
 * go to showMultiActionHead, other kinds to showMultiActionItemConfigWidget. The delay slots work
 * on the selected step alone.
 */
#include "inspector/kxpropertyinspectorwidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "cell/multiactionrunner.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "inspector/kxinspectorform.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "plugin/kxpluginmanager.h"
#include "profile/actiondata.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// Editing one step of a multi-action while the step editor is open: the panel follows the step
// chosen there, and the cell's step-aware accessors make every form edit that step.

namespace {

using ActionKinds::kCarousel;
using ActionKinds::kDelay;
using ActionKinds::kKnobGroup;
using ActionKinds::kRandom;
using ActionKinds::kRoutine;
using ActionKinds::kToggle;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;

} // namespace

void KXPropertyInspectorWidget::onShowMultiActionConfigWidget()
{
    // With the index at -1, editingStep() stays false although the mode is on, so edits go to the
    // action itself until a step is chosen.
    m_multiActionMode = true;
    m_selectedItemIndex = -1;
    m_deleteButton->hide();
}

void KXPropertyInspectorWidget::onHideMultiActionConfigWidget()
{
    // A close without an open ends here. The mode and the index are reset ahead of the cell check,
    // so they are cleared even when the cell is already gone.
    if (!m_multiActionMode)
        return;
    m_multiActionMode = false;
    m_selectedItemIndex = -1;
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell)
        return;
    // The context is dropped while the record still points at the step it belongs to. Only then
    // does the index return to -1, which the view shown next needs in order to present the action
    // and not its last step.
    if (cell->record().getMultiActionItemIndex() != -1 && !cell->record().getPropertyInspectorContext().isEmpty())
        cell->record().setPropertyInspectorContext(QString());
    cell->record().setMultiActionItemIndex(-1);
    showActionPropertyInspectorWidget(cell);
}

void KXPropertyInspectorWidget::onMultiActionCurrentItemChanged(int index, const QString &uuid)
{
    if (!m_multiActionMode)
        return;
    KXActionCanvasLabel *cell = m_cell.data();
    if (cell) {
        // The page of the step that was selected goes away before another step is selected.
        if (cell->record().getMultiActionItemIndex() != -1 && !cell->record().getPropertyInspectorContext().isEmpty())
            cell->record().setPropertyInspectorContext(QString());
        cell->record().setMultiActionItemIndex(index);
    }
    // Set before the branches below, because editingStep() and the delay slots they lead to read
    // it.
    m_selectedItemIndex = index;

    if (uuid == kRoutine || uuid == kRandom || uuid == kCarousel) {
        setIconWellClickable(true);
        m_titleStyleButton->show();
        showMultiActionHead();
        return;
    }
    // Hiding the delays while the mode is on also makes the icon well clickable and shows the
    // style button, so this branch ends in the same state as the one above.
    if (uuid == kToggle) {
        onHideMultiActionDelaysConfigWidget();
        showMultiActionHead();
        return;
    }
    // A step of a wheel or trigger switches the controller to Keypad further down; coming back to
    // the head sets it to Knob again.
    if (uuid == kKnobGroup || uuid == kTrigger || uuid == kWheel) {
        if (cell)
            cell->record().setController(QStringLiteral("Knob"));
        setIconWellClickable(true);
        m_titleStyleButton->show();
        showMultiActionHead();
        return;
    }
    // A delay step has no picture or title style to edit. The style button hidden here is brought
    // back by the other branches when another step or the head is chosen.
    if (uuid == kDelay) {
        setIconWellClickable(false);
        m_hotkeySwitchRow->hide();
        m_titleStyleButton->hide();
        showMultiActionItemConfigWidget(index, uuid);
        return;
    }
    m_titleStyleButton->show();
    if (!cell) {
        setIconWellClickable(false);
        showMultiActionItemConfigWidget(index, uuid);
        return;
    }
    const QString head = cell->record().getThisActionUUID();
    if (head == kWheel || head == kTrigger) {
        // A wheel or trigger step is edited as a key action; closing the editor restores the
        // controller from the source controller.
        cell->record().setSrcController(QStringLiteral("Knob"));
        cell->record().setController(QStringLiteral("Keypad"));
    }
    // Not the last word for every head: under a toggle this gives false, then the hide call at the
    // end sets the well clickable again. Under a routine or a random action it stays false, and
    // under a carousel it is true from here on.
    setIconWellClickable(head == kCarousel);
    showMultiActionItemConfigWidget(index, uuid);
    // These kinds run one step per turn or press: their steps keep no delays, but keep a picture.
    if (!stepsHaveDelays(head))
        onHideMultiActionDelaysConfigWidget();
}

bool KXPropertyInspectorWidget::stepsHaveDelays(const QString &headUUID)
{
    // A list of exceptions: a head kind not named here counts as having delays.
    return !(headUUID == kKnobGroup || headUUID == kToggle || headUUID == kWheel || headUUID == kTrigger);
}

void KXPropertyInspectorWidget::onShowMultiActionDelaysConfigWidget()
{
    KXActionCanvasLabel *cell = m_cell.data();
    // The index may be one past the last step: with three steps, 0 to 2 show the delays and 3
    // hides them. An index of -1 is already caught by editingStep().
    if (!editingStep() || !cell || m_selectedItemIndex >= cell->record().getMultiActionData().size()
        || !stepsHaveDelays(cell->record().getThisActionUUID())) {
        m_delaysWidget->hide();
        return;
    }
    const QJsonObject delays = cell->record().getMultiActionItemDelaysData(m_selectedItemIndex);
    m_delaysWidget->setMultiActionDelays(MultiAction::holdDelayOf(delays), MultiAction::gapDelayOf(delays));
    m_delaysWidget->show();
}

void KXPropertyInspectorWidget::onHideMultiActionDelaysConfigWidget()
{
    m_delaysWidget->hide();
    if (!m_multiActionMode)
        return;
    setIconWellClickable(true);
    m_titleStyleButton->show();
}

void KXPropertyInspectorWidget::onMultiActionDelaysChanged(int delay1, int delay2)
{
    KXActionCanvasLabel *cell = m_cell.data();
    // Only an existing step is written: writing one past the end would add a step.
    if (!editingStep() || !cell || m_selectedItemIndex >= cell->record().getMultiActionData().size())
        return;
    // The stored object is read, changed and written back whole, so entries other than the two
    // delays survive. Values equal to the stored ones are not written, so a report that merely
    // echoes what the panel filled in changes nothing.
    QJsonObject delays = cell->record().getMultiActionItemDelaysData(m_selectedItemIndex);
    if (MultiAction::holdDelayOf(delays) == delay1 && MultiAction::gapDelayOf(delays) == delay2)
        return;
    delays.insert(QStringLiteral("Delay1"), delay1);
    delays.insert(QStringLiteral("Delay2"), delay2);
    cell->record().setMultiActionItemDelaysData(delays, m_selectedItemIndex);
}

void KXPropertyInspectorWidget::showMultiActionHead()
{
    KXActionCanvasLabel *cell = m_cell.data();
    releasePropertyInspectorWebView();
    if (!cell)
        return;
    initAllActionsConfigWidgetDisplay();
    const QString uuid = cell->record().getActionUUID();
    fillHeader(uuid, cell->record().getActionData().Name);
    m_deleteButton->hide();
    showIconPixmap(cell->pixmap());
    if (uuid == kKnobGroup)
        m_stepTipLabel->show();
    // The -1 stands for the action itself, where a step passes its own index.
    showForm(uuid, -1);
    fillTitleField(false);
}

void KXPropertyInspectorWidget::showMultiActionItemConfigWidget(int index, const QString &uuid)
{
    // Released ahead of the cell check, so the page of the previous step goes away even when there
    // is no cell.
    releasePropertyInspectorWebView();
    KXActionCanvasLabel *cell = m_cell.data();
    m_iconWellHolder->show();
    if (!cell)
        return;
    cell->record().setPropertyInspectorContext(QString());
    m_titleEdit->setEnabled(true);
    initAllActionsConfigWidgetDisplay();
    showIconPixmap(cell->picture().getMultiActionItemPixmap(index));

    const ActionData item = Utilities::QJsonObjectToActionData(cell->record().getMultiActionItemData(index));
    fillHeader(uuid, item.Name);
    m_deleteButton->hide();
    // A step of a removed plugin keeps its stored picture and name on show, but gets neither a
    // form nor a page.
    if (InspectorPlugins::isRemoved(cell->record().getCurrentDeviceUUID(), uuid)) {
        m_categoryLabel->setText(
            LanguageUtilities::instance()->getTranslation(QStringLiteral("Custom_"), QStringLiteral("自定义：")));
        return;
    }
    if (uuid.isEmpty())
        return;
    // The controller read here is the one onMultiActionCurrentItemChanged may just have set: a
    // wheel step is dispatched as Keypad, so that change has to come before this call.
    const InspectorRules::Dispatch dispatch = InspectorRules::dispatchForItem(uuid, cell->record().getController(),
                                                                              [](const QString &kind) {
                                                                                  return hasFormFor(kind);
                                                                              });
    if (dispatch.touchBarCategory)
        m_categoryLabel->setText(QStringLiteral("Touchbar："));
    if (dispatch.route == InspectorRules::Route::Form)
        showForm(dispatch.formUUID, index);
    else if (dispatch.route == InspectorRules::Route::PluginPage)
        showPluginPage(uuid);
    // Passing true keeps the field open for a step's title even where the action has user titles
    // switched off.
    fillTitleField(true);
}
