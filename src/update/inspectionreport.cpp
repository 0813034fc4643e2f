#include "update/inspectionreport.h"

#include "common/languageutilities.h"
#include "common/utilities_json.h"
#include "common/utilities_safewrite.h"
#include "common/utilities_system.h"
#include "kxlibrary/kxudevmonitor.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InspectionReportWriter::InspectionReportWriter(const QString &path)
    : m_file(path)
{
    Utilities::makeFoldersSafely(QFileInfo(path).path());
    // Opened through the checked road, like every writer into the application data.
    const int fd = Utilities::openFileSafely(path, O_WRONLY | O_APPEND | O_CREAT,
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner, nullptr);
    if (fd >= 0 && m_file.open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
        m_stream.setDevice(&m_file);
    else if (fd >= 0)
        ::close(fd);
}

InspectionReportWriter::~InspectionReportWriter()
{
    if (!m_file.isOpen())
        return;
    if (m_written)
        m_stream << '\n';
    m_stream.flush();
    m_file.close();
}

InspectionReportWriter &InspectionReportWriter::operator<<(const QString &text)
{
    QMutexLocker locker(&m_lock);
    if (m_file.isOpen()) {
        m_stream << text;
        m_stream.flush();
        m_written = true;
    }
    return *this;
}

InspectionReportWriter &InspectionReportWriter::operator<<(const char *text)
{
    return *this << QString::fromUtf8(text);
}

InspectionReportWriter &InspectionReportWriter::operator<<(qint64 number)
{
    return *this << QString::number(number);
}

namespace InspectionReport {

namespace {

const int widths[] = {5, 8, 8, 20, 10, 8, 30, 10, 15};

QString joined(const QStringList &fields)
{
    QStringList padded;
    for (int i = 0; i < fields.size(); ++i)
        padded << fields.at(i).rightJustified(widths[i], QLatin1Char(' '));
    return padded.join(QLatin1Char('|'));
}

int number(const QJsonObject &device, const char *key)
{
    const QJsonValue value = device.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(0) : 0;
}

QString hexId(int id)
{
    return QStringLiteral("  0x%1").arg(id, 4, 16, QLatin1Char('0'));
}

QString usbId(int vid, int pid)
{
    return QStringLiteral("%1:%2").arg(vid, 4, 16, QLatin1Char('0')).arg(pid, 4, 16, QLatin1Char('0'));
}

QString modeText(mode_t mode)
{
    QString text = S_ISCHR(mode) ? QStringLiteral("c") : QStringLiteral("-");
    const char *letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        text += (mode & (0400 >> bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
    return text;
}

} // namespace

QString reportPath(const QDateTime &written)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                    + QStringLiteral("/InspectionReport/InspectionReport-%1.txt")
                                          .arg(written.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))));
}

QString headerLine()
{
    return joined({QStringLiteral("index"), QStringLiteral("VID"), QStringLiteral("PID"),
                   QStringLiteral("SerialNumber"), QStringLiteral("UsagePage"), QStringLiteral("Usage"),
                   QStringLiteral("Product"), QStringLiteral("Interface"), QStringLiteral("Manufacturer")});
}

QString dashLine()
{
    QStringList fields;
    for (int width : widths)
        fields << QString(width, QLatin1Char('-'));
    return joined(fields);
}

QString recordLine(int index, const QJsonObject &device)
{
    return joined({QString::number(index), hexId(number(device, "VID")), hexId(number(device, "PID")),
                   device.value(QLatin1String("SerialNumber")).toString().left(20),
                   QString::number(number(device, "UsagePage")), QString::number(number(device, "Usage")),
                   device.value(QLatin1String("ProductString")).toString().left(30),
                   QString::number(number(device, "InterfaceNumber")),
                   device.value(QLatin1String("ManufacturerString")).toString().left(15)});
}

QStringList accessLines(const QList<QJsonObject> &devices, const Roots &roots)
{
    QStringList lines{QStringLiteral("Linux access:")};
    QList<QPair<int, int>> ids;
    for (const QJsonObject &device : devices) {
        const QPair<int, int> id{number(device, "VID"), number(device, "PID")};
        if (!ids.contains(id))
            ids << id;
    }
    if (ids.isEmpty())
        lines << QStringLiteral("No HID interface is seen: check the cable and that the keypad shows up in lsusb.");

    // hidraw node -> "vvvv:pppp" of its device.
    QHash<QString, QString> nodes;
    for (const KXHidrawNode &node : kxReadHidrawNodes(roots.sysClassHidraw))
        nodes.insert(node.node, usbId(node.identity.vendorId, node.identity.productId));

    for (const auto &id : ids) {
        const QString text = usbId(id.first, id.second);
        lines << QStringLiteral("USB id %1:").arg(text);
        bool anyNode = false;
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it) {
            if (it.value() != text)
                continue;
            anyNode = true;
            const QString path = QDir(roots.dev).filePath(it.key());
            struct stat info
            {};
            if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
                lines << QStringLiteral("  %1: missing").arg(path);
                continue;
            }
            const bool usable = ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
            lines << QStringLiteral("  %1: %2 uid %3 gid %4, read and write for this user: %5")
                         .arg(path, modeText(info.st_mode))
                         .arg(info.st_uid)
                         .arg(info.st_gid)
                         .arg(usable ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        if (!anyNode)
            lines << QStringLiteral("  no hidraw node belongs to this id");

        const QString vendor = QStringLiteral("%1").arg(id.first, 4, 16, QLatin1Char('0'));
        const QRegularExpression namesVendor(QStringLiteral("idVendor\\}?\\s*==\\s*\"%1\"").arg(vendor),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList rules;
        for (const QString &folder : roots.udevRuleFolders) {
            const QDir dir(folder);
            for (const QString &name : dir.entryList({QStringLiteral("*.rules")}, QDir::Files, QDir::Name)) {
                QFile rule(dir.filePath(name));
                if (rule.open(QIODevice::ReadOnly) && namesVendor.match(QString::fromUtf8(rule.readAll())).hasMatch())
                    rules << dir.filePath(name);
            }
        }
        if (rules.isEmpty())
            lines << QStringLiteral("  no udev rule names vendor %1; one such as SUBSYSTEM==\"hidraw\", "
                                    "ATTRS{idVendor}==\"%1\", TAG+=\"uaccess\" in /etc/udev/rules.d gives the "
                                    "signed-in user access")
                         .arg(vendor);
        else
            lines << QStringLiteral("  udev rules naming vendor %1: %2").arg(vendor, rules.join(QStringLiteral(", ")));
    }
    return lines;
}

Written writeReport(const Enumerator &enumerate, const Roots &roots, const QDateTime &written)
{
    const QString path = reportPath(written);
    auto line = [&path](const QString &text) { InspectionReportWriter(path) << text; };
    line(Utilities::getSysInfo());
    line(QSysInfo::kernelVersion());
    line(QStringLiteral(" "));
    line(Utilities::getMotherboardInfo());
    line(QStringLiteral(" "));
    line(Utilities::getChipInfo());
    line(QStringLiteral(" "));
    QElapsedTimer timer;
    timer.start();
    line(QStringLiteral("Connect to devices..."));
    const QList<QJsonObject> devices = enumerate ? enumerate() : QList<QJsonObject>();
    line(QStringLiteral("Devices number:") + QString::number(devices.size()));
    line(QStringLiteral("Elapsed time:%1ms").arg(timer.elapsed()));
    line(QStringLiteral(" "));
    line(headerLine());
    line(dashLine());
    for (int i = 0; i < devices.size(); ++i)
        line(recordLine(i, devices.at(i)));
    line(QStringLiteral(" "));
    for (const QString &access : accessLines(devices, roots))
        line(access);
    const bool ok = QFileInfo(path).isFile();
    if (!ok)
        qWarning().noquote() << "The connection report could not be written to" << path;
    return {path, ok};
}

QString outcomeText(const Written &report)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    return report.ok ? language
                           ->getTranslation(QStringLiteral("ConnectionReportWritten"),
                                            QStringLiteral("连接检测报告已写入：\n%1"))
                           .arg(report.path)
                     : language
                           ->getTranslation(QStringLiteral("ConnectionReportNotWritten"),
                                            QStringLiteral("无法写入连接检测报告：\n%1"))
                           .arg(report.path);
}

} // namespace InspectionReport
