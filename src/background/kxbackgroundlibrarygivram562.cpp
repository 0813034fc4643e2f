/*
 * Fills a window with two groups of thumbnails, files found on disk and backgrounds offered by
 * plugins, and reports the one the user applies. Plugin entries gather in a static list shared
 * between windows; each window copies them while it is built and drops those whose folder is gone.
 * File thumbnails arrive through the callback of a queue instead. Mouse presses go through one
 * event filter that keeps the current selection, and both buttons act on that selection. A label
 * that is a key in the window's hash is a plugin background; otherwise it is a file.
 */
#include "background/kxbackgroundlibrarygivram562.h"

#include "background/libraryframe.h"
#include "background/librarysection.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "common/custommessagebox.h"
#include "plugin/kxpluginmanager.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

QList<InteractivePluginActionBackgroundData> KXBackgroundLibraryGivram562::InteractivePluginActionList;

namespace {

// Duplicate detection, the check on disk and the uninstall all build the path here, so they agree
// on what one plugin's folder is.
QString pluginFolder(const InteractivePluginActionBackgroundData &entry)
{
    return QDir::toNativeSeparators(entry.pluginsFolderPath + QLatin1Char('/') + entry.pluginFolderName);
}

// The initializer runs during static initialization, which registers the type before a queued
// connection has to carry it as a signal argument.
const bool registered = [] {
    qRegisterMetaType<InteractivePluginActionBackgroundData>();
    return true;
}();

} // namespace

void KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(const QJsonObject &manifest,
                                                                            const QString &pluginsFolderPath,
                                                                            const QString &pluginFolderName)
{
    const QJsonArray actions = manifest.value(QLatin1String("Actions")).toArray();
    const QString pluginName = manifest.value(QLatin1String("Name")).toString();
    // Depends on the plugin folder alone, so one lookup serves all actions of the manifest.
    const QString languageFile = Utilities::getTranslatedFilePath(KXCoreConfiguration::getSoftwareUUID(),
                                                                  pluginsFolderPath, pluginFolderName);
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        const QString name = action.value(QLatin1String("Name")).toString();
        const QJsonArray states = action.value(QLatin1String("States")).toArray();
        // A missing or mistyped value reads as an empty string or array in QJsonObject, so
        // malformed actions are skipped here as well.
        if (name.isEmpty() || states.isEmpty())
            continue;
        InteractivePluginActionBackgroundData entry;
        entry.iconPath = QDir::toNativeSeparators(pluginsFolderPath + QLatin1Char('/') + pluginFolderName
                                                  + QLatin1Char('/') + action.value(QLatin1String("Icon")).toString());
        entry.actionName = Utilities::getActionTranslatedText(languageFile,
                                                              action.value(QLatin1String("UUID")).toString(),
                                                              QStringLiteral("Name"));
        // Without a translation the manifest's own name is shown, so an entry always has a
        // non-empty name.
        if (entry.actionName.isEmpty())
            entry.actionName = name;
        entry.actionObject = action;
        entry.manifestObject = manifest;
        entry.pluginsFolderPath = pluginsFolderPath;
        entry.pluginFolderName = pluginFolderName;
        entry.pluginName = pluginName;
        // A plugin told again (installed anew, or listed once more) replaces its entries.
        const QString uuid = action.value(QLatin1String("UUID")).toString();
        // Folder and UUID must both match, so the same UUID in another folder stays listed. The
        // new entry goes to the end: with A and B listed, adding A again gives B, A.
        InteractivePluginActionList.erase(
            std::remove_if(InteractivePluginActionList.begin(), InteractivePluginActionList.end(),
                           [&](const InteractivePluginActionBackgroundData &listed) {
                               return pluginFolder(listed) == pluginFolder(entry)
                                      && listed.actionObject.value(QLatin1String("UUID")).toString() == uuid;
                           }),
            InteractivePluginActionList.end());
        InteractivePluginActionList.append(entry);
    }
}

KXBackgroundLibraryGivram562::KXBackgroundLibraryGivram562(QWidget *parent, int mode)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    LibraryFrame::setUpWindow(this);
    // Must come before the folders are listed below, because listFolder() searches with the
    // filters set here.
    setMode(mode);

    apply = LibraryFrame::makeButton(this, QStringLiteral("Apply"), QStringLiteral("应用"));
    remove = LibraryFrame::makeButton(this, QStringLiteral("Delete"), QStringLiteral("删除"));
    connect(apply, &QPushButton::clicked, this, &KXBackgroundLibraryGivram562::onApply);
    connect(remove, &QPushButton::clicked, this, &KXBackgroundLibraryGivram562::onDelete);
    QHBoxLayout *bottom = LibraryFrame::buttonRow(remove);
    bottom->addWidget(apply);

    content = new QWidget(this);
    content->installEventFilter(this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    dynamicSection = new LibrarySection(
        content, language->getTranslation(QStringLiteral("DynamicBackground"), QStringLiteral("动态背景")), this);
    interactiveSection = new LibrarySection(
        content, language->getTranslation(QStringLiteral("InteractiveBackground"), QStringLiteral("交互背景")), this);
    contentColumn->addWidget(dynamicSection->header);
    contentColumn->addWidget(dynamicSection->body);
    contentColumn->addWidget(interactiveSection->header);
    contentColumn->addWidget(interactiveSection->body);
    contentColumn->addStretch();
    // These three calls need both sections to exist. Built-in files are queued before the user's
    // own, and both end up in the dynamic section.
    initLocalIconsWidget();
    initCustomIconsWidget();
    initInteractivePlugin();

    LibraryFrame::stack(this, LibraryFrame::makeScroll(this, content), bottom);
    setStyleSheet(libraryWindowStyle());
}

// Changes the title and the filters for later listings; thumbnails already shown stay. A mode
// other than 0 or 1 leaves both as they were, which for a new window means *.mp4.
void KXBackgroundLibraryGivram562::setMode(int mode)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (mode == 0) {
        setWindowTitle(
            language->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QStringLiteral("视频背景库")));
        filters = QStringList{QStringLiteral("*.mp4")};
    } else if (mode == 1) {
        setWindowTitle(language->getTranslation(QStringLiteral("MotionEffectsLib"), QStringLiteral("动效库")));
        filters = QStringList{QStringLiteral("*.gif")};
    }
}

void KXBackgroundLibraryGivram562::initLocalIconsWidget()
{
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibraryGivram562::initCustomIconsWidget()
{
    listFolder(LibraryFrame::userFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibraryGivram562::listFolder(const QString &folder)
{
    const QStringList paths = LibraryFrame::listFolder(folder, filters);
    if (paths.isEmpty())
        return;
    // The queue is created at the first folder that has matching files and reused for the next.
    // With no files at all it stays null, which thumbnailsLoaded() counts as loaded.
    if (!thumbnails) {
        thumbnails = new LibraryFrame::ThumbnailQueue(this, [this](const LibraryFrame::Thumbnail &thumbnail) {
            // A file that yields no frame gets no thumbnail, so it cannot be selected or deleted
            // here.
            if (!thumbnail.frame.isNull())
                dynamicSection->add(LibraryFrame::makeThumbnail(dynamicSection->body, thumbnail.path, thumbnail.frame,
                                                                LibrarySection::thumbnail, 0.9, 2),
                                    width());
        });
    }
    thumbnails->add(paths);
}

void KXBackgroundLibraryGivram562::initInteractivePlugin()
{
    // The index moves on only when an entry is kept. With three entries and the second one's
    // folder gone, removeAt(1) slides the third to index 1, where the next pass handles it.
    for (int i = 0; i < InteractivePluginActionList.size();) {
        const InteractivePluginActionBackgroundData entry = InteractivePluginActionList.at(i);
        if (!QDir(pluginFolder(entry)).exists()) {
            InteractivePluginActionList.removeAt(i);
            continue;
        }
        auto *label = new QLabel(interactiveSection->body);
        // Plugin entries carry their icon path under the same property that file thumbnails use
        // for the video path, so onApply() reads both alike.
        label->setProperty("videoPath", entry.iconPath);
        label->setFixedSize(LibrarySection::thumbnail);
        label->setStyleSheet(LibraryFrame::unselectedStyle(2));
        QPixmap icon;
        // If the icon cannot be loaded the label stays without a picture, but it can still be
        // selected.
        if (icon.load(entry.iconPath))
            label->setPixmap(icon.scaled(LibrarySection::thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        label->setAlignment(Qt::AlignCenter);
        // Being a key in this hash is what marks a label as interactive in onApply() and
        // onDelete().
        entries.insert(label, entry);
        interactiveSection->add(label, width());
        ++i;
    }
}

QList<QLabel *> KXBackgroundLibraryGivram562::dynamicLabels() const
{
    return dynamicSection->labels;
}

QList<QLabel *> KXBackgroundLibraryGivram562::interactiveLabels() const
{
    return interactiveSection->labels;
}

QList<QLabel *> KXBackgroundLibraryGivram562::getAllLabel() const
{
    return dynamicSection->labels + interactiveSection->labels;
}

void KXBackgroundLibraryGivram562::rearrangeLabels()
{
    dynamicSection->rearrange(width());
}

void KXBackgroundLibraryGivram562::rearrangeInteractiveLabels()
{
    interactiveSection->rearrange(width());
}

void KXBackgroundLibraryGivram562::clearSelection()
{
    selected = nullptr;
    LibraryFrame::highlight(getAllLabel(), nullptr, 2);
}

// A press on the empty background clears the selection and a press on a thumbnail selects it; both
// are consumed. Other events go on to QWidget.
bool KXBackgroundLibraryGivram562::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == content || watched == dynamicSection->body || watched == interactiveSection->body) {
            clearSelection();
            return true;
        }
        if (QLabel *label = LibraryFrame::pressedThumbnail(watched, event, getAllLabel())) {
            selected = label;
            LibraryFrame::highlight(getAllLabel(), label, 2);
            // The result is kept because onDelete() checks it again before it removes anything.
            deletable = LibraryFrame::markDeletable(remove, label);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXBackgroundLibraryGivram562::onApply()
{
    if (!selected)
        return;
    // The second argument tells the receiver which kind was chosen: 1 comes with the plugin's
    // entry, 0 with a default-constructed one that holds no data.
    if (entries.contains(selected.data()))
        emit sigSelectVideoPath(selected->property("videoPath").toString(), 1, entries.value(selected.data()));
    else
        emit sigSelectVideoPath(selected->property("videoPath").toString(), 0, InteractivePluginActionBackgroundData());
    close();
}

void KXBackgroundLibraryGivram562::onDelete()
{
    if (!selected || !deletable)
        return;
    QLabel *label = selected;
    // Rebuilds the whole interactive section, even after a cancelled uninstall, when the same
    // entries return under new labels with nothing selected. The hash keys are label pointers, so
    // it is emptied together with the section. Actions of one plugin share a folder, so once that
    // is gone initInteractivePlugin() drops them all.
    if (entries.contains(label)) {
        uninstallThisIconLibraryTriggered(label);
        clearSelection();
        entries.clear();
        interactiveSection->clear();
        initInteractivePlugin();
        rearrangeInteractiveLabels();
        return;
    }
    if (!LibraryFrame::confirmDelete(this))
        return;
    Utilities::deleteFile(label->property("videoPath").toString());
    dynamicSection->labels.removeAll(label);
    // The label is destroyed later, from the event loop. It leaves the section's list first, so
    // getAllLabel() no longer returns it in the meantime.
    label->deleteLater();
    // The QPointer would clear itself only when the label is really destroyed; resetting it now
    // makes another press of the delete button do nothing.
    selected = nullptr;
}

void KXBackgroundLibraryGivram562::uninstallThisIconLibraryTriggered(QLabel *label)
{
    if (!entries.contains(label))
        return;
    const InteractivePluginActionBackgroundData entry = entries.value(label);
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString title = language->getTranslation(QStringLiteral("UninstallTitle"), QStringLiteral("卸载插件"));
    const QString text = language
                             ->getTranslation(QStringLiteral("UninstallInfo"), QStringLiteral("确定要卸载插件“%1”？"))
                             .arg(entry.pluginName);
    // Any answer but Ok, closing the box included, leaves the plugin installed.
    if (CustomMessageBox::showWarning(language, nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    // The plugin manager is called while the folder is still on disk; the files are removed
    // afterwards.
    KXPluginManager::instance()->onUninstallPlugin(entry.pluginFolderName, entry.pluginsFolderPath);
    // The folder comes from stored plugin data: removed only when it lies inside the
    // application's own data.
    Utilities::deleteStoredPath(pluginFolder(entry), Utilities::getAppDataLocation());
}

void KXBackgroundLibraryGivram562::paintEvent(QPaintEvent *event)
{
    LibraryFrame::paintBackground(this);
    QWidget::paintEvent(event);
}
