#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/utilities_startup.h"
#include "edition/kxcoreconfiguration.h"
#include "settings/settingrules.h"
#include "system/desktopentry.h"
#include "common/kxsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString runInBackground = QStringLiteral("--RunInBackground");

// Quoting of one Exec argument of a desktop entry: inside double quotes the characters ", `, $
// and \ take a backslash; the value as a whole then doubles every backslash and every "%".
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// The line breaks a desktop entry value cannot hold.
QString entryValue(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

bool writeAutoLaunch(const QString &applicationName, bool background)
{
    const QString path = KXSetting::autoLaunchFilePath(applicationName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString exec = execArgument(QCoreApplication::applicationFilePath());
    if (background)
        exec += QLatin1Char(' ') + runInBackground;
    const QString content = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(entryValue(applicationName), exec);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.toUtf8()) < 0 || !file.commit()) {
        qWarning().noquote() << QStringLiteral("Failed to create autostart entry:") << path;
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    qInfo("App successfully set to auto launch at startup.");
    return true;
}

} // namespace

QString KXSetting::langNameToPathName(const QString &code)
{
    return SettingRules::langNameToPathName(code);
}

QString KXSetting::autoLaunchFilePath(const QString &applicationName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/com.")
           + applicationName + QStringLiteral(".desktop");
}

void KXSetting::setAppAutoLaunch(const QString &applicationName)
{
    writeAutoLaunch(applicationName, false);
}

void KXSetting::setAppAutoMinimize(const QString &applicationName)
{
    writeAutoLaunch(applicationName, true);
}

bool KXSetting::removeAppAutoLaunch(const QString &applicationName)
{
    const QString path = autoLaunchFilePath(applicationName);
    if (!QFileInfo::exists(path)) {
        qInfo().noquote() << QStringLiteral("Auto-launch entry does not exist:") << path;
        return false;
    }
    if (!QFile::remove(path)) {
        qWarning().noquote() << QStringLiteral("Failed to remove autostart entry:") << path;
        return false;
    }
    return true;
}

bool KXSetting::isAppAutoLaunchSet(const QString &applicationName)
{
    QFile file(autoLaunchFilePath(applicationName));
    return file.exists() && file.open(QIODevice::ReadOnly | QIODevice::Text);
}

QStringList KXSetting::CheckManifestFilesAndDelete(const QString &profilesFolder, const QString &model,
                                                   const QString &serial)
{
    return SettingRules::deviceProfileFolders(profilesFolder, model, serial);
}

void KXSetting::deleteAllFilesInDirectory(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    // Each file is removed only where it lies inside the application data; a link goes as a link.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Unsorted)) {
        if (!Utilities::deleteStoredPath(file.absoluteFilePath()))
            qWarning().noquote() << QStringLiteral("File not removed:") << file.absoluteFilePath();
    }
}

QStringList KXSetting::readDefaultCurDevProfileFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return files;
    for (const QString &pattern : {QStringLiteral("*.kexoraProfile"), QStringLiteral("*.takivProfile")}) {
        for (const QFileInfo &file : dir.entryInfoList({pattern}, QDir::Files, QDir::Unsorted)) {
            QFile profile(file.absoluteFilePath());
            if (profile.open(QIODevice::ReadOnly))
                files.append(file.absoluteFilePath());
        }
    }
    return files;
}

QWidget *KXSetting::buildGeneralPage()
{
    auto *page = new QWidget(this);
    const bool deck = m_editionId == QLatin1String("SKEGROV_DECK");
    page->setStyleSheet(QStringLiteral("QWidget { background-color: %1; }QPushButton { color: rgb(255, 255, 255); "
                                       "background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122); "
                                       "border-radius: 5px 5px 0px 0px; padding: 2px; }QPushButton:hover { "
                                       "background-color: rgb(70, 70, 70); }QPushButton:focus { outline: none; }")
                            .arg(deck ? QStringLiteral("#323338") : QStringLiteral("rgb(48, 48, 48)")));
    auto *column = new QVBoxLayout;

    // Version row.
    auto *versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(0, 0, 0, 0);
    auto *versionCaption = new QLabel(page);
    versionCaption->setFixedHeight(30);
    bindText(versionCaption, QStringLiteral("SoftwareVersion_"), QStringLiteral("软件版本："));
    QString version = Utilities::getSoftwareVersion();
    if (m_editionId == QLatin1String("VRIHO"))
        version.prepend(QLatin1Char('O'));
    m_versionLabel = new QLabel(version, page);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setFixedHeight(30);
    m_versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_versionLabel->installEventFilter(this);
    m_checkForUpdatesButton = new QPushButton(page);
    m_checkForUpdatesButton->setFixedHeight(30);
    bindText(m_checkForUpdatesButton, QStringLiteral("CheckForUpdates"), QStringLiteral("检查更新..."));
    connect(m_checkForUpdatesButton, &QPushButton::clicked, this, &KXSetting::checkForUpdates);
    // Room for the words and clear space between them and the frame, in the button's own font.
    m_checkForUpdatesButton->ensurePolished();
    m_checkForUpdatesButton->setMinimumWidth(
        m_checkForUpdatesButton->fontMetrics().horizontalAdvance(m_checkForUpdatesButton->text()) + 24);
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(m_versionLabel);
    versionRow->addWidget(m_checkForUpdatesButton, 1);
    if (m_editionId == QLatin1String("DAZAT")) {
        m_checkForUpdatesButton->hide();
        versionRow->addStretch();
    }
    column->addLayout(versionRow);

    // Language row; connected only once the stored choice is shown, so building never switches.
    auto *languageRow = new QHBoxLayout;
    languageRow->setContentsMargins(0, 0, 0, 0);
    auto *languageCaption = new QLabel(page);
    languageCaption->setFixedHeight(30);
    bindText(languageCaption, QStringLiteral("Language_"), QStringLiteral("语言："));
    m_languageCombo = makeCombo(page);
    m_languageCombo->setMaxVisibleItems(15);
    fillLanguageCombo();
    connect(m_languageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::switchLanguage);
    languageRow->addWidget(languageCaption);
    languageRow->addWidget(m_languageCombo, 1);
    column->addLayout(languageRow);
    m_keyboardLayout = SettingRules::keyboardLayout(Utilities::getCurrentDevice(), m_languageIndex);

    // Start at login.
    m_bootTree = new QTreeWidget(page);
    m_bootTree->setMinimumHeight(30);
    m_bootTree->setMaximumHeight(60);
    m_bootTree->setHeaderHidden(true);
    m_bootTree->setRootIsDecorated(false);
    m_bootTree->setExpandsOnDoubleClick(false);
    m_bootTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bootTree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bootTree->setStyleSheet(
        QStringLiteral("QTreeWidget { border: none; outline: none; color: rgb(230, 230, 230); }"));
    m_powerOnItem = new QTreeWidgetItem(m_bootTree);
    m_minimizeItem = new QTreeWidgetItem(m_powerOnItem);
    for (QTreeWidgetItem *item : {m_powerOnItem, m_minimizeItem}) {
        item->setSizeHint(0, QSize(0, 30));
        item->setForeground(0, QColor(230, 230, 230));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_powerOnItem->setExpanded(true);
    m_minimizeItem->setDisabled(true);
    m_powerOnItem->setText(0, tr2(QStringLiteral("PowerOn"), QStringLiteral("开机启动")));
    m_minimizeItem->setText(0, tr2(QStringLiteral("Minimize"), QStringLiteral("最小化")));
    connect(m_bootTree, &QTreeWidget::itemClicked, this, &KXSetting::bootUpItemClicked);
    column->addWidget(m_bootTree);

    m_usageStatement = new QCheckBox(page);
    m_usageStatement->setFixedHeight(30);
    bindText(m_usageStatement, QStringLiteral("ProductUsageStatement"), QStringLiteral("产品使用声明"));
    m_usageStatement->setChecked(!Utilities::getKrohovAskNoMoreStatement());
    m_usageStatement->setVisible(m_editionId == QLatin1String("Krohov"));
    connect(m_usageStatement, &QCheckBox::clicked, this,
            [](bool checked) { Utilities::setKrohovAskNoMoreStatement(!checked); });
    column->addWidget(m_usageStatement);

    m_resetCurrentDevButton = new QPushButton(page);
    m_resetCurrentDevButton->setFixedHeight(30);
    bindText(m_resetCurrentDevButton, QStringLiteral("resetCurrentDevBtn"), QStringLiteral("重置当前设备"));
    connect(m_resetCurrentDevButton, &QPushButton::clicked, this, &KXSetting::ResetCurrentDev);
    column->addWidget(m_resetCurrentDevButton);
    auto *openFolder = new QPushButton(page);
    openFolder->setFixedHeight(30);
    bindText(openFolder, QStringLiteral("OpenApplicationFolder"), QStringLiteral("打开应用文件夹"));
    connect(openFolder, &QPushButton::clicked, this, &KXSetting::openCacheFolder);
    column->addWidget(openFolder);
    auto *resetData = new QPushButton(page);
    resetData->setFixedHeight(30);
    bindText(resetData, QStringLiteral("ResetData"), QStringLiteral("重置数据"));
    connect(resetData, &QPushButton::clicked, this, &KXSetting::resetApplicationData);
    column->addWidget(resetData);

    m_automaticallyDetect = new QCheckBox(page);
    m_automaticallyDetect->setFixedHeight(30);
    bindText(m_automaticallyDetect, QStringLiteral("AutomaticallyDetect"), QStringLiteral("自动检测并提示"));
    m_automaticallyDetect->setChecked(Utilities::isAutomaticallyDetect());
    connect(m_automaticallyDetect, &QCheckBox::toggled, this, [](bool on) { Utilities::setAutomaticallyDetect(on); });
    column->addWidget(m_automaticallyDetect);
    column->addStretch();

    // The maker's site is a setting of the edition; without one the line names no address.
    const QString site = KXSettings::instance().value(QStringLiteral("Services/makerSite")).toString();
    m_poweredBy = new QLabel(page);
    m_poweredBy->setAlignment(Qt::AlignCenter);
    m_poweredBy->setTextFormat(Qt::RichText);
    m_poweredBy->setText(site.isEmpty()
                             ? QStringLiteral("Powered By  Velmora")
                             : QStringLiteral("Powered By  <a href=\"%1\" style=\"color: white; ;\">Velmora</a>")
                                   .arg(site.toHtmlEscaped()));
    m_poweredBy->setToolTip(site);
    // The desktop opens the link by the one road that tells the user when it cannot.
    m_poweredBy->setOpenExternalLinks(false);
    connect(m_poweredBy, &QLabel::linkActivated, this, [](const QString &link) { Utilities::openWebUrl(link); });
    m_poweredBy->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                         | Qt::LinksAccessibleByKeyboard);
    m_poweredBy->setVisible(m_editionId == QLatin1String("Brenwick") || m_editionId == QLatin1String("ZETOLXostol"));
    column->addWidget(m_poweredBy);
    column->addSpacing(10);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addLayout(column);
    layout->addStretch();
    return page;
}

void KXSetting::fillLanguageCombo()
{
    const QString model = Utilities::getCurrentDevice();
    m_languageCombo->clear();
    m_languageCombo->addItems(SettingRules::languageEntries(m_editionId, model));
    const int index = SettingRules::clampLanguageIndex(m_editionId, model, Utilities::getLanguage(m_editionId));
    Utilities::saveLanguage(index);
    m_languageCombo->setCurrentIndex(index < m_languageCombo->count() ? index : -1);
    m_languageIndex = index;
}

void KXSetting::checkForUpdates()
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&KXSetting::sigCheckForUpdates))) {
        UiPrompts::information(nullptr, tr2(QStringLiteral("Tips"), QStringLiteral("提示")),
                               tr2(QStringLiteral("FeatureNotAvailable"), QStringLiteral("此功能在当前系统上不可用")));
        return;
    }
    emit sigCheckForUpdates();
}

void KXSetting::openCacheFolder()
{
    const QString folder = Utilities::getAppDataLocation();
    Utilities::openFileUrl(folder, this, [this, folder](bool opened) {
        if (opened)
            return;
        UiPrompts::Request request;
        request.kind = UiPrompts::Kind::Warning;
        request.parent = this;
        request.title = tr2(QStringLiteral("Tips"), QStringLiteral("提示"));
        request.text = tr2(QStringLiteral("OpenFolderFailed"), QStringLiteral("系统无法打开文件夹：\n%1"))
                           .arg(QDir::toNativeSeparators(folder));
        request.styleSheet = QStringLiteral("QLabel { color: white;}");
        request.buttons = QMessageBox::Ok;
        UiPrompts::message(request);
    });
}

void KXSetting::onUpdateLanguageCombox()
{
    const QStringList entries = SettingRules::refilledLanguageEntries(m_editionId, Utilities::getCurrentDevice());
    if (entries.isEmpty())
        return;
    // Filling the box is not the user's choice: it is not heard while it changes.
    disconnect(m_languageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::switchLanguage);
    m_languageCombo->clear();
    m_languageCombo->addItems(entries);
    connect(m_languageCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::switchLanguage);
    m_languageCombo->setCurrentIndex(0);
    switchLanguage(0);
}

void KXSetting::switchLanguage(int position)
{
    if (position < 0)
        return;
    // The box may hold only part of the edition's list (after a refill): what is stored is the
    // chosen entry's place in the whole list, so the language loaded is the one it names.
    const QString model = Utilities::getCurrentDevice();
    const int found = SettingRules::languageIndexOfEntry(m_editionId, model, m_languageCombo->itemText(position));
    const int index = found >= 0 ? found : position;
    // The notice speaks the language the user chose: it is the one they can read.
    const QString code = Utilities::languageCodeForIndex(m_editionId, index, model);
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString message = language
                                ->getTranslation(QStringLiteral("SwitchLanguageToolTips"),
                                                 QStringLiteral(
                                                     "应用语言已经切换到%1，程序会在当前窗口关闭后自动重启！"),
                                                 code)
                                .arg(m_languageCombo->itemText(position));
    const QString title = language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示"), code);
    if (m_editionId == QLatin1String("JITEM-ONE")) {
        if (UiPrompts::question(nullptr, title, message, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
            const QSignalBlocker blocker(m_languageCombo);
            m_languageCombo->setCurrentIndex(m_languageIndex);
            return;
        }
    }
    qInfo().noquote() << language->inInterfaceLanguage(QStringLiteral("switchLanguage 保存所选语言"),
                                                       QStringLiteral("switchLanguage saving the chosen language"));
    Utilities::saveLanguage(index);
    m_languageIndex = index;
    // The dialog's own texts change at once; the rest of the application follows with the
    // restart.
    language->setLanguageString(code);
    retranslate();
    emit sigLanguageChanged(code);
    if (m_editionId != QLatin1String("JITEM-ONE"))
        UiPrompts::information(nullptr, title, message);
    requestRestart();
}

void KXSetting::bootUpItemClicked(QTreeWidgetItem *item, int)
{
    const QString name = QCoreApplication::applicationName();
    if (item == m_powerOnItem) {
        if (m_powerOnItem->checkState(0) == Qt::Checked) {
            setAppAutoLaunch(name);
            m_minimizeItem->setDisabled(false);
        } else {
            removeAppAutoLaunch(name);
            m_minimizeItem->setDisabled(true);
            m_minimizeItem->setCheckState(0, Qt::Unchecked);
        }
    } else if (item != m_minimizeItem) {
        return;
    }
    if (m_powerOnItem->checkState(0) == Qt::Checked) {
        if (m_minimizeItem->checkState(0) == Qt::Checked)
            setAppAutoMinimize(name);
        else
            setAppAutoLaunch(name);
    }
}

void KXSetting::readBackAutoLaunch()
{
    const QString name = QCoreApplication::applicationName();
    m_minimizeItem->setCheckState(0, Qt::Unchecked);
    m_minimizeItem->setDisabled(false);
    m_bootTree->setFixedHeight(60);
    m_powerOnItem->setCheckState(0, Qt::Unchecked);
    if (!isAppAutoLaunchSet(name))
        return;
    // On only when the entry starts this very program (a moved program reads as off).
    const QStringList command = DesktopEntry::fromFile(autoLaunchFilePath(name)).commandLine();
    if (command.isEmpty() || command.first() != QCoreApplication::applicationFilePath())
        return;
    m_powerOnItem->setCheckState(0, Qt::Checked);
    m_minimizeItem->setCheckState(0, command.contains(runInBackground) ? Qt::Checked : Qt::Unchecked);
}

void KXSetting::ResetCurrentDev()
{
    if (UiPrompts::warning(nullptr, tr2(QStringLiteral("Warning"), QStringLiteral("警告")),
                           tr2(QStringLiteral("ResetCurrentDataToolTips"),
                               QStringLiteral("当前操作会清空当前设备数据，并重新启动程序！")),
                           QMessageBox::Ok)
        != QMessageBox::Ok)
        return;
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("ResetCurrentDev 重置当前设备数据"),
        QStringLiteral("ResetCurrentDev resetting the current device's data"));
    const QString profiles = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/profiles"));
    const QStringList folders = CheckManifestFilesAndDelete(profiles, Utilities::getCurrentDevice(),
                                                            Utilities::getCurrentSerialNumber());
    Utilities::updateResetCurrentDataState(true);
    Utilities::setResetCurrentDataPluginName(folders);
    requestRestart();
}

void KXSetting::resetApplicationData()
{
    const QMessageBox::StandardButtons buttons = m_editionId == QLatin1String("JITEM-ONE")
                                                     ? QMessageBox::Ok | QMessageBox::Cancel
                                                     : QMessageBox::Ok;
    if (UiPrompts::warning(nullptr, tr2(QStringLiteral("Warning"), QStringLiteral("警告")),
                           tr2(QStringLiteral("ResetDataToolTips"),
                               QStringLiteral("当前操作会清空所有数据，并重新启动程序！")),
                           buttons)
        != QMessageBox::Ok)
        return;
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("resetApplicationData 重置数据"), QStringLiteral("resetApplicationData resetting the data"));
    emit sigResetApplicationData();
}

void KXSetting::requestRestart()
{
    emit sigRestartApplication();
}

void KXSetting::updateAutomaticallyDetectState()
{
    if (m_automaticallyDetect)
        m_automaticallyDetect->setChecked(Utilities::isAutomaticallyDetect());
}
