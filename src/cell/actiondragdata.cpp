/*
 * Carries an action through drag and drop in two shapes, and turns an action into a package file
 * and back. A catalogue drag keeps its entry in dynamic properties of the QMimeData and is read
 * back under the same keys; a cell drag offers a file URL and leads back to its cell through the
 * parent of the data. The running drag sits in one slot that RunningCellDrag fills and cellGoing
 * consults. ActionPackage::build fills a work folder and zips it; ActionPackage::read unpacks such
 * a file and hands the folder over once the manifest has been accepted.
 */
#include "cell/actiondragdata.h"

#include "common/actionkindnames.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "kxlibrary/zipmanager.h"
#include "common/languageutilities.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtDebug>

namespace ActionDragData {

QMimeData *createCatalogueMimeData(const CatalogueEntry &entry)
{
    auto *mimeData = new QMimeData;
    mimeData->setObjectName(QLatin1String(CatalogueObjectName));
    mimeData->setProperty(ActionDataProperty, QVariant::fromValue(entry.action));
    mimeData->setProperty(PluginDataProperty, QVariant::fromValue(entry.manifest));
    mimeData->setProperty(PluginDirPathProperty, QDir::toNativeSeparators(entry.pluginsRoot));
    mimeData->setProperty(PluginNameProperty, entry.pluginName);
    return mimeData;
}

bool isCatalogueDrag(const QMimeData *mimeData)
{
    return mimeData && mimeData->objectName() == QLatin1String(CatalogueObjectName);
}

CatalogueEntry readCatalogueDrag(const QMimeData *mimeData)
{
    CatalogueEntry entry;
    if (!isCatalogueDrag(mimeData))
        return entry;
    entry.action = mimeData->property(ActionDataProperty).toJsonObject();
    entry.manifest = mimeData->property(PluginDataProperty).toJsonObject();
    entry.pluginsRoot = mimeData->property(PluginDirPathProperty).toString();
    entry.pluginName = mimeData->property(PluginNameProperty).toString();
    return entry;
}

ActionData catalogueActionData(const QMimeData *mimeData)
{
    // For data that is no catalogue drag the action is built from an empty object, so a caller
    // that must tell the two apart asks isCatalogueDrag first.
    return ActionData(readCatalogueDrag(mimeData).action);
}

QMimeData *createCellMimeData(QObject *sourceCell, const QString &resolvedTargetPath, const QString &packagePath)
{
    auto *mimeData = new QMimeData;
    // The parent is how cellDragSource finds the cell again. It also makes the data a child that
    // Qt deletes with the cell, which cellGoing undoes for a drag still running.
    mimeData->setParent(sourceCell);
    mimeData->setText(resolvedTargetPath.isEmpty() ? QString::fromLatin1(CellMarkerText) : resolvedTargetPath);
    mimeData->setUrls({QUrl::fromLocalFile(packagePath)});
    return mimeData;
}

QObject *cellDragSource(const QMimeData *mimeData)
{
    if (!mimeData || isCatalogueDrag(mimeData))
        return nullptr;
    return mimeData->parent();
}

namespace {

// A QPointer, so it reads null by itself once the drag has been deleted. There is one slot: a
// second RunningCellDrag would replace the first, and its end would clear the slot for both.
QPointer<QDrag> &runningDrag()
{
    static QPointer<QDrag> drag;
    return drag;
}

} // namespace

RunningCellDrag::RunningCellDrag(QDrag *drag)
{
    runningDrag() = drag;
}

RunningCellDrag::~RunningCellDrag()
{
    runningDrag().clear();
}

// Has to be called while the cell still owns its children. Either link, the drag's source or the
// parent of its data, is enough to count the drag as this cell's; a drag of another cell goes on
// untouched.
void cellGoing(QObject *cell)
{
    QDrag *drag = runningDrag().data();
    if (!drag || !cell)
        return;
    QMimeData *data = drag->mimeData();
    if (drag->source() != cell && (!data || data->parent() != cell))
        return;
    // The drag owns its data and deletes it; the cell's children go now.
    if (data && data->parent() == cell)
        data->setParent(nullptr);
    // Comes after the data has been detached, so what the cancelled drag deletes is no longer on
    // the cell's list of children.
    QDrag::cancel();
}

} // namespace ActionDragData

namespace {

const QString folderActionUUID = ActionKinds::kProfileOpenChild;

bool isPasswordAction(const QString &uuid)
{
    return uuid == ActionKinds::kPassword || uuid == ActionKinds::kHardwarePassword;
}

} // namespace

ActionPackage::ActionPackage() = default;
ActionPackage::~ActionPackage() = default;

// The name "a/b" gives "a_b", then an underscore and the time stamp; ".." gives "__" in front of
// them, and an empty name leaves just the underscore and the stamp. The stamp has a resolution of
// one second.
QString ActionPackage::packageFileName(const QString &actionName, const QDateTime &when)
{
    QString name;
    for (const QChar c : actionName) {
        const bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c == QChar(0x7f);
        name.append(bad ? QLatin1Char('_') : c);
    }
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.fill(QLatin1Char('_'));
    return name + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".KXAction");
}

bool ActionPackage::isPlainImageName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString ActionPackage::workFolder() const
{
    return m_dir ? QDir::toNativeSeparators(m_dir->path() + QStringLiteral("/KXAction")) : QString();
}

bool ActionPackage::build(const ActionData &action, const QString &controller, const QString &currentProfileFolder,
                          const QString &mainProfileFolder, const QDateTime &when)
{
    // Cleared first, so that after a failed build packagePath() is empty instead of naming an
    // earlier package.
    m_packagePath.clear();
    ActionData record = action;
    record.Controller = controller;
    if (isPasswordAction(record.UUID))
        record.Settings.remove(QStringLiteral("pastedText"));
    const QJsonObject object = Utilities::getActionDataObject(record);

    QStringList imageNames;
    for (const QJsonValue &state : record.States)
        imageNames.append(state.toObject().value(QLatin1String("Image")).toString());

    // Replacing the pointer deletes the folder of an earlier build together with its package, so a
    // path handed out before stops being valid here.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建临时目录:"), QStringLiteral("Could not create a temporary folder:"))
                              << m_dir->errorString();

    const QString work = workFolder();
    if (!QDir().mkpath(work)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建 tempPath 目录:"), QStringLiteral("Could not create the tempPath folder:"))
                              << work;
        // Dropping the folder removes whatever was written so far and makes workFolder() return an
        // empty string.
        m_dir.reset();
        return false;
    }

    QFile manifest(QDir::toNativeSeparators(work + QStringLiteral("/manifest.json")));
    if (!manifest.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建JSON文件:"), QStringLiteral("Could not create the JSON file:"))
                             << manifest.errorString();
    } else {
        manifest.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
        manifest.close();
    }

    const QString images = work + QStringLiteral("/Images");
    if (!QDir().mkpath(images)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法创建images目录:"), QStringLiteral("Could not create the images folder:"))
                              << images;
        m_dir.reset();
        return false;
    }
    for (const QString &name : qAsConst(imageNames)) {
        // State images come from profiles and manifests: only plain names inside "Images".
        if (!isPlainImageName(name) || currentProfileFolder.isEmpty())
            continue;
        const QString source = currentProfileFolder + QStringLiteral("/Images/") + name;
        if (QFileInfo(source).isFile())
            Utilities::copyFileToPath(source, images + QLatin1Char('/') + name, true);
    }

    if (record.UUID == folderActionUUID) {
        const QString profiles = work + QStringLiteral("/profiles");
        if (!QDir().mkpath(profiles)) {
            qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                QStringLiteral("无法创建profiles目录:"), QStringLiteral("Could not create the profiles folder:"))
                                  << profiles;
            m_dir.reset();
            return false;
        }
        // Without a child id nothing is copied: the whole "profiles" folder holds every page.
        const QString childId = record.Settings.value(QLatin1String("ProfileUUID")).toString();
        // The id comes from the settings and becomes part of two paths, so it must pass the same
        // test as an image name; "../x" would leave the folder on both sides.
        if (isPlainImageName(childId) && !mainProfileFolder.isEmpty()) {
            const QString child = mainProfileFolder + QStringLiteral("/profiles/") + childId;
            if (QFileInfo(child).isDir())
                Utilities::copyDirectoryFiles(child, profiles + QLatin1Char('/') + childId, true);
        }
    }

    // The archive lies beside the work folder, not in it, so that it is not packed into itself.
    const QString target = QDir::toNativeSeparators(m_dir->path() + QLatin1Char('/')
                                                    + packageFileName(record.Name, when));
    // Packed here and now: the drag that wants the file is started from a mouse handler, which
    // must not wait in an event loop of its own.
    QString message;
    const bool packed = ZipManager::packNow(target, work, &message);
    // A packer that reports success without leaving a file counts as a failure too. m_packagePath
    // stays empty then, while the temporary folder lives on with this object.
    if (!packed || !QFileInfo(target).isFile()) {
        qCritical().noquote() << QStringLiteral("Action package not written:") << target << message;
        return false;
    }
    m_packagePath = target;
    return true;
}

// The three outputs are written after the last check, so a refused file leaves them as they were.
// Until then the temporary folder has a local owner, and each early return removes it with all
// that was unpacked.
bool ActionPackage::read(const QString &packageFile, ActionData *action, std::unique_ptr<QTemporaryDir> *unpackedFolder,
                         QString *actionFolder)
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid() || !QFileInfo(packageFile).isFile())
        return false;
    const QString target = dir->path() + QStringLiteral("/unpacked");
    QString message;
    if (!ZipManager::unpackNow(packageFile, target, &message)) {
        qWarning().noquote() << QStringLiteral("Action package refused:") << packageFile << message;
        return false;
    }
    // Entries at the top as written; a single top folder as other packers make it.
    QString folder = target;
    if (!QFileInfo::exists(folder + QStringLiteral("/manifest.json"))) {
        // Hidden entries are counted, so a stray dot file beside the top folder makes two entries
        // and the package is refused.
        const QStringList entries = QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (entries.size() != 1 || !QFileInfo(target + QLatin1Char('/') + entries.first()).isDir())
            return false;
        folder = target + QLatin1Char('/') + entries.first();
    }
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    if (!manifest.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(manifest.readAll());
    if (!document.isObject() || document.object().isEmpty())
        return false;
    if (action)
        *action = Utilities::QJsonObjectToActionData(document.object());
    if (actionFolder)
        *actionFolder = QDir::toNativeSeparators(folder);
    // Without unpackedFolder the folder is deleted when this function returns, so a caller that
    // wants to use *actionFolder has to take both.
    if (unpackedFolder)
        *unpackedFolder = std::move(dir);
    return true;
}
