#include "assembledwindow.h"

#include "../background/mediakit.h"
#include "kxlibrary/kxgiftool.h"
#include "upload/kxgifdisplayupdatewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

// The GIF mode of a keypad that takes a GIF: once "Update GIF" went through, the window closes
// and the GIF area plays the GIF the keypad took, in place of the upload notes.

class TestGifArea : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void theGifAreaShowsTheUploadedGif()
    {
        const QString serial = QStringLiteral("GIF00001");
        const auto pads = Assembled::addKeypads(QStringLiteral("Jobram72E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Jobram72E"), serial);
        QVERIFY(view);
        QRadioButton *gifMode = nullptr;
        for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
            if (button->text() == QStringLiteral("GIF mode"))
                gifMode = button;
        }
        QVERIFY(gifMode);
        // Once the keypad has been told its key mode at the start.
        QTRY_COMPARE(pads.first()->screen().mode, 50);
        QTest::mouseClick(gifMode, Qt::LeftButton, Qt::NoModifier, QPoint(6, gifMode->height() / 2));
        QLabel *area = view->gifDisplayLabel();
        QVERIFY(area);
        QTRY_VERIFY(area->isVisible());
        QVERIFY(!area->text().isEmpty());

        QPushButton *edit = nullptr;
        for (QPushButton *button : view->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Edit GIF") && button->isVisible())
                edit = button;
        }
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        KXGifDisplayUpdateWindow *upload = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<KXGifDisplayUpdateWindow *>(widget);
                    candidate && candidate->isVisible())
                    upload = candidate;
            }
            return upload != nullptr;
        }());
        QTemporaryDir dir;
        const QString gif = MediaKit::gifFile(dir.path(), QSize(320, 240), 3);
        QVERIFY(!gif.isEmpty());
        upload->pathField()->setText(gif);
        QTest::mouseClick(upload->updateButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(upload->isHidden(), 20000);

        // The area plays the GIF: its frames, not the notes.
        QTRY_VERIFY(area->text().isEmpty());
        QTRY_VERIFY(!area->pixmap().isNull());
        const QImage first = QImage(gif);
        QCOMPARE(area->pixmap().size(), first.size());
    }
};

KX_TEST(TestGifArea)
#include "tst_gifarea.moc"
