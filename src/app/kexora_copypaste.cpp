/*
 * Turns key presses in the main window into deletion, copying and pasting on the keys of the shown
 * device. Copying fills m_copyRecords with one QMimeData per selected key, and pasting reads that
 * list without emptying it, so one copy can be pasted repeatedly. Several records are spread over
 * free keys from the first selected one, and go on to a new page when those run out. Paste ends by
 * dropping the selection, choosing the last filled key and, after a multiple copy, marking the
 * filled ones.
 */
#include "app/kexora.h"

#include "app/pastewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/actiondragdata.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/utilities_json.h"
#include "device/kxdevicedisplaywidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>

// Copy, paste and deletion of the selected keys of the shown device, and the marks on freshly
// pasted keys.

namespace {

// Object name that tags a record as a copied key; the multiple paste skips records without it.
const QLatin1String kCopyRecord("kxCopyAction");

// The keys of the shown view that look pressed, in the view's order.
QList<KXActionCanvasLabel *> selectedKeys(const QList<KXActionCanvasLabel *> &keys)
{
    QList<KXActionCanvasLabel *> selected;
    for (KXActionCanvasLabel *key : keys) {
        if (key && key->isOnClickStyles())
            selected.append(key);
    }
    return selected;
}

} // namespace

void Kexora::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding a key down deletes, copies or pastes once.
    const bool repeated = event->isAutoRepeat();
    const int key = event->key();
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier && !repeated) {
        if (actionCanvasWidget && !actionCanvasWidget->isHidden())
            deleteSelectedKeys();
    } else if ((key == Qt::Key_C || key == Qt::Key_V) && !repeated && actionCanvasWidget
               && (QGuiApplication::keyboardModifiers() | event->modifiers()).testFlag(Qt::ControlModifier)) {
        if (key == Qt::Key_C)
            copySelectedKeys();
        else
            pasteIntoSelectedKeys();
    }
    if (event->modifiers() == Qt::ControlModifier)
        m_multiSelect = true;
    QWidget::keyPressEvent(event);
}

void Kexora::deleteSelectedKeys()
{
    // The selection is gathered before the first deletion, so a key that changes its look
    // meanwhile does not alter the walk.
    for (KXActionCanvasLabel *key : selectedKeys(actionCanvasWidget->getCurrentDisplayActionCanvasLabel())) {
        if (key->isTouchbarItem || key->record().getThisActionUUID() == ActionKinds::kProfileBackToParent)
            continue;
        key->requestDeleteAction();
    }
    actionCanvasWidget->ClearActionCanvasLabelClickState_coercive();
}

void Kexora::copySelectedKeys()
{
    const QList<KXActionCanvasLabel *> keys = actionCanvasWidget->getCurrentDisplayActionCanvasLabel();
    if (keys.isEmpty())
        return;
    // The list owns its records, so they are deleted before it is cleared. With keys shown but
    // none selected, the copy ends up empty.
    qDeleteAll(m_copyRecords);
    m_copyRecords.clear();
    for (KXActionCanvasLabel *key : selectedKeys(keys))
        key->MultiMyCopy(&m_copyRecords);
}

void Kexora::MultiMyCopy(QList<QMimeData *> *records, ActionData action, const QString &profilePath)
{
    auto *record = new QMimeData;
    records->append(record);
    record->setObjectName(kCopyRecord);
    // Pasting several records compares Controller for equality, so an empty one is given a value
    // here. The action came by value; the caller's stays as it was.
    if (action.Controller.isEmpty())
        action.Controller = QStringLiteral("Keypad");
    record->setProperty("kxActionData", Utilities::getActionDataObject(action));
    record->setProperty("kxActionMainKXProfilePath", profilePath);
    // Packages keep the pictures in "Images", as profiles do. Each state takes only the picture
    // it names itself; one without a picture keeps the action's own.
    const QString pictures = profilePath + QStringLiteral("/Images");
    // The state's index becomes part of the property name, so gaps survive: pictures for states 0
    // and 2 give properties ending in 0 and 2, and none ending in 1.
    for (int i = 0; i < action.States.size(); ++i) {
        const QString image = action.States.at(i).toObject().value(QLatin1String("Image")).toString();
        if (!ActionPackage::isPlainImageName(image))
            continue;
        const QString candidate = QDir::toNativeSeparators(pictures + QLatin1Char('/') + image);
        if (QFileInfo(candidate).isFile())
            record->setProperty(QByteArray("kxActionCustomImageFilePath") + QByteArray::number(i), candidate);
    }
}

// Gives each record from firstRecord the first free key of the same Controller, counting from
// firstKey. Returns false as soon as a record finds no such key, with its index in *resumeIndex.
// With three records and two free keys, two are pasted, *resumeIndex is 2 and the result is false.
bool Kexora::MultiMyPasteForPrivate(QList<KXActionCanvasLabel *> *pastedKeys, const QList<KXActionCanvasLabel *> &keys,
                                    int *resumeIndex, int firstKey, int firstRecord)
{
    if (firstRecord >= m_copyRecords.size())
        return false;
    bool lastFoundKey = false;
    for (int r = firstRecord; r < m_copyRecords.size(); ++r) {
        QMimeData *record = m_copyRecords.at(r);
        if (!record || record->objectName() != kCopyRecord)
            continue;
        const ActionData action = Utilities::QJsonObjectToActionData(record->property("kxActionData").toJsonObject());
        bool qualified = false;
        // The search restarts at firstKey for each record, as kinds of key may be mixed; keys
        // already filled are passed over by haveAction().
        for (int k = qMax(0, firstKey); k < keys.size(); ++k) {
            KXActionCanvasLabel *key = keys.at(k);
            if (!key || key->record().getController() != action.Controller || key->record().haveAction())
                continue;
            // Set before the paste is tried: a key that refuses still counts as room, so the
            // record moves on to the next key and does not call for a new page.
            qualified = true;
            if (key->MultiMyPaste(record, false)) {
                pastedKeys->append(key);
                break;
            }
        }
        if (!qualified) {
            *resumeIndex = r;
            return false;
        }
        lastFoundKey = qualified;
    }
    return lastFoundKey;
}

void Kexora::pasteIntoSelectedKeys()
{
    const QList<KXActionCanvasLabel *> keys = actionCanvasWidget->getCurrentDisplayActionCanvasLabel();
    if (keys.isEmpty() || m_copyRecords.isEmpty())
        return;
    // Without a selection, pasting starts at the first key.
    int start = 0;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i)->isOnClickStyles()) {
            start = i;
            break;
        }
    }

    QList<KXActionCanvasLabel *> pasted;
    const bool severalRecords = m_copyRecords.size() > 1;
    if (!severalRecords) {
        // A single record goes to this key or nowhere; no other key is searched.
        if (keys.at(start)->MultiMyPaste(m_copyRecords.first(), false))
            pasted.append(keys.at(start));
    } else {
        int resume = 0;
        if (!MultiMyPasteForPrivate(&pasted, keys, &resume, start, 0)) {
            // Out of keys: one new page right after the current one takes the rest.
            QPointer<KXDeviceDisplayWidget> view = actionCanvasWidget->getCurrentDisplayWidget();
            auto *pages = view ? dynamic_cast<KXPages *>(view->getPageBar()) : nullptr;
            if (view && view->getCurrentDevice() && pages && pages->addPageButton && resume < m_copyRecords.size()) {
                const int countBefore = pages->pageCount;
                const int currentPage = pages->selectedPageIndex; // 1-based
                pages->addPageButton->click();
                // The count shows whether the click really added a page; if not, the remaining
                // records are left out.
                if (pages->pageCount > countBefore && pages->lastAddedPageButton) {
                    pages->lastAddedPageButton->click();
                    // Only keys of the new page, now in front, are to be chosen and marked.
                    pasted.clear();
                    // Moves the new page forward one place at a time. With page 2 of 4 current,
                    // the new one is at index 4; swaps 4-3 and 3-2 leave it at index 2, the third
                    // page.
                    for (int position = pages->pageCount - 1; position > currentPage; --position)
                        pages->swapA_B(position, position - 1);
                    const QList<KXActionCanvasLabel *> newKeys =
                        actionCanvasWidget->getCurrentDisplayActionCanvasLabel();
                    int unused = 0;
                    // Continues with the first record that found no room. The result is not used:
                    // one page is added at most.
                    MultiMyPasteForPrivate(&pasted, newKeys, &unused, 0, resume);
                }
            }
        }
    }

    // Cleared before choose(), which would otherwise have its selection wiped.
    actionCanvasWidget->ClearActionCanvasLabelClickState_coercive();
    if (pasted.isEmpty())
        return;
    // The last key pasted is the chosen one, as if clicked; only a paste of several keys marks
    // where they went.
    pasted.last()->choose();
    if (severalRecords)
        markPlacedKeys(pasted);
}

void Kexora::markPlacedKeys(const QList<KXActionCanvasLabel *> &keys)
{
    if (!actionCanvasWidget)
        return;
    // Created at the first multiple paste, as a child of the canvas, and reused afterwards.
    if (!m_pasteWidget) {
        m_pasteWidget = new PasteWidget([this](const QString &key) { return changeCount(key); }, actionCanvasWidget);
        m_pasteWidget->move(0, 0);
    }
    m_pasteWidget->ShowPixmapInActionLabel(keys, 5000);
}
