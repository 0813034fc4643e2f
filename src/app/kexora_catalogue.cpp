/*
 * Builds the search bar and the action tree, then leaves the work to signals that join them to the
 * canvas, the multi-action editor and the background library. buildCatalogue reads
 * actionCanvasWidget and kxMultiActionConfigWidget while it runs, so both must exist by then or
 * their connections are left out. The two page functions work the canvas's page bar through its
 * own buttons and undo each other. Loading and updating a plugin goes through the tree when there
 * is one, otherwise straight to the plugin manager.
 */
#include "app/kexora.h"

#include "background/kxbackgroundlibrarygivram562.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "catalogue/kxsearchwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerwidget.h"
#include "plugin/kxpluginmanager.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

#include <QDir>
#include <QTimer>
#include <QVBoxLayout>

// The action list in the window: the search bar and the list below it in the right column; the
// list's plugin changes reach the canvas, a double-clicked action goes to the current page, and
// the selected cell's controller picks the list's tab.

namespace {

// The page bar of the device view the canvas shows; null without one.
KXPages *shownPageBar(KXActionCanvasWidget *canvas)
{
    // The cast gives null for a page bar that is not a KXPages, so one null check in the callers
    // covers no canvas, no view and another kind of bar.
    const QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
    return view ? qobject_cast<KXPages *>(view->getPageBar()) : nullptr;
}

} // namespace

// Adds a page by clicking the bar's own add button, then swaps it forward until it stands right
// behind the page that was selected. Returns false when there is no bar or the click added no
// page.
bool Kexora::addPageAfterCurrent()
{
    KXPages *pages = shownPageBar(actionCanvasWidget);
    if (!pages || !pages->addPageButton)
        return false;
    // Both numbers are read before the click, because adding a page changes the count and can
    // change the selection.
    const int count = pages->pageCount;
    const int current = pages->selectedPageIndex;
    pages->addPageButton->click();
    if (pages->pageCount <= count || !pages->lastAddedPageButton)
        return false;
    pages->lastAddedPageButton->click();
    // The new page starts at the end and moves forward one neighbour at a time, which keeps the
    // order of the others. selectedPageIndex counts from 1 and the swaps from 0, so current is
    // already the place behind the selected page. With page 2 of 4 selected, pageCount becomes 5
    // and the swaps are (4, 3) and (3, 2): the new page ends at index 2, as the third page.
    for (int i = pages->pageCount - 2; i >= current; --i)
        pages->swapA_B(i + 1, i);
    return true;
}

// Takes back what addPageAfterCurrent did: deletes the page it added and selects the one before
// it. Without a remembered button nothing happens.
void Kexora::removeAddedPage()
{
    KXPages *pages = shownPageBar(actionCanvasWidget);
    if (!pages || !pages->lastAddedPageButton)
        return;
    const int shown = pages->selectedPageIndex;
    pages->deletePage(pages->lastAddedPageButton);
    // Cleared so that a second call stops at the check above instead of deleting through a stale
    // pointer.
    pages->lastAddedPageButton = nullptr;
    const QList<DraggableButton *> buttons = pages->pageButtons();
    // Counted from 1: if the added page was the third, shown is 3 and back is 2, so the button at
    // index 1 is clicked. If the first page was shown, the 0 is raised to 1.
    const int back = qBound(1, shown - 1, int(buttons.size()));
    if (!buttons.isEmpty())
        buttons.at(back - 1)->click();
}

void Kexora::buildCatalogue(QVBoxLayout *column)
{
    kxSearchWidget = new KXSearchWidget(this);
    kxSearchWidget->setFixedWidth(260);
    kxSearchWidget->setMinimumHeight(50);
    // The tree takes the search bar in its constructor, so the bar has to be made first.
    kxActionTreeWidget = new KXActionTreeWidget(this, kxSearchWidget);
    kxActionTreeWidget->setCanvas(actionCanvasWidget);
    wireSettingsToCatalogue();
    column->addWidget(kxSearchWidget, 0);
    column->addWidget(kxActionTreeWidget, 1);

    KXActionTreeWidget *tree = kxActionTreeWidget;
    KXSearchWidget *search = kxSearchWidget;
    connect(search, &KXSearchWidget::sigCancelSearch, tree, &KXActionTreeWidget::onCancelSearch);
    connect(search, &KXSearchWidget::sigSearchContentChanged, tree, &KXActionTreeWidget::onSearchContentChanged);
    connect(search, &KXSearchWidget::sigControllerChanged, this, [this, tree, search](const QString &controller) {
        // The controller is set before the stored action state is applied, so that the state lands
        // on the list as that controller leaves it.
        tree->setCurrentController(controller);
        UpDateActionState(tree, search);
    });
    connect(tree, &KXActionTreeWidget::sigClickUninstallPlugin, this, &Kexora::uninstallPlugin);
    connect(tree, &KXActionTreeWidget::actionActivated, tree, &KXActionTreeWidget::AddAction);
    connect(tree, &KXActionTreeWidget::sigActionPlaced, this,
            [this](KXActionCanvasLabel *cell) { markPlacedKeys({cell}); });
    // While a multi-action is edited, a double-clicked action becomes its last step; an action
    // trigger takes it in its first empty slot.
    if (KXMultiActionConfigWidget *editor = kxMultiActionConfigWidget) {
        // The editor is the context object, so the connection ends with it and the captured
        // pointer is not used after its destruction.
        connect(tree, &KXActionTreeWidget::stepActivated, editor,
                [editor](const PluginData &plugin, const ActionData &action) {
                    // A hidden editor, or one without a cell being edited, ignores the double
                    // click.
                    if (!editor->isVisible() || !editor->editedCell())
                        return;
                    if (!editor->isTriggerMode()) {
                        // A double click has no drop position; (-1, -1) stands in for it.
                        editor->stepList()->addMultiActionItem(plugin, action, QPoint(-1, -1));
                        return;
                    }
                    if (editor->triggerWidget()->addToFirstEmptySlot(action))
                        return;
                    LanguageUtilities *language = LanguageUtilities::instance();
                    const QString title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"));
                    const QString text = language->getTranslation(
                        QStringLiteral("NoFreeTriggerSlot"),
                        QStringLiteral("Every slot of this action trigger holds an action: clear one first."));
                    // Shown once the double click has been handled, not inside it.
                    QTimer::singleShot(0, editor, [title, text] { UiPrompts::warning(nullptr, title, text); });
                });
    }
    connect(tree, &KXActionTreeWidget::sigInteractiveBackgroundPlugin, this,
            [](const QJsonObject &manifest, const QString &root, const QString &folder) {
                KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(manifest, root, folder);
            });
    // The plugins the list took in while it was made offer their interactive backgrounds too.
    if (KXPluginManager *manager = KXPluginManager::existingInstance()) {
        // The connection above is made after the tree's constructor has run, so it cannot have
        // heard of these plugins. Each entry pairs a folder name with its manifest; a manifest
        // without the key reads as false and is passed over.
        for (const auto &entry : manager->getThirdPartyPluginsData()) {
            if (KXActionTreeWidget::isPluginFolderName(entry.first)
                && entry.second.value(QLatin1String("InteractiveBackground")).toBool())
                KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(
                    entry.second, Utilities::getKexoraPluginsPath(), entry.first);
        }
    }
    if (KXActionCanvasWidget *canvas = actionCanvasWidget) {
        connect(canvas, &KXActionCanvasWidget::sigControllerChanged, search, &KXSearchWidget::sigOnclickController);
        connect(tree, &KXActionTreeWidget::sigInstallPlugin, canvas,
                [canvas](const QString &name, const QString &path) { canvas->onPluginLoaded(name, path); });
        // The canvas has no use for the signal's last argument and gets an empty string as its
        // first.
        connect(tree, &KXActionTreeWidget::sigUninstallPlugin, canvas,
                [canvas](const QString &name, const QString &path, bool) {
                    canvas->isPluginHaveBeenDeleted(QString(), name, path);
                });
        connect(tree, &KXActionTreeWidget::sigDisplayChanged, canvas,
                &KXActionCanvasWidget::updatecurrentDisplayWidget);
    }

    // The tabs of the device shown at start, once the window has settled.
    QTimer::singleShot(0, this, [search] { search->onCurrentDeviceChanged(Utilities::getCurrentDevice()); });
}

// The search bar is only checked for null; the result is the tree's own, or false when either
// widget is missing.
bool Kexora::UpDateActionState(KXActionTreeWidget *tree, KXSearchWidget *search)
{
    if (!tree || !search)
        return false;
    return tree->applyStoredActionState();
}

// The action list lists the plugin and has the manager start it; without the list (an edition
// without one) the manager starts it alone.
void Kexora::loadPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (kxActionTreeWidget) {
        kxActionTreeWidget->requestShowPlugin(kxPluginName, kxPluginPath);
        return;
    }
    // The release check comes first, so that existingInstance is not asked once the manager has
    // been released.
    if (KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr
                                                                               : KXPluginManager::existingInstance();
        manager && !kxPluginName.isEmpty())
        manager->loadPlugin(QDir(kxPluginPath).absoluteFilePath(kxPluginName));
}

// Chooses its route as loadPlugin does, but has a plugin reloaded. The manager gets one full path:
// folder /p and name a give /p/a.
void Kexora::updatePlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (kxActionTreeWidget) {
        kxActionTreeWidget->requestUpdatePlugin(kxPluginName, kxPluginPath);
        return;
    }
    if (KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr
                                                                               : KXPluginManager::existingInstance();
        manager && !kxPluginName.isEmpty())
        manager->reloadPlugin(QDir(kxPluginPath).absoluteFilePath(kxPluginName));
}
