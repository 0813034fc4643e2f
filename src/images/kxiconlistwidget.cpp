/*
 * Shows the icons of one pack as a grid and decodes their pictures on a worker thread.
 * Initialising reads the pack's data and creates items that carry path, name and tags but no
 * picture; the first show() starts the loader, which sends each decoded image back to the GUI
 * thread. The loader must be stopped before the grid is destroyed or the pack's files are deleted.
 * Choosing an icon and confirming an uninstall are only reported through signals, and the owner of
 * the grid acts on them.
 */
#include "images/kxiconlistwidget.h"

#include "common/custommessagebox.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_files.h"

#include <QCursor>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {

// The key is plain Latin-1, while the default text may hold Chinese characters and is therefore
// read as UTF-8.
QString translated(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Icons are small; a pack file claiming a huge picture is not decoded.
constexpr int kMaxIconSide = 4096;

} // namespace

IconLoaderThread::IconLoaderThread(QObject *parent)
    : QThread(parent)
{
}

// Copies the paths out of the items before the thread starts. Items belong to the GUI thread, so
// run() reads only these copies and passes the item pointers along without following them. Call it
// before start(), as the list has no lock.
void IconLoaderThread::setItems(const QList<QListWidgetItem *> &items)
{
    work.clear();
    for (QListWidgetItem *item : items)
        work.append({item, item->data(Qt::UserRole).toString()});
}

void IconLoaderThread::run()
{
    for (const auto &entry : std::as_const(work)) {
        // Interruption is noticed only between steps, before and after a decode. Whoever waits for
        // the thread may therefore wait for one picture to finish, but not for the rest of the
        // pack.
        if (isInterruptionRequested())
            return;
        QImageReader reader(entry.second);
        QImage picture;
        const QSize size = reader.size();
        // The size is asked for before decoding. A picture of 5000 by 100 exceeds the limit on one
        // side, so it is not read and a null image is emitted for its item.
        if (!size.isValid() || (size.width() <= kMaxIconSide && size.height() <= kMaxIconSide))
            picture = reader.read();
        if (isInterruptionRequested())
            return;
        emit iconLoaded(entry.first, picture);
    }
}

KXIconListWidget::KXIconListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(60, 60));
    setSpacing(0);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither bar is ever shown: the library gives the grid the full height of its rows and
    // scrolls the whole column of packs instead.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(38, 38, 38));
    colours.setColor(QPalette::Text, QColor(230, 230, 230));
    colours.setColor(QPalette::AlternateBase, QColor(38, 38, 38));
    setPalette(colours);
    setAlternatingRowColors(true);
    setStyleSheet(QStringLiteral(
        "QListWidget { color: rgb(230, 230, 230); background-color: rgb(41, 41, 41); border: none; padding: 0px; }"
        "QScrollBar:vertical { max-width: 10px; min-height: 30px; color: rgb(230, 230, 230); "
        "background-color: rgb(41, 41, 41); }"
        "QScrollBar::handle:vertical { background-color: rgb(80, 80, 80); border-radius: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background-color: rgb(80, 80, 80); }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background-color: rgb(41, 41, 41); }"));
}

// The loader is a child object of the grid, and destroying a QThread that is still running aborts
// the program, so it has to end before the base class deletes the children.
KXIconListWidget::~KXIconListWidget()
{
    stopLoader();
}

// Blocks until the thread has ended. Images it emitted earlier may still be queued and arrive
// afterwards, which onIconLoaded has to allow for.
void KXIconListWidget::stopLoader()
{
    if (loaderThread && loaderThread->isRunning()) {
        loaderThread->requestInterruption();
        loaderThread->wait();
    }
}

// Meant to run once on a new grid. Nothing is cleared first, so a second call would add its icons
// to the existing ones; the library builds a fresh grid for an update.
void KXIconListWidget::initIconListWidget(const QString &name, const QString &folder)
{
    fileName = name;
    filePath = folder;
    absolutePath = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    manifest = Utilities::getManifestJsonData(absolutePath);
    icons = Utilities::getIconsJsonData(absolutePath);
    const QString iconsFolder = QDir::toNativeSeparators(absolutePath + QStringLiteral("/icons/"));
    for (const QJsonValue &value : std::as_const(icons)) {
        const QJsonObject icon = value.toObject();
        const QString path = icon.value(QLatin1String("path")).toString();
        // The path is cleaned before the check, so "a/../b.png" is judged as "b.png". Entries that
        // are not objects yield an empty path and are skipped too.
        const QString imageFile = QDir::cleanPath(iconsFolder + path);
        // A pack names files of its own; a path leading out of it is left out.
        if (path.isEmpty() || !Utilities::isPathInsideFolder(imageFile, absolutePath))
            continue;
        auto *item = new QListWidgetItem;
        // These roles are shared with other code: UserRole holds the file that is loaded and
        // reported on a click, the next one the name and the one after it the tags that the
        // library searches.
        item->setData(Qt::UserRole, QDir::toNativeSeparators(imageFile));
        item->setData(Qt::UserRole + 1, icon.value(QLatin1String("name")).toString());
        item->setData(Qt::UserRole + 2, icon.value(QLatin1String("tags")).toArray());
        // The cell size must agree with the 66 and 67 in the library's fitGrid, which computes the
        // grid's height from them.
        item->setData(Qt::SizeHintRole, QSize(66, 67));
        addItem(item);
        items.append(item);
    }
}

QList<QListWidgetItem *> KXIconListWidget::getItemsList() const
{
    return items;
}
void KXIconListWidget::setIsPrivateIconPack(bool value)
{
    privatePack = value;
}
bool KXIconListWidget::isPrivateIconPack() const
{
    return privatePack;
}
void KXIconListWidget::setIsVisibleBefaultSearch(bool visible)
{
    visibleBeforeSearch = visible;
}
bool KXIconListWidget::isVisibleBefaultSearch() const
{
    return visibleBeforeSearch;
}
QString KXIconListWidget::getIconPackFileName() const
{
    return fileName;
}
QString KXIconListWidget::getIconPackFilePath() const
{
    return filePath;
}
QString KXIconListWidget::getIconPackAbsolutePath() const
{
    return absolutePath;
}
QJsonArray KXIconListWidget::getIconPackIcons() const
{
    return icons;
}
QJsonObject KXIconListWidget::getIconPackManifest() const
{
    return manifest;
}
QString KXIconListWidget::getIconPackName() const
{
    return manifest.value(QLatin1String("Name")).toString();
}
QString KXIconListWidget::getIconPackVersion() const
{
    return manifest.value(QLatin1String("Version")).toString();
}
QString KXIconListWidget::getIconPackDescription() const
{
    return manifest.value(QLatin1String("Description")).toString();
}
QString KXIconListWidget::getIconPackAuthor() const
{
    return manifest.value(QLatin1String("Author")).toString();
}
QString KXIconListWidget::getIconPackURL() const
{
    return manifest.value(QLatin1String("URL")).toString();
}
QString KXIconListWidget::getIconPackIcon() const
{
    return manifest.value(QLatin1String("Icon")).toString();
}
QString KXIconListWidget::getIconPackLicense() const
{
    return manifest.value(QLatin1String("License")).toString();
}

// Deletes the pack's folder from disk but leaves the widget in place, so the caller has to remove
// it from the window. It returns false without touching anything for a private pack or a grid that
// was never initialised, where the path is empty.
bool KXIconListWidget::uninstallThisIconPack()
{
    if (absolutePath.isEmpty() || privatePack)
        return false;
    // The loader reads the pack's files; it stops before they go.
    stopLoader();
    return Utilities::deleteFileOrFolder(absolutePath);
}

// Hides QWidget::show, which is not virtual, so loading starts only when the call goes through
// this class. Collapsed packs cost no decoding until they are first opened.
void KXIconListWidget::show()
{
    if (!loaderStartedFlag.load() && !items.isEmpty()) {
        // Set once and not reset here, so closing and reopening a section keeps the pictures
        // already loaded and starts no second thread.
        loaderStartedFlag.store(true);
        auto *thread = new IconLoaderThread(this);
        thread->setItems(items);
        connect(thread, &IconLoaderThread::iconLoaded, this, &KXIconListWidget::onIconLoaded);
        // Forgotten on the GUI thread, where the grid reads the pointer.
        connect(thread, &QThread::finished, this, [this, thread] {
            // The comparison makes sure that only the pointer to this very thread is cleared.
            if (loaderThread == thread)
                loaderThread = nullptr;
            thread->deleteLater();
        });
        loaderThread = thread;
        thread->start(QThread::InheritPriority);
    }
    QListWidget::show();
}

// Runs on the GUI thread, where a QPixmap may be created from the worker's QImage. The pointer is
// first looked up in the list by value, so an item that is no longer known is rejected before
// anything is read from it.
void KXIconListWidget::onIconLoaded(QListWidgetItem *item, const QImage &picture)
{
    if (!item || !items.contains(item) || this->item(row(item)) != item)
        return;
    item->setData(Qt::DecorationRole, QIcon(QPixmap::fromImage(picture)));
}

void KXIconListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (!privatePack) {
            // Set before the menu opens, so the next left press is used up by the branch below and
            // does not choose an icon.
            menuJustClosed = true;
            showMenu(QCursor::pos());
        }
        // The press is not passed to QListWidget, so a right click leaves the selection as it is.
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (menuJustClosed) {
            menuJustClosed = false;
            event->ignore();
            return;
        }
        // The icon is reported on the press, not on the release. A press between items finds none
        // and emits nothing.
        if (QListWidgetItem *item = itemAt(event->position().toPoint()))
            emit sigSelectIcon(item->data(Qt::UserRole).toString(), true);
    }
    QListWidget::mousePressEvent(event);
}

void KXIconListWidget::showMenu(const QPoint &globalPosition)
{
    // The menu has no parent and is deleted by hand at the end. The actions and the label are its
    // children and go with it.
    auto *menu = new QMenu;
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
        "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }"
        "QMenu::item:selected { background-color: rgb(0, 120, 255); }"
        "QMenu QLabel { color: rgb(120, 120, 120); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));
    auto *title = new QWidgetAction(menu);
    const QString heading = getIconPackName() + QLatin1Char(' ') + getIconPackVersion();
    title->setText(heading);
    title->setDefaultWidget(new QLabel(heading, menu));
    // The heading, such as "Name 1.0", is only a caption; disabled, it cannot be triggered.
    title->setEnabled(false);
    menu->addAction(title);
    auto *uninstall = new QAction(translated("Uninstall", "卸载..."), menu);
    connect(uninstall, &QAction::triggered, this, &KXIconListWidget::uninstallThisIconLibraryTriggered);
    menu->addAction(uninstall);
    UiPrompts::execMenu(menu, globalPosition);
    delete menu;
}

void KXIconListWidget::uninstallThisIconLibraryTriggered()
{
    const QMessageBox::StandardButton answer = CustomMessageBox::showWarning(
        LanguageUtilities::instance(), nullptr, translated("UninstallIconLibrary", "卸载图标库"),
        translated("UninstallIconLibraryInfo", "确定要卸载图标库“%1”？").arg(getIconPackName()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
    // Any answer other than Ok, including closing the box, keeps the pack. The grid does not
    // delete itself here: the library's slot takes it out of its lists and then calls
    // uninstallThisIconPack.
    if (answer == QMessageBox::Ok)
        emit sigUninstallIconPack();
}
