#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

class QPropertyAnimation;

// The button at the top of the tutorial menu: its arrow turns half a turn at every click.
class CollapseButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
public:
    explicit CollapseButton(QWidget *parent = nullptr);

    void setRotation(double angle);
    double rotation() const { return m_rotation; }
    // Whether the last click turned the arrow to 180 degrees.
    bool isTurned() const { return m_turned; }
    QPropertyAnimation *rotationAnimation() const { return m_animation; }

signals:
    void rotationChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void turn();

    int m_size = 40;
    int m_duration = 300;
    QString m_iconPath = QStringLiteral(":/images/arrow_icon.png");
    double m_rotation = 0.0;
    QPropertyAnimation *m_animation = nullptr;
    QIcon m_icon;
    // One per button, so that every menu starts pointing the same way.
    bool m_turned = false;
};
