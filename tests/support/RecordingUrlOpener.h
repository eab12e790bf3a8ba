#pragma once

#include "platform/UrlOpener.h"

#include <QList>

namespace korvel::test {

// Records every address instead of opening it, and answers as told.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return succeeds;
    }

    QList<QUrl> opened;
    bool succeeds = true;
};

} // namespace korvel::test
