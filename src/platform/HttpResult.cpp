#include "platform/HttpResult.h"

#include <QJsonDocument>

namespace korvel {

QJsonObject HttpResult::jsonObject() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace korvel
