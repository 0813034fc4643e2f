#pragma once

#include "capture/audiocaptureengine.h"

#include <QList>
#include <QObject>

// The system-audio analyser the rest of the application sees: start, stop, configure, and a
// signal with the band levels of the left and the right channel. The last one made with a
// working engine receives the results.
class SimpleSpectrumAnalyzer : public QObject
{
    Q_OBJECT
public:
    explicit SimpleSpectrumAnalyzer(QObject *parent = nullptr);
    ~SimpleSpectrumAnalyzer() override;

    void startCapture();
    void stopCapture();
    void configureFFT(int fftSize, int bandCount);
    bool hasEngine() const { return engine != nullptr; }
    // The engine behind the handle (for feeding it samples directly).
    AudioCaptureEngine *captureEngine() const;

    static void onSpectrumData(const AudioSpectrumDataC *data);
    void handleSpectrumData(const AudioSpectrumDataC *data);

signals:
    void spectrumDataUpdated(const QList<float> &leftSpectrum, const QList<float> &rightSpectrum, float sampleRate,
                             int fftSize);

private:
    AudioCaptureEngineRef engine = nullptr;
    static SimpleSpectrumAnalyzer *s_currentInstance;
};
