/*
 * Builds a row of numbered page buttons and keeps it in step with the page list stored in the main
 * profile. A button carries its page id in the "PageID" property and its 1-based number in
 * "index"; m_pageButtons, the row layout and the stored "Pages" array share one order, and most
 * operations change all three. loadMainProfile must run the steps in sequence: drop the old row,
 * create buttons, read the keyboard flag, then bind ids through initPageWidget. Clicks, the
 * context menu and drags then read the stored object, change it, write it back and, when the view
 * has to reload, emit sigPageChanged. The leading stretch takes layout slot 0, so page n sits in
 * slot n.
 */
#include "profileui/kxpages.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"
#include "profileui/draggablebutton.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Object name that marks clipboard data as a copied page. pastePage compares against it before it
// reads any of the properties copyPage attached.
const QString kCopyPage = QStringLiteral("kxCopyPage");

// Style of the whole bar. The page buttons later get a sheet of their own from selectedStyle or
// releasedStyle, which wins over this one.
const char *barStyle = "QWidget { background-color: rgb(45, 45, 45); }QPushButton {  color: rgb(150, 150, 150); "
                       "background-color: rgb(50, 50, 50); border: 2px solid rgb(71, 71, 71); border-radius: 10px;}"
                       "QPushButton:hover { background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }";
const char *selectedStyle =
    "QPushButton {  color: palette(highlighted-text); background-color: palette(highlight); border: 2px solid "
    "rgb(71, 71, 71); border-radius: 10px; }QPushButton:focus { outline: none; }";
const char *releasedStyle =
    "QPushButton {  color: rgb(150, 150, 150); background-color: rgb(50, 50, 50); border: 2px solid "
    "rgb(71, 71, 71); border-radius: 10px;}QPushButton:hover { background-color: rgb(60, 60, 60); }"
    "QPushButton:focus { outline: none; }";
const char *addStyle = "QPushButton {    border: 2px groove gray;    border-radius: 10px;    padding: 2px 4px;    "
                       "font-size: 26px;    font-weight: bold;}QPushButton:pressed {    border: 2px;    border-radius: "
                       "10px;    padding: 2px 4px;}";

// The key is plain Latin-1, but the text is decoded as UTF-8 because some callers pass Chinese
// source text; fromLatin1 would garble it.
QString translated(const char *key, const char *text)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(text));
}

// Under this software id the add button is hidden and disabled, and eventFilter swallows drags, so
// pages can be neither added with the button nor reordered by mouse.
bool isVriho()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("VRIHO");
}

// Widget geometry is relative to the parent; screen coordinates let eventFilter compare two
// buttons directly.
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// Sets up the empty row and the one context menu that all page buttons share. No page button
// exists until loadMainProfile runs.
KXPages::KXPages(QWidget *parent)
    : PageBar(parent)
{
    m_rowLayout = new QHBoxLayout;
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(10);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 8);
    m_outerLayout->addLayout(m_rowLayout);
    setStyleSheet(QString::fromLatin1(barStyle));

    m_pageMenu = new QMenu(this);
    // If the resource cannot be opened the menu simply keeps its inherited look.
    QFile menuSheet(QStringLiteral(":/qss/QMenu.qss"));
    if (menuSheet.open(QIODevice::ReadOnly))
        m_pageMenu->setStyleSheet(QString::fromUtf8(menuSheet.readAll()));
    QAction *copy = m_pageMenu->addAction(translated("PageCopy", "Page copy"));
    QAction *paste = m_pageMenu->addAction(translated("PagePaste", "Page paste"));
    m_pageMenu->addSeparator();
    QAction *remove = m_pageMenu->addAction(translated("PageDelete", "Page deletion"));
    // The actions read menuButton when they fire, not when they are connected. It is a QPointer,
    // so a button destroyed in the meantime arrives as null and the operation returns at once.
    connect(copy, &QAction::triggered, this, [this] { copyPage(menuButton); });
    connect(paste, &QAction::triggered, this, [this] { pastePage(menuButton); });
    connect(remove, &QAction::triggered, this, [this] { deletePage(menuButton); });
    setMinimumWidth(240);
}

KXPages::~KXPages() = default;

void KXPages::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

// ---- PageBar ------------------------------------------------------------------------------------

void KXPages::loadMainProfile(const QString &deviceUUID, const QString &serialNumber, const QString &mainName,
                              const QString &mainPath, int buttonCount)
{
    m_deviceUUID = deviceUUID;
    m_serialNumber = serialNumber;
    m_mainProfileName = mainName;
    m_mainProfilePath = mainPath;
    clearPageLayout();
    createButtonAndMenus(buttonCount);
    // Called for its side effect: it sets isKeyBoardProfile, which showPageMenu checks before it
    // opens the menu.
    hasIsKeyBoardField(QString(), nullptr);
    // The add button was just created anew, so the visibility last requested through
    // setAddPageVisible is applied to it again.
    if (addPageButton)
        addPageButton->setVisible(m_addPageVisible && !isVriho());
    initPageWidget(QJsonObject(), true);
}

void KXPages::setCurrentProfile(const QString &name, const QString &path)
{
    m_currentProfileName = name;
    m_currentProfilePath = path;
}

// The wish is remembered even while there is no add button, and loadMainProfile applies it once
// the button exists.
void KXPages::setAddPageVisible(bool visible)
{
    m_addPageVisible = visible;
    if (addPageButton)
        addPageButton->setVisible(visible && !isVriho());
}

// Steps back with wrap-around: from the first of 4 pages it clicks the fourth. Going through
// click() reuses onPageClicked, so saving and announcing happen as for a mouse click. With a
// single page the button clicks itself and onPageClicked ignores it. Nothing happens when no
// button carries the current id.
void KXPages::previousPage()
{
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons.at(i)->property("PageID").toString() == currentPageID) {
            m_pageButtons.at(i > 0 ? i - 1 : m_pageButtons.size() - 1)->click();
            return;
        }
    }
}

// Mirror of previousPage: from the last page it wraps to position 0.
void KXPages::nextPage()
{
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons.at(i)->property("PageID").toString() == currentPageID) {
            m_pageButtons.at(i + 1 < m_pageButtons.size() ? i + 1 : 0)->click();
            return;
        }
    }
}

// The page number is 1-based, like the text on the buttons; 0, negative or too large numbers are
// ignored.
void KXPages::gotoPage(int page)
{
    if (page >= 1 && page <= m_pageButtons.size())
        m_pageButtons.at(page - 1)->click();
}

// ---- Building -----------------------------------------------------------------------------------

void KXPages::clearPageLayout()
{
    // takeAt hands over ownership of the layout item, and deleting the widget does not delete that
    // item, so both are freed. The stretches have no widget and lose just their item.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            delete widget;
        }
        delete item;
    }
    // These pointers refer to widgets deleted above, so they are reset before other code can
    // follow them.
    m_pageButtons.clear();
    addPageButton = nullptr;
    lastAddedPageButton = nullptr;
}

// Creates a button that is wired but not yet bound: its PageID stays empty until initPageWidget or
// pastePage sets it, and the caller must put it into both m_pageButtons and the row. The event
// filter installed here is what makes dragging reorder pages.
DraggableButton *KXPages::makePageButton(int index)
{
    auto *button = new DraggableButton(this);
    button->setButtonLayout(m_rowLayout);
    button->setFixedSize(32, 32);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    button->installEventFilter(this);
    button->setProperty("index", index);
    button->setProperty("PageID", QString());
    button->setText(QString::number(index));
    connect(button, &QPushButton::clicked, this, &KXPages::onPageClicked);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button] { showPageMenu(button); });
    return button;
}

void KXPages::createButtonAndMenus(int count, bool unused)
{
    Q_UNUSED(unused);
    // A stretch at each end centres the row. This first one also occupies layout index 0, an
    // offset that onAddPage, pastePage and swapButtons all count on.
    m_rowLayout->addStretch();
    // The bar shows at least one page, so a zero or negative count becomes 1.
    if (count <= 0)
        count = 1;
    pageCount = count;
    for (int i = 1; i <= count; ++i) {
        DraggableButton *button = makePageButton(i);
        m_pageButtons.append(button);
        m_rowLayout->addWidget(button);
    }
    addPageButton = new QPushButton(QStringLiteral("+"), this);
    addPageButton->setObjectName(QStringLiteral("addPageButton"));
    addPageButton->setFixedSize(32, 32);
    addPageButton->setStyleSheet(QString::fromLatin1(addStyle));
    connect(addPageButton, &QPushButton::clicked, this, &KXPages::onAddPage);
    m_rowLayout->addWidget(addPageButton);
    if (isVriho()) {
        addPageButton->hide();
        addPageButton->setEnabled(false);
    }
    m_rowLayout->addStretch();
}

// Callers treat an empty result as "not a usable page id": initPageWidget drops such an entry and
// copyPage stops.
QString KXPages::pageFolder(const QString &pageId) const
{
    if (pageId == m_mainProfileName)
        return QDir::toNativeSeparators(m_mainProfilePath);
    return KXProfileManager::pageFolderPath(m_mainProfileName, m_mainProfilePath, pageId);
}

// Creates a page profile with no actions of its own, then has the store add its default ones.
// Returns an empty id on failure; initPageWidget strips such ids before it saves the list.
QString KXPages::createPage()
{
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData page = store->createPageProfile(m_deviceUUID, m_mainProfileName, QJsonObject());
    if (!page.isValid())
        return QString();
    store->addYiflan8ProDefaultActionsToProfile(page.kxProfileName, page.kxProfilePath);
    return page.kxProfileName;
}

// Works in four steps: filter the stored ids, bind them to buttons in order while creating pages
// for buttons left over, choose a current page that is really shown, and save if anything differs
// from what was read. It creates no buttons, so they must be in place before the call.
void KXPages::initPageWidget(QJsonObject pages, bool emitPage)
{
    if (pages.isEmpty())
        pages = getPages();
    const QJsonArray read = pages.value(QLatin1String("Pages")).toArray();
    const QString readCurrent = pages.value(QLatin1String("Current")).toString();

    // An entry that could name anything but one page folder of this profile (an imported
    // manifest may say "../x") never becomes a button: it is dropped before binding.
    QJsonArray list;
    for (const QJsonValue &value : read) {
        const QString id = value.toString();
        if (!value.isString() || id.isEmpty())
            continue;
        if (id != m_mainProfileName && pageFolder(id).isEmpty()) {
            qWarning().noquote() << "Page list entry dropped:" << id;
            continue;
        }
        list.append(id);
    }

    const int buttons = int(m_pageButtons.size());
    // With no usable entry the main profile itself becomes the first page and the other buttons
    // get new pages. With 3 buttons the list becomes the main id followed by two created ids.
    if (list.isEmpty()) {
        currentPageID = m_mainProfileName;
        list.append(m_mainProfileName);
        if (buttons > 0)
            m_pageButtons.at(0)->setProperty("PageID", m_mainProfileName);
        for (int i = 1; i < buttons; ++i) {
            const QString id = createPage();
            list.append(id);
            m_pageButtons.at(i)->setProperty("PageID", id);
        }
    } else {
        currentPageID = readCurrent;
        // Binds as many as both sides have. With 3 buttons and 2 stored ids, two are bound and the
        // loop below creates one page for the third. With 3 buttons and 5 ids, the last two stay
        // in the list without a button.
        const int bound = qMin(buttons, int(list.size()));
        for (int i = 0; i < bound; ++i)
            m_pageButtons.at(i)->setProperty("PageID", list.at(i).toString());
        for (int i = int(list.size()); i < buttons; ++i) {
            const QString id = createPage();
            list.append(id);
            m_pageButtons.at(i)->setProperty("PageID", id);
        }
    }
    // A current page that no button shows (missing, dropped, or beyond the buttons) gives way
    // to the first page, so the bar and the view agree on what is shown.
    bool shown = false;
    for (DraggableButton *button : std::as_const(m_pageButtons))
        shown = shown || button->property("PageID").toString() == currentPageID;
    if (!shown && !m_pageButtons.isEmpty())
        currentPageID = m_pageButtons.at(0)->property("PageID").toString();

    // Removes the empty ids left by failed page creation. Walking from the end keeps the positions
    // still to be visited unchanged by a removal.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (!list.at(i).isString() || list.at(i).toString().isEmpty())
            list.removeAt(i);
    }
    // Writes just when filtering, creation or the choice of current page changed something, so an
    // ordinary load leaves the store alone. Inserting two keys keeps whatever else the object
    // holds.
    if (list != read || currentPageID != readCurrent) {
        pages.insert(QStringLiteral("Pages"), list);
        pages.insert(QStringLiteral("Current"), currentPageID);
        updatePages(pages);
    }
    syncSelectedIndex();
    changedCurrentPageButtonStyle();
    if (emitPage)
        emit sigPageChanged(currentPageID);
}

void KXPages::syncSelectedIndex()
{
    // Stays 0 when no button shows the current page; getPages_FileName then answers with an empty
    // string.
    selectedPageIndex = 0;
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons.at(i)->property("PageID").toString() == currentPageID) {
            selectedPageIndex = i + 1;
            return;
        }
    }
}

// ---- Store --------------------------------------------------------------------------------------

void KXPages::ensureMainProfile()
{
    // Name and path are needed together, so one missing value triggers the whole lookup again.
    if (!m_mainProfileName.isEmpty() && !m_mainProfilePath.isEmpty())
        return;
    Utilities::getDeviceConfig(m_deviceUUID, m_mainProfileName, m_mainProfilePath, m_serialNumber);
    if (!m_mainProfileName.isEmpty() && !m_mainProfilePath.isEmpty())
        return;
    // The store makes and saves the device's choice; it is the one place that does.
    const ProfileData chosen = KXProfileManager::instance()->selectProfile(m_deviceUUID, m_serialNumber, QString(),
                                                                           QString());
    m_mainProfileName = chosen.kxProfileName;
    m_mainProfilePath = chosen.kxProfilePath;
}

QJsonObject KXPages::getPages()
{
    ensureMainProfile();
    return KXProfileManager::instance()->getProfilePages(m_mainProfileName, m_mainProfilePath);
}

void KXPages::updatePages(const QJsonObject &pages)
{
    ensureMainProfile();
    KXProfileManager::instance()->saveProfilePages(pages, m_mainProfileName, m_mainProfilePath);
}

// ---- Operations ---------------------------------------------------------------------------------

void KXPages::onPageClicked()
{
    // Relies on sender(), so it has to run as a slot of a page button; a direct call finds no
    // button and returns.
    auto *button = qobject_cast<DraggableButton *>(sender());
    if (!button || !m_pageButtons.contains(button))
        return;
    const QString id = button->property("PageID").toString();
    // Clicking the page already shown neither writes the store nor makes the view reload.
    if (id == currentPageID)
        return;
    currentPageID = id;
    changedCurrentPageButtonStyle();
    // The object is read afresh and just "Current" is replaced, so the page order is written back
    // as stored. Saving comes before the signal, so a directly connected receiver finds the new
    // current page in the store.
    QJsonObject pages = getPages();
    pages.insert(QStringLiteral("Current"), id);
    updatePages(pages);
    emit sigPageChanged(id);
    selectedPageIndex = button->property("index").toInt();
}

// Needed after any change of order or number: deletePage, copyPage and pastePage take the page's
// position from "index", so a stale number would make them act on another page.
void KXPages::renumber()
{
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        m_pageButtons.at(i)->setProperty("index", i + 1);
        m_pageButtons.at(i)->setText(QString::number(i + 1));
    }
}

void KXPages::showRefusal(const char *titleKey, const char *titleText, const char *textKey, const char *text)
{
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Critical;
    request.parent = this;
    request.title = translated(titleKey, titleText);
    request.text = translated(textKey, text);
    request.styleSheet = QStringLiteral("QLabel { color: white;}");
    request.buttons = QMessageBox::Ok;
    UiPrompts::message(request);
}

void KXPages::onAddPage()
{
    // pageCount has to match the number of page buttons, because it serves both as the limit here
    // and as the insert slot below.
    if (pageCount >= maxPageCount) {
        showRefusal("AddFailed", "Add failed", "AddFailedTip",
                    "Added tab function, supports up to 10 pages to meet large capacity. Currently only 10 can be "
                    "added");
        return;
    }
    ++pageCount;
    DraggableButton *button = makePageButton(pageCount);
    m_pageButtons.append(button);
    // pageCount is already raised, so the slot falls right behind the last page. With 3 pages the
    // row is stretch, 1, 2, 3, "+"; the new button goes into slot 4 and "+" moves to 5.
    m_rowLayout->insertWidget(pageCount, button);
    // The stored list is now normally one id shorter than the row, and initPageWidget creates and
    // saves the missing page. The current page does not change.
    initPageWidget(QJsonObject(), true);
    lastAddedPageButton = button;
}

void KXPages::showPageMenu(DraggableButton *button)
{
    // Copy, paste and delete are not offered for a keyboard profile.
    if (isKeyBoardProfile)
        return;
    menuButton = button;
    UiPrompts::execMenu(m_pageMenu, QCursor::pos());
}

// Removes the page from the store, the stored list, the row and m_pageButtons, in that order, then
// renumbers. The last remaining page is refused.
void KXPages::deletePage(DraggableButton *button)
{
    if (!button || !m_pageButtons.contains(button))
        return;
    QJsonObject pages = getPages();
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    if (list.size() <= 1) {
        showRefusal("DeleteFailed", "Delete failed", "DeleteFailedTip", "Keep at least one");
        return;
    }
    // "index" is 1-based while the list counts from 0, hence the position - 1 further down.
    const int position = button->property("index").toInt();
    if (position < 1 || position > list.size())
        return;
    // A page goes with all its keys: asked like the deletion of one key, under the same
    // "don't ask again".
    if (Utilities::getShowQueryDeleteActionDialogFlag()) {
        bool askNoMore = false;
        const bool confirmed = UiPrompts::askWithAskNoMore(
            KXCoreConfiguration::getSoftwareName(),
            translated("SureDeletePage", "确定要删除第 %1 页及其所有按键吗？").arg(position),
            translated("Delete", "删除"), translated("AskNoMore", "不再询问"), translated("Cancel", "取消"),
            &askNoMore);
        // The button may have been destroyed while the question was open, for instance by a reload
        // of the bar. contains() compares pointers without following them, so the check works even
        // then.
        if (!confirmed || !m_pageButtons.contains(button))
            return;
        if (askNoMore)
            Utilities::setShowQueryDeleteActionDialogFlag(false);
        // The answer took a while: the bar is read again.
        pages = getPages();
        list = pages.value(QLatin1String("Pages")).toArray();
        if (position > list.size())
            return;
    }
    const QString id = list.at(position - 1).toString();
    // The store removes the page with the folders its folder keys open, and only inside the
    // profile; the main profile's own page has no folder of its own.
    if (!id.isEmpty() && id != m_mainProfileName)
        KXProfileManager::instance()->deletePageProfile(id, m_mainProfileName);
    list.removeAt(position - 1);
    pages.insert(QStringLiteral("Pages"), list);
    if (position - 1 < m_pageButtons.size()) {
        DraggableButton *gone = m_pageButtons.takeAt(position - 1);
        m_rowLayout->removeWidget(gone);
        // removeWidget takes the button out of the layout but leaves it visible, so it is hidden
        // at once. deleteLater keeps the object alive until control is back in the event loop, as
        // this can run from the button's own context menu signal.
        gone->hide();
        gone->deleteLater();
    }
    // When the shown page is deleted, the first remaining page takes over. Deleting another page
    // leaves the current one as it is.
    if (id == currentPageID && !list.isEmpty()) {
        currentPageID = list.at(0).toString();
        pages.insert(QStringLiteral("Current"), currentPageID);
    }
    renumber();
    pageCount = int(m_pageButtons.size());
    // Saved before the signal, so that a receiver reading the page list no longer finds the
    // deleted id.
    updatePages(pages);
    syncSelectedIndex();
    changedCurrentPageButtonStyle();
    emit sigPageChanged(currentPageID);
}

// Puts the page's "Actions" on the clipboard as properties of a QMimeData object. No data format
// is set, so other programs get no content from it.
void KXPages::copyPage(DraggableButton *button)
{
    if (!button || !m_pageButtons.contains(button))
        return;
    const QJsonArray list = getPages().value(QLatin1String("Pages")).toArray();
    const int position = button->property("index").toInt();
    // A position outside the stored list gives an empty id, and the method then leaves the
    // clipboard untouched.
    const QString id = position >= 1 && position <= list.size() ? list.at(position - 1).toString() : QString();
    const QString folder = id.isEmpty() ? QString() : pageFolder(id);
    if (folder.isEmpty())
        return;
    copySourceFolder = folder;
    const ProfileData record = KXProfileManager::instance()->getProfileData(id, copySourceFolder);
    copiedActions = record.manifest.object().value(QLatin1String("Actions")).toObject();

    auto *mime = new QMimeData;
    mime->setObjectName(kCopyPage);
    mime->setProperty("deviceUUID", m_deviceUUID);
    mime->setProperty("actionsObject", copiedActions);
    // The page's folder travels with the copy, so a paste in another view finds its pictures.
    mime->setProperty("sourceFolder", copySourceFolder);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    // The clipboard takes ownership of the object, so it is not deleted here.
    clipboard->setMimeData(mime, QClipboard::Clipboard);
}

// Inserts the copied page directly behind the clicked one. Anything on the clipboard that is not a
// page copy, or that was copied for another device UUID, is ignored without a message.
void KXPages::pastePage(DraggableButton *button)
{
    if (!button || !m_pageButtons.contains(button))
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime || mime->objectName() != kCopyPage || mime->property("deviceUUID").toString() != m_deviceUUID)
        return;
    copiedActions = mime->property("actionsObject").toJsonObject();
    QString source = mime->property("sourceFolder").toString();
    // The folder from the clipboard is used if it lies inside the profile root; otherwise the
    // folder of this bar's own last copy stands in. If that is empty too, the page is pasted
    // without copying images.
    if (source.isEmpty() || !KXProfileManager::isInsideProfileRoot(source))
        source = copySourceFolder;

    if (pageCount >= maxPageCount) {
        showRefusal("AddFailed", "Add failed", "AddFailedTip",
                    "Added tab function, supports up to 10 pages to meet large capacity. Currently only 10 can be "
                    "added");
        return;
    }
    const int position = button->property("index").toInt();
    QJsonObject pages = getPages();
    const ProfileData page = KXProfileManager::instance()->copyPageProfile(m_deviceUUID, m_mainProfileName,
                                                                           copiedActions);
    // Checked before the row and the list are touched, so a failed copy leaves both as they were.
    if (!page.isValid()) {
        qCritical().noquote() << "Page paste failed for" << m_mainProfileName;
        return;
    }
    ++pageCount;
    DraggableButton *pasted = makePageButton(pageCount);
    pasted->setProperty("PageID", page.kxProfileName);
    // The 1-based number of the clicked page equals the 0-based place behind it. Pasting on page 2
    // of 3 gives at = 2: the new page becomes third, in layout slot 3 because of the leading
    // stretch.
    const int at = qBound(0, position, int(m_pageButtons.size()));
    m_pageButtons.insert(at, pasted);
    m_rowLayout->insertWidget(at + 1, pasted);
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    list.insert(qMin(at, int(list.size())), page.kxProfileName);
    pages.insert(QStringLiteral("Pages"), list);

    if (!source.isEmpty()) {
        const QString images = QDir::toNativeSeparators(source + QStringLiteral("/Images"));
        if (QFileInfo(images).isDir())
            Utilities::copyDirectoryFiles(images,
                                          QDir::toNativeSeparators(page.kxProfilePath + QStringLiteral("/Images")),
                                          true);
    }
    // "Current" stays: the page on screen is still the current one, and the pasted page waits
    // for a click.
    renumber();
    updatePages(pages);
    syncSelectedIndex();
}

// Exchanges two pages in the row, in m_pageButtons and in the stored list. The "index" properties
// and button texts are left alone, so the caller has to renumber afterwards.
void KXPages::swapButtons(DraggableButton *a, DraggableButton *b)
{
    const int ia = m_rowLayout->indexOf(a);
    const int ib = m_rowLayout->indexOf(b);
    // indexOf gives -1 for a widget not in the row, and slot 0 is the stretch; neither is a page.
    if (ia < 1 || ib < 1)
        return;
    const int low = qMin(ia, ib);
    const int high = qMax(ia, ib);
    QWidget *lowWidget = m_rowLayout->itemAt(low)->widget();
    QWidget *highWidget = m_rowLayout->itemAt(high)->widget();
    m_rowLayout->removeWidget(highWidget);
    m_rowLayout->removeWidget(lowWidget);
    // The lower slot must be filled first. Swapping slots 1 and 3 of pages 1 to 4 leaves 2, 4
    // after the removals; inserting 3 at slot 1 and then 1 at slot 3 gives 3, 2, 1, 4. The other
    // way round, page 1 would end up behind page 4.
    m_rowLayout->insertWidget(low, highWidget);
    m_rowLayout->insertWidget(high, lowWidget);
    if (ia - 1 < m_pageButtons.size() && ib - 1 < m_pageButtons.size())
        m_pageButtons.swapItemsAt(ia - 1, ib - 1);

    QJsonObject pages = getPages();
    QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    // Layout slots are one higher than list positions. The stored order is changed and saved just
    // when both positions exist in it.
    if (ia - 1 < list.size() && ib - 1 < list.size()) {
        const QJsonValue first = list.at(ia - 1);
        list.replace(ia - 1, list.at(ib - 1));
        list.replace(ib - 1, first);
        pages.insert(QStringLiteral("Pages"), list);
        KXProfileManager::instance()->saveProfilePages(pages, m_mainProfileName, m_mainProfilePath);
    }
    // The row takes its new order now, so the next move compares the slots as they are.
    m_rowLayout->activate();
}

// After the swap the ids are bound again from the stored list. No signal is sent, because the
// current page is the same and just its position may differ.
void KXPages::swapA_B(int a, int b)
{
    const int count = int(m_pageButtons.size());
    if (a == b || a < 0 || b < 0 || a >= count || b >= count)
        return;
    swapButtons(m_pageButtons.at(a), m_pageButtons.at(b));
    renumber();
    initPageWidget(QJsonObject(), false);
    m_rowLayout->update();
}

void KXPages::changedCurrentPageButtonStyle()
{
    for (DraggableButton *button : std::as_const(m_pageButtons)) {
        if (button->property("PageID").toString() == currentPageID)
            setClickStyle(button);
        else
            setReleaseStyle(button);
    }
}

void KXPages::setClickStyle(QPushButton *button)
{
    if (button)
        button->setStyleSheet(QString::fromLatin1(selectedStyle));
}

void KXPages::setReleaseStyle(QPushButton *button)
{
    if (button)
        button->setStyleSheet(QString::fromLatin1(releasedStyle));
}

// Looks up selectedPageIndex in the stored list, not in the buttons, so the index must be in step
// with the current page for the answer to match the screen.
QString KXPages::getPages_FileName()
{
    const QJsonValue list = getPages().value(QLatin1String("Pages"));
    if (!list.isArray() || selectedPageIndex < 1 || selectedPageIndex > list.toArray().size())
        return QString();
    return list.toArray().at(selectedPageIndex - 1).toString();
}

QString KXPages::getPages_FilePath()
{
    const QString id = getPages_FileName();
    return id.isEmpty() ? QString() : pageFolder(id);
}

bool KXPages::hasIsKeyBoardField(const QString &manifestPath, bool *isKeyBoard)
{
    Q_UNUSED(manifestPath);
    // Reset on each call, so the flag does not survive from a previously loaded profile.
    isKeyBoardProfile = false;
    const QJsonObject manifest =
        KXProfileManager::instance()->getProfileData(m_mainProfileName, m_mainProfilePath).manifest.object();
    // Presence of the field decides, not its value: a manifest with "IsKeyBoard" set to false
    // still counts as a keyboard profile. Without the field, isKeyBoard is not written and keeps
    // the caller's value.
    if (!manifest.contains(QLatin1String("IsKeyBoard")))
        return false;
    if (isKeyBoard)
        *isKeyBoard = manifest.value(QLatin1String("IsKeyBoard")).toBool(false);
    isKeyBoardProfile = true;
    return true;
}

// Turns dragging into reordering. Moves swap the dragged button with a neighbour and save at once;
// the release renumbers the row, binds the ids again and announces the page.
bool KXPages::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<DraggableButton *>(watched);
    if (!button || !m_pageButtons.contains(button))
        return PageBar::eventFilter(watched, event);

    if (event->type() == QEvent::MouseMove && button->isPressed()) {
        // Returning true swallows the move, so the button itself does not see it and stays in its
        // place.
        if (hasIsKeyBoardField(QString(), nullptr) || isVriho())
            return true;
        const QRect moving = globalRect(button);
        for (DraggableButton *other : std::as_const(m_pageButtons)) {
            if (other == button)
                continue;
            // Half the other button's width must be covered. Buttons are 32 wide and 10 apart, so
            // a button dragged 26 pixels towards its neighbour overlaps it by 26 + 32 - 42 = 16
            // and swaps. Without vertical overlap the intersection is empty and its width 0.
            if (globalRect(other).intersected(moving).width() >= other->width() / 2) {
                swapButtons(button, other);
                swappedDuringDrag = true;
                // swapButtons has just reordered the list this loop walks over, so the loop must
                // end here. A longer drag continues with the next move event.
                break;
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        button->setPressed(false);
        // A release without a swap, such as a plain click, skips the rebinding and the page
        // signal. Returning false below still lets the button handle its own release.
        if (swappedDuringDrag) {
            renumber();
            initPageWidget(QJsonObject(), true);
            swappedDuringDrag = false;
            event->accept();
        }
        m_rowLayout->update();
        return false;
    }
    return PageBar::eventFilter(watched, event);
}
