#include "capture/audiocaptureengine.h"

#include "system/kxpulseaudio.h"

#include <QDateTime>
#include <QDebug>
#include <QProcess>
#include <QThread>

#include <cmath>
#include <cstring>

namespace {

constexpr float kFloor = -120.0f;
constexpr int kCaptureFrames = 512;

// Records the monitor source with the sound server's own recorder and feeds the engine
// buffers of kCaptureFrames frames.
class CaptureThread : public QThread
{
public:
    CaptureThread(AudioCaptureEngine *engine, std::atomic<bool> *stop)
        : engine(engine)
        , stop(stop)
    {
    }

protected:
    void run() override
    {
        QProcess recorder;
        recorder.start(QStringLiteral("parec"),
                       {QStringLiteral("--device=%1").arg(KXPulseAudio::monitorSourceName()),
                        QStringLiteral("--format=float32le"), QStringLiteral("--rate=44100"),
                        QStringLiteral("--channels=2"), QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
        if (!recorder.waitForStarted(3000)) {
            qWarning("System audio has no source: the sound server's recorder (parec) cannot be started");
            return;
        }
        qInfo("Capture started successfully");
        const AudioStreamFormat format;
        const int chunk = kCaptureFrames * int(format.bytesPerFrame);
        QByteArray pending;
        while (!stop->load()) {
            if (!recorder.waitForReadyRead(100)) {
                if (recorder.state() == QProcess::NotRunning) {
                    qWarning().noquote() << "System audio has no source:"
                                         << QString::fromLocal8Bit(recorder.readAllStandardError()).trimmed();
                    return;
                }
                continue;
            }
            pending += recorder.readAllStandardOutput();
            while (pending.size() >= chunk && !stop->load()) {
                engine->processAudioData(pending.constData(), size_t(chunk), format, kCaptureFrames);
                pending.remove(0, chunk);
            }
        }
        recorder.kill();
        recorder.waitForFinished(1000);
        qInfo("Audio capture stopped");
    }

private:
    AudioCaptureEngine *engine;
    std::atomic<bool> *stop;
};

// In-place radix-2 transform of a power-of-two length.
void transform(std::vector<std::complex<float>> &data)
{
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * M_PI / double(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<float> even = data[start + k];
                const std::complex<float> odd = data[start + k + length / 2] * std::complex<float>(w);
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

} // namespace

QString AudioSpectrumInfo::description() const
{
    return QString::asprintf("SpectrumInfo: %lu bands, %.0f Hz, %u channels, FFT: %u",
                             static_cast<unsigned long>(leftSpectrumData.size()), double(maxFrequency), channels,
                             fftSize);
}

AudioCaptureEngine::AudioCaptureEngine()
{
    configureFFT();
}

AudioCaptureEngine::~AudioCaptureEngine()
{
    stopCapture();
    cleanupFFT();
}

void AudioCaptureEngine::configureFFT()
{
    cleanupFFT();
    const size_t n = size_t(fftSize);
    window.resize(n);
    for (size_t i = 0; i < n; ++i)
        window[i] = float(0.8165 * (1.0 - std::cos(2.0 * M_PI * double(i) / double(n))));
    fftData.assign(n, std::complex<float>());
    magnitudes.assign(n / 2, 0.0f);
    requiredSamples = fftSize;
    fftConfigured = n >= 2 && (n & (n - 1)) == 0;
    qInfo("FFT configured with size: %lu", static_cast<unsigned long>(fftSize));
}

void AudioCaptureEngine::cleanupFFT()
{
    window.clear();
    fftData.clear();
    magnitudes.clear();
    fftConfigured = false;
}

void AudioCaptureEngine::configureFFTWithSize(quint64 size)
{
    fftSize = size;
    configureFFT();
}

void AudioCaptureEngine::startCapture()
{
    qInfo("开始音频捕获...");
    stopCapture();
    stopRequested = false;
    captureThread = new CaptureThread(this, &stopRequested);
    captureThread->start();
}

void AudioCaptureEngine::stopCapture()
{
    if (captureThread) {
        stopRequested = true;
        captureThread->wait();
        delete captureThread;
        captureThread = nullptr;
    }
    QMutexLocker locker(&lock);
    pendingSampleCount = 0;
}

bool AudioCaptureEngine::isCapturing() const
{
    return captureThread && captureThread->isRunning();
}

quint64 AudioCaptureEngine::getPendingSampleCount()
{
    QMutexLocker locker(&lock);
    return pendingSampleCount;
}

void AudioCaptureEngine::processAudioData(const char *data, size_t length, const AudioStreamFormat &format,
                                          quint32 frameCount)
{
    if (!data || format.formatId != AudioStreamFormat::LinearPCM || frameCount == 0 || format.channelsPerFrame == 0
        || format.bytesPerFrame == 0)
        return;
    const bool nonInterleaved = format.formatFlags & AudioStreamFormat::FlagIsNonInterleaved;
    const bool isFloat = format.formatFlags & AudioStreamFormat::FlagIsFloat;
    QList<float> left;
    QList<float> right;
    for (quint32 i = 0; i < frameCount; ++i) {
        for (quint32 j = 0; j < format.channelsPerFrame && j < 2; ++j) {
            size_t offset;
            size_t size;
            if (nonInterleaved) {
                offset = 4 * (size_t(j) * frameCount + i);
                size = 4;
            } else {
                offset = size_t(format.bytesPerFrame) * i + size_t(format.bytesPerFrame / format.channelsPerFrame) * j;
                size = isFloat ? 4 : 2;
            }
            if (offset + size > length)
                continue;
            float sample;
            if (nonInterleaved || isFloat) {
                std::memcpy(&sample, data + offset, 4);
            } else {
                qint16 value;
                std::memcpy(&value, data + offset, 2);
                sample = float(value) * 3.0517578125e-05f;
            }
            if (std::isnan(sample) || std::isinf(sample))
                continue;
            (j == 0 ? left : right).append(sample);
        }
    }
    const QList<float> leftBands = computeSpectrumFromSamples(left);
    const QList<float> rightBands = computeSpectrumFromSamples(right);
    QMutexLocker locker(&lock);
    pendingSampleCount += quint64(left.size());
    if (pendingSampleCount < requiredSamples)
        return;
    AudioSpectrumInfo info;
    info.leftSpectrumData = leftBands;
    info.rightSpectrumData = rightBands;
    info.sampleRate = quint32(format.sampleRate);
    info.channels = format.channelsPerFrame;
    info.fftSize = quint32(fftSize);
    info.maxFrequency = float(format.sampleRate * 0.5);
    info.timestamp = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    pendingSampleCount -= requiredSamples;
    locker.unlock();
    notifySpectrumData(info);
}

QList<float> AudioCaptureEngine::computeSpectrumFromSamples(const QList<float> &samples)
{
    if (quint64(samples.size()) < fftSize) {
        qDebug("样本数量不足: %lu, 需要: %lu", static_cast<unsigned long>(samples.size()),
               static_cast<unsigned long>(fftSize));
        return {};
    }
    return computeSpectrumFromAudioData(samples.constData(), size_t(samples.size()));
}

QList<float> AudioCaptureEngine::computeSpectrumFromAudioData(const float *samples, size_t count)
{
    const size_t n = size_t(fftSize);
    if (!fftConfigured || count < n)
        return {};
    for (size_t i = 0; i < n; ++i)
        fftData[i] = std::complex<float>(samples[i] * window[i], 0.0f);
    transform(fftData);
    const size_t half = n / 2;
    // Scaled as a real transform that returns twice the spectrum; the first slot carries the
    // zero-frequency and the half-rate terms together.
    magnitudes[0] = 4.0f * (fftData[0].real() * fftData[0].real() + fftData[half].real() * fftData[half].real());
    for (size_t k = 1; k < half; ++k)
        magnitudes[k] = 4.0f * std::norm(fftData[k]);
    const size_t bands = size_t(spectrumBandCount);
    const size_t binsPerBand = bands ? half / bands : 0;
    QList<float> levels;
    levels.reserve(qsizetype(bands));
    for (size_t b = 0; b < bands; ++b) {
        const size_t first = b * binsPerBand;
        const size_t end = std::min((b + 1) * binsPerBand, half);
        float value = kFloor;
        if (end > first) {
            float sum = 0.0f;
            for (size_t k = first; k < end; ++k)
                sum += 10.0f * std::log10(magnitudes[k]);
            value = sum / float(end - first);
        }
        if (std::isnan(value) || value < kFloor)
            value = kFloor;
        levels.append(std::min(value, 0.0f));
    }
    return levels;
}

void AudioCaptureEngine::notifySpectrumData(const AudioSpectrumInfo &info)
{
    if (!audioSpectrumHandler)
        return;
    if (!deliveryContext) {
        audioSpectrumHandler(info);
        return;
    }
    // Posted to the context's thread; a context that is gone by then drops the result.
    const std::function<void(const AudioSpectrumInfo &)> handler = audioSpectrumHandler;
    QMetaObject::invokeMethod(
        deliveryContext.data(), [handler, info] { handler(info); }, Qt::QueuedConnection);
}

// ---- Bridge ---------------------------------------------------------------------------------------

namespace {

class AudioCaptureWrapper : public QObject
{
public:
    AudioCaptureWrapper()
    {
        engine.setDeliveryContext(this);
        engine.audioSpectrumHandler = [this](const AudioSpectrumInfo &info) { handleSpectrumInfo(info); };
    }

    void handleSpectrumInfo(const AudioSpectrumInfo &info)
    {
        if (!spectrumCallback)
            return;
        const std::vector<float> left(info.leftSpectrumData.cbegin(), info.leftSpectrumData.cend());
        std::vector<float> right(info.rightSpectrumData.cbegin(), info.rightSpectrumData.cend());
        // One count covers both lists: the right one is padded to the left one's length.
        right.resize(left.size(), kFloor);
        AudioSpectrumDataC data;
        data.leftSpectrum = left.data();
        data.rightSpectrum = right.data();
        data.count = qint32(left.size());
        data.sampleRate = float(info.sampleRate);
        data.channels = info.channels;
        data.fftSize = info.fftSize;
        data.maxFrequency = info.maxFrequency;
        data.timestamp = info.timestamp;
        spectrumCallback(&data);
    }

    AudioCaptureEngine engine;
    AudioSpectrumCallback spectrumCallback = nullptr;
};

AudioCaptureWrapper *wrapperOf(AudioCaptureEngineRef engine)
{
    return static_cast<AudioCaptureWrapper *>(engine);
}

} // namespace

AudioCaptureEngineRef createAudioCaptureEngine()
{
    return new AudioCaptureWrapper;
}

void destroyAudioCaptureEngine(AudioCaptureEngineRef engine)
{
    delete wrapperOf(engine);
}

void startAudioCapture(AudioCaptureEngineRef engine)
{
    if (!engine) {
        qWarning("无效的音频引擎引用");
        return;
    }
    wrapperOf(engine)->engine.startCapture();
}

void stopAudioCapture(AudioCaptureEngineRef engine)
{
    if (engine)
        wrapperOf(engine)->engine.stopCapture();
}

void setAudioSpectrumCallback(AudioCaptureEngineRef engine, AudioSpectrumCallback callback)
{
    if (engine)
        wrapperOf(engine)->spectrumCallback = callback;
}

void configureFFT(AudioCaptureEngineRef engine, int fftSize, int bandCount)
{
    if (!engine)
        return;
    if (fftSize > 0)
        wrapperOf(engine)->engine.configureFFTWithSize(quint64(fftSize));
    if (bandCount > 0)
        wrapperOf(engine)->engine.setSpectrumBandCount(quint64(bandCount));
    qInfo("配置FFT: 大小=%d, 频带数=%d", fftSize, bandCount);
}

AudioCaptureEngine *engineOfHandle(AudioCaptureEngineRef engine)
{
    return engine ? &wrapperOf(engine)->engine : nullptr;
}

float getSystemVolume()
{
    const int percent = KXPulseAudio::sinkVolume();
    return percent < 0 ? 0.0f : std::min(1.0f, float(percent) / 100.0f);
}

bool getSystemMuted()
{
    return KXPulseAudio::sinkMute() == 1;
}
