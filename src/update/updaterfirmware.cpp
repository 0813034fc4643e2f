#include "update/updaterfirmware.h"

#include "common/downloader.h"
#include "common/languageutilities.h"
#include "common/utilities_language.h"
#include "common/utilities_startup.h"
#include "common/windowplacement.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxupdatecheckversion.h"
#include "update/versionrules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

UpdaterFirmware::UpdaterFirmware(QWidget *parent)
    : QPushButton(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(language->getTranslation(QStringLiteral("UpdateFirmware"), QStringLiteral("更新固件")));
    setFixedSize(640, 450);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // Release notes as rich text only: no scripts, no local files.
    m_notes = new QTextBrowser(this);
    m_notes->setOpenLinks(false);
    m_skip = new QCheckBox(language->getTranslation(QStringLiteral("SkipThisVersion"), QStringLiteral("忽略此版本")),
                           this);
    m_skip->hide();
    connect(m_skip, &QCheckBox::toggled, this, &UpdaterFirmware::skipThisVersion);
    m_ok = new QPushButton(language->getTranslation(QStringLiteral("Ok"), QStringLiteral("确定")), this);
    m_start = new QPushButton(language->getTranslation(QStringLiteral("StartUpdate"), QStringLiteral("开始更新")),
                              this);
    m_notNow = new QPushButton(language->getTranslation(QStringLiteral("NotUpdate"), QStringLiteral("暂不更新")), this);
    connect(m_ok, &QPushButton::clicked, this, &UpdaterFirmware::doNotUpdate);
    connect(m_start, &QPushButton::clicked, this, &UpdaterFirmware::startUpdate);
    connect(m_notNow, &QPushButton::clicked, this, &UpdaterFirmware::doNotUpdate);
    auto *row = new QHBoxLayout;
    row->addWidget(m_skip);
    row->addStretch();
    for (QPushButton *button : {m_ok, m_start, m_notNow})
        row->addWidget(button);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_notes, 1);
    layout->addLayout(row);
}

bool UpdaterFirmware::isCheckedModel(const QString &modelKey)
{
    static const QStringList models{QStringLiteral("Bajem90"),     QStringLiteral("QuoflitVahem247"),
                                    QStringLiteral("Zatrek77Pro"), QStringLiteral("Kvokve674"),
                                    QStringLiteral("Vahem247"),    QStringLiteral("Bajem90E")};
    return models.contains(modelKey) || DeviceDatasheet::getOriginType(modelKey) == DeviceOriginType::Bajem90Family;
}

QString UpdaterFirmware::messageText() const
{
    return m_message->text();
}

bool UpdaterFirmware::checkForUpdates(bool silent, int, const QString &modelKey, const QString &localVersion)
{
    qInfo("checkForUpdates");
    if (!isCheckedModel(modelKey) || m_busy)
        return false;
    const QString address = KXCoreConfiguration::getFirmwareInformationUrl(kxUpdateCheckVersion::serviceKey());
    if (address.isEmpty())
        return false;
    m_busy = true;
    Downloader::requestDocument(address, this,
                                [this, silent, modelKey, localVersion](const QByteArray &body,
                                                                       QNetworkReply::NetworkError) {
                                    onDocument(silent, modelKey, localVersion, body);
                                });
    return true;
}

void UpdaterFirmware::onDocument(bool silent, const QString &modelKey, const QString &localVersion,
                                 const QByteArray &document)
{
    const QJsonObject entry = QJsonDocument::fromJson(document)
                                  .object()
                                  .value(QLatin1String("CurrentVersion"))
                                  .toObject()
                                  .value(KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey))
                                  .toObject();
    m_modelKey = modelKey;
    m_devName = KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey);
    m_offeredVersion = entry.value(QLatin1String("Version")).toString();
    bool newer = VersionRules::needToUpdateFirmware(m_offeredVersion, localVersion);
    if (newer && Utilities::getisSkipDeviceUUIDFirmwareVersion(modelKey) == m_offeredVersion)
        newer = false;
    if (newer) {
        const QJsonObject notes = entry.value(QLatin1String("ReleaseNotes")).toObject();
        QString notesAddress =
            notes.value(Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID())).toString();
        if (notesAddress.isEmpty())
            notesAddress = notes.value(QLatin1String("en")).toString();
        if (notesAddress.isEmpty()) {
            offer(QString());
            return;
        }
        Downloader::requestDocument(notesAddress, this, [this](const QByteArray &page, QNetworkReply::NetworkError) {
            offer(QString::fromUtf8(page));
        });
        return;
    }
    if (!silent) {
        LanguageUtilities *language = LanguageUtilities::instance();
        m_message->setText(
            language
                ->getTranslation(QStringLiteral("AlreadyIsLastVersion"),
                                 QStringLiteral("你当前使用的版本已经是最新版本了！\n%1 %2 是最新版本。"))
                .arg(KXCoreConfiguration::getSoftwareName(), VersionRules::currentApplicationVersion()));
        m_ok->show();
        m_skip->hide();
        m_start->hide();
        m_notNow->hide();
        m_notes->hide();
        present();
    }
    m_busy = false;
}

void UpdaterFirmware::offer(const QString &notesHtml)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    m_notes->setHtml(notesHtml);
    m_message->setText(
        language->getTranslation(QStringLiteral("HaveNewFirmwareVersion"), QStringLiteral("检测到新版本固件"))
        + language->getTranslation(QStringLiteral("LabelColon"), QStringLiteral("：")) + m_offeredVersion);
    m_ok->hide();
    m_skip->show();
    m_start->show();
    m_notNow->show();
    m_notes->show();
    present();
    m_busy = false;
}

void UpdaterFirmware::present()
{
    // A window that is not up yet opens centred on the one it belongs to.
    if (!isVisible())
        WindowPlacement::centreOn(this, parentWidget());
    raise();
    show();
}

void UpdaterFirmware::startUpdate()
{
    emit sigStartTheFirmwareUpgrade(m_devName);
}

void UpdaterFirmware::skipThisVersion(bool checked)
{
    Utilities::updateSkipDeviceUUIDFirmwareVersion(m_modelKey, checked ? m_offeredVersion : QString());
}

void UpdaterFirmware::doNotUpdate()
{
    close();
}
