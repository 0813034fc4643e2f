#pragma once

#include <QRadioButton>

class QLabel;

// A radio button whose text sits in a word-wrapped label beside a vertically centred indicator;
// a click anywhere on it counts.
class KXRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit KXRadioButton(QWidget *parent = nullptr);

    // Sets the text on the label and on the button itself.
    void setText(const QString &text);
    // Leaves the look to the style sheets of the parents.
    void setNoneStyle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QLabel *m_label = nullptr;
};
