#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class CustomSliderT;
class KXActionCanvasLabel;
class KXBackGroundStyle;
class QComboBox;
class QPushButton;

// The look of one touch-strip item: its width on the strip, its background (colour, picture
// from a file or from a screenshot, transparency) and its border (style, colour, width). Every
// change is written into the item at once and the strip redraws.
class KXTouchbarSettingForm : public QWidget
{
    Q_OBJECT
public:
    // Item widths in device pixels; the strip draws them at half size.
    static const QList<int> &widths();
    static constexpr int kDefaultWidthIndex = 3;

    explicit KXTouchbarSettingForm(QWidget *parent = nullptr);

    // Binds the item and fills the controls from it; a null item only unbinds.
    void showTouchbarSettingWidget(KXActionCanvasLabel *item);

    // The screenshot program; by default "ScreenCaptureTool" in the application's folder.
    static void setCaptureProgram(const QString &path);
    static QString captureProgram();

    KXActionCanvasLabel *boundItem() const;
    CustomSliderT *widthSlider() const { return m_width; }
    CustomSliderT *transparencySlider() const { return m_transparency; }
    CustomSliderT *borderWidthSlider() const { return m_borderWidth; }
    QComboBox *borderStyleMenu() const { return m_borderStyle; }
    QPushButton *backgroundSwatch() const { return m_backgroundSwatch; }
    QPushButton *borderSwatch() const { return m_borderSwatch; }
    QPushButton *fileButton() const { return m_fileButton; }
    QPushButton *screenshotButton() const { return m_screenshotButton; }

signals:
    // An editor for the item's background picture opened (from a file or a screenshot).
    void backgroundEditorOpened(KXBackGroundStyle *editor);

private:
    void onWidthChanged(int index);
    void onTransparencyChanged(int value);
    void onBorderStyleChanged(int index);
    void onBorderWidthChanged(int value);
    void pickBorderColour();
    void pickBackgroundColour();
    void pickBackgroundFile();
    void takeScreenshot();
    void openEditor(KXActionCanvasLabel *target, const QImage &picture);
    static void storeBackground(QPointer<KXActionCanvasLabel> item, const QImage &image, KXBackGroundStyle *editor);
    void writeSetting(const QString &key, const QJsonValue &value);
    static void announce(KXActionCanvasLabel *item);

    QPointer<KXActionCanvasLabel> m_item;
    QColor m_backgroundColour = QColor(170, 0, 255);
    QColor m_borderColour = Qt::white;
    CustomSliderT *m_width = nullptr;
    CustomSliderT *m_transparency = nullptr;
    CustomSliderT *m_borderWidth = nullptr;
    QComboBox *m_borderStyle = nullptr;
    QPushButton *m_backgroundSwatch = nullptr;
    QPushButton *m_borderSwatch = nullptr;
    QPushButton *m_fileButton = nullptr;
    QPushButton *m_screenshotButton = nullptr;
};
