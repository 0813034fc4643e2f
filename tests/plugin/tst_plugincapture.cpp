/*
 * Feeds hand-made sound buffers to the capture engine and the spectrum analyser and checks the
 * band levels, then has a scripted WebSocket peer ask the plugin server for levels, a screenshot
 * and files. Buffers made by floatFrames enter through processAudioData; results come back through
 * the engine's handler within the call, or through the analyser's signal once the event loop runs.
 * The engine counts samples across calls, and levels are judged against an earlier reference, so
 * the order in which a test feeds its buffers is part of what it checks.
 */
#include "kxtestenv.h"

#include "pluginprotocoltesthelpers.h"

#include "capture/audiocaptureengine.h"
#include "capture/simplespectrumanalyzer.h"
#include "common/uiprompts.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

// The system-audio spectrum (band levels of synthetic buffers), the level pairs plugins are
// answered with, and the screenshot, audio and file commands against the Node peer.

using namespace PluginProtocolTest;

namespace {

// Interleaved 32-bit float stereo frames.
QByteArray floatFrames(int frames, const std::function<float(int)> &left, const std::function<float(int)> &right)
{
    // A frame is two 4-byte floats, left before right, so 512 frames make 4096 bytes. This is the
    // layout a default AudioStreamFormat describes.
    QByteArray bytes;
    for (int i = 0; i < frames; ++i) {
        // Each function is called once per frame with rising i, so a generator that keeps state,
        // like the noise below, gives a repeatable signal.
        const float pair[2] = {left(i), right(i)};
        bytes.append(reinterpret_cast<const char *>(pair), sizeof(pair));
    }
    return bytes;
}

// What one buffer produced: how often the handler ran and the bands it was given last.
struct Result
{
    // Stays 0 when the buffer completed no result; last is then an empty default and says nothing
    // about the sound.
    int results = 0;
    AudioSpectrumInfo last;
};

// Passes one buffer through the engine and collects what the handler hears during that call. Only
// the handler is changed: samples the engine has counted so far stay, so a second call on the same
// engine continues the first.
Result analyse(AudioCaptureEngine &engine, const QByteArray &bytes, const AudioStreamFormat &format, int frames)
{
    Result result;
    engine.audioSpectrumHandler = [&result](const AudioSpectrumInfo &info) {
        ++result.results;
        result.last = info;
    };
    engine.processAudioData(bytes.constData(), size_t(bytes.size()), format, quint32(frames));
    // The handler refers to the local result, so it must be gone before the function returns;
    // otherwise the next buffer would write to an object that no longer exists.
    engine.audioSpectrumHandler = nullptr;
    return result;
}

// Gives the index of the highest band, the lowest index when several are equal. An empty list also
// gives 0, so a test that may get no bands has to check the size first.
int loudestBand(const QList<float> &bands)
{
    return int(std::max_element(bands.cbegin(), bands.cend()) - bands.cbegin());
}

} // namespace

// The spectrum tests build their own engines, and the level and download name tests call static
// functions. Only the tests that run a peer need the stage, though it is started for all of them.
class TestPluginCapture : public QObject
{
    Q_OBJECT

    Stage stage;

private slots:
    void init()
    {
        // Set before the server starts, so that whatever it loads while starting comes from the
        // fixtures.
        KXBundle::setResourcesPathForTesting(fixtures() + QStringLiteral("/builtin"));
        stage.start();
    }

    void cleanup()
    {
        stage.stop();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // ---- Spectrum ------------------------------------------------------------------------------

    void silenceIsTheFloorAndTonesFindTheirBand()
    {
        // One engine takes all the buffers of this test. Each is exactly 512 frames long, so each
        // gives one result and leaves no samples over for the next.
        AudioCaptureEngine engine;
        const AudioStreamFormat format;
        const Result silence = analyse(engine,
                                       floatFrames(
                                           512, [](int) { return 0.0f; }, [](int) { return 0.0f; }),
                                       format, 512);
        QCOMPARE(silence.results, 1);
        // Zero has no finite level in decibels, so silence is reported as the floor of -120, in
        // each of the 64 default bands.
        QCOMPARE(silence.last.leftSpectrumData, QList<float>(64, -120.0f));
        QCOMPARE(silence.last.rightSpectrumData, QList<float>(64, -120.0f));
        QCOMPARE(silence.last.sampleRate, 44100u);
        // Half the sample rate, the highest frequency that samples at 44100 Hz can hold.
        QCOMPARE(silence.last.maxFrequency, 22050.0f);

        // A tone on bin 8 (8 x 86.13 Hz) lands in band 2 (bins 8 to 11); one on bin 40 in band 10.
        auto tone = [](int bin) {
            // The sine goes through a whole number of cycles in 512 samples, so it begins and ends
            // the frame without a jump and its energy stays around one bin.
            return [bin](int i) { return float(0.5 * std::sin(2.0 * M_PI * bin * i / 512.0)); };
        };
        const Result tones = analyse(engine, floatFrames(512, tone(8), tone(40)), format, 512);
        // 512 samples give 256 bins, which makes 4 bins for each of 64 bands: bin 8 / 4 is band 2,
        // and bin 40 / 4 is band 10. Different tones left and right also show that the channels
        // are not swapped.
        QCOMPARE(loudestBand(tones.last.leftSpectrumData), 2);
        QCOMPARE(loudestBand(tones.last.rightSpectrumData), 10);
        // However loud, the levels stay within -120 to 0 dB: loud noise fills every band to the top.
        quint32 seed = 1;
        auto noise = [&seed](int) {
            // The unsigned product wraps by definition, so the sequence is the same on every run.
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which fit an int, and the remainder moves them to -1000 to
            // 1000, far beyond the full scale of 1. The first call has seed 1015568748; shifted
            // that is 3967065, the remainder is 1083 and the sample 83.
            return float(int(seed >> 8) % 2001 - 1000);
        };
        const Result loud = analyse(engine, floatFrames(512, noise, [](int) { return 0.0f; }), format, 512);
        // Without the upper limit these bands would be well above 0 dB and would differ from each
        // other.
        QCOMPARE(loud.last.leftSpectrumData, QList<float>(64, 0.0f));
        for (float level : loud.last.rightSpectrumData)
            QVERIFY(level <= 0.0f && level >= -120.0f);
    }

    // 16-bit samples read as their float values: the same signal gives the same bands.
    void sixteenBitSamplesMatchTheirFloatValues()
    {
        AudioCaptureEngine engine;
        QByteArray ints;
        for (int i = 0; i < 512; ++i) {
            // Samples are divided by 32768: 16384 becomes 0.5 and -32768, the lowest value there
            // is, exactly -1. The left channel is a square wave of 16 samples, the right one a
            // constant.
            const qint16 pair[2] = {qint16(i % 16 < 8 ? 16384 : -32768), qint16(-32768)};
            ints.append(reinterpret_cast<const char *>(pair), sizeof(pair));
        }
        AudioStreamFormat shorts;
        // No flags means the samples are not floats.
        shorts.formatFlags = 0;
        // Two channels of two bytes each. With the default format the same bytes would be read as
        // half as many float frames.
        shorts.bytesPerFrame = 4;
        const Result fromInts = analyse(engine, ints, shorts, 512);
        const Result fromFloats = analyse(engine,
                                          floatFrames(
                                              512, [](int i) { return i % 16 < 8 ? 0.5f : -1.0f; },
                                              [](int) { return -1.0f; }),
                                          AudioStreamFormat(), 512);
        QCOMPARE(fromInts.last.leftSpectrumData, fromFloats.last.leftSpectrumData);
        QCOMPARE(fromInts.last.rightSpectrumData, fromFloats.last.rightSpectrumData);
    }

    // Separates two things the engine does: counting samples across buffers, which decides when a
    // result is due, and making bands, which takes enough samples in the buffer at hand.
    void buffersThatCannotMakeBands()
    {
        AudioCaptureEngine engine;
        const AudioStreamFormat format;
        // A NaN leaves the left channel one sample short of a frame; the right one is whole. The
        // first such buffer is 511 left samples, too few for a result; the second completes one.
        const QByteArray withNaN = floatFrames(
            512, [](int i) { return i == 3 ? NAN : 0.1f; }, [](int) { return 0.1f; });
        QCOMPARE(analyse(engine, withNaN, format, 512).results, 0);
        // The left count is now 511 + 511 = 1022, enough for a result. This buffer alone still has
        // only 511 left samples, so the left list is empty while the right one has its 64 bands. A
        // channel without bands does not hold back the other.
        const Result nan = analyse(engine, withNaN, format, 512);
        QCOMPARE(nan.results, 1);
        QCOMPARE(nan.last.leftSpectrumData.size(), 0);
        QCOMPARE(nan.last.rightSpectrumData.size(), 64);
        // Short buffers complete the count but carry no bands; the analyser emits nothing.
        SimpleSpectrumAnalyzer analyzer;
        // The analyser brings its own engine; the calls through captureEngine() below depend on
        // it.
        QVERIFY(analyzer.hasEngine());
        QSignalSpy updated(&analyzer, &SimpleSpectrumAnalyzer::spectrumDataUpdated);
        const QByteArray quarter = floatFrames(
            128, [](int) { return 0.2f; }, [](int) { return 0.2f; });
        // Eight quarters are 1024 samples, twice the count a result needs, but no single buffer
        // has the 512 that bands are made from.
        for (int i = 0; i < 8; ++i)
            analyzer.captureEngine()->processAudioData(quarter.constData(), size_t(quarter.size()), format, 128);
        // The signal travels through the event loop. Without handling the posted events first, a
        // count of 0 would prove nothing.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(updated.count(), 0);
        // A whole frame reaches the signal on this thread, later.
        const QByteArray whole = floatFrames(
            512, [](int) { return 0.2f; }, [](int) { return 0.2f; });
        analyzer.captureEngine()->processAudioData(whole.constData(), size_t(whole.size()), format, 512);
        // Still 0 right after the call: the signal is not emitted inside processAudioData, so code
        // that feeds the engine cannot rely on the bands being there when it returns.
        QCOMPARE(updated.count(), 0);
        QTRY_COMPARE(updated.count(), 1);
        QCOMPARE(updated.first().at(0).value<QList<float>>().size(), 64);
        QCOMPARE(updated.first().at(3).toInt(), 512);
        // More bands than bins: every band is the floor.
        analyzer.configureFFT(0, 300);
        // 256 bins shared among 300 bands leave 0 whole bins for each, so no band has anything to
        // measure. The result is still delivered, with the full number of bands.
        analyzer.captureEngine()->processAudioData(whole.constData(), size_t(whole.size()), format, 512);
        QTRY_COMPARE(updated.count(), 2);
        QCOMPARE(updated.last().at(0).value<QList<float>>(), QList<float>(300, -120.0f));
    }

    // Each row gives the reference kept so far, the new level and the output volume, then what
    // must come out. A level above the reference replaces it and delivers nothing; a lower one is
    // delivered as a level from 0 to 9 and leaves the reference alone.
    void levelPairsFollowTheLeftChannel_data()
    {
        QTest::addColumn<float>("reference");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("volume");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<double>("level");
        QTest::addColumn<float>("newReference");
        // -120 is the floor and stands for a reference not yet set, so the first real level of -30
        // only becomes the reference.
        QTest::newRow("no reference yet") << -120.0f << -30.0f << 1.0f << false << 0.0 << -30.0f;
        QTest::newRow("rising") << -40.0f << -30.0f << 1.0f << false << 0.0 << -30.0f;
        // Silence is delivered as level 0 and does not pull the reference down, so sound that
        // returns is still measured against -30.
        QTest::newRow("silence") << -30.0f << -120.0f << 1.0f << true << 0.0 << -30.0f;
        QTest::newRow("falling, quiet output") << -4.0f << -5.0f << 1.0f << true << 6.0 << -4.0f;
        // Same levels as the row above, but half the volume halves the answer: 6 x 0.5 = 3.
        QTest::newRow("falling, half volume") << -4.0f << -5.0f << 0.5f << true << 3.0 << -4.0f;
        // A drop of 30 dB goes beyond the scale and is held at its top, 9.
        QTest::newRow("far below tops out") << -30.0f << -60.0f << 1.0f << true << 9.0 << -30.0f;
    }
    void levelPairsFollowTheLeftChannel()
    {
        QFETCH(float, reference);
        QFETCH(float, left);
        QFETCH(float, volume);
        QFETCH(bool, delivered);
        QFETCH(double, level);
        QFETCH(float, newReference);
        // levelPair reads and updates both references in place. They start equal and both channels
        // get the same bands, so one expected level serves for left and right.
        float lastLeft = reference;
        float lastRight = reference;
        // No valid level is negative, so an output left unwritten in a delivered row would fail
        // the comparison below.
        double a = -1;
        double b = -1;
        // Every band at the same level: the channel's level is that level.
        QCOMPARE(KXPluginServer::levelPair(QList<float>(64, left), QList<float>(64, left), volume, lastLeft, lastRight,
                                           a, b),
                 delivered);
        // The reference is a float worked out from 64 bands, so a small difference from rounding
        // is allowed.
        QVERIFY(std::fabs(lastLeft - newReference) < 0.01f);
        // In rows that deliver nothing the level column is only a filler, and the outputs are not
        // looked at.
        if (delivered) {
            QCOMPARE(a, level);
            QCOMPARE(b, level);
        }
    }

    // ---- Commands --------------------------------------------------------------------------------

    // Volume requests wait for the next level pair, one answer per connection however often it
    // asked; a screenshot comes as a PNG data address.
    void audioAndScreenshotRequestsAreAnswered()
    {
        // Has to come before getSpectrumAnalyzer. With this analyser in place the test supplies
        // the sound itself through feed.
        stage.server->installSpectrumAnalyzerForTesting();
        SimpleSpectrumAnalyzer *analyzer = stage.server->getSpectrumAnalyzer();
        QVERIFY(analyzer);
        const QString alpha = stage.manager->issuePluginUUID(
            install(QStringLiteral("installed/com.example.alpha.kxPlugin")));
        // The sign changes with every sample, so the left channel carries a strong signal while
        // the right one is silent.
        const QByteArray loud = floatFrames(
            512, [](int i) { return i % 2 ? 0.9f : -0.9f; }, [](int) { return 0.0f; });
        const QByteArray quieter = floatFrames(
            512, [](int i) { return i % 2 ? 0.1f : -0.1f; }, [](int) { return 0.0f; });
        // Enters at the server's own analyser, so the levels take the way from engine to signal to
        // answer that real sound takes.
        auto feed = [&](const QByteArray &bytes) {
            analyzer->captureEngine()->processAudioData(bytes.constData(), size_t(bytes.size()), AudioStreamFormat(),
                                                        512);
        };
        // Both volume requests go out before the greeting, and its answer is awaited before the
        // mark, so both are known to the server when the sound arrives. The greeting after
        // stopAudioCapture does the same for the stop, which the last check depends on.
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        send({{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")}}),
                                        send({{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")}}),
                                        greeting(),
                                        greetingAnswered(),
                                        mark(QStringLiteral("sound")),
                                        expect({{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")}},
                                               false, QStringLiteral("levels")),
                                        send({{QStringLiteral("event"), QStringLiteral("getScreenshot")}}),
                                        expect({{QStringLiteral("event"), QStringLiteral("getScreenshot")}}, false,
                                               QStringLiteral("screenshot")),
                                        send({{QStringLiteral("event"), QStringLiteral("stopAudioCapture")}}),
                                        greeting(),
                                        greetingAnswered(),
                                    }),
                                    {{QStringLiteral("sound"), [&] {
                                          QVERIFY(stage.server->isAudioCaptureStarted());
                                          // The order matters: the loud buffer only sets the
                                          // reference, and the quieter one falls below it and
                                          // brings the answer. Fed the other way round, both would
                                          // be rising and the peer would wait for levels in vain.
                                          feed(loud);
                                          feed(quieter);
                                      }}});
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        const QList<QJsonObject> received = run.received();
        QJsonObject levels;
        QJsonObject screenshot;
        for (const QJsonObject &message : received) {
            // The answers bear the name of the request, so they are found by their event.
            if (message.value(QStringLiteral("event")) == QStringLiteral("getSystemAudioVolume"))
                levels = message;
            if (message.value(QStringLiteral("event")) == QStringLiteral("getScreenshot"))
                screenshot = message;
        }
        const QJsonObject payload = levels.value(QStringLiteral("payload")).toObject();
        // A missing payload, channel or volume gives -1, which the range check below rejects; with
        // the usual default of 0 it would pass.
        const double left =
            payload.value(QStringLiteral("leftChannel")).toObject().value(QStringLiteral("volume")).toDouble(-1);
        QVERIFY(left >= 0 && left <= 9);
        QVERIFY(screenshot.value(QStringLiteral("payload"))
                    .toObject()
                    .value(QStringLiteral("image"))
                    .toString()
                    .startsWith(QStringLiteral("data:image/png;base64,")));
        QVERIFY(!stage.server->isAudioCaptureStarted());
    }

    // Web pages save files only where the user says, and fetch only web addresses, never over
    // an earlier file.
    void filesOfWebPages()
    {
        const QString alpha = stage.manager->issuePluginUUID(
            install(QStringLiteral("installed/com.example.alpha.kxPlugin")));
        const QString chosen = KXTest::homeDir() + QStringLiteral("/saved/settings.json");
        // Only the folder is made. The file itself must come from the server.
        QDir().mkpath(QFileInfo(chosen).absolutePath());
        // Has to be in place before the run: the save request asks for a file name, and this
        // script answers in the user's stead.
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::pickFile(chosen));
        // Starts before the run so that the warning about the refused address is caught.
        KXTest::MessageLog log({QtWarningMsg});
        const PeerRun run = runPeer(stage.server->getServerPort(),
                                    script({
                                        registerPlugin(alpha),
                                        send({{QStringLiteral("event"), QStringLiteral("webSaveJson")},
                                              {QStringLiteral("name"), QStringLiteral("settings.json")},
                                              {QStringLiteral("jsonString"), QStringLiteral("{\"a\":\"é\"}")}}),
                                        send({{QStringLiteral("event"), QStringLiteral("downUrlFile")},
                                              {QStringLiteral("name"), QStringLiteral("x/passwd")},
                                              {QStringLiteral("url"), QStringLiteral("file:///etc/passwd")}}),
                                        greeting(),
                                        greetingAnswered(),
                                    }));
        QVERIFY2(run.passed(), qPrintable(run.transcript()));
        // The text holds a letter outside ASCII, so this also checks that the page's string is
        // written to the file as UTF-8.
        QCOMPARE(KXTest::readFile(chosen), QByteArray("{\"a\":\"é\"}"));
        // One question for two commands: the save asked, and the refused download never got as far
        // as a prompt.
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::SaveFile);
        QVERIFY(!log.lines(QtWarningMsg).filter(QStringLiteral("only http and https addresses are fetched")).isEmpty());
        // Looks for the bare name, since a download name such as "x/passwd" is cut to its last
        // part before it is used.
        QVERIFY(!QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                   + QStringLiteral("/passwd")));
    }

    // downloadTarget only works out a path and creates nothing, so the test writes each file
    // itself before it asks again. Folders in the wished name are dropped: "a/b/report.pdf" ends
    // as report.pdf directly in the given folder.
    void downloadsNeverReplaceAFile()
    {
        QTemporaryDir folder;
        QCOMPARE(KXPluginServer::downloadTarget(folder.path(), QStringLiteral("a/b/report.pdf")),
                 folder.filePath(QStringLiteral("report.pdf")));
        KXTest::writeFile(folder.filePath(QStringLiteral("report.pdf")), "1");
        // The first free number is used, starting at 2, and it goes before the suffix so that the
        // file keeps its type.
        QCOMPARE(KXPluginServer::downloadTarget(folder.path(), QStringLiteral("report.pdf")),
                 folder.filePath(QStringLiteral("report (2).pdf")));
        KXTest::writeFile(folder.filePath(QStringLiteral("report (2).pdf")), "2");
        // Counting always starts from the wished name, so the third file is "report (3).pdf" and
        // not "report (2) (2).pdf".
        QCOMPARE(KXPluginServer::downloadTarget(folder.path(), QStringLiteral("report.pdf")),
                 folder.filePath(QStringLiteral("report (3).pdf")));
        // The last part of this name is "..", which names a folder and not a file. The answer is
        // an empty path, which callers must take as a refusal.
        QCOMPARE(KXPluginServer::downloadTarget(folder.path(), QStringLiteral("dir/..")), QString());
        QCOMPARE(KXPluginServer::downloadTarget(folder.path(), QString()), QString());
    }
};

KX_TEST(TestPluginCapture)
#include "tst_plugincapture.moc"
