#include "account/KeychainSecretStore.h"
#include "account/TokenKeys.h"
#include "app/PlumeboardApp.h"
#include "editor/DocumentStore.h"
#include "platform/Updater.h"
#include "platform/UrlRouter.h"
#include "ui/Theme.h"

#include <QApplication>

using namespace korvel;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvel"));

    // A later launch hands its link to the running instance and leaves.
    const std::optional<QString> link = UrlRouter::linkFromArguments(QCoreApplication::arguments());
    UrlRouter router;
    if (router.start(link) == UrlRouter::Role::Forwarded)
        return 0;

    // The theme reads the platform's appearance before installing its own palette.
    Theme::shared().applyToApplication();

    // The keychain is read once, now; the windows' accounts wait for it.
    PlumeboardApp korvel(Updater::createStandard(), Preferences::standard(), DocumentStore::standardBaseDir(),
                         std::make_unique<KeychainSecretStore>(KeychainSecretStore::applicationService(),
                                                               TokenKeys::all()));
    QObject::connect(&router, &UrlRouter::raiseRequested, &korvel, &PlumeboardApp::raiseWindow);
    QObject::connect(&router, &UrlRouter::linkReceived, &korvel, &PlumeboardApp::openLink);
    korvel.openWindow();
    // The link this launch was started for.
    if (link)
        korvel.openLink(*link);
    return app.exec();
}
