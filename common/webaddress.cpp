#include "common/webaddress.h"

#include <QUrl>

namespace tamberlo {

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool needsEscape(QChar c) {
    const char16_t u = c.unicode();
    if (u <= 0x20 || u == 0x7F)
        return true;
    switch (u) {
    case u'"':
    case u'<':
    case u'>':
    case u'`':
    case u'{':
    case u'}':
    case u'|':
    case u'\\':
    case u'^':
        return true;
    default:
        return false;
    }
}

} // namespace

QString encodedAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    QString out;
    out.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        const bool validEscape = c == u'%' && i + 2 < trimmed.size() &&
                                 isHexDigit(trimmed[i + 1]) && isHexDigit(trimmed[i + 2]);
        if ((c == u'%' && !validEscape) || needsEscape(c))
            out += QStringLiteral("%%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    // Characters outside ASCII: the parser writes them as UTF-8 escapes
    // (and the host as its ASCII form); an address it refuses stays as it is.
    const QUrl url(out, QUrl::StrictMode);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : out;
}

} // namespace tamberlo
