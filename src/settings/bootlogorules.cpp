#include "settings/bootlogorules.h"

#include "kxlibrary/dataformatconversion.h"

#include <QPainter>
#include <QSet>

namespace BootLogoRules {

namespace {

QSet<QString> keys(std::initializer_list<const char *> list)
{
    QSet<QString> set;
    for (const char *key : list)
        set.insert(QString::fromUtf8(key));
    return set;
}

struct SizeRow
{
    QSet<QString> models;
    QSize size;
};

// Looked up before the 1024 x 600 family, so their own sizes win for family members.
const QList<SizeRow> &sizesBeforeFamily()
{
    static const QList<SizeRow> rows = {
        {keys({"Kexora[Xustor338]",
               "Xustor338V3",
               "zikitXustor338V3",
               "KrohovXustor338V3",
               "Povok53Vision02_Xustor338V3",
               "Brukvo436V3",
               "Xustor338V3E",
               "ZETOLXustor338V3",
               "GukvonXustor338V3",
               "HEGAV-Xetrom30",
               "Kexora[Xustor338V2]",
               "Xustor338V25",
               "PedruvQuobraPro",
               "Kvasal-Zatrek77",
               "QuoflitJekron66",
               "XogralGrakvotG",
               "zikitZatrek77",
               "Zatrek77Pro",
               "XogralGrakvotGMax",
               "Zatrek77ProE",
               "Fetriv730",
               "ZETOLZatrek77Pro",
               "Golval80Pro",
               "Golval80EPro",
               "Povok53S3",
               "ZETOLZatrek77",
               "JITEMPRO",
               "Zatrek77V25",
               "Golval80EV25",
               "Golval80V25",
               "Golval80RV25",
               "Makvur36Zatrek77V25",
               "Tazom828Zatrek77V25",
               "Kvasal-Zatrek77E",
               "Gahix-268",
               "Trojar254Device",
               "Drijom_52",
               "Brukvo-436",
               "Povok53Vision02",
               "TRAFLAXXustor338_O",
               "TRAFLAXXustor338-ARA",
               "PrajanZakdol",
               "Fezud317",
               "Fezud317-Pro",
               "Fezud317D",
               "Kexora[Beprav205]"}),
         QSize(800, 480)},
        {keys({"Bajem90Mini"}), QSize(320, 240)},
        {keys({"Kvegev534V25", "ZETOLKvegev534", "Sidvar212", "Kvegev534V25E", "Kvegev534V3"}), QSize(480, 272)},
        {keys({"Bajem90E", "Kvokve674", "Vahem247", "QuoflitVahem247"}), QSize(1024, 600)},
    };
    return rows;
}

const QList<SizeRow> &sizesAfterFamily()
{
    static const QList<SizeRow> rows = {
        {keys({"Bajem90"}), QSize(1024, 600)},
        {keys({"Tajen569"}), QSize(272, 480)},
        {keys({"Kvasal-Krezek7",    "QuoflitLojit835",    "Krezek7-R",        "Kvasal-Krezek7 ", "Povok53S2",
               "ZETOLKrezek7",      "Trozol44Krezek7V25", "Grojen5",          "tabavKrezek7",    "PLEMVETKrezek7",
               "VRIHODIALV25",      "Fovrom87",           "Kvasal-Krezek7E ", "Holqui-744",      "Fijed83Krezek7",
               "Fijed83Krezek7V25", "JITEM-TWOV25",       "JITEM-TWO",        "Kvasal-Krezek7E", "Fujum583",
               "Maqua67",           "Maqua67E",           "Maqua67R",         "Maqua67V25",      "Maqua67EV25",
               "Maqua67RV25",       "PedruvQuobraProKB",  "Vubril-233"}),
         QSize(320, 240)},
        {keys({"Vubril233", "Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"}), QSize(240, 320)},
        {keys({"TRAFLAXNuvram142_REVOV"}), QSize(480, 800)},
        {keys({"Jalsu64", "Gequa-415", "Kexora[Nuvram142]", "kexoraNuvram142", "Flajok-81", "Plezel513",
               "Kvasal-Mequal71", "Kevov-289", "dustuvMequal71", "Povok53S1", "Leldox352", "Sokvol92", "JITEMNEO",
               "Hirvil61Mequal71V25", "Kvasal-Mequal71E", "dustuvMequal71R", "dustuvMequal71E", "ZETOLMequal71",
               "Trobex-47"}),
         QSize(480, 854)},
        {keys({"Kexora[Xustor338S]",
               "Kexora[Xustor338SV3]",
               "YEGEMFadrix681",
               "Gevrot-94",
               "QuoflitBehox29",
               "XogralGrakvot",
               "PLEMVETXustor338SV3",
               "Vevod99V3",
               "Feflev961",
               "Givram562E",
               "ZETOLGivram562",
               "Vroron65_Xustor338SV3",
               "Vroron65E_Xustor338SV3",
               "Vroron65R_Xustor338SV3",
               "HEGAVNokviv198V3Device",
               "Gelzal807V3Device",
               "Nokviv198",
               "VRIHO-STREAM",
               "Xustor338S-R",
               "Vavral471",
               "Vavral471-1",
               "PedruvQuobraProV2",
               "Vremol-891",
               "JITEM-ONE",
               "JITEM-ONEXustor338SV3",
               "ZETOLXustor338SV3",
               "Hurox75V3",
               "Vavral471_1V3",
               "Povok53Xustor338sV3",
               "Hurox75",
               "Povok53Vision01",
               "TRAFLAXXustor338S-ARA",
               "HEGAV-Nokviv198",
               "Xamon49",
               "Xamon49E",
               "Xamon49R",
               "Vevod99",
               "Yudon611",
               "VUVREK_Mefux324",
               "Kujim_Mefux324",
               "Kvasal-Vralo88",
               "Sorzu9"}),
         QSize(854, 480)},
    };
    return rows;
}

QSize findSize(const QList<SizeRow> &rows, const QString &model)
{
    for (const SizeRow &row : rows) {
        if (row.models.contains(model))
            return row.size;
    }
    return QSize();
}

struct ConversionRow
{
    QSet<QString> models;
    StillConversion conversion;
};

StillConversion jpeg(bool rotate, int angle, int keyLocation)
{
    StillConversion c;
    c.encoding = Encoding::Jpeg;
    c.rotate = rotate;
    c.angle = angle;
    c.keyLocation = keyLocation;
    c.sizeLimit = true;
    return c;
}

StillConversion mirroredJpeg(bool rotate, int angle, bool mirror, int keyLocation)
{
    StillConversion c = jpeg(rotate, angle, keyLocation);
    c.encoding = Encoding::JpegMirrored;
    c.mirrorA = mirror;
    c.mirrorB = mirror;
    return c;
}

StillConversion raw(QImage::Format format, bool rotate, int angle, bool mirror = false)
{
    StillConversion c;
    c.encoding = Encoding::RawPixels;
    c.format = format;
    c.rotate = rotate;
    c.angle = angle;
    c.mirrorA = mirror;
    c.mirrorB = mirror;
    c.keyLocation = 1;
    return c;
}

// The JPEG rows that turn the picture by half a turn (C2); the 1024 x 600 family joins them.
const QSet<QString> &halfTurnBeforeFamily()
{
    static const QSet<QString> models = keys({"Xustor338V3", "zikitXustor338V3", "KrohovXustor338V3",
                                              "Povok53Vision02_Xustor338V3", "Brukvo436V3", "Xustor338V25",
                                              "QuoflitVahem247"});
    return models;
}

const QSet<QString> &halfTurnAfterFamily()
{
    static const QSet<QString> models = keys({"Bajem90", "Bajem90E", "Kvokve674", "Vahem247", "ZETOLXustor338V3",
                                              "GukvonXustor338V3", "Xustor338V3E", "Fezud317D", "Fezud317-Pro"});
    return models;
}

const QList<ConversionRow> &conversionsAfterFamily()
{
    static const QList<ConversionRow> rows = [] {
        StillConversion budgeted = mirroredJpeg(false, 0, false, 1);
        budgeted.encoding = Encoding::JpegWithinBudget;
        budgeted.budget = 302080;
        StillConversion twoStage = raw(QImage::Format_BGR888, true, 180);
        twoStage.keepsTwoStageCopy = true;
        StillConversion nuvram = raw(QImage::Format_BGR888, false, 0);
        return QList<ConversionRow>{
            {keys({"Bajem90Mini"}), jpeg(true, 270, 0)},
            {keys({"Kvegev534V25", "ZETOLKvegev534", "Sidvar212", "Kvegev534V25E", "Kvegev534V3"}), jpeg(true, 0, 1)},
            {keys({"Kexora[Xustor338V2]", "Drijom_52", "PedruvQuobraPro", "Brukvo-436", "Povok53Vision02",
                   "TRAFLAXXustor338_O", "TRAFLAXXustor338-ARA", "Fezud317", "PrajanZakdol"}),
             raw(QImage::Format_BGR888, false, 0, true)},
            {keys({"Vavral471", "Vavral471-1", "Kvasal-Vralo88", "Sorzu9"}), raw(QImage::Format_BGR888, true, 90)},
            {keys({"Kvasal-Zatrek77",  "QuoflitJekron66",   "XogralGrakvotG",      "zikitZatrek77",
                   "Zatrek77Pro",      "XogralGrakvotGMax", "Zatrek77ProE",        "Fetriv730",
                   "ZETOLZatrek77Pro", "Golval80Pro",       "Golval80EPro",        "Povok53S3",
                   "ZETOLZatrek77",    "JITEMPRO",          "Zatrek77V25",         "Golval80EV25",
                   "Golval80V25",      "Golval80RV25",      "Makvur36Zatrek77V25", "Tazom828Zatrek77V25",
                   "Kvasal-Zatrek77E", "Gahix-268",         "Trojar254Device"}),
             mirroredJpeg(false, 0, true, 1)},
            {keys({"Tajen569"}), raw(QImage::Format_BGR888, true, -270)},
            {keys({"Kvasal-Mequal71", "Kevov-289", "dustuvMequal71", "Povok53S1", "Leldox352", "Sokvol92", "JITEMNEO",
                   "Hirvil61Mequal71V25", "ZETOLMequal71", "dustuvMequal71E", "dustuvMequal71R", "Kvasal-Mequal71E"}),
             budgeted},
            {keys({"Vubril233", "Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"}),
             mirroredJpeg(true, 180, false, 1)},
            {keys({"Kexora[Nuvram142]", "kexoraNuvram142", "Flajok-81", "TRAFLAXNuvram142_REVOV"}), nuvram},
            {keys({"Kvasal-Krezek7", "Krezek7-R", "JITEM-TWO", "Kvasal-Krezek7E", "Maqua67", "Maqua67E", "Maqua67R",
                   "PedruvQuobraProKB", "Fijed83Krezek7", "Vubril-233"}),
             raw(QImage::Format_RGB16, true, 90)},
            {keys({"Maqua67V25", "Maqua67EV25", "Fijed83Krezek7V25", "JITEM-TWOV25", "Maqua67RV25"}),
             mirroredJpeg(true, 90, false, 0)},
            {keys({"Kvasal-Krezek7 ", "Povok53S2", "Trozol44Krezek7V25", "ZETOLKrezek7", "Grojen5", "tabavKrezek7",
                   "QuoflitLojit835", "PLEMVETKrezek7", "VRIHODIALV25", "Fovrom87", "Kvasal-Krezek7E ", "Holqui-744",
                   "Vavral471_1V3"}),
             mirroredJpeg(true, 90, false, 1)},
            {keys({"Fujum583"}), raw(QImage::Format_RGB16, true, 270)},
            {keys({"Jalsu64", "Gequa-415", "Plezel513"}), twoStage},
            {keys({"Kexora[Xustor338S]", "Nokviv198", "Xustor338S-R", "VRIHO-STREAM", "PedruvQuobraProV2", "Vremol-891",
                   "JITEM-ONE", "Hurox75", "Povok53Vision01", "TRAFLAXXustor338S-ARA", "HEGAV-Nokviv198", "Xamon49",
                   "Xamon49E", "Xamon49R", "Vevod99", "Yudon611", "VUVREK_Mefux324", "Kujim_Mefux324"}),
             raw(QImage::Format_BGR888, true, 270)},
            {keys({"Trobex-47"}), raw(QImage::Format_BGR888, true, 0)},
            {keys({"Kexora[Xustor338SV3]", "QuoflitBehox29", "YEGEMFadrix681", "Gevrot-94", "XogralGrakvot",
                   "PLEMVETXustor338SV3", "Vevod99V3", "Givram562E", "ZETOLGivram562", "Feflev961",
                   "Vroron65_Xustor338SV3", "Vroron65E_Xustor338SV3", "Vroron65R_Xustor338SV3",
                   "HEGAVNokviv198V3Device", "Gelzal807V3Device", "JITEM-ONEXustor338SV3", "ZETOLXustor338SV3",
                   "Hurox75V3", "Povok53Xustor338sV3"}),
             mirroredJpeg(true, 270, false, 1)},
        };
    }();
    return rows;
}

} // namespace

QSize resolution(const QString &model, bool bajem90Family, Stage stage)
{
    if (stage == Stage::StoredStill && model == QLatin1String("Bajem90Mini"))
        return QSize(800, 480);
    QSize size = findSize(sizesBeforeFamily(), model);
    if (size.isValid())
        return size;
    if (bajem90Family)
        return QSize(1024, 600);
    size = findSize(sizesAfterFamily(), model);
    return size.isValid() ? size : QSize(-1, -1);
}

StillConversion stillConversion(const QString &model, bool bajem90Family, Stage stage)
{
    const bool storedStill = stage == Stage::StoredStill;
    if (storedStill && model == QLatin1String("Fezud317"))
        return jpeg(true, 180, 0);
    if (storedStill && model == QLatin1String("Bajem90Mini"))
        return jpeg(true, 0, 1);
    static const QSet<QString> unturned = keys({"Kexora[Xustor338]", "HEGAV-Xetrom30", "Kexora[Beprav205]"});
    if (unturned.contains(model))
        return jpeg(false, 0, 0);
    if (halfTurnBeforeFamily().contains(model) || bajem90Family || halfTurnAfterFamily().contains(model))
        return jpeg(true, 180, 0);
    for (const ConversionRow &row : conversionsAfterFamily()) {
        if (!row.models.contains(model))
            continue;
        StillConversion conversion = row.conversion;
        if (storedStill) {
            conversion.keepsTwoStageCopy = false;
            if (conversion.encoding == Encoding::JpegWithinBudget)
                conversion.budget = 204800;
        }
        return conversion;
    }
    return StillConversion();
}

QByteArray convertStill(const StillConversion &c, const QString &filePath, const QImage &picture)
{
    switch (c.encoding) {
    case Encoding::None: return QByteArray();
    case Encoding::Jpeg:
        return DataFormatConversion::QImageToQByteArray(picture, "JPG", 100, c.rotate, c.angle, false, false);
    case Encoding::JpegMirrored:
        return DataFormatConversion::QImageToQByteArray(picture, "JPG", 100, c.rotate, c.angle, c.mirrorA, c.mirrorB);
    case Encoding::JpegWithinBudget: {
        int quality = 100;
        QByteArray bytes = DataFormatConversion::QImageToQByteArray(picture, "JPG", quality, c.rotate, c.angle,
                                                                    c.mirrorA, c.mirrorB);
        while (bytes.size() > c.budget && quality >= 10) {
            quality -= 10;
            bytes = DataFormatConversion::QImageToQByteArray(picture, "JPG", quality, c.rotate, c.angle, c.mirrorA,
                                                             c.mirrorB);
        }
        return bytes;
    }
    case Encoding::RawPixels:
        return DataFormatConversion::imageToBin(filePath, c.format, c.rotate, c.angle, c.mirrorA, c.mirrorB);
    }
    return QByteArray();
}

bool isGifCapable(const QString &model, const QString &firmwareVersion)
{
    static const QSet<QString> models = keys({"Jalsu64", "Gequa-415", "Flajok-81", "Plezel513"});
    return models.contains(model) || isFrameGif(firmwareVersion);
}

bool isFrameGif(const QString &firmwareVersion)
{
    return firmwareVersion.startsWith(QLatin1String("V25"));
}

QList<QImage> centreOnBlack(const QList<QImage> &frames, QSize size)
{
    if (frames.isEmpty())
        return frames;
    const QSize first = frames.first().size();
    if (first.width() >= size.width() && first.height() >= size.height())
        return frames;
    QList<QImage> centred;
    for (const QImage &frame : frames) {
        // Indexed pictures cannot be painted on; they take the usual 32-bit form.
        QImage::Format format = frame.format();
        if (format == QImage::Format_Invalid || format == QImage::Format_Indexed8 || format == QImage::Format_Mono
            || format == QImage::Format_MonoLSB)
            format = QImage::Format_ARGB32_Premultiplied;
        QImage canvas(size, format);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        painter.drawImage((size.width() - frame.width()) / 2, (size.height() - frame.height()) / 2, frame);
        painter.end();
        centred << canvas;
    }
    return centred;
}

QByteArray frameJpeg(const QImage &frame, int budget)
{
    for (int quality = 100; quality >= 8; quality -= 4) {
        const QByteArray bytes = DataFormatConversion::QImageToQByteArray(frame, "JPG", quality, false, 0, true, true);
        if (bytes.size() <= budget)
            return bytes;
    }
    return DataFormatConversion::QImageToQByteArray(frame, "JPG", -1, false, 0, true, true);
}

} // namespace BootLogoRules
