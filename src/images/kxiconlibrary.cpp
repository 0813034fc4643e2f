/*
 * Builds the icon library window from one header button and one icon grid per pack, taking
 * built-in packs first and installed ones after them. Headers and grids sit in two lists that
 * share an index, so whatever adds, removes or replaces a pack must keep both in step. Clicks,
 * searches, updates and uninstalls change which grids are hidden and how tall they are, then end
 * by recomputing the container's fixed height. A recursive mutex covers the methods that change
 * the lists, so a slot called directly from one of them can enter another on the same thread.
 */
#include "images/kxiconlibrary.h"

#include "images/iconpackinstaller.h"
#include "images/kxiconlistwidget.h"

#include "catalogue/kxsearchwidget.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/windowplacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A resource that cannot be opened yields an empty string, so a missing style sheet leaves the
// widget with default looks instead of failing.
QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// ---- Header --------------------------------------------------------------------------------------

KXIconLibraryCategory::KXIconLibraryCategory(QWidget *parent)
    : QPushButton(parent)
{
    arrowLabel = new QLabel(this);
    iconLabel = new QLabel(this);
    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(arrowLabel);
    layout->addWidget(iconLabel);
    layout->addSpacing(5);
    layout->addWidget(textLabel);
    layout->addStretch();
    updateArrowStyle();
    setStyleSheet(
        QStringLiteral("QLabel { color: rgb(255, 255, 255); }QPushButton {    background-color: rgb(45, 45, 45); "
                       "border-width: 1px;    border-top-width: 0px; border-style: solid; "
                       "border-color: rgb(34, 34, 34);}"));
}

// Takes a pixmap for the child label and does not touch the button's own icon. A null pixmap, such
// as one from an unreadable file, clears the picture. Others are forced to 24 by 24 without
// keeping their proportions, so a 100 by 50 picture is squeezed in width more than in height.
void KXIconLibraryCategory::setIcon(const QPixmap &pixmap)
{
    iconLabel->setPixmap(pixmap.isNull() ? QPixmap()
                                         : pixmap.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void KXIconLibraryCategory::setCategory(const QString &text)
{
    textLabel->setText(text);
}
QString KXIconLibraryCategory::getCategory() const
{
    return textLabel->text();
}
bool KXIconLibraryCategory::isActionsShow() const
{
    return expanded;
}

// Only records and draws the state it is given. The window decides whether a section opens and
// calls this afterwards with the grid's real state, so a click that the window ignores leaves the
// arrow as it was.
void KXIconLibraryCategory::onChlicked(bool value)
{
    expanded = value;
    updateArrowStyle();
}

// Picks one of four pictures from two independent flags: expanded chooses down or right, hovered
// chooses the plain or the dark variant. Whoever changes either flag must call updateArrowStyle
// afterwards, because nothing else redraws the arrow.
QString KXIconLibraryCategory::arrowImage() const
{
    if (expanded)
        return hovered ? QStringLiteral(":/images/arrow_down_icon.png")
                       : QStringLiteral(":/images/arrow_down_icon_dark.png");
    return hovered ? QStringLiteral(":/images/arrow_right_icon.png")
                   : QStringLiteral(":/images/arrow_right_icon_dark.png");
}

void KXIconLibraryCategory::updateArrowStyle()
{
    arrowLabel->setPixmap(QPixmap(arrowImage()));
}

void KXIconLibraryCategory::enterEvent(QEnterEvent *event)
{
    hovered = true;
    updateArrowStyle();
    QPushButton::enterEvent(event);
}

void KXIconLibraryCategory::leaveEvent(QEvent *event)
{
    hovered = false;
    updateArrowStyle();
    QPushButton::leaveEvent(event);
}

// ---- Window --------------------------------------------------------------------------------------

KXIconLibrary::KXIconLibrary(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_ShowModal);
    WindowPlacement::closeOnEscape(this);
    setMinimumSize(480, 500);
    setWindowTitle(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("IconLibrary"), QStringLiteral("图标库")));

    search = new KXSearchWidget(this, false);
    search->setControllerInterfaceHidden(true);
    search->setFixedHeight(50);
    connect(search, &KXSearchWidget::sigCancelSearch, this, &KXIconLibrary::onCancelSearch);
    connect(search, &KXSearchWidget::sigSearchContentChanged, this, &KXIconLibrary::onSearchContentChanged);

    // The container and its layout must exist before the packs are loaded, since loadIconPack
    // parents headers to the one and adds rows to the other. The scroll area takes ownership of
    // the container further down.
    container = new QWidget;
    containerLayout = new QVBoxLayout(container);
    containerLayout->setAlignment(Qt::AlignTop);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->setSpacing(0);

    // Loading runs before emptyLabel is created. The height updates it triggers therefore skip the
    // label, and the call at the end of the constructor sets its visibility for the first time.
    initLocalIconsWidget();
    initCustomIconsWidget();

    scrollArea = new QScrollArea(this);
    scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollArea->setWidget(container);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The container follows the width of the viewport, while its height stays at the fixed value
    // set by updateContainerHeight.
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(resourceText(QStringLiteral(":/qss/QScrollArea.qss")));

    packInstaller = new IconPackInstaller(this);
    // An update replaces the section in place when the pack is already listed. A pack that was
    // updated on disk but has no section here is loaded like a new one, because
    // requestUpadteIconPack does nothing for a pack it cannot find.
    connect(packInstaller, &IconPackInstaller::installed, this, [this](const QString &name, bool updated) {
        if (updated && indexOf(name, installedPacksFolder()) >= 0)
            requestUpadteIconPack(name, installedPacksFolder());
        else
            loadIconPack(name, installedPacksFolder(), false);
    });
    connect(packInstaller, &IconPackInstaller::refused, this,
            [this](const QString &, const QString &message) { UiPrompts::warning(this, windowTitle(), message); });
    auto *install = new QPushButton(LanguageUtilities::instance()->getTranslation(QStringLiteral("InstallIconPack"),
                                                                                  QStringLiteral("安装图标包...")),
                                    this);
    install->setObjectName(QStringLiteral("installIconPackButton"));
    install->setStyleSheet(QStringLiteral("QPushButton { color: rgb(230, 230, 230); background-color: rgb(61, 61, 61); "
                                          "border: 1px solid rgb(122, 122, 122); padding: 4px 10px; }"));
    connect(install, &QPushButton::clicked, this, &KXIconLibrary::installIconPackFromFile);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 8, 0);
    searchRow->addWidget(search, 1);
    searchRow->addWidget(install, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(searchRow);
    noMatch = new KXSearchNotice(this);
    layout->addWidget(noMatch);
    // With no pack at all the window says how to get one instead of staying blank.
    emptyLabel = new QLabel(LanguageUtilities::instance()->getTranslation(
                                QStringLiteral("IconLibraryEmpty"),
                                QStringLiteral("尚未安装图标包。可通过上方的“安装图标包...”或在商店中添加。")),
                            this);
    emptyLabel->setObjectName(QStringLiteral("iconLibraryEmpty"));
    emptyLabel->setWordWrap(true);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setContentsMargins(24, 24, 24, 24);
    emptyLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(150, 150, 150); }"));
    layout->addWidget(emptyLabel);
    layout->addWidget(scrollArea);
    setStyleSheet(resourceText(QStringLiteral(":/qss/KXIconLibrary.qss")));
    // Needed even when no pack was loaded: loadIconPack has then never updated the height, and the
    // empty notice has not been given its visibility yet.
    updateContainerHeight();
}

QString KXIconLibrary::builtInPacksFolder()
{
    return QDir::toNativeSeparators(KXBundle::resourcesPath() + QStringLiteral("/icons"));
}

QString KXIconLibrary::installedPacksFolder()
{
    return QDir::toNativeSeparators(Utilities::getKexoraIconsPath());
}

// The first suffix has to match in exact case, while the second is compared in lower case, so a
// folder ending in ".TakivIcon" is accepted as well. loadIconPack uses this to pass over unrelated
// folders.
bool KXIconLibrary::isIconPackName(const QString &folderName)
{
    return folderName.endsWith(QLatin1String(".kxIconPack"))
           || folderName.toLower().endsWith(QLatin1String(".takivicon"));
}

void KXIconLibrary::initLocalIconsWidget()
{
    loadPacksOf(builtInPacksFolder(), true);
}

void KXIconLibrary::initCustomIconsWidget()
{
    loadPacksOf(installedPacksFolder(), false);
}

// A folder that does not exist adds no packs and is not an error, which is the normal case before
// a first installation.
void KXIconLibrary::loadPacksOf(const QString &folder, bool isPrivate)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Oldest packs come first. The sort is stable, so packs with the same creation time keep the
    // name order from the listing above.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.birthTime() < b.birthTime(); });
    for (const QFileInfo &entry : std::as_const(entries))
        loadIconPack(entry.fileName(), folder, isPrivate);
}

// Every grid needs these connections, including one built to replace another during an update.
// Without them its icons could not be chosen and its uninstall entry would have no effect.
void KXIconLibrary::connectGrid(KXIconListWidget *grid)
{
    connect(grid, &KXIconListWidget::sigSelectIcon, this, &KXIconLibrary::sigUpdateActionIcon);
    connect(grid, &KXIconListWidget::sigUninstallIconPack, this, &KXIconLibrary::uninstallIconPack);
}

void KXIconLibrary::refreshHeader(KXIconLibraryCategory *header, KXIconListWidget *grid)
{
    // The count comes from the items the grid kept, not from the entries in the pack's data. A
    // pack listing 12 icons of which 2 were left out shows "(10)".
    header->setCategory(grid->getIconPackName() + QStringLiteral(" (%1)").arg(grid->getItemsList().size()));
    // cleanPath folds ".." segments first, so the containment test below judges the path that
    // would really be opened.
    const QString iconPath = QDir::cleanPath(grid->getIconPackAbsolutePath() + QLatin1Char('/')
                                             + grid->getIconPackIcon());
    // The header picture is named by the pack; one outside the pack is not read.
    if (!grid->getIconPackIcon().isEmpty() && Utilities::isPathInsideFolder(iconPath, grid->getIconPackAbsolutePath()))
        header->setIcon(QPixmap(QDir::toNativeSeparators(iconPath)));
    else
        header->setIcon(QPixmap());
}

// Appends a collapsed section for one pack. It does not check for a pack that is already listed,
// so callers that may meet one test with indexOf first, as the installer's handler does.
void KXIconLibrary::loadIconPack(const QString &fileName, const QString &folderPath, bool isPrivate)
{
    qInfo().noquote() << "loadIconPack" << folderPath << fileName;
    QMutexLocker locker(&lock);
    if (!isIconPackName(fileName))
        return;
    auto *grid = new KXIconListWidget(this);
    grid->initIconListWidget(fileName, folderPath);
    grid->setIsPrivateIconPack(isPrivate);
    // Hidden explicitly, because a layout would otherwise show the widget along with the rest.
    // getCurrentHeight also relies on this flag to count the section as collapsed.
    grid->hide();
    connectGrid(grid);
    // The grid and its header are appended under the same lock, which gives them the same index in
    // both lists.
    iconGrids.append(grid);

    auto *header = new KXIconLibraryCategory(container);
    header->setFixedHeight(50);
    refreshHeader(header, grid);
    connect(header, &QPushButton::clicked, this, &KXIconLibrary::updateIconPackWidgetDisplayState);
    categories.append(header);

    // The header goes directly above its grid. Adding both to the layout also moves the grid from
    // the window into the container.
    containerLayout->addWidget(header);
    containerLayout->addWidget(grid);
    updateContainerHeight();
}

// Adds 50 for each header, matching the fixed height set in loadIconPack, and the height of each
// open grid. Three packs with one open grid of 203 give 353. It asks isHidden rather than
// isVisible, because isVisible is false for every child while the window itself is not shown.
int KXIconLibrary::getCurrentHeight() const
{
    int height = 50 * int(categories.size());
    for (KXIconListWidget *grid : iconGrids)
        if (!grid->isHidden())
            height += grid->height();
    return height;
}

QLabel *KXIconLibrary::noMatchNotice() const
{
    return noMatch;
}

void KXIconLibrary::updateContainerHeight()
{
    container->setFixedHeight(getCurrentHeight());
    // The label is still null while the constructor loads the packs.
    if (emptyLabel)
        emptyLabel->setVisible(categories.isEmpty());
}

// Sizes a grid to hold all its shown icons, since its own scroll bars are off and only the outer
// area scrolls. The cell is 66 by 67, the size hint the grid gives its items, so the two places
// must change together. At width 480 there are 7 columns; 20 icons need (20 + 6) / 7 = 3 rows and
// a height of 3 * 67 + 2 = 203. With no icons the height is 2.
void KXIconLibrary::fitGrid(KXIconListWidget *grid, int shownIcons, int width)
{
    // A very narrow window still lays out one column.
    const int columns = qMax(1, width / 66);
    const int rows = (shownIcons + columns - 1) / columns;
    grid->setFixedHeight(rows * 67 + 2);
}

void KXIconLibrary::updateIconPackWidgetDisplayState()
{
    QMutexLocker locker(&lock);
    // While a search is active the matches decide which sections are open, so header clicks are
    // ignored.
    if (searching)
        return;
    // Works only as a slot of a header. Called directly, sender() is null, the lookup gives -1 and
    // nothing happens.
    auto *header = qobject_cast<KXIconLibraryCategory *>(sender());
    const int index = int(categories.indexOf(header));
    if (index < 0)
        return;
    KXIconListWidget *grid = iconGrids.at(index);
    if (!grid->isHidden()) {
        grid->hide();
    } else {
        // The height is worked out anew at each opening, so it fits the width the window has by
        // then.
        fitGrid(grid, int(grid->getItemsList().size()), header->width() - 2);
        grid->show();
    }
    header->onChlicked(!grid->isHidden());
    updateContainerHeight();
}

// Shows the icons whose name or any tag contains the text in any case, and opens exactly the packs
// that have a match. An empty text is contained in every name, so it matches all icons.
void KXIconLibrary::onSearchContentChanged(const QString &text)
{
    QMutexLocker locker(&lock);
    searching = true;
    int allMatches = 0;
    for (int i = 0; i < iconGrids.size(); ++i) {
        KXIconListWidget *grid = iconGrids.at(i);
        KXIconLibraryCategory *header = categories.at(i);
        // The open or closed state is saved only on the first change of a search. On the next
        // keystroke the grids already show search results, and saving again would make
        // onCancelSearch restore those instead of the user's layout.
        if (freshSearch)
            grid->setIsVisibleBefaultSearch(!grid->isHidden());
        int matches = 0;
        for (QListWidgetItem *item : grid->getItemsList()) {
            item->setHidden(true);
            QStringList candidates;
            const QJsonArray tags = item->data(Qt::UserRole + 2).toJsonArray();
            for (const QJsonValue &tag : tags)
                candidates << tag.toString();
            candidates << item->data(Qt::UserRole + 1).toString();
            for (const QString &candidate : std::as_const(candidates)) {
                if (candidate.contains(text, Qt::CaseInsensitive)) {
                    item->setHidden(false);
                    ++matches;
                    // One hit is enough. Going on would count an icon once per matching tag and
                    // make the grid too tall.
                    break;
                }
            }
        }
        allMatches += matches;
        if (matches > 0) {
            fitGrid(grid, matches, header->width());
            grid->show();
            header->show();
        } else {
            grid->hide();
            header->hide();
        }
        // The arrow follows what the search did to the grid, since no click was involved.
        header->onChlicked(!grid->isHidden());
    }
    updateContainerHeight();
    // Without any pack the library says so already.
    noMatch->showWhen(!iconGrids.isEmpty() && allMatches == 0,
                      LanguageUtilities::instance()->getTranslation(QStringLiteral("IconSearchFailureWarning"),
                                                                    QStringLiteral(
                                                                        "您正在使用搜索\n没有找到匹配的图标")));
    freshSearch = false;
}

// Undoes a search: every icon is shown again, each grid gets its full height back and returns to
// the state saved when the search began. Setting freshSearch at the end lets the next search save
// the states anew.
void KXIconLibrary::onCancelSearch()
{
    QMutexLocker locker(&lock);
    searching = false;
    for (int i = 0; i < iconGrids.size(); ++i) {
        KXIconListWidget *grid = iconGrids.at(i);
        KXIconLibraryCategory *header = categories.at(i);
        for (QListWidgetItem *item : grid->getItemsList())
            item->setHidden(false);
        fitGrid(grid, int(grid->getItemsList().size()), header->width());
        if (grid->isVisibleBefaultSearch())
            grid->show();
        else
            grid->hide();
        header->onChlicked(!grid->isHidden());
        header->show();
    }
    updateContainerHeight();
    noMatch->hide();
    freshSearch = true;
}

// Reached when a grid's user has confirmed the removal. The grid is found through sender(), so a
// direct call returns at once.
void KXIconLibrary::uninstallIconPack()
{
    QMutexLocker locker(&lock);
    auto *grid = qobject_cast<KXIconListWidget *>(sender());
    if (!grid)
        return;
    const int index = int(iconGrids.indexOf(grid));
    if (index >= 0) {
        // Sent while the grid is still listed and before this method deletes the pack's files.
        emit sigUninstallIconLibrary(QStringLiteral("icons"), grid->getIconPackFileName());
        iconGrids.removeAt(index);
        KXIconLibraryCategory *header = categories.takeAt(index);
        grid->hide();
        header->hide();
        // The grid is the sender and its own handler is still running further up the call stack,
        // so it must outlive this method. That also keeps it valid for the uninstall call below,
        // which removes the files.
        grid->deleteLater();
        header->deleteLater();
    }
    grid->uninstallThisIconPack();
    updateContainerHeight();
}

// A pack is identified by file name and folder together, so a built-in and an installed pack of
// the same name stay distinct. Separators are converted on both sides to keep mixed slashes from
// hiding a match.
int KXIconLibrary::indexOf(const QString &fileName, const QString &folderPath) const
{
    const QString folder = QDir::toNativeSeparators(folderPath);
    for (int i = 0; i < iconGrids.size(); ++i) {
        if (iconGrids.at(i)->getIconPackFileName() == fileName
            && QDir::toNativeSeparators(iconGrids.at(i)->getIconPackFilePath()) == folder)
            return i;
    }
    return -1;
}

// Rebuilds the grid from the files on disk and puts it at the old one's index and layout position,
// keeping the header. The section ends up collapsed. A pack that is not listed is left alone.
void KXIconLibrary::requestUpadteIconPack(const QString &fileName, const QString &folderPath)
{
    QMutexLocker locker(&lock);
    const int index = indexOf(fileName, folderPath);
    if (index >= 0) {
        auto *grid = new KXIconListWidget(this);
        grid->initIconListWidget(fileName, folderPath);
        grid->setIsPrivateIconPack(false);
        grid->hide();
        connectGrid(grid);
        KXIconListWidget *old = iconGrids.at(index);
        iconGrids.replace(index, grid);
        // replaceWidget hands back the layout item of the old widget, and the caller owns it. The
        // old grid itself is not deleted by this and is released below.
        delete containerLayout->replaceWidget(old, grid);
        old->hide();
        old->deleteLater();
        KXIconLibraryCategory *header = categories.at(index);
        refreshHeader(header, grid);
        header->onChlicked(false);
    }
    updateContainerHeight();
}

// Removes a pack named by the caller, without a question and without emitting
// sigUninstallIconLibrary, unlike the path that starts from the grid's menu.
void KXIconLibrary::requestUninstallIconPack(const QString &fileName, const QString &folderPath)
{
    QMutexLocker locker(&lock);
    const int index = indexOf(fileName, folderPath);
    if (index >= 0) {
        KXIconListWidget *grid = iconGrids.takeAt(index);
        grid->uninstallThisIconPack();
        grid->hide();
        grid->deleteLater();
        KXIconLibraryCategory *header = categories.takeAt(index);
        header->hide();
        header->deleteLater();
    }
    updateContainerHeight();
}

void KXIconLibrary::installIconPackFromFile()
{
    const QString path = UiPrompts::getOpenFileName(
        this, LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件")),
        QString(), QStringLiteral("*.zip *.7z *.kxIconPack *.takivicon"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        installIconPack(path);
}

void KXIconLibrary::installIconPack(const QString &archivePath)
{
    packInstaller->install(archivePath);
}

void KXIconLibrary::closeEvent(QCloseEvent *event)
{
    emit sigReleaseIconLibrary();
    QWidget::closeEvent(event);
}

void KXIconLibrary::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass does not paint a style sheet background by itself; drawing PE_Widget
    // through the style makes the rules of the window's sheet appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
