#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvel"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvel"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
