/*
 * Looks for a newer application version, shows it with its release notes, downloads the package
 * and passes it to the desktop once it has been verified. A check goes from checkForUpdates
 * through onDocument to offer, and the fetched document stays in m_document, from which
 * startUpdate and handOver later read the package's name, address, digest and signature. Network
 * and verification work runs in the background and comes back through callbacks and signals.
 * m_busy spans one check, from the request until its result is shown or silently dropped. One
 * window serves all stages, with showButtons choosing what the user can do at each.
 */
#include "update/updater.h"

#include "common/downloader.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_startup.h"
#include "common/windowplacement.h"
#include "edition/kxcoreconfiguration.h"
#include "system/platformlauncher.h"
#include "update/updatepackageverifier.h"
#include "update/versionrules.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"
#include "kxlibrary/zipmanager.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMetaEnum>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

namespace {

QString setting(const QString &key)
{
    return KXSettings::instance().value(key).toString();
}

} // namespace

Updater::Updater(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_ShowModal);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setWindowTitle(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("AppUpdates"), QStringLiteral("应用更新")));
    setMinimumSize(480, 320);
    // Its own look: it may open over windows whose style flattens buttons.
    setStyleSheet(QStringLiteral(
        "QLabel { color: white; }"
        "QPushButton { color: white; background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122);"
        " border-radius: 4px; padding: 4px 16px; }"
        "QPushButton:hover { background-color: rgb(71, 71, 71); }"
        "QPushButton:pressed { background-color: rgb(0, 120, 255); }"));

    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setText(LanguageUtilities::instance()->getTranslation(QStringLiteral("HaveNewVersion_"),
                                                                     QStringLiteral("检测到新版本：V")));
    // Release notes are shown as rich text only: no scripts, no local files.
    m_notes = new QTextBrowser(this);
    m_notes->setOpenLinks(false);
    m_notes->hide();
    m_progress = new QProgressBar(this);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setMinimum(0);
    m_progress->hide();

    // Takes the member pointer by reference and fills it in. Widths below 80 are raised to 80, so
    // 40 becomes 80 while 160 stays. Buttons start hidden and appear only through showButtons.
    auto button = [this](QPushButton *&slot, const QString &text, int width, void (Updater::*handler)()) {
        slot = new QPushButton(text, this);
        slot->setMinimumSize(qMax(width, 80), 28);
        slot->hide();
        connect(slot, &QPushButton::clicked, this, handler);
    };
    LanguageUtilities *language = LanguageUtilities::instance();
    button(m_ok, language->getTranslation(QStringLiteral("Ok"), QStringLiteral("确定")), 40, &Updater::doNotUpdate);
    button(m_skip, language->getTranslation(QStringLiteral("SkipThisVersion"), QStringLiteral("忽略此版本")), 160,
           &Updater::skipThisVersion);
    button(m_start, language->getTranslation(QStringLiteral("StartUpdate"), QStringLiteral("开始更新")), 80,
           &Updater::startUpdate);
    button(m_notNow, language->getTranslation(QStringLiteral("NotUpdate"), QStringLiteral("暂不更新")), 80,
           &Updater::doNotUpdate);
    // Downloading again uses the same handler as the first start, so a retry begins from the
    // stored document with a new downloader.
    button(m_redownload, language->getTranslation(QStringLiteral("Redownload"), QStringLiteral("重新下载")), 80,
           &Updater::startUpdate);
    button(m_cancel, language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消")), 40,
           &Updater::cancelUpdate);

    auto *row = new QHBoxLayout;
    row->addStretch();
    // Hidden buttons take no room in the layout, so whichever ones are visible sit centred between
    // the two stretches.
    for (QPushButton *entry : {m_ok, m_skip, m_start, m_notNow, m_redownload, m_cancel})
        row->addWidget(entry);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    // Only the notes have a stretch factor, so they take the extra height when the window grows.
    layout->addWidget(m_notes, 1);
    layout->addSpacing(5);
    layout->addWidget(m_progress);
    layout->addSpacing(5);
    layout->addLayout(row);
}

Updater::~Updater()
{
    // The downloader is created without a parent, so destroying the window would not end a
    // transfer that is still running.
    if (m_downloader)
        m_downloader->cancelInBackground();
}

Downloader *Updater::downloader()
{
    // Each download gets a downloader of its own, which goes by itself once its transfer ended.
    if (m_downloader)
        m_downloader->cancelInBackground();
    // The signals are connected before the caller starts the transfer, so an early error or length
    // report is not missed.
    m_downloader = new Downloader;
    connect(m_downloader, &Downloader::sigDownloadCompleted, this, &Updater::downloadCompleted);
    connect(m_downloader, &Downloader::sigGetContentLength, this, &Updater::updateTotalLength);
    connect(m_downloader, &Downloader::sigUpdateDownloadProgress, this, &Updater::updateDownloadProgress);
    connect(m_downloader, &Downloader::sigDownloadError, this, &Updater::downloadError);
    return m_downloader;
}

QString Updater::informationAddress()
{
    return KXCoreConfiguration::getUpdateInformationUrl_Mac(serviceKey());
}

QString Updater::messageText() const
{
    return m_message->text();
}

void Updater::setMessage(const QString &text)
{
    m_message->setText(text);
}

// The flags are positional, in the order of the buttons in the row. For example, only the last two
// set to true gives the state after a failure: download again or cancel.
void Updater::showButtons(bool ok, bool skip, bool start, bool notNow, bool redownload, bool cancel)
{
    m_ok->setVisible(ok);
    m_skip->setVisible(skip);
    m_start->setVisible(start);
    m_notNow->setVisible(notNow);
    m_redownload->setVisible(redownload);
    m_cancel->setVisible(cancel);
}

bool Updater::isDownloading() const
{
    return m_downloader && m_downloader->isDownloading();
}

void Updater::checkForUpdates(bool silent, int mode)
{
    qInfo("checkForUpdates");
    if (isDownloading())
        return;
    if (m_busy) {
        // The user asked while the quiet check of the start runs: that check answers the user.
        if (!silent)
            m_userJoined = mode;
        return;
    }
    m_busy = true;
    m_userJoined = 0;
    const QString address = informationAddress();
    if (address.isEmpty()) {
        // Nothing to ask: a visible check says so, a background check stays quiet.
        if (!silent) {
            isShowUpdateWidget(false, QString(), QString());
            setMessage(KXServiceAddress::notSetUpText(
                LanguageUtilities::instance()->getTranslation(QStringLiteral("UpdateNotConfigured"),
                                                              QStringLiteral("未配置更新服务，无法检查更新。"))));
            present();
        }
        m_busy = false;
        return;
    }

    // The network error is not passed on. onDocument recognises a failed fetch by its empty body.
    Downloader::requestDocument(address, this,
                                [this, silent, mode](const QByteArray &body, QNetworkReply::NetworkError) {
                                    onDocument(silent, mode, body);
                                });
}

void Updater::onDocument(bool silent, int mode, const QByteArray &reply)
{
    // The joined request replaces both the silence and the mode. If a silent check in mode 2 is
    // joined by a visible one in mode 1, the answer is judged and shown as mode 1, which does not
    // look at a skipped version.
    if (m_userJoined != 0) {
        silent = false;
        mode = m_userJoined;
        m_userJoined = 0;
    }
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString current = VersionRules::currentApplicationVersion();
    // Kept beyond this call because the download and the verification read their fields from it. A
    // body that is not JSON leaves it empty, and the offered version with it.
    m_document = QJsonDocument::fromJson(reply).object();
    const QJsonObject offer = m_document.value(QLatin1String("CurrentVersion")).toObject();
    m_offeredVersion = offer.value(QLatin1String("Version")).toString();

    // Modes other than 1 and 2 leave this false, so they never lead to an offer.
    bool update = false;
    if (mode == 1) {
        update = VersionRules::needToUpdate(m_offeredVersion, current);
    } else if (mode == 2) {
        const bool skegrov = editionId == QLatin1String("SKEGROV_DECK");
        update = skegrov ? VersionRules::needToUpdate3(m_offeredVersion, current, 3)
                         : VersionRules::needToUpdate2(m_offeredVersion, current);
        const QString skipped = Utilities::getisSkipThisVersion();
        // A skipped version can only withdraw an offer, never create one: the offered version must
        // be newer than the running one and must also pass the comparison with the skipped one.
        if (update && !skipped.isEmpty())
            update = VersionRules::needToUpdate3(m_offeredVersion, skipped, skegrov ? 3 : 2);
    }

    // An update is offered even by a silent check; silence only suppresses the "up to date" and
    // "not reached" messages below.
    if (update) {
        const QJsonObject notes = offer.value(QLatin1String("ReleaseNotes")).toObject();
        QString notesAddress = notes.value(Utilities::getLanguageString(editionId)).toString();
        // The notes are looked up in the user's language, then in English. Without either, the
        // offer is made with empty notes.
        if (notesAddress.isEmpty())
            notesAddress = notes.value(QLatin1String("en")).toString();
        if (notesAddress.isEmpty()) {
            // The local JSON object has the same name as the method, so the call needs "this".
            this->offer(QString());
            return;
        }
        // m_busy stays set during this second request and is cleared in offer(). A failure here
        // does not stop the offer, because the error is ignored and whatever text arrived is
        // shown.
        Downloader::requestDocument(notesAddress, this, [this](const QByteArray &page, QNetworkReply::NetworkError) {
            this->offer(QString::fromUtf8(page));
        });
        return;
    }
    if (!silent) {
        if (reply.isEmpty()) {
            // A failed fetch is not an up-to-date answer.
            isShowUpdateWidget(false, QString(), QString());
            setMessage(LanguageUtilities::instance()->getTranslation(
                QStringLiteral("UpdateCheckFailed"),
                QStringLiteral("The update service could not be reached. Try again later.")));
        } else {
            // For this one edition "2.1" is shown as "V2.1"; the others show the bare number.
            const QString shown = editionId == QLatin1String("VRIHO") ? QStringLiteral("V") + current : current;
            isShowUpdateWidget(false, QString(), QString());
            setMessage(LanguageUtilities::instance()
                           ->getTranslation(QStringLiteral("AlreadyIsLastVersion"),
                                            QStringLiteral("你当前使用的版本已经是最新版本了！\n%1 %2 是最新版本。"))
                           .arg(KXCoreConfiguration::getSoftwareName(), shown));
        }
        present();
    }
    // Reached by silent checks too. Without it, every later check would be taken for one joining a
    // check that is still running.
    m_busy = false;
}

void Updater::offer(const QString &notesHtml)
{
    isShowUpdateWidget(true, m_offeredVersion, notesHtml);
    present();
    m_busy = false;
}

void Updater::present()
{
    // A window that is not up yet opens centred on the one it belongs to.
    if (!isVisible())
        WindowPlacement::centreOn(this, parentWidget());
    raise();
    show();
}

// Without an offer it only resets the window to a single OK button and leaves the message alone,
// so the caller has to set its own text. With an offer it also writes the message and shows the
// notes.
void Updater::isShowUpdateWidget(bool offer, const QString &version, const QString &notesHtml)
{
    m_notes->clear();
    if (!offer) {
        m_notes->hide();
        m_progress->hide();
        showButtons(true, false, false, false, false, false);
        return;
    }
    setMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("HaveNewVersion_"),
                                                             QStringLiteral("检测到新版本：V"))
               + version);
    m_notes->setHtml(notesHtml);
    m_notes->show();
    m_progress->hide();
    showButtons(false, true, true, true, false, false);
}

QString Updater::getFileName(const QString &url)
{
    // Only the last part of the path is kept, so "packages/linux/app.deb" is stored as "app.deb"
    // in the update folder. An address ending in a slash has no file name and gives an empty
    // string, which startUpdate reports.
    const QString name = QUrl(url).fileName();
    if (name.isEmpty())
        return QString();
    const QString folder = QDir::toNativeSeparators(Utilities::getKexoraUpdatePath() + QLatin1Char('/'));
    Utilities::makeFoldersSafely(folder);
    return folder + name;
}

// Turns the archive library's signals into a blocking call with a result: a local event loop runs
// until one of the two signals arrives, and only the finish signal makes the result true.
bool Updater::unpackZIP(const QFileInfo &archive, const QString &destination)
{
    // The archive library's own safe extraction: entry by entry into a fresh folder, nothing
    // outside the target. The wait ends on an error too, or a refused archive would hang here.
    QEventLoop loop;
    auto *zip = new ZipManager(ZipManager::UnPackLibrary, this);
    bool ended = false;
    bool unpacked = false;
    const auto end = [zip, &loop, &ended] {
        ended = true;
        zip->deleteLater();
        loop.quit();
    };
    connect(zip, &ZipManager::unPackageFinish, &loop, [end, &unpacked] {
        unpacked = true;
        end();
    });
    // The archive library logs why it refused the archive.
    connect(zip, &ZipManager::unPackageError, &loop, end);
    // Both connections are in place before this call because it may emit its signal before
    // returning.
    zip->unPackage(archive.absoluteFilePath(), destination, "utf-8", QString(), false);
    // A quit issued before exec has no effect on the loop, so entering it after the work has
    // already ended would wait forever. The flag prevents that.
    if (!ended)
        loop.exec();
    return unpacked;
}

void Updater::startUpdate()
{
    setMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("TryToConnectToServer"),
                                                             QStringLiteral("尝试连接到服务器...")));
    m_progress->setValue(0);
    m_progress->show();
    showButtons(false, false, false, false, false, true);
    // "fileURL" supplies only the local file name, while the bytes are fetched from "downloadURL"
    // below.
    const QJsonObject offer = m_document.value(QLatin1String("CurrentVersion")).toObject();
    m_localPath = getFileName(offer.value(QLatin1String("fileURL")).toString());
    if (m_localPath.isEmpty()) {
        setMessage(LanguageUtilities::instance()->getTranslation(
            QStringLiteral("UpdateNoFileName"), QStringLiteral("The update document names no package file.")));
        // Without a file name nothing is started, and the user can only try again or cancel.
        showButtons(false, false, false, false, true, true);
        return;
    }
    Downloader *files = downloader();
    // The digest must be set before the transfer starts. handOver checks it once more on the
    // stored file, together with the signature.
    files->setExpectedSha256(offer.value(QLatin1String("sha256")).toString().toLatin1());
    files->startInBackground(offer.value(QLatin1String("downloadURL")).toString(), m_localPath, 8, true);
}

void Updater::updateTotalLength(qint64 length)
{
    setMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("DwonloadingNewVersion"),
                                                             QStringLiteral("正在下载新版本，请稍候...")));
    // The bar counts in int, so the length is clamped: 3000000000 becomes 2147483647 and -1
    // becomes 0. A maximum of 0 with the minimum of 0 makes Qt show a busy indicator instead of a
    // percentage.
    m_progress->setMaximum(int(qBound(qint64(0), length, qint64(std::numeric_limits<int>::max()))));
}

void Updater::updateDownloadProgress(int value)
{
    m_progress->setValue(value);
}

void Updater::downloadError(QNetworkReply::NetworkError error, const QString &errorString)
{
    qCritical() << "downloadError" << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error)
                << errorString;
    // Without a text from the network layer the number of the error is shown, for example
    // "Download error: 3" when the host was not found.
    setMessage(errorString.isEmpty() ? QStringLiteral("Download error: %1").arg(int(error))
                                     : QStringLiteral("Download error: ") + errorString);
    // The user can try again.
    showButtons(false, false, false, false, true, true);
}

void Updater::downloadCompleted(QString fileName)
{
    setMessage(LanguageUtilities::instance()->getTranslation(QStringLiteral("DownloadFinishedAndStartInstall"),
                                                             QStringLiteral("新版本下载完成，开始安装...")));
    showButtons(false, false, false, false, false, true);
    // A completed transfer alone is not enough to open the package; handOver decides that.
    handOver(fileName.trimmed());
}

// Verifies and opens the package on a worker thread, because reading and hashing a large file
// would freeze the window. The inputs are captured by value, so the worker touches neither the
// widget nor m_document.
void Updater::handOver(const QString &path)
{
    const QJsonObject offer = m_document.value(QLatin1String("CurrentVersion")).toObject();
    const QByteArray sha256 = offer.value(QLatin1String("sha256")).toString().toLatin1();
    const QByteArray signature = offer.value(QLatin1String("signature")).toString().toLatin1();
    const QByteArray key = setting(publicKeySetting()).toLatin1();
    // Shared between the worker, which writes it, and the finished handler, which reads it only
    // after the worker's function has returned, so no lock is needed.
    auto outcome = std::make_shared<UpdatePackageVerifier::Result>();
    QThread *worker = QThread::create([path, sha256, signature, key, outcome] {
        *outcome = UpdatePackageVerifier::verify(path, sha256, signature, key);
        // Returning here keeps a refused package from reaching the desktop; the reason is already
        // in the outcome.
        if (!outcome->ok)
            return;
        // The desktop decides what installs the package (a package manager, a file manager).
        if (!PlatformLauncher::openUrl(QUrl::fromLocalFile(path))) {
            outcome->ok = false;
            outcome->reason = QStringLiteral("the desktop could not open the package");
        }
    });
    QPointer<Updater> self(this);
    // With the window as context, the handler runs in the window's thread, where widgets may be
    // changed.
    connect(worker, &QThread::finished, this, [self, worker, outcome, path] {
        worker->deleteLater();
        if (!self)
            return;
        // Success means that the package verified and the desktop accepted the request to open it,
        // not that the installation is complete.
        if (outcome->ok) {
            emit self->sigStartInstallNewVersion();
            return;
        }
        qCritical() << "The update package was not handed over:" << outcome->reason << path;
        self->setMessage(LanguageUtilities::instance()
                             ->getTranslation(QStringLiteral("UpdateRefused"),
                                              QStringLiteral("The update package was not installed: %1"))
                             .arg(outcome->reason));
        // After a refusal the package can be fetched again, which runs the whole download and
        // verification anew.
        self->showButtons(false, false, false, false, true, true);
        emit self->sigInstallRefused(outcome->reason);
    });
    // Started only after the connection is made, so even a very short run cannot finish unnoticed.
    worker->start();
}

void Updater::cancelUpdate()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const auto answer = UiPrompts::error(
        nullptr, language->getTranslation(QStringLiteral("CancelDownload"), QStringLiteral("取消下载")),
        language->getTranslation(QStringLiteral("SureCancelDownload"), QStringLiteral("确定要取消下载？")),
        QMessageBox::Ok | QMessageBox::Cancel);
    // The window may have been closed while the question was open, so its visibility is tested
    // again before acting on the answer.
    if (isVisible() && answer == QMessageBox::Ok) {
        if (m_downloader)
            m_downloader->cancelInBackground();
        close();
    }
}

void Updater::skipThisVersion()
{
    // The stored version is consulted by mode 2 only; a check in mode 1 still offers it.
    Utilities::updateSkipThisVersion(m_offeredVersion);
    close();
}

void Updater::doNotUpdate()
{
    close();
}

// Runs for each way of closing, whether by a button or by the window frame, so a transfer does not
// go on behind a closed window. The notes are emptied so that a later opening does not begin with
// old text.
void Updater::closeEvent(QCloseEvent *event)
{
    m_notes->clear();
    if (m_downloader)
        m_downloader->cancelInBackground();
    QWidget::closeEvent(event);
}
