#pragma once

#include "images/screenshotboxessource.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>

class KXActionCanvasLabel;
class QNetworkReply;
class QPushButton;
class douBaoAIFeaturePage;

// The image field at the top of the property inspector: shows the edited cell's picture framed to
// the well, and takes new pictures from a file, a drop, the icon library, the screen-capture tool,
// a web site's icon or the AI page. Every picture is stored in the Images folder of the cell's
// profile and handed to the cell by file name.
class KXActionPropertyInspectorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KXActionPropertyInspectorLabel(QWidget *parent = nullptr);
    ~KXActionPropertyInspectorLabel() override;

    // The settings dialog's screenshot boxes (ScreenshotBoxesSource).
    using ScreenshotBoxes = ::ScreenshotBoxes;

    void setClickable(bool clickable);
    void setKexoraWidget(QWidget *mainWindow);
    void setActionCanvasLabel(KXActionCanvasLabel *cell);
    // Binds the well to a cell standing for one of its multi-action steps (-1: the cell itself).
    void bind(KXActionCanvasLabel *cell, int itemIndex = -1);
    KXActionCanvasLabel *getActionCanvasLabel() const;
    void setThisLabelSize(const QString &controller);
    void setPixmap(const QPixmap &picture);
    void setMultiActionItemPixmap(const QPixmap &picture);
    void SetCurrentStepLabel(QLabel *label);
    QLabel *GetCurrentStep() const;
    void changeStyles(bool pressed);
    void changeToClickStyles();
    void changeToReleaseStyles();
    bool isOnClickStyles() const;

    // The framing of a picture for a well of the given size (empty for a null picture).
    static QPixmap framed(const QPixmap &picture, const QSize &wellSize);
    // The program started by the screen-capture entry (the tool beside the application).
    static QString screenCaptureProgram();
    static void setScreenCaptureProgram(const QString &path);

    // The previous scheme of a web-icon attempt: "https://", "http://" or empty.
    static QString schemeOf(const QString &replyText);
    // The first usable icon address of a page, resolved against the page's address; empty when
    // the page declares no icon.
    static QString iconLinkOf(const QString &page, const QUrl &pageUrl);
    // Web-icon limits: time-out per request, largest reply, and page-to-page steps per chain.
    static constexpr int WebIconTimeoutMs = 10000;
    // Another time-out for the requests started afterwards (0: the default).
    static void setWebIconTimeout(int milliseconds);
    static constexpr qint64 WebIconMaxBytes = 1 << 20;
    static constexpr int WebIconMaxHops = 5;
    // Whether a web-icon chain is under way: a request out, or its next step on its way.
    bool isFetchingWebIcon() const;

    QPushButton *gearButton() const { return gear; }
    douBaoAIFeaturePage *aiPage() const { return aiFeaturePage; }

public slots:
    // A site's icon becomes the bound cell's picture; when no attempt brings one, the cell keeps
    // the picture it has.
    void tryToGetWebUrlIcon(const QString &url, QString previousScheme = QString(), bool appendFavicon = true);
    void tryToGetWebUrlIconUseLink(const QString &url, QString previousScheme = QString());
    void loadPixmap(const QPixmap &picture, const QString &format = QStringLiteral("png"), bool fitToKnob = false);
    void loadMotionGraph(const QString &path);
    void loadCustomImage(const QString &path, bool fitToKnob = false);
    void selectIconFromFile();
    void selectIconFromScreenShot();
    void showMenu();
    void startScreenCapture();
    void doubaoGenerateImageFeature();
    void resetToDefaultIcon();
    void printOnScreen(const QPixmap &picture);

signals:
    void sigShowKexoraIconLibrary();
    void sigScreenshotCompleted();
    void sigHotkeySwitchRadio(int index);
    // A picture was stored for the bound cell (the file name inside the profile's Images folder).
    void sigCustomImageStored(const QString &fileName);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void onUpdatePropertyInspectorPixmap(KXActionCanvasLabel *cell, const QPixmap &pixmap);
    void onUpdatePropertyInspectorStep(int step);
    void onHotkeySwitchRadio(KXActionCanvasLabel *cell, int index);

private:
    void showKexoraIconLibrary();
    void placeGear();
    bool supportsMotionGraph() const;
    void takeChosenFile(const QString &path);
    void tellCell(const QString &name, bool stillPicture);
    void onScreenCaptureFinished(QProcess *process);
    void webIconRequest(const QString &text, bool pageRequest, const QString &previousScheme, int hops);
    void onWebIconReply(QNetworkReply *reply, bool pageRequest, const QString &previousScheme, int itemIndex, int hops);
    void applyWebIcon(const QByteArray &data, const QString &replyText);

    QLabel *stepLabel = nullptr;
    QWidget *mainWindow = nullptr;
    QPointer<KXActionCanvasLabel> boundCell;
    QPushButton *gear = nullptr;
    bool clickable = true;
    bool doubleClickPending = false;
    bool leftPressPending = false;
    bool rightPressPending = false;
    bool pressedLook = false;
    // The web-icon request running; a new one, another cell or the label going ends it.
    QPointer<QNetworkReply> webIconReply;
    int webIconStepsPending = 0;
    QString droppedFilePath;
    douBaoAIFeaturePage *aiFeaturePage = nullptr;
    // The cell a web-icon chain was started for; a reply for another cell is dropped.
    QPointer<KXActionCanvasLabel> webIconCell;
};
