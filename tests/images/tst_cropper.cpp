/*
 * Drives the picture cropper on two levels: the label that shows a picture under a movable frame,
 * and the dialog built around it. The label tests give the view size, then the frame's shape, then
 * the picture, and read back scale, frame and cut. The pictures encode each pixel's position in
 * its colour, so a cut can be traced to its place in the source. The dialog tests arrange the
 * answer before they open the dialog, because the call that opens it returns only once a button
 * has been pressed.
 */
#include "kxtestenv.h"

#include "imagestesthelpers.h"

#include "common/custommessagebox.h"
#include "common/languageutilities.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace ImagesTest;

class TestCropper : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    // ---- Fitting and the first frame --------------------------------------------------------

    void fitting_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("imageRect");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("output"); // in picture pixels

        // The first frame is a centred square with half the shorter side of the shown picture: 100
        // / 2 = 50, placed at (200 - 50) / 2 = 75 and (100 - 50) / 2 = 25.
        QTest::newRow("own size, wide") << QSize(200, 100) << QSize(200, 100) << 1.0 << QRect(0, 0, 200, 100)
                                        << QRect(75, 25, 50, 50) << QRect(75, 25, 50, 50);
        // At scale 0.5 the picture fills 200 x 100 and starts at y 50. The frame's corner (75, 75)
        // maps back to (75 - 0) / 0.5 = 150 and (75 - 50) / 0.5 = 50, and its side doubles to 100.
        QTest::newRow("wide picture, square view")
            << QSize(400, 200) << QSize(200, 200) << 0.5 << QRect(0, 50, 200, 100) << QRect(75, 75, 50, 50)
            << QRect(150, 50, 100, 100);
        // Here the free margin is on the left, so 50 is taken off x before mapping: 75 - 50 = 25.
        QTest::newRow("tall picture, square view")
            << QSize(100, 200) << QSize(200, 200) << 1.0 << QRect(50, 0, 100, 200) << QRect(75, 75, 50, 50)
            << QRect(25, 75, 50, 50);
        // Halves are cut off: 57 / 2 gives 28, (101 - 28) / 2 gives 36 and (57 - 28) / 2 gives 14.
        QTest::newRow("odd sizes") << QSize(101, 57) << QSize(101, 57) << 1.0 << QRect(0, 0, 101, 57)
                                   << QRect(36, 14, 28, 28) << QRect(36, 14, 28, 28);
    }

    void fitting()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, view);
        QFETCH(double, scale);
        QFETCH(QRect, imageRect);
        QFETCH(QRect, frame);
        QFETCH(QRect, output);

        ImageCropperLabel label(view.width(), view.height());
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(picture.width(), picture.height())));
        QCOMPARE(label.currentScale(), scale);
        QCOMPARE(label.imageRect(), imageRect);
        QCOMPARE(label.cropperRect(), frame);

        const QImage cut = label.getCroppedImage().toImage();
        QCOMPARE(cut.size(), output.size());
        // The output's first and last pixels name where in the picture they came from.
        QCOMPARE(qRed(cut.pixel(0, 0)), output.left() % 256);
        QCOMPARE(qGreen(cut.pixel(0, 0)), output.top() % 256);
        // QRect::right() is left + width - 1, which is the last pixel itself: 150 + 100 - 1 = 249
        // for the second row.
        QCOMPARE(qRed(cut.pixel(cut.width() - 1, cut.height() - 1)), output.right() % 256);
        QCOMPARE(qGreen(cut.pixel(cut.width() - 1, cut.height() - 1)), output.bottom() % 256);
    }

    void fixedShapeIsCentredAtItsScaledSize()
    {
        ImageCropperLabel label(200, 200);
        label.setCropper(CropperShape::FixedRect, QSize(60, 40));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(400, 200)));
        // The fixed size is meant in picture pixels. At scale 0.5, 60 x 40 is drawn as 30 x 20 and
        // centred at (85, 90), while the cut comes out at the full 60 x 40.
        QCOMPARE(label.cropperRect(), QRect(85, 90, 30, 20));
        QCOMPARE(label.getCroppedImage().size(), QSize(60, 40));
    }

    void ellipseOutputMasksTheCorners()
    {
        ImageCropperLabel label(200, 200);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(200, 200)));
        const QImage cut = label.getCroppedImage(OutputShape::Ellipse).toImage().convertToFormat(QImage::Format_ARGB32);
        // The ellipse changes only the transparency: the cut keeps the size of the frame around
        // it.
        QCOMPARE(cut.size(), QSize(100, 100));
        QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(cut.pixel(50, 50)), 255);
    }

    // ---- Zoom -------------------------------------------------------------------------------

    void zoomSteps_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("level");
        QTest::addColumn<QSize>("view");

        // Each step adds a tenth of the original size, so level 21 gives 100 x 3.1 = 310, and the
        // 22nd step is refused.
        QTest::newRow("enlarge stops at 21") << QSize(100, 100) << true << 22 << 21 << QSize(310, 310);
        // Five steps leave 150 x 0.5 = 75. A sixth would give 60, below the limit of 70, and is
        // ignored.
        QTest::newRow("zoom out of 150 stops above 70") << QSize(150, 150) << false << 6 << -5 << QSize(75, 75);
        // A picture this small stays at level 0 in both directions.
        QTest::newRow("60 cannot be enlarged") << QSize(60, 60) << true << 1 << 0 << QSize(60, 60);
        QTest::newRow("60 cannot be zoomed out") << QSize(60, 60) << false << 1 << 0 << QSize(60, 60);
        // 4800 x 3200 is the last size under the cap of the zoomed copy (4096 x 4096 pixels).
        QTest::newRow("a large photograph stops at the pixel cap")
            << QSize(3000, 2000) << true << 22 << 6 << QSize(4800, 3200);
    }

    // Asks for at least as many steps as are allowed, so the limits are met from inside the loop.
    // For the photograph, level 6 means 3000 x 1.6 by 2000 x 1.6, about 15.4 million pixels; level
    // 7 would need 5100 x 3400, or 17.3 million, against a cap of 16.8 million.
    void zoomSteps()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, enlarge);
        QFETCH(int, steps);
        QFETCH(int, level);
        QFETCH(QSize, view);
        ImageCropperLabel label(picture.width(), picture.height());
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(picture.width(), picture.height())));
        for (int i = 0; i < steps; ++i)
            enlarge ? label.enlargeTheImage() : label.zoomOutTheImage();
        // The level counts accepted steps only, so refused ones must leave it untouched.
        QCOMPARE(label.zoomLevel(), level);
        QCOMPARE(label.size(), view);
    }

    void afterZoomTheFrameAndOutputFollowTheZoomedPicture()
    {
        ImageCropperLabel label(200, 100);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(200, 100)));
        // Attached after the picture is set, so it counts signals from the zoom step alone.
        QSignalSpy changed(&label, &ImageCropperLabel::croppedImageChanged);
        label.enlargeTheImage();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(label.size(), QSize(220, 110));
        // The label grows along with the picture, so the enlarged copy is again shown at its own
        // size.
        QCOMPARE(label.currentScale(), 1.0);
        // The frame is placed afresh as half of the new shorter side, 110 / 2 = 55, and the cut
        // has 55 pixels of the zoomed copy, not 50 of the original.
        QCOMPARE(label.cropperRect().size(), QSize(55, 55));
        QCOMPARE(label.getCroppedImage().size(), QSize(55, 55));
    }

    // ---- Hit test and mouse -----------------------------------------------------------------

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        // Kept as int, which the test library can store and print without registering the enum.
        QTest::addColumn<int>("position");
        // Frame (75, 25) .. (124, 74); middles at x 99, y 49; handles 8 px.
        QTest::newRow("right middle") << QPoint(124, 49) << int(CropperPosition::RightMiddle);
        // Three pixels outside both edges still hits the corner, since a handle reaches over the
        // frame's border.
        QTest::newRow("bottom right") << QPoint(127, 77) << int(CropperPosition::BottomRight);
        QTest::newRow("bottom middle") << QPoint(99, 74) << int(CropperPosition::BottomMiddle);
        // Four pixels left of the edge at x 75 still belongs to the handle.
        QTest::newRow("bottom left") << QPoint(71, 74) << int(CropperPosition::BottomLeft);
        QTest::newRow("left middle") << QPoint(75, 49) << int(CropperPosition::LeftMiddle);
        QTest::newRow("top left") << QPoint(75, 25) << int(CropperPosition::TopLeft);
        QTest::newRow("top middle") << QPoint(99, 21) << int(CropperPosition::TopMiddle);
        QTest::newRow("top right") << QPoint(124, 25) << int(CropperPosition::TopRight);
        QTest::newRow("inside") << QPoint(90, 40) << int(CropperPosition::Inside);
        // Five pixels past the right edge at x 124 is beyond the handle's reach.
        QTest::newRow("just past a handle") << QPoint(129, 49) << int(CropperPosition::Outside);
        QTest::newRow("outside") << QPoint(10, 10) << int(CropperPosition::Outside);
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(int, position);
        ImageCropperLabel label(200, 100);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(200, 100)));
        QCOMPARE(int(label.positionAt(point)), position);
    }

    void draggingMovesAndResizesWithinTheRules()
    {
        ImageCropperLabel label(200, 100);
        label.setCropper(CropperShape::Rect, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(200, 100)));
        label.show();
        QVERIFY(KXTest::waitForExposed(&label));

        // Moving right by 100 in one step would cross the edge: dropped; 20 is taken.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(100, 50));
        // A move to the press point itself shifts nothing; the next move counts from there, so 20
        // pixels take the frame from x 75 to 95.
        QTest::mouseMove(&label, QPoint(100, 50));
        QTest::mouseMove(&label, QPoint(120, 50));
        QCOMPARE(label.cropperRect(), QRect(95, 25, 50, 50));
        // The step is dropped as a whole, not cut short at the border: the frame's right edge
        // would go from 144 to 144 + 79 = 223, while the picture ends at 199.
        QTest::mouseMove(&label, QPoint(199, 50));
        QCOMPARE(label.cropperRect(), QRect(95, 25, 50, 50));
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(199, 50));

        // The right edge follows the pointer until less than 16 pixels would remain.
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(144, 49));
        QTest::mouseMove(&label, QPoint(144, 49));
        QTest::mouseMove(&label, QPoint(130, 49));
        QCOMPARE(label.cropperRect().right(), 130);
        // From x 95 to 105 is 11 pixels, under the minimum of 16, so the edge stays where the last
        // valid move left it.
        QTest::mouseMove(&label, QPoint(105, 49));
        QCOMPARE(label.cropperRect().right(), 130);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(105, 49));

        // A press in the margin outside the picture moves nothing.
        ImageCropperLabel framed(200, 200);
        framed.setCropper(CropperShape::Rect, QSize(-1, -1));
        framed.setOriginalImage(QPixmap::fromImage(coordinatePicture(400, 200)));
        framed.show();
        QVERIFY(KXTest::waitForExposed(&framed));
        const QRect before = framed.cropperRect();
        QTest::mousePress(&framed, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseMove(&framed, QPoint(100, 30));
        QCOMPARE(framed.cropperRect(), before);
    }

    void squareCornerKeepsTheFrameSquare()
    {
        ImageCropperLabel label(200, 200);
        label.setCropper(CropperShape::Square, QSize(-1, -1));
        label.setOriginalImage(QPixmap::fromImage(coordinatePicture(200, 200)));
        label.show();
        QVERIFY(KXTest::waitForExposed(&label));
        const QRect before = label.cropperRect(); // (50, 50) 100 x 100
        QTest::mousePress(&label, Qt::LeftButton, {}, before.bottomRight());
        QTest::mouseMove(&label, before.bottomRight());
        // The pointer moves further sideways than down, and the frame must grow by 30 in both
        // directions to stay square, from 100 x 100 to 130 x 130.
        QTest::mouseMove(&label, before.bottomRight() + QPoint(30, 10));
        QCOMPARE(label.cropperRect().width(), label.cropperRect().height());
        QCOMPARE(label.cropperRect().right(), before.right() + 30);
    }

    // ---- Dialog -----------------------------------------------------------------------------

    void dialogButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("result");
        QTest::newRow("confirm") << "confirm" << QSize(50, 50);
        QTest::newRow("original") << "original" << QSize(200, 100);
        // An invalid size marks the row in which no picture comes back.
        QTest::newRow("cancel") << "cancel" << QSize();
    }

    void dialogButtons()
    {
        QFETCH(QString, button);
        QFETCH(QSize, result);
        bool seen = false;
        QString readOut;
        // Only starts a timer and returns at once. The lambdas run later, inside the dialog's
        // event loop, while the locals they refer to are still alive.
        answerCropper(
            [button](ImageCropperDialogPrivate *dialog) {
                return button == "confirm" ? confirm(dialog) : button == "original" ? original(dialog) : cancel(dialog);
            },
            &seen,
            [&readOut](ImageCropperDialogPrivate *dialog) {
                // One step in and one step out end at the original size, so the read-out must have
                // followed both and show 50*50 again, not the 55 in between.
                dialog->cropView()->enlargeTheImage();
                dialog->cropView()->zoomOutTheImage();
                readOut = dialog->sizeLabel->text();
            });
        const QPixmap picture = QPixmap::fromImage(coordinatePicture(200, 100));
        const QPixmap cut = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), picture, 200, 100,
                                                                CropperShape::Rect, QSize(-1, -1));
        QVERIFY(seen);
        QCOMPARE(readOut, QStringLiteral("50*50"));
        // A null pixmap reports its size as 0 x 0 whereas a default QSize is -1 x -1, so the
        // expected value is translated first.
        QCOMPARE(cut.size(), result.isValid() ? result : QSize(0, 0));
        QCOMPARE(cut.isNull(), !result.isValid());
    }

    // A photograph larger than the cap is decoded and offered at the capped size, the whole
    // picture included.
    void largePictureFileIsTakenWithinTheCap()
    {
        const QString path = KXTest::homeDir() + QStringLiteral("/large.png");
        // 18 million pixels, more than the 4096 x 4096 that the cropper accepts. The longer side
        // drops to 4096 and the other to 3000 x 4096 / 6000 = 2048.
        QImage large(6000, 3000, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        QVERIFY(large.save(path));
        // Frees about 72 MB of pixels before the cropper decodes the file.
        large = QImage();
        QCOMPARE(ImageCropperDialog::pictureSize(path), QSize(4096, 2048));
        bool seen = false;
        QSize shown;
        // The view's size is taken before the button is pressed, while the dialog is still open.
        answerCropper([](ImageCropperDialogPrivate *dialog) { return original(dialog); }, &seen,
                      [&shown](ImageCropperDialogPrivate *dialog) { shown = dialog->cropView()->size(); });
        const QPixmap whole = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), path, 6000, 3000,
                                                                  CropperShape::Rect, QSize(-1, -1));
        QVERIFY(seen);
        QCOMPARE(whole.size(), QSize(4096, 2048));
        QCOMPARE(shown, QSize(4096, 2048));
    }

    void unreadablePictureShowsTheFailureBoxAndNoDialog()
    {
        QStringList texts;
        // Answers the failure box in place of a user, since a modal box would otherwise hold up
        // the test.
        CustomMessageBox::setAutoAnswer([&texts](const CustomMessageBox::Request &request) {
            texts << request.text;
            return QMessageBox::Ok;
        });
        const QString missing = KXTest::homeDir() + QStringLiteral("/none.png");
        const QPixmap cut = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), missing, 10, 10,
                                                                CropperShape::Rect, QSize(-1, -1));
        // Cleared before the checks, because a failing check leaves the function at once and the
        // handler would then refer to a list that no longer exists.
        CustomMessageBox::clearAutoAnswer();
        QVERIFY(cut.isNull());
        QCOMPARE(texts.size(), 1);
        QVERIFY(openCropper() == nullptr);
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
KX_TEST(TestCropper)
#include "tst_cropper.moc"
