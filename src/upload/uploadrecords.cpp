#include "upload/uploadrecords.h"

namespace UploadRecords {

ImageStruct stillScreensaver(const QByteArray &bytes, int slot, int kind)
{
    ImageStruct record;
    record.kind = kind;
    record.flag = 1;
    record.index = slot;
    record.data = bytes;
    return record;
}

ImageStruct movieStart()
{
    ImageStruct record;
    record.kind = ImageStruct::CommandPacket;
    record.flag = 1;
    record.index = 0;
    record.data = QByteArray::fromHex("4D5F56AA");
    return record;
}

ImageStruct movieData(const QByteArray &movie, const ImageStruct::Timeouts &timeouts)
{
    ImageStruct record;
    record.kind = ImageStruct::VideoFile;
    record.flag = 1;
    record.index = 0;
    record.timeouts = timeouts;
    record.data = movie;
    return record;
}

ImageStruct logoFrames(const QByteArray &pixels)
{
    ImageStruct record;
    record.kind = ImageStruct::ConvertedGif;
    record.flag = 0;
    record.index = 1;
    record.data = pixels;
    return record;
}

QByteArray interruptPacket()
{
    QByteArray packet(1024, '\0');
    const QByteArray head = QByteArray("CRT") + QByteArray(2, '\0') + QByteArray("INTVID");
    packet.replace(0, head.size(), head);
    return packet;
}

ImageStruct interrupt()
{
    ImageStruct record;
    record.kind = ImageStruct::CommandPacket;
    record.flag = 0;
    record.index = 0;
    record.data = interruptPacket();
    return record;
}

} // namespace UploadRecords
