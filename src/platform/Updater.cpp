/*
 * Makes an updater that reports checks as unavailable and ignores a request for one; the caller
 * owns it.
 */
#include "platform/Updater.h"

namespace korvel {

namespace {
class PackageManagedUpdater final : public Updater {
public:
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
};
} // namespace

std::unique_ptr<Updater> Updater::createStandard()
{
    return std::make_unique<PackageManagedUpdater>();
}

} // namespace korvel
