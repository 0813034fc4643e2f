#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class KXDeviceDisplayWidget;

// The area of a replica whose device has its keys on one screen: it paints one picture behind
// the key cells, and each cell paints its own slice of that picture. The picture is the device's
// background, or a plugin's while the plugin mark is set.
class KXDeviceBackGroundDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    KXDeviceBackGroundDisplayWidget(QWidget *parent, KXDeviceDisplayWidget *view);

    KXDeviceDisplayWidget *getDeviceDisplayWidget() const;

    // The picture setter: a null picture leaves a plugin's picture in place; any other case stores
    // the picture, repaints and clears the plugin mark.
    void setBackgroundImage(const QImage &image)
    {
        if (image.isNull() && m_pluginImage)
            return;
        m_image = image;
        m_pluginImage = false;
        update();
    }

    // A plugin's picture (an empty one takes it away again), with the mark telling whether one
    // is shown; repaints.
    void setPluginImage(const QImage &image, bool shown)
    {
        m_image = image;
        m_pluginImage = shown;
        update();
    }

    QImage getBackgroundImage() const { return m_image; }
    bool isPluginImage() const { return m_pluginImage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<KXDeviceDisplayWidget> m_view;
    QImage m_image;
    bool m_pluginImage = false;
};
