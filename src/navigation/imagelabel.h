#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

class QPropertyAnimation;

// A picture tile of the navigation pages: keeps a 16:9 shape, clips its picture to rounded
// corners, zooms in while the mouse is over it and opens its web link when clicked.
class ImageLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
public:
    explicit ImageLabel(const QString &path = QString(), const QString &link = QString(), unsigned int radius = 10,
                        QWidget *parent = nullptr);
    ImageLabel(const QPixmap &pixmap, const QString &link, unsigned int radius, QWidget *parent);

    void setImage(const QString &path);
    void setImage(const QPixmap &pixmap);
    ImageLabel *clone(QWidget *parent) const;

    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double value);

    QPixmap image() const { return m_pixmap; }
    QString link() const { return m_link; }
    unsigned int radius() const { return m_radius; }
    QPropertyAnimation *scaleAnimation() const { return m_animation; }

    // Whether a tile's link may be handed to the browser: web addresses only.
    static bool isOpenableLink(const QString &link);

signals:
    void clicked(bool checked);
    void scaleFactorChanged();

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUp();
    void zoomTo(double end);

    int m_duration = 300;
    QPixmap m_pixmap;
    QString m_link;
    unsigned int m_radius = 10;
    double m_scaleFactor = 1.0;
    double m_hoverScale = 1.2;
    QPropertyAnimation *m_animation = nullptr;
};
