#include "plugin/kxpluginserver.h"

#include "capture/audiocaptureengine.h"
#include "capture/screencapturer.h"
#include "capture/simplespectrumanalyzer.h"
#include "common/networkclient.h"
#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

// Screenshots and system-audio levels for the plugins that ask, and the files web pages save.

namespace {

// Takes every queued requester off the list, the live ones to be answered.
QList<QPointer<QWebSocket>> takeLive(QList<QPointer<QWebSocket>> &queue)
{
    QList<QPointer<QWebSocket>> live;
    while (!queue.isEmpty()) {
        const QPointer<QWebSocket> socket = queue.takeFirst();
        if (socket)
            live.append(socket);
    }
    return live;
}

void enqueue(QList<QPointer<QWebSocket>> &queue, QWebSocket *socket)
{
    for (const QPointer<QWebSocket> &entry : std::as_const(queue)) {
        if (entry.data() == socket)
            return;
    }
    queue.append(socket);
}

// A channel's bands (dB) as one level: the dB of their mean amplitude.
float channelLevel(const QList<float> &bands)
{
    if (bands.isEmpty())
        return -120.0f;
    double sum = 0;
    for (float band : bands)
        sum += std::pow(10.0, double(band) / 20.0);
    return float(20.0 * std::log10(sum / double(bands.size())));
}

int levelOf(float last, float now, float volume)
{
    // Louder sound reads higher, up to the top of the scale (never wrapping back to 0).
    const double value = (std::fabs(double(last)) + std::fabs(2.0 * double(now - last))) * double(volume);
    return std::clamp(int(value), 0, 9);
}

} // namespace

void KXPluginServer::createCaptureHelpers()
{
    screenCapturer = new ScreenCapturer;
    connect(screenCapturer, &ScreenCapturer::sigCaptureComplete, this, [this](const QByteArray &image) {
        for (const QPointer<QWebSocket> &socket : takeLive(screenshotRequesters))
            onGetScreenCapture(socket, image);
    });
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("taryor"))
        installSpectrumAnalyzerForTesting();
}

void KXPluginServer::installSpectrumAnalyzerForTesting()
{
    if (spectrumAnalyzer)
        return;
    spectrumAnalyzer = new SimpleSpectrumAnalyzer(this);
    connect(spectrumAnalyzer, &SimpleSpectrumAnalyzer::spectrumDataUpdated, this,
            &KXPluginServer::onSpectrumDataUpdated);
    spectrumAnalyzer->configureFFT(512, 64);
}

void KXPluginServer::releaseCaptureHelpers()
{
    delete screenCapturer;
    screenCapturer = nullptr;
    screenshotRequesters.clear();
    audioVolumeRequesters.clear();
    delete spectrumAnalyzer;
    spectrumAnalyzer = nullptr;
}

bool KXPluginServer::levelPair(const QList<float> &left, const QList<float> &right, float volume, float &lastLeft,
                               float &lastRight, double &leftLevel, double &rightLevel)
{
    const float leftNow = channelLevel(left);
    const float rightNow = channelLevel(right);
    if (int(lastLeft) == -120 || leftNow > lastLeft) {
        lastLeft = leftNow;
        lastRight = rightNow;
        return false;
    }
    if (int(leftNow) == -120) {
        leftLevel = 0;
        rightLevel = 0;
        return true;
    }
    leftLevel = levelOf(lastLeft, leftNow, volume);
    rightLevel = levelOf(lastRight, rightNow, volume);
    return true;
}

void KXPluginServer::onSpectrumDataUpdated(const QList<float> &leftSpectrum, const QList<float> &rightSpectrum,
                                           float sampleRate, int fftSize)
{
    Q_UNUSED(sampleRate)
    Q_UNUSED(fftSize)
    double left = 0;
    double right = 0;
    // The output volume is asked only when a pair is due and someone waits for it.
    const bool waiting = !audioVolumeRequesters.isEmpty();
    const float volume = waiting ? VolumeControllerMac::getSystemVolume() : 0.0f;
    if (levelPair(leftSpectrum, rightSpectrum, volume, lastLeft, lastRight, left, right) && waiting)
        deliverLevelPair(left, right);
}

void KXPluginServer::deliverLevelPair(double left, double right)
{
    for (const QPointer<QWebSocket> &socket : takeLive(audioVolumeRequesters))
        onGetSystemAudioVolume(socket, left, right);
}

void KXPluginServer::handleCaptureCommand(QWebSocket *socket, const QString &event)
{
    if (isSleeping)
        return;
    if (event == QLatin1String("getScreenshot")) {
        enqueue(screenshotRequesters, socket);
        if (screenCapturer)
            screenCapturer->captureScreen();
        return;
    }
    if (!spectrumAnalyzer)
        return;
    if (event == QLatin1String("stopAudioCapture")) {
        if (audioCaptureStarted) {
            spectrumAnalyzer->stopCapture();
            audioCaptureStarted = false;
        }
        return;
    }
    if (!audioCaptureStarted) {
        spectrumAnalyzer->startCapture();
        audioCaptureStarted = true;
    }
    if (event == QLatin1String("getSystemAudioVolume"))
        enqueue(audioVolumeRequesters, socket);
}

// ---- Files of web pages -------------------------------------------------------------------------

QString KXPluginServer::downloadTarget(const QString &folder, const QString &name)
{
    const QString fileName = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    const QFileInfo plain(QDir(folder).filePath(fileName));
    if (!plain.exists())
        return plain.filePath();
    // An earlier file is never overwritten: "name (2).ext", "name (3).ext", ...
    const QString base = plain.completeBaseName();
    const QString suffix = plain.suffix().isEmpty() ? QString() : QLatin1Char('.') + plain.suffix();
    for (int i = 2;; ++i) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void KXPluginServer::handleFileCommand(QWebSocket *socket, const QString &event, const QJsonObject &message)
{
    const QString name = message.value(QLatin1String("name")).toString();
    if (event == QLatin1String("webSaveJson")) {
        const QString path = UiPrompts::getSaveFileName(nullptr, QStringLiteral("download"), name,
                                                        QStringLiteral("All Files (*)"));
        if (path.isEmpty())
            return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        file.write(message.value(QLatin1String("jsonString")).toString().toUtf8());
        file.commit();
        return;
    }
    // downUrlFile: only web addresses are fetched.
    const QUrl url(message.value(QLatin1String("url")).toString().trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        reject(socket, QStringLiteral("download refused"), QStringLiteral("only http and https addresses are fetched"));
        return;
    }
    const QString fileName = name.section(QLatin1Char('/'), -1);
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (message.value(QLatin1String("useDialog")).toBool(false)) {
        const QString path = UiPrompts::getSaveFileName(nullptr, QStringLiteral("download"),
                                                        downloads + QLatin1Char('/') + fileName,
                                                        QStringLiteral(" (*.*);;"));
        if (!path.isEmpty())
            downloadFile(url, path);
        return;
    }
    if (!QDir().mkpath(downloads)) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("创建下载目录失败："), QStringLiteral("Could not create the download folder:"))
                              << downloads;
        return;
    }
    const QString target = downloadTarget(downloads, fileName);
    if (!target.isEmpty())
        downloadFile(url, target);
}

void KXPluginServer::downloadFile(const QUrl &url, const QString &target)
{
    QNetworkRequest request = KXNetworkClient::request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = KXNetworkClient::get(request, this);
    auto *file = new QSaveFile(target, reply);
    if (!file->open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Cannot save the download to" << target;
        reply->abort();
        reply->deleteLater();
        return;
    }
    connect(reply, &QNetworkReply::readyRead, reply, [reply, file] {
        file->write(reply->readAll());
        if (file->size() > maximumDownloadBytes) {
            qWarning().noquote() << "Download larger than allowed, dropped:" << reply->url().toString();
            file->cancelWriting();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, file] {
        if (reply->error() == QNetworkReply::NoError) {
            file->write(reply->readAll());
            if (!file->commit())
                qWarning().noquote() << "Cannot save the download" << file->fileName();
        } else {
            file->cancelWriting();
            qWarning().noquote() << "Download failed:" << reply->url().toString() << reply->errorString();
        }
        reply->deleteLater();
    });
}
