#pragma once

#include "background/regionoverlay.h"
#include "background/toolbarwindow.h"
#include "background/toolbarwindow_screenshot.h"

#include <QPointer>


// The full-screen region selector from which a region is recorded as a video (recording mode)
// or taken as a screenshot; each completed region gets its toolbar under it.
class SelectionWindow : public RegionOverlay
{
    Q_OBJECT
public:
    explicit SelectionWindow(QWidget *deviceView);
    ~SelectionWindow() override;

    bool recordMode = true;
    // The name the key cells and the background area use for recordMode.
    bool &recordVideo = recordMode;

    ToolbarWindow *recordingToolbar() const { return m_recordingToolbar.data(); }
    ToolbarWindow_screenshot *screenshotToolbar() const { return m_screenshotToolbar.data(); }

public slots:
    void onSetCanMov(bool tf) override;
    void onSelectionCompleted(const QRect &rect) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void stopRecording() override;

private:
    QPointer<ToolbarWindow> m_recordingToolbar;
    QPointer<ToolbarWindow_screenshot> m_screenshotToolbar;
};
