#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// What a boot logo must be for each model and the bytes it travels as: the picture size the
// device takes, the conversion of a still picture and the two GIF forms. Model keys are compared
// exactly (trailing blanks count). Pure functions, so they are tested directly.
namespace BootLogoRules {

// The file dialog's logo, or the stored still logo sent after a GIF on the two-stage family;
// a few models take the latter in another form.
enum class Stage { ChosenFile, StoredStill };

// The exact size of a still logo and the largest size of a GIF logo; (-1, -1) for a model
// without a boot logo. `bajem90Family`: the model's device family is the 1024 x 600 one.
QSize resolution(const QString &model, bool bajem90Family, Stage stage = Stage::ChosenFile);

enum class Encoding {
    None,             // no boot logo: the resolution check refuses every picture first
    Jpeg,             // JPEG at quality 100 of the picture, turned as given
    JpegMirrored,     // JPEG at quality 100 of the picture, turned and mirrored as given
    JpegWithinBudget, // JPEG whose quality drops in steps of 10 until it fits `budget`
    RawPixels,        // the device's raw pixels
};

struct StillConversion
{
    Encoding encoding = Encoding::None;
    QImage::Format format = QImage::Format_BGR888; // raw pixels only
    bool rotate = false;
    int angle = 0;
    bool mirrorA = false;
    bool mirrorB = false;
    int keyLocation = 1;
    bool sizeLimit = false;         // JPEG results above MaxStillBytes are refused
    int budget = 0;                 // JpegWithinBudget only
    bool keepsTwoStageCopy = false; // the file is kept for the second stage of a GIF logo
};

constexpr int MaxStillBytes = 522240;
constexpr qint64 MaxFrameGifFileBytes = 3145728;
constexpr int MaxBlockGifFrames = 50;

StillConversion stillConversion(const QString &model, bool bajem90Family, Stage stage = Stage::ChosenFile);

// The bytes of a still logo: `picture` for the JPEG forms, the file itself for raw pixels.
QByteArray convertStill(const StillConversion &conversion, const QString &filePath, const QImage &picture);

// Models that take an animated logo (with firmware starting "V25", every model does).
bool isGifCapable(const QString &model, const QString &firmwareVersion);
// A GIF-capable device with firmware starting "V25" takes one JPEG per frame; the others one
// block of raw frames.
bool isFrameGif(const QString &firmwareVersion);

// Frames smaller than w x h centred on opaque black (the halves truncated toward zero); frames
// are left as they are when the first frame fills the size.
QList<QImage> centreOnBlack(const QList<QImage> &frames, QSize size);

// One frame as JPEG: quality 100, 96, ... 8 until it fits `budget`, else the encoder's default.
QByteArray frameJpeg(const QImage &frame, int budget);

} // namespace BootLogoRules
