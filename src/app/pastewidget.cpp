/*
 * Drives a timed preview: a 10 ms timer calls tick(), which works out marker rectangles from where
 * the keys stand now, and the repaint it requests draws them. Change counters noted at the start
 * are compared on each tick, so the preview ends on a change as well as on time. Starting a
 * preview first drops the timer and clock of the one before; when it ends by itself, the widget
 * hides and both objects stay, stopped, until the next start.
 */
#include "app/pastewidget.h"

#include "cell/kxactioncanvaslabel.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

const char *const kCounters[3] = {"onUsbDeviceChanged", "onProfileChanged", "onPageChanged"};

} // namespace

PasteWidget::PasteWidget(std::function<int(const QString &)> changeCounter, QWidget *parent)
    : QWidget(parent)
    , m_changeCounter(std::move(changeCounter))
{
    // Equal minimum and maximum pin the size, so the overlay reaches past the canvas however large
    // the window gets; a child widget is clipped to its parent.
    setMinimumSize(99999, 99999);
    setMaximumSize(99999, 99999);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An overlay over the keys: only its markers are drawn. The window's style sheet would
    // otherwise give it the canvas background and hide every key while it shows.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent;"));
    hide();
}

PasteWidget::~PasteWidget() = default;

bool PasteWidget::isPreviewRunning() const
{
    return m_tickTimer && m_tickTimer->isActive();
}

void PasteWidget::stopPreview()
{
    if (m_tickTimer)
        m_tickTimer->stop();
    m_tickTimer.reset();
    m_clock.reset();
}

void PasteWidget::ShowPixmapInActionLabel(const QList<KXActionCanvasLabel *> &keys, int durationMs)
{
    stopPreview();
    m_keys.clear();
    for (KXActionCanvasLabel *key : keys)
        m_keys.append(key);
    m_duration = durationMs;
    // A fresh timer for each preview: it is also the context object of the connection below, so
    // destroying it in stopPreview() ends that connection.
    m_tickTimer = std::make_unique<QTimer>();
    m_clock = std::make_unique<QElapsedTimer>();
    m_clock->start();
    // Baseline for tick(): a counter that later reads higher than its noted value ends the
    // preview. Without a counter function only the time limit applies.
    for (int i = 0; i < 3; ++i)
        m_noted[i] = m_changeCounter ? m_changeCounter(QLatin1String(kCounters[i])) : 0;
    connect(
        m_tickTimer.get(), &QTimer::timeout, m_tickTimer.get(), [this] { tick(); }, Qt::DirectConnection);
    raise();
    show();
    m_tickTimer->start(10);
}

void PasteWidget::tick()
{
    m_markers.clear();
    for (const QPointer<KXActionCanvasLabel> &key : std::as_const(m_keys)) {
        // A key destroyed meanwhile (device gone, page switched) is not drawn from.
        if (!key || key->record().getController() != QLatin1String("Keypad"))
            continue;
        // Both points are mapped to the window, so their difference is the key's corner in the
        // overlay's own coordinates.
        const QPoint corner = key->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        // Dividing by 1.3 puts the icon towards the lower right: a key 100 wide with its corner at
        // 10 gives int(10 + 76.9) = 86.
        const int x = int(corner.x() + key->width() / 1.3);
        const int y = int(corner.y() + key->height() / 1.3);
        m_markers.append(QRect(x, y, 16, 16));
    }
    bool changed = false;
    for (int i = 0; i < 3 && m_changeCounter; ++i)
        changed = changed || m_changeCounter(QLatin1String(kCounters[i])) > m_noted[i];
    if (!m_clock || m_clock->elapsed() > m_duration || changed) {
        // Stopped but not destroyed, because tick() runs inside this timer's own signal.
        if (m_tickTimer)
            m_tickTimer->stop();
        m_markers.clear();
        hide();
    }
    update();
}

void PasteWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    for (const QRect &marker : std::as_const(m_markers)) {
        // A gentle bob: for a marker at 50 the truncated top runs from 48 to 51. The phase grows
        // by 0.1 per paint, so one swing takes about 63 paints.
        const int top = int(marker.top() + 1.2 * std::sin(m_phase));
        painter.drawPixmap(QRect(marker.left(), top, marker.width(), marker.height()),
                           QPixmap(QStringLiteral(":/images/information.png")));
    }
    m_phase += 0.1;
    painter.end();
    QWidget::paintEvent(event);
}
