#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <complex>
#include <functional>
#include <vector>

class QThread;

// The computer's sound output as band levels: the mixed output is recorded from the sound
// server's monitor source (44100 Hz, two channels) on a worker thread, cut into frames, and
// each frame becomes a list of band levels in decibels per channel (Hann window, real FFT,
// powers in dB averaged per band, clamped to -120..0). Results are handed to the thread of the
// delivery context given.

// One analysis result.
struct AudioSpectrumInfo
{
    QList<float> leftSpectrumData;
    QList<float> rightSpectrumData;
    quint32 sampleRate = 0;
    quint32 channels = 0;
    quint32 fftSize = 0;
    float maxFrequency = 0;
    double timestamp = 0;
    QString description() const;
};

// One result as the bridge hands it on; the arrays are valid only during the callback.
struct AudioSpectrumDataC
{
    const float *leftSpectrum = nullptr;
    const float *rightSpectrum = nullptr;
    qint32 count = 0;
    float sampleRate = 0;
    quint32 channels = 0;
    quint32 fftSize = 0;
    float maxFrequency = 0;
    double timestamp = 0;
};

// How the samples of a buffer are laid out.
struct AudioStreamFormat
{
    static constexpr quint32 LinearPCM = 0x6c70636d; // "lpcm"
    static constexpr quint32 FlagIsFloat = 0x1;
    static constexpr quint32 FlagIsNonInterleaved = 0x20;
    double sampleRate = 44100;
    quint32 formatId = LinearPCM;
    quint32 formatFlags = FlagIsFloat;
    quint32 bytesPerFrame = 8;
    quint32 channelsPerFrame = 2;
};

class AudioCaptureEngine
{
public:
    AudioCaptureEngine();
    ~AudioCaptureEngine();

    std::function<void(const AudioSpectrumInfo &)> audioSpectrumHandler;
    std::function<void(const QString &)> errorHandler;
    // Results are posted to this object's thread; without one they are handed over at once.
    void setDeliveryContext(QObject *context) { deliveryContext = context; }

    void configureFFT();
    void cleanupFFT();
    void configureFFTWithSize(quint64 size);
    void setSpectrumBandCount(quint64 count) { spectrumBandCount = count; }
    quint64 getFftSize() const { return fftSize; }
    quint64 getSpectrumBandCount() const { return spectrumBandCount; }
    bool isFFTConfigured() const { return fftConfigured; }

    // Starts recording the sound server's monitor source; a later start replaces the earlier
    // recording. Without a sound server the recording ends at once with a log line.
    void startCapture();
    void stopCapture();
    bool isCapturing() const;

    void processAudioData(const char *data, size_t length, const AudioStreamFormat &format, quint32 frameCount);
    QList<float> computeSpectrumFromSamples(const QList<float> &samples);
    QList<float> computeSpectrumFromAudioData(const float *samples, size_t count);
    void notifySpectrumData(const AudioSpectrumInfo &info);
    quint64 getPendingSampleCount();

private:
    quint64 fftSize = 512;
    quint64 spectrumBandCount = 64;
    bool fftConfigured = false;
    std::vector<float> window;
    std::vector<std::complex<float>> fftData;
    std::vector<float> magnitudes;
    quint64 requiredSamples = 512;
    quint64 pendingSampleCount = 0;
    QMutex lock;
    QPointer<QObject> deliveryContext;
    QThread *captureThread = nullptr;
    std::atomic<bool> stopRequested{false};
};

// The bridge: an opaque engine handle and plain functions, as the analyser uses them.
using AudioCaptureEngineRef = void *;
using AudioSpectrumCallback = void (*)(const AudioSpectrumDataC *data);
AudioCaptureEngineRef createAudioCaptureEngine();
void destroyAudioCaptureEngine(AudioCaptureEngineRef engine);
void startAudioCapture(AudioCaptureEngineRef engine);
void stopAudioCapture(AudioCaptureEngineRef engine);
void setAudioSpectrumCallback(AudioCaptureEngineRef engine, AudioSpectrumCallback callback);
void configureFFT(AudioCaptureEngineRef engine, int fftSize, int bandCount);
// The engine behind a handle; null for none.
AudioCaptureEngine *engineOfHandle(AudioCaptureEngineRef engine);

// The system output: volume from 0.0 to 1.0 (0.0 when unknown) and mute (false when unknown).
float getSystemVolume();
bool getSystemMuted();

class VolumeControllerMac
{
public:
    static float getSystemVolume() { return ::getSystemVolume(); }
    static bool isSystemMuted() { return ::getSystemMuted(); }
};
