#include <QApplication>
#include <gtest/gtest.h>

// Shared main() of every test binary: an offscreen application first, so
// widgets, fonts and images work headless, then the tests.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KorvelTests"));
    QCoreApplication::setApplicationName(QStringLiteral("KorvelTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
