#include "catalogue/kxactiontreewidget.h"

#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxsearchwidget.h"
#include "catalogue/shownviewpages.h"
#include "cell/actiondragdata.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "profile/kxprofilemanager.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidgetItem>

#include <utility>

// The list's own mouse handling: categories open and close on a click, an action row arms a
// drag on a left press and starts it once the pointer has moved far enough, a right press opens
// the plugin's menu, and a double click hands the action out to be placed.

void KXActionTreeWidget::resetPress()
{
    dragArmed = false;
    dragStartPosition = QPoint(0, 0);
    pressedItem = QPersistentModelIndex();
    pressedItemRect = QRect(0, 0, -1, -1);
}

bool KXActionTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint p = mouse->position().toPoint();
            QTreeWidgetItem *row = itemAt(p);
            if (row) {
                const bool isCategory = row->data(0, IsCategoryRole).toBool();
                if (mouse->button() == Qt::RightButton && !isCategory) {
                    const QPersistentModelIndex index(indexFromItem(row));
                    QTimer::singleShot(0, this, [this, index] {
                        if (QTreeWidgetItem *item = itemFromIndex(index))
                            showRightClickMenu(item, QCursor::pos());
                    });
                } else if (mouse->button() == Qt::LeftButton && isCategory) {
                    clickedCategoryName = row->data(0, NameRole).toString();
                    const QRect rect = visualItemRect(row);
                    pressPosition = p;
                    ImagebtnBox *toggle = searchWidget ? searchWidget->toggle : nullptr;
                    const bool onBox = toggle && toggle->isChecked() && p.x() - rect.left() < toggle->markColumnWidth;
                    if (!onBox)
                        row->setExpanded(!row->isExpanded());
                    row->setData(0, DataRole, row->isExpanded());
                    viewport()->update();
                } else if (mouse->button() == Qt::LeftButton) {
                    if (type == QEvent::MouseButtonDblClick) {
                        ActionData action(row->data(0, DataRole).toJsonObject());
                        if (KXProfileManager *store = KXProfileManager::instance())
                            action.ActionID = store->getTheUniqueActionID();
                        if (!multiActionMode) {
                            emit actionActivated(action);
                        } else if (action.SupportedInMultiActions || action.OnlySupportedInMultiActions) {
                            // The open editor takes it as its next step, as a drop on its list.
                            PluginData plugin = PluginData::parsePluginManifest(
                                row->data(0, ManifestRole).toJsonObject());
                            plugin.PluginDirPath = row->data(0, PluginsRootRole).toString();
                            plugin.PluginName = row->data(0, PluginFolderRole).toString();
                            emit stepActivated(plugin, action);
                        }
                    }
                    dragArmed = true;
                    dragStartPosition = p;
                    pressedItem = QPersistentModelIndex(indexFromItem(row));
                    pressedItemRect = visualItemRect(row);
                    clickedCategoryName = row->data(0, NameRole).toString();
                    pressPosition = p;
                    viewport()->update();
                }
            }
        } else if (type == QEvent::MouseButtonRelease) {
            resetPress();
        } else if (type == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint q = mouse->position().toPoint();
            // The release of an armed press may have gone elsewhere (outside the list, or into
            // a drag's own loop): without the button held the press is over.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                if (dragArmed)
                    resetPress();
            } else if (dragArmed && pressedItem.isValid()
                       && (q - dragStartPosition).manhattanLength() >= QApplication::startDragDistance()) {
                startDrag();
            }
        }
    }
    return QAbstractItemView::eventFilter(watched, event);
}

void KXActionTreeWidget::startDrag()
{
    // The row may have gone (a plugin removed) since the press: the index tells.
    QTreeWidgetItem *row = itemFromIndex(pressedItem);
    if (!row || row->data(0, IsCategoryRole).toBool()) {
        resetPress();
        return;
    }
    ActionDragData::CatalogueEntry entry;
    entry.action = row->data(0, DataRole).toJsonObject();
    entry.manifest = row->data(0, ManifestRole).toJsonObject();
    entry.pluginsRoot = row->data(0, PluginsRootRole).toString();
    entry.pluginName = row->data(0, PluginFolderRole).toString();
    auto *drag = new QDrag(this);
    drag->setMimeData(ActionDragData::createCatalogueMimeData(entry));
    const QPixmap picture = viewport()->grab(pressedItemRect);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // However the drag ends (a drop, a refusal, Escape, a release anywhere) the press that
    // started it is spent; the drag's loop took its release.
    drag->exec(Qt::MoveAction);
    drag->deleteLater();
    resetPress();
}

void KXActionTreeWidget::setCanvas(KXActionCanvasWidget *canvas)
{
    this->canvas = canvas;
}

void KXActionTreeWidget::AddAction(ActionData actionData)
{
    if (!canvas || multiActionMode)
        return;
    const QList<KXActionCanvasLabel *> cells = canvas->getCurrentDisplayActionCanvasLabel();
    if (cells.isEmpty())
        return;
    // Keyboard-skin profiles take no actions from the list.
    const QString mainProfile = cells.first()->record().getCurrentMainProfilePath();
    if (!mainProfile.isEmpty() && Utilities::getManifestJsonData(mainProfile).contains(QLatin1String("IsKeyBoard")))
        return;

    // The tab the action was chosen in names the kind of place it goes to: a key, a knob, the
    // side screen, a secondary screen.
    const QString controller = currentController.isEmpty() ? QStringLiteral("Keypad") : currentController;
    if (placeFor(actionData, controller) == Place::TouchStrip && placeOnTouchStrip(actionData))
        return;
    const Placement placed = placeOnFreeCell(actionData, controller);
    if (placed != Placement::NoFreeCell)
        return;
    // Knobs and side screens are the same few on every page: a new page would only hold another
    // full set, so the user is told instead.
    if (controller == QLatin1String("Knob") || controller == QLatin1String("Information")) {
        tellNoFreePlace(controller);
        return;
    }
    // A full page of keys gets a new page right after it; one the action does not go to is
    // taken away again.
    ShownViewPages &pages = KXServices::get<ShownViewPages>();
    if (!pages.addPageAfterCurrent())
        return;
    if (placeOnFreeCell(actionData, controller) != Placement::Placed)
        pages.removeAddedPage();
}

KXActionTreeWidget::Place KXActionTreeWidget::placeFor(const ActionData &action, const QString &tab) const
{
    const ActionKinds::Kind *kind = ActionKinds::find(action.UUID);
    const bool stripKind = kind && kind->category == ActionKinds::Category::Touchbar
                           && kind->runner == ActionKinds::Runner::Executor;
    const QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
    const KXActionTouchBarWidget *strip = view ? view->getTouchBarWidget() : nullptr;
    const bool stripShown = strip && strip->isVisible();
    // The tab shows what fits its places; the strip's items are keys the finger taps.
    if (stripKind && stripShown && fitsController(action, tab) && fitsController(action, QStringLiteral("Keypad")))
        return Place::TouchStrip;
    return Place::Cells;
}

bool KXActionTreeWidget::placeOnTouchStrip(const ActionData &actionData)
{
    const QPointer<KXDeviceDisplayWidget> view = canvas ? canvas->getCurrentDisplayWidget() : nullptr;
    KXActionTouchBarWidget *strip = view ? view->getTouchBarWidget() : nullptr;
    return strip && strip->isVisible() && strip->addActionItem(actionData);
}

void KXActionTreeWidget::tellNoFreePlace(const QString &controller)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString text =
        controller == QLatin1String("Knob")
            ? language->getTranslation(QStringLiteral("NoFreeKnob"),
                                       QStringLiteral("Every knob of this page holds an action: clear one first."))
            : language->getTranslation(QStringLiteral("NoFreeInfoBoard"),
                                       QStringLiteral(
                                           "Every place on the side screen of this page is taken: clear one first."));
    const QString title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"));
    // Shown once the double click has been handled, not inside it.
    QTimer::singleShot(0, this, [title, text] { UiPrompts::warning(nullptr, title, text); });
}

KXActionTreeWidget::Placement KXActionTreeWidget::placeOnFreeCell(const ActionData &actionData,
                                                                  const QString &wantedController)
{
    const QList<KXActionCanvasLabel *> cells = canvas ? canvas->getCurrentDisplayActionCanvasLabel()
                                                      : QList<KXActionCanvasLabel *>();
    const QString uuid = actionData.UUID;
    const bool pageMove = uuid == ActionKinds::kPagePrevious || uuid == ActionKinds::kPageNext;
    const bool rotate = uuid == ActionKinds::kProfileRotate;
    KXProfileManager *store = KXProfileManager::instance();
    for (KXActionCanvasLabel *cell : cells) {
        if (!cell->record().getThisActionUUID().isEmpty() || !cell->record().getCurrentDevice())
            continue;
        if ((pageMove || rotate) && store) {
            const int pages = store
                                  ->getProfilePages(cell->record().getCurrentMainProfileName(),
                                                    cell->record().getCurrentMainProfilePath())
                                  .value(QLatin1String("Pages"))
                                  .toArray()
                                  .size();
            if (pages <= 1 || (rotate && store->displayedProfileCount < 2)) {
                LanguageUtilities *language = LanguageUtilities::instance();
                UiPrompts::warning(nullptr, language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                                   language->getTranslation(
                                       QStringLiteral(
                                           "Conditions not met; there's only one page, this plugin cannot be added!"),
                                       QStringLiteral("条件不符合，当前只有一页，不能添加此插件！")));
                return Placement::Refused;
            }
        }
        const QString controller = cell->record().getController();
        if (controller != wantedController)
            continue;
        if (!fitsController(actionData, controller))
            continue;
        cell->AddAction(actionData);
        emit sigActionPlaced(cell);
        return Placement::Placed;
    }
    return Placement::NoFreeCell;
}
