#pragma once

#include <QDateTime>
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

// "<application data>/InspectionReport/InspectionReport-<yyyy-MM-dd-hh-mm-ss>.txt", named by
// the time the report is written: a user who checks again later sends the newer file.
QString reportPath(const QDateTime &written);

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

// Writes a report now (a second one within the same second is appended to it): where, and
// whether the file could be written.
using Enumerator = std::function<QList<QJsonObject>()>;
struct Written
{
    QString path;
    bool ok = false;
};
Written writeReport(const Enumerator &enumerate, const Roots &roots = Roots(),
                    const QDateTime &written = QDateTime::currentDateTime());
// What the user is told after a report was asked for: where it is, or that it could not be
// written there.
QString outcomeText(const Written &report);

} // namespace InspectionReport
