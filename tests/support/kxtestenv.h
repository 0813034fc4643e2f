#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

// Test registry: each test file registers its Qt Test class with KX_TEST(Class); the area's
// executable runs them all, or only the one whose file name follows --kx-only.
namespace KXTest {

struct Entry {
    QString file;                        // file base name without "tst_"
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

} // namespace KXTest

#define KX_TEST_CAT2(a, b) a##b
#define KX_TEST_CAT(a, b) KX_TEST_CAT2(a, b)
#define KX_TEST(Class) \
    static const bool KX_TEST_CAT(kxTestRegistered_, Class) = \
        KXTest::add(__FILE__, [] { return static_cast<QObject *>(new Class); });
