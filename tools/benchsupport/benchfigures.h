#pragma once

// What the benchmark programs share: figures of a series of samples, the floor of a key picture
// (what composing and encoding it costs at the least on this machine, also handed to a sleeping
// thread that encodes it) and the way a measure is printed, as a line of a table or, with --json,
// as one JSON object per line.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace BenchFigures {

struct Figures
{
    double median = 0;
    double p99 = 0;
    size_t count = 0;
};

inline Figures of(std::vector<double> samples)
{
    Figures figures;
    figures.count = samples.size();
    if (samples.empty())
        return figures;
    std::sort(samples.begin(), samples.end());
    figures.median = samples.at(samples.size() / 2);
    figures.p99 = samples.at(std::min(samples.size() - 1, size_t(double(samples.size()) * 0.99)));
    return figures;
}

// One key of the floor: a decoded picture drawn into a picture of the key's size and format, a
// title painted over it, the result encoded as the keypad takes it.
struct FloorKey
{
    QImage source; // decoded once, as a perfect cache keeps it
    QSize size = QSize(96, 96);
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QByteArray encoding = "jpg"; // "jpg" or "png"
    QString title = QStringLiteral("Title");
};

// The floor key of a composed picture and its encoded bytes.
inline FloorKey floorKeyOf(const QImage &composed, const QByteArray &encoded, const QString &title)
{
    FloorKey key;
    if (!composed.isNull()) {
        key.size = composed.size();
        key.format = composed.format();
    }
    key.encoding = encoded.startsWith("\x89PNG") ? QByteArray("png") : QByteArray("jpg");
    key.source = QImage(QSize(144, 144), QImage::Format_ARGB32_Premultiplied);
    key.source.fill(QColor(40, 90, 160));
    key.title = title;
    return key;
}

// The floor key's picture composed: its source drawn to the key's size and its title over it.
inline QImage floorCanvas(const FloorKey &key)
{
    QImage canvas(key.size, key.format);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), key.size), key.source);
        QFont font = painter.font();
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(canvas.rect(), int(Qt::AlignHCenter | Qt::AlignBottom), key.title);
    }
    return canvas;
}

// A composed picture encoded as the keypad takes it ("jpg" or "png").
inline QByteArray floorEncode(const QImage &canvas, const QByteArray &encoding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoding);
    if (encoding == "jpg")
        writer.setQuality(100);
    writer.write(canvas);
    return bytes;
}

inline QByteArray floorCompose(const FloorKey &key)
{
    return floorEncode(floorCanvas(key), key.encoding);
}

// The floor's writer: a thread that sleeps until a composed picture is handed to it, then encodes
// it, as the application's writer thread encodes a queued key picture. So a floor that hands its
// pictures over pays a sleeping thread's wake-up, as the application's road does.
class FloorWriter
{
public:
    // `encode` turns a handed picture into bytes, by default as floorEncode does.
    using Encoder = std::function<QByteArray(const QImage &, const QByteArray &)>;
    explicit FloorWriter(Encoder encode = floorEncode)
        : m_encode(std::move(encode))
        , m_thread([this] { run(); })
    {
    }
    ~FloorWriter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_handed.notify_all();
        m_thread.join();
    }
    FloorWriter(const FloorWriter &) = delete;
    FloorWriter &operator=(const FloorWriter &) = delete;

    void hand(const QImage &canvas, const QByteArray &encoding)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back({canvas, encoding});
            ++m_handedCount;
        }
        m_handed.notify_one();
    }

    // How many pictures were handed over so far: a caller whose picture comes by another thread
    // waits for this to grow before waitDone, so it never reads the figures of the one before.
    quint64 handedCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_handedCount;
    }

    // Sleeps until every picture handed over is encoded; the steady clock (ns) when the last one
    // was, and the bytes encoded so far.
    qint64 waitDone(qint64 *bytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_queue.empty() && !m_busy; });
        *bytes = m_bytes;
        return m_doneNs;
    }

private:
    struct Handed
    {
        QImage canvas;
        QByteArray encoding;
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_handed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            const Handed next = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            const qsizetype size = m_encode(next.canvas, next.encoding).size();
            const qint64 at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
            lock.lock();
            m_bytes += size;
            m_doneNs = at;
            m_busy = false;
            if (m_queue.empty())
                m_finished.notify_all();
        }
    }

    Encoder m_encode;
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::condition_variable m_finished;
    std::deque<Handed> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    qint64 m_bytes = 0;
    qint64 m_doneNs = 0;
    quint64 m_handedCount = 0;
    std::thread m_thread; // last: starts once the rest is made
};

// Figures of the floor key composed `rounds` times.
template <typename Clock>
Figures floorFigures(const FloorKey &key, int rounds, Clock &clock)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        const QByteArray bytes = floorCompose(key);
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (bytes.isEmpty())
            return Figures();
    }
    return of(samples);
}

struct Measure
{
    QString name;
    Figures value;
    double floorMs = 0; // 0: no floor for this measure
    // A measure that is no time (memory, processor share) has one value and its unit.
    QString unit = QStringLiteral("ms");
    QString note; // said instead of figures when the measure could not be taken
};

inline void printHeader(bool json)
{
    if (!json)
        std::printf("%-52s %10s %10s %10s %7s\n", "measure", "median ms", "p99 ms", "floor ms", "ratio");
}

inline void print(const Measure &measure, bool json)
{
    const bool taken = measure.note.isEmpty();
    const bool time = measure.unit == QLatin1String("ms");
    const bool floored = taken && time && measure.floorMs > 0;
    const double ratio = floored ? measure.value.median / measure.floorMs : 0;
    if (json) {
        QJsonObject object{{"name", measure.name},
                           {"median_ms", taken && time ? QJsonValue(measure.value.median) : QJsonValue()},
                           {"p99_ms", taken && time ? QJsonValue(measure.value.p99) : QJsonValue()},
                           {"floor_ms", floored ? QJsonValue(measure.floorMs) : QJsonValue()},
                           {"ratio", floored ? QJsonValue(ratio) : QJsonValue()}};
        if (taken && !time) {
            object.insert("value", measure.value.median);
            object.insert("unit", measure.unit);
        }
        if (!taken)
            object.insert("note", measure.note);
        std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
        return;
    }
    if (!taken)
        std::printf("%-52s %s\n", qPrintable(measure.name), qPrintable(measure.note));
    else if (!time)
        std::printf("%-52s %10.2f %s\n", qPrintable(measure.name), measure.value.median, qPrintable(measure.unit));
    else if (floored)
        std::printf("%-52s %10.3f %10.3f %10.3f %7.2f\n", qPrintable(measure.name), measure.value.median,
                    measure.value.p99, measure.floorMs, ratio);
    else
        std::printf("%-52s %10.3f %10.3f %10s %7s\n", qPrintable(measure.name), measure.value.median, measure.value.p99,
                    "-", "-");
}

} // namespace BenchFigures
