#include "keyboard/yiflan8prowebwidget.h"

#include "cefview/qcefsetting.h"
#include "cefview/qtcefviewwidget.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "common/utilities_safewrite.h"
#include "edition/kxcoreconfiguration.h"
#include "keyboard/keyboardbundletransfer.h"
#include "kxlibrary/zipmanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

namespace {

QString &installationOverride()
{
    static QString folder;
    return folder;
}

} // namespace

std::optional<KeyboardWebSetting> KeyboardWebSetting::parse(const QString &request)
{
    const int colon = request.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString name = request.left(colon);
    const QString text = request.mid(colon + 1);
    KeyboardWebSetting setting;
    if (name == QLatin1String("layout")) {
        if (text != QLatin1String("windows") && text != QLatin1String("mac"))
            return std::nullopt;
        setting.kind = Kind::Layout;
        setting.value = text == QLatin1String("windows") ? 1 : 0;
        return setting;
    }
    struct Range
    {
        const char *name;
        Kind kind;
        int low;
        int high;
    };
    static const Range ranges[] = {
        {"light-level", Kind::LightLevel, 0, 5},
        {"light-speed", Kind::LightSpeed, 1, 7},
        {"light-mode", Kind::LightMode, 0, 9},
        {"style", Kind::Style, 1, 5},
    };
    for (const Range &range : ranges) {
        if (name != QLatin1String(range.name))
            continue;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < range.low || value > range.high || text != QString::number(value))
            return std::nullopt;
        setting.kind = range.kind;
        setting.value = value;
        return setting;
    }
    return std::nullopt;
}

KeyboardWebBundle::KeyboardWebBundle(QObject *parent)
    : QObject(parent)
{
}

QString KeyboardWebBundle::installationFolder()
{
    if (!installationOverride().isEmpty())
        return installationOverride();
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/keyboardWeb"))
        .absoluteFilePath();
}

void KeyboardWebBundle::setInstallationFolder(const QString &folder)
{
    installationOverride() = folder;
}

QString KeyboardWebBundle::workingFolder()
{
    return QFileInfo(Utilities::getAppDataLocation() + QStringLiteral("/keyboardWeb")).absoluteFilePath();
}

QString KeyboardWebBundle::pageFolder()
{
    return workingFolder() + QStringLiteral("/page");
}

QString KeyboardWebBundle::pageFile()
{
    return pageFolder() + QStringLiteral("/index.html");
}

QString KeyboardWebBundle::versionFile()
{
    return pageFolder() + QStringLiteral("/version.json");
}

QString KeyboardWebBundle::updateFolder()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/update/"));
}

void KeyboardWebBundle::seed()
{
    Utilities::makeFoldersSafely(pageFolder());
    // Also when the program brings a newer page than the one in use: the page speaks with the
    // program it came with.
    if (!QFileInfo::exists(versionFile())
        || Utilities::haveNewVersion(localVersion(),
                                     versionIn(installationFolder() + QStringLiteral("/page/version.json"))))
        Utilities::copyDirectoryFiles(installationFolder(), workingFolder(), true);
}

QString KeyboardWebBundle::localVersion()
{
    return versionIn(versionFile());
}

QString KeyboardWebBundle::versionIn(const QString &versionFile)
{
    QFile file(versionFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("0.0.0");
    const QJsonValue version = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("version"));
    return version.isString() ? version.toString() : QStringLiteral("0.0.0");
}

void KeyboardWebBundle::checkForUpdate(const QString &documentAddress)
{
    const QString address = documentAddress.isEmpty() ? KXCoreConfiguration::getUpdateInformationUrl_Mac()
                                                      : documentAddress;
    if (address.isEmpty() || m_checking) {
        emit unchanged();
        return;
    }
    m_checking = true;
    KXServices::get<KeyboardBundleTransfer>().fetchDocument(address, this, [this](const QByteArray &document) {
        onDocument(document);
    });
}

void KeyboardWebBundle::onDocument(const QByteArray &document)
{
    const QJsonObject entry = QJsonDocument::fromJson(document).object().value(QStringLiteral("Yiflan8Web")).toObject();
    const QString remote = entry.value(QStringLiteral("Version")).toString();
    if (!Utilities::haveNewVersion(localVersion(), remote)) {
        m_checking = false;
        emit unchanged();
        return;
    }
    const QString url = entry.value(QStringLiteral("downloadURL")).toString();
    const QString fileName = QUrl(url).fileName();
    // Only a zip archive with a plain name: a name like "" or ".." would make the update folder
    // itself the target.
    if (!fileName.endsWith(QLatin1String(".zip")) || fileName.startsWith(QLatin1Char('.'))) {
        m_checking = false;
        emit failed(QStringLiteral("the announced bundle is no zip archive"));
        return;
    }
    Utilities::makeFoldersSafely(updateFolder());
    const QString target = QDir(updateFolder()).filePath(fileName);
    QFile::remove(target);
    auto downloaded = [this, target, remote](bool complete) {
        if (!complete) {
            m_checking = false;
            emit failed(QStringLiteral("the bundle could not be downloaded"));
            return;
        }
        install(target, remote);
    };
    KXServices::get<KeyboardBundleTransfer>().fetchFile(url, target, entry.value(QStringLiteral("sha256")).toString(),
                                                        this, downloaded);
}

void KeyboardWebBundle::install(const QString &archive, const QString &version)
{
    const QString staging =
        QDir(updateFolder()).filePath(QStringLiteral(".keyboardWeb-") + QUuid::createUuid().toString(QUuid::Id128));
    auto *zip = new ZipManager(ZipManager::UnPackLibrary, this);
    zip->set7zipLibraryFilePath(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so")));
    auto items = std::make_shared<QStringList>();
    connect(zip, &ZipManager::unPackageItems, this,
            [items](const QString &, const QStringList &names) { *items = names; });
    connect(zip, &ZipManager::unPackageError, this,
            [this, zip, staging](const QString &, const QString &, const QString &message) {
                zip->deleteLater();
                QDir(staging).removeRecursively();
                m_checking = false;
                emit failed(message);
            });
    connect(zip, &ZipManager::unPackageFinish, this,
            [this, zip, staging, items, version](const QString &, const QString &) {
                zip->deleteLater();
                m_checking = false;
                const QString top = items->size() == 1 ? items->first() : QString();
                const QString page = QDir(staging).filePath(top);
                if (top.isEmpty() || !QFileInfo(page + QStringLiteral("/index.html")).isFile()
                    || !QFileInfo(page + QStringLiteral("/version.json")).isFile()) {
                    QDir(staging).removeRecursively();
                    emit failed(QStringLiteral("the bundle holds no whole page"));
                    return;
                }
                // The old page goes only once the new one is in its place.
                const QString old = pageFolder() + QStringLiteral(".old");
                QDir(old).removeRecursively();
                Utilities::renameSafely(pageFolder(), old);
                if (!Utilities::renameSafely(page, pageFolder()).ok) {
                    Utilities::renameSafely(old, pageFolder());
                    QDir(staging).removeRecursively();
                    emit failed(QStringLiteral("the page could not be replaced"));
                    return;
                }
                QDir(old).removeRecursively();
                QDir(staging).removeRecursively();
                emit updated(version);
            });
    zip->unPackage(archive, staging, "utf-8", QString(), true);
}

// ---- The page ----------------------------------------------------------------------------------

namespace {

// Every text the page shows, by the name the page gives it; "%1" and "%2" are filled in there.
QJsonObject pageWords()
{
    const LanguageUtilities *language = LanguageUtilities::instance();
    QString tag = language->currentLanguage();
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return {
        {QStringLiteral("lang"), tag},
        {QStringLiteral("title"),
         language->getTranslation(QStringLiteral("KeyboardPageTitle"), QStringLiteral("键盘设置"))},
        {QStringLiteral("hint"),
         language->getTranslation(QStringLiteral("KeyboardPageHint"), QStringLiteral("更改会立即发送到键盘。"))},
        {QStringLiteral("lighting"),
         language->getTranslation(QStringLiteral("KeyboardPageLighting"), QStringLiteral("灯光"))},
        {QStringLiteral("light-level"),
         language->getTranslation(QStringLiteral("KeyboardPageBrightness"), QStringLiteral("亮度"))},
        {QStringLiteral("light-speed"),
         language->getTranslation(QStringLiteral("KeyboardPageSpeed"), QStringLiteral("速度"))},
        {QStringLiteral("light-mode"),
         language->getTranslation(QStringLiteral("KeyboardPageEffect"), QStringLiteral("灯效"))},
        {QStringLiteral("effect"),
         language->getTranslation(QStringLiteral("KeyboardPageEffectName"), QStringLiteral("灯效 %1"))},
        {QStringLiteral("layout"),
         language->getTranslation(QStringLiteral("KeyboardPageLayout"), QStringLiteral("布局"))},
        {QStringLiteral("style"),
         language->getTranslation(QStringLiteral("KeyboardPageKeycapStyle"), QStringLiteral("键帽样式"))},
        // The styles are the key-cap styles the skin page names.
        {QStringLiteral("styleName"),
         language->getTranslation(QStringLiteral("KeycapStyleName"), QStringLiteral("样式 %1"))},
        {QStringLiteral("ready"),
         language->getTranslation(QStringLiteral("KeyboardPageReady"), QStringLiteral("就绪"))},
        {QStringLiteral("sending"),
         language->getTranslation(QStringLiteral("KeyboardPageSending"), QStringLiteral("%1：正在发送 %2…"))},
        {QStringLiteral("set"), language->getTranslation(QStringLiteral("KeyboardPageSet"), QStringLiteral("%1：%2"))},
        {QStringLiteral("notChanged"),
         language->getTranslation(QStringLiteral("KeyboardPageNotChanged"), QStringLiteral("%1 未更改（%2）"))},
        {QStringLiteral("noAnswer"),
         language->getTranslation(QStringLiteral("KeyboardPageNoAnswer"), QStringLiteral("应用程序没有响应"))},
    };
}

} // namespace

bool Yiflan8proWebWidget::takePlaces(const QString &request)
{
    static const QLatin1String prefix("controls:");
    if (!request.startsWith(prefix))
        return false;
    QList<QRect> places;
    const QPoint origin = m_view ? m_view->geometry().topLeft() : QPoint();
    for (const QJsonValue &value : QJsonDocument::fromJson(request.mid(prefix.size()).toUtf8()).array()) {
        const QJsonArray place = value.toArray();
        if (place.size() == 4)
            places.append(QRect(place.at(0).toInt(), place.at(1).toInt(), place.at(2).toInt(), place.at(3).toInt())
                              .translated(origin));
    }
    m_heldPlaces = places;
    if (m_placesChanged)
        m_placesChanged();
    return true;
}

QString Yiflan8proWebWidget::answerQuery(const QString &request)
{
    if (request == QLatin1String("words"))
        return QString::fromUtf8(QJsonDocument(pageWords()).toJson(QJsonDocument::Compact));
    return request.toUpper();
}

Yiflan8proWebWidget::Yiflan8proWebWidget(QWidget *parent)
    : QWidget(parent)
    , m_bundle(new KeyboardWebBundle(this))
    , m_layout(new QVBoxLayout(this))
{
    setStyleSheet(QStringLiteral("  background-color: #232323;"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_bundle, &KeyboardWebBundle::updated, this, [this] {
        if (m_view)
            m_view->setUrl(QUrl::fromLocalFile(KeyboardWebBundle::pageFile()));
    });
    updateWebFile();
    init();
}

void Yiflan8proWebWidget::updateWebFile()
{
    m_bundle->seed();
    QTimer::singleShot(0, m_bundle, [bundle = m_bundle] { bundle->checkForUpdate(); });
}

void Yiflan8proWebWidget::init()
{
    QCefSetting setting;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    setting.setBackgroundColor(QColor(edition == QLatin1String("SKEGROV_DECK") ? QStringLiteral("#2c2d31")
                                      : edition == QLatin1String("Kvotot")     ? QStringLiteral("#000000")
                                                                               : QStringLiteral("#2D2D2D")));
    setting.setJavascript(true);
    setting.setJavascriptAccessClipboard(true);
    m_view = new QtCefViewWidget(QStringLiteral("file:///")
                                     + QFileInfo(KeyboardWebBundle::pageFile()).absoluteFilePath(),
                                 &setting, this);
    m_view->setMinimumHeight(175);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_layout->addWidget(m_view);
    connect(m_view, &QCefView::loadingStateChanged, this, [this](int, bool isLoading, bool, bool) {
        if (isLoading && m_view)
            m_view->setLoadStateChangedBeforeCefBrowserCreated(false);
    });
    connect(m_view, &QCefView::loadStart, this, [this] {
        if (m_view)
            m_view->setLoadStateChangedBeforeCefBrowserCreated(false);
        // Until the new page says where its controls lie, all of it counts.
        m_heldPlaces.reset();
        if (m_placesChanged)
            m_placesChanged();
    });
    connect(m_view, &QCefView::cefQueryRequest, this, [this](int, qint64, const QCefQuery &asked) {
        QCefQuery query = asked;
        query.setResponseResult(true, answerQuery(query.request()), 0);
        if (m_view)
            m_view->responseQCefQuery(query);
        if (takePlaces(asked.request()))
            return;
        // The page learns only that its request arrived; the keyboard takes the setting.
        if (const std::optional<KeyboardWebSetting> setting = KeyboardWebSetting::parse(asked.request());
            setting && m_settingHandler)
            m_settingHandler(*setting);
    });
    connect(m_view, &QCefView::loadError, this,
            [](int, qint64, bool, int errorCode, const QString &errorMsg, const QString &failedUrl) {
                qWarning() << "keyboard page: load error" << errorCode << errorMsg << failedUrl;
            });
}

void Yiflan8proWebWidget::hideWidget()
{
    hide();
}

void Yiflan8proWebWidget::show()
{
    QWidget::show();
}

void Yiflan8proWebWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
