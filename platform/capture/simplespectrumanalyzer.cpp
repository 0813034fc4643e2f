#include "capture/simplespectrumanalyzer.h"

#include <QDebug>

SimpleSpectrumAnalyzer *SimpleSpectrumAnalyzer::s_currentInstance = nullptr;

SimpleSpectrumAnalyzer::SimpleSpectrumAnalyzer(QObject *parent)
    : QObject(parent)
    , engine(createAudioCaptureEngine())
{
    if (!engine) {
        qWarning("无法创建音频捕获引擎");
        return;
    }
    s_currentInstance = this;
    setAudioSpectrumCallback(engine, &SimpleSpectrumAnalyzer::onSpectrumData);
}

SimpleSpectrumAnalyzer::~SimpleSpectrumAnalyzer()
{
    if (engine) {
        stopAudioCapture(engine);
        destroyAudioCaptureEngine(engine);
        engine = nullptr;
    }
    if (s_currentInstance == this)
        s_currentInstance = nullptr;
}

void SimpleSpectrumAnalyzer::startCapture()
{
    if (engine)
        startAudioCapture(engine);
}

void SimpleSpectrumAnalyzer::stopCapture()
{
    if (engine)
        stopAudioCapture(engine);
}

void SimpleSpectrumAnalyzer::configureFFT(int fftSize, int bandCount)
{
    if (engine)
        ::configureFFT(engine, fftSize, bandCount);
}

AudioCaptureEngine *SimpleSpectrumAnalyzer::captureEngine() const
{
    return engineOfHandle(engine);
}

void SimpleSpectrumAnalyzer::onSpectrumData(const AudioSpectrumDataC *data)
{
    if (s_currentInstance)
        s_currentInstance->handleSpectrumData(data);
}

void SimpleSpectrumAnalyzer::handleSpectrumData(const AudioSpectrumDataC *data)
{
    if (!data || data->count < 1)
        return;
    QList<float> left;
    QList<float> right;
    for (int i = 0; i < data->count; ++i) {
        left.append(data->leftSpectrum[i]);
        right.append(data->rightSpectrum[i]);
    }
    emit spectrumDataUpdated(left, right, data->sampleRate, int(data->fftSize));
}
