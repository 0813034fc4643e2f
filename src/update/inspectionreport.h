#pragma once

#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

// One line of the connection inspection report: values are appended as they come and flushed
// at once; the line ends when the writer goes away.
class InspectionReportWriter
{
public:
    explicit InspectionReportWriter(const QString &path);
    ~InspectionReportWriter();
    InspectionReportWriter &operator<<(const QString &text);
    InspectionReportWriter &operator<<(const char *text);
    InspectionReportWriter &operator<<(qint64 number);

private:
    QFile m_file;
    QTextStream m_stream;
    QMutex m_lock;
    bool m_written = false;
};

// The report a user hands to support when a keypad does not connect: the computer, the HID
// interfaces the device library sees, and on Linux what decides access to them (the hidraw
// nodes with their permissions and the udev rules that name the keypad's vendor).
namespace InspectionReport {

// "<application data>/InspectionReport/InspectionReport-<run stamp>.txt".
QString reportPath(const QString &runStamp);

QString headerLine();
QString dashLine();
QString recordLine(int index, const QJsonObject &device);

// Where the access facts are read; tests point them at a made-up tree.
struct Roots
{
    QString sysClassHidraw = QStringLiteral("/sys/class/hidraw");
    QString dev = QStringLiteral("/dev");
    QStringList udevRuleFolders{QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
                                QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d")};
};

// The Linux access lines for the USB ids among the devices.
QStringList accessLines(const QList<QJsonObject> &devices, const Roots &roots = Roots());

// Appends one block to the run's report; false when the file could not be written.
using Enumerator = std::function<QList<QJsonObject>()>;
bool writeReport(const QString &runStamp, const Enumerator &enumerate, const Roots &roots = Roots());

} // namespace InspectionReport
