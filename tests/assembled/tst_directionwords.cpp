#include "assembledwindow.h"

#include <QLabel>
#include <QPushButton>

// The pair of direction buttons above the keys of a keypad that turns its screen says what it
// turns: a caption in front of them, and tool tips on both.

namespace {

QPushButton *buttonNamed(QWidget *view, const QString &text)
{
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

class TestDirectionWords : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void theDirectionButtonsSayWhatTheyTurn()
    {
        const QString serial = QStringLiteral("DIR00001");
        Assembled::addKeypads(QStringLiteral("Jobram72E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Jobram72E"), serial);
        QVERIFY(view);
        QPushButton *left = nullptr;
        QPushButton *right = nullptr;
        QTRY_VERIFY((left = buttonNamed(view, QStringLiteral("Left")))
                    && (right = buttonNamed(view, QStringLiteral("Right"))));
        QCOMPARE(left->toolTip(), QStringLiteral("Turn the device's display to the left"));
        QCOMPARE(right->toolTip(), QStringLiteral("Turn the device's display to the right"));

        QLabel *caption = nullptr;
        for (QLabel *label : left->parentWidget()->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == QStringLiteral("Screen direction:"))
                caption = label;
        }
        QVERIFY2(caption, "no caption in front of the direction buttons");
        // In front of the pair, on its line.
        QVERIFY(caption->geometry().right() < left->geometry().left());
        QVERIFY(qAbs(caption->geometry().center().y() - left->geometry().center().y()) <= 4);
        QVERIFY(!caption->toolTip().isEmpty());
    }
};

KX_TEST(TestDirectionWords)
#include "tst_directionwords.moc"
