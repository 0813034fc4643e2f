#pragma once

#include "cell/cellimagecompose.h"
#include "cell/cellpicturehost.h"
#include "cell/cellrecord.h"
#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonObject>
#include <QPainterPath>
#include <QPixmap>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <memory>

class QIODevice;
class QMovie;
class QPainter;
class QTimer;

// The per-cell cache of an animated key image: one delay and one encoded device image per frame.
// A new cache of n frames holds n zero delays and n empty images.
struct MotionFrameCache
{
    MotionFrameCache() = default;
    explicit MotionFrameCache(int count);

    int frameCount = 0;
    QList<int> frameDelays;        // milliseconds to the next frame
    QList<QByteArray> frameImages; // encoded for the device; empty until first sent
};

namespace TitleLayout {
struct TitleInputs;
}

// The picture of one cell: what its key, knob or strip item shows, composed from the cell's
// action and the model's facts, and the records that carry it to the device. It needs no widget,
// so the device writer thread and tests use it as they are; putting a picture on the replica is
// the cell's own work. It reaches its cell only through KXCellPictureHost. Owned by its cell and
// destroyed with it; a QObject so that its animation timers, buffers and movies have an owner
// and its slots can be connected.
class KXCellPicture : public QObject
{
    Q_OBJECT
public:
    // Whether the cell may send its composed image to the device.
    enum SendImageState { SendImageOff = 0, SendImageOn = 1 };
    // How a shared span picture is cut into this cell's slice.
    struct SpanGeometry
    {
        qreal frameWidth = -1.0;
        qreal cornerRadius = -1.0;
        int keyGap = -1; // pixels between neighbouring cells
    };

    KXCellPicture(KXCellPictureHost &host, KXCellRecord &record);
    KXCellPicture(const KXCellPicture &) = delete;
    KXCellPicture &operator=(const KXCellPicture &) = delete;

    // The record the picture is composed from: the action and the address.
    KXCellRecord &record() { return cellRecord; }
    const KXCellRecord &record() const { return cellRecord; }

    // ---- Image composition (cellpicture_image.cpp) ---------------------------------------------
    // Composition reads the cell and the model and changes neither: no profile write, no
    // change of the selected item. Out-of-range state indexes and missing pictures are put
    // right once, when an action is placed (normaliseActionPictures).

    // The cell's picture: with true the one its key or knob shows on the device, with false the
    // one for the replica, the editors and the strip. Null when the cell has nothing to show.
    QImage getThisImage(bool device);
    // The state picture at the device size with the title, for storing a profile in a device.
    QPixmap getThisPixmap();
    // Fits image into size without distortion, centred on background or, without one, on
    // transparency (image with alpha) or black.
    void getFixedProportionImage(QImage &image, QSize size, QImage background);
    QPixmap getPluginRemovedPixmap();
    // Whether built-in art takes its grey form: a state marked "isGrey" at a greyed coordinate
    // on a page that is not the main profile's.
    bool isReturnGrey();
    // Whether the keypad's picture and the window's are composed alike now: no animation frame,
    // no overlay, no pressed look and no kind that shows the keypad something of its own.
    bool composesAlikeForBoth();
    void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);
    void addRoundedCorners(QImage &image, double xRadius, double yRadius);
    // The border of a touch-strip item as its "borderStyle" setting stores it.
    QImage addBorderToImage(QImage image, int width, QColor colour, CellImageCompose::BorderStyle style);
    // Puts right what composition will not write: a state index outside the states becomes 0
    // and a state picture that cannot be found takes the plugin's default. Stores the action
    // when anything changed. Runs on the main thread when an action is placed.
    void normaliseActionPictures();

    // ---- Titles and overlays (cellpicture_title.cpp) -------------------------------------------
    void drawTextToImage(QImage &image, bool outline);
    void drawTextToPixmap(QPixmap &pixmap, bool outline);
    void drawSpecifyTextToImage(QImage &image, QString text, bool outline);
    QPainterPath addPathText(QRect rect, QFont font, const QString &text, const QString &alignment);
    // The title font as outlines draw it: twice the size on the doubled-title key.
    QFont outlineFont(QFont font) const;
    // The value overlay of a volume, brightness or microphone knob; itemUuid is the kind of
    // the item being drawn, empty for the cell's own action.
    void progressBar(QImage &image, QString itemUuid);
    // A finished key picture from a picture handed over whole.
    QImage getTmpDisplayImage(const QByteArray &bytes);
    QImage getTmpDisplayImage(const QImage &frame);
    QPixmap getTmpDisplayPixmap(const QByteArray &bytes);

    // ---- Multi-action item pictures (cellpicture_itemimages.cpp) -------------------------------
    // The pictures of item i; none of them changes the selected item or stores anything.
    QImage getMultiActionSendItemImage(int i);
    QImage getMultiActionItemImage_DontSet(int i);
    QImage getMultiActionItemImage(int i);
    QPixmap getMultiActionItemPixmap(int i);

    // ---- Built-in art (cellpicture_art.cpp) ----------------------------------------------------
    QString changeDeviceImage(QString &image, QString uuid);
    QString getProcessImage(QString &image, QString uuid);
    QString getMultimediaActionImage(int mediaIndex);
    QString getDeviceBrightnessActionImage(int brightnessIndex);
    int getDeviceBrightnessActionIndex() const;
    int getMultimediaActionIndex() const;
    QString getDevicePageChangeActionImage();
    QString getSystemvolumeActionImage();
    QString getSwitchProfileActionImage();

    // ---- State and background pictures (cellpicture_stateimages.cpp) ---------------------------
    void setImage(const QString &image);
    void setbackGroundImage(const QString &image);

    // ---- Cell images (cellpicture_images.cpp) --------------------------------------------------
    // The image text of a state. With the follow flag, toggle and knob operating group actions
    // show the image of their current sub-action.
    QString getImage(int stateIndex, bool follow) const;
    // Whether the current image differs from the plugin's default one.
    bool canResetImage();
    // Puts the plugin's default images back, also into the greyed copies of the action on the
    // other pages of the cell's profile.
    void resetImage();
    // Greyed state: its image names a "_grey" picture, or it has no image and "isGrey" is true.
    static bool isGreyState(const QJsonObject &state);
    // The picture of a knob operating group's sub-actions for a device model.
    static QString knobGroupDefaultImage(const QString &modelKey);

    // ---- Motion-graph animation (cellpicture_motion.cpp) ---------------------------------------
    // Animated state pictures step on the view's shared tick, never faster than
    // minimumFrameTicks ticks a frame; a plugin's animated picture runs on the cell's own timer
    // at its own delays. A picture with one frame or less is a still picture.
    void tryToStartMotionGraphMovie(QString image);
    void tryToStartMotionGraphMovie();
    // One tick of the view's animation tick, tickMs long.
    void pumpMotionGraphFrames(int tickMs);
    // A picture name that can animate: a data URI, or a name ending in ".gif" or ".webp".
    static bool isAnimatedImageName(const QString &name);
    // Ticks to wait after a frame of delayMs: the delay in ticks rounded half up.
    static int frameCountdownTicks(int delayMs, int tickMs);
    // The least countdown on the 32-key models after a frame, from the one before and the
    // device traffic of the last second.
    static int adaptMinimumFrameTicks(int current, int packetsPerSecond);
    static int minimumFrameTicks;
    // Builds the movie of an animation from its bytes with a fresh frame cache; false (and
    // nothing built) when the bytes hold fewer than two frames.
    bool loadMotionGraphMovie(const QByteArray &imageBytes, const QString &origin);
    void connectMotionGraphPump();
    void disconnectMotionGraphPump();
    // Builds the playback of an animated image anew from its bytes (buffer, movie, frame cache,
    // frame timer) and starts the frame timer with 1 ms. False when the bytes hold fewer than
    // two frames (a single frame is a still picture).
    bool startMotionGraphPlayback(const QByteArray &imageBytes);
    bool isMotionGraph() const;
    QMovie *getBackgroundMotionGraphMovie() const;
public slots:
    void tryToStopMotionGraphMovie();
    void onMotionGraphFrameTick();
public:

    // Playback of the animated state image; the cell's own frame timer and its stop read and
    // write it too, under motionGraphMutex.
    QIODevice *motionGraphBuffer = nullptr; // feeds the movie its bytes; owned
    QPointer<QTimer> motionGraphTimer;
    QPointer<QMovie> motionGraphMovie;
    int motionGraphCountdown = 0;
    int motionGraphFrameIndex = -1;
    QImage tmpMotionGraphImage;
    QRecursiveMutex motionGraphMutex;
    MotionFrameCache motionFrameCache;
    bool motionGraphFirstStart = true;
    QRecursiveMutex motionStartMutex;
    // The view tick the frame pump is connected to while the cell animates, and its length in
    // milliseconds, read when connecting.
    QPointer<QTimer> motionPumpTick;
    QMetaObject::Connection motionPumpConnection;
    int motionPumpTickMs = 10;
    QMovie *backgroundMotionGraphMovie = nullptr;

    // ---- The animated frame and the page number on show (cellpicture_scratch.cpp) -------------
    void setTmpMotionGraphImage(const QImage &image);
    QImage getTmpMotionGraphImage() const;
    void updatePageGotoCheckedState();
    void clearPageGotoAtionImages();
public slots:
    void setYouTubeViewersCounts(const QString &count);
public:

    // ---- Action wheel and trigger (cellpicture_wheel.cpp) --------------------------------------
    QImage getActionWheelImage(bool unused);
    QImage getActionTriggerImage(bool unused);
    // One frame of the wheel's step animation from wheelAnimation; a finished step stores the
    // new "Index". Shown on the cell and sent to the device when the cell holds the wheel.
    void paintImages();
    QRectF paintStand(QPainter &painter, const QSizeF &base, int slot);
    QRectF paintMoveRight(QPainter &painter, const QSizeF &base, int slot);
    QRectF paintMoveLeft(QPainter &painter, const QSizeF &base, int slot);
    // The step driver writes the item pictures, the progress (0 at rest, towards -1 for the
    // next item, +1 for the previous) and the fade (1 to 0); the painter keeps the rest.
    struct ActionWheelAnimation
    {
        QList<QImage> itemImages;
        double progress = 0.0;
        double fade = 1.0;
        int index = 0;
        bool painting = false;
        QRectF incoming;
    };
    ActionWheelAnimation wheelAnimation;
    // False while the knob's wheel steps (the runner drives the steps).
    bool wheelIdle = true;
    // The device picture of item k at key size, drawn with k as the selected item.
    QImage wheelItemImage(int k);

    // ---- Motion effects (cellpicture_effects.cpp) ----------------------------------------------
    // Takes a chosen file as the key's motion effect: a ".gif", ".webp" or ".mbg" file is copied
    // into the page's Images folder and named in the settings; any path's folder is remembered
    // for the next file dialog.
    void applyMotionEffectFile(const QString &path);
public slots:
    void selectMotionEffects(const QString &path, int playMode, int allOrKey, bool useAll);
public:

    // ---- Slices of the shared background pictures (cellpicture_areas.cpp) ---------------------
    // The keys' picture (first) and the knobs' one (second) of the screen-behind-keys models,
    // and how each is cut into this cell's slice.
    SpanGeometry firstSpanGeometry;
    SpanGeometry secondSpanGeometry;
    std::unique_ptr<QPixmap> firstSpanPixmap = std::make_unique<QPixmap>();
    std::unique_ptr<QPixmap> secondSpanPixmap = std::make_unique<QPixmap>();
    // The deferred area-2 clears that follow clearing the cell's area (200 ms, the view's device)
    // and clearing a captured picture (100 ms, the cell's device).
    void scheduleLocationImageClear();
    void scheduleCapImageClear();

    // ---- Device image output (cellpicture_output.cpp) ------------------------------------------
    // Queues the cell's current picture (and the tail record) for its device while sending is
    // on. Composition and encoding happen outside the cell send lock; only queuing holds it.
    void sendThisPixmap();
    // The same, and the still picture it composed when the window's replica shows the very same
    // one (a null image otherwise), so that a cell that also puts it on the window composes once.
    QImage sendThisPixmapKeepingStill();
    // Queues a given picture (a wheel frame, a carousel step) the same way; a held cell sends
    // nothing, not even to a device that would draw the picture by itself.
    void sendThisPixmap(QImage &image);
    // The rounding of a picture for keypads whose keys have rounded corners.
    void roundForKeypad(QImage &picture, const QString &model);
    // Records for the keypad are encoded at once (for callers that read the bytes) or by the
    // device's writer thread when it reaches them (what the cell sends), off the interface thread.
    enum class Encoding { Now, OnWriter };
    // The record of the cell's current picture: alert or OK overlay, carousel item, animation
    // frame (composed and encoded once, then taken from the frame cache) or still picture.
    ImageStruct getThisImageDataStruct() { return getThisImageDataStruct(Encoding::Now); }
    ImageStruct getThisImageDataStruct(QImage &image) { return getThisImageDataStruct(image, Encoding::Now); }
    ImageStruct getThisImageDataStruct(Encoding encoding);
    ImageStruct getThisImageDataStruct(QImage &image, Encoding encoding);
    // The record of the pressed key: the picture shrunk into the key (80 %, 60 % on the
    // screen-behind-keys models), or the plugin's hold picture on the keyboards.
    ImageStruct getThisScaledImageDataStruct() { return getThisScaledImageDataStruct(Encoding::Now); }
    ImageStruct getThisScaledImageDataStruct(Encoding encoding);
    QImage changeDeviceScaledImage();
    // Where changeDeviceScaledImage reads the hold picture from: the plugin's folder and the
    // state's picture name.
    void holdPictureOf(QString *pluginFolder, QString *name);
    ImageStruct SendWarnOrOk(bool alert, bool scaled) { return SendWarnOrOk(alert, scaled, Encoding::Now); }
    ImageStruct SendWarnOrOk(bool alert, bool scaled, Encoding encoding);
    // The replica's picture (getThisImage(false)) with the alert or OK mark on it while the
    // keypad shows one, so that the window says what the keypad says.
    QImage getReplicaImage();
    void clearThisPixmap();
    void clearAllPixmap();
    // The open device a clear goes to; none for a secondary screen, which is sent its picture again.
    KXDevice *deviceToClear();
    void setActionFullScreen(QString dataUri);
    static void exchangeTmpDisplayData(KXCellPicture *first, KXCellPicture *second);
    // The two cells' images queued to the device in one go.
    static void sendPairImages(KXCellPicture *first, KXCellPicture *second);
    void setSendImageState(SendImageState state);
    SendImageState getActionSendImageState() const;
    // Clears the alert and OK marks a plugin put on the cell.
    void clearThisImgStatus();
    bool showWarnMark = false;
    bool showOkMark = false;
    // The alert and OK marks, loaded with the first cell.
    static QImage warnImg;
    static QImage OKImg;

    // The pieces of a record, for the knob's rotation mark that builds one of its own.
    // Fills the record's bytes with the picture encoded for the model, now or on the writer.
    void encodeKeyPicture(ImageStruct &record, const QString &model, const QString &serial, const QImage &picture,
                          int limit, Encoding encoding) const;
    // The record's type, key index and target area for this cell on a device of `model`.
    void fillKeyRecordAddress(ImageStruct &record, const QString &model) const;
    // Queues a built record with its tail under the cell send lock; false when nothing went.
    bool queueKeyImageRecord(const ImageStruct &record, quint64 ticket);

    // Pictures are composed outside the send lock, so two senders of one cell may finish out of
    // order: each send takes a ticket first, and a picture older than the last one queued is
    // dropped (lastQueuedTicket is guarded by the cell send lock).
    std::atomic<quint64> sendTicket{0};
    std::atomic<SendImageState> sendImageState{SendImageOn}; // read by worker threads too
    // Held while a picture is drawn with another item selected or another controller kind, so
    // that compositions on different threads do not mix their temporary changes.
    QRecursiveMutex itemSelectionMutex;

private:
    void sendCurrentPicture(QImage *keptStill);
    // Which picture of an item is made.
    enum class ItemImageKind { Send, DontSet, OnScreen, Pixmap };
    QImage itemImage(int i, ItemImageKind kind, const QString &controllerKind);
    // The title of the cell's own state, or of item i's state.
    struct TitleStyle;
    TitleStyle titleStyle(int itemIndex) const;
    static TitleStyle pageNumberStyle(const TitleStyle &style, const QFont &base, int keyHeight);
    // What decides a title's text: the kind, the style's title and visibility, the plugin's text,
    // the page number and the page indicator.
    TitleLayout::TitleInputs titleInputs(const TitleStyle &style);
    void paintTitle(QImage &image, int itemIndex, bool outline);
    void paintTitleText(QPainter &painter, const QRect &rect, const QString &text, const TitleStyle &style,
                        bool outline, bool pixmapForm);
    void paintProgress(QImage &image, const QString &itemUuid, const QString &controllerKind,
                       const QJsonObject &settings);
    // The device size of the cell's picture for a controller kind.
    QSize deviceImageSize(const QString &controllerKind, bool withStripFlag = true) const;
    int doubledTitleLocation() const;
    // The border settings of a touch-strip item (of the selected item when one is selected).
    QImage withStripBorder(const QImage &image) const;
    // The plugin folder of an action kind, and the folders pictures may be read from.
    QString pluginFolderOf(const QString &uuid) const;
    QStringList readableFolders(const QString &pluginFolder) const;
    // The picture of a state picture reference: custom file, existing file, plugin file.
    QImage loadStatePicture(const QString &reference, const QString &pluginFolder, bool withCustomFolder,
                            bool withDoubleDensity) const;
    // Whether any state of the page other than (item, state) names the picture file.
    bool isPictureNamedElsewhere(const QString &name, const QString &key, int item, int state) const;
    QString processImageFor(const QString &image, const QString &uuid, const QJsonObject &settings,
                            const QString &controllerKind);
    QString changeDeviceImageFor(const QString &image, const QString &uuid) const;
    // The "States" of the plugin manifest's entry for an action kind (empty when none).
    static QJsonArray manifestDefaultStates(const QString &uuid);

    // The carousel item on display: null and false when the carousel has not stepped yet.
    QImage carouselItemImage(bool *onDisplay);

    KXCellPictureHost &pictureHost;
    KXCellRecord &cellRecord;
    quint64 lastQueuedTicket = 0;
    // The ticket of the newest picture queued for the writer, shared with the queued records: a
    // picture still waiting when a newer one of the cell is queued is never encoded nor written,
    // so a burst of titles sends only the last picture.
    std::shared_ptr<std::atomic<quint64>> newestQueuedPicture = std::make_shared<std::atomic<quint64>>(0);
};
