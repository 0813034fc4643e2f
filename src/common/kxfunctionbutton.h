#pragma once

#include <QLabel>
#include <QString>

// A label that paints the picture file of its path over its whole area (the decorative knob
// pictures of some device replicas).
class KXFunctionButton : public QLabel
{
    Q_OBJECT
public:
    explicit KXFunctionButton(const QString &picturePath, QWidget *parent = nullptr);

    QString picturePath() const { return m_path; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QString m_path;
};
