#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class KXActionCanvasLabel;
class QElapsedTimer;
class QTimer;

// A transparent overlay over the canvas that marks the keys which just received an action with a
// small bobbing icon, for a while or until the device, profile or page changes.
class PasteWidget : public QWidget
{
public:
    // changeCounter reads the window's change counters ("onUsbDeviceChanged",
    // "onProfileChanged", "onPageChanged").
    PasteWidget(std::function<int(const QString &)> changeCounter, QWidget *parent);
    ~PasteWidget() override;

    // Marks the keys for at most durationMs milliseconds; a running preview is replaced.
    void ShowPixmapInActionLabel(const QList<KXActionCanvasLabel *> &keys, int durationMs);
    const QList<QRect> &markers() const { return m_markers; }
    bool isPreviewRunning() const;
    // One tick of the preview (every 10 ms while it runs).
    void tick();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopPreview();

    std::function<int(const QString &)> m_changeCounter;
    QList<QRect> m_markers;
    QList<QPointer<KXActionCanvasLabel>> m_keys;
    std::unique_ptr<QTimer> m_tickTimer;
    std::unique_ptr<QElapsedTimer> m_clock;
    double m_phase = 0.0;
    int m_duration = 0;
    int m_noted[3] = {0, 0, 0};
};
