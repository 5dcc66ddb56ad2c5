#include "platform/commandline.h"

namespace tamberlo {
namespace {

QString quotedArgument(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') &&
        !argument.contains(u'"'))
        return argument;
    QString out = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each one is doubled,
        // and the quote itself escaped.
        if (c == u'"')
            out += QString(backslashes * 2 + 1, u'\\');
        else
            out += QString(backslashes, u'\\');
        backslashes = 0;
        out += c;
    }
    // Before the closing quote, too.
    out += QString(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

} // namespace

QString windowsCommandLine(const QString& program, const QStringList& arguments) {
    // The program name is read up to its closing quote, with no escapes.
    QString line = u'"' + QString(program).replace(u'/', u'\\') + u'"';
    for (const QString& argument : arguments)
        line += u' ' + quotedArgument(argument);
    return line;
}

} // namespace tamberlo
