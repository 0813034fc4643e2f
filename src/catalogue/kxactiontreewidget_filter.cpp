/*
 * Decides which action rows and categories of the tree are visible. The entry points store the
 * controller tab, the search text or the editing mode in members and then run
 * updatePluginsDisplay, which judges each row afresh from those members and the row's data roles,
 * so no verdict rests on an earlier pass. A category is shown only if one of its rows is, and a
 * notice is raised when a search leaves none. Searching also expands categories, and clearing the
 * text puts back the expansion and scroll position saved when the search began.
 */
#include "catalogue/kxactiontreewidget.h"

#include "catalogue/kxsearchwidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "devicemodel/cataloguemodels.h"
#include "edition/kxcoreconfiguration.h"

#include <QLabel>
#include <QScrollBar>
#include <QTreeWidgetItem>

// Rows are judged against the current model, controller tab, search text and editing mode.
// Role 265 records each verdict so that it agrees with the row's visibility.

namespace {

// Selects which exclusions rowShown applies. Search demands a match in the row's own name and
// drops the multi-action exclusions by UUID; Custom keeps the hotkey switch one; Ordinary keeps
// both and adds the rotate-plugin rule outside that mode.
enum class Variant { Search, Custom, Ordinary };

void setFiltered(QTreeWidgetItem *row, bool hidden)
{
    row->setHidden(hidden);
    row->setData(0, KXActionTreeWidget::FilteredRole, hidden);
}

bool controllerFits(const ActionData &action, const QString &controller)
{
    return KXActionTreeWidget::fitsController(action, controller);
}

} // namespace

// An action without a controller list counts as a key action: an empty list fits "Keypad" and
// fails "Knob", while a list of just "Knob" does the reverse.
bool KXActionTreeWidget::fitsController(const ActionData &action, const QString &controller)
{
    if (action.Controllers.contains(QJsonValue(controller)))
        return true;
    return action.Controllers.isEmpty() && controller == QLatin1String("Keypad");
}

void KXActionTreeWidget::updatePluginsDisplay(const QString &modelKey)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString custom = customCategoryName();
    const QString installedRoot = Utilities::getKexoraPluginsPath();
    const QString device = currentDevice();
    const bool keyboard = CatalogueModels::isYiflan8ProGroup(device);
    const QString led = language->getTranslation(QStringLiteral("LED"), QStringLiteral("LED"));
    const QString obs = language->getTranslation(QStringLiteral("OBS Studio"), QStringLiteral("OBS Studio"));

    // The tests run in order and the first failure hides the row. Everything is captured by
    // reference, so the lambda must not outlive this call.
    const auto rowShown = [&](QTreeWidgetItem *row, Variant variant) {
        const ActionData action(row->data(0, DataRole).toJsonObject());
        const QStringList models = row->data(0, ModelsRole).toStringList();
        if (!action.VisibleInActionsList)
            return false;
        // A non-empty model list must name modelKey; an empty one passes only for a row whose root
        // equals the installed plugins folder as an exact string.
        const bool installedWithoutList = models.isEmpty() && row->data(0, PluginsRootRole).toString() == installedRoot;
        if (!models.contains(modelKey) && !installedWithoutList)
            return false;
        // A case-sensitive substring test: "vol" does not find "Volume".
        if (variant == Variant::Search && !row->data(0, NameRole).toString().contains(searchText))
            return false;
        if (!controllerFits(action, currentController))
            return false;
        if (multiActionMode) {
            if (variant != Variant::Search && action.UUID == ActionKinds::kHotkeySwitch)
                return false;
            if (variant == Variant::Ordinary && action.UUID == ActionKinds::kPageChange)
                return false;
            // Checked on top of currentController, so both must fit: with the Keypad tab and a
            // knob group, only an action listing both controllers passes.
            if (!multiActionController.isEmpty() && !controllerFits(action, multiActionController))
                return false;
            if (!action.SupportedInMultiActions && !action.OnlySupportedInMultiActions)
                return false;
        } else {
            if (action.OnlySupportedInMultiActions)
                return false;
            // Hits rows that name the model themselves; an installed row without a model list
            // stays, and so does one found by its own name in a search.
            if (variant == Variant::Ordinary && models.contains(modelKey) && currentController == QLatin1String("Knob")
                && CatalogueModels::isMequal71Group(device)
                && row->data(0, PluginFolderRole).toString()
                       == QLatin1String("com.brenwick.kexora.profile.rotate.kxPlugin"))
                return false;
        }
        return true;
    };

    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = topLevelItem(i);
        const QString name = category->data(0, NameRole).toString();
        bool hide = true;
        // Every string contains the empty one, so without the emptiness test a cleared search
        // would match and expand every category having a row to show.
        const bool nameMatches = !searchText.isEmpty() && name.contains(searchText);
        if (nameMatches) {
            static const QStringList qVreplalHidden = {QStringLiteral("Custom"), QStringLiteral("Touchbar"),
                                                       QStringLiteral("Plain text"), QStringLiteral("Network")};
            // A category found by its name shows the rows it would show without a search, so a
            // narrower search before leaves none of them out; one with no row to show is not
            // found at all.
            const Variant variant = name == custom ? Variant::Custom : Variant::Ordinary;
            bool anyShown = false;
            for (int c = 0; c < category->childCount(); ++c) {
                QTreeWidgetItem *row = category->child(c);
                const bool shown = rowShown(row, variant);
                setFiltered(row, !shown);
                anyShown = anyShown || shown;
            }
            // The four names stay hidden in this edition only when the category name matched; a
            // search matching one of their rows instead goes through the other branch and can show
            // them.
            hide = !anyShown || (edition == QLatin1String("Q-Vreplal") && qVreplalHidden.contains(name));
            if (!hide)
                openForSearch(category);
        } else {
            const Variant variant = !searchText.isEmpty() ? Variant::Search
                                    : name == custom      ? Variant::Custom
                                                          : Variant::Ordinary;
            for (int c = 0; c < category->childCount(); ++c) {
                QTreeWidgetItem *row = category->child(c);
                const bool shown = rowShown(row, variant);
                setFiltered(row, !shown);
                if (shown)
                    hide = false;
            }
            if (variant == Variant::Search && !hide)
                openForSearch(category);
        }
        // Placed after both branches so that it overrides them; the rows are marked too, so their
        // FilteredRole agrees with the hidden category.
        if (keyboard && (name == led || name == obs)) {
            hide = true;
            for (int c = 0; c < category->childCount(); ++c)
                setFiltered(category->child(c), true);
        }
        setFiltered(category, hide);
    }

    if (!searchWarning)
        searchWarning = new KXSearchNotice(this);
    searchWarning->setFixedWidth(width());
    int visibleCategories = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (!topLevelItem(i)->isHidden())
            ++visibleCategories;
    }
    searchWarning->showWhen(edition != QLatin1String("JITEM-ONE") && visibleCategories == 0 && !searchText.isEmpty(),
                            language->getTranslation(QStringLiteral("SearchFailureWarning"),
                                                     QStringLiteral("没有找到匹配的操作")));
}

QJsonArray KXActionTreeWidget::setCurrentController(const QString &controller)
{
    currentController = controller;
    updatePluginsDisplay(currentDevice());
    return QJsonArray();
}

// On a category DataRole holds the open flag, on a row the action's JSON. The flag is set with the
// expansion so that the two agree.
void KXActionTreeWidget::openForSearch(QTreeWidgetItem *category)
{
    if (category->isExpanded())
        return;
    category->setExpanded(true);
    category->setData(0, DataRole, true);
    viewport()->update();
}

void KXActionTreeWidget::onCancelSearch()
{
    onSearchContentChanged(QString());
}

// Typing "a", then "ab", then clearing: the first call saves the state, the second only filters
// again, the third restores it.
void KXActionTreeWidget::onSearchContentChanged(const QString &searchContent)
{
    // A search opens the categories it finds rows in; once it is cleared the list is again as
    // the user left it, each category open or closed and scrolled where it was, instead of
    // every category found on the way staying open and the list moving under the pointer.
    if (searchText.isEmpty() && !searchContent.isEmpty()) {
        openBeforeSearch.clear();
        for (int i = 0; i < topLevelItemCount(); ++i)
            openBeforeSearch.insert(topLevelItem(i)->data(0, NameRole).toString(), topLevelItem(i)->isExpanded());
        scrolledBeforeSearch = verticalScrollBar()->value();
    }
    // Taken before searchText is overwritten, since it compares the old text with the new.
    const bool cleared = !searchText.isEmpty() && searchContent.isEmpty();
    searchText = searchContent;
    updatePluginsDisplay(currentDevice());
    if (!cleared)
        return;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = topLevelItem(i);
        const auto before = openBeforeSearch.constFind(category->data(0, NameRole).toString());
        // A category added during the search has no entry and keeps its present state.
        if (before == openBeforeSearch.constEnd())
            continue;
        category->setExpanded(*before);
        category->setData(0, DataRole, *before);
    }
    openBeforeSearch.clear();
    // Follows the expansion, because setValue clamps to the bar's range and that range depends on
    // which categories are open.
    verticalScrollBar()->setValue(scrolledBeforeSearch);
    viewport()->update();
}

void KXActionTreeWidget::onMulticationsSetup(KXActionCanvasLabel *cell)
{
    multiActionMode = true;
    // A null cell removes the second controller limit, leaving currentController alone to judge.
    if (!cell) {
        multiActionController.clear();
    } else {
        // The knob's group takes knob actions as steps, the other holders key actions; the
        // random one leaves the controller as it was.
        const QString uuid = cell->record().getThisActionUUID();
        if (uuid == ActionKinds::kKnobGroup)
            multiActionController = QStringLiteral("Knob");
        else if (ActionKinds::holdsOtherActions(uuid) && uuid != ActionKinds::kRandom)
            multiActionController = QStringLiteral("Keypad");
    }
    updatePluginsDisplay(currentDevice());
    if (searchWidget && searchWidget->toggle)
        searchWidget->toggle->hide();
}

void KXActionTreeWidget::onKnobOperatingGroupActionSetup()
{
    multiActionMode = true;
    updatePluginsDisplay(currentDevice());
    if (searchWidget && searchWidget->toggle)
        searchWidget->toggle->hide();
}

// multiActionController keeps its value here; rowShown reads it only in multi-action mode.
void KXActionTreeWidget::onNormalSetup()
{
    multiActionMode = false;
    updatePluginsDisplay(currentDevice());
    applyStoredActionState();
    if (searchWidget && searchWidget->toggle && searchWidget->showsToggle())
        searchWidget->toggle->show();
}

// Tests just controller and mode, for refreshPluginModels; model list, search text and the
// exclusions by UUID play no part, so a qualifying row may still be hidden.
bool KXActionTreeWidget::rowQualifies(const QTreeWidgetItem *row) const
{
    const ActionData action(row->data(0, DataRole).toJsonObject());
    if (!controllerFits(action, currentController))
        return false;
    if (!multiActionMode)
        return !action.OnlySupportedInMultiActions;
    return action.OnlySupportedInMultiActions || action.SupportedInMultiActions;
}
