#pragma once

#include <QPixmap>
#include <QPushButton>

class QLabel;

// One tab of the controller tab bar: a picture and a wrapping text, drawn selected or not.
class KXControllerButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KXControllerButton(QWidget *parent = nullptr);

    void setDisplayIcon(const QString &path);
    QPixmap displayIcon() const;
    void setDisplayText(const QString &text);
    QString displayText() const;
    void changeStyles(bool selected);
    bool isOnClickStyles() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QString m_backgroundColor;
    bool m_selected = false;
};
