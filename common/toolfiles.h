#pragma once

#include <QString>

namespace tamberlo {

// N as two digits when it has one ("01".."09", "10", "100").
QString toolNumberText(int n);

// "\\tool\\" + catalogue letter + NN + ".exe", a run-directory name.
QString toolFileName(char catalogue, int n);

} // namespace tamberlo
