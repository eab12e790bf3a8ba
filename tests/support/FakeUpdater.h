#pragma once

#include "platform/Updater.h"

namespace korvel::test {

// An updater whose flag the test sets and which counts the checks asked of it.
class FakeUpdater final : public Updater {
public:
    explicit FakeUpdater(bool canCheck = false) : m_canCheck(canCheck) {}

    bool canCheckForUpdates() const override { return m_canCheck; }
    void checkForUpdates() override { ++m_checks; }

    void setCanCheckForUpdates(bool canCheck)
    {
        if (canCheck == m_canCheck)
            return;
        m_canCheck = canCheck;
        emit canCheckForUpdatesChanged(canCheck);
    }
    int checks() const { return m_checks; }

private:
    bool m_canCheck;
    int m_checks = 0;
};

} // namespace korvel::test
