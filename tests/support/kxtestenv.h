#pragma once

#include "kxtestwait.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

// Test registry: each test file registers its Qt Test class with KX_TEST(Class); the area's
// executable runs them all, or only the one whose file name follows --kx-only.
namespace KXTest {

struct Entry
{
    QString file; // file base name without "tst_"
    std::function<QObject *()> create;
};

std::vector<Entry> &registry();
bool add(const char *file, std::function<QObject *()> create);

// The isolated home of this test run: XDG_DATA_HOME, XDG_CONFIG_HOME and HOME all point below
// it, so no test reads or writes real user data.
QString homeDir();

// Removes everything the application wrote in its data and config folders, giving the next
// test a fresh start.
void resetUserData();

// Path of a file under tests/fixtures.
QString fixture(const QString &relative);

// Writes a file whole, creating its folders; the running test fails when it cannot. An
// executable file gets the owner's execute permission.
void writeFile(const QString &path, const QByteArray &content, bool executable = false);
// The bytes of a file, or ifUnreadable when it cannot be read (missing, a folder, ...).
QByteArray readFile(const QString &path, const QByteArray &ifUnreadable = QByteArray());

// Collects the messages of the given kinds logged on any thread while it lives; every message
// still reaches the handler that was there before, which is put back at the end. Logs may
// nest: the innermost one collects.
class MessageLog
{
public:
    explicit MessageLog(const QList<QtMsgType> &kinds);
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // The collected texts in the order they were logged, of every kind or of one.
    QStringList lines() const;
    QStringList lines(QtMsgType kind) const;
    // Whether a message of that kind starts with the given text.
    bool has(QtMsgType kind, const QString &start) const;
    void clear();

private:
    static void handle(QtMsgType kind, const QMessageLogContext &context, const QString &text);

    const QList<QtMsgType> m_kinds;
    QList<QPair<QtMsgType, QString>> m_lines;
    QtMessageHandler m_previous = nullptr;
    MessageLog *m_outer = nullptr;
};

} // namespace KXTest

#define KX_TEST_CAT2(a, b) a##b
#define KX_TEST_CAT(a, b) KX_TEST_CAT2(a, b)
#define KX_TEST(Class) \
    static const bool KX_TEST_CAT(kxTestRegistered_, \
                                  Class) = KXTest::add(__FILE__, [] { return static_cast<QObject *>(new Class); });
