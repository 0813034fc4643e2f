#pragma once

#include <QByteArray>
#include <QList>

// How records travel to a USB HID keypad: as output reports of the size the device's report
// descriptor declares, each led by the report id (0 for devices without numbered reports, as
// hidapi expects). The meaning of the bytes is the application's; nothing is added to them but
// the report id and the zero fill of the last report.
namespace KXHidFraming {

// Output report length used when the descriptor cannot be read or declares none for the id:
// the largest report of a full-speed interrupt endpoint.
constexpr int fallbackReportLength = 64;

// Splits data into output reports. reportLength is the report's size without the id byte;
// every report carries at most reportLength - subtractLength bytes of data and is filled with
// zeros to 1 + reportLength bytes. Empty data, or a report with no room for data, gives no
// reports.
QList<QByteArray> splitIntoReports(const QByteArray &data, int reportLength, int subtractLength, quint8 reportId);

// Byte size (without the id byte) of the output report with the given id in a HID report
// descriptor; -1 when the descriptor declares no output report with that id or cannot be read.
// A descriptor without report ids declares report 0.
int outputReportLength(const QByteArray &descriptor, quint8 reportId);

} // namespace KXHidFraming
