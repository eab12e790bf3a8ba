/*
 * Reads the share id in two passes: a pattern checks the scheme and host on the raw text, then
 * QUrl validates the link and QUrlQuery decodes its query.
 */
#include "ui/SharedDrawingLink.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace korvel {

namespace {

// The scheme and authority as written, split the way a URL reference is.
const QRegularExpression& schemeAndAuthority()
{
    static const QRegularExpression head(QStringLiteral("^([^:/?#]+)://([^/?#]*)"));
    return head;
}

// Given "a@open:80" this returns "open". Without an "@" the index -1 makes mid() start at 0, and
// without a ":" left(-1) keeps the whole text.
QString hostOf(const QString& authority)
{
    const QString afterUser = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    return afterUser.left(afterUser.indexOf(QLatin1Char(':')));
}

} // namespace

std::optional<QString> sharedDrawingId(const QString& link)
{
    const QRegularExpressionMatch head = schemeAndAuthority().match(link);
    if (!head.hasMatch() || head.captured(1) != QLatin1String("korvel")
        || hostOf(head.captured(2)) != QLatin1String("open"))
        return std::nullopt;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // The first "id" decides, so "?id=&id=x" gives nothing.
    for (const auto& [name, value] : items) {
        if (name == QLatin1String("id"))
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

} // namespace korvel
