#pragma once

#include <QString>
#include <QStringList>

namespace tamberlo {

// The command line Windows hands a program started with `program` and
// `arguments`: each quoted where it holds a blank, a tab or a quote (or is
// empty), with backslashes doubled before a quote, so that the C run-time of
// the started program splits it into the same arguments again.
QString windowsCommandLine(const QString& program, const QStringList& arguments);

} // namespace tamberlo
