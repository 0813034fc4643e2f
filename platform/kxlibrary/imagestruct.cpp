/*
 * Builds command and key-image records on top of the header's defaults, and registers the record
 * type so that queued signals can carry it between threads.
 */
#include "kxlibrary/imagestruct.h"

ImageStruct ImageStruct::command(const QByteArray &packet, int index, quint8 flag)
{
    ImageStruct record;
    record.kind = CommandPacket;
    record.flag = flag;
    record.index = index;
    record.data = packet;
    return record;
}

ImageStruct ImageStruct::keyImage(int location, const QByteArray &encodedImage)
{
    ImageStruct record;
    record.kind = KeyImage;
    record.index = location;
    record.data = encodedImage;
    return record;
}

void registerImageStructMetaTypes()
{
    // Connections made by signature text find the type under this name.
    qRegisterMetaType<ImageStruct>("ImageStruct");
    qRegisterMetaType<QList<ImageStruct>>("QList<ImageStruct>");
}
